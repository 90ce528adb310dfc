#include "playerconfig/card/CardVolume.h"
#include "shell/LanguageNumbers.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

bool isMountedRemovableRoot(const QString& root)
{
    if (root.trimmed().isEmpty())
        return false;
    const QString wanted = withoutTrailingSeparator(root);
    const QFileInfo wantedInfo(wanted);
    if (!wantedInfo.isDir())
        return false;
    for (const QString& volume : platform().removableVolumes()) {
        const QString candidate = withoutTrailingSeparator(volume);
        if (candidate == wanted)
            return true;
        const QString canonical = QFileInfo(candidate).canonicalFilePath();
        if (!canonical.isEmpty() && canonical == wantedInfo.canonicalFilePath())
            return true;
    }
    return false;
}

CardSpace cardSpace(const QString& root)
{
    const QStorageInfo info(root);
    CardSpace space;
    if (!info.isValid() || !info.isReady())
        return space;
    space.freeBytes = qMax<qint64>(0, info.bytesAvailable());
    if (info.blockSize() > 0)
        space.blockSize = info.blockSize();
    return space;
}

QString volumeDescription(const QString& root)
{
    const QStorageInfo info(root);
    if (!info.isValid() || !info.isReady())
        return {};
    QString name = info.name();
    if (name.isEmpty())
        name = QString::fromLocal8Bit(info.device());
    const QString size = shownDataSize(info.bytesTotal());
    return name.isEmpty() ? size : name + QStringLiteral(", ") + size;
}

namespace {

// statfs's type of every FUSE file system (fuse and fuseblk).
constexpr decltype(statfs::f_type) kFuseSuperMagic = 0x65735546;

} // namespace

CardPresence::CardPresence(const QString& root)
    : m_root(QFile::encodeName(root)), m_nativeRoot(QDir::toNativeSeparators(AggiungiBackslash(root)))
{
    struct stat st {};
    m_known = ::stat(m_root.constData(), &st) == 0;
    m_device = st.st_dev;
}

bool CardPresence::rootMoved() const
{
    struct stat st {};
    // Never there: not a card that was pulled.
    return m_known && (::stat(m_root.constData(), &st) != 0 || st.st_dev != m_device);
}

bool CardPresence::removed() const
{
    if (!m_known)
        return false; // never there: not a card that was pulled
    if (rootMoved())
        return true;
    // A stat may come from a cache; opening the root and asking its file
    // system's room reach the file system itself.
    const int fd = ::open(m_root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    struct statfs fs {};
    const bool answers = ::fstatfs(fd, &fs) == 0;
    ::close(fd);
    if (!answers)
        return true;
    // A kernel file system keeps answering from its caches for a while after
    // its device went; the device's entry tells at once. FUSE and other
    // file systems without a device of their own have no entry.
    if (major(m_device) == 0)
        return false;
    if (!QFileInfo::exists(QStringLiteral("/sys/dev/block")))
        return false; // no sysfs: nothing more to learn
    QFile size(QStringLiteral("/sys/dev/block/%1:%2/size").arg(major(m_device)).arg(minor(m_device)));
    if (!size.open(QIODevice::ReadOnly))
        return true;
    return size.readAll().trimmed() == "0";
}

bool CardPresence::lostBy(const OpResult& result) const
{
    if (result.isOk())
        return false;
    if (result.isFailed()) {
        // A failure names its file first (fileFailure).
        const bool onCard = result.message.startsWith(m_nativeRoot) ||
                            result.message.startsWith(withoutTrailingSeparator(m_nativeRoot) + QLatin1Char(':'));
        if (onCard && isCardLossError(result.errorNumber))
            return true;
    }
    return removed();
}

bool isCardLossError(int err) { return err == ENOTCONN || err == ECONNABORTED || err == ENODEV || err == EIO; }

OpResult flushCard(const QString& root, const QStringList& files)
{
    const int rootFd = sysOpen(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        return fileFailure(root, errno);
    struct statfs fs {};
    OpResult r = ::fstatfs(rootFd, &fs) == 0 ? OpResult::ok() : fileFailure(root, errno);
    const bool fuse = r && fs.f_type == kFuseSuperMagic;
    // Each file: a FUSE driver learns of a flush only by a file's fsync. A
    // kernel file system gets each file's data written and waited for, so a
    // file the device refuses is named; its fsync would add a flush of the
    // device's cache per file (on a loop-mounted card 1 to 3 ms each, twice
    // the cost of the copy), where the file system's flush below gives one
    // for them all.
    for (qsizetype i = 0; r && i < files.size(); ++i) {
        const int fd = sysOpen(QFile::encodeName(files[i]).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno != ENOENT) // else not written: the write stopped before it
                r = fileFailure(files[i], errno);
            continue;
        }
        if ((fuse ? sysFsync(fd) : sysFlushData(fd)) != 0)
            r = fileFailure(files[i], errno);
        sysClose(fd);
    }
    // The root's entries, then the file system with every file's metadata.
    if (r && sysFsync(rootFd) != 0 && errno != EINVAL) // EINVAL: no flush of folders, the file system's carries them
        r = fileFailure(root, errno);
    if (r && sysSyncfs(rootFd) != 0)
        r = fileFailure(root, errno);
    sysClose(rootFd);
    if (r && fuse)
        ::sync();
    return r;
}

OpResult probeCard(const QString& root)
{
    const QString folder = AggiungiBackslash(root);
    for (int n = 0; n < 1000; ++n) {
        const QString name = n == 0 ? QStringLiteral("test.txt") : QStringLiteral("test%1.txt").arg(n);
        const QString file = folder + name;
        // O_EXCL: the name is ours only when this call made the file.
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fileFailure(file, errno);
        }
        static const char line[] = "test\r\n";
        const bool written = ::write(fd, line, sizeof line - 1) == static_cast<ssize_t>(sizeof line - 1);
        int err = written ? 0 : (errno ? errno : ENOSPC);
        if (::close(fd) != 0 && err == 0)
            err = errno;
        if (::unlink(QFile::encodeName(file).constData()) != 0 && err == 0)
            err = errno;
        return err == 0 ? OpResult::ok() : fileFailure(file, err);
    }
    return fileFailure(folder + QStringLiteral("test.txt"), EEXIST);
}
