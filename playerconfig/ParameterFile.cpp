#include "playerconfig/ParameterFile.h"
#include "playerconfig/PlayerParameters.h"
#include "shell/Ini.h"
#include "shell/SafeWrite.h"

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

OpResult writeParameterTexts(const QString& projectFolder, const QList<QPair<QString, QString>>& keys)
{
    if (projectFolder.isEmpty())
        return OpResult::failed(QStringLiteral("Config.txt: ") + systemErrorText(ENOENT), ENOENT);
    const QString file = configTxtPath(projectFolder);
    for (const auto& [key, value] : keys) {
        if (const OpResult r = ScriviIni(file, kSection, key, value); !r)
            return OpResult::failed(QStringLiteral("Config.txt: ") + r.message, r.errorNumber);
    }
    return OpResult::ok();
}
