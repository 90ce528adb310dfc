#include "shell/Ini.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"
#include "tests/support/Mounts.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SafeWriteTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(folder()));
    }
    QString folder() const { return path(QStringLiteral("f")); }
    QString file() const { return folder() + QStringLiteral("/data.txt"); }
    QStringList entries() const { return folderEntries(folder()); }
};

const QByteArray kOld = "[Config]\r\nold=1\r\n";
const QByteArray kNew = "[Config]\r\nnew=2\r\n";

// Each step that can fail fails once, on a file that was there and on a new
// one, with and without the flushes: the result carries the step's errno, the
// old file stays byte for byte and no temporary file is left beside it.
TEST_F(SafeWriteTest, AFailureAtAnyStepKeepsTheOldFileAndLeavesNothing)
{
    const struct {
        const char* name;
        SystemCall call;
        int errorNumber;
    } steps[] = {
        {"create the temporary", SystemCall::Open, EMFILE},  {"write", SystemCall::Write, ENOSPC},
        {"fsync", SystemCall::Fsync, EIO},                   {"close", SystemCall::Close, EDQUOT},
        {"rename", SystemCall::Rename, EXDEV},
    };
    for (const bool flushed : {true, false})
    for (const auto& s : steps) {
        if (!flushed && s.call == SystemCall::Fsync)
            continue; // there is none: see below
        for (const bool existed : {true, false}) {
            QFile::remove(file());
            if (existed)
                writeFile(QStringLiteral("f/data.txt"), kOld);
            setSystemCallHookForTests([&s](SystemCall call, const QByteArray&) { return call == s.call ? s.errorNumber : 0; });
            const OpResult r = flushed ? writeFileSafely(file(), kNew) : writeFileUnflushed(file(), kNew);
            setSystemCallHookForTests({});
            EXPECT_TRUE(r.isFailed()) << s.name;
            EXPECT_EQ(r.errorNumber, s.errorNumber) << s.name;
            EXPECT_EQ(r.message, systemErrorText(s.errorNumber)) << s.name;
            EXPECT_EQ(bytesOf(file()), existed ? kOld : QByteArray("<missing>")) << s.name;
            EXPECT_EQ(entries(), existed ? QStringList{QStringLiteral("data.txt")} : QStringList{}) << s.name;
        }
    }

    // Without the flushes the whole file takes its name and nothing is flushed.
    int flushes = 0;
    setSystemCallHookForTests([&flushes](SystemCall call, const QByteArray&) {
        flushes += call == SystemCall::Fsync;
        return 0;
    });
    const OpResult r = writeFileUnflushed(file(), kNew);
    setSystemCallHookForTests({});
    EXPECT_TRUE(r.isOk()) << r.message.toStdString();
    EXPECT_EQ(flushes, 0);
    EXPECT_EQ(bytesOf(file()), kNew);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("data.txt")});
}

// The sync of the folder comes after the rename: the new file is in place, and
// the caller still hears that it may not last.
TEST_F(SafeWriteTest, AFailedSyncOfTheFolderIsReportedWithTheNewFileInPlace)
{
    writeFile(QStringLiteral("f/data.txt"), kOld);
    const QByteArray dir = QFile::encodeName(folder());
    setSystemCallHookForTests(
        [&dir](SystemCall call, const QByteArray& p) { return call == SystemCall::Fsync && p == dir ? EIO : 0; });
    const OpResult r = writeFileSafely(file(), kNew);
    EXPECT_EQ(r.errorNumber, EIO);
    EXPECT_EQ(bytesOf(file()), kNew);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("data.txt")});
}

// Files written together: a failure before the renames (the third file's
// write, the one flush) leaves every file old; a rename that fails leaves the
// files before it new and the others old. One flush comes before the renames
// and the folder's sync after them; no temporary file stays.
TEST_F(SafeWriteTest, FilesWrittenTogetherLandTogether)
{
    const QStringList names = {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")};
    const struct {
        const char* name;
        SystemCall call;
        int nth; // the call that fails, counted from 1; 0: none
        QByteArray expected; // per file: N new, O old, - missing
    } cases[] = {
        {"all written", SystemCall::Write, 0, "NNN"},
        {"the third write", SystemCall::Write, 3, "OO-"},
        {"the flush", SystemCall::Fsync, 1, "OO-"},
        {"the second rename", SystemCall::Rename, 2, "NO-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        writeFile(QStringLiteral("f/a.txt"), kOld);
        writeFile(QStringLiteral("f/b.txt"), kOld);
        int seen = 0, renames = 0;
        QList<int> flushes; // the renames made before each flush
        setSystemCallHookForTests([&](SystemCall call, const QByteArray&) {
            if (call == SystemCall::Fsync)
                flushes << renames;
            renames += call == SystemCall::Rename;
            return call == c.call && ++seen == c.nth ? EIO : 0;
        });
        OpResult r;
        {
            FileSet files;
            for (const QString& name : names)
                if (r = files.add(folder() + QLatin1Char('/') + name, kNew); !r)
                    break;
            if (r)
                r = files.commit();
        }
        setSystemCallHookForTests({});

        EXPECT_EQ(r.isOk(), c.nth == 0);
        for (int i = 0; i < 3; ++i) {
            const QByteArray now = bytesOf(folder() + QLatin1Char('/') + names[i]);
            EXPECT_EQ(now, c.expected[i] == 'N' ? kNew : c.expected[i] == 'O' ? kOld : QByteArray("<missing>")) << i;
        }
        if (c.nth == 0)
            EXPECT_EQ(flushes, (QList<int>{0, 3}));
        else
            EXPECT_LE(flushes.count(0), 1);
        for (const QString& entry : entries())
            EXPECT_TRUE(names.contains(entry)) << entry.toStdString();
    }
}

TEST_F(SafeWriteTest, InterruptedCallsAreMadeAgain)
{
    writeFile(QStringLiteral("f/data.txt"), kOld);
    int interrupted = 0;
    setSystemCallHookForTests([&](SystemCall call, const QByteArray&) {
        if ((call == SystemCall::Write || call == SystemCall::Fsync) && interrupted < 4) {
            ++interrupted;
            return EINTR;
        }
        return 0;
    });
    ASSERT_TRUE(writeFileSafely(file(), kNew).isOk());
    EXPECT_EQ(interrupted, 4);
    EXPECT_EQ(bytesOf(file()), kNew);
}

// What the tests of the writers above use: the target's own write fails at the
// system call, other files go through.
TEST_F(SafeWriteTest, TheWriteFaultOfATargetActsOnItsTemporaryFileOnly)
{
    writeFile(QStringLiteral("f/data.txt"), kOld);
    QStringList asked;
    setWriteFaultForTests([&asked](const QString& p) {
        asked << QFileInfo(p).fileName();
        return p.endsWith(QLatin1String("/data.txt")) ? ENOSPC : 0;
    });
    EXPECT_EQ(writeFileSafely(file(), kNew).errorNumber, ENOSPC);
    EXPECT_TRUE(writeFileSafely(folder() + QStringLiteral("/other.txt"), kNew).isOk());
    EXPECT_TRUE(writeFileSafely(folder() + QStringLiteral("/empty.txt"), QByteArray()).isOk());
    setWriteFaultForTests({});
    EXPECT_EQ(bytesOf(file()), kOld);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("data.txt"), QStringLiteral("other.txt"), QStringLiteral("other.txt"),
                                  QStringLiteral("empty.txt")}));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("data.txt"), QStringLiteral("empty.txt"), QStringLiteral("other.txt")}));
}

TEST_F(SafeWriteTest, TheReplacedFileKeepsItsModeAndALinkStaysALink)
{
    writeFile(QStringLiteral("f/data.txt"), kOld);
    ASSERT_EQ(::chmod(QFile::encodeName(file()).constData(), 0640), 0);
    ASSERT_TRUE(writeFileSafely(file(), kNew).isOk());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_TRUE(writeFileSafely(folder() + QStringLiteral("/new.txt"), kNew).isOk());
    ASSERT_EQ(::stat(QFile::encodeName(folder() + QStringLiteral("/new.txt")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask); // as any other file the program makes

    const QString link = folder() + QStringLiteral("/link.txt");
    ASSERT_TRUE(QFile::link(file(), link));
    ASSERT_TRUE(writeFileSafely(link, "through the link").isOk());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(file()), QByteArray("through the link"));
}

// kill -9 at each step of a write, in a child process: the file is whole, old
// or new, and the next write of it removes what the crash left (and nothing
// that belongs to another file).
TEST_F(SafeWriteTest, ACrashAtAnyStepLeavesAWholeFileAndTheNextWriteCleansUp)
{
    const struct {
        SystemCall call;
        int nth; // the nth such call of the write ends the child
        bool newFileInPlace;
    } crashes[] = {
        {SystemCall::Open, 1, false},  {SystemCall::Write, 1, false}, {SystemCall::Fsync, 1, false},
        {SystemCall::Close, 1, false}, {SystemCall::Rename, 1, false}, {SystemCall::Fsync, 2, true},
    };
    const QString others = QStringLiteral(".other.txt.tmp-a1B2c3");
    writeFile(QStringLiteral("f/") + others, "another file's write");
    for (const auto& c : crashes) {
        writeFile(QStringLiteral("f/data.txt"), kOld);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int seen = 0;
            setSystemCallHookForTests([&](SystemCall call, const QByteArray&) {
                if (call == c.call && ++seen == c.nth)
                    ::_exit(0);
                return 0;
            });
            (void)writeFileSafely(file(), kNew); // the hook ends the child inside it
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the crash point was never reached";
        EXPECT_EQ(bytesOf(file()), c.newFileInPlace ? kNew : kOld);

        // The next write alone, or among files written together (which read
        // the folder once for all of them), removes what the crash left.
        if ((&c - crashes) % 2 == 0) {
            ASSERT_TRUE(writeFileSafely(file(), "again").isOk());
        } else {
            FileSet files;
            ASSERT_TRUE(files.add(folder() + QStringLiteral("/more.txt"), "more").isOk());
            ASSERT_TRUE(files.add(file(), "again").isOk());
            ASSERT_TRUE(files.commit().isOk());
            ASSERT_TRUE(QFile::remove(folder() + QStringLiteral("/more.txt")));
        }
        EXPECT_EQ(entries(), (QStringList{others, QStringLiteral("data.txt")}));
    }
}

TEST_F(SafeWriteTest, ReadOnlyFilesAndFoldersAreRefusedWithoutATouch)
{
    if (runningAsRoot())
        GTEST_SKIP() << "root ignores file permissions";
    writeFile(QStringLiteral("f/data.txt"), kOld);
    QFile::setPermissions(file(), QFileDevice::ReadOwner);
    EXPECT_EQ(writeFileSafely(file(), kNew).errorNumber, EACCES);
    QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(writeFileSafely(file(), kNew).errorNumber, EACCES);
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(bytesOf(file()), kOld);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("data.txt")});
}

TEST_F(SafeWriteTest, AFolderStandingWhereTheFileGoesIsRefused)
{
    ASSERT_TRUE(QDir().mkpath(file()));
    EXPECT_EQ(writeFileSafely(file(), kNew).errorNumber, EISDIR);
    EXPECT_EQ(writeFileSafely(path(QStringLiteral("missing/data.txt")), kNew).errorNumber, ENOENT);
}

// A file system that fills up during the write takes a part of it and then
// refuses the rest: the write fails saying so and the old file stays.
TEST_F(SafeWriteTest, AFileSystemFillingUpDuringTheWriteKeepsTheOldFile)
{
    QString whyNot;
    const auto disk = TestMount::tmpfs(path(QStringLiteral("small")), 64, &whyNot);
    if (!disk)
        GTEST_SKIP() << whyNot.toStdString();
    const QString target = disk->path() + QStringLiteral("/data.txt");
    const QString filler = disk->path() + QStringLiteral("/filler");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write(kOld) == kOld.size());
    old.close();
    ASSERT_TRUE(disk->fill());
    // Two pages free again: the first write takes them and no more.
    ASSERT_TRUE(QFile::resize(filler, QFileInfo(filler).size() - 8192));
    int writes = 0;
    setSystemCallHookForTests([&writes](SystemCall call, const QByteArray&) {
        writes += call == SystemCall::Write;
        return 0;
    });
    const OpResult r = writeFileSafely(target, QByteArray(64 * 1024, 'x'));
    setSystemCallHookForTests({});
    EXPECT_EQ(r.errorNumber, ENOSPC) << r.message.toStdString();
    EXPECT_EQ(writes, 2); // the first came back short, the second refused
    EXPECT_EQ(bytesOf(target), kOld);
    EXPECT_EQ(folderEntries(disk->path()), (QStringList{QStringLiteral("data.txt"), QStringLiteral("filler")}));
}

// On a file system mounted read-only the message says so, not "Permission denied".
TEST_F(SafeWriteTest, AReadOnlyFileSystemSaysSo)
{
    writeFile(QStringLiteral("f/data.txt"), kOld);
    QString whyNot;
    const auto ro = TestMount::readOnlyBind(folder(), path(QStringLiteral("ro")), &whyNot);
    if (!ro)
        GTEST_SKIP() << whyNot.toStdString();
    for (const QString& name : {QStringLiteral("data.txt"), QStringLiteral("new.txt")}) {
        const OpResult r = writeFileSafely(ro->path() + QLatin1Char('/') + name, kNew);
        EXPECT_EQ(r.errorNumber, EROFS) << name.toStdString();
        EXPECT_EQ(r.message, systemErrorText(EROFS));
    }
    EXPECT_EQ(ScriviIni(ro->path() + QStringLiteral("/data.txt"), QStringLiteral("Config"), QStringLiteral("old"),
                        QStringLiteral("2"))
                  .errorNumber,
              EROFS);
    EXPECT_EQ(bytesOf(file()), kOld);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("data.txt")});
}

} // namespace
