#include "shell/Settings.h"
#include "shell/Ini.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"

#include <QDir>

void CaricaImpostazioni()
{
    const QString ini = settingsFilePath();
    ProgramState& s = state();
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
