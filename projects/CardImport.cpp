#include "projects/CardImport.h"
#include "projects/ProjectNameRules.h"
#include "shell/FileLookup.h"
#include "shell/Ini.h"
#include "shell/IniDocument.h"
#include "shell/PathFunctions.h"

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

ProjectCreation importCardProject(const QString& cardRoot, const QString& projectsDir, const QString& name,
                                  const CopyRunner& copy)
{
    // createProject removes the folder again when the fill does not succeed.
    return createProject(projectsDir, name, [&](const QString& folder) {
        const QList<CopyPair> everything{{AggiungiBackslash(cardRoot) + QStringLiteral("*.*"), folder}};
        return copy ? copy(everything) : copyPairs(everything);
    });
}
