#include "projects/GatherMp3.h"
#include "projects/RowFile.h"
#include "projects/SaveMarker.h"
#include "shell/Language.h"
#include "shell/SafeWrite.h"
#include "tests/projects/EditorFilesSupport.h"
#include "tests/support/Mp3Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace {

using Kind = GatherProblem::Kind;

class GatherMp3Test : public EditorFilesTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.open(makeDatabase(QStringLiteral("proj/tmpPlaylist.mdb"))).isOk());
    }
    void TearDown() override { setCopyFaultForTests({}); }

    // An MP3 file here is a small valid one whose bytes after its frames are
    // what the test writes and reads; other files are as written.
    void write(const QString& rel, const QByteArray& bytes) const
    {
        EditorFilesTest::write(rel, rel.endsWith(QLatin1String(".mp3")) ? mp3files::tagged(bytes) : bytes);
    }
    QByteArray read(const QString& rel) const { return mp3files::tagOf(EditorFilesTest::read(rel)); }

    QString project() const { return p(QStringLiteral("proj/")); }
    QString folder(const QString& rel) const { return p(rel) + QLatin1Char('/'); }

    // Adds a row and returns it as the gathering sees it.
    Mp3Row row(const QString& name, const QString& folderPath)
    {
        return {addRow(m_db, 1, ++m_pos, name, folderPath), name, folderPath};
    }
    QString filePathOf(const Mp3Row& r) { return field(m_db, r.id, QStringLiteral("FilePath")).toString(); }

    OpResult gather(const QList<Mp3Row>& rows, GatherReport* report, const CopyProgressFn& progress = {},
                    const GatherOptions& options = {})
    {
        return gatherMp3Files(m_db, p(QStringLiteral("proj")), rows, progress, report, options);
    }

    ProjectDatabase m_db;
    int m_pos = 0;
};

TEST_F(GatherMp3Test, CopiesEachFileOnceAndRepointsTheRowsWhoseFileArrived)
{
    write(QStringLiteral("music/a.mp3"), "AAA");
    write(QStringLiteral("music/b.mp3"), "BBB");
    write(QStringLiteral("proj/here.mp3"), "HHH");
    const QList<Mp3Row> rows = {
        row(QStringLiteral("a.mp3"), folder(QStringLiteral("music"))),
        row(QStringLiteral("b.mp3"), folder(QStringLiteral("music"))),
        row(QStringLiteral("a.mp3"), folder(QStringLiteral("music"))), // the same file again
        row(QStringLiteral("here.mp3"), project()),                     // already in the project
        row(QStringLiteral("gone.mp3"), folder(QStringLiteral("music"))),
    };
    int copiesStarted = 0;
    GatherReport report;
    ASSERT_TRUE(gather(rows, &report, [&](const CopyProgress& pr) {
                    copiesStarted = qMax(copiesStarted, pr.fileNumber);
                    return true;
                }).isOk());

    EXPECT_EQ(copiesStarted, 2);
    EXPECT_EQ(report.copied, 2);
    EXPECT_EQ(read(QStringLiteral("proj/a.mp3")), "AAA");
    EXPECT_EQ(read(QStringLiteral("proj/b.mp3")), "BBB");
    EXPECT_EQ(read(QStringLiteral("music/a.mp3")), "AAA");
    for (int i : {0, 1, 2, 3})
        EXPECT_EQ(filePathOf(rows[i]), project()) << i;
    EXPECT_EQ(filePathOf(rows[4]), folder(QStringLiteral("music")));
    EXPECT_EQ(report.problems, (QList<GatherProblem>{{Kind::Missing, p(QStringLiteral("music/gone.mp3")), {}}}));
    EXPECT_EQ(report.repointed, (QList<qint64>{rows[0].id, rows[1].id, rows[2].id}));

    // A second gathering right after finds everything in place.
    GatherReport again;
    const QList<Mp3Row> moved = {{rows[0].id, QStringLiteral("a.mp3"), project()}};
    ASSERT_TRUE(gather(moved, &again).isOk());
    EXPECT_EQ(again.copied, 0);
    EXPECT_TRUE(again.repointed.isEmpty());
}

TEST_F(GatherMp3Test, LinkedFilesAreGatheredWholeAndNeverCopiedOntoThemselves)
{
    const QByteArray song(300'000, 's');
    write(QStringLiteral("music/song.mp3"), song);
    write(QStringLiteral("store/real.mp3"), song + "real");
    ASSERT_TRUE(QFile::link(p(QStringLiteral("store/real.mp3")), p(QStringLiteral("music/linked.mp3"))));
    write(QStringLiteral("proj/own.mp3"), "OWN");
    // The project's song.mp3 is a link to the music file; the project folder
    // is also reached through a linked folder and a doubled separator.
    ASSERT_TRUE(QFile::link(p(QStringLiteral("music/song.mp3")), p(QStringLiteral("proj/song.mp3"))));
    ASSERT_TRUE(QFile::link(p(QStringLiteral("proj")), p(QStringLiteral("alias"))));
    const QList<Mp3Row> rows = {
        row(QStringLiteral("song.mp3"), folder(QStringLiteral("music"))),
        row(QStringLiteral("own.mp3"), folder(QStringLiteral("alias"))),
        row(QStringLiteral("own.mp3"), p(QStringLiteral("proj//"))),
        row(QStringLiteral("linked.mp3"), folder(QStringLiteral("music"))),
    };
    GatherReport report;
    ASSERT_TRUE(gather(rows, &report).isOk());

    EXPECT_EQ(report.copied, 1);
    EXPECT_EQ(read(QStringLiteral("proj/linked.mp3")), song + "real");
    EXPECT_FALSE(QFileInfo(p(QStringLiteral("proj/linked.mp3"))).isSymLink());
    EXPECT_EQ(read(QStringLiteral("store/real.mp3")), song + "real");
    EXPECT_TRUE(report.problems.isEmpty());
    EXPECT_EQ(read(QStringLiteral("music/song.mp3")), song);
    EXPECT_EQ(read(QStringLiteral("proj/own.mp3")), "OWN");
    for (const Mp3Row& r : rows)
        EXPECT_EQ(filePathOf(r), project());
}

// Two different files of one name both come in, the second under a name of
// its own that its rows take; a file whose bytes the project holds already,
// under its name or a numbered one, is not copied again.
TEST_F(GatherMp3Test, DifferentFilesOfOneNameBothComeInUnderNamesOfTheirOwn)
{
    write(QStringLiteral("a/x.mp3"), "first x");
    write(QStringLiteral("b/X.mp3"), "second x");      // the same name to a card, in other letters
    write(QStringLiteral("c/x.mp3"), "second x");      // other bytes than a/x.mp3, the same as b's
    write(QStringLiteral("a/old.mp3"), "new version");
    write(QStringLiteral("proj/old.mp3"), "old version");    // gathered by an earlier save
    write(QStringLiteral("proj/Old (2).MP3"), "older still"); // a numbered name taken too
    write(QStringLiteral("a/same.mp3"), "same bytes");
    write(QStringLiteral("proj/same.mp3"), "same bytes");
    write(QStringLiteral("proj/song.mp3"), "first song");
    write(QStringLiteral("proj/song (2).mp3"), "second song"); // brought in by an earlier save
    write(QStringLiteral("b/song.mp3"), "second song");
    write(QStringLiteral("a/y.mp3"), "linked");
    ASSERT_TRUE(QFile::link(p(QStringLiteral("a/y.mp3")), p(QStringLiteral("b/y.mp3")))); // one file, two folders
    const QList<Mp3Row> rows = {
        row(QStringLiteral("x.mp3"), folder(QStringLiteral("a"))),    row(QStringLiteral("X.mp3"), folder(QStringLiteral("b"))),
        row(QStringLiteral("x.mp3"), folder(QStringLiteral("c"))),    row(QStringLiteral("old.mp3"), folder(QStringLiteral("a"))),
        row(QStringLiteral("same.mp3"), folder(QStringLiteral("a"))), row(QStringLiteral("song.mp3"), folder(QStringLiteral("b"))),
        row(QStringLiteral("y.mp3"), folder(QStringLiteral("a"))),    row(QStringLiteral("y.mp3"), folder(QStringLiteral("b"))),
    };
    GatherReport report;
    ASSERT_TRUE(gather(rows, &report).isOk());

    EXPECT_TRUE(report.problems.isEmpty());
    const QStringList names = {QStringLiteral("x.mp3"),    QStringLiteral("X (2).mp3"),     QStringLiteral("X (2).mp3"),
                               QStringLiteral("old (3).mp3"), QStringLiteral("same.mp3"), QStringLiteral("song (2).mp3"),
                               QStringLiteral("y.mp3"),    QStringLiteral("y.mp3")};
    const QByteArray bytes[] = {"first x", "second x", "second x", "new version", "same bytes", "second song", "linked", "linked"};
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(filePathOf(rows[i]), project()) << i;
        EXPECT_EQ(field(m_db, rows[i].id, QStringLiteral("FileName")).toString(), names[i]) << i;
        EXPECT_EQ(read(QStringLiteral("proj/") + names[i]), bytes[i]) << i;
    }
    EXPECT_EQ(report.copied, 4); // x, X (2), old (3), y
    EXPECT_EQ(report.renamed, (QHash<qint64, QString>{{rows[1].id, names[1]}, {rows[2].id, names[2]},
                                                      {rows[3].id, names[3]}, {rows[5].id, names[5]}}));
    EXPECT_EQ(read(QStringLiteral("proj/old.mp3")), "old version");
    EXPECT_EQ(read(QStringLiteral("proj/Old (2).MP3")), "older still");

    // Taken back, each row has its own folder and name again.
    ASSERT_TRUE(undoGathering(m_db, rows, &report).isOk());
    for (const Mp3Row& r : rows) {
        EXPECT_EQ(filePathOf(r), r.filePath);
        EXPECT_EQ(field(m_db, r.id, QStringLiteral("FileName")).toString(), r.fileName);
    }
    EXPECT_FALSE(QFileInfo::exists(p(QStringLiteral("proj/X (2).mp3"))));
}

// A numbered name stays a plain file name ending in .mp3 that fits in a file
// name and can be copied, also when the name it numbers is long; named
// playlists, whose file names are their card names, keep a clashing file
// where it is.
TEST_F(GatherMp3Test, NumberedNamesFitAndNamedPlaylistsTakeNone)
{
    const QString longName = QString(123, QChar(0x00e9)) + QStringLiteral(".mp3"); // 250 bytes
    write(QStringLiteral("a/") + longName, "first");
    write(QStringLiteral("b/") + longName, "second");
    const QList<Mp3Row> rows = {row(longName, folder(QStringLiteral("a"))), row(longName, folder(QStringLiteral("b")))};
    GatherReport named;
    GatherOptions options;
    options.renameClashes = false;
    ASSERT_TRUE(gather(rows, &named, {}, options).isOk());
    EXPECT_EQ(named.problems, (QList<GatherProblem>{{Kind::NameInUse, p(QStringLiteral("b/") + longName),
                                                     p(QStringLiteral("a/") + longName)}}));
    EXPECT_EQ(filePathOf(rows[1]), folder(QStringLiteral("b")));
    EXPECT_TRUE(named.renamed.isEmpty());

    GatherReport report;
    ASSERT_TRUE(gather(rows, &report).isOk());
    const QString numbered = report.renamed.value(rows[1].id);
    EXPECT_EQ(numbered, QString(123, QChar(0x00e9)) + QStringLiteral(" (2).mp3")); // 254 bytes
    EXPECT_EQ(read(QStringLiteral("proj/") + numbered), "second");
    EXPECT_EQ(filePathOf(rows[1]), project());
}

// A project save with the analyzer on copies the program's tone in as
// Analyzer.mp3, over whatever has that name: a row's file never comes in
// under it, whether the analyzer is on now or not.
TEST_F(GatherMp3Test, NoRowsFileComesInUnderTheAnalyzersName)
{
    write(QStringLiteral("music/ANALYZER.mp3"), "the user's own");
    const QList<Mp3Row> rows = {row(QStringLiteral("ANALYZER.mp3"), folder(QStringLiteral("music")))};
    GatherReport report;
    ASSERT_TRUE(gather(rows, &report).isOk());
    EXPECT_EQ(field(m_db, rows[0].id, QStringLiteral("FileName")).toString(), QStringLiteral("ANALYZER (2).mp3"));
    EXPECT_EQ(read(QStringLiteral("proj/ANALYZER (2).mp3")), "the user's own");
    EXPECT_FALSE(QFileInfo::exists(p(QStringLiteral("proj/ANALYZER.mp3"))));

    // Named playlists, whose file names are their card names, keep it where it is.
    GatherReport named;
    GatherOptions options;
    options.renameClashes = false;
    const QList<Mp3Row> entry = {row(QStringLiteral("ANALYZER.mp3"), folder(QStringLiteral("music")))};
    ASSERT_TRUE(gather(entry, &named, {}, options).isOk());
    EXPECT_EQ(named.problems, (QList<GatherProblem>{{Kind::NameInUse, p(QStringLiteral("music/ANALYZER.mp3")),
                                                     project() + kAnalyzerFile}}));
    EXPECT_EQ(filePathOf(entry[0]), folder(QStringLiteral("music")));
}

// A project that lists no folders (an older version's) cannot tell its old
// folder from another: a row whose own file is gone takes the project's file
// of its name only when no row names that name in another folder, and a
// project that lists its folders never guesses.
TEST_F(GatherMp3Test, WithoutAFolderListAGoneFileIsTheProjectsFileOfItsNameUnlessTwoFoldersClaimIt)
{
    write(QStringLiteral("proj/j.mp3"), "j of one of them");
    write(QStringLiteral("proj/k.mp3"), "k");
    const QList<Mp3Row> rows = {row(QStringLiteral("j.mp3"), folder(QStringLiteral("gone1"))),
                                row(QStringLiteral("J.MP3"), folder(QStringLiteral("gone2"))),
                                row(QStringLiteral("k.mp3"), folder(QStringLiteral("gone1"))),
                                row(QStringLiteral("k.mp3"), folder(QStringLiteral("gone1")))};
    const GatherPlan older = planGathering(project(), rows);
    EXPECT_EQ(older.rowsToRepoint, (QList<RowInProject>{{rows[2].id, QStringLiteral("k.mp3")},
                                                       {rows[3].id, QStringLiteral("k.mp3")}}));
    ASSERT_EQ(older.problems.size(), 2);
    EXPECT_EQ(older.problems[0].kind, Kind::Missing);
    EXPECT_EQ(older.problems[1].source, p(QStringLiteral("gone2/J.MP3")));

    ASSERT_TRUE(recordProjectFolder(project()).isOk());
    const GatherPlan listed = planGathering(project(), rows);
    EXPECT_TRUE(listed.rowsToRepoint.isEmpty());
    EXPECT_EQ(listed.problems.size(), 3);
}

// song.mp3 and Song.mp3 in one folder are two files: a row of either name
// stands for its own, a file with the bytes of one of them counts as being
// there under that one's name, and a project listing no folders lends a
// missing file only the project file of exactly its name.
TEST_F(GatherMp3Test, FilesWhoseNamesDifferOnlyInLetterCaseStayTwo)
{
    write(QStringLiteral("proj/song.mp3"), "lower");
    write(QStringLiteral("proj/Song.mp3"), "upper");
    write(QStringLiteral("music/SONG.mp3"), "lower");
    write(QStringLiteral("other/sOng.mp3"), "third");

    const QList<Mp3Row> gone = {row(QStringLiteral("Song.mp3"), folder(QStringLiteral("gone"))),
                                row(QStringLiteral("song.mp3"), folder(QStringLiteral("gone"))),
                                row(QStringLiteral("SONG.mp3"), folder(QStringLiteral("gone")))};
    const GatherPlan older = planGathering(project(), gone.mid(0, 2));
    EXPECT_EQ(older.rowsToRepoint, (QList<RowInProject>{{gone[0].id, QStringLiteral("Song.mp3")},
                                                       {gone[1].id, QStringLiteral("song.mp3")}}));
    const GatherPlan spelt = planGathering(project(), {gone[0], gone[2]});
    EXPECT_EQ(spelt.rowsToRepoint, (QList<RowInProject>{{gone[0].id, QStringLiteral("Song.mp3")}}));
    EXPECT_EQ(spelt.problems, (QList<GatherProblem>{{Kind::Missing, p(QStringLiteral("gone/SONG.mp3")), {}}}));

    const QList<Mp3Row> rows = {row(QStringLiteral("song.mp3"), project()), row(QStringLiteral("Song.mp3"), project()),
                                row(QStringLiteral("SONG.mp3"), folder(QStringLiteral("music"))),
                                row(QStringLiteral("sOng.mp3"), folder(QStringLiteral("other")))};
    GatherReport report;
    ASSERT_TRUE(gather(rows, &report).isOk());
    EXPECT_TRUE(report.problems.isEmpty());
    EXPECT_EQ(report.copied, 1);
    const QStringList names = {QStringLiteral("song.mp3"), QStringLiteral("Song.mp3"), QStringLiteral("song.mp3"),
                               QStringLiteral("sOng (2).mp3")};
    const QByteArray bytes[] = {"lower", "upper", "lower", "third"};
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(filePathOf(rows[i]), project()) << i;
        EXPECT_EQ(field(m_db, rows[i].id, QStringLiteral("FileName")).toString(), names[i]) << i;
        EXPECT_EQ(read(QStringLiteral("proj/") + names[i]), bytes[i]) << i;
    }
}

TEST_F(GatherMp3Test, AFailedCopyLeavesNothingAndAStoppedOneKeepsWhatArrived)
{
    // A failure (of a copy, or of the folder list written before rows name
    // the project folder) takes back what arrived: the save says nothing was
    // saved. A stop by the user keeps it, its rows pointing at it, and undoing
    // that gathering (its save failed later) takes it back as well.
    write(QStringLiteral("music/1.mp3"), "one");
    write(QStringLiteral("music/2.mp3"), "two");
    write(QStringLiteral("proj/mine.mp3"), "the user's own");
    for (const char* how : {"a copy failed", "the folder list not written", "stopped"}) {
        SCOPED_TRACE(how);
        const bool stopped = QLatin1String(how) == QLatin1String("stopped");
        const QList<Mp3Row> rows = {row(QStringLiteral("1.mp3"), folder(QStringLiteral("music"))),
                                    row(QStringLiteral("2.mp3"), folder(QStringLiteral("music"))),
                                    row(QStringLiteral("mine.mp3"), project())};
        if (QLatin1String(how) == QLatin1String("a copy failed"))
            setCopyFaultForTests([](const QString& destination, qint64) { return destination.endsWith("2.mp3") ? ENOSPC : 0; });
        else if (!stopped)
            setWriteFaultForTests([](const QString& file) { return file.endsWith(kProjectFoldersFile) ? ENOSPC : 0; });
        GatherReport report;
        const OpResult r = gather(rows, &report, [&](const CopyProgress& pr) { return !stopped || pr.fileNumber < 2; });
        setCopyFaultForTests({});
        setWriteFaultForTests({});

        const QStringList before = {QStringLiteral("mine.mp3"), QStringLiteral("tmpPlaylist.mdb")};
        if (!stopped) {
            EXPECT_TRUE(r.isFailed());
            EXPECT_EQ(r.errorNumber, ENOSPC);
            EXPECT_EQ(report.copied, 0);
            EXPECT_EQ(entries(QStringLiteral("proj")), before);
            EXPECT_EQ(filePathOf(rows[0]), folder(QStringLiteral("music")));
            continue;
        }
        EXPECT_TRUE(r.isCancelled());
        EXPECT_EQ(report.copiedFiles, QStringList{p(QStringLiteral("proj/1.mp3"))});
        EXPECT_EQ(filePathOf(rows[0]), project());
        EXPECT_EQ(filePathOf(rows[1]), folder(QStringLiteral("music")));

        ASSERT_TRUE(undoGathering(m_db, rows, &report).isOk());
        EXPECT_EQ(entries(QStringLiteral("proj")), before);
        EXPECT_EQ(filePathOf(rows[0]), folder(QStringLiteral("music")));
        EXPECT_EQ(filePathOf(rows[2]), project());
        EXPECT_EQ(read(QStringLiteral("proj/mine.mp3")), "the user's own");
    }
}

TEST_F(GatherMp3Test, NamesThatWouldLeaveTheProjectFolderAreRefused)
{
    write(QStringLiteral("music/evil.mp3"), "evil");
    const QList<Mp3Row> rows = {row(QStringLiteral("../evil.mp3"), folder(QStringLiteral("music/sub"))),
                                row(QStringLiteral(".."), folder(QStringLiteral("music"))),
                                row(QString(), folder(QStringLiteral("music")))};
    GatherReport report;
    ASSERT_TRUE(gather(rows, &report).isOk());
    ASSERT_EQ(report.problems.size(), 3);
    // Each is told by the name its row holds, not by a path made of it.
    const QStringList held = {QStringLiteral("../evil.mp3"), QStringLiteral(".."), QString()};
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(report.problems[i].kind, Kind::UnsafeName);
        EXPECT_EQ(report.problems[i].other, held[i]);
    }
    EXPECT_EQ(entries(), QStringList({QStringLiteral("music"), QStringLiteral("proj")}));
}

// Only MP3 audio is ever copied into the project: one file that is not
// refuses the whole gathering, before anything is copied or repointed.
TEST_F(GatherMp3Test, AFileThatIsNoMp3AudioRefusesTheWholeGathering)
{
    write(QStringLiteral("music/a.mp3"), "AAA");
    EditorFilesTest::write(QStringLiteral("music/text.mp3"), "only text");
    EditorFilesTest::write(QStringLiteral("music/audio.wav"), mp3files::tagged("audio, but not named .mp3"));
    // What is there under an MP3 file's name but is no file: never opened, never missing.
    QDir().mkpath(p(QStringLiteral("music/folder.mp3")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(p(QStringLiteral("music/pipe.mp3"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p(QStringLiteral("music/zero.mp3"))));
    for (const Mp3Row& bad : {row(QStringLiteral("text.mp3"), folder(QStringLiteral("music"))),
                              row(QStringLiteral("audio.wav"), folder(QStringLiteral("music"))),
                              row(QStringLiteral("passwd"), QStringLiteral("/etc/")),
                              row(QStringLiteral("folder.mp3"), folder(QStringLiteral("music"))),
                              row(QStringLiteral("pipe.mp3"), folder(QStringLiteral("music"))),
                              row(QStringLiteral("zero.mp3"), folder(QStringLiteral("music")))}) {
        SCOPED_TRACE(bad.fileName.toStdString());
        const QList<Mp3Row> rows = {row(QStringLiteral("a.mp3"), folder(QStringLiteral("music"))), bad};
        GatherReport report;
        const OpResult r = gather(rows, &report);
        EXPECT_TRUE(r.isFailed());
        EXPECT_EQ(r.message, LeggiStringaLingua("9011270", {bad.filePath + bad.fileName}));
        EXPECT_EQ(entries(QStringLiteral("proj")), QStringList{QStringLiteral("tmpPlaylist.mdb")});
        EXPECT_EQ(filePathOf(rows[0]), folder(QStringLiteral("music")));
    }
}

// What a killed save left: the copies its journal records go, unless a row
// of a saved database names them (the save had committed) or the file is no
// copy of its (larger than its source was: put there since). Files that were
// there before, or a name the journal would lead out of the folder, stay.
// A saved database that cannot be read keeps everything until it can.
TEST_F(GatherMp3Test, TheCopiesOfAKilledSaveGoAndOnlyThose)
{
    for (const char* name : {"whole", "cut", "named", "replaced"})
        write(QStringLiteral("music/%1.mp3").arg(QLatin1String(name)), QByteArray(name) + " source");
    QList<CopyPair> copies;
    for (const char* name : {"whole", "cut", "named", "replaced", "never made"})
        copies.append({p(QStringLiteral("music/%1.mp3").arg(QLatin1String(name))),
                       p(QStringLiteral("proj/%1.mp3").arg(QLatin1String(name)))});
    ASSERT_TRUE(recordSaveCopies(project(), SaveMarker::Schedule, copies).isOk());
    for (const char* name : {"whole", "named"})
        ASSERT_TRUE(QFile::copy(p(QStringLiteral("music/%1.mp3").arg(QLatin1String(name))),
                                p(QStringLiteral("proj/%1.mp3").arg(QLatin1String(name)))));
    EditorFilesTest::write(QStringLiteral("proj/cut.mp3"), "cu");
    write(QStringLiteral("proj/replaced.mp3"), "a much longer file the user put here since");
    write(QStringLiteral("proj/mine.mp3"), "the user's own");
    write(QStringLiteral("outside.mp3"), "beside the project");
    EditorFilesTest::write(QStringLiteral("proj/.cut.mp3.part-Ab12Cd"), "cut short");
    {
        QFile journal(p(QStringLiteral("proj/.schedule-files.copies")));
        ASSERT_TRUE(journal.open(QIODevice::Append));
        journal.write("99\t../outside.mp3\n99\t\n");
    }
    ProjectDatabase saved;
    ASSERT_TRUE(saved.open(makeDatabase(QStringLiteral("proj/scheduler.mdb"))).isOk());
    addRow(saved, 0, 1, QStringLiteral("named.mp3"), project());
    ASSERT_TRUE(saved.close().isOk());

    // A saved database that is not one: nothing can be told, nothing goes.
    EditorFilesTest::write(QStringLiteral("proj/playlist.mdb"), "not a database");
    const QStringList before = entries(QStringLiteral("proj"));
    ASSERT_TRUE(removeUncommittedCopies(project()).isOk());
    EXPECT_EQ(entries(QStringLiteral("proj")), before);

    QFile::remove(p(QStringLiteral("proj/playlist.mdb")));
    ASSERT_TRUE(removeUncommittedCopies(project()).isOk());
    EXPECT_EQ(entries(QStringLiteral("proj")), (QStringList{"mine.mp3", "named.mp3", "replaced.mp3", "scheduler.mdb",
                                                            "tmpPlaylist.mdb"}));
    EXPECT_EQ(read(QStringLiteral("outside.mp3")), "beside the project");
}

} // namespace
