#include "projects/GatherMp3.h"
#include "projects/RowFile.h"
#include "shell/Language.h"
#include "tests/projects/EditorFilesSupport.h"
#include "tests/support/Mp3Files.h"

#include <cerrno>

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

    OpResult gather(const QList<Mp3Row>& rows, GatherReport* report, const CopyProgressFn& progress = {})
    {
        return gatherMp3Files(m_db, p(QStringLiteral("proj")), rows, progress, report);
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

TEST_F(GatherMp3Test, DifferentFilesOfOneNameAreReportedAndBothKept)
{
    write(QStringLiteral("a/x.mp3"), "first x");
    write(QStringLiteral("b/X.mp3"), "second x");      // the same name to a card, in other letters
    write(QStringLiteral("a/old.mp3"), "new version");
    write(QStringLiteral("proj/old.mp3"), "old version"); // gathered by an earlier save
    write(QStringLiteral("a/same.mp3"), "same bytes");
    write(QStringLiteral("proj/same.mp3"), "same bytes");
    write(QStringLiteral("a/y.mp3"), "linked");
    ASSERT_TRUE(QFile::link(p(QStringLiteral("a/y.mp3")), p(QStringLiteral("b/y.mp3")))); // one file, two folders
    const QList<Mp3Row> rows = {
        row(QStringLiteral("x.mp3"), folder(QStringLiteral("a"))),
        row(QStringLiteral("X.mp3"), folder(QStringLiteral("b"))),
        row(QStringLiteral("old.mp3"), folder(QStringLiteral("a"))),
        row(QStringLiteral("same.mp3"), folder(QStringLiteral("a"))),
        row(QStringLiteral("y.mp3"), folder(QStringLiteral("a"))),
        row(QStringLiteral("y.mp3"), folder(QStringLiteral("b"))),
    };
    GatherReport report;
    ASSERT_TRUE(gather(rows, &report).isOk());

    EXPECT_EQ(report.problems,
              (QList<GatherProblem>{{Kind::NameInUse, p(QStringLiteral("b/X.mp3")), p(QStringLiteral("a/x.mp3"))},
                                    {Kind::NameInUse, p(QStringLiteral("a/old.mp3")), p(QStringLiteral("proj/old.mp3"))}}));
    EXPECT_EQ(read(QStringLiteral("proj/x.mp3")), "first x");
    EXPECT_FALSE(QFileInfo::exists(p(QStringLiteral("proj/X.mp3"))));
    EXPECT_EQ(read(QStringLiteral("proj/old.mp3")), "old version");
    EXPECT_EQ(read(QStringLiteral("proj/y.mp3")), "linked");
    EXPECT_EQ(report.copied, 2); // x.mp3 and y.mp3
    const QStringList expected = {project(), folder(QStringLiteral("b")), folder(QStringLiteral("a")),
                                  project(), project(), project()};
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(filePathOf(rows[i]), expected[i]) << i;
}

TEST_F(GatherMp3Test, AFailedCopyLeavesNothingAndAStoppedOneKeepsWhatArrived)
{
    // A failure takes back what arrived (the save says nothing was saved); a
    // stop by the user keeps it, its rows pointing at it, and undoing that
    // gathering (its save failed later) takes it back as well.
    write(QStringLiteral("music/1.mp3"), "one");
    write(QStringLiteral("music/2.mp3"), "two");
    write(QStringLiteral("proj/mine.mp3"), "the user's own");
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "failed");
        const QList<Mp3Row> rows = {row(QStringLiteral("1.mp3"), folder(QStringLiteral("music"))),
                                    row(QStringLiteral("2.mp3"), folder(QStringLiteral("music"))),
                                    row(QStringLiteral("mine.mp3"), project())};
        if (!stopped)
            setCopyFaultForTests([](const QString& destination, qint64) { return destination.endsWith("2.mp3") ? ENOSPC : 0; });
        GatherReport report;
        const OpResult r = gather(rows, &report, [&](const CopyProgress& pr) { return !stopped || pr.fileNumber < 2; });
        setCopyFaultForTests({});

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
    for (const GatherProblem& problem : report.problems)
        EXPECT_EQ(problem.kind, Kind::UnsafeName);
    EXPECT_EQ(entries(), QStringList({QStringLiteral("music"), QStringLiteral("proj")}));
}

// Only MP3 audio is ever copied into the project: one file that is not
// refuses the whole gathering, before anything is copied or repointed.
TEST_F(GatherMp3Test, AFileThatIsNoMp3AudioRefusesTheWholeGathering)
{
    write(QStringLiteral("music/a.mp3"), "AAA");
    EditorFilesTest::write(QStringLiteral("music/text.mp3"), "only text");
    EditorFilesTest::write(QStringLiteral("music/audio.wav"), mp3files::tagged("audio, but not named .mp3"));
    for (const Mp3Row& bad : {row(QStringLiteral("text.mp3"), folder(QStringLiteral("music"))),
                              row(QStringLiteral("audio.wav"), folder(QStringLiteral("music"))),
                              row(QStringLiteral("passwd"), QStringLiteral("/etc/"))}) {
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

} // namespace
