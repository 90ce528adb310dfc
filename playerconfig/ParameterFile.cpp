/*
 * Reads and writes single keys of section "Config" in the project's Config.txt through the INI
 * layer. The path comes from configTxtPath. The read skips an empty folder; the write also refuses
 * one made only of blanks.
 */
#include "playerconfig/ParameterFile.h"
#include "playerconfig/PlayerParameters.h"
#include "projects/ConfigCfg.h"
#include "shell/Ini.h"
#include "shell/Language.h"

#include <cerrno>

namespace {
const QString kSection = QStringLiteral("Config");
}

QString readParameterText(const QString& projectFolder, const QString& key)
{
    // Without a project the path would name the root folder.
    if (projectFolder.isEmpty())
        return QString();
    return LeggiIni(configTxtPath(projectFolder), kSection, key, QString());
}

OpResult writeParameterTexts(const QString& projectFolder, const QList<QPair<QString, QString>>& keys, FileSet* files)
{
    // Without a project the path would name the root folder.
    if (projectFolder.trimmed().isEmpty())
        return OpResult::failed(LeggiStringaLingua("9011150"), ENOENT);
    QList<IniEntry> entries;
    for (const auto& [key, value] : keys)
        entries.push_back({kSection, key, value});
    const QString file = configTxtPath(projectFolder);
    // With a FileSet, the keys are only added to that set and reach the disk with the set's other
    // files. Without one, writeIniKeys writes the file now. Either failure is reported as
    // concerning Config.txt.
    if (const OpResult r = files ? addIniKeys(*files, file, entries) : writeIniKeys(file, entries); !r)
        return failureAbout(kConfigTxtFile, r);
    return OpResult::ok();
}
