/*
 * Tests copyPairs, which copies each source to its destination, or each match of a wildcard source
 * into a destination folder. A new file is written under a temporary name beside the destination
 * and renamed into place when complete. Hooks make chosen system calls fail or write short, so
 * each failure or cancel can be seen to keep the old file and leave no temporary. The flush modes
 * EachFile, ByCaller, Together and Later decide when data is flushed to disk. tree() lists every
 * entry, hidden ones included, so a stray file shows. A last test covers pairsFromLists, which
 * pairs two '|'-separated lists.
 */
#include "shell/FileCopy.h"
#include "shell/SystemCalls.h"
#include "tests/support/Mounts.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

class CopyTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A hook holds the test's locals: it must not outlive the test.
        setCopyFaultForTests({});
        setSystemCallHookForTests({});
        setShortWriteHookForTests({});
    }

    // Absolute path of an entry under the temporary folder.
    QString p(const QString& rel) const { return m_dir.path() + QLatin1Char('/') + rel; }
    void write(const QString& rel, const QByteArray& bytes) const
    {
        // Parent folders are created first, so a file can be written at any depth.
        QDir().mkpath(QFileInfo(p(rel)).path());
        QFile f(p(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray read(const QString& rel) const { return bytesOf(p(rel)); }
    // Every entry under a folder, relative, sorted: shows stray temporary files too.
    QStringList tree(const QString& rel) const
    {
        QStringList out;
        const QDir root(p(rel));
        // Declared as std::function so the lambda can call itself. Folders get a trailing '/', and
        // symbolic links are listed but never walked into.
        std::function<void(const QString&)> walk = [&](const QString& folder) {
            for (const QFileInfo& e : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                                 QDir::NoDotAndDotDot, QDir::Name)) {
                out << root.relativeFilePath(e.filePath()) + (e.isDir() && !e.isSymLink() ? QStringLiteral("/") : QString());
                if (e.isDir() && !e.isSymLink())
                    walk(e.filePath());
            }
        };
        walk(p(rel));
        return out;
    }
    static QByteArray big(qint64 size)
    {
        QByteArray b(size, Qt::Uninitialized);
        // Bytes vary with their position ((i * 131) >> 3, cut to a char; i = 8 gives 131), so a
        // block written at the wrong offset would not compare equal.
        for (qint64 i = 0; i < size; ++i)
            b[i] = static_cast<char>((i * 131) >> 3);
        return b;
    }

    QTemporaryDir m_dir;
};

TEST_F(CopyTest, PairsAreCopiedIntoNewFoldersReplacingWhatWasThere)
{
    write(QStringLiteral("src/a.mp3"), "aaa");
    write(QStringLiteral("src/b.txt"), big(2'500'000)); // more than one block
    write(QStringLiteral("card/b.txt"), "old");
    QList<qint64> seen;
    // The first destination sits in folders that do not exist yet.
    const OpResult r = copyPairs({{p(QStringLiteral("src/a.mp3")), p(QStringLiteral("card/deep/er/P01-001.mp3"))},
                                  {p(QStringLiteral("src/b.txt")), p(QStringLiteral("card/b.txt"))}},
                                 [&](const CopyProgress& pr) {
                                     // The totals stay fixed in every report: two files and 3 +
                                     // 2,500,000 = 2,500,003 bytes.
                                     EXPECT_EQ(pr.fileCount, 2);
                                     EXPECT_EQ(pr.bytesTotal, 2'500'003);
                                     seen << pr.bytesDone;
                                     return true;
                                 });
    ASSERT_TRUE(r.isOk()) << r.message.toStdString();
    EXPECT_EQ(read(QStringLiteral("card/deep/er/P01-001.mp3")), "aaa");
    EXPECT_EQ(read(QStringLiteral("card/b.txt")), big(2'500'000));
    EXPECT_EQ(tree(QStringLiteral("card")),
              QStringList({"b.txt", "deep/", "deep/er/", "deep/er/P01-001.mp3"}));
    // Progress runs from 0 to the full total without going back, in at least four reports.
    ASSERT_GE(seen.size(), 4);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 2'500'003);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(CopyTest, CancelKeepsWhatWasDoneAndRemovesTheCutFile)
{
    write(QStringLiteral("src/1.mp3"), "one");
    write(QStringLiteral("src/2.mp3"), big(2'500'000));
    write(QStringLiteral("src/3.mp3"), "three");
    write(QStringLiteral("dst/2.mp3"), "previous");
    const OpResult r = copyPairs({{p(QStringLiteral("src/1.mp3")), p(QStringLiteral("dst/1.mp3"))},
                                  {p(QStringLiteral("src/2.mp3")), p(QStringLiteral("dst/2.mp3"))},
                                  {p(QStringLiteral("src/3.mp3")), p(QStringLiteral("dst/3.mp3"))}},
                                 [](const CopyProgress& pr) { return !(pr.fileNumber == 2 && pr.bytesDone > 3); });
    EXPECT_TRUE(r.isCancelled());
    EXPECT_EQ(read(QStringLiteral("dst/1.mp3")), "one");
    // The cut file is gone and the old destination keeps its bytes.
    EXPECT_EQ(read(QStringLiteral("dst/2.mp3")), "previous");
    // No temporary is left, and file 3 was never started.
    EXPECT_EQ(tree(QStringLiteral("dst")), QStringList({"1.mp3", "2.mp3"}));

    // A stop asked before anything was copied copies nothing.
    EXPECT_TRUE(copyPairs({{p(QStringLiteral("src/3.mp3")), p(QStringLiteral("dst/3.mp3"))}},
                          [](const CopyProgress&) { return false; })
                    .isCancelled());
    // A refusal at the first report leaves not even an empty destination.
    EXPECT_FALSE(QFileInfo::exists(p(QStringLiteral("dst/3.mp3"))));
}

TEST_F(CopyTest, AFailingWriteStopsWithItsMessageAndLeavesNoPartialFile)
{
    write(QStringLiteral("src/1.mp3"), "one");
    write(QStringLiteral("src/2.mp3"), big(2'500'000));
    write(QStringLiteral("src/3.mp3"), "three");
    write(QStringLiteral("dst/2.mp3"), "previous");
    // 0 fails the first write of 2.mp3; 1 << 20 fails once a mebibyte is written, part-way through
    // the file.
    for (const qint64 failAt : {qint64(0), qint64(1 << 20)}) {
        setCopyFaultForTests([&](const QString& destination, qint64 written) {
            // Only writes into a destination ending in 2.mp3 fail.
            return destination.endsWith(QLatin1String("2.mp3")) && written >= failAt ? ENOSPC : 0;
        });
        const OpResult r = copyPairs({{p(QStringLiteral("src/1.mp3")), p(QStringLiteral("dst/1.mp3"))},
                                      {p(QStringLiteral("src/2.mp3")), p(QStringLiteral("dst/2.mp3"))},
                                      {p(QStringLiteral("src/3.mp3")), p(QStringLiteral("dst/3.mp3"))}});
        ASSERT_TRUE(r.isFailed()) << failAt;
        EXPECT_EQ(r.errorNumber, ENOSPC);
        // The message names the destination that failed.
        EXPECT_TRUE(r.message.contains(p(QStringLiteral("dst/2.mp3")))) << r.message.toStdString();
        EXPECT_EQ(read(QStringLiteral("dst/2.mp3")), "previous");
        EXPECT_EQ(tree(QStringLiteral("dst")), QStringList({"1.mp3", "2.mp3"})) << failAt;
    }
}

TEST_F(CopyTest, AFailureAtAnySystemCallOfTheCopyKeepsTheOldFileAndLeavesNoTemporary)
{
    write(QStringLiteral("src/2.mp3"), big(2'500'000));
    write(QStringLiteral("dst/2.mp3"), "previous");
    for (const SystemCall failing :
         {SystemCall::Open, SystemCall::CopyRange, SystemCall::Fsync, SystemCall::Close, SystemCall::Rename}) {
        setSystemCallHookForTests([failing](SystemCall call, const QByteArray& path) {
            // Only calls on paths under /dst/ fail, so reading the source is unaffected.
            return call == failing && path.contains("/dst/") ? EIO : 0;
        });
        const OpResult r = copyPairs({{p(QStringLiteral("src/2.mp3")), p(QStringLiteral("dst/2.mp3"))}});
        // Open, the in-kernel copy, flush, close and rename each fail in turn; each must give EIO
        // with the old file and no temporary.
        EXPECT_EQ(r.errorNumber, EIO) << int(failing);
        EXPECT_TRUE(r.message.contains(p(QStringLiteral("dst/2.mp3")))) << r.message.toStdString();
        EXPECT_EQ(read(QStringLiteral("dst/2.mp3")), "previous");
        EXPECT_EQ(tree(QStringLiteral("dst")), QStringList{"2.mp3"}) << int(failing);
    }
}

// The same on a file system that really is full, and across file systems.
TEST_F(CopyTest, ACopyOntoAFullFileSystemFailsAndKeepsTheOldFile)
{
    write(QStringLiteral("src/2.mp3"), big(2'500'000));
    QString whyNot;
    // The mount may be impossible here; then the reason is reported and the test skipped.
    const auto full = TestMount::tmpfs(p(QStringLiteral("full")), 1024, &whyNot);
    if (!full)
        GTEST_SKIP() << whyNot.toStdString();
    write(QStringLiteral("full/2.mp3"), "previous");
    // Filling the file system leaves no room for the copy.
    ASSERT_TRUE(full->fill());
    for (const CopyFlush flush : {CopyFlush::EachFile, CopyFlush::ByCaller, CopyFlush::Together}) {
        const OpResult r = copyPairs({{p(QStringLiteral("src/2.mp3")), p(QStringLiteral("full/2.mp3"))}}, {}, flush);
        EXPECT_EQ(r.errorNumber, ENOSPC) << r.message.toStdString();
        EXPECT_EQ(read(QStringLiteral("full/2.mp3")), "previous");
        // Only the old file and the filler remain: no temporary from any flush mode.
        EXPECT_EQ(tree(QStringLiteral("full")), (QStringList{"2.mp3", "filler"}));
    }
}

// Copied together, no file waits for the disk on its own: the flush comes
// once every file has its name (also after a stop, for the files that
// arrived), one per file system and folder, and a flush that fails fails the
// copy, since its files may not be on the disk.
TEST_F(CopyTest, TogetherFlushesOnceAfterTheLastFileTakesItsName)
{
    for (const char* name : {"1.mp3", "2.mp3", "3.mp3"})
        write(QStringLiteral("src/") + name, name);
    // One destination lies in a subfolder, so two folders have names to flush.
    const QList<CopyPair> pairs = {{p(QStringLiteral("src/1.mp3")), p(QStringLiteral("dst/1.mp3"))},
                                   {p(QStringLiteral("src/2.mp3")), p(QStringLiteral("dst/sub/2.mp3"))},
                                   {p(QStringLiteral("src/3.mp3")), p(QStringLiteral("dst/3.mp3"))}};
    struct Case {
        const char* name;
        int stopAtFile; // 0: never stopped
        int failFlush;  // errno for the flushes, 0: they work
        OpResult::Status status;
        QStringList placed;
    };
    const Case cases[] = {
        {"done", 0, 0, OpResult::Status::Ok, {"1.mp3", "3.mp3", "sub/", "sub/2.mp3"}},
        {"stopped", 3, 0, OpResult::Status::Cancelled, {"1.mp3", "sub/", "sub/2.mp3"}},
        {"flush failed", 0, EIO, OpResult::Status::Failed, {"1.mp3", "3.mp3", "sub/", "sub/2.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(p(QStringLiteral("dst"))).removeRecursively();
        QStringList calls;
        int lastRename = -1;
        // Each call is recorded in order: a flush as its path relative to dst, anything else as
        // empty text. lastRename keeps the index of the last rename.
        setSystemCallHookForTests([&](SystemCall call, const QByteArray& path) {
            if (call == SystemCall::Rename)
                lastRename = int(calls.size());
            if (call == SystemCall::Fsync)
                calls << QDir(p(QStringLiteral("dst"))).relativeFilePath(QFile::decodeName(path));
            else
                calls << QString();
            return call == SystemCall::Fsync ? c.failFlush : 0;
        });
        // The copy stops at the first report for file stopAtFile; 0 never stops it.
        const OpResult r = copyPairs(pairs, [&c](const CopyProgress& pr) { return c.stopAtFile == 0 || pr.fileNumber != c.stopAtFile; },
                                     CopyFlush::Together);
        // Cleared at once because the hook holds this loop's locals.
        setSystemCallHookForTests({});

        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(tree(QStringLiteral("dst")), c.placed);
        // Matching "." keeps only the non-empty entries, which are the flushes, after the last
        // rename.
        const QStringList flushes = calls.mid(lastRename + 1).filter(QRegularExpression(QStringLiteral(".")));
        // No flush came before the last rename.
        EXPECT_EQ(calls.mid(0, lastRename + 1).filter(QRegularExpression(QStringLiteral("."))), QStringList{});
        if (c.failFlush)
            EXPECT_EQ(flushes, QStringList{"."}); // the first flush fails, and that is the end
        else
            EXPECT_EQ(flushes, (QStringList{".", ".", "sub"})); // the file system once, each folder once
    }
}

// Where the kernel copies nothing between two files (neither copy_file_range
// nor sendfile), the bytes go by read and write, each write sending on what
// the one before left when it came back short.
TEST_F(CopyTest, FilesAreWholeWhereTheKernelDeclinesToCopy)
{
    write(QStringLiteral("src/2.mp3"), big(2'500'000));
    int writes = 0;
    // Every in-kernel copy reports EXDEV, so the copy must fall back to reads and writes, which
    // are counted.
    setSystemCallHookForTests([&](SystemCall call, const QByteArray&) {
        writes += call == SystemCall::Write;
        return call == SystemCall::CopyRange ? EXDEV : 0;
    });
    for (const bool shortWrites : {false, true}) {
        writes = 0;
        setShortWriteHookForTests(
            shortWrites ? ShortWriteHook([](const QByteArray&, size_t size) { return size / 3 + 1; }) : ShortWriteHook());
        ASSERT_TRUE(copyPairs({{p(QStringLiteral("src/2.mp3")), p(QStringLiteral("dst/2.mp3"))}}).isOk());
        EXPECT_EQ(read(QStringLiteral("dst/2.mp3")), big(2'500'000)) << shortWrites;
        // At least three writes, even without short writes.
        EXPECT_GE(writes, 3);
    }
}

TEST_F(CopyTest, AMissingSourceFailsBeforeAnythingIsCopied)
{
    write(QStringLiteral("src/1.mp3"), "one");
    // The second source does not exist.
    const OpResult r = copyPairs({{p(QStringLiteral("src/1.mp3")), p(QStringLiteral("dst/1.mp3"))},
                                  {p(QStringLiteral("src/gone.mp3")), p(QStringLiteral("dst/gone.mp3"))}});
    ASSERT_TRUE(r.isFailed());
    EXPECT_EQ(r.errorNumber, ENOENT);
    EXPECT_TRUE(r.message.contains(QLatin1String("gone.mp3")));
    // Not even the destination folder was made, so the first file was not copied.
    EXPECT_FALSE(QFileInfo::exists(p(QStringLiteral("dst"))));
}

// A file name of up to 255 bytes is copied in every way a copy is flushed,
// onto a free name and over a file of that name: the temporary file beside it
// takes a shorter name where the whole one would not fit.
TEST_F(CopyTest, ANameOfTheLongestLengthIsCopied)
{
    // é is two bytes in UTF-8: 123 × 2 + 4 = 250 bytes.
    const QString ascii = QString(251, QLatin1Char('n')) + QStringLiteral(".mp3");    // 255 bytes
    const QString accented = QString(123, QChar(0x00e9)) + QStringLiteral(".mp3");   // 250 bytes
    for (const CopyFlush flush : {CopyFlush::EachFile, CopyFlush::ByCaller, CopyFlush::Together, CopyFlush::Later}) {
        for (const QString& name : {ascii, accented}) {
            SCOPED_TRACE(QStringLiteral("flush %1, %2 bytes").arg(int(flush)).arg(name.toUtf8().size()).toStdString());
            QDir(p(QStringLiteral("to"))).removeRecursively();
            write(QStringLiteral("from/") + name, "new");
            // The first copy goes onto a free name, the second over an existing file of that name.
            const OpResult fresh = copyPairs({{p(QStringLiteral("from/") + name), p(QStringLiteral("to/") + name)}}, {}, flush);
            ASSERT_TRUE(fresh.isOk()) << fresh.message.toStdString();
            write(QStringLiteral("to/") + name, "old");
            const OpResult over = copyPairs({{p(QStringLiteral("from/") + name), p(QStringLiteral("to/") + name)}}, {}, flush);
            ASSERT_TRUE(over.isOk()) << over.message.toStdString();
            // Exactly the one file remains: no temporary beside it.
            EXPECT_EQ(tree(QStringLiteral("to")), QStringList{name});
            EXPECT_EQ(read(QStringLiteral("to/") + name), "new");
        }
    }
}

TEST_F(CopyTest, AFileIsNeverCopiedOntoItself)
{
    write(QStringLiteral("p/song.mp3"), "keep me");
    write(QStringLiteral("p/sub/x"), "");
    // Reaches song.mp3 again through sub/.., which exists because sub/x was written.
    const QString other = p(QStringLiteral("p/sub/../song.mp3"));
    // A symbolic link is a third way of naming the same file.
    ASSERT_TRUE(QFile::link(p(QStringLiteral("p/song.mp3")), p(QStringLiteral("p/link.mp3"))));
    // Copies flushed together find a taken name only when they create it.
    for (const CopyFlush flush : {CopyFlush::EachFile, CopyFlush::Together, CopyFlush::Later})
        for (const QString& destination : {p(QStringLiteral("p/song.mp3")), other, p(QStringLiteral("p/link.mp3"))}) {
            // Each destination is the source itself; the copy must succeed and leave its bytes as
            // they were.
            const OpResult r = copyPairs({{p(QStringLiteral("p/song.mp3")), destination}}, {}, flush);
            EXPECT_TRUE(r.isOk()) << destination.toStdString() << r.message.toStdString();
            EXPECT_EQ(read(QStringLiteral("p/song.mp3")), "keep me");
        }
    // Nothing was added, and the link was not replaced.
    EXPECT_EQ(tree(QStringLiteral("p")), QStringList({"link.mp3", "song.mp3", "sub/", "sub/x"}));
    // Another file of the name is replaced whole, under its name.
    write(QStringLiteral("q/song.mp3"), "an older, longer file");
    // The older, longer file is replaced whole, so no tail of it remains.
    const OpResult r = copyPairs({{p(QStringLiteral("p/song.mp3")), p(QStringLiteral("q/song.mp3"))}}, {}, CopyFlush::Later);
    EXPECT_TRUE(r.isOk()) << r.message.toStdString();
    EXPECT_EQ(read(QStringLiteral("q/song.mp3")), "keep me");
    EXPECT_EQ(tree(QStringLiteral("q")), QStringList({"song.mp3"}));
    // The link is still a symbolic link after being named as a destination.
    EXPECT_TRUE(QFileInfo(p(QStringLiteral("p/link.mp3"))).isSymLink());
}

TEST_F(CopyTest, WildcardCopiesEveryFileAndFolderWithoutFollowingLinks)
{
    write(QStringLiteral("card/CONFIG.TXT"), "cfg");
    write(QStringLiteral("card/.hidden"), "h");
    // Leftover temporary names must not be copied; neither appears in the result.
    write(QStringLiteral("card/.4.mp3.part-a1B2c3"), "a copy cut short");
    write(QStringLiteral("card/music/.x.mp3.tmp-a1B2c3"), "a write cut short");
    write(QStringLiteral("card/music/P01-001.mp3"), "m");
    write(QStringLiteral("card/music/deeper/x.mp3"), "x");
    QDir().mkpath(p(QStringLiteral("card/empty")));
    write(QStringLiteral("outside/secret"), "s");
    // Links to a folder and to a file outside the card are not followed, and they do not appear in
    // the copy.
    ASSERT_TRUE(QFile::link(p(QStringLiteral("outside")), p(QStringLiteral("card/linkdir"))));
    ASSERT_TRUE(QFile::link(p(QStringLiteral("outside/secret")), p(QStringLiteral("card/linkfile"))));

    // The third field marks the source as a pattern; the destination is the folder to copy into.
    const OpResult r = copyPairs({{p(QStringLiteral("card/*.*")), p(QStringLiteral("project")), true}});
    ASSERT_TRUE(r.isOk()) << r.message.toStdString();
    // Hidden files and empty folders are copied, with the folder structure kept.
    EXPECT_EQ(tree(QStringLiteral("project")),
              QStringList({".hidden", "CONFIG.TXT", "empty/", "music/", "music/P01-001.mp3", "music/deeper/",
                           "music/deeper/x.mp3"}));
    EXPECT_EQ(read(QStringLiteral("project/music/deeper/x.mp3")), "x");

    // Other patterns match without regard to case.
    EXPECT_TRUE(copyPairs({{p(QStringLiteral("card/music/*.MP3")), p(QStringLiteral("only")), true}}).isOk());
    EXPECT_EQ(tree(QStringLiteral("only")), QStringList({"P01-001.mp3"}));
}

// A name is the file of that name, whatever it holds, beside the files it
// would match as a pattern; a pair that is no pattern copies the file alone.
TEST_F(CopyTest, ANameHoldingPatternCharactersIsTheFileOfThatName)
{
    // 246 '?' plus ".mp3" make 250 bytes.
    const QString longName = QString(246, QLatin1Char('?')) + QStringLiteral(".mp3"); // 250 bytes
    const QStringList names{QStringLiteral("Who Are You?.mp3"), QStringLiteral("a*b.mp3"), QStringLiteral("[live].mp3"),
                            QStringLiteral("back\\slash.mp3"), QStringLiteral("*.*"), longName};
    // Neighbours that the names would match as patterns: '?' and '*' match X, "[live]" matches l,
    // and "*.*" matches x.mp3. None may be copied.
    write(QStringLiteral("music/Who Are YouX.mp3"), "a neighbour");
    write(QStringLiteral("music/aXb.mp3"), "a neighbour");
    write(QStringLiteral("music/l.mp3"), "a neighbour");
    write(QStringLiteral("music/x.mp3"), "a neighbour");
    QList<CopyPair> pairs;
    for (const QString& name : names) {
        write(QStringLiteral("music/") + name, name.toUtf8());
        pairs.append({p(QStringLiteral("music/") + name), p(QStringLiteral("project/") + name)});
    }
    for (const CopyFlush flush : {CopyFlush::EachFile, CopyFlush::Together}) {
        QDir(p(QStringLiteral("project"))).removeRecursively();
        const OpResult r = copyPairs(pairs, {}, flush);
        ASSERT_TRUE(r.isOk()) << r.message.toStdString();
        QStringList expected = names;
        expected.sort();
        // Only the named files arrive, each with its own bytes.
        EXPECT_EQ(tree(QStringLiteral("project")), expected);
        for (const QString& name : names)
            EXPECT_EQ(read(QStringLiteral("project/") + name), name.toUtf8()) << name.toStdString();
    }
}

TEST_F(CopyTest, WildcardIntoAFolderOfItsOwnSourceCopiesOnlyWhatWasThere)
{
    write(QStringLiteral("card/a.mp3"), "a");
    write(QStringLiteral("card/backup/old.mp3"), "o");
    // The destination lies inside the source folder.
    const OpResult r = copyPairs({{p(QStringLiteral("card/*.*")), p(QStringLiteral("card/backup")), true}});
    ASSERT_TRUE(r.isOk()) << r.message.toStdString();
    // Only a.mp3 is copied in, and backup is not copied into itself.
    EXPECT_EQ(tree(QStringLiteral("card")), QStringList({"a.mp3", "backup/", "backup/a.mp3", "backup/old.mp3"}));
}

TEST(CopyLists, LeadingSeparatorsGoAndListsPairByPosition)
{
    QString sources = QStringLiteral("|/a|/b");
    QString destinations = QStringLiteral("|/c|/d");
    QList<CopyPair> pairs;
    // The lists are taken by reference and rewritten in place.
    ASSERT_TRUE(pairsFromLists(sources, destinations, &pairs).isOk());
    // The leading separator is gone from both lists.
    EXPECT_EQ(sources, QStringLiteral("/a|/b"));
    EXPECT_EQ(destinations, QStringLiteral("/c|/d"));
    // Entries pair by position: the first source with the first destination.
    EXPECT_EQ(pairs, (QList<CopyPair>{{QStringLiteral("/a"), QStringLiteral("/c")}, {QStringLiteral("/b"), QStringLiteral("/d")}}));

    QString one = QStringLiteral("/a|/b");
    QString two = QStringLiteral("/c");
    // Two sources against one destination fail.
    EXPECT_TRUE(pairsFromLists(one, two, &pairs).isFailed());
}

} // namespace
