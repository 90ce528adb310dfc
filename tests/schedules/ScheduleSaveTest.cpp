/*
 * Saves schedules end to end in a real project folder: card names go into the spots' aliases,
 * PALIN.TXT is written, and an editor save commits a working copy. That save also asks whether to
 * gather the spots' audio into the project and writes a Scheduler.htm report. The fixture creates
 * its four segments out of time order, so the tests can see that card ordinals and PALIN.TXT lines
 * follow creation order. The editor tests reopen `db` on a working copy before each save. A last
 * test checks that rebuildScheduleFiles writes from the saved schedule exactly what the save
 * wrote.
 */
#include "projects/SaveMarker.h"
#include "projects/WorkingCopy.h"
#include "projects/RowSet.h"
#include "schedules/ScheduleFiles.h"
#include "schedules/ScheduleSave.h"
#include "shell/FileCopy.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"
#include "tests/schedules/ScheduleTestSupport.h"
#include "tests/support/Mp3Files.h"

#include <cerrno>
#include <functional>

namespace {

class ScheduleSaveTest : public ScheduleTest {
protected:
    // Segments created in the order A (00:05, a1 a2), B (00:01, b1), C (00:03,
    // no spot), D (00:02, a1 again: the same file as A's first spot).
    void makeFixture()
    {
        a = segment(0, 5);
        b = segment(0, 1);
        c = segment(0, 3);
        d = segment(0, 2);
        // All fixture spots point at this Music folder, outside the project.
        const QString music = path(QStringLiteral("Music/"));
        // Each file's bytes carry its own name, so a copy in the project can later be traced back
        // to its source.
        for (const char* name : {"a1.mp3", "a2.mp3", "b1.mp3"})
            writeFile(QStringLiteral("Music/") + QLatin1String(name), mp3files::tagged(QByteArray("ID3 ") + name));
        // Spots are added in the order a1, b1, a2, then d's a1, so their List IDs run in that
        // order. This is the order masterFolders later reports them in.
        spot(a, 1, "a1.mp3", music);
        spot(b, 1, "b1.mp3", music);
        spot(a, 2, "a2.mp3", music);
        spot(d, 1, "a1.mp3", music);
    }
    // "file@segment:pos=alias" of every spot in (segment, position) order.
    QStringList aliases()
    {
        QList<SpotRow> rows;
        QStringList out;
        for (qint64 seg : {a, b, c, d}) {
            EXPECT_TRUE(store.spotsOf(seg, &rows).isOk());
            for (const SpotRow& r : rows)
                out << QStringLiteral("%1:%2=%3").arg(seg).arg(r.pos).arg(r.alias);
        }
        return out;
    }
    // Read under the upper-case name; the fresh-write test also checks that no lower-case
    // palin.txt survives beside it.
    QByteArray palin() { return readFile(QStringLiteral("Projects/Demo/PALIN.TXT")); }

    // IDs of the four segments, assigned by makeFixture and used to build the expected aliases.
    qint64 a = 0, b = 0, c = 0, d = 0;
};

TEST_F(ScheduleSaveTest, CardNamesAndPalinFileForSegmentsMadeOutOfTimeOrder)
{
    makeFixture();
    // A second pass over a schedule that already has card names must give the same aliases and the
    // same bytes.
    for (int pass = 0; pass < 2; ++pass) { // saving again without changes gives the same
        // Card names are stored in each spot's Alias column, which aliases() reads back.
        ASSERT_TRUE(giveSpotCardNames(db).isOk());
        EXPECT_EQ(aliases(), (QStringList{QStringLiteral("%1:1=F0-0011.mp3").arg(a),
                                          QStringLiteral("%1:2=F0-0012.mp3").arg(a),
                                          QStringLiteral("%1:1=F0-0021.mp3").arg(b),
                                          QStringLiteral("%1:1=F0-0031.mp3").arg(d)}));
        int spots = 0;
        // The out-parameter receives the number of spots written into the file, 4 here.
        ASSERT_TRUE(writePalinFile(db, projectFolder(), &spots).isOk());
        EXPECT_EQ(spots, 4);
        // The lines run a, b, d by creation although their times are 00:05, 00:01, 00:02; c has no
        // spot and so no line.
        EXPECT_EQ(palin(), QByteArray("00:05\tF0-0011\t\tF0-0012\t\r\n00:01\tF0-0021\t\r\n00:02\tF0-0031\t\r\n"));
    }
}

TEST_F(ScheduleSaveTest, PalinFileIsWrittenFreshAndAFailedWriteKeepsTheOldOne)
{
    // An old lower-case palin.txt of 300 bytes must be gone after the write, not merely left
    // beside the new file.
    writeFile(QStringLiteral("Projects/Demo/palin.txt"), QByteArray(300, 'x'));
    // One segment without spots, so the file written is empty.
    segment(0, 1); // no spots: an empty file
    ASSERT_TRUE(writePalinFile(db, projectFolder()).isOk());
    EXPECT_TRUE(palin().isEmpty());
    EXPECT_FALSE(QFile::exists(projectFile("palin.txt")));

    makeFixture();
    ASSERT_TRUE(giveSpotCardNames(db).isOk());
    // From here every write reports a full disk; the hook is cleared right after so later writes
    // work again.
    setWriteFaultForTests([](const QString&) { return ENOSPC; });
    const OpResult full = writePalinFile(db, projectFolder());
    setWriteFaultForTests({});
    EXPECT_EQ(full.errorNumber, ENOSPC);
    // The failed write left the earlier empty PALIN.TXT as it was.
    EXPECT_TRUE(palin().isEmpty());
    // With no project folder the write fails.
    EXPECT_TRUE(writePalinFile(db, QString()).isFailed());
}

// The editor's side of a save: the working copy made and open in `db`.
class ScheduleEditorSaveTest : public ScheduleSaveTest {
protected:
    // The base SetUp opened `db` on the master scheduler.mdb. It is closed and reopened on a fresh
    // working copy, so edits stay in the copy until saveSchedule commits it.
    void SetUp() override
    {
        ScheduleSaveTest::SetUp();
        ASSERT_TRUE(db.close().isOk());
        wc = WorkingCopy(projectFolder(), EditorDatabase::Scheduler);
        ASSERT_TRUE(wc.make().isOk());
        ASSERT_TRUE(db.open(wc.path()).isOk());
    }
    void TearDown() override
    {
        ScheduleSaveTest::TearDown();
    }

    // The hooks pass the progress callback and answer the gather question with `answer`, counting
    // how many times it is asked. The result is also kept in `outcome` for the gather details.
    OpResult save(bool answer, const WorkProgressFn& progress = {})
    {
        EditorSaveHooks hooks{progress, [this, answer] {
                                  ++questions;
                                  return answer;
                              }};
        outcome = saveSchedule(db, wc, {projectFolder(), QStringLiteral("Schedule"), QStringLiteral("Segment")}, hooks);
        return outcome;
    }
    // FilePath of every spot of the committed scheduler.mdb, by ID.
    QStringList masterFolders()
    {
        // Reads the committed master file at the project path, not the working copy.
        ProjectDatabase master;
        EXPECT_TRUE(master.open(projectFile(kSchedulerDatabase)).isOk());
        RowSet rows;
        // FilePath and Alias are joined per spot in ID order, so each entry is a full path to the
        // spot's card file.
        EXPECT_TRUE(rows.open(master, QStringLiteral("SELECT [FilePath],[Alias] FROM [List] ORDER BY [ID]")).isOk());
        QStringList out;
        for (int i = 0; i < rows.rowCount(); ++i)
            out << rows.value(i, 0).toString() + rows.value(i, 1).toString();
        return out;
    }
    // Lists the files directly in the project folder that match *.mp3, to see what a gather copied
    // in.
    QStringList mp3sInProject() { return QDir(projectFolder()).entryList({QStringLiteral("*.mp3")}, QDir::Files); }

    // Built empty here; SetUp assigns the real working copy.
    WorkingCopy wc{QString(), EditorDatabase::Scheduler};
    EditorSaveResult outcome;
    int questions = 0;
};

TEST_F(ScheduleEditorSaveTest, NoKeepsTheFilesWhereTheyAreAndCommitsEverythingElse)
{
    makeFixture();
    QList<int> stages;
    // Each stage is recorded once, however often it is reported.
    ASSERT_TRUE(save(false, [&](const WorkProgress& p) {
                    if (stages.isEmpty() || stages.last() != p.position)
                        stages << p.position;
                    return false; // a Cancel before the gathering changes nothing
                }).isOk());
    // All five stages are reported, in order.
    EXPECT_EQ(stages, (QList<int>{1, 2, 3, 4, 5}));
    // The gather question comes once per save.
    EXPECT_EQ(questions, 1);
    const QString music = path(QStringLiteral("Music/"));
    // Answered No, each spot keeps its Music folder and gets its card name as alias; entries run
    // a1, b1, a2, d's a1 by ID.
    EXPECT_EQ(masterFolders(), (QStringList{music + "F0-0011.mp3", music + "F0-0021.mp3", music + "F0-0012.mp3",
                                            music + "F0-0031.mp3"}));
    EXPECT_EQ(palin(), QByteArray("00:05\tF0-0011\t\tF0-0012\t\r\n00:01\tF0-0021\t\r\n00:02\tF0-0031\t\r\n"));
    EXPECT_TRUE(QFile::exists(projectFile("Scheduler.htm")));
    // A committed save leaves no working copy behind.
    EXPECT_FALSE(QFile::exists(wc.path()));
    // Without a gather no audio is copied into the project.
    EXPECT_TRUE(mp3sInProject().isEmpty());
}

TEST_F(ScheduleEditorSaveTest, YesGathersEachFileOnceAndPointsTheSpotsAtTheProject)
{
    makeFixture();
    writeFile(QStringLiteral("Projects/Demo/here.mp3"), "ID3 here");
    // This spot's file already lies in the project folder, so the gather has nothing to copy for
    // it.
    spot(c, 1, "here.mp3", AggiungiBackslash(projectFolder()));
    ASSERT_TRUE(save(true).isOk());
    EXPECT_FALSE(outcome.gatherStopped);
    EXPECT_EQ(outcome.gather.copied, 3); // a1 once for two spots; here.mp3 stays
    // Files are gathered under their own names, not their card names.
    EXPECT_EQ(mp3sInProject(), (QStringList{"a1.mp3", "a2.mp3", "b1.mp3", "here.mp3"}));
    EXPECT_EQ(readFile(QStringLiteral("Projects/Demo/a1.mp3")), mp3files::tagged("ID3 a1.mp3"));
    const QString here = AggiungiBackslash(projectFolder());
    // After a gather every spot's path plus alias begins with the project folder and a card name,
    // so every spot points into the project.
    for (const QString& folder : masterFolders())
        EXPECT_TRUE(folder.startsWith(here + "F0-")) << folder.toStdString();
}

TEST_F(ScheduleEditorSaveTest, ANameTakenByAnotherFileBringsTheFileInUnderANameOfItsOwn)
{
    makeFixture();
    // A different file whose name differs from a1.mp3 only in case already sits in the project.
    writeFile(QStringLiteral("Projects/Demo/A1.MP3"), "someone else's");
    ASSERT_TRUE(save(true).isOk());
    EXPECT_TRUE(outcome.gather.problems.isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("Projects/Demo/A1.MP3")), QByteArray("someone else's"));
    // The taken name makes the gather bring a1 in as "a1 (2).mp3"; its bytes still carry a1's tag.
    EXPECT_EQ(mp3files::tagOf(readFile(QStringLiteral("Projects/Demo/a1 (2).mp3"))), QByteArray("ID3 a1.mp3"));
    const QString here = AggiungiBackslash(projectFolder());
    // Paths and aliases are the same as in a gather without the clash.
    EXPECT_EQ(masterFolders(), (QStringList{here + "F0-0011.mp3", here + "F0-0021.mp3", here + "F0-0012.mp3",
                                            here + "F0-0031.mp3"}));
    // Both a1 spots, in segments a and d, record the file's new project name.
    EXPECT_EQ(listColumn(projectFile(kSchedulerDatabase), QStringLiteral("FileName")),
              (QStringList{"a1 (2).mp3", "b1.mp3", "a2.mp3", "a1 (2).mp3"}));
}

// With no spots the gather question never arises.
TEST_F(ScheduleEditorSaveTest, ASaveWithoutSpotsAsksNothingAndStillCommits)
{
    segment(0, 4);
    ASSERT_TRUE(save(true).isOk());
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(outcome.gatherAsked);
    // PALIN.TXT is still written, empty.
    EXPECT_TRUE(QFile::exists(projectFile("PALIN.TXT")));
    EXPECT_TRUE(palin().isEmpty());
    ProjectDatabase master;
    ASSERT_TRUE(master.open(projectFile(kSchedulerDatabase)).isOk());
    QVariant segments;
    // The one segment reached the master file.
    ASSERT_TRUE(master.lookup(QStringLiteral("SELECT COUNT(*) FROM [HEAD]"), {}, &segments).isOk());
    EXPECT_EQ(segments.toInt(), 1);
}

// A schedule number names the schedule's card files: one the project cannot
// have (a card's database) is refused before anything is written.
// The daily schedule is schedule 0: a weekday's spot has no place in PALIN.TXT either.
class RefusedScheduleNumberTest : public ScheduleEditorSaveTest, public testing::WithParamInterface<int> {};

TEST_P(RefusedScheduleNumberTest, ASpotOfAScheduleTheProjectCannotHaveIsRefused)
{
    // The parameter becomes the schedule number of a spot added to segment c.
    const int number = GetParam();
    writeFile(QStringLiteral("Projects/Demo/PALIN.TXT"), "old\r\n");
    makeFixture();
    spot(c, 1, "a1.mp3", path(QStringLiteral("Music/")), number);
    // Hidden files are listed too, so a temporary file left by the refused save would show.
    const QStringList before = QDir(projectFolder()).entryList(QDir::Files | QDir::Hidden);

    const OpResult r = save(true);

    // The message is built from a language string with the refused number and the spot's source
    // file.
    EXPECT_EQ(r.message, LeggiStringaLingua("9011273", {QString::number(number), path(QStringLiteral("Music/a1.mp3"))}));
    // The refusal comes before the gather question.
    EXPECT_EQ(questions, 0);
    // The old PALIN.TXT is untouched.
    EXPECT_EQ(palin(), "old\r\n");
    EXPECT_EQ(QDir(projectFolder()).entryList(QDir::Files | QDir::Hidden), before);
}

INSTANTIATE_TEST_SUITE_P(OutOfRangeAndAWeekday, RefusedScheduleNumberTest, testing::Values(99999, 7));

// One writer: PALIN.TXT and the report a save answered No, then Yes, writes
// are what the rebuild after a save cut short writes from the saved schedule,
// byte for byte (after Yes the report names a spot's file gathered under a
// name of its own by that name).
TEST_F(ScheduleEditorSaveTest, ARebuildWritesWhatTheSaveWroteAnsweredNoAndYes)
{
    // The clashing A1.MP3 makes the Yes save gather a1 under "a1 (2).mp3", which the report must
    // name.
    makeFixture();
    writeFile(QStringLiteral("Projects/Demo/A1.MP3"), "someone else's");
    // The two files a save writes, read back for a byte-for-byte comparison.
    const auto written = [this] {
        return QList<QByteArray>{palin(), readFile(QStringLiteral("Projects/Demo/Scheduler.htm"))};
    };
    // No runs first; its commit removes the working copy, so the Yes pass makes a new one and
    // reopens `db` on it.
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "Yes" : "No");
        if (answer) {
            ASSERT_TRUE(wc.make().isOk());
            ASSERT_TRUE(db.open(wc.path()).isOk());
        }
        // No progress callback; the question is answered with the pass's answer.
        const EditorSaveHooks hooks{{}, [answer] { return answer; }};
        ASSERT_TRUE(
            saveSchedule(db, wc, {projectFolder(), LeggiStringaLingua("0140029"), LeggiStringaLingua("0140023")}, hooks).isOk());
        const QList<QByteArray> saved = written();
        // Both files are deleted so the rebuild has to write them from scratch.
        ASSERT_TRUE(QFile::remove(projectFile(kPalinFile)));
        ASSERT_TRUE(QFile::remove(projectFile(QStringLiteral("Scheduler.htm"))));

        ASSERT_TRUE(rebuildScheduleFiles(projectFolder()).isOk());
        EXPECT_EQ(written(), saved);
        // Only after Yes does the report name the gathered file, followed by <BR>.
        EXPECT_EQ(saved[1].contains("a1 (2).mp3<BR>"), answer);
    }
}

} // namespace
