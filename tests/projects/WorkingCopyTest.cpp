/*
 * Checks the per-editor working copy of a project database: how its name is formed, how make()
 * copies the master into it, how a commit puts it in the master's place, and how discard() removes
 * it. Before every test the fixture builds proj/playlist.mdb with one row, master.mp3. TearDown
 * clears the copy, write and system-call fault hooks, so no injected failure outlives its test.
 * commitCopy() follows the order a save uses: the copy is added to a FileSet, the set is
 * committed, and the copy is discarded only on success. Parameterised suites run the refused make
 * and the failed commit once per fault.
 */
#include "projects/SaveMarker.h"
#include "projects/WorkingCopy.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"
#include "tests/projects/EditorFilesSupport.h"

#include <algorithm>
#include <cerrno>

namespace {

class WorkingCopyTest : public EditorFilesTest {
protected:
    void SetUp() override
    {
        // The master gets one known row, so later checks can tell the master's content from an
        // edited copy's.
        makeDatabase(QStringLiteral("proj/playlist.mdb"));
        ProjectDatabase db;
        ASSERT_TRUE(db.open(p(QStringLiteral("proj/playlist.mdb"))).isOk());
        addRow(db, 1, 1, QStringLiteral("master.mp3"), QStringLiteral("/music/"));
    }
    void TearDown() override
    {
        setCopyFaultForTests({});
        setWriteFaultForTests({});
        setSystemCallHookForTests({});
    }

    WorkingCopy copy() const { return WorkingCopy(p(QStringLiteral("proj")), EditorDatabase::Playlist); }
    // The working copy in the master's place through a set of files alone,
    // then gone, as a save's commit does.
    OpResult commitCopy() const
    {
        FileSet files;
        OpResult r = copy().addTo(files);
        // Each step runs only when the one before it succeeded. A failed commit therefore returns
        // its own result and never discards the working copy.
        if (r)
            r = files.commit();
        if (r)
            r = copy().discard();
        return r;
    }
    static QStringList fileNames(const QString& file) { return listColumn(file, QStringLiteral("FileName")); }
};

TEST_F(WorkingCopyTest, NamesOneSpellingPerEditor)
{
    const WorkingCopy schedule(p(QStringLiteral("proj")), EditorDatabase::Scheduler);
    EXPECT_EQ(schedule.path(), p(QStringLiteral("proj/tmpScheduler.mdb")));
    EXPECT_EQ(schedule.masterPath(), p(QStringLiteral("proj/scheduler.mdb")));
    EXPECT_EQ(copy().path(), p(QStringLiteral("proj/tmpPlaylist.mdb")));
    // With no project folder there is no path, and make() fails instead of writing anywhere.
    EXPECT_EQ(WorkingCopy(QString(), EditorDatabase::Playlist).path(), QString());
    EXPECT_TRUE(WorkingCopy(QString(), EditorDatabase::Playlist).make().isFailed());
}

TEST_F(WorkingCopyTest, MakeReplacesAStaleCopyAndItsJournal)
{
    // Left by an editor that ended in the middle of a change: SQLite would
    // play the old journal back into the fresh copy.
    write(QStringLiteral("proj/TMPPLAYLIST.MDB"), "stale");
    // A 4096-byte journal sits beside the copy's name. A copy made without removing it would be
    // read together with it.
    write(QStringLiteral("proj/tmpPlaylist.mdb-journal"), QByteArray(4096, 'j'));
    const QByteArray master = read(QStringLiteral("proj/playlist.mdb"));

    ASSERT_TRUE(copy().make().isOk());

    // Only the master and the freshly made copy remain: the capitalised stale copy and the journal
    // are both gone.
    EXPECT_EQ(entries(QStringLiteral("proj")), QStringList({QStringLiteral("playlist.mdb"), QStringLiteral("tmpPlaylist.mdb")}));
    // The fresh copy matches, byte for byte, the master as read before make().
    EXPECT_EQ(read(QStringLiteral("proj/tmpPlaylist.mdb")), master);
    EXPECT_EQ(fileNames(copy().path()), QStringList{QStringLiteral("master.mp3")});
}

// A refused master leaves an old working copy alone: after a crash of an
// older program's save it may be the only copy of the playlists.
struct RefusedMake {
    const char* name;
    // Alters the master before make() runs; it receives the master's full path.
    std::function<void(const QString& master)> arrange;
    CopyProgressFn progress;
    OpResult::Status status;
    // The working copy's content afterwards. It is the stale text where the master is refused
    // before any copying, and "<missing>" where the stale copy must be gone.
    QByteArray workingAfter;
};

class RefusedMakeTest : public WorkingCopyTest, public ::testing::WithParamInterface<RefusedMake> {};

TEST_P(RefusedMakeTest, LeavesNoCopyWhenItCannotCopyTheWholeMaster)
{
    const RefusedMake& c = GetParam();
    write(QStringLiteral("proj/tmpPlaylist.mdb"), "stale");
    c.arrange(p(QStringLiteral("proj/playlist.mdb")));
    const QByteArray master = read(QStringLiteral("proj/playlist.mdb"));

    EXPECT_EQ(copy().make(c.progress).status, c.status);

    EXPECT_EQ(read(QStringLiteral("proj/tmpPlaylist.mdb")), c.workingAfter);
    EXPECT_EQ(read(QStringLiteral("proj/playlist.mdb")), master);
    // Neither a refused copy nor a cut-short one leaves a file with .part in its name.
    EXPECT_FALSE(entries(QStringLiteral("proj")).join(' ').contains(QLatin1String(".part")));
}

INSTANTIATE_TEST_SUITE_P(
    WorkingCopyTest, RefusedMakeTest,
    ::testing::Values(
        RefusedMake{"MasterMissing", [](const QString& master) { QFile::remove(master); }, {}, OpResult::Status::Failed,
                    "stale"},
        RefusedMake{"MasterFromAnOlderProgram",
                    [](const QString& master) {
                        QFile f(master);
                        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                        // Overwrites the master with 2019 bytes that make() does not accept as a
                        // project database.
                        f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB", 19) + QByteArray(2000, '\0'));
                    },
                    {}, OpResult::Status::Failed, "stale"},
        RefusedMake{"DiskFullDuringTheCopy",
                    [](const QString&) { setCopyFaultForTests([](const QString&, qint64) { return ENOSPC; }); }, {},
                    OpResult::Status::Failed, "<missing>"},
        RefusedMake{"Cancelled", [](const QString&) {}, [](const CopyProgress&) { return false; },
                    OpResult::Status::Cancelled, "<missing>"}),
    [](const ::testing::TestParamInfo<RefusedMake>& info) { return std::string(info.param.name); });

TEST_F(WorkingCopyTest, CommitPutsTheEditsInTheMastersPlaceUnderItsOwnSpelling)
{
    // A project imported from a card may spell the master in capitals.
    ASSERT_TRUE(QFile::rename(p(QStringLiteral("proj/playlist.mdb")), p(QStringLiteral("proj/PLAYLIST.MDB"))));
    ASSERT_TRUE(copy().make().isOk());
    {
        ProjectDatabase db;
        ASSERT_TRUE(db.open(copy().path()).isOk());
        addRow(db, 1, 2, QStringLiteral("edited.mp3"), QStringLiteral("/music/"));
    }

    ASSERT_TRUE(commitCopy().isOk());

    // The commit kept the master's capitalised name instead of writing a second, lower-case file.
    EXPECT_EQ(entries(QStringLiteral("proj")), QStringList{QStringLiteral("PLAYLIST.MDB")});
    EXPECT_EQ(fileNames(p(QStringLiteral("proj/PLAYLIST.MDB"))),
              QStringList({QStringLiteral("master.mp3"), QStringLiteral("edited.mp3")}));
}

TEST_F(WorkingCopyTest, TheEditorsCommitFlushesOnceWithTheMarkerBeforeAnythingIsReplaced)
{
    ASSERT_TRUE(copy().make().isOk());
    ProjectDatabase db;
    ASSERT_TRUE(db.open(copy().path()).isOk());
    QList<QPair<SystemCall, QByteArray>> calls;
    // The hook records every system call with its path and returns 0, so each call goes ahead; the
    // calls are checked only after the commit.
    setSystemCallHookForTests([&](SystemCall call, const QByteArray& path) {
        calls.append({call, path});
        return 0;
    });
    const EditorCommit commit =
        commitEditorSave(db, copy(), SaveMarker::Playlists,
                         [&](FileSet& files) { return files.add(p(QStringLiteral("proj/PLAYLIST.TXT")), "list"); });
    setSystemCallHookForTests({});
    ASSERT_TRUE(commit.ok()) << commit.result.message.toStdString();

    const QByteArray marker = QFile::encodeName(saveMarkerPath(p(QStringLiteral("proj")), SaveMarker::Playlists));
    // Returns the index of the first recorded call of that kind, limited to one path when one is
    // given, or -1 when none matches.
    const auto first = [&](SystemCall call, const QByteArray& path = {}) {
        for (qsizetype i = 0; i < calls.size(); ++i)
            if (calls[i].first == call && (path.isEmpty() || calls[i].second == path))
                return i;
        return qsizetype(-1);
    };
    const qsizetype made = first(SystemCall::Open, marker);
    const qsizetype flushed = first(SystemCall::Fsync);
    const qsizetype replaced = first(SystemCall::Rename);
    ASSERT_GE(made, 0);
    // The marker file is opened before the first flush, and that flush comes before the first
    // rename. A crash after any rename therefore finds the marker on disk.
    EXPECT_LT(made, flushed);
    EXPECT_LT(flushed, replaced);
    EXPECT_EQ(std::count_if(calls.cbegin(), calls.cbegin() + replaced,
                            [](const auto& c) { return c.first == SystemCall::Fsync; }),
              1); // one flush takes the marker, the master and the lists
    // The working copy held no edits, so after the commit the master still lists only master.mp3.
    EXPECT_EQ(fileNames(p(QStringLiteral("proj/playlist.mdb"))), QStringList{QStringLiteral("master.mp3")});
    // A finished commit clears its marker.
    EXPECT_FALSE(isSaveMarked(p(QStringLiteral("proj")), SaveMarker::Playlists));
}

struct FailedCommit {
    const char* name;
    std::function<void()> inject;
    int errorNumber;
};

class FailedCommitTest : public WorkingCopyTest, public ::testing::WithParamInterface<FailedCommit> {};

TEST_P(FailedCommitTest, KeepsTheOldMasterAndTheWorkingCopy)
{
    const FailedCommit& c = GetParam();
    ASSERT_TRUE(copy().make().isOk());
    {
        ProjectDatabase db;
        ASSERT_TRUE(db.open(copy().path()).isOk());
        ASSERT_TRUE(db.transaction([&] {
            // 400 rows of 3000 characters make a copy of more than a megabyte, so the injected
            // fault strikes in the middle of writing it.
            for (int i = 0; i < 400; ++i) // more than one write block
                addRow(db, 1, i + 2, QString(3000, QLatin1Char('x')), QStringLiteral("/music/"));
            return OpResult::ok();
        }).isOk());
    }
    const QByteArray master = read(QStringLiteral("proj/playlist.mdb"));
    const QByteArray working = read(QStringLiteral("proj/tmpPlaylist.mdb"));
    // The fault is installed only now, after the copy was made and both files were read.
    c.inject();

    const OpResult r = commitCopy();

    EXPECT_EQ(r.status, OpResult::Status::Failed);
    EXPECT_EQ(r.errorNumber, c.errorNumber);
    EXPECT_EQ(read(QStringLiteral("proj/playlist.mdb")), master);
    EXPECT_EQ(read(QStringLiteral("proj/tmpPlaylist.mdb")), working);
    // No temporary file is left beside the two.
    EXPECT_EQ(entries(QStringLiteral("proj")), QStringList({QStringLiteral("playlist.mdb"), QStringLiteral("tmpPlaylist.mdb")}));
}

INSTANTIATE_TEST_SUITE_P(
    WorkingCopyTest, FailedCommitTest,
    ::testing::Values(
        FailedCommit{"WriteFails", [] { setWriteFaultForTests([](const QString&) { return EIO; }); }, EIO},
        FailedCommit{"DiskFull", [] { setWriteFaultForTests([](const QString&) { return ENOSPC; }); }, ENOSPC},
        FailedCommit{"RenameRefused",
                     [] {
                         // Every rename is refused with EXDEV, the error for a move across file
                         // systems, while other calls go ahead.
                         setSystemCallHookForTests(
                             [](SystemCall call, const QByteArray&) { return call == SystemCall::Rename ? EXDEV : 0; });
                     },
                     EXDEV}),
    [](const ::testing::TestParamInfo<FailedCommit>& info) { return std::string(info.param.name); });

TEST_F(WorkingCopyTest, CommitRefusesAWorkingCopyThatIsMissingOrMidChange)
{
    // With no working copy made, there is nothing to commit.
    EXPECT_TRUE(commitCopy().isFailed());

    ASSERT_TRUE(copy().make().isOk());
    // A journal beside the copy marks a change in progress, so the commit refuses with EBUSY and
    // leaves the master as it was.
    write(QStringLiteral("proj/tmpPlaylist.mdb-journal"), QByteArray(512, 'j'));
    const QByteArray master = read(QStringLiteral("proj/playlist.mdb"));
    EXPECT_EQ(commitCopy().errorNumber, EBUSY);
    EXPECT_EQ(read(QStringLiteral("proj/playlist.mdb")), master);
}

TEST_F(WorkingCopyTest, DiscardRemovesEverySpellingAndIsFineWithNothing)
{
    // Discarding succeeds when no copy exists.
    EXPECT_TRUE(copy().discard().isOk());
    write(QStringLiteral("proj/tmpplaylist.mdb"), "x");
    write(QStringLiteral("proj/tmpPlaylist.mdb"), "x");
    write(QStringLiteral("proj/tmpPlaylist.mdb-journal"), "x");
    write(QStringLiteral("proj/tmpPlaylist.mdb.txt"), "unrelated");
    // Every spelling of the copy's name and its journal are removed. A file whose name only begins
    // with the copy's name is kept.
    EXPECT_TRUE(copy().discard().isOk());
    EXPECT_EQ(entries(QStringLiteral("proj")),
              QStringList({QStringLiteral("playlist.mdb"), QStringLiteral("tmpPlaylist.mdb.txt")}));
}

} // namespace
