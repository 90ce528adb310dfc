/*
 * Exercises the schedule editor window end to end: opening on a working copy of scheduler.mdb;
 * picking, adding, copying and removing segments; filling a segment's spot slots; playing spots;
 * and saving or leaving. The fixture's open() closes the test's own connection to the schedule
 * database and opens the editor from standIn, the window it returns to. The helpers read the
 * segment grid cell by cell, tell whether a control is shown, and count rows in the editor's
 * working copy through the editor's own connection. Questions and notices are answered ahead of
 * time through answerNextSiNo or whenModalShows. The platform fake records busy depth, opened
 * files and player calls.
 */
#include "app/Main.h"
#include "playerconfig/frmPlayerConfig.h"
#include "projects/ProjectLoader.h"
#include "projects/WorkingCopy.h"
#include "projects/SaveMarker.h"
#include "schedules/frmPalinsesto.h"
#include "shell/Language.h"
#include "shell/windows/frmProgress.h"
#include "shell/windows/frmSiNo.h"
#include "shell/windows/Builder.h"
#include "shell/windows/Controls.h"
#include "shell/windows/Mp3ChooserPanel.h"
#include "tests/schedules/ScheduleTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/WindowHelpers.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCoreApplication>
#include <cerrno>
#include <sqlite3.h>
#include <sys/stat.h>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

class ScheduleEditorTest : public ScheduleTest {
protected:
    void TearDown() override
    {
        unloadAllForms();
        ScheduleTest::TearDown();
    }

    static frmPalinsesto& editor() { return frmPalinsesto::instance(); }

    // Opens the editor as the player configuration window does; the test's
    // own connection to scheduler.mdb is closed first.
    void open()
    {
        ASSERT_TRUE(db.close().isOk());
        ASSERT_TRUE(frmPalinsesto::openFor(&standIn));
    }
    // Reads the display text of each column in one row of the segment grid. The result is the
    // start time followed by the files of the slots, empty where a slot is free.
    QStringList gridRow(int row)
    {
        auto* grid = editor().control<QTableView>(QStringLiteral("grdSegmenti"));
        QStringList cells;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            cells << grid->model()->index(row, c).data().toString();
        return cells;
    }
    int gridRows() { return editor().control<QTableView>(QStringLiteral("grdSegmenti"))->model()->rowCount(); }
    // Uses isHidden rather than isVisible, so a control counts as shown even while the editor
    // window itself is off screen.
    bool shown(const QString& name) { return !editor().control<QWidget>(name)->isHidden(); }
    QString box(const char* name) { return textOf(editor(), QLatin1String(name)); }
    // A count over the editor's working copy.
    qint64 working(const QString& sql, const QVariantList& values = {})
    {
        QVariant v;
        // A failed lookup is reported with its SQL, but the test goes on and gets 0 from the empty
        // value.
        EXPECT_TRUE(editor().database().lookup(sql, values, &v).isOk()) << sql.toStdString();
        return v.toLongLong();
    }
    Mp3ChooserPanel* chooser() { return editor().widget()->findChild<Mp3ChooserPanel*>(); }

    StandInWindow standIn; // the window the editor returns to (the player configuration window's place)
};

TEST_F(ScheduleEditorTest, OpensOnAWorkingCopyWithTheEarliestSegmentSelected)
{
    // The later segment is stored first, so selecting 00:01 cannot come from simply taking the
    // first row added.
    const qint64 late = segment(0, 5);
    segment(0, 1);
    spot(late, 1, "a1.mp3");
    spot(late, 2, "a2.mp3");
    open();

    EXPECT_TRUE(QFile::exists(projectFile(kSchedulerWorkingCopy)));
    EXPECT_EQ(editor().widget()->windowTitle(), QStringLiteral("Schedule Editor"));
    EXPECT_EQ(box("lblVociInElenco"), QStringLiteral("Entries in list : 2"));
    ASSERT_EQ(gridRows(), 2);
    EXPECT_EQ(gridRow(0).first(), QStringLiteral("00:01"));
    // Nine cells: the start time and eight slot columns, of which only the first two hold files.
    EXPECT_EQ(gridRow(1), (QStringList{"00:05", "a1.mp3", "a2.mp3", "", "", "", "", "", ""}));
    EXPECT_EQ(box("txtOre") + ":" + box("txtMin"), QStringLiteral("00:01"));
    EXPECT_FALSE(editor().control<QWidget>(QStringLiteral("txtOre"))->isEnabled());
    EXPECT_TRUE(shown("picDettaglio"));
    EXPECT_FALSE(shown("picFraDay"));
    EXPECT_EQ(m_fake->busyDepth, 0);

    // Reloading with a segment's ID selects it; -1 the earliest.
    editor().CaricaSegmenti(int32_t(late));
    EXPECT_EQ(editor().IDSegmento, late);
    EXPECT_EQ(box("txtMin"), QStringLiteral("05"));
    EXPECT_EQ(editor().control<QTableView>(QStringLiteral("grdDettaglio"))->model()->rowCount(), 2);
    editor().CaricaSegmenti(-1);
    EXPECT_EQ(box("txtMin"), QStringLiteral("01"));
}

// The user picks a segment with the mouse or the arrow keys; either way the
// detail panel follows the row that ends up selected.
TEST_F(ScheduleEditorTest, ASegmentPickedInTheGridShowsItsDetail)
{
    const qint64 late = segment(0, 5);
    segment(0, 1);
    spot(late, 1, "a1.mp3");
    open();
    auto* grid = editor().control<QTableView>(QStringLiteral("grdSegmenti"));
    editor().widget()->show();

    // Clicks the centre of row 1's first cell, the 00:05 segment, through the viewport, as a mouse
    // would.
    const QPoint at = grid->visualRect(grid->model()->index(1, 0)).center();
    clickAt(grid->viewport(), at);
    EXPECT_EQ(editor().IDSegmento, late);
    EXPECT_EQ(box("txtMin"), QStringLiteral("05"));
    EXPECT_EQ(editor().control<QTableView>(QStringLiteral("grdDettaglio"))->model()->rowCount(), 1);

    // Up moves the selection to row 0, the 00:01 segment, which has no spots, so the detail grid
    // empties.
    pressKey(grid, Qt::Key_Up);
    EXPECT_NE(editor().IDSegmento, late);
    EXPECT_EQ(box("txtMin"), QStringLiteral("01"));
    EXPECT_EQ(editor().control<QTableView>(QStringLiteral("grdDettaglio"))->model()->rowCount(), 0);
}

TEST_F(ScheduleEditorTest, AnEmptyScheduleShowsNoDetail)
{
    open();
    EXPECT_EQ(box("lblVociInElenco"), QStringLiteral("Entries in list : 0"));
    EXPECT_FALSE(shown("picDettaglio"));
    EXPECT_FALSE(shown("grdDettaglio"));
    // With no segment, IDSegmento stays 0.
    EXPECT_EQ(editor().IDSegmento, 0);
    // Copy and Remove have nothing to work on.
    click(editor(), QStringLiteral("picCopiaSegmento"));
    click(editor(), QStringLiteral("picRimuoviSegmento"));
    // Neither click raised a question, so nothing asked to copy or remove an absent segment.
    EXPECT_EQ(pendingModalActions(), 0);
    EXPECT_EQ(gridRows(), 0);
}

// Cancel and the close box discard every edit.
TEST_F(ScheduleEditorTest, LeavingWithoutSavingLeavesTheProjectAsItWas)
{
    const qint64 seg = segment(0, 3);
    spot(seg, 1, "a1.mp3");
    ASSERT_TRUE(db.close().isOk());
    const QByteArray before = readFile(QStringLiteral("Projects/Demo/scheduler.mdb"));
    // The two ways of leaving run in turn, each on a fresh open of the editor.
    const std::function<void()> leave[] = {
        [] { click(editor(), QStringLiteral("lblAnnulla")); },
        [] { editor().widget()->close(); },
    };
    for (const auto& how : leave) {
        open();
        click(editor(), QStringLiteral("picAggiungiSegmento"));
        // The Yes is queued before the removal so that its question gets answered. The schedule
        // goes from 1 segment to 2 with Add and back to 1, leaving a working copy changed by an
        // add and a remove.
        answerNextSiNo(SiNoAnswer::Yes);
        click(editor(), QStringLiteral("picRimuoviSegmento"));
        ASSERT_EQ(working("SELECT COUNT(*) FROM [HEAD]"), 1);
        how();
        EXPECT_FALSE(editor().isLoaded());
        // The master's bytes equal those read before opening, so no edit reached it.
        EXPECT_EQ(readFile(QStringLiteral("Projects/Demo/scheduler.mdb")), before);
        EXPECT_FALSE(QFile::exists(projectFile(kSchedulerWorkingCopy)));
        EXPECT_TRUE(standIn.isVisible());
        EXPECT_EQ(editor().frmDaMostrare, nullptr);
        // Unloads standIn so the next round starts as the first did.
        standIn.unload();
    }
}

// Escape, pressed to leave a list or a box, must not throw the session's edits away.
TEST_F(ScheduleEditorTest, EscapeKeepsTheEditorAndItsEdits)
{
    open();
    click(editor(), QStringLiteral("picAggiungiSegmento"));
    pressKey(editor().control<QWidget>(QStringLiteral("txtMin")), Qt::Key_Escape);
    pressKey(editor().widget(), Qt::Key_Escape);
    EXPECT_TRUE(editor().isLoaded());
    EXPECT_EQ(working("SELECT COUNT(*) FROM [HEAD]"), 1);
}

TEST_F(ScheduleEditorTest, AStaleWorkingCopyIsReplacedByAFreshOneAndLostEditsAreTold)
{
    // A copy unlike the master held edits a run ended without saving; one
    // that equals it (a save had just put it in place) lost nothing.
    segment(0, 3);
    ASSERT_TRUE(db.close().isOk());
    // The edited round writes text unlike the master, which must be told before it is replaced.
    // The as-saved round writes the master's exact bytes, which must be replaced without a
    // question.
    for (const bool edited : {true, false}) {
        SCOPED_TRACE(edited ? "edited" : "as saved");
        const QByteArray master = readFile(QStringLiteral("Projects/Demo/scheduler.mdb"));
        writeFile(QStringLiteral("Projects/Demo/tmpScheduler.mdb"), edited ? QByteArray("left over from a crash") : master);
        SiNoSeen seen;
        if (edited)
            answerNextSiNo(SiNoAnswer::Yes, &seen);
        open();
        EXPECT_EQ(gridRows(), 1);
        // Only the edited round shows a question, using the language string looked up by its key;
        // the as-saved round must show none.
        EXPECT_EQ(seen.text, edited ? LeggiStringaLingua("0140141") : QString());
        // Zero pending actions shows that the queued answer was used in the edited round and that
        // none was left over.
        EXPECT_EQ(pendingModalActions(), 0);
        editor().unload();
    }
}

TEST_F(ScheduleEditorTest, OpeningAfterASaveCutShortWritesItsFilesFromTheSavedSchedule)
{
    const qint64 seg = segment(0, 7);
    addRow(db, 0, 1, QStringLiteral("a.mp3"), path(QStringLiteral("Music/")), QStringLiteral("F0-0011.mp3"), seg);
    ASSERT_TRUE(db.close().isOk());
    writeFile(QStringLiteral("Projects/Demo/PALIN.TXT"), "from before the save\r\n");
    // markSave leaves the schedule's marker as an interrupted save would. Opening must redo the
    // save's file writing from the master and then clear the marker.
    ASSERT_TRUE(markSave(projectFolder(), SaveMarker::Schedule).isOk());
    open();
    // The old PALIN.TXT is rewritten from the saved segment: 00:07, a tab, the row's file name
    // without .mp3, a tab and CRLF.
    EXPECT_EQ(readFile(QStringLiteral("Projects/Demo/PALIN.TXT")), "00:07\tF0-0011\t\r\n");
    EXPECT_FALSE(isSaveMarked(projectFolder(), SaveMarker::Schedule));
}

TEST_F(ScheduleEditorTest, AMissingScheduleDatabaseIsToldAndNothingIsCreated)
{
    ASSERT_TRUE(db.close().isOk());
    QFile::remove(projectFile(kSchedulerDatabase));
    SiNoSeen seen;
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    EXPECT_FALSE(frmPalinsesto::openFor(&standIn));
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("The schedule cannot be opened.\nN\u00B0:"))) << seen.text.toStdString();
    EXPECT_FALSE(editor().isLoaded());
    // No working copy or other file was made in the project folder.
    EXPECT_TRUE(folderEntries(projectFolder()).isEmpty());
}

TEST_F(ScheduleEditorTest, AddStartsAMinuteAfterTheLatestAndWaitsForTheMinutes)
{
    open();
    click(editor(), QStringLiteral("picAggiungiSegmento"));
    ASSERT_EQ(gridRows(), 1);
    // On an empty schedule the new segment starts at 00:00, with both boxes reading 00.
    EXPECT_EQ(box("txtOre") + box("txtMin"), QStringLiteral("0000"));
    EXPECT_TRUE(shown("picDettaglio"));
    // Focus moves to the minutes box so the user can type them at once.
    EXPECT_EQ(editor().widget()->focusWidget(), editor().control<QWidget>(QStringLiteral("txtMin")));
    EXPECT_GT(editor().IDSegmento, 0);

    // The caption does not add.
    click(editor(), QStringLiteral("lblAggiungi"));
    EXPECT_EQ(gridRows(), 1);
}

TEST_F(ScheduleEditorTest, PastSixtySegmentsAddShowsTheLimit)
{
    // 61 segments already exist, past the 60 named in the notice, so Add must refuse.
    fillSegments(61);
    open();
    SiNoSeen seen;
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    click(editor(), QStringLiteral("picAggiungiSegmento"));
    // The limit is a one-button notice, and the grid keeps 61 rows, so nothing was added.
    EXPECT_TRUE(seen.oneButton);
    EXPECT_TRUE(seen.title.endsWith(QStringLiteral(" 60)"))) << seen.title.toStdString();
    EXPECT_EQ(gridRows(), 61);
}

TEST_F(ScheduleEditorTest, TheMinuteBoxTakesDigitsAndStoresTheTimeWhenLeft)
{
    segment(0, 9);
    open();
    auto* minutes = editor().control<QLineEdit>(QStringLiteral("txtMin"));
    minutes->setFocus();
    minutes->clear();
    // Each key is sent with its text and an unknown key code, as a typed character; only the digit
    // is kept.
    for (const char* key : {"a", "-", ".", " ", "7"})
        pressKey(minutes, Qt::Key_unknown, Qt::NoModifier, QString::fromLatin1(key));
    EXPECT_EQ(minutes->text(), QStringLiteral("7"));
    pressKey(minutes, Qt::Key_Return);
    // Return stores the minutes and shows them padded to two digits.
    EXPECT_EQ(box("txtMin"), QStringLiteral("07"));
    EXPECT_EQ(working("SELECT COUNT(*) FROM [HEAD] WHERE [StartTime]='00:07'"), 1);

    for (const char* typed : {"75", ""}) {
        minutes->setText(QString::fromLatin1(typed));
        // Calling the lost-focus handler directly takes the place of the box losing focus. 75 is
        // no minute and an empty box has no value, and both end as 00.
        editor().txtMin_LostFocus();
        EXPECT_EQ(box("txtMin"), QStringLiteral("00")) << typed;
    }
    EXPECT_EQ(working("SELECT COUNT(*) FROM [HEAD] WHERE [StartTime]='00:00'"), 1);

    // A click into the full box drops its selection; typing still replaces the minutes.
    minutes->setFocus();
    minutes->setText(QStringLiteral("07"));
    // The cursor sits between the digits with nothing selected, as after a click. Typing 0 then 5
    // must still give 05, not a digit inserted into 07.
    minutes->setCursorPosition(1);
    ASSERT_FALSE(minutes->hasSelectedText());
    for (const char* key : {"0", "5"})
        pressKey(minutes, Qt::Key_unknown, Qt::NoModifier, QString::fromLatin1(key));
    EXPECT_EQ(minutes->text(), QStringLiteral("05"));
    pressKey(minutes, Qt::Key_Return);
    EXPECT_EQ(working("SELECT COUNT(*) FROM [HEAD] WHERE [StartTime]='00:05'"), 1);
}

TEST_F(ScheduleEditorTest, MinutesTypedJustBeforeSaveAreSaved)
{
    segment(0, 9);
    open();
    // The editor is made the active window so that the minutes box really holds focus when Save is
    // clicked.
    QApplication::setActiveWindow(editor().widget());
    auto* minutes = editor().control<QLineEdit>(QStringLiteral("txtMin"));
    minutes->setFocus();
    ASSERT_TRUE(minutes->hasFocus());
    // The 3 is typed, but the box never loses focus, so Save itself must take the pending minutes.
    minutes->setText(QStringLiteral("3"));
    click(editor(), QStringLiteral("picSave")); // the picture takes no focus
    // Reads the master rather than the working copy, since Save puts the copy in the master's
    // place and closes the editor.
    ProjectDatabase master;
    ASSERT_TRUE(master.open(projectFile(kSchedulerDatabase)).isOk());
    QVariant start;
    ASSERT_TRUE(master.lookup(QStringLiteral("SELECT [StartTime] FROM [HEAD]"), {}, &start).isOk());
    EXPECT_EQ(start.toString(), QStringLiteral("00:03"));
}

TEST_F(ScheduleEditorTest, ASharedStartTimeIsWarnedAboutAndKept)
{
    segment(0, 5);
    segment(0, 5);
    open();
    SiNoSeen seen;
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    // Both segments start at 00:05. Leaving the minutes box of the selected one finds the other
    // and warns, writing the time with a dot.
    editor().txtMin_LostFocus();
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.text.endsWith(QStringLiteral("(00.05)"))) << seen.text.toStdString();
    // The warning changes nothing: both segments keep 00:05.
    EXPECT_EQ(working("SELECT COUNT(*) FROM [HEAD] WHERE [StartTime]='00:05'"), 2);
}

TEST_F(ScheduleEditorTest, CopyDuplicatesTheSegmentWithItsSpotsAndSaysSo)
{
    const qint64 seg = segment(0, 4);
    for (int pos = 1; pos <= 3; ++pos)
        spot(seg, pos, QStringLiteral("s%1.mp3").arg(pos));
    open();
    SiNoSeen seen;
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    click(editor(), QStringLiteral("lblDuplicaSegmento"));
    EXPECT_EQ(seen.title, QStringLiteral("Copy"));
    ASSERT_EQ(gridRows(), 2);
    EXPECT_NE(editor().IDSegmento, seg);
    // The first four cells, the time and the first three slots, are the same in the original and
    // the copy.
    EXPECT_EQ(gridRow(0).mid(0, 4), gridRow(1).mid(0, 4));
    // The copy is selected afterwards and holds its own three spots.
    EXPECT_EQ(working("SELECT COUNT(*) FROM [List] WHERE [IDSched]=?", {editor().IDSegmento}), 3);
}

TEST_F(ScheduleEditorTest, CopyPastFiveHundredSpotsIsRefusedWithoutTheSuccessNotice)
{
    const qint64 seg = segment(0, 4);
    for (int pos = 1; pos <= 8; ++pos)
        spot(seg, pos, QStringLiteral("s%1.mp3").arg(pos));
    // 488 spots elsewhere plus this segment's 8 make 496. Copying would add 8 more, giving 504,
    // which is over the 500 limit, so the count must stay 496.
    fillSpots(488); // 496 + 8 > 500
    open();
    editor().CaricaSegmenti(int32_t(seg));
    SiNoSeen seen;
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    click(editor(), QStringLiteral("picCopiaSegmento"));
    EXPECT_EQ(seen.title, QStringLiteral("Schedule full"));
    // Only the refusal was shown; no success notice followed it.
    EXPECT_EQ(pendingModalActions(), 0);
    EXPECT_EQ(working("SELECT COUNT(*) FROM [List]"), 496);
}

// Another program holds the working copy's write lock: nothing is stored and the user is told.
TEST_F(ScheduleEditorTest, AddAndCopyThatFailAreReportedAndLeaveNoNewSegment)
{
    const qint64 seg = segment(0, 4);
    spot(seg, 1, "s1.mp3");
    open();
    sqlite3* other = nullptr;
    // A second, plain SQLite connection to the working copy takes the write lock with BEGIN
    // IMMEDIATE and holds it until the ROLLBACK below.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(projectFile(kSchedulerWorkingCopy)).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // A zero busy timeout makes the editor's writes fail at once instead of waiting for the lock.
    editor().database().setBusyTimeout(0);

    SiNoSeen copy;
    answerNextSiNo(SiNoAnswer::Yes, &copy);
    click(editor(), QStringLiteral("picCopiaSegmento"));
    EXPECT_TRUE(copy.text.startsWith(QStringLiteral("The segment could not be copied."))) << copy.text.toStdString();
    EXPECT_EQ(pendingModalActions(), 0); // and no "copied" notice after it
    // The failed copy leaves the original segment selected.
    EXPECT_EQ(editor().IDSegmento, seg);

    SiNoSeen add;
    answerNextSiNo(SiNoAnswer::Yes, &add);
    click(editor(), QStringLiteral("picAggiungiSegmento"));
    EXPECT_TRUE(add.text.startsWith(QStringLiteral("The schedule could not be changed."))) << add.text.toStdString();
    // No segment is current, so a spot cannot go into one that is not there.
    EXPECT_EQ(editor().IDSegmento, 0);

    // The lock is released before the final counts, which read the working copy: still one segment
    // and one spot.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(working("SELECT COUNT(*) FROM [List]"), 1);
}

TEST_F(ScheduleEditorTest, RemoveAsksWithTheStartTimeAndOnlyYesRemoves)
{
    const qint64 early = segment(0, 2);
    const qint64 seg = segment(0, 5);
    spot(seg, 1, "x.mp3");
    open();
    editor().CaricaSegmenti(int32_t(seg));
    // Answering No and closing the question both keep the segment. Each round checks that the
    // question ends with the start time, written 00.05.
    for (SiNoAnswer answer : {SiNoAnswer::No, SiNoAnswer::Close}) {
        SiNoSeen seen;
        answerNextSiNo(answer, &seen);
        click(editor(), QStringLiteral("picRimuoviSegmento"));
        EXPECT_TRUE(seen.text.endsWith(QStringLiteral(" 00.05?"))) << seen.text.toStdString();
        EXPECT_EQ(gridRows(), 2);
    }
    answerNextSiNo(SiNoAnswer::Yes);
    click(editor(), QStringLiteral("picRimuoviSegmento"));
    EXPECT_EQ(gridRows(), 1);
    // After 00:05 is removed, the remaining 00:02 segment is selected, and the removed segment's
    // spot is gone from the list.
    EXPECT_EQ(editor().IDSegmento, early);
    EXPECT_EQ(working("SELECT COUNT(*) FROM [List]"), 0);
}

// While the question stands over the editor, nothing a screen reader does
// to the editor acts: its Save does not save and close it, a row it picks in
// the segment list does not change the segment. Yes then removes the segment
// the question named, in the editor still open.
TEST_F(ScheduleEditorTest, WhileRemoveAsksTheEditorTakesNoPressAndRemovesTheSegmentNamed)
{
    const qint64 early = segment(0, 2);
    const qint64 seg = segment(0, 5);
    open();
    editor().CaricaSegmenti(int32_t(seg));
    QStringList reactions;
    QString question;
    // Runs while the removal question is up. It presses Save and picks the grid's first row
    // through accessibility, gathers what every press on the editor would do, reads the question's
    // text, and then answers Yes.
    whenModalShows([&] {
        pressAccessibly(editor().control<QWidget>(QStringLiteral("lblSave")));
        QAccessibleInterface* grid =
            QAccessible::queryAccessibleInterface(editor().control<QWidget>(QStringLiteral("grdSegmenti")));
        grid->tableInterface()->cellAt(0, 0)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        reactions = reactionsToEveryPress(editor().widget());
        question = textOf(frmSiNo::instance(), QStringLiteral("lblNota"));
        click(frmSiNo::instance(), QStringLiteral("cmdSi"));
    });
    click(editor(), QStringLiteral("picRimuoviSegmento"));
    // An empty list means no press on the editor had any effect while the question stood.
    EXPECT_EQ(reactions, QStringList());
    EXPECT_TRUE(question.endsWith(QStringLiteral(" 00.05?"))) << question.toStdString();
    ASSERT_TRUE(editor().isLoaded());
    EXPECT_EQ(gridRows(), 1);
    // The 00:02 segment is the one left, so Yes removed the 00:05 segment the question named, not
    // a row picked meanwhile.
    EXPECT_EQ(working("SELECT COUNT(*) FROM [HEAD] WHERE [ID]=?", {early}), 1);
    // The platform fake opened nothing while the question was up.
    EXPECT_TRUE(m_fake->opened.isEmpty());
}

// A chooser folder holding two MP3 stand-ins, "a.mp3" chosen and taken as accepted.
class ScheduleSlotsTest : public ScheduleEditorTest {
protected:
    // Writes two tagged MP3 files, points the chooser at their folder and selects one. Mp3Valido
    // is then set by hand; a later test shows it is cleared when another entry or folder is
    // chosen.
    void chooseAccepted(const QString& name = QStringLiteral("a.mp3"))
    {
        writeFile(QStringLiteral("Music/a.mp3"), mp3files::tagged("ID3 a"));
        writeFile(QStringLiteral("Music/b.mp3"), mp3files::tagged("ID3 b"));
        ASSERT_TRUE(chooser()->setFolder(path(QStringLiteral("Music"))));
        ASSERT_TRUE(chooser()->selectEntry(name));
        editor().Mp3Valido = true; // as the information read of an accepted file leaves it
    }
    QStringList spotFiles() { return gridColumn(editor(), QStringLiteral("grdDettaglio")); }
    // Returns one character per button of the slot, 1 when shown and 0 when hidden, in the order
    // add, remove, up, down, stop, play.
    QString slotButtons(int slot)
    {
        QString out;
        for (const char* name : {"picAggiungiSpot", "picRimuoviSpot", "UpDownFileUp", "UpDownFileDown", "picStop", "picPlay"})
            out += shown(arrayElementName(QLatin1String(name), slot)) ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
};

TEST_F(ScheduleSlotsTest, TheFirstFreeSlotAddsAndOccupiedSlotsOfferTheirButtons)
{
    segment(0, 1);
    open();
    // An empty segment offers only the add button in slot 0 and nothing at all in slot 1.
    EXPECT_EQ(slotButtons(0), QStringLiteral("100000"));
    EXPECT_EQ(slotButtons(1), QStringLiteral("000000"));

    // Without an accepted file nothing is added.
    click(editor(), QStringLiteral("picAggiungiSpot(0)"));
    EXPECT_TRUE(spotFiles().isEmpty());

    chooseAccepted();
    for (int slot = 0; slot < 3; ++slot)
        click(editor(), arrayElementName(QStringLiteral("picAggiungiSpot"), slot));
    EXPECT_EQ(spotFiles(), (QStringList{"a.mp3", "a.mp3", "a.mp3"}));
    EXPECT_EQ(gridRow(0).mid(1, 4), (QStringList{"a.mp3", "a.mp3", "a.mp3", ""}));
    // add, remove, up, down, stop, play
    EXPECT_EQ(slotButtons(0), QStringLiteral("110111"));
    // Slot 0 lacks up ("110111") and the middle slot has all six buttons. Slot 2, the last one
    // filled, lacks down, slot 3 is the next free slot with add only, and slot 4 shows nothing.
    EXPECT_EQ(slotButtons(1), QStringLiteral("111111"));
    EXPECT_EQ(slotButtons(2), QStringLiteral("111011"));
    EXPECT_EQ(slotButtons(3), QStringLiteral("100000"));
    EXPECT_EQ(slotButtons(4), QStringLiteral("000000"));
    // Each added spot stores the chooser's folder path as its FilePath.
    EXPECT_EQ(working("SELECT COUNT(*) FROM [List] WHERE [FilePath]=?", {path(QStringLiteral("Music/"))}), 3);

    // The layout timer runs once from the load and refreshes the same buttons.
    fireTimer(editor(), QStringLiteral("tmrAggiornaLayout"));
    EXPECT_EQ(slotButtons(3), QStringLiteral("100000"));
}

// The grids and the small slot pictures say what they hold and do in the
// language in use; the cut-off cells tell their whole text on hovering.
TEST_F(ScheduleSlotsTest, HeadingsAndSlotTooltipsSpeakTheLanguageInUse)
{
    // The language file is switched before opening, so headings and tooltips come from the Italian
    // strings.
    state().settings.FileLingua = path(QStringLiteral("Language/Italiano.lan"));
    const qint64 seg = segment(0, 1);
    spot(seg, 1, QStringLiteral("A long spot name.mp3"));
    open();
    const QAbstractItemModel* segments = editor().control<QTableView>(QStringLiteral("grdSegmenti"))->model();
    const QAbstractItemModel* spots = editor().control<QTableView>(QStringLiteral("grdDettaglio"))->model();
    EXPECT_EQ(segments->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ora"));
    EXPECT_EQ(spots->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome file"));
    EXPECT_EQ(spots->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Cartella"));
    // The spot's full name is also the tooltip of its cell in the segment grid, for cells too
    // narrow to show it.
    EXPECT_EQ(segments->index(0, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("A long spot name.mp3"));

    const auto tip = [](const char* name, int slot) {
        return editor().control<QWidget>(arrayElementName(QLatin1String(name), slot))->toolTip();
    };
    // Each names its slot: the rows' buttons are alike but for it.
    EXPECT_EQ(tip("picAggiungiSpot", 0), QStringLiteral("Sostituisci lo spot nella posizione 1 con il file MP3 scelto"));
    EXPECT_EQ(tip("picAggiungiSpot", 1),
              QStringLiteral("Aggiungi il file MP3 scelto come spot successivo, nella posizione 2"));
    EXPECT_EQ(tip("picRimuoviSpot", 0), QStringLiteral("Rimuovi lo spot nella posizione 1"));
    EXPECT_EQ(tip("picPlay", 7), QStringLiteral("Ascolta lo spot nella posizione 8"));
    EXPECT_EQ(tip("UpDownFileDown", 2), QStringLiteral("Sposta in giù lo spot nella posizione 3"));
    EXPECT_EQ(accessibleNameOf(editor().control<QWidget>(QStringLiteral("picStop(0)"))),
              QStringLiteral("Ferma l'ascolto dello spot nella posizione 1"));

    // In English too the headings are words, not the database's column names.
    editor().unload();
    state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
    open();
    const QAbstractItemModel* english = editor().control<QTableView>(QStringLiteral("grdDettaglio"))->model();
    EXPECT_EQ(english->headerData(0, Qt::Horizontal).toString(), QStringLiteral("File name"));
    EXPECT_EQ(english->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Folder"));
}

// Each button of a slot row is a whole target of its own: the two move arrows
// as large as the others, and no button over another.
TEST_F(ScheduleSlotsTest, EverySlotButtonIsAFullSizeTargetOfItsOwn)
{
    const qint64 seg = segment(0, 1);
    for (int pos = 1; pos <= 3; ++pos)
        spot(seg, pos, QStringLiteral("s%1.mp3").arg(pos));
    open();
    QWidget* panel = editor().control<QWidget>(QStringLiteral("picDettaglio"));
    // The play button of slot 1 sets the size every other button must reach.
    const QSize full = editor().control<QWidget>(QStringLiteral("picPlay(1)"))->size();
    QList<QRect> taken;
    for (const char* name : {"picAggiungiSpot", "picRimuoviSpot", "UpDownFileUp", "UpDownFileDown", "picStop", "picPlay"}) {
        QWidget* button = editor().control<QWidget>(arrayElementName(QLatin1String(name), 1));
        ASSERT_TRUE(button->isVisibleTo(panel)) << name;
        EXPECT_GE(button->width(), full.width()) << name;
        EXPECT_GE(button->height(), full.height()) << name;
        // Each button's rectangle is mapped into the panel's coordinates so that the rectangles
        // can be compared.
        const QRect at(button->mapTo(panel, QPoint(0, 0)), button->size());
        EXPECT_TRUE(panel->rect().contains(at)) << name;
        for (const QRect& other : taken)
            EXPECT_FALSE(at.intersects(other)) << name;
        taken << at;
        // The button itself is what lies under its centre, so no other widget covers it.
        EXPECT_EQ(panel->childAt(at.center()), button) << name;
    }
}

TEST_F(ScheduleSlotsTest, TheVerdictBelongsToTheFileChosenNow)
{
    segment(0, 1);
    open();
    chooseAccepted();
    // Choosing another entry clears the verdict given for a.mp3, so add does nothing.
    ASSERT_TRUE(chooser()->selectEntry(QStringLiteral("b.mp3")));
    EXPECT_FALSE(editor().Mp3Valido);
    click(editor(), QStringLiteral("picAggiungiSpot(0)"));
    EXPECT_TRUE(spotFiles().isEmpty());

    chooseAccepted();
    // Changing folder clears the verdict as well.
    ASSERT_TRUE(chooser()->setFolder(path(QStringLiteral("Projects"))));
    EXPECT_FALSE(editor().Mp3Valido);
}

TEST_F(ScheduleSlotsTest, ReplaceRemoveAndMoveKeepThePositionsInOrder)
{
    const qint64 seg = segment(0, 1);
    for (const char* f : {"one.mp3", "two.mp3", "three.mp3", "four.mp3"})
        spot(seg, int(count("SELECT COUNT(*)+1 FROM [List]")), QString::fromLatin1(f));
    open();

    chooseAccepted(QStringLiteral("b.mp3"));
    // Slot 1's button replaces two.mp3 in place with the chosen b.mp3.
    click(editor(), QStringLiteral("picAggiungiSpot(1)"));
    EXPECT_EQ(spotFiles(), (QStringList{"one.mp3", "b.mp3", "three.mp3", "four.mp3"}));

    click(editor(), QStringLiteral("picRimuoviSpot(1)"));
    EXPECT_EQ(spotFiles(), (QStringList{"one.mp3", "three.mp3", "four.mp3"}));
    // After the removal three spots remain, so slot 3 becomes the first free slot.
    EXPECT_EQ(slotButtons(3), QStringLiteral("100000"));

    // Down on slot 1 swaps four.mp3 with three.mp3. The detail grid's current row follows the
    // moved spot to row 2, and the segment grid shows the new order too.
    click(editor(), QStringLiteral("UpDownFileDown(1)"));
    EXPECT_EQ(spotFiles(), (QStringList{"one.mp3", "four.mp3", "three.mp3"}));
    EXPECT_EQ(editor().control<QTableView>(QStringLiteral("grdDettaglio"))->currentIndex().row(), 2);
    EXPECT_EQ(gridRow(0).mid(1, 3), (QStringList{"one.mp3", "four.mp3", "three.mp3"}));
    click(editor(), QStringLiteral("UpDownFileUp(2)"));
    EXPECT_EQ(spotFiles(), (QStringList{"one.mp3", "three.mp3", "four.mp3"}));
}

TEST_F(ScheduleSlotsTest, AtFiveHundredSpotsAddAndReplaceShowTheLimit)
{
    const qint64 seg = segment(0, 1);
    spot(seg, 1, "keep.mp3");
    // Together with keep.mp3, the schedule holds 500 spots, the limit.
    fillSpots(499);
    open();
    editor().CaricaSegmenti(int32_t(seg));
    chooseAccepted();
    // At the limit, adding at slot 1 and replacing at slot 0 are both refused, and keep.mp3 stays
    // alone.
    for (const char* slot : {"picAggiungiSpot(1)", "picAggiungiSpot(0)"}) {
        SiNoSeen seen;
        answerNextSiNo(SiNoAnswer::Yes, &seen);
        click(editor(), QLatin1String(slot));
        EXPECT_EQ(seen.title, QStringLiteral("Schedule full")) << slot;
    }
    EXPECT_EQ(spotFiles(), (QStringList{"keep.mp3"}));
}

TEST_F(ScheduleSlotsTest, PlayingASlotStopsThePreviewsAndShowsWhichSlotPlays)
{
    const qint64 seg = segment(0, 1);
    writeFile(QStringLiteral("Music/one.mp3"), mp3files::tagged("ID3 1"));
    writeFile(QStringLiteral("Music/three.mp3"), mp3files::tagged("ID3 3"));
    const QString music = path(QStringLiteral("Music/"));
    spot(seg, 1, "one.mp3", music);
    // A spot whose folder does not exist.
    spot(seg, 2, "gone.mp3", path(QStringLiteral("Nowhere/")));
    spot(seg, 3, "three.mp3", music);
    // A named pipe with an MP3 name: the file exists but holds no MP3 audio.
    ASSERT_EQ(::mkfifo(QFile::encodeName(music + "pipe.mp3").constData(), 0600), 0);
    spot(seg, 4, "pipe.mp3", music);
    // A relative name that, as the spot holds it, names no file.
    spot(seg, 5, "../Music/three.mp3", music);
    open();
    const auto key = [](int slot) {
        // Reads the image key of a slot's play button: PlayOn for the slot playing and PlayOff for
        // the others.
        return editor().control<QLabel>(arrayElementName(QStringLiteral("picPlay"), slot))->property("imageKey").toString();
    };

    click(editor(), QStringLiteral("picPlay(0)"));
    click(editor(), QStringLiteral("picPlay(2)"));
    // Playing slot 2 after slot 0 plays both in turn, and only slot 2 is then marked as playing.
    EXPECT_EQ(m_fake->players[1].played, (QStringList{music + "one.mp3", music + "three.mp3"}));
    EXPECT_EQ(m_fake->players[1].current, music + "three.mp3");
    EXPECT_EQ(key(0), QStringLiteral("PlayOff"));
    EXPECT_EQ(key(2), QStringLiteral("PlayOn"));

    click(editor(), QStringLiteral("picStop(1)"));
    // Stop on slot 1 stops the preview started from slot 2 and clears its mark.
    EXPECT_FALSE(m_fake->players[1].isPlaying());
    EXPECT_EQ(key(2), QStringLiteral("PlayOff"));

    // A spot whose file is gone: the notice names it and nothing plays.
    SiNoSeen seen;
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    click(editor(), QStringLiteral("picPlay(1)"));
    EXPECT_EQ(seen.title, QStringLiteral("File not found"));
    // The notice ends with the spot's folder and file name joined into one path.
    EXPECT_TRUE(seen.text.endsWith(QLatin1Char('\n') + path(QStringLiteral("Nowhere/gone.mp3"))));
    // Still two plays: the missing file never reached a player.
    EXPECT_EQ(m_fake->players[1].played.size(), 2);
    EXPECT_EQ(m_fake->busyDepth, 0);

    // A pipe of the file's name is there, but it is no MP3 audio file; a name
    // that names no file is told as the spot holds it.
    seen = {};
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    click(editor(), QStringLiteral("picPlay(3)"));
    EXPECT_EQ(seen.title, LeggiStringaLingua("9011276"));
    // The text is the language string followed by the pipe's full path on its own line.
    EXPECT_EQ(seen.text, LeggiStringaLingua("9011277") + QLatin1Char('\n') + music + "pipe.mp3");
    seen = {};
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    click(editor(), QStringLiteral("picPlay(4)"));
    // The relative name is shown as stored, not resolved against the folder.
    EXPECT_EQ(seen.text, LeggiStringaLingua("9011017") + QStringLiteral("\n../Music/three.mp3"));
    EXPECT_EQ(m_fake->players[1].played.size(), 2);

    // The external player gets the spot's own file.
    state().settings.UseExternalPlayer = true;
    // With the external player chosen, play opens the spot's file instead of previewing it.
    click(editor(), QStringLiteral("picPlay(0)"));
    EXPECT_EQ(m_fake->opened, (QStringList{music + "one.mp3"}));
}

TEST_F(ScheduleEditorTest, TheScheduleButtonOpensTheEditorInPlaceOfTheConfiguration)
{
    registerAppHooks();
    // Makes Demo a scheduled project, mode 2, with the same Config.cfg and template settings file
    // the wizard writes for that kind.
    writeFile(QStringLiteral("Projects/Demo/Config.cfg"),
              "[CONFIG]\r\nProjectName=Demo\r\nPlayerName=Tirk\r\nPlayerType=4\r\nPlayerConfig=0\r\n"
              "PlayerConfigDesc=Tirk (Scheduled)\r\nPlayerMode=2\r\nAnalyzer=0\r\n");
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("Defaults/42Config.txt")), projectFile(QStringLiteral("Config.txt"))));
    ASSERT_TRUE(db.close().isOk());
    ASSERT_TRUE(loadProjectIdentity(projectFolder()).loaded());
    frmPlayerConfig& config = frmPlayerConfig::instance();
    config.show();

    // The caption and the picture both open the editor; the caption is tried first, and the
    // picture after the database is removed.
    click(config, QStringLiteral("lblPalinsesto"));
    EXPECT_TRUE(editor().isVisible());
    EXPECT_FALSE(config.isVisible());
    click(editor(), QStringLiteral("picAnnulla"));
    EXPECT_TRUE(config.isVisible());

    // Without its schedule database the editor says so and the configuration stays.
    QFile::remove(projectFile(kSchedulerDatabase));
    answerNextSiNo(SiNoAnswer::Yes);
    click(config, QStringLiteral("picPalinsesto"));
    EXPECT_FALSE(editor().isLoaded());
    EXPECT_TRUE(config.isVisible());

    m_fake->answers.enqueue(Platform::Answer::Yes); // leaving the configuration: back to the menu
    config.unload();
}

TEST_F(ScheduleEditorTest, SaveCommitsAsksAboutTheFilesAndCloses)
{
    writeFile(QStringLiteral("Music/a1.mp3"), mp3files::tagged("ID3 a1"));
    const qint64 seg = segment(0, 5);
    spot(seg, 1, "a1.mp3", path(QStringLiteral("Music/")));
    for (SiNoAnswer answer : {SiNoAnswer::No, SiNoAnswer::Yes}) {
        open();
        QString question;
        bool blocked = false;
        // Records whether the editor was disabled while the copy question was up, then answers the
        // question.
        whenModalShows([&] {
            // No click reaches the editor while it saves.
            blocked = !editor().widget()->isEnabled();
            frmSiNo& f = frmSiNo::instance();
            question = f.widget()->windowTitle();
            click(f, answer == SiNoAnswer::Yes ? QStringLiteral("cmdSi") : QStringLiteral("cmdNo"));
        });
        click(editor(), QStringLiteral("lblSave"));
        EXPECT_TRUE(blocked);
        EXPECT_EQ(question, QStringLiteral("Copy MP3 files"));
        EXPECT_FALSE(editor().isLoaded());
        EXPECT_TRUE(standIn.isVisible());
        standIn.unload();
        EXPECT_FALSE(QFile::exists(projectFile(kSchedulerWorkingCopy)));
        // PALIN.TXT is written the same way in both rounds; only the copy of a1.mp3 depends on the
        // answer.
        EXPECT_EQ(readFile(QStringLiteral("Projects/Demo/PALIN.TXT")), QByteArray("00:05\tF0-0011\t\r\n"));
        EXPECT_TRUE(QFile::exists(projectFile("Scheduler.htm")));
        // No leaves a1.mp3 where it was, while Yes copies it into the project folder.
        EXPECT_EQ(QFile::exists(projectFile("a1.mp3")), answer == SiNoAnswer::Yes);
    }
    // After both saves the progress window is gone.
    EXPECT_FALSE(frmProgress::instance().isLoaded());
    EXPECT_EQ(m_fake->busyDepth, 0);
}

TEST_F(ScheduleEditorTest, AfterTheSaveANoticeListsEveryFileLeftWhereItWas)
{
    writeFile(QStringLiteral("Music/a1.mp3"), mp3files::tagged("ID3 a1"));
    // A file already holds the name a1.mp3 in the project folder, differing only in case.
    writeFile(QStringLiteral("Projects/Demo/A1.MP3"), "someone else's");
    const qint64 seg = segment(0, 5);
    spot(seg, 1, "a1.mp3", path(QStringLiteral("Music/")));
    spot(seg, 2, "gone.mp3", path(QStringLiteral("Music/")));
    open();
    answerNextSiNo(SiNoAnswer::Yes); // copy the files
    SiNoSeen notice;
    // The second queued answer closes the notice that lists what was not copied.
    answerNextSiNo(SiNoAnswer::Yes, &notice);
    click(editor(), QStringLiteral("lblSave"));
    EXPECT_FALSE(editor().isLoaded());
    EXPECT_EQ(notice.title, QStringLiteral("Schedule saved"));
    const QString music = QDir::toNativeSeparators(path(QStringLiteral("Music/")));
    // Only gone.mp3 is listed, with its native path; a1.mp3 was copied under another name and so
    // is not listed.
    EXPECT_EQ(notice.text.split(QLatin1Char('\n')),
              (QStringList{"These files were not copied into the project folder; their spots still play them from "
                           "where they are:",
                           music + "gone.mp3 (file not found)"}));
    // The file whose name another file held came in under a name of its own.
    EXPECT_EQ(mp3files::tagOf(readFile(QStringLiteral("Projects/Demo/a1 (2).mp3"))), QByteArray("ID3 a1"));
    standIn.unload();
}

TEST_F(ScheduleEditorTest, ReportWritesTheEditsInProgressAndOpensThePage)
{
    open();
    click(editor(), QStringLiteral("picAggiungiSegmento"));
    click(editor(), QStringLiteral("lblReport"));
    // The report is opened as a file through the platform fake.
    EXPECT_EQ(m_fake->opened, (QStringList{projectFile("Scheduler.htm")}));
    const QByteArray page = readFile(QStringLiteral("Projects/Demo/Scheduler.htm"));
    EXPECT_TRUE(page.contains("Daily schedule"));
    // The page holds the segment just added and not yet saved, at 00.00.
    EXPECT_TRUE(page.contains("Segment 00.00"));
    // Leaving with Cancel keeps the page as written.
    click(editor(), QStringLiteral("picAnnulla"));
    EXPECT_EQ(readFile(QStringLiteral("Projects/Demo/Scheduler.htm")), page);
}

} // namespace
