/*
 * Tests runWithProgress and the LongWork handle it gives the work: while a work runs, the starting
 * window is disabled, the fake platform's busy depth is one and a second start is refused;
 * afterwards everything is given back, even when the work throws. Each test shows frmStarter in
 * SetUp and unloads it in TearDown, with English.lan chosen so that report codes become readable
 * operation texts. Reports drive the shared frmProgress instance, which is not loaded until a
 * report needs it, is put away by a report shown in the work's own window, and steps aside while a
 * question is asked.
 */
#include "shell/windows/Builder.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/Form.h"
#include "shell/windows/LongWork.h"
#include "shell/windows/frmProgress.h"
#include "shell/windows/frmSiNo.h"
#include "shell/ProgramState.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowHelpers.h"

#include <QLabel>
#include <stdexcept>

namespace {

// Its picture button counts presses, so a test can prove that no press reached the window while
// the work ran.
class frmStarter final : public Form {
public:
    frmStarter() : Form(QStringLiteral("frmStarter")) {}
    int presses = 0;

protected:
    void buildControls(Builder& b) override
    {
        b.label(QStringLiteral("lblProbe"), QString(), 0, {0, 0, 900, 300});
        b.pictureButton(QStringLiteral("picGo"), QStringLiteral("lblGo"), QStringLiteral("Go"), 0, QStyle::SP_ArrowRight,
                        {0, 300, 1800, 450}, [this] { ++presses; });
    }
};

class LongWorkTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The resources are copied before the language file is chosen, so the English.lan path
        // points at a real file.
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        m_form.show();
    }
    void TearDown() override
    {
        m_form.unload();
        ProgramFolderTest::TearDown();
    }
    static frmProgress& progress() { return frmProgress::instance(); }
    static QString shown(const char* name) { return progress().control<QLabel>(QLatin1String(name))->text(); }
    static bool counterShown()
    {
        // isVisibleTo asks about the counter label itself, relative to the progress window, so a
        // hidden counter is told apart from a window that is not on screen.
        return progress().control<QLabel>(QStringLiteral("lblNumFile"))->isVisibleTo(progress().widget());
    }
    // Everything the run takes is back.
    void expectAllBack()
    {
        EXPECT_TRUE(m_form.widget()->isEnabled());
        EXPECT_EQ(m_fake->busyDepth, 0);
        EXPECT_FALSE(progress().isLoaded());
        EXPECT_FALSE(longWorkRunning());
    }

    frmStarter m_form;
};

TEST_F(LongWorkTest, WhileTheWorkRunsTheWindowIsBusyAndASecondStartIsRefused)
{
    bool busy = false;
    // nestedStarted starts true, so only a false returned by the refused start can pass the check
    // below.
    bool ran = false, nestedRan = false, nestedStarted = true;
    const bool started = runWithProgress(m_form, [&](LongWork&) {
        ran = true;
        EXPECT_TRUE(busy);
        EXPECT_TRUE(longWorkRunning());
        EXPECT_FALSE(m_form.widget()->isEnabled());
        EXPECT_EQ(m_fake->busyDepth, 1);
        // Nor does a screen reader's press reach it.
        EXPECT_EQ(reactionsToEveryPress(m_form.widget()), QStringList());
        nestedStarted = runWithProgress(m_form, [&](LongWork&) { nestedRan = true; });
    }, &busy);
    EXPECT_TRUE(started);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(nestedStarted);
    EXPECT_FALSE(nestedRan);
    EXPECT_FALSE(busy);
    EXPECT_EQ(m_form.presses, 0);
    expectAllBack();
}

TEST_F(LongWorkTest, TheUsersCancelReachesTheWorkAndAnOldOneDoesNot)
{
    // The first stopAsked is still false, so a cancel from before the run never reaches the new
    // work.
    state().answers.AnnullaOperazione = true; // left by an earlier operation
    QList<bool> goOn;
    bool stopSeen = false;
    ASSERT_TRUE(runWithProgress(m_form, [&](LongWork& work) {
        EXPECT_FALSE(work.stopAsked());
        goOn << work.report({QStringLiteral("0070002"), 1, 4});
        progress().picAnnulla_Click();
        goOn << work.report({QStringLiteral("0070002"), 2, 4});
        stopSeen = work.stopAsked();
        work.forgetStop();
        goOn << work.report({QStringLiteral("0070002"), 3, 4});
    }));
    // report answers whether to go on: true before the Cancel click, false after it, and true
    // again once forgetStop has cleared it.
    EXPECT_EQ(goOn, (QList<bool>{true, false, true}));
    EXPECT_TRUE(stopSeen);
    expectAllBack();
}

TEST_F(LongWorkTest, AWorkThatThrowsGivesEverythingBackAndTheNextOneRuns)
{
    bool busy = false;
    EXPECT_THROW(runWithProgress(m_form, [](LongWork& work) {
        work.report({QStringLiteral("0070002"), 1, 2});
        // The exception leaves runWithProgress unchanged, yet busy, the window and the busy depth
        // are all restored, and the next run starts.
        throw ProgramEnded(1);
    }, &busy), ProgramEnded);
    EXPECT_FALSE(busy);
    expectAllBack();
    bool ran = false;
    EXPECT_TRUE(runWithProgress(m_form, [&](LongWork&) { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST_F(LongWorkTest, ReportsMoveTheProgressWindowUntilOneInTheWorksOwnWindowPutsItAway)
{
    ASSERT_TRUE(runWithProgress(m_form, [&](LongWork& work) {
        EXPECT_FALSE(progress().isLoaded()); // nothing to show yet
        work.report({QStringLiteral("0140030"), 1, 5});
        ASSERT_TRUE(progress().isLoaded());
        EXPECT_EQ(shown("lblOperazione"), QStringLiteral("Writing the schedule report..."));
        // Step 1 of 5 gives 20%; with no file counter given, the counter label stays hidden.
        EXPECT_EQ(shown("lblPerc"), QStringLiteral("20%"));
        EXPECT_FALSE(counterShown());

        // Step 3 of 5 gives 60% and a bar 0.6 of kBarFull wide; the extra 2 and 7 show the counter
        // as "2/7".
        work.report({QStringLiteral("0140031"), 3, 5, 2, 7});
        EXPECT_EQ(shown("lblOperazione"), QStringLiteral("Numbering the spots..."));
        EXPECT_EQ(shown("lblPerc"), QStringLiteral("60%"));
        EXPECT_TRUE(counterShown());
        EXPECT_EQ(shown("lblNumFile"), QStringLiteral("2/7"));
        EXPECT_DOUBLE_EQ(progress().barWidth(), 0.6 * ProgressWindow::kBarFull);

        // Step 0 gives an empty bar.
        work.report({QStringLiteral("0140031"), 0, 7});
        EXPECT_DOUBLE_EQ(progress().barWidth(), 0);

        EXPECT_TRUE(work.report(WorkProgress::shownInOwnWindow()));
        EXPECT_FALSE(progress().isLoaded());
        // Once the window is put away, a cancel still turns the next report false, and that report
        // does not bring the window back.
        state().answers.AnnullaOperazione = true; // the Cancel of the work's own copy window
        EXPECT_FALSE(work.report({QStringLiteral("0140031"), 4, 5}));
        EXPECT_FALSE(progress().isLoaded());
    }));
    expectAllBack();
}

// Work that is often quick shows its progress window only once it has run a
// while; until then the hourglass alone shows.
TEST_F(LongWorkTest, WorkThatShowsItsProgressLateShowsItOnlyAfterTheDelay)
{
    // With a 60000 ms delay the window never loads during this short work; with 0 it loads at the
    // first report; the hourglass shows in both cases.
    for (const int delay : {60000, 0}) {
        setProgressWindowDelayForTests(delay);
        ASSERT_TRUE(runWithProgress(m_form, [&](LongWork& work) {
            work.showProgressLate();
            EXPECT_TRUE(work.report({QStringLiteral("0070021"), 1, 5, 1, 5}));
            EXPECT_EQ(m_fake->busyDepth, 1);
            EXPECT_EQ(progress().isLoaded(), delay == 0) << delay;
        }));
        expectAllBack();
    }
    // The delay is set to 1000 again, and the getter is checked to read it back.
    setProgressWindowDelayForTests(1000);
    EXPECT_EQ(progressWindowDelay(), 1000);
}

TEST_F(LongWorkTest, AQuestionIsAskedWithTheProgressWindowOutOfItsWay)
{
    bool progressShownMeanwhile = true;
    // The handler is registered before the run: it records whether the progress window was visible
    // while frmSiNo was open, then presses Yes.
    whenModalShows([&] {
        progressShownMeanwhile = progress().isVisible();
        frmSiNo::instance().control<ClickableLabel>(QStringLiteral("cmdSi"))->click();
    });
    ASSERT_TRUE(runWithProgress(m_form, [&](LongWork& work) {
        work.report({QStringLiteral("0070002"), 1, 2});
        EXPECT_TRUE(work.askYesNo(QStringLiteral("title"), QStringLiteral("text")));
        EXPECT_TRUE(progress().isVisible());
    }));
    EXPECT_FALSE(progressShownMeanwhile);
    expectAllBack();
}

} // namespace
