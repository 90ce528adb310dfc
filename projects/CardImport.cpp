#include "projects/CardImport.h"
#include "projects/ProjectNameRules.h"
#include "shell/FileLookup.h"
#include "shell/Ini.h"
#include "shell/IniDocument.h"
#include "shell/PathFunctions.h"

#include <QDir>
#include <QFileInfo>

CardIdentity readCardIdentity(const QString& cardRoot)
{
    CardIdentity identity;
    const QString file = resolveNoCase(AggiungiBackslash(cardRoot) + QStringLiteral("config.cfg"));
    QByteArray bytes;
    if (!QFileInfo(file).isFile() || !readWholeFile(file, &bytes))
        return identity;
    identity.projectName =
        IniDocument::fromBytes(bytes).value(QStringLiteral("CONFIG"), QStringLiteral("ProjectName")).value_or(QString());
    identity.kind = identity.projectName.isEmpty() ? CardIdentity::Kind::NoProjectName : CardIdentity::Kind::Found;
    return identity;
}

bool isUsableCardProjectName(const QString& name, const QString& projectsDir)
{
    return verificaNomeProgetto(name, projectsDir) == VerificaNome::Valido && erroreNomeCartella(name) == 0;
}

OpResult copyCardIntoProject(const QString& cardRoot, const QString& projectFolder, const CopyProgressFn& progress)
{
    const OpResult r =
        copyPairs({{AggiungiBackslash(cardRoot) + QStringLiteral("*.*"), projectFolder}}, progress);
    if (!r && !projectFolder.isEmpty())
        QDir(projectFolder).removeRecursively();
    return r;
}
