#include "shell/Settings.h"
#include "shell/Ini.h"
#include "shell/Language.h"
#include "shell/Log.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/SafeWrite.h"
#include "shell/TempFiles.h"

#include <QDir>
#include <QFileInfo>

void CaricaImpostazioni()
{
    const QString ini = settingsFilePath();
    ProgramState::Settings& s = state().settings;
    s.ProjectsDir = LeggiIni(ini, QStringLiteral("Path"), QStringLiteral("ProjectsDir"), QString());
    if (s.ProjectsDir.isEmpty()) {
        const QString folder = AggiungiBackslash(programFolder()) + QStringLiteral("Projects");
        const OpResult written = ScriviIni(ini, QStringLiteral("Path"), QStringLiteral("ProjectsDir"), folder);
        QDir().mkdir(folder);
        letEventsRun();
        s.ProjectsDir = LeggiIni(ini, QStringLiteral("Path"), QStringLiteral("ProjectsDir"), QString());
        // Never an empty projects folder (projects would be made at the root):
        // the default serves this run, and the user hears it was not stored.
        if (s.ProjectsDir.isEmpty()) {
            s.ProjectsDir = folder;
            const QString text = LeggiStringaLingua("0090020") + QLatin1Char('\n') + folder;
            platform().messageBox(written ? text : messageWithErrorNumber(text, failureAbout(ini, written)),
                                  LeggiStringaLingua("0090011"), Platform::Icon::Exclamation);
        }
    }
    const QString ext = LeggiIni(ini, QStringLiteral("Config"), QStringLiteral("UseExternalPlayer"), QString());
    if (!ext.isEmpty()) {
        s.UseExternalPlayer = ext == QLatin1String("1");
    } else {
        // The default serves this run either way; a key that could not be
        // stored is written again at the next start.
        (void)ScriviIni(ini, QStringLiteral("Config"), QStringLiteral("UseExternalPlayer"), QStringLiteral("0"));
        s.UseExternalPlayer = false;
    }
}

void removeSettingsLeftovers()
{
    // Where the settings file is a link, its writes go beside the target.
    removeTemporariesOf(replacedFileOf(settingsFilePath()), TemporaryKind::Write);
}

// The log itself only appends lines; whether the INI layer writes debug
// lines is a setting, read here so the log does not depend on the INI layer
// that logs through it.
void InizializzaLog()
{
    if (LeggiIni(settingsFilePath(), QStringLiteral("Config"), QStringLiteral("EnableDebug"), QString()) !=
        QLatin1String("1")) {
        state().settings.DebugAbilitato = false;
        return;
    }
    state().settings.DebugAbilitato = true;
    const QString folder = logFolder();
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
        state().settings.DebugAbilitato = false;
}

QString NomePlayerDaTipo(int16_t playerType)
{
    switch (playerType) {
    case PlayerType::Brenno: return QStringLiteral("Brenno");
    case PlayerType::Oska: return QStringLiteral("Oska");
    case PlayerType::Talvo: return QStringLiteral("Talvo");
    case PlayerType::Tirk: return QStringLiteral("Tirk");
    default: return {};
    }
}

bool isUsableProjectsFolder(const QString& folder)
{
    const QString trimmed = folder.trimmed();
    return !trimmed.isEmpty() && QFileInfo(AggiungiBackslash(trimmed)).isDir();
}

OpResult saveProgramSettings(const QString& settingsFile, const QString& projectsDir, bool useExternalPlayer,
                             const QString& languageName)
{
    QList<IniEntry> entries{
        {QStringLiteral("Path"), QStringLiteral("ProjectsDir"), AggiungiBackslash(projectsDir)},
        {QStringLiteral("Config"), QStringLiteral("UseExternalPlayer"),
         useExternalPlayer ? QStringLiteral("1") : QStringLiteral("0")}};
    if (!languageName.isEmpty())
        entries.push_back({QStringLiteral("Config"), QStringLiteral("LanguageFile"), languageName + QStringLiteral(".lan")});
    const OpResult r = writeIniKeys(settingsFile, entries);
    return r ? r : failureAbout(settingsFile, r);
}
