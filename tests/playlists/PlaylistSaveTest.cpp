/*
 * Tests savePlaylists end to end on a project folder through the fixture's save(), which takes a
 * kind, a Yes or No answer to gathering and an optional progress callback. The checks cover
 * renumbering, card aliases, the single and per-playlist lists, the Playlist.htm report, copying
 * MP3 files into the project on Yes, refusals before anything is written, a rollback on a full
 * disk, and a rebuild that must match a save byte for byte. crlf, reportPage and heading build the
 * exact bytes and report lines expected. Parameterised suites run each check over every playlist
 * kind and player mode.
 */
#include "tests/playlists/PlaylistSaveTestSupport.h"

#include "playlists/DeviceLists.h"
#include "playlists/PlaylistKinds.h"
#include "projects/RowFile.h"
#include "projects/SaveMarker.h"
#include "tests/support/Mounts.h"
#include "tests/support/Mp3Files.h"
#include "shell/Language.h"
#include "shell/PlayerTypesAndModes.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>

namespace {

using Step = PlaylistSaveResult::Step;

// Joins the lines with CRLF and ends with one more CRLF, so {"a", "b"} gives "a\r\nb\r\n"; an
// empty list gives just "\r\n", which is why the empty-list test compares with "" instead.
QByteArray crlf(const QStringList& lines) { return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(); }

// Expected report lines: the centred Playlist title, the given sections, the closing BODY and HTML
// tags, and a final empty line.
QStringList reportPage(const QStringList& sections)
{
    return QStringList{QStringLiteral("<CENTER><P><B><FONT COLOR='Blue'><FONT SIZE=+2>Playlist"
                                      "</FONT></FONT></FONT></B></P></CENTER>")}
           + sections + QStringList{QStringLiteral("</BODY>"), QStringLiteral("</HTML>"), QString()};
}

QString heading(const QString& text) { return QStringLiteral("<B><FONT COLOR='Blue'>") + text + QStringLiteral("</FONT></B><BR>"); }

// Positions 1, 2, 5 and 7 are renumbered 1 to 4, and a.mp3, listed twice, gets the same alias both
// times. The old PLAYLIST.TXT is longer than the new one, so the exact byte match shows it is
// replaced whole and not overwritten in place.
TEST_F(PlaylistSaveTest, SingleListAnswerNoRenumbersNamesAndWritesTheLists)
{
    const QString a = mp3(QStringLiteral("a.mp3"));
    entry(1, 1, QStringLiteral("a.mp3"), a);
    entry(1, 2, QStringLiteral("b.mp3"), mp3(QStringLiteral("b.mp3")));
    entry(1, 5, QStringLiteral("c.mp3"), mp3(QStringLiteral("c.mp3")));
    entry(1, 7, QStringLiteral("a.mp3"), a);
    writeFile(QStringLiteral("Projects/P/PLAYLIST.TXT"), "an old and much longer list\r\nof four\r\nold\r\nlines\r\nand more\r\n");
    // What a crash left of earlier writes: the save clears it away first.
    const QStringList leftovers = {".a.mp3.part-Ab12Cd", ".notes.txt.tmp-a1B2c3", ".playlist.mdb.commit-Qw34Er"};
    for (const QString& name : leftovers)
        writeFile(QStringLiteral("Projects/P/") + name, "cut short");
    openEditor();
    QStringList stages;
    // Only a change of stage key is recorded, so each stage appears once however often it reports
    // progress; returning true lets the save go on.
    const PlaylistSaveResult r = save(singleList(), false, [&](const WorkProgress& p) {
        if (stages.isEmpty() || stages.last() != p.stageKey)
            stages << p.stageKey;
        return true;
    });

    ASSERT_TRUE(r.isOk()) << r.message.toStdString();
    // The four stage keys are expected in exactly this order.
    EXPECT_EQ(stages, (QStringList{"0070011", "0070003", "0070012", "0070002"}));
    // One question is asked, the gathering question, and the false answer keeps every file where
    // it is.
    EXPECT_EQ(m_questions, 1);
    EXPECT_EQ(masterColumn(QStringLiteral("Pos")), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(masterColumn(QStringLiteral("Alias")), (QStringList{"P01-001.mp3", "P01-002.mp3", "P01-003.mp3", "P01-001.mp3"}));
    EXPECT_EQ(masterColumn(QStringLiteral("FilePath")), QStringList(4, music()));
    const QByteArray cardLines = crlf({"P01-001", "P01-002", "P01-003", "P01-001"});
    EXPECT_EQ(projectFile(QStringLiteral("PLAYLIST.TXT")), cardLines);
    EXPECT_EQ(projectFile(QStringLiteral("PLAYLIST.M3U")), cardLines);
    EXPECT_EQ(projectFile(QStringLiteral("PLAYLIST_LOCAL_.M3U")),
              crlf({music("a.mp3"), music("b.mp3"), music("c.mp3"), music("a.mp3")}));
    EXPECT_EQ(reportBody(), reportPage({"<BR>", heading("Playlist"), "a.mp3<BR>", "b.mp3<BR>", "c.mp3<BR>", "a.mp3<BR>"}));
    // Committed and closed: no working copy, no MP3 copied into the project,
    // no leftover and no marker of a save cut short.
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFile::exists(project(name))) << name.toStdString();
    // A finished save leaves no marker of an interrupted playlist save and closes the editor.
    EXPECT_FALSE(isSaveMarked(project(), SaveMarker::Playlists));
    EXPECT_FALSE(m_editor.isOpen());
    EXPECT_EQ(projectEntries(QStringLiteral("*.mdb")), QStringList{"playlist.mdb"});
    EXPECT_TRUE(projectEntries(QStringLiteral("*.mp3")).isEmpty());
}

TEST_F(PlaylistSaveTest, SingleListAnswerYesGathersEachFileOnceAndListsThemBare)
{
    // a.mp3 is listed twice but copied once; here.mp3 already lies in the project; the music x.mp3
    // clashes with the project's own x.mp3 and comes in as "x (2).mp3". That gives copied = 3, for
    // a, b and x (2).
    const QString a = mp3(QStringLiteral("a.mp3"));
    writeFile(QStringLiteral("Projects/P/here.mp3"), "here");
    writeFile(QStringLiteral("Projects/P/x.mp3"), "the project's own x");
    writeFile(QStringLiteral("music/other/x.mp3"), mp3files::tagged("another x"));
    entry(1, 1, QStringLiteral("a.mp3"), a);
    entry(1, 2, QStringLiteral("b.mp3"), mp3(QStringLiteral("b.mp3")));
    entry(1, 3, QStringLiteral("a.mp3"), a);
    entry(1, 4, QStringLiteral("here.mp3"), projectFolder());
    entry(1, 5, QStringLiteral("x.mp3"), music(QStringLiteral("other/")));
    openEditor();

    const PlaylistSaveResult r = save(singleList(), true);

    ASSERT_TRUE(r.isOk()) << r.message.toStdString();
    EXPECT_EQ(r.gather.copied, 3);
    EXPECT_TRUE(r.gather.problems.isEmpty());
    EXPECT_EQ(mp3files::tagOf(projectFile(QStringLiteral("a.mp3"))), "a.mp3");
    EXPECT_EQ(projectFile(QStringLiteral("x.mp3")), "the project's own x");
    EXPECT_EQ(mp3files::tagOf(projectFile(QStringLiteral("x (2).mp3"))), "another x");
    EXPECT_EQ(masterColumn(QStringLiteral("FilePath")), QStringList(5, projectFolder()));
    EXPECT_EQ(masterColumn(QStringLiteral("FileName")),
              (QStringList{"a.mp3", "b.mp3", "a.mp3", "here.mp3", "x (2).mp3"}));
    // After gathering, the local list names every file bare, since all of them now lie in the
    // project folder.
    EXPECT_EQ(projectFile(QStringLiteral("PLAYLIST_LOCAL_.M3U")), crlf({"a.mp3", "b.mp3", "a.mp3", "here.mp3", "x (2).mp3"}));

    // Saved again with Yes at once: everything already lies in the project.
    openEditor();
    QStringList copiedTo;
    // The hook sees the destination of every copy, so an empty record proves the second save
    // copied nothing.
    setCopyFaultForTests([&](const QString& destination, qint64) {
        copiedTo << QFileInfo(destination).fileName();
        return 0;
    });
    const PlaylistSaveResult again = save(singleList(), true);
    ASSERT_TRUE(again.isOk());
    EXPECT_EQ(again.gather.copied, 0);
    EXPECT_EQ(copiedTo, QStringList{});
}

// The local lists name the files the saved rows name: after a Yes the
// gathered copies, one that came in under a name of its own by that name.
TEST_F(PlaylistSaveTest, PerPlaylistAnswerYesListsTheGatheredFilesInTheLocalLists)
{
    // Two different files both named a.mp3: the first keeps its name in the project and the second
    // comes in as "a (2).mp3". The local list uses full project paths, while 2.m3u uses the card
    // names.
    entry(2, 1, QStringLiteral("a.mp3"), mp3(QStringLiteral("a.mp3")));
    writeFile(QStringLiteral("music/other/a.mp3"), mp3files::tagged("another a"));
    entry(2, 2, QStringLiteral("a.mp3"), music(QStringLiteral("other/")));
    openEditor();

    ASSERT_TRUE(save(perPlaylist(), true).isOk());

    EXPECT_EQ(mp3files::tagOf(projectFile(QStringLiteral("a.mp3"))), "a.mp3");
    EXPECT_EQ(masterColumn(QStringLiteral("FilePath")), QStringList(2, projectFolder()));
    EXPECT_EQ(projectFile(QStringLiteral("2.m3u")), "P02-001\r\nP02-002\r\n");
    EXPECT_EQ(projectFile(QStringLiteral("2_LOCAL_.m3u")),
              crlf({projectFolder() + QStringLiteral("a.mp3"), projectFolder() + QStringLiteral("a (2).mp3")}));
}

// The single lists' kind, or one list per playlist.
class WithoutRowsTest : public PlaylistSaveTest, public testing::WithParamInterface<bool> {};

TEST_P(WithoutRowsTest, TheListsAndTheReportAreWrittenEmpty)
{
    // true runs the per-playlist kind, false the single lists.
    const bool perPlaylistKind = GetParam();
    for (const QString name : {"PLAYLIST.TXT", "PLAYLIST.M3U", "PLAYLIST_LOCAL_.M3U", "1.m3u", "1_LOCAL_.m3u"})
        writeFile(QStringLiteral("Projects/P/") + name, "old\r\n");
    writeFile(QStringLiteral("Projects/P/Playlist.htm"), "<BODY>\r\nold playlists\r\n</BODY>\r\n");
    openEditor();

    const PlaylistSaveResult r = save(perPlaylistKind ? perPlaylist() : singleList(), true);

    ASSERT_TRUE(r.isOk()) << r.message.toStdString();
    // With no rows there is nothing to gather, so no question is asked.
    EXPECT_EQ(m_questions, 0);
    if (perPlaylistKind) {
        // The per-playlist kind removes the old 1.m3u and 1_LOCAL_.m3u and writes none, while the
        // single lists below are rewritten as zero-byte files.
        EXPECT_TRUE(projectEntries(QStringLiteral("*.m3u")).isEmpty());
    } else {
        for (const QString name : {"PLAYLIST.TXT", "PLAYLIST.M3U", "PLAYLIST_LOCAL_.M3U"})
            EXPECT_EQ(projectFile(name), "") << name.toStdString();
    }
    EXPECT_EQ(reportBody(), reportPage({}));
}

INSTANTIATE_TEST_SUITE_P(BothListKinds, WithoutRowsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OneListPerPlaylist" : "SingleLists");
                         });

// The lists, the card names and the report of one project's rows, saved as
// each kind of playlists.
struct EveryKindCase {
    const char* name;
    PlaylistExportKind kind;
    QMap<QString, QStringList> lists; // every *.m3u and PLAYLIST.TXT afterwards
    QStringList aliases;              // by row ID
    QStringList report;
};

// The table is made once the language is loaded (a heading takes a text of it).
QList<EveryKindCase> everyKindCases()
{
    // b's name holds &, < and >, which the report must escape as &amp;, &lt; and &gt; while the
    // lists keep them as they are.
    const QString a = QStringLiteral("a.mp3"), b = QStringLiteral("b & <c>.mp3"), z = QStringLiteral("z.mp3");
    // Music paths are turned into "MUSIC/" in the test body, so the expected lists do not depend
    // on where the test folder lies.
    const auto local = [](const QString& name) { return QStringLiteral("MUSIC/") + name; };
    const QMap<QString, QStringList> numbered = {
        {"0.m3u", {"P00-001"}},
        {"0_LOCAL_.m3u", {local(z)}},
        {"1.m3u", {"P01-001", "P01-002"}},
        {"1_LOCAL_.m3u", {local(a), local(b)}},
        {"3.m3u", {"P01-001"}},
        {"3_LOCAL_.m3u", {local(a)}},
    };
    // By row ID: a in playlist 3, b in 1, z in 0, a in 1.
    const QStringList numberedAliases = {"P01-001.mp3", "P01-002.mp3", "P00-001.mp3", "P01-001.mp3"};
    const QStringList sections = {"<BR>", heading("Playlist 0.m3u"),  "z.mp3<BR>", "<BR>", heading("Playlist 1.m3u"),
                                  "a.mp3<BR>", "b &amp; &lt;c&gt;.mp3<BR>", "<BR>", heading("Playlist 3.m3u"), "a.mp3<BR>"};
    QStringList daySections = sections;
    daySections[1] = heading("Playlist 0.m3u - " + LeggiStringaLingua("0140000")); // no day of its own
    daySections[4] = heading("Playlist 1.m3u - Monday");
    daySections[8] = heading("Playlist 3.m3u - Wednesday");
    // Every row goes into the single lists ordered by playlist and position: z (0), a and b (1),
    // then a (3); the report shows only playlist 1, the one passed in the kind.
    return {
        {"SingleListsPlaylistOneCurrent",
         {4, false, 1, {}},
         {{"PLAYLIST.TXT", {"P00-001", "P01-001", "P01-002", "P01-001"}},
          {"PLAYLIST.M3U", {"P00-001", "P01-001", "P01-002", "P01-001"}},
          {"PLAYLIST_LOCAL_.M3U", {local(z), local(a), local(b), local(a)}},
          {"7.m3u", {"stale"}}}, // the single lists replace only their own files
         numberedAliases,
         {"<BR>", heading("Playlist"), "a.mp3<BR>", "b &amp; &lt;c&gt;.mp3<BR>"}},
        {"PlaylistsByInput", {5, true, 1, {}}, numbered, numberedAliases, sections},
        {"WeeklyPlaylists", {6, true, 1, {}}, numbered, numberedAliases, daySections},
        {"DefaultPlaylistAndSix", {8, true, 0, {}}, numbered, numberedAliases, sections},
        {"NamedPlaylists",
         {9, true, 0, {}},
         {{"Ambient.m3u", {"a"}}, {"R&B.m3u", {"a", "b & <c>"}}},
         {a, b, z, a},
         {"<BR>", heading("Playlist Ambient.m3u"), "a.mp3<BR>", "<BR>", heading("Playlist R&amp;B.m3u"), "a.mp3<BR>",
          "b &amp; &lt;c&gt;.mp3<BR>"}},
    };
}

class EveryKindTest : public PlaylistSaveTest, public testing::WithParamInterface<const char*> {};

TEST_P(EveryKindTest, ListsAndReport)
{
    const QList<EveryKindCase> cases = everyKindCases();
    const char* wanted = GetParam();
    // The cases are looked up by name because the table can only be built once the language is
    // loaded, after the parameters are fixed.
    const auto found = std::find_if(cases.cbegin(), cases.cend(),
                                    [wanted](const EveryKindCase& c) { return qstrcmp(c.name, wanted) == 0; });
    ASSERT_NE(found, cases.cend());
    const EveryKindCase& c = *found;
    const QString a = QStringLiteral("a.mp3"), b = QStringLiteral("b & <c>.mp3"), z = QStringLiteral("z.mp3");
    // A stale 7.m3u survives the single lists but is absent from every per-playlist expectation,
    // so those kinds remove it.
    writeFile(QStringLiteral("Projects/P/7.m3u"), "stale\r\n");
    entry(3, 1, a, mp3(a));
    entry(1, 2, b, mp3(b));
    entry(0, 1, z, mp3(z)); // no named playlist holds number 0
    // This row names the same a.mp3 in the music folder as the row of playlist 3, so both share
    // one file.
    entry(1, 1, a, music());
    namedPlaylist(1, QStringLiteral("R&B"));
    namedPlaylist(3, QStringLiteral("Ambient"));
    openEditor();

    const PlaylistSaveResult r = save(c.kind, false);

    ASSERT_TRUE(r.isOk()) << r.message.toStdString();
    QMap<QString, QStringList> lists;
    QStringList written = projectEntries(QStringLiteral("*.m3u")) + projectEntries(QStringLiteral("PLAYLIST.TXT"));
    // A name can match both patterns, so duplicates are dropped before each file is read once.
    written.removeDuplicates();
    for (const QString& name : written) {
        const QByteArray bytes = projectFile(name);
        // SkipEmptyParts drops the piece after the final CRLF, so the line ending is checked on
        // the raw bytes first.
        EXPECT_TRUE(bytes.endsWith("\r\n")) << name.toStdString();
        lists.insert(name, QString::fromUtf8(bytes)
                               .replace(music(), QStringLiteral("MUSIC/"))
                               .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    }
    EXPECT_EQ(lists, c.lists);
    EXPECT_EQ(masterColumn(QStringLiteral("Alias")), c.aliases);
    EXPECT_EQ(reportBody(), reportPage(c.report));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, EveryKindTest,
                         testing::Values("SingleListsPlaylistOneCurrent", "PlaylistsByInput", "WeeklyPlaylists",
                                         "DefaultPlaylistAndSix", "NamedPlaylists"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Named playlists put a file on the card under its own name, and playlist
// numbers name device lists: rows that would break either are refused before
// anything is written, naming what to mend.
struct RefusedRowsCase {
    const char* name;
    bool named;       // named playlists, else playlists by input
    qint64 playlist;
    bool twoSongs;
    const char* key;
    const char* number;
};

void PrintTo(const RefusedRowsCase& c, std::ostream* os) { *os << c.name; }

class RefusedRowsTest : public PlaylistSaveTest, public testing::WithParamInterface<RefusedRowsCase> {};

TEST_P(RefusedRowsTest, NothingIsWritten)
{
    const RefusedRowsCase& c = GetParam();
    // Named playlists use mode 9 directly; playlists by input take their PlaylistKind from
    // playlistKind with a callback that returns an empty string.
    const PlaylistExportKind kind =
        c.named ? PlaylistExportKind{9, true, 1, {}}
                : PlaylistExportKind{PlayerMode::PlaylistsByInput, true, 1,
                                     playlistKind(PlayerType::Tirk, PlayerMode::PlaylistsByInput,
                                                  [](const QString&) { return QString(); })};
    entry(1, 1, QStringLiteral("song.mp3"), mp3(QStringLiteral("song.mp3")));
    // Every row is moved to c.playlist, including 99999999999, which does not fit in an int, and
    // -5.
    EXPECT_TRUE(m_master.executeForEach(QStringLiteral("UPDATE [List] SET [NPlaylist]=?"), {{c.playlist}}).isOk());
    if (c.twoSongs) {
        writeFile(QStringLiteral("other/Song.mp3"), mp3files::tagged("another song"));
        entry(1, 2, QStringLiteral("Song.mp3"), path(QStringLiteral("other/")));
        namedPlaylist(1, QStringLiteral("Mix"));
    }
    // The refusal names what to mend: for two songs the clashing name and both full paths,
    // otherwise the playlist number as text and the song's path.
    const QStringList values = c.twoSongs ? QStringList{"Song.mp3", music(QStringLiteral("song.mp3")),
                                                        path(QStringLiteral("other/Song.mp3"))}
                                          : QStringList{QLatin1String(c.number), music(QStringLiteral("song.mp3"))};
    openEditor();
    const QStringList before = projectEntries();

    const PlaylistSaveResult r = save(kind, true);

    EXPECT_EQ(r.failedStep, Step::Refused);
    EXPECT_EQ(r.message, LeggiStringaLingua(c.key, values));
    // The refusal comes before the gathering question, and the project folder's contents stay
    // exactly as they were.
    EXPECT_FALSE(r.gatherAsked);
    EXPECT_EQ(projectEntries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    RowsTheCardCannotHold, RefusedRowsTest,
    testing::Values(RefusedRowsCase{"TwoDifferentFilesOfOneName", true, 1, true, "9011271", ""},
                    RefusedRowsCase{"APlaylistNumberPastTheIntRange", false, 99999999999, false, "9011272", "99999999999"},
                    RefusedRowsCase{"ANegativePlaylistNumber", false, -5, false, "9011272", "-5"}),
    [](const testing::TestParamInfo<RefusedRowsCase>& info) { return std::string(info.param.name); });

TEST_F(PlaylistSaveTest, OnANearlyFullDiskAFailedGatheringLeavesRoomToSaveWithoutIt)
{
    // A real file system with room for two of the eight MP3 copies and for the
    // save without them: the gathering fails at the third copy and takes the
    // first two back, so the advised save without copying goes through.
    QString whyNot;
    const auto disk = TestMount::tmpfs(path(QStringLiteral("disk")), 1024, &whyNot);
    if (!disk)
        GTEST_SKIP() << whyNot.toStdString();
    // The project lives on the small mount so the copies really run out of space; the test skips
    // when no such mount can be made.
    const QString folder = disk->path() + QStringLiteral("/P");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(copyTemplateDatabase(folder + QStringLiteral("/playlist.mdb")));
    {
        ProjectDatabase master;
        ASSERT_TRUE(master.open(folder + QStringLiteral("/playlist.mdb")).isOk());
        for (int i = 1; i <= 8; ++i)
            addRow(master, 1, i, QStringLiteral("%1.mp3").arg(i), mp3(QStringLiteral("%1.mp3").arg(i), mp3files::mpeg1(100)));
    }
    // A byte snapshot of playlist.mdb taken before the save shows the failed save left the master
    // unchanged.
    const QByteArray master = bytesOf(folder + QStringLiteral("/playlist.mdb"));
    // savePlaylists works from a working copy, so one is made and opened as the editor's database,
    // as openEditor does in the other tests.
    ASSERT_TRUE(WorkingCopy(folder, EditorDatabase::Playlist).make().isOk());
    ProjectDatabase editor;
    ASSERT_TRUE(editor.open(folder + QStringLiteral("/tmpPlaylist.mdb")).isOk());
    // The disk is filled, then the filler is shrunk by 100 * 1024 bytes, which is all the room the
    // saves get.
    ASSERT_TRUE(disk->fill());
    ASSERT_TRUE(QFile::resize(disk->path() + QStringLiteral("/filler"),
                              QFileInfo(disk->path() + QStringLiteral("/filler")).size() - 100 * 1024));

    EditorSaveHooks hooks;
    hooks.askGather = [] { return true; };
    const WorkingCopy wc(folder, EditorDatabase::Playlist);
    const PlaylistSaveResult yes = savePlaylists(editor, wc, {folder, perPlaylist()}, hooks);
    ASSERT_TRUE(yes.isFailed());
    EXPECT_EQ(yes.failedStep, Step::Gathering);
    EXPECT_EQ(yes.errorNumber, ENOSPC);
    // Hidden files are listed too, so no partly written copy is left behind by the copies taken
    // back.
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.mp3")}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/playlist.mdb")), master);

    hooks.askGather = [] { return false; };
    // The same editor and working copy are used again with No; all eight rows are listed in 1.m3u,
    // one CRLF line each.
    const PlaylistSaveResult no = savePlaylists(editor, wc, {folder, perPlaylist()}, hooks);
    ASSERT_TRUE(no.isOk()) << no.message.toStdString();
    EXPECT_TRUE(no.files.isOk()) << no.files.message.toStdString();
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/1.m3u")).count('\n'), 8);
}

// One writer for each list: what a save answered Yes or No writes (lists and
// report) is what the rebuild after a save cut short writes from the saved
// playlists, byte for byte, in every kind. Rows: a file in the music folder
// twice, one already in the project folder, and one whose name a different
// project file holds (gathered under a name of its own, or left where it is
// for named playlists).
struct SaveAndRebuildCase {
    const char* name;
    int16_t playerType, playerMode;
    // When both are equal, as for the single list, all four rows go to one playlist.
    int first, second; // the playlist numbers the rows go to
    bool answer;
};

void PrintTo(const SaveAndRebuildCase& c, std::ostream* os) { *os << c.name; }

class SaveAndRebuildTest : public PlaylistSaveTest, public testing::WithParamInterface<SaveAndRebuildCase> {
protected:
    // The files a save writes beside the databases and the MP3 files.
    QMap<QString, QByteArray> written() const
    {
        // kProjectFoldersFile is left out along with the databases and the MP3 files, so only the
        // lists and the report are compared.
        QMap<QString, QByteArray> out;
        for (const QString& name : projectEntries())
            if (!name.endsWith(QLatin1String(".mdb")) && !name.endsWith(QLatin1String(".mp3")) &&
                name != kProjectFoldersFile)
                out.insert(name, projectFile(name));
        return out;
    }
};

TEST_P(SaveAndRebuildTest, ARebuildWritesWhatTheSaveWrote)
{
    const SaveAndRebuildCase& c = GetParam();
    const PlaylistKind kind = playlistKind(c.playerType, c.playerMode);
    writeFile(QStringLiteral("Projects/P/x.mp3"), mp3files::tagged("the project's own x"));
    writeFile(QStringLiteral("Projects/P/here.mp3"), mp3files::tagged("here"));
    writeFile(QStringLiteral("music/other/x.mp3"), mp3files::tagged("another x"));
    entry(c.first, 1, QStringLiteral("a.mp3"), mp3(QStringLiteral("a.mp3")));
    entry(c.first, 2, QStringLiteral("here.mp3"), projectFolder());
    entry(c.second, 1, QStringLiteral("x.mp3"), music(QStringLiteral("other/")));
    entry(c.second, 2, QStringLiteral("a.mp3"), music());
    if (c.playerMode == PlayerMode::NamedPlaylists) {
        namedPlaylist(c.first, QStringLiteral("Morning"));
        namedPlaylist(c.second, QStringLiteral("Evening"));
    }
    openEditor();

    const PlaylistSaveResult r =
        save({c.playerMode, kind.m3uPerPlaylist, PlaylistKind::kSinglePlaylist, kind}, c.answer);
    ASSERT_TRUE(r.isOk()) << r.message.toStdString();
    ASSERT_TRUE(r.files.isOk()) << r.files.message.toStdString();
    const QMap<QString, QByteArray> saved = written();
    // Every written file is removed first, so the rebuild must create each one itself.
    for (const QString& name : saved.keys())
        ASSERT_TRUE(QFile::remove(project(name)));

    ASSERT_TRUE(rebuildPlaylistFiles(project(), c.playerType, c.playerMode).isOk());
    EXPECT_EQ(written(), saved);
    // The report names a file gathered under a name of its own by that name.
    EXPECT_EQ(saved.value(QStringLiteral("Playlist.htm")).contains("x (2).mp3"),
              c.answer && c.playerMode != PlayerMode::NamedPlaylists);
    if (!kind.m3uPerPlaylist) { // a file of the project folder is listed bare, whatever the answer
        EXPECT_TRUE(saved.value(kPlaylistLocalM3u).contains("\r\nhere.mp3\r\n"));
    }
}

// Each mode is run with No and with Yes; the single list puts both playlist numbers at 1, and
// DefaultAndSix uses playlist 0.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, SaveAndRebuildTest,
    testing::Values(SaveAndRebuildCase{"SingleListNo", PlayerType::Oska, PlayerMode::SinglePlaylist, 1, 1, false},
                    SaveAndRebuildCase{"SingleListYes", PlayerType::Oska, PlayerMode::SinglePlaylist, 1, 1, true},
                    SaveAndRebuildCase{"ByInputNo", PlayerType::Tirk, PlayerMode::PlaylistsByInput, 1, 3, false},
                    SaveAndRebuildCase{"ByInputYes", PlayerType::Tirk, PlayerMode::PlaylistsByInput, 1, 3, true},
                    SaveAndRebuildCase{"ByWeekdayNo", PlayerType::Talvo, PlayerMode::PlaylistsByWeekday, 2, 7, false},
                    SaveAndRebuildCase{"ByWeekdayYes", PlayerType::Talvo, PlayerMode::PlaylistsByWeekday, 2, 7, true},
                    SaveAndRebuildCase{"DefaultAndSixNo", PlayerType::Talvo, PlayerMode::DefaultAndSixPlaylists, 0, 2, false},
                    SaveAndRebuildCase{"DefaultAndSixYes", PlayerType::Talvo, PlayerMode::DefaultAndSixPlaylists, 0, 2, true},
                    SaveAndRebuildCase{"NamedNo", PlayerType::Talvo, PlayerMode::NamedPlaylists, 1, 2, false},
                    SaveAndRebuildCase{"NamedYes", PlayerType::Talvo, PlayerMode::NamedPlaylists, 1, 2, true}),
    [](const testing::TestParamInfo<SaveAndRebuildCase>& info) { return std::string(info.param.name); });

} // namespace
