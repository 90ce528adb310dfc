/*
 * Runs start-up in a fixed order: register the hooks, read the command line, set the language
 * file, show the splash pointed at the next window, start the log and the splash's closing timer,
 * then load settings and create the projects folder if it is missing. frmConfig calls Main again
 * when it closes, so each of these steps runs once per restart.
 */
#include "app/Main.h"
#include "app/frmConfig.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/Settings.h"
#include "shell/windows/AppHooks.h"
#include "shell/windows/Controls.h"

#include <QDir>
#include <QFileInfo>

void registerAppHooks()
{
    setMainMenuProvider([]() -> Form& { return frmMain::instance(); });
    frmConfig::instance().restartProgram = &Main;
}

void Main()
{
    registerAppHooks();
    QString cmd = commandLine();
    // AvvioEseguito is false only on the first run, so only that run honours the command line. On
    // a restart the command line is dropped, and the splash is followed by the main menu.
    if (state().settings.AvvioEseguito) {
        cmd.clear();
    } else {
        state().settings.AvvioEseguito = true;
        removeSettingsLeftovers();
    }

    ImpostaFileLingua();

    Form* next = &frmMain::instance();
    // For example, " /C " trims to "/C" and sends the splash on to frmConfig. Any other text, or
    // none, keeps frmMain.
    if (cmd.trimmed() == QLatin1String("/C"))
        next = &frmConfig::instance();
    frmSplash& splash = frmSplash::instance();
    splash.frmRichiedente = next;
    splash.show();
    letEventsRun();

    InizializzaLog();
    if (splash.tmrChiusura)
        splash.tmrChiusura->start();

    CaricaImpostazioni();
    if (!QFileInfo(state().settings.ProjectsDir).isDir())
        QDir().mkdir(state().settings.ProjectsDir);
}
