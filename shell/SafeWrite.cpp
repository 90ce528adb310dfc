#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"
#include "shell/TempFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

OpResult failure(int err) { return OpResult::failed(systemErrorText(err), err); }

mode_t processUmask()
{
    // Read once: setting it back at once is the only way to learn it.
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return mask;
}

// A link is written through, as an editor would: the link stays a link.
QString resolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        return info.canonicalFilePath();
    return info.absoluteFilePath();
}

// 0 when every byte went out; else the errno of the write that failed.
int writeAll(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = sysWrite(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO; // a regular file never takes nothing; don't spin
        p += n;
        left -= n;
    }
    return 0;
}

int fsyncOf(int fd)
{
    int r;
    do
        r = sysFsync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0 ? 0 : errno;
}

} // namespace

int syncFolderEntries(const QString& folder)
{
    const int fd = sysOpen(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int err = fsyncOf(fd);
    if (err == EINVAL || err == ENOTSUP || err == ENOSYS)
        err = 0;
    sysClose(fd); // nothing was written through it
    return err;
}

QString systemErrorText(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

OpResult fileFailure(const QString& path, int errorNumber) { return failureAbout(path, failure(errorNumber)); }

void setWriteFaultForTests(std::function<int(const QString&)> hook)
{
    if (!hook) {
        setSystemCallHookForTests({}, HookOwner::WholeFileWrite);
        return;
    }
    setSystemCallHookForTests(
        [hook = std::move(hook)](SystemCall call, const QByteArray& path) {
            if (call != SystemCall::Write && call != SystemCall::Fsync)
                return 0;
            const QString target = finalPathOfTemporary(QFile::decodeName(path), TemporaryKind::Write);
            return target.isEmpty() ? 0 : hook(target);
        },
        HookOwner::WholeFileWrite);
}

OpResult checkReplaceable(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return failure(EISDIR);
        if (!S_ISREG(st.st_mode))
            return failure(EACCES);
        // access() tells a read-only file system (EROFS) from a read-only file.
        if (::access(name.constData(), W_OK) != 0)
            return failure(errno);
    } else if (errno != ENOENT) {
        return failure(errno);
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return failure(errno);
    return OpResult::ok();
}

OpResult writeFileSafely(const QString& path, const QByteArray& data)
{
    const QString target = resolvedTarget(path);
    if (OpResult r = checkReplaceable(target); !r)
        return r;
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    const mode_t mode = ::stat(targetName.constData(), &old) == 0 ? old.st_mode & 07777 : 0666 & ~processUmask();

    removeTemporariesOf(target, TemporaryKind::Write);
    QByteArray temporary = QFile::encodeName(temporaryTemplateFor(target, TemporaryKind::Write));
    const int fd = sysMkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    // mkostemp makes 0600. A file system without modes (FAT) refuses this,
    // which costs nothing.
    if (mode != 0600)
        ::fchmod(fd, mode);

    int err = writeAll(fd, data);
    if (err == 0)
        err = fsyncOf(fd);
    // After EINTR the descriptor is gone all the same and the data was synced.
    if (sysClose(fd) != 0 && err == 0 && errno != EINTR)
        err = errno;
    if (err == 0 && sysRename(temporary.constData(), targetName.constData()) != 0)
        err = errno;
    if (err != 0) {
        sysUnlink(temporary.constData()); // should it stay (a pulled card), the next write removes it
        return failure(err);
    }
    if (const int synced = syncFolderEntries(QFileInfo(target).absolutePath()); synced != 0)
        return failure(synced);
    return OpResult::ok();
}
