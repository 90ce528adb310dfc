/*
 * Checks ScheduleStore's editing rules against a real schedule database. It covers listing order,
 * where a new segment starts, the segment and spot limits, duplicating, start-time clashes,
 * putting, removing and moving spots without gaps, and all-or-nothing changes. Rows are mostly
 * seeded straight into the tables through ScheduleTest helpers, bypassing the store's rules; the
 * store is then called and the tables read back with COUNT queries. A raw SQLite connection to the
 * same file plays another program, either holding the write lock or rewriting the schema so that
 * one statement of a change fails.
 */
#include "schedules/ScheduleGridModels.h"
#include "schedules/ScheduleTimes.h"
#include "tests/schedules/ScheduleTestSupport.h"

#include <sqlite3.h>

namespace {

// Another program's connection to the same file: it changes the schema so
// that one statement of a change fails (our connections run no triggers).
class OtherConnection {
public:
    explicit OtherConnection(const QString& file)
    {
        // Opens the existing file read-write without creating it; the name is encoded as the file
        // system expects.
        sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~OtherConnection() { sqlite3_close(m_db); }
    // Runs one or more ';'-separated statements and returns SQLite's result code.
    int exec(const QByteArray& sql) { return sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr); }

private:
    sqlite3* m_db = nullptr;
};

// Reads a segment's start back through the store, as hh:mm text with a colon.
QString startOf(ScheduleStore& store, qint64 id)
{
    QTime t;
    EXPECT_TRUE(store.segmentStart(id, &t).isOk());
    return colonTime(t);
}

class ScheduleStoreTest : public ScheduleTest {};

TEST_F(ScheduleStoreTest, SegmentsListByStartTimeThenCreationWithTheirSpotsByPosition)
{
    const qint64 late = segment(0, 5);
    const qint64 early = segment(0, 1);
    // Same start as `late` but created after it, to show how ties are ordered.
    const qint64 tie = segment(0, 5);
    spot(late, 2, "a2.mp3");
    spot(late, 1, "a1.mp3");
    // A segment of schedule 1; the store works on schedule 0 and must skip it.
    segment(0, 0, 1); // another schedule's segment is not listed

    QList<SegmentRow> rows;
    ASSERT_TRUE(store.segments(&rows).isOk());
    ASSERT_EQ(rows.size(), 3);
    // Ordered by start time, with ties by creation: early (00:01), late, then tie.
    EXPECT_EQ((QList<qint64>{rows[0].id, rows[1].id, rows[2].id}), (QList<qint64>{early, late, tie}));

    SegmentGridModel grid;
    grid.setSegments(rows);
    // A start-time column plus Spot1 to Spot8.
    EXPECT_EQ(grid.columnCount(), 9);
    EXPECT_EQ(grid.headerData(8, Qt::Horizontal).toString(), QStringLiteral("Spot8"));
    // Row 1 is `late`; its spots appear by position, although position 2 was inserted first.
    EXPECT_EQ(grid.data(grid.index(1, 0)).toString(), QStringLiteral("00:05"));
    EXPECT_EQ(grid.data(grid.index(1, 1)).toString(), QStringLiteral("a1.mp3"));
    EXPECT_EQ(grid.data(grid.index(1, 2)).toString(), QStringLiteral("a2.mp3"));
    // A slot without a spot shows empty text.
    EXPECT_EQ(grid.data(grid.index(1, 3)).toString(), QString());
    EXPECT_EQ(grid.rowOfId(tie), 2);
}

TEST_F(ScheduleStoreTest, AddStartsOneMinuteAfterTheLatestStartWithTheHourDropped)
{
    qint64 id = 0;
    QTime start;
    ASSERT_TRUE(store.addSegment(true, &id, &start).isOk());
    // An empty schedule starts its first segment at 00:00.
    EXPECT_EQ(startOf(store, id), QStringLiteral("00:00"));

    segment(0, 10);
    // The latest start is 00:10, so the new segment starts at 00:11.
    ASSERT_TRUE(store.addSegment(true, &id, &start).isOk());
    EXPECT_EQ(startOf(store, id), QStringLiteral("00:11"));

    // After 00:59 the proposal is 01:00; without its hour every add starts at 00:00.
    segment(0, 59);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(store.addSegment(true, &id, &start).isOk());
        EXPECT_EQ(startOf(store, id), QStringLiteral("00:00"));
    }
    // One 00:00 segment from the first add and two from the loop, since 00:59 stays the latest
    // start.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [HEAD] WHERE [StartTime]='00:00'"), 3);
}

TEST_F(ScheduleStoreTest, NewSegmentIdIsTheInsertedRowsOwn)
{
    // A row of another schedule with a higher ID must not be taken for ours.
    const qint64 before = segment(0, 1);
    qint64 id = 0;
    // insertSegment takes the start time directly rather than proposing one.
    ASSERT_TRUE(store.insertSegment(QTime(0, 2), &id).isOk());
    EXPECT_GT(id, before);
    EXPECT_EQ(startOf(store, id), QStringLiteral("00:02"));

    // A failed insert (another program holds the lock) adds nothing and gives no ID.
    OtherConnection other(projectFile(kSchedulerDatabase));
    // BEGIN IMMEDIATE holds the write lock; a busy timeout of 0 makes the store's write fail at
    // once instead of waiting for it.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    db.setBusyTimeout(0);
    id = 0;
    EXPECT_TRUE(store.addSegment(true, &id).isFailed());
    // The failed add leaves the out-parameter as it was.
    EXPECT_EQ(id, 0);
    // The lock is released so the count can be read.
    other.exec("ROLLBACK");
    // Only the seeded segment and the one inserted above.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [HEAD]"), 2);
}

TEST_F(ScheduleStoreTest, AddIsRefusedOnlyPastSixtySegments)
{
    // Sixty segments seeded directly, their minutes wrapping at 60.
    fillSegments(60);
    qint64 id = 0;
    ASSERT_TRUE(store.addSegment(true, &id).isOk()); // the 61st
    const OpResult refused = store.addSegment(true, &id);
    // The 62nd is refused with the segment-limit error and nothing is added.
    EXPECT_EQ(refused.errorNumber, ScheduleError::SegmentLimit);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [HEAD]"), 61);
}

TEST_F(ScheduleStoreTest, DuplicateCopiesTheSegmentWithEverySpot)
{
    const qint64 source = segment(0, 7);
    // Quotes in the file name and in a folder must survive the copy unchanged.
    const QString awkward = QStringLiteral("l'ultimo \u00e8'.mp3");
    spot(source, 1, "one.mp3", "/a/");
    spot(source, 2, awkward, "/b/it's/");
    spot(source, 3, "three.mp3", "/c/");
    // The first spot gets an alias, which the copy must carry over as well.
    ASSERT_TRUE(db.execute("UPDATE [List] SET [Alias]='F0-0011.mp3' WHERE [Pos]=1").isOk());

    qint64 copy = 0;
    ASSERT_TRUE(store.duplicateSegment(source, &copy).isOk());
    // The copy gets a new, higher ID and keeps the source's start time.
    ASSERT_GT(copy, source);
    EXPECT_EQ(startOf(store, copy), QStringLiteral("00:07"));
    QList<SpotRow> original, copied;
    ASSERT_TRUE(store.spotsOf(source, &original).isOk());
    ASSERT_TRUE(store.spotsOf(copy, &copied).isOk());
    ASSERT_EQ(copied.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Spots are new rows, matched to the originals by position.
        EXPECT_NE(copied[i].id, original[i].id);
        EXPECT_EQ(copied[i].pos, original[i].pos);
        EXPECT_EQ(copied[i].fileName, original[i].fileName);
        EXPECT_EQ(copied[i].filePath, original[i].filePath);
        EXPECT_EQ(copied[i].alias, original[i].alias);
    }
    EXPECT_EQ(copied[1].fileName, awkward);

    // An empty segment copies too.
    const qint64 empty = segment(0, 9);
    ASSERT_TRUE(store.duplicateSegment(empty, &copy).isOk());
    EXPECT_TRUE(spotsOf(copy).isEmpty());
}

TEST_F(ScheduleStoreTest, DuplicateNeverTakesTheScheduleBeyondFiveHundredSpots)
{
    const qint64 source = segment(0, 7);
    for (int pos = 1; pos <= 3; ++pos)
        spot(source, pos, QStringLiteral("s%1.mp3").arg(pos));
    // 495 filler spots, in segments at 10:00, plus the source's 3 make 498; a copy would reach
    // 501.
    fillSpots(495); // 498 spots

    qint64 copy = 0;
    const OpResult refused = store.duplicateSegment(source, &copy);
    EXPECT_EQ(refused.errorNumber, ScheduleError::SpotLimit);
    EXPECT_EQ(copy, 0);
    // The refused copy leaves no segment row behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [HEAD] WHERE [StartTime]='00:07'"), 1);

    // Removing one filler leaves 497, so the copy lands on exactly 500, which is allowed.
    ASSERT_TRUE(db.execute("DELETE FROM [List] WHERE [FileName]='fill0.mp3'").isOk()); // 497 + 3 = 500
    ASSERT_TRUE(store.duplicateSegment(source, &copy).isOk());
    EXPECT_EQ(count("SELECT COUNT(*) FROM [List]"), 500);
}

TEST_F(ScheduleStoreTest, StartTimeIsStoredAsZeroPaddedTextAndClashesAreFound)
{
    const qint64 a = segment(0, 5);
    const qint64 b = segment(0, 1);
    // "5" normalises to "05" and the boxes give 00:05, stored as the text "00:05" like the seeded
    // start.
    ASSERT_TRUE(store.setStartTime(b, *timeFromBoxes("00", normalizedMinuteText("5"))).isOk());
    EXPECT_EQ(count("SELECT COUNT(*) FROM [HEAD] WHERE [StartTime]='00:05'"), 2);

    bool clash = false;
    // a clashes with b, which now also starts at 00:05, and the reverse holds too.
    ASSERT_TRUE(store.startClashes(a, QTime(0, 5), &clash).isOk());
    EXPECT_TRUE(clash);
    ASSERT_TRUE(store.startClashes(b, QTime(0, 5), &clash).isOk());
    EXPECT_TRUE(clash);
    ASSERT_TRUE(store.setStartTime(b, QTime(0, 6)).isOk());
    ASSERT_TRUE(store.startClashes(b, QTime(0, 6), &clash).isOk());
    EXPECT_FALSE(clash); // never with itself
    // An ID with no segment gives the no-segment error.
    EXPECT_EQ(store.setStartTime(999, QTime(0, 1)).errorNumber, ScheduleError::NoSegment);
}

TEST_F(ScheduleStoreTest, PutSpotAddsAtTheNextPositionOrReplacesInPlace)
{
    const qint64 seg = segment(0, 1);
    qint64 first = 0;
    ASSERT_TRUE(store.putSpot(seg, 1, "a.mp3", "/m/", &first).isOk());
    // No spot holds position 2 yet, so the request for position 5 lands there.
    ASSERT_TRUE(store.putSpot(seg, 5, "b.mp3", "/m/").isOk()); // a free slot fills position n + 1
    EXPECT_EQ(spotsOf(seg), (QStringList{"1:a.mp3", "2:b.mp3"}));

    qint64 replaced = 0;
    // An alias on the first spot shows whether a replacement keeps it.
    ASSERT_TRUE(db.execute("UPDATE [List] SET [Alias]='F0-0011.mp3' WHERE [ID]=?", {first}).isOk());
    ASSERT_TRUE(store.putSpot(seg, 1, "new.mp3", "/n/", &replaced).isOk());
    // Replacing keeps the row ID as well as the alias; only the name and folder change.
    EXPECT_EQ(replaced, first);
    QList<SpotRow> rows;
    ASSERT_TRUE(store.spotsOf(seg, &rows).isOk());
    EXPECT_EQ(rows[0].fileName, QStringLiteral("new.mp3"));
    EXPECT_EQ(rows[0].filePath, QStringLiteral("/n/"));
    EXPECT_EQ(rows[0].alias, QStringLiteral("F0-0011.mp3"));

    // Positions 3 to 8 fill the segment to its eight slots.
    for (int pos = 3; pos <= 8; ++pos)
        ASSERT_TRUE(store.putSpot(seg, pos, QStringLiteral("%1.mp3").arg(pos), "/m/").isOk());
    EXPECT_EQ(count("SELECT COUNT(*) FROM [List] WHERE [IDSched]=?", {seg}), 8);
}

TEST_F(ScheduleStoreTest, PutSpotNeverAddsToAMissingSegment)
{
    // Zero, negative and unknown IDs, and a segment of schedule 3, are all missing as far as the
    // schedule-0 store is concerned.
    for (qint64 missing : {qint64(0), qint64(-1), qint64(4242), segment(0, 1, 3)}) {
        EXPECT_EQ(store.putSpot(missing, 1, "a.mp3", "/m/").errorNumber, ScheduleError::NoSegment) << missing;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM [List]"), 0);
}

TEST_F(ScheduleStoreTest, FiveHundredSpotsStopAddsAndReplacements)
{
    const qint64 seg = segment(0, 1);
    spot(seg, 1, "keep.mp3");
    // One kept spot plus 498 fillers make 499.
    fillSpots(498);
    ASSERT_TRUE(store.putSpot(seg, 2, "last.mp3", "/m/").isOk()); // the 500th
    EXPECT_EQ(store.putSpot(seg, 3, "more.mp3", "/m/").errorNumber, ScheduleError::SpotLimit);
    // At 500 even a replacement is refused, though it would not add a row.
    EXPECT_EQ(store.putSpot(seg, 1, "other.mp3", "/m/").errorNumber, ScheduleError::SpotLimit);
    EXPECT_EQ(spotsOf(seg), (QStringList{"1:keep.mp3", "2:last.mp3"}));
}

TEST_F(ScheduleStoreTest, RemovingAndMovingSpotsKeepPositionsWithoutGaps)
{
    const qint64 seg = segment(0, 1);
    // Positions come out 1 to 4, since this segment holds every spot in the table.
    for (const char* f : {"a", "b", "c", "d"})
        spot(seg, int(count("SELECT COUNT(*)+1 FROM [List]")), QString::fromLatin1(f));

    // Removing position 2 shifts c and d down by one.
    ASSERT_TRUE(store.removeSpot(seg, 2).isOk());
    EXPECT_EQ(spotsOf(seg), (QStringList{"1:a", "2:c", "3:d"}));
    // After the removal position 4 no longer exists.
    EXPECT_EQ(store.removeSpot(seg, 4).errorNumber, ScheduleError::NoSpot);

    qint64 moved = 0;
    // true moves position 2 down, swapping it with the spot below; `moved` gets the ID of the spot
    // that moved, c.
    ASSERT_TRUE(store.moveSpot(seg, 2, true, &moved).isOk());
    EXPECT_EQ(spotsOf(seg), (QStringList{"1:a", "2:d", "3:c"}));
    QList<SpotRow> rows;
    ASSERT_TRUE(store.spotsOf(seg, &rows).isOk());
    EXPECT_EQ(rows[2].id, moved);
    // false moves position 3 up, back where it was.
    ASSERT_TRUE(store.moveSpot(seg, 3, false).isOk());
    EXPECT_EQ(spotsOf(seg), (QStringList{"1:a", "2:c", "3:d"}));

    // The last spot cannot move down, nor the first up.
    EXPECT_EQ(store.moveSpot(seg, 3, true).errorNumber, ScheduleError::NoSpot);
    EXPECT_EQ(store.moveSpot(seg, 1, false).errorNumber, ScheduleError::NoSpot);
}

// A change that fails half-way leaves nothing of itself behind.
TEST_F(ScheduleStoreTest, ChangesThatBelongTogetherAreOneTransaction)
{
    const qint64 seg = segment(0, 1);
    // a's ID goes into the CHECK below.
    const qint64 a = spot(seg, 1, "a");
    spot(seg, 2, "b");
    OtherConnection other(projectFile(kSchedulerDatabase));

    // The second statement of each change fails: a CHECK refuses the moved
    // spot's new position, then a view in the spots' table's place takes no delete.
    ASSERT_EQ(other.exec("ALTER TABLE List RENAME TO Kept; CREATE TABLE List (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                         "Pos INTEGER, FileName TEXT, FilePath TEXT, Alias TEXT, NPlaylist INTEGER, IDSched INTEGER, "
                         "CHECK (NOT (ID = " + QByteArray::number(a) + " AND Pos = 2))); "
                         "INSERT INTO List SELECT * FROM Kept; DROP TABLE Kept"),
              SQLITE_OK);
    EXPECT_TRUE(store.moveSpot(seg, 1, true).isFailed());
    // Both spots keep their places, so the step that did succeed was undone too.
    EXPECT_EQ(spotsOf(seg), (QStringList{"1:a", "2:b"}));

    ASSERT_EQ(other.exec("ALTER TABLE List RENAME TO Kept; CREATE VIEW List AS SELECT * FROM Kept"), SQLITE_OK);
    EXPECT_TRUE(store.removeSegment(seg).isFailed());
    // The segment row is still there, so its removal was rolled back with the failed spot delete.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [HEAD]"), 1);

    // With the table restored the removal goes through, taking the segment and its spots.
    ASSERT_EQ(other.exec("DROP VIEW List; ALTER TABLE Kept RENAME TO List"), SQLITE_OK);
    ASSERT_TRUE(store.removeSegment(seg).isOk());
    EXPECT_EQ(count("SELECT COUNT(*) FROM [HEAD]") + count("SELECT COUNT(*) FROM [List]"), 0);
}

TEST_F(ScheduleStoreTest, RenumberingEverySegmentClosesTheGaps)
{
    const qint64 one = segment(0, 1);
    const qint64 two = segment(0, 2);
    // Segment one has gaps at positions 1, 3, 4 and 6; segment two has two spots at position 1 and
    // none at 2.
    for (int pos : {2, 5, 7})
        spot(one, pos, QStringLiteral("one%1").arg(pos));
    for (const char* f : {"x", "y"})
        spot(two, 1, QString::fromLatin1(f));
    spot(two, 3, "z");

    // With -1 every segment is renumbered.
    ASSERT_TRUE(ScheduleStore::renumber(db, -1).isOk());
    EXPECT_EQ(spotsOf(one), (QStringList{"1:one2", "2:one5", "3:one7"}));
    // Duplicate positions keep creation order: x before y.
    EXPECT_EQ(spotsOf(two), (QStringList{"1:x", "2:y", "3:z"}));
}

} // namespace
