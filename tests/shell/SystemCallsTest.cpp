/*
 * Tests the wrappers for open, write, fsync, close and rename through a hook that sees every call
 * with a path and can return an errno in place of the real call. It also tests the removal of the
 * program's leftover temporary files, which goes by the shape of the name alone. Finally it tests
 * the mapping from a temporary name back to its final path.
 */
#include "shell/SystemCalls.h"
#include "shell/TempFiles.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// Adds nothing of its own; path(), writeFile, readFile and m_dir come from ProgramFolderTest.
class SystemCallsTest : public ProgramFolderTest {};

// The hook sees each call with the path its descriptor was opened under, and a
// call it fails never reaches the file.
TEST_F(SystemCallsTest, HookSeesEveryCallWithItsPathAndFailsTheOneItRefuses)
{
    QList<QPair<SystemCall, QByteArray>> seen;
    setSystemCallHookForTests([&](SystemCall call, const QByteArray& path) {
        seen.append({call, path});
        // The entry is appended before the count, so the first write to a path sees 1 and passes,
        // and the second sees 2 and gets ENOSPC.
        return call == SystemCall::Write && seen.count({SystemCall::Write, path}) == 2 ? ENOSPC : 0;
    });
    const QByteArray file = QFile::encodeName(path(QStringLiteral("a.bin")));
    const int fd = sysOpen(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sysWrite(fd, "abc", 3), 3);
    errno = 0;
    // A refused call returns -1 with errno set to the hook's value, just as a real failed write
    // would.
    EXPECT_EQ(sysWrite(fd, "def", 3), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(sysFsync(fd), 0);
    EXPECT_EQ(sysClose(fd), 0);
    const QByteArray renamed = QFile::encodeName(path(QStringLiteral("b.bin")));
    EXPECT_EQ(sysRename(file.constData(), renamed.constData()), 0);

    // Write, fsync and close are reported under the path the descriptor was opened with, and
    // rename under its destination.
    const QList<QPair<SystemCall, QByteArray>> expected{{SystemCall::Open, file},   {SystemCall::Write, file},
                                                        {SystemCall::Write, file},  {SystemCall::Fsync, file},
                                                        {SystemCall::Close, file},  {SystemCall::Rename, renamed}};
    EXPECT_EQ(seen, expected);
    // Only "abc" reached the file, which shows that the refused write never touched it.
    EXPECT_EQ(readFile(QStringLiteral("b.bin")), QByteArray("abc"));
}

TEST_F(SystemCallsTest, RefusedCloseStillReleasesTheDescriptor)
{
    setSystemCallHookForTests([](SystemCall call, const QByteArray&) { return call == SystemCall::Close ? EIO : 0; });
    const QByteArray file = QFile::encodeName(path(QStringLiteral("c.bin")));
    const int fd = sysOpen(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sysClose(fd), -1);
    EXPECT_EQ(errno, EIO);
    // F_GETFD fails on a number that is no longer open, so -1 shows the descriptor was released
    // even though close reported EIO.
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1); // closed all the same
}

// Only the program's own temporary names go; a user's hidden files and files
// that merely look alike stay.
TEST_F(SystemCallsTest, LeftTemporaryFilesAreRemovedAndNothingElse)
{
    // Every name here has a leading dot, the final name, a ".part", ".tmp" or ".commit" kind, a
    // dash and exactly six letters or digits. A newline inside the name does not stop a match.
    const QStringList ours{QStringLiteral(".4.mp3.part-a1B2c3"), QStringLiteral(".Config.txt.tmp-XyZ123"),
                           QStringLiteral(".playlist.mdb.commit-000aaa"), QStringLiteral(".two\nlines.mp3.part-a1B2c3")};
    // Each name breaks that shape somewhere: no leading dot, no kind and dash, five or seven
    // characters, or a newline after the six.
    const QStringList others{QStringLiteral(".hidden"), QStringLiteral("Config.txt.a1B2c3"),
                             QStringLiteral(".4.mp3.part-a1B2"), QStringLiteral("4.mp3.part-a1B2c3"),
                             QStringLiteral(".x.tmp-a1B2c3d"), QStringLiteral("song.mp3"),
                             QStringLiteral(".x.tmp-a1B2c3\n")};
    for (const QString& name : ours + others)
        writeFile(name, "x");
    ASSERT_TRUE(removeProgramTemporaries(m_dir->path()));
    for (const QString& name : ours)
        EXPECT_FALSE(QFile::exists(path(name))) << name.toStdString();
    for (const QString& name : others)
        EXPECT_TRUE(QFile::exists(path(name))) << name.toStdString();
    // Filling the template's XXXXXX run with six characters must give a name the removal would
    // take.
    EXPECT_TRUE(isProgramTemporaryName(
        QFileInfo(temporaryTemplateFor(path(QStringLiteral("PALIN.TXT")), TemporaryKind::Write))
            .fileName()
            .replace(QStringLiteral("XXXXXX"), QStringLiteral("q9W8e7"))));
    // Mapping back drops the leading dot and the kind suffix only when the kind matches. A Write
    // kind on a ".part" name, or a name that is not temporary, gives an empty string.
    EXPECT_EQ(finalPathOfTemporary(QStringLiteral("/card/.4.mp3.part-a1B2c3"), TemporaryKind::Copy),
              QStringLiteral("/card/4.mp3"));
    EXPECT_EQ(finalPathOfTemporary(QStringLiteral("/card/.4.mp3.part-a1B2c3"), TemporaryKind::Write), QString());
    EXPECT_EQ(finalPathOfTemporary(QStringLiteral("/card/4.mp3"), TemporaryKind::Copy), QString());
}
