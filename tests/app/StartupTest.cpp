/*
 * Tests Main, the program start. It covers creation of the settings file, the order of the
 * start-up steps, failures while storing settings, the /C command-line switch, the splash handing
 * over to the next window, removal of what a killed save left, and a program folder that cannot be
 * written. Each test runs Main in a fresh program folder with resources copied and an empty
 * command line. It stands in for the splash timer by calling tick, then checks the shared state,
 * the files on disk and the fake platform's messages. The menu or settings window appears only
 * after the splash goes, through its timer or through unload.
 */
#include "shell/ProgramState.h"
#include "shell/ProgramFolder.h"
#include "app/Main.h"
#include "app/frmConfig.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowHelpers.h"

#include "shell/SafeWrite.h"
#include "shell/Settings.h"
#include "shell/SystemCalls.h"

#include <QApplication>
#include <QDir>
#include <cerrno>
#include <functional>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class StartupTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyResources();
        // An empty command line by default, so only the /C test selects the settings window.
        setCommandLine(QString());
    }
    // The splash's two seconds pass.
    void tick() { frmSplash::instance().tmrChiusura_Timer(); }
};

TEST_F(StartupTest, FirstStartCreatesTheSettingsAndProjectsFolderThenShowsTheMenu)
{
    Main();
    ASSERT_EQ(m_fake->messages.size(), 1); // the settings file is created by the language choice
    // The expected bytes are CRLF lines: [Config] with UseExternalPlayer=0, then [Path] with the
    // absolute projects path, e.g. ProjectsDir=<program folder>/Projects.
    const QByteArray ini = readFile(QStringLiteral("TirkSoftware.ini"));
    EXPECT_EQ(ini, "[Config]\r\nUseExternalPlayer=0\r\n[Path]\r\nProjectsDir=" + path(QStringLiteral("Projects")).toUtf8() +
                       "\r\n");
    EXPECT_TRUE(QDir(path(QStringLiteral("Projects"))).exists());
    EXPECT_EQ(state().settings.ProjectsDir, path(QStringLiteral("Projects")));
    EXPECT_FALSE(state().settings.UseExternalPlayer);

    frmSplash& splash = frmSplash::instance();
    ASSERT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.widget()->windowTitle(), QStringLiteral("Tirk GUI"));
    EXPECT_EQ(splash.control<QLabel>(QStringLiteral("lblVersion"))->text(),
              QStringLiteral("Tirk Software Configuration " TIRK_VERSION));
    EXPECT_TRUE(splash.control<QTimer>(QStringLiteral("tmrChiusura"))->isActive());
    // Stands in for the timer elapsing; afterwards the splash must be unloaded and the menu
    // visible.
    tick();
    EXPECT_FALSE(splash.isLoaded());
    EXPECT_TRUE(frmMain::instance().isVisible());
}

// Main's steps in their order: the language, the splash shown (and painted
// by a yield), the debug log, the splash timer, the settings (here the
// default projects folder is written, with a yield after it), the projects
// folder in the state. Whatever ran whenever Main let events run, or when the
// splash appeared, must be a beginning of that list.
TEST_F(StartupTest, StepsRunInTheirOrder)
{
    // This ini chooses Italian and turns debug on but has no ProjectsDir, so step five (writing
    // the default folder) has work to do.
    writeFile(QStringLiteral("TirkSoftware.ini"),
              "[Config]\r\nEnableDebug=1\r\nLanguageFile=Italiano.lan\r\nUseExternalPlayer=0\r\n");
    const QString projects = path(QStringLiteral("Projects"));
    // A snapshot of the six steps as booleans, in Main's order. The steps are: the language set,
    // the splash visible, debug on, the splash timer running, ProjectsDir written to the ini, and
    // the projects folder in the state and existing on disk. The timer is only looked up while the
    // splash is loaded.
    const auto done = [this, &projects] {
        frmSplash& splash = frmSplash::instance();
        auto* timer = splash.isLoaded() ? splash.widget()->findChild<QTimer*>(QStringLiteral("tmrChiusura")) : nullptr;
        return QList<bool>{!state().settings.FileLingua.isEmpty(), splash.isVisible(), state().settings.DebugAbilitato,
                           timer && timer->isActive(), readFile(QStringLiteral("TirkSoftware.ini")).contains("ProjectsDir="),
                           state().settings.ProjectsDir == projects && QDir(projects).exists()};
    };
    QList<QList<bool>> seen;
    // At the splash's Show event...
    class OnShow final : public QObject {
    public:
        std::function<void()> record;

    protected:
        // Installed on the application, so it sees every object's events. It records a snapshot
        // when the object named frmSplash is shown, then lets the event go on.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("frmSplash"))
                record();
            return QObject::eventFilter(watched, event);
        }
    } onShow;
    onShow.record = [&] { seen << done(); };
    qApp->installEventFilter(&onShow);
    // ...and at every yield while Main runs.
    bool running = true;
    // Requeues itself each time it runs, so a snapshot is taken at every point where Main lets
    // queued calls run. Clearing running stops the chain.
    std::function<void()> atYield = [&] {
        if (!running)
            return;
        seen << done();
        QMetaObject::invokeMethod(qApp, atYield, Qt::QueuedConnection);
    };
    // Queued before Main, so the first snapshot comes from Main's first yield.
    QMetaObject::invokeMethod(qApp, atYield, Qt::QueuedConnection);
    Main();
    running = false;
    // The call still queued ends here, before the test's locals go.
    QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
    qApp->removeEventFilter(&onShow);
    // A final snapshot after Main, which must show all six steps done.
    seen << done();

    // At least the Show snapshot, one yield and the final snapshot.
    ASSERT_GE(seen.size(), 3);
    bool paintedBeforeTheWork = false;
    for (const QList<bool>& s : seen) {
        // Each snapshot must be trues followed only by falses. For example, {1,1,0,0,0,0} passes,
        // while {1,1,0,1,0,0} fails with "step 4 ran before step 3". When first is -1 the loop
        // does not run.
        const qsizetype first = s.indexOf(false);
        for (qsizetype i = first; first >= 0 && i < s.size(); ++i)
            EXPECT_FALSE(s[i]) << "step " << i + 1 << " ran before step " << first + 1;
        // A snapshot with the splash visible but debug not yet read shows there was a yield
        // between showing the splash and the remaining work.
        paintedBeforeTheWork = paintedBeforeTheWork || (s[1] && !s[2]);
    }
    EXPECT_TRUE(paintedBeforeTheWork) << "no yield between showing the splash and the rest";
    EXPECT_EQ(seen.back(), QList<bool>(6, true));
}

TEST_F(StartupTest, ADefaultProjectsFolderThatCannotBeStoredServesThisRunAndTheUserIsTold)
{
    // Every write to a path ending in TirkSoftware.ini fails with ENOSPC. The fault is cleared
    // right after Main, so the test's own reads and later tests are unaffected.
    setWriteFaultForTests([](const QString& p) { return p.endsWith(QLatin1String("TirkSoftware.ini")) ? ENOSPC : 0; });
    Main();
    setWriteFaultForTests({});
    EXPECT_EQ(state().settings.ProjectsDir, path(QStringLiteral("Projects")));
    EXPECT_TRUE(QDir(path(QStringLiteral("Projects"))).exists());
    // The folder is still used for this run, but ProjectsDir never reached the file, which holds
    // only [Config].
    EXPECT_EQ(readFile(QStringLiteral("TirkSoftware.ini")), "[Config]\r\n");
    ASSERT_EQ(m_fake->messages.size(), 2); // the created settings file, then this
    EXPECT_TRUE(m_fake->messages[1].text.contains(path(QStringLiteral("Projects"))));
    // The message ends with the error number after "N°:", then a newline, then the settings file's
    // native path, ": " and the system text for ENOSPC, in that order.
    EXPECT_TRUE(m_fake->messages[1].text.endsWith(QStringLiteral("N°:%1\n").arg(ENOSPC) +
                                                  QDir::toNativeSeparators(path(QStringLiteral("TirkSoftware.ini"))) +
                                                  QStringLiteral(": ") + systemErrorText(ENOSPC)))
        << m_fake->messages[1].text.toStdString();
}

TEST_F(StartupTest, CommandLineSlashCOnlyExactAndOnlyOnTheFirstRun)
{
    // Only "/C", once the outer spaces are trimmed, opens the settings window. Lowercase, extra
    // words and an empty line show the menu.
    const std::pair<const char*, bool> cases[] = {
        {"  /C  ", true}, {"/C", true}, {"/c", false}, {"/C more", false}, {"", false}};
    for (const auto& [cmd, settingsWindow] : cases) {
        // Cleared before each case so every case counts as a first run. The run after the loop
        // does not clear it, so its /C is ignored.
        state().settings.AvvioEseguito = false;
        setCommandLine(QLatin1String(cmd));
        Main();
        tick();
        EXPECT_EQ(frmConfig::instance().isVisible(), settingsWindow) << cmd;
        EXPECT_EQ(frmMain::instance().isVisible(), !settingsWindow) << cmd;
        unloadAllForms();
    }
    // A later run (after the settings window closed) ignores the command line.
    setCommandLine(QStringLiteral("/C"));
    Main();
    tick();
    EXPECT_TRUE(frmMain::instance().isVisible());
}

TEST_F(StartupTest, UnloadingTheSplashEarlyShowsTheNextWindowAtOnce)
{
    Main();
    // Unloading the splash before its timer elapses must hand over just as the timer would.
    frmSplash::instance().unload();
    EXPECT_TRUE(frmMain::instance().isVisible());
}

TEST_F(StartupTest, ExternalPlayerSettingOtherThanOneReadsFalseAndStays)
{
    // "yes" is not 1, so it reads as false, yet the file keeps "yes" rather than being rewritten
    // to 0. The folder P named there is created without any message.
    writeFile(QStringLiteral("TirkSoftware.ini"),
              "[Config]\r\nUseExternalPlayer=yes\r\n[Path]\r\nProjectsDir=" + path(QStringLiteral("P")).toUtf8() + "\r\n");
    Main();
    EXPECT_FALSE(state().settings.UseExternalPlayer);
    EXPECT_TRUE(readFile(QStringLiteral("TirkSoftware.ini")).contains("UseExternalPlayer=yes\r\n"));
    EXPECT_TRUE(QDir(path(QStringLiteral("P"))).exists());
    EXPECT_TRUE(m_fake->messages.isEmpty());
}

// A settings save killed right before its rename (in a child, as a crash)
// leaves its temporary file beside the program; the next start removes it,
// and nothing else that only looks alike, and keeps the settings as saved.
TEST_F(StartupTest, TheNextStartRemovesWhatAKilledSettingsSaveLeft)
{
    const QByteArray saved = "[Config]\r\nUseExternalPlayer=0\r\n[Path]\r\nProjectsDir=" +
                             path(QStringLiteral("P")).toUtf8() + "\r\n";
    writeFile(QStringLiteral("TirkSoftware.ini"), saved);
    writeFile(QStringLiteral(".Other.ini.tmp-a1B2c3"), "not the settings'");
    // Forked so the save can die midway without ending the test process. The child's hook exits
    // with 77 at the rename, leaving behind what a crash would.
    const pid_t pid = ::fork();
    if (pid == 0) {
        setSystemCallHookForTests([](SystemCall call, const QByteArray&) {
            if (call == SystemCall::Rename)
                ::_exit(77);
            return 0;
        });
        (void)saveProgramSettings(settingsFilePath(), path(QStringLiteral("Q")), true, QString());
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Exit status 77 proves the child stopped at the rename rather than finishing the save.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 77);
    // Matches only hidden files beginning with the settings file's name, so .Other.ini.tmp-a1B2c3
    // is never counted.
    const auto leftovers = [this] {
        return QDir(m_dir->path()).entryList({QStringLiteral(".TirkSoftware.ini.*")}, QDir::Files | QDir::Hidden);
    };
    ASSERT_EQ(leftovers().size(), 1);

    Main();
    EXPECT_EQ(leftovers(), QStringList{});
    EXPECT_TRUE(QFile::exists(path(QStringLiteral(".Other.ini.tmp-a1B2c3"))));
    // The settings are unchanged: the save to Q never replaced the file.
    EXPECT_EQ(readFile(QStringLiteral("TirkSoftware.ini")), saved);
}

TEST_F(StartupTest, UnwritableProgramFolderEndsBeforeTheSplash)
{
    // Points the program folder at a path that is never created. Main must throw ProgramEnded
    // after two messages, with the splash never loaded.
    setProgramFolderForTests(path(QStringLiteral("gone")));
    EXPECT_THROW(Main(), ProgramEnded);
    EXPECT_EQ(m_fake->messages.size(), 2);
    EXPECT_FALSE(frmSplash::instance().isLoaded());
}

} // namespace
