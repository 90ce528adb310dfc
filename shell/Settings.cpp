#include "shell/Settings.h"
#include "shell/Ini.h"
#include "shell/Log.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"

#include <QDir>
#include <QFileInfo>

void CaricaImpostazioni()
{
    const QString ini = settingsFilePath();
    ProgramState::Settings& s = state().settings;
    s.ProjectsDir = LeggiIni(ini, QStringLiteral("Path"), QStringLiteral("ProjectsDir"), QString());
    if (s.ProjectsDir.isEmpty()) {
        const QString folder = AggiungiBackslash(programFolder()) + QStringLiteral("Projects");
        ScriviIni(ini, QStringLiteral("Path"), QStringLiteral("ProjectsDir"), folder);
        QDir().mkdir(folder);
        letEventsRun();
        s.ProjectsDir = LeggiIni(ini, QStringLiteral("Path"), QStringLiteral("ProjectsDir"), QString());
    }
    const QString ext = LeggiIni(ini, QStringLiteral("Config"), QStringLiteral("UseExternalPlayer"), QString());
    if (!ext.isEmpty()) {
        s.UseExternalPlayer = ext == QLatin1String("1");
    } else {
        ScriviIni(ini, QStringLiteral("Config"), QStringLiteral("UseExternalPlayer"), QStringLiteral("0"));
        s.UseExternalPlayer = false;
    }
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
    case 1: return QStringLiteral("Brenno");
    case 2: return QStringLiteral("Oska");
    case 3: return QStringLiteral("Talvo");
    case 4: return QStringLiteral("Tirk");
    default: return {};
    }
}
