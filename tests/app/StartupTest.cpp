#include "shell/ProgramState.h"
#include "shell/ProgramFolder.h"
#include "app/Main.h"
#include "app/frmConfig.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowHelpers.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>

namespace {

class StartupTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyResources();
        setCommandLine(QString());
    }
    // The splash's two seconds pass.
    void tick() { frmSplash::instance().tmrChiusura_Timer(); }
};

TEST_F(StartupTest, FirstStartCreatesTheSettingsAndProjectsFolderThenShowsTheMenu)
{
    Main();
    ASSERT_EQ(m_fake->messages.size(), 1); // the settings file is created by the language choice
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
    tick();
    EXPECT_FALSE(splash.isLoaded());
    EXPECT_TRUE(frmMain::instance().isVisible());
}

TEST_F(StartupTest, CommandLineSlashCOnlyExactAndOnlyOnTheFirstRun)
{
    const std::pair<const char*, bool> cases[] = {
        {"  /C  ", true}, {"/C", true}, {"/c", false}, {"/C more", false}, {"", false}};
    for (const auto& [cmd, settingsWindow] : cases) {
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
    frmSplash::instance().unload();
    EXPECT_TRUE(frmMain::instance().isVisible());
}

TEST_F(StartupTest, ExternalPlayerSettingOtherThanOneReadsFalseAndStays)
{
    writeFile(QStringLiteral("TirkSoftware.ini"),
              "[Config]\r\nUseExternalPlayer=yes\r\n[Path]\r\nProjectsDir=" + path(QStringLiteral("P")).toUtf8() + "\r\n");
    Main();
    EXPECT_FALSE(state().settings.UseExternalPlayer);
    EXPECT_TRUE(readFile(QStringLiteral("TirkSoftware.ini")).contains("UseExternalPlayer=yes\r\n"));
    EXPECT_TRUE(QDir(path(QStringLiteral("P"))).exists());
    EXPECT_TRUE(m_fake->messages.isEmpty());
}

TEST_F(StartupTest, UnwritableProgramFolderEndsBeforeTheSplash)
{
    setProgramFolderForTests(path(QStringLiteral("gone")));
    EXPECT_THROW(Main(), ProgramEnded);
    EXPECT_EQ(m_fake->messages.size(), 2);
    EXPECT_FALSE(frmSplash::instance().isLoaded());
}

} // namespace
