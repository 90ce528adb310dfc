/*
 * Only the first call honours the command line, where /C picks the configuration window to follow
 * the splash. Main then starts the log and the splash's closing timer, loads settings and creates
 * the projects folder if missing.
 */
#include "shell/windows/Main.h"
#include "shell/windows/frmConfig.h"
#include "shell/windows/frmMain.h"
#include "shell/windows/frmSplash.h"
#include "shell/Language.h"
#include "shell/Log.h"
#include "shell/Platform.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

void Main()
{
    QString cmd = commandLine();
    if (state().AvvioEseguito)
        cmd.clear();
    else
        state().AvvioEseguito = true;

    ImpostaFileLingua();

    Form* next = &frmMain::instance();
    // Spaces around /C are ignored; any other argument leads to the main window.
    if (cmd.trimmed() == QLatin1String("/C"))
        next = &frmConfig::instance();
    frmSplash& splash = frmSplash::instance();
    splash.frmRichiedente = next;
    splash.show();
    letEventsRun();

    InizializzaLog();
    if (auto* timer = splash.control<QTimer>(QStringLiteral("tmrChiusura")))
        timer->start();

    CaricaImpostazioni();
    // A failed mkdir is not reported here.
    if (!QFileInfo(state().ProjectsDir).isDir())
        QDir().mkdir(state().ProjectsDir);
}
