/*
 * Tests the progress window frmProgress and the copy window frmCopyProgress driven by CopiaFiles.
 * frmProgress is a single instance whose fields keep their values between uses, so each case first
 * sets ProgMax, TotFile or IndiceFile as it needs. Cancelling through lblAnnulla, picAnnulla or
 * the close box only raises state().answers.AnnullaOperazione and relabels the stage, and a later
 * reload clears the flag. The copy cases use setCopyWindowDelayForTests and setCopyFaultForTests
 * to act on the window in the middle of a copy and to inject errors.
 */
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/CopiaFiles.h"
#include "shell/windows/frmProgress.h"
#include "shell/ProgramState.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <cerrno>

namespace {

class ProgressTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
    }
    static frmProgress& win() { return frmProgress::instance(); }
    static QString text(const char* name) { return win().control<QLabel>(QLatin1String(name))->text(); }
    static bool counterShown() { return win().control<QLabel>(QStringLiteral("lblNumFile"))->isVisibleTo(win().widget()); }
    // barWidth is compared directly with the expected values in every case; one case also checks
    // it against the picBar widget's width.
    static double bar() { return win().barWidth(); }
};

TEST_F(ProgressTest, StepsMoveBarAndPercentageUpToTheMaximum)
{
    // With ProgMax 7, each unit moves the bar 840, so 7 units reach 5880.
    win().ProgMax = 7;
    win().IndiceFile = 0; // the window's values outlive every use: set what is relied on
    win().load();
    // Progresso(1) before show puts the bar at 840 while the percentage still reads 0%. Only Step
    // updates the percentage.
    win().Progresso(1);
    win().show();
    EXPECT_DOUBLE_EQ(bar(), 840);
    EXPECT_EQ(text("lblPerc"), QStringLiteral("0%"));
    EXPECT_EQ(win().widget()->findChild<QWidget*>(QStringLiteral("picBar"))->width(), tw(840));

    // The percentages are truncated: 2 of 7 is 28.57 and reads 28%, 6 of 7 is 85.7 and reads 85%.
    const std::pair<double, const char*> steps[] = {
        {1680, "28%"}, {2520, "42%"}, {3360, "57%"}, {4200, "71%"}, {5040, "85%"}, {5880, "100%"}};
    for (const auto& [width, percent] : steps) {
        win().Step();
        EXPECT_DOUBLE_EQ(bar(), width);
        EXPECT_EQ(text("lblPerc"), QLatin1String(percent));
    }
    // A step past the maximum is ignored entirely: the bar, the percentage and IndiceFile all stay
    // as they were.
    win().Step(3); // beyond the maximum: nothing changes
    EXPECT_DOUBLE_EQ(bar(), 5880);
    EXPECT_EQ(text("lblPerc"), QStringLiteral("100%"));
    EXPECT_EQ(win().IndiceFile, 0);

    // 1, 2 and 3 of 3 give 33.3, 66.7 and 100, which truncate to 33%, 66% and 100%.
    win().ProgMax = 3;
    win().Progresso(0);
    for (const char* percent : {"33%", "66%", "100%"}) {
        win().Step();
        EXPECT_EQ(text("lblPerc"), QLatin1String(percent));
    }
}

TEST_F(ProgressTest, FileCounterFollowsStepsAndItsOwnIncrement)
{
    win().ProgMax = 100;
    win().TotFile = 12;
    win().IndiceFile = 0;
    win().show();
    win().Progresso(0);
    // Step(5) also advances IndiceFile by 5, and the counter reads IndiceFile over TotFile.
    win().Step(5);
    EXPECT_EQ(text("lblNumFile"), QStringLiteral("5/12"));
    EXPECT_EQ(win().IndiceFile, 5);
    win().Step(1, true);
    EXPECT_EQ(text("lblNumFile"), QStringLiteral("6/12"));
    EXPECT_EQ(win().IndiceFile, 6);
    // A step of zero that is marked as counting files hides the counter and leaves IndiceFile at
    // 6.
    win().Step(0, true);
    EXPECT_FALSE(counterShown());
    EXPECT_EQ(win().IndiceFile, 6);

    win().IndiceFile = 0;
    win().TotFile = 4;
    const QString percent = text("lblPerc");
    const double width = bar();
    // IncrementaContatoreFile moves and shows only the counter: the percentage and the bar must
    // match the values saved just before.
    win().IncrementaContatoreFile();
    EXPECT_EQ(text("lblNumFile"), QStringLiteral("1/4"));
    EXPECT_TRUE(counterShown());
    EXPECT_EQ(text("lblPerc"), percent);
    EXPECT_DOUBLE_EQ(bar(), width);
}

TEST_F(ProgressTest, CancelOnlyRaisesTheFlagAndAReloadClearsIt)
{
    win().ProgMax = 4;
    win().show();
    EXPECT_EQ(win().widget()->windowTitle(), QStringLiteral("Progress"));
    EXPECT_TRUE(win().widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(text("lblAnnulla"), QStringLiteral("Cancel"));
    win().Progresso(2);
    state().answers.AnnullaOperazione = false;
    win().control<ClickableLabel>(QStringLiteral("lblAnnulla"))->click();
    EXPECT_TRUE(state().answers.AnnullaOperazione);
    EXPECT_EQ(text("lblOperazione"), QStringLiteral("Cancelling..."));
    // Cancel does not close the window: the running work is left to see the flag.
    EXPECT_TRUE(win().isVisible());

    // Reloading clears the flag and the bar, but position stays 2 because the window's values
    // outlive the unload.
    win().unload();
    win().show();
    EXPECT_FALSE(state().answers.AnnullaOperazione);
    EXPECT_DOUBLE_EQ(bar(), 0);
    EXPECT_EQ(win().position(), 2);
    win().control<ClickableLabel>(QStringLiteral("picAnnulla"))->click();
    EXPECT_TRUE(state().answers.AnnullaOperazione);
}

// The close box while the work runs is the user's Cancel; the window stays
// for the work to see the flag, so its next step never reloads it with the
// flag cleared.
TEST_F(ProgressTest, TheCloseBoxWhileWorkRunsIsCancel)
{
    win().ProgMax = 3;
    win().show();
    win().Progresso(0);
    win().Step();
    // close() returns false, so the close box is refused and acts as Cancel.
    EXPECT_FALSE(win().widget()->close());
    EXPECT_TRUE(state().answers.AnnullaOperazione);
    EXPECT_EQ(text("lblOperazione"), QStringLiteral("Cancelling..."));
    win().Step();
    EXPECT_TRUE(state().answers.AnnullaOperazione);
    // The step after a cancel still advances, to 2 of 3 (66%), and leaves the flag raised.
    EXPECT_EQ(text("lblPerc"), QStringLiteral("66%"));
    EXPECT_TRUE(win().unload()); // the work, stopped, unloads it
}

// Counts the times a window is shown.
class ShowCounter final : public QObject {
public:
    int shows = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        // Returning the base implementation's result lets every event through: the filter only
        // counts.
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(ProgressTest, WindowsKeptOnTopDoNotShowAgainWhileTheyUnload)
{
    // Both stay-on-top windows are checked. Any Show event while they unload fails the case.
    for (Form* f : {static_cast<Form*>(&frmProgress::instance()), static_cast<Form*>(&frmCopyProgress::instance())}) {
        f->show();
        ASSERT_TRUE(f->widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        ShowCounter counter;
        f->widget()->installEventFilter(&counter);
        EXPECT_TRUE(f->unload());
        EXPECT_EQ(counter.shows, 0) << f->objectName().toStdString();
    }
}

TEST_F(ProgressTest, StageTextBlinksWhileLoaded)
{
    win().show();
    EXPECT_TRUE(win().control<QTimer>(QStringLiteral("tmrCicla"))->isActive());
    auto* label = win().control<QLabel>(QStringLiteral("lblOperazione"));
    // Each timer tick flips the stage label's visibility: hidden on the first tick, shown again on
    // the second.
    win().tmrCicla_Timer();
    EXPECT_FALSE(label->isVisible());
    win().tmrCicla_Timer();
    EXPECT_TRUE(label->isVisible());
}

TEST_F(ProgressTest, ZeroMaximumLeavesBarAndPercentageAlone)
{
    // A maximum of zero must leave the bar at 0 and the percentage at 0% rather than divide by it.
    win().ProgMax = 0;
    win().show();
    win().Progresso(0);
    win().Step();
    EXPECT_DOUBLE_EQ(bar(), 0);
    EXPECT_EQ(text("lblPerc"), QStringLiteral("0%"));
}

class CopyWindowTest : public ProgressTest {
protected:
    void SetUp() override
    {
        ProgressTest::SetUp();
        // A delay of 0 keeps the copies fast. TearDown sets 700 back before the base teardown, so
        // later tests do not inherit 0.
        setCopyWindowDelayForTests(0);
        for (const char* name : {"1.mp3", "2.mp3", "3.mp3"})
            writeFile(QStringLiteral("src/") + QLatin1String(name), QByteArray(3000, 'x'));
    }
    void TearDown() override
    {
        setCopyWindowDelayForTests(700);
        ProgressTest::TearDown();
    }
    QList<CopyPair> pairs() const
    {
        QList<CopyPair> out;
        for (const char* name : {"1.mp3", "2.mp3", "3.mp3"})
            out.append({path(QStringLiteral("src/") + QLatin1String(name)), path(QStringLiteral("dst/") + QLatin1String(name))});
        return out;
    }
};

TEST_F(CopyWindowTest, CancelOrTheCloseBoxStopsTheCopyAndRaisesTheFlag)
{
    for (const bool closeBox : {false, true}) {
        // dst is emptied on each pass so files left by the first pass cannot satisfy the second
        // pass's checks.
        QDir(path(QStringLiteral("dst"))).removeRecursively();
        bool shownOnTop = false;
        QString stage;
        setCopyFaultForTests([&](const QString& destination, qint64) {
            frmCopyProgress& w = frmCopyProgress::instance();
            // The hook is called with each destination. It cancels only once, when 2.mp3 is about
            // to be written and the window is visible and not yet cancelled, and it returns 0, so
            // no error is injected.
            if (destination.endsWith(QLatin1String("2.mp3")) && w.isVisible() && !w.cancelled()) {
                shownOnTop = w.widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                if (closeBox)
                    EXPECT_FALSE(w.widget()->close()); // it stays until the copy has stopped
                else
                    w.control<ClickableLabel>(QStringLiteral("lblAnnulla"))->click();
                stage = w.control<QLabel>(QStringLiteral("lblOperazione"))->text();
            }
            return 0;
        });
        state().answers.AnnullaOperazione = false;
        const OpResult r = CopiaFiles(pairs());
        EXPECT_TRUE(r.isCancelled()) << closeBox;
        EXPECT_TRUE(state().answers.AnnullaOperazione) << closeBox;
        EXPECT_TRUE(shownOnTop);
        EXPECT_EQ(stage, QStringLiteral("Cancelling..."));
        EXPECT_FALSE(frmCopyProgress::instance().isLoaded());
        // The copy stops at the cancel: 1.mp3 is complete, the interrupted 2.mp3 is gone, and
        // 3.mp3 is never started.
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("dst/1.mp3"))));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("dst/2.mp3"))));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("dst/3.mp3"))));
    }
}

TEST_F(CopyWindowTest, AFailureIsReturnedWithoutTouchingTheFlag)
{
    setCopyFaultForTests([](const QString& destination, qint64) {
        // EIO is reported only for 3.mp3, so the first two copies succeed.
        return destination.endsWith(QLatin1String("3.mp3")) ? EIO : 0;
    });
    state().answers.AnnullaOperazione = false;
    // The string overload takes '|'-separated lists with a leading separator.
    QString sources = QStringLiteral("|%1|%2|%3").arg(pairs()[0].source, pairs()[1].source, pairs()[2].source);
    QString destinations =
        QStringLiteral("|%1|%2|%3").arg(pairs()[0].destination, pairs()[1].destination, pairs()[2].destination);
    const OpResult r = CopiaFiles(sources, destinations);
    EXPECT_TRUE(r.isFailed());
    EXPECT_EQ(r.errorNumber, EIO);
    EXPECT_FALSE(state().answers.AnnullaOperazione);
    // Afterwards sources no longer starts with '|', so this overload changes the string it is
    // passed.
    EXPECT_FALSE(sources.startsWith(QLatin1Char('|')));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("dst/2.mp3"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("dst/3.mp3"))));
    EXPECT_FALSE(frmCopyProgress::instance().isLoaded());
}

} // namespace
