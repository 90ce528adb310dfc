/*
 * Tests the open-project window as the main menu reaches it. The fixture puts four folders in the
 * projects folder, each holding a different mix of Config.txt, Config.cfg and a database. Each
 * test then drives the window through clicks on its pictures and labels, a double-click, Esc or
 * the close box. The checks cover which entries are listed and in what order, which form is
 * visible afterwards, the project identity loaded into state(), the messages the fake collected,
 * and that the fake's busyDepth is back to zero.
 */
#include "projects/frmCaricaProgetto.h"
#include "shell/windows/ClickableLabel.h"
#include "app/frmMain.h"
#include "tests/projects/ProjectWindowTestSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>

namespace {

// Written as each project's Config.txt; the tests look only at Config.cfg values, never at these.
const QByteArray kTxt = "[Config]\r\nLOUT=14\r\n";
// The ProjectName here differs from every folder name, so the opening test can tell a name read
// from the file from one taken from the folder.
const QByteArray kSchedule = "[CONFIG]\r\nProjectName=Other name\r\nPlayerType=4\r\nPlayerMode=2\r\n";
// Same player type as kSchedule but PlayerMode=1; the failing-open test expects a project like
// this to need inputcfg.mdb.
const QByteArray kInputs = "[CONFIG]\r\nPlayerType=4\r\nPlayerMode=1\r\n";

class OpenProjectWindowTest : public ProjectWindowsTest {
protected:
    void SetUp() override
    {
        ProjectWindowsTest::SetUp();
        // Beta is the only fixture project that opens: both config files plus scheduler.mdb for
        // its PlayerMode=2.
        makeProject(QStringLiteral("Beta"), {{QStringLiteral("Config.txt"), kTxt},
                                             {QStringLiteral("Config.cfg"), kSchedule},
                                             {QStringLiteral("scheduler.mdb"), emptyDatabase()}});
        // The file names differ in case from Beta's, yet alpha is still listed, so the files are
        // matched ignoring case.
        makeProject(QStringLiteral("alpha"), {{QStringLiteral("CONFIG.TXT"), kTxt}, {QStringLiteral("config.CFG"), kInputs}});
        // Gamma has no Config.cfg and delta no Config.txt, and neither is ever listed: a project
        // needs both files.
        makeProject(QStringLiteral("Gamma"), {{QStringLiteral("Config.txt"), kTxt}});
        makeProject(QStringLiteral("delta"), {{QStringLiteral("Config.cfg"), kSchedule}});
    }

    // Opens the window the way the main menu does.
    void openFromMenu()
    {
        frmMain::instance().show();
        click(frmMain::instance(), "lblCaricaDaDisco");
    }
    static frmCaricaProgetto& window() { return frmCaricaProgetto::instance(); }
    // Looks the list up by object name on every call, so it always reads the current instance's
    // widget.
    static QListWidget* list() { return window().control<QListWidget>(QStringLiteral("lstProgetti")); }
    // ASSERT_EQ inside a void helper returns from the helper only; the test goes on with nothing
    // selected.
    static void select(const QString& entry)
    {
        const auto found = list()->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list()->setCurrentItem(found[0]);
    }
    // Row texts in display order, for comparing the sorting.
    static QStringList listed()
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->item(i)->text();
        return out;
    }
};

// The expected order, .Archive, alpha, Beta, shows the sort ignores case, so "alpha" comes before
// "Beta".
TEST_F(OpenProjectWindowTest, TheMenuOpensItWithTheProjectsSortedByName)
{
    // A name the wizard accepts, though the desktop hides such folders.
    makeProject(QStringLiteral(".Archive"), {{QStringLiteral("Config.txt"), kTxt}, {QStringLiteral("Config.cfg"), kSchedule}});
    openFromMenu();
    EXPECT_TRUE(window().isVisible());
    // Opening the window unloads the main menu rather than only hiding it.
    EXPECT_FALSE(frmMain::instance().isLoaded());
    EXPECT_EQ(window().widget()->windowTitle(), QStringLiteral("Open project"));
    EXPECT_EQ(window().control<QLabel>(QStringLiteral("lblPrjInDefaultDir"))->text(), QStringLiteral("Projects in default dir"));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral(".Archive"), QStringLiteral("alpha"), QStringLiteral("Beta")}));
    // The first row is preselected, so Open works without any click on the list.
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_TRUE(window().control<QWidget>(QStringLiteral("picLoadFlash"))->isVisible());
    // Any busy state begun while loading the list has been ended.
    EXPECT_EQ(m_fake->busyDepth, 0);
}

TEST_F(OpenProjectWindowTest, OpenAndDoubleClickHandTheProjectOn)
{
    for (int way = 0; way < 3; ++way) {
        // Each pass after the first starts with the config form the previous pass left visible.
        leaveConfig();
        openFromMenu();
        select(QStringLiteral("Beta"));
        if (way == 0)
            click(window(), "picOpen");
        else if (way == 1)
            click(window(), "lblLoadSelected");
        else
            emit list()->itemDoubleClicked(list()->currentItem());
        EXPECT_FALSE(window().isLoaded()) << way;
        EXPECT_FALSE(frmMain::instance().isVisible()) << way;
        EXPECT_TRUE(config().isVisible()) << way;
        EXPECT_EQ(config().Funzione, kProjectFromDisk) << way;
        // The identity the loader read is what the window shows.
        EXPECT_EQ(state().project.PercorsoProgetto, project(QStringLiteral("Beta"))) << way;
        // The name comes from Config.cfg ("Other name"), not from the folder name "Beta".
        EXPECT_EQ(state().project.ProjectName, QStringLiteral("Other name")) << way;
        EXPECT_EQ(state().project.PlayerType, 4) << way;
        EXPECT_EQ(state().project.PlayerMode, 2) << way;
        // Beta's PlayerMode=2 gives a layout with the schedule button.
        EXPECT_TRUE(config().layout().scheduleButton) << way;
        EXPECT_TRUE(config().widget()->windowTitle().endsWith(QStringLiteral(" - Other name"))) << way;
        EXPECT_EQ(m_fake->busyDepth, 0) << way;
        // Handing the project on leaves no form pending to show.
        EXPECT_TRUE(window().frmDaMostrare == nullptr);
    }
    EXPECT_TRUE(m_fake->messages.isEmpty());
}

TEST_F(OpenProjectWindowTest, AFailedOpeningKeepsTheWindowAsItWas)
{
    openFromMenu();
    // alpha's PlayerMode=1 asks for inputcfg.mdb, which the fixture never writes.
    select(QStringLiteral("alpha")); // inputs project without inputcfg.mdb
    click(window(), "picOpen");
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages[0].text,
              QStringLiteral("Missing or damaged project file: 'inputcfg.mdb'\nThe project cannot be opened."));
    EXPECT_TRUE(window().isVisible());
    // After the failure the selection stays on the same entry, so the user can retry or pick
    // another.
    EXPECT_EQ(list()->currentItem()->text(), QStringLiteral("alpha"));
    EXPECT_FALSE(config().isLoaded());
    EXPECT_EQ(m_fake->busyDepth, 0);
}

TEST_F(OpenProjectWindowTest, AnEmptyListOpensNothing)
{
    // A fresh, empty projects folder replaces the fixture's, so the list has no rows.
    state().settings.ProjectsDir = path(QStringLiteral("Empty"));
    QDir().mkpath(state().settings.ProjectsDir);
    openFromMenu();
    EXPECT_EQ(list()->count(), 0);
    // With no row to open, the click shows no message and leaves the window where it was.
    click(window(), "picOpen");
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(m_fake->messages.isEmpty());
    EXPECT_FALSE(config().isLoaded());
}

TEST_F(OpenProjectWindowTest, BrowseOpensAnyFolderAndIgnoresACancel)
{
    const QString elsewhere = path(QStringLiteral("Elsewhere/Kept"));
    writeFile(QStringLiteral("Elsewhere/Kept/config.txt"), kTxt);
    writeFile(QStringLiteral("Elsewhere/Kept/config.cfg"), kSchedule);
    writeFile(QStringLiteral("Elsewhere/Kept/scheduler.mdb"), emptyDatabase());
    writeFile(QStringLiteral("Elsewhere/NotAProject/readme"), "x");

    openFromMenu();
    // The fake folder dialog answers with an empty string, which the window takes as a cancel.
    m_fake->folderAnswers.enqueue(QString()); // cancelled
    click(window(), "picLoad");
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(m_fake->folderTitles, QStringList{QStringLiteral("Choose the folder of the project to open")});
    // The dialog starts in the projects folder, whatever the process's working folder is.
    EXPECT_EQ(m_fake->folderStarts, QStringList{state().settings.ProjectsDir}); // not the working folder

    m_fake->folderAnswers.enqueue(path(QStringLiteral("Elsewhere/NotAProject")));
    // On this window the label with the menu's name also browses, just like picLoad.
    click(window(), "lblCaricaDaDisco");
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages[0].text,
              QStringLiteral("Missing or damaged project file: 'Config.txt'\nThe project cannot be opened."));
    EXPECT_TRUE(window().isVisible());

    // The chosen path ends in a slash; the path stored in state() has none.
    m_fake->folderAnswers.enqueue(elsewhere + QLatin1Char('/'));
    click(window(), "picLoad");
    EXPECT_FALSE(window().isLoaded());
    EXPECT_EQ(state().project.PercorsoProgetto, elsewhere);
    EXPECT_TRUE(config().isVisible());
    EXPECT_EQ(config().Funzione, kProjectFromDisk);
    EXPECT_EQ(m_fake->busyDepth, 0);
}

TEST_F(OpenProjectWindowTest, BackEscAndTheCloseBoxShowANewMainMenu)
{
    for (int way = 0; way < 4; ++way) {
        openFromMenu();
        // Setting PlayerType to 3 lets the check below see it reset to 0, which shows the menu was
        // loaded again rather than just shown.
        state().project.PlayerType = 3;
        if (way == 0)
            click(window(), "picindietro");
        else if (way == 1)
            click(window(), "lblIndietro");
        else if (way == 2) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Esc sent to the list, not to the window, still leads back.
            QCoreApplication::sendEvent(list(), &esc);
        } else
            window().widget()->close();
        EXPECT_FALSE(window().isLoaded()) << way;
        EXPECT_TRUE(frmMain::instance().isVisible()) << way;
        EXPECT_EQ(state().project.PlayerType, 0) << way << ": the menu loaded again";
        EXPECT_TRUE(window().frmDaMostrare == nullptr) << way;
    }
    // No way back loaded the config form.
    EXPECT_FALSE(config().isLoaded());
}
} // namespace
