/*
 * Builds the text of the project's Config.cfg from the program state and hands it to a FileSet, so
 * nothing reaches the disk until that set commits. addConfigCfg reads any existing file, found
 * under any letter case, only to carry its Use485 value over. It then queues the new bytes under
 * the program's own spelling and queues a twin spelt otherwise for removal on commit.
 * AggiornaFile_ConfigCFG does this with a FileSet of its own and commits it at once.
 */
#include "projects/ConfigCfg.h"
#include "shell/FileLookup.h"
#include "shell/Ini.h"
#include "shell/IniDocument.h"
#include "shell/PathFunctions.h"
#include "shell/ProgramState.h"
#include "shell/SafeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

QByteArray configCfgText(const ProgramState::Project& s, const QString& use485)
{
    QString text;
    // Every line, the last one included, ends in CR LF.
    const auto line = [&text](const QString& l) { text += l + QStringLiteral("\r\n"); };
    line(QStringLiteral("[CONFIG]"));
    // Names are read back without one pair of quotes around them and without blanks at their ends.
    line(QStringLiteral("ProjectName=") + IniDocument::valueText(s.ProjectName));
    line(QStringLiteral("PlayerName=") + IniDocument::valueText(s.PlayerName));
    line(QStringLiteral("PlayerType=") + QString::number(s.PlayerType));
    line(QStringLiteral("PlayerConfig=") + QString::number(s.PlayerConfig));
    line(QStringLiteral("PlayerConfigDesc=") + IniDocument::valueText(s.PlayerConfigDesc));
    line(QStringLiteral("PlayerMode=") + QString::number(s.PlayerMode));
    line(QStringLiteral("Analyzer=") + QString::number(s.Analyzer));
    // An empty value writes no line at all, so a project that never had Use485 does not gain an
    // empty "Use485=" line.
    if (!use485.isEmpty())
        line(QStringLiteral("Use485=") + IniDocument::valueText(use485));
    return text.toUtf8();
}

OpResult addConfigCfg(FileSet& files)
{
    ProgramState::Project& s = state().project;
    // This writes to the shared program state, not just the file, and it runs before the
    // empty-folder check, so it stands even when the call then fails.
    if (s.ProjectName.isEmpty())
        s.ProjectName = EstraiNomeFile(withoutTrailingSeparator(s.PercorsoProgetto));
    // An empty project folder would put the file in the root folder.
    if (s.PercorsoProgetto.trimmed().isEmpty())
        return OpResult::failed(systemErrorText(ENOENT), ENOENT);

    const QString file = AggiungiBackslash(s.PercorsoProgetto) + kConfigCfgFile;
    // A card formatted elsewhere may hold CONFIG.CFG: that is the same file.
    const QString existing = resolveNoCase(file);
    QString use485;
    QByteArray old;
    // A file that is missing or cannot be read leaves use485 empty: the rewrite then drops the
    // line instead of failing.
    if (QFileInfo(existing).isFile() && readWholeFile(existing, &old))
        use485 = IniDocument::fromBytes(old).value(QStringLiteral("CONFIG"), QStringLiteral("Use485")).value_or(QString());

    if (OpResult r = files.add(file, configCfgText(s, use485)); !r)
        return r;
    // Only a twin under another spelling is removed: for example, CONFIG.CFG found while writing
    // Config.cfg is removed on commit, while a file already spelt Config.cfg is simply replaced by
    // the add.
    if (existing != file && QFileInfo(existing).isFile())
        files.removeOnCommit(existing);
    return OpResult::ok();
}

OpResult AggiornaFile_ConfigCFG()
{
    FileSet files;
    if (OpResult r = addConfigCfg(files); !r)
        return r;
    return files.commit();
}
