/*
 * Tests CurrentPlaylist editing against a ProjectDatabase opened on the fixture's master database:
 * adds, removals, moves, clearing, shuffling, the next position of a new entry, the 500-entry
 * limit and files that addFiles refuses. SetUp opens the connection and creates four accepted MP3
 * files in one music folder, and every test then builds a CurrentPlaylist on that connection and
 * loads a playlist number before editing it. Each test checks the stored rows through entries(db,
 * n), which gives file names and positions, and checks the row the rows() cursor stands on.
 * Together these cover positions staying 1..N and the current row after each operation.
 */
#include "playlists/PlaylistEditing.h"
#include "tests/playlists/PlaylistTestSupport.h"

#include <QSet>
#include <functional>

namespace {

using Entries = QList<QPair<QString, int>>;

// The db member is opened in SetUp, so every CurrentPlaylist built in a test works on the same
// open connection to m_master.
class PlaylistEditingTest : public PlaylistsTest {
protected:
    void SetUp() override
    {
        PlaylistsTest::SetUp();
        // Opening fails the whole fixture with ASSERT_TRUE, so no test runs against a closed
        // database.
        ASSERT_TRUE(db.open(m_master).isOk());
        // All four files go into the same "music" folder, so the path returned by the first call
        // serves as the folder of every FileToAdd built from m_music.
        m_music = mp3(QStringLiteral("music"), QStringLiteral("a.mp3"), accepted());
        for (const char* name : {"b.mp3", "c.mp3", "d.mp3"})
            mp3(QStringLiteral("music"), QLatin1String(name), accepted());
    }

    // Because this helper returns void, a failed ASSERT in it ends only the helper and not the
    // calling test; it requires each addFile to report exactly one entry added.
    void add(CurrentPlaylist& list, const char* name)
    {
        AddOutcome outcome;
        ASSERT_TRUE(list.addFile({m_music, QLatin1String(name)}, &outcome).isOk());
        ASSERT_EQ(outcome.added, 1);
    }

    // Reads FileName from the row the rows() cursor stands on; the clear case expects an empty
    // string here once no row is left.
    QString current(const CurrentPlaylist& list) const
    {
        return list.rows().value(QStringLiteral("FileName")).toString();
    }

    ProjectDatabase db;
    QString m_music;
};

// Numbers the names from 1 in the order given, so {"a.mp3", "c.mp3"} becomes {("a.mp3", 1),
// ("c.mp3", 2)}, which is the form entries() returns.
Entries expect(std::initializer_list<const char*> names)
{
    Entries e;
    int pos = 0;
    for (const char* n : names)
        e.append({QLatin1String(n), ++pos});
    return e;
}

TEST_F(PlaylistEditingTest, SequencesKeepPositionsOneToNAndTheRightRowCurrent)
{
    using Step = std::function<void(CurrentPlaylist&)>;
    // at(row) makes a step that moves the rows() cursor to a zero-based row before an operation,
    // so removeCurrent and the moves act on that row.
    const auto at = [](int row) { return [row](CurrentPlaylist& l) { ASSERT_TRUE(l.rows().moveTo(row)); }; };
    // ok(...) wraps any zero-argument CurrentPlaylist member returning OpResult into a step that
    // asserts it succeeded.
    const auto ok = [](OpResult (CurrentPlaylist::*op)()) {
        return [op](CurrentPlaylist& l) { ASSERT_TRUE((l.*op)().isOk()); };
    };
    // Each case runs its steps after the same three adds, then gives the rows expected in playlist
    // 1 and the FileName expected on the current row.
    const struct {
        const char* name;
        std::vector<Step> steps;
        Entries after;
        const char* current;
    } cases[] = {
        {"adds append and stand on the new entry", {}, expect({"a.mp3", "b.mp3", "c.mp3"}), "c.mp3"},
        {"remove renumbers and goes to the first row",
         {at(1), ok(&CurrentPlaylist::removeCurrent)}, expect({"a.mp3", "c.mp3"}), "a.mp3"},
        {"move down keeps the moved entry current",
         {at(0), ok(&CurrentPlaylist::moveDown)}, expect({"b.mp3", "a.mp3", "c.mp3"}), "a.mp3"},
        {"move up then down restores the order",
         {at(2), ok(&CurrentPlaylist::moveUp), ok(&CurrentPlaylist::moveDown)}, expect({"a.mp3", "b.mp3", "c.mp3"}),
         "c.mp3"},
        {"move down on the last entry changes nothing",
         {at(2), ok(&CurrentPlaylist::moveDown)}, expect({"a.mp3", "b.mp3", "c.mp3"}), "c.mp3"},
        {"move up on the first entry changes nothing",
         {at(0), ok(&CurrentPlaylist::moveUp)}, expect({"a.mp3", "b.mp3", "c.mp3"}), "a.mp3"},
        {"clear empties the playlist", {ok(&CurrentPlaylist::clear)}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows of List are deleted first so every case starts from exactly a, b and c at
        // positions 1 to 3; SCOPED_TRACE puts the case name on any failure.
        ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM [List]")).isOk());
        CurrentPlaylist list(db);
        ASSERT_TRUE(list.load(1).isOk());
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
            add(list, name);
        for (const Step& step : c.steps)
            step(list);
        EXPECT_EQ(entries(db, 1), c.after);
        EXPECT_EQ(current(list), QLatin1String(c.current));
        // count() must agree with the number of rows actually stored, so the editor's count and
        // the table cannot drift apart.
        EXPECT_EQ(list.count(), c.after.size());
    }
}

TEST_F(PlaylistEditingTest, RemovalRenumbersEveryPlaylistAndLeavesTheOthersAlone)
{
    // Playlist 2 starts with a gap (positions 1 and 3); removing the only entry of playlist 1
    // still leaves playlist 2 renumbered to 1 and 2 with its names untouched.
    ASSERT_TRUE(db.executeForEach(QStringLiteral("INSERT INTO [List] ([FileName],[Pos],[NPlaylist]) VALUES (?,?,?)"),
                                  {{QStringLiteral("x"), 1, 2}, {QStringLiteral("y"), 3, 2}})
                    .isOk());
    CurrentPlaylist list(db);
    ASSERT_TRUE(list.load(1).isOk());
    add(list, "a.mp3");
    ASSERT_TRUE(list.removeCurrent().isOk());
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(entries(db, 2), Entries({{QStringLiteral("x"), 1}, {QStringLiteral("y"), 2}}));
}

TEST_F(PlaylistEditingTest, AMoveNeverLeavesTwoRowsAtOnePlace)
{
    // A database left with a repeated position: the move still gives every row its own.
    ASSERT_TRUE(db.executeForEach(QStringLiteral("INSERT INTO [List] ([FileName],[Pos],[NPlaylist]) VALUES (?,?,?)"),
                                  {{QStringLiteral("x"), 1, 1}, {QStringLiteral("y"), 1, 1}, {QStringLiteral("z"), 2, 1}})
                    .isOk());
    // After load the cursor stands on the first row, x; moveDown puts it after y, and the three
    // rows come out at 1, 2 and 3 instead of keeping two rows at 1.
    CurrentPlaylist list(db);
    ASSERT_TRUE(list.load(1).isOk());
    ASSERT_TRUE(list.moveDown().isOk());
    EXPECT_EQ(entries(db, 1), Entries({{QStringLiteral("y"), 1}, {QStringLiteral("x"), 2}, {QStringLiteral("z"), 3}}));
    EXPECT_EQ(current(list), QStringLiteral("x"));
}

TEST_F(PlaylistEditingTest, ShuffleKeepsTheSetAndGivesAPermutation)
{
    // The expected order before the shuffle is built below as f1..f40 at positions 1..40, which
    // the test takes to be what fill wrote into playlist 1.
    fill(db, 1, 40);
    CurrentPlaylist list(db);
    ASSERT_TRUE(list.load(1).isOk());
    // A fixed seed makes the shuffle the same on every run, so the check that the order changed
    // cannot fail by chance from run to run.
    std::mt19937 random(7);
    ASSERT_TRUE(list.shuffle(random).isOk());
    const Entries after = entries(db, 1);
    QSet<QString> names;
    for (int i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after.at(i).second, i + 1);
        names.insert(after.at(i).first);
    }
    // Forty distinct names after the shuffle show no entry was lost or duplicated while the
    // positions were rewritten.
    EXPECT_EQ(names.size(), 40);
    Entries before;
    for (int i = 1; i <= 40; ++i)
        before.append({QStringLiteral("f") + QString::number(i), i});
    EXPECT_NE(after, before) << "40 entries kept their order";
    EXPECT_EQ(list.rows().position(), 0);
}

TEST_F(PlaylistEditingTest, PositionsOfANewEntry)
{
    // An empty playlist 4 gives 1; after three entries it gives 4, while playlist 5, still empty,
    // gives 1 again, so each playlist counts only its own rows.
    EXPECT_EQ(ProssimaPosizione(db, 4), 1);
    fill(db, 4, 3);
    EXPECT_EQ(ProssimaPosizione(db, 4), 4);
    EXPECT_EQ(ProssimaPosizione(db, 5), 1);
}

TEST_F(PlaylistEditingTest, SingleAddStopsAtTheLimitAndWithoutAPlaylist)
{
    // With 499 entries the single add lands at position 500; the next addFile still returns isOk
    // but reports limitReached with nothing added, and the row count stays 500.
    fill(db, 1, 499);
    CurrentPlaylist list(db);
    ASSERT_TRUE(list.load(1).isOk());
    add(list, "a.mp3");
    EXPECT_EQ(list.rows().value(QStringLiteral("Pos")).toInt(), 500);
    AddOutcome outcome;
    ASSERT_TRUE(list.addFile({m_music, QStringLiteral("b.mp3")}, &outcome).isOk());
    EXPECT_TRUE(outcome.limitReached);
    EXPECT_EQ(outcome.added, 0);
    EXPECT_EQ(entries(db, 1).size(), 500);

    // With no playlist loaded, both addFile and addFiles succeed as calls but report noPlaylist,
    // and nothing lands in playlist 0.
    list.loadNone();
    ASSERT_TRUE(list.addFile({m_music, QStringLiteral("b.mp3")}, &outcome).isOk());
    EXPECT_TRUE(outcome.noPlaylist);
    ASSERT_TRUE(list.addFiles({{m_music, QStringLiteral("b.mp3")}}, {}, &outcome).isOk());
    EXPECT_TRUE(outcome.noPlaylist);
    EXPECT_EQ(entries(db, 0).size(), 0);
}

TEST_F(PlaylistEditingTest, AddFilesTakesAcceptedFilesUpToTheLimit)
{
    // 498 entries leave room for two: of five candidates only a.mp3 (499) and b.mp3 (500) go in,
    // the remaining three set limitReached, and the cursor ends on b.mp3. e.mp3 is made here
    // because SetUp creates only a to d.
    fill(db, 1, 498);
    mp3(QStringLiteral("music"), QStringLiteral("e.mp3"), accepted());
    CurrentPlaylist list(db);
    ASSERT_TRUE(list.load(1).isOk());
    AddOutcome outcome;
    QList<FileToAdd> files;
    for (const char* n : {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"})
        files.append({m_music, QLatin1String(n)});
    ASSERT_TRUE(list.addFiles(files, {}, &outcome).isOk());
    EXPECT_EQ(outcome.added, 2);
    EXPECT_TRUE(outcome.limitReached);
    const Entries after = entries(db, 1);
    ASSERT_EQ(after.size(), 500);
    EXPECT_EQ(after.at(498), qMakePair(QStringLiteral("a.mp3"), 499));
    EXPECT_EQ(after.at(499), qMakePair(QStringLiteral("b.mp3"), 500));
    EXPECT_EQ(current(list), QStringLiteral("b.mp3"));

    // A full playlist reports the limit even when no file would be accepted.
    const QString junk = mp3(QStringLiteral("junk"), QStringLiteral("x.mp3"), notMp3());
    ASSERT_TRUE(list.addFiles({{junk, QStringLiteral("x.mp3")}}, {}, &outcome).isOk());
    EXPECT_TRUE(outcome.limitReached);
}

TEST_F(PlaylistEditingTest, AddFilesSkipsRefusedFilesAndAStopKeepsWhatCameBefore)
{
    // Of the six candidates only 1.mp3 and 5.mp3 are accepted; the Layer II file, the 48000 Hz
    // file, the non-MP3 file and the missing file are skipped without failing the call.
    const QString mixed = path(QStringLiteral("mixed"));
    mp3(QStringLiteral("mixed"), QStringLiteral("1.mp3"), accepted());
    mp3(QStringLiteral("mixed"), QStringLiteral("2.mp3"), layer2());
    mp3(QStringLiteral("mixed"), QStringLiteral("3.mp3"), at48000Hz());
    mp3(QStringLiteral("mixed"), QStringLiteral("4.mp3"), notMp3());
    mp3(QStringLiteral("mixed"), QStringLiteral("5.mp3"), accepted());
    QList<FileToAdd> files;
    for (const char* n : {"1.mp3", "2.mp3", "3.mp3", "4.mp3", "missing.mp3", "5.mp3"})
        files.append({mixed, QLatin1String(n)});

    CurrentPlaylist list(db);
    ASSERT_TRUE(list.load(3).isOk());
    AddOutcome outcome;
    // The callback gets the count done and the total; it returns false once done reaches 5, which
    // comes before 5.mp3, the sixth file. The call then reports isCancelled, and the 1.mp3 added
    // before the stop stays stored.
    const OpResult stopped = list.addFiles(files, [](int done, int) { return done < 5; }, &outcome);
    EXPECT_TRUE(stopped.isCancelled());
    EXPECT_EQ(outcome.added, 1);
    EXPECT_EQ(entries(db, 3), expect({"1.mp3"}));
    // Clearing playlist 3 lets the second run start empty, so its expected rows are just the two
    // accepted files.
    ASSERT_TRUE(list.clear().isOk());

    int calls = 0;
    // The callback is counted once for each of the six files and always sees a total of 6;
    // returning true lets the run finish with both accepted files added.
    ASSERT_TRUE(list.addFiles(files, [&](int, int total) { ++calls; return total == 6; }, &outcome).isOk());
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(outcome.added, 2);
    EXPECT_FALSE(outcome.limitReached);
    EXPECT_EQ(entries(db, 3), expect({"1.mp3", "5.mp3"}));
    // FilePath is stored as the folder with a trailing slash appended, and after this run the
    // cursor stands on row 0.
    EXPECT_EQ(list.rows().value(QStringLiteral("FilePath")).toString(), mixed + QLatin1Char('/'));
    EXPECT_EQ(list.rows().position(), 0);
}

} // namespace
