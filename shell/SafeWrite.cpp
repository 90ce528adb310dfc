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
#include <utility>

namespace {

OpResult failure(int err) { return OpResult::failed(systemErrorText(err), err); }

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

// A link is written through, as an editor would: the link stays a link.
QString replacedFileOf(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        return info.canonicalFilePath();
    return info.absoluteFilePath();
}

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

namespace {

// Writes `data` to a new temporary file beside the file `path` names (a link
// written through), flushed when `flush`; `target` and `temporary` receive
// the two names. Nothing is replaced; on failure no temporary file stays.
// With `leftovers`, the program's temporary files of each folder as first
// found (temporariesIn), a folder is read once for many files.
OpResult writeTemporary(const QString& path, const QByteArray& data, bool flush, QByteArray* target,
                        QByteArray* temporary, QHash<QString, QList<QByteArray>>* leftovers = nullptr)
{
    const QString resolved = replacedFileOf(path);
    if (OpResult r = checkReplaceable(resolved); !r)
        return r;
    *target = QFile::encodeName(resolved);
    struct stat old {};
    const mode_t mode = ::stat(target->constData(), &old) == 0 ? old.st_mode & 07777 : 0666 & ~processUmask();

    if (leftovers) {
        const QString folder = QFileInfo(resolved).absolutePath();
        auto it = leftovers->find(folder);
        if (it == leftovers->end())
            it = leftovers->insert(folder, temporariesIn(folder));
        removeTemporariesOf(resolved, TemporaryKind::Write, &*it);
    } else {
        removeTemporariesOf(resolved, TemporaryKind::Write);
    }
    *temporary = QFile::encodeName(temporaryTemplateFor(resolved, TemporaryKind::Write));
    const int fd = sysMkostemp(temporary->data(), O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    // mkostemp makes 0600. A file system without modes (FAT) refuses this,
    // which costs nothing.
    if (mode != 0600)
        ::fchmod(fd, mode);

    int err = writeAll(fd, data);
    if (err == 0 && flush)
        err = fsyncOf(fd);
    // After EINTR the descriptor is gone all the same and the data was synced.
    if (sysClose(fd) != 0 && err == 0 && errno != EINTR)
        err = errno;
    if (err != 0) {
        sysUnlink(temporary->constData()); // should it stay (a pulled card), the next write removes it
        return failure(err);
    }
    return OpResult::ok();
}

QString folderOf(const QByteArray& file) { return QFileInfo(QFile::decodeName(file)).absolutePath(); }

// One flush of the file system that holds `folder`, so every file written
// there reaches the disk; a single file (it would wait for every other
// program's writes there too), or where the system has no such flush, each of
// `files` alone.
int flushFileSystemOf(const QString& folder, const QList<QByteArray>& files, bool whole)
{
    int err = ENOSYS;
    if (whole || files.size() > 1) {
        const int fd = sysOpen(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        err = sysSyncfs(fd) == 0 ? 0 : errno;
        sysClose(fd);
    }
    if (err != ENOSYS && err != EINVAL)
        return err;
    for (const QByteArray& file : files) {
        const int f = sysOpen(file.constData(), O_RDONLY | O_CLOEXEC);
        if (f < 0)
            return errno;
        err = fsyncOf(f);
        sysClose(f);
        if (err != 0)
            return err;
    }
    return 0;
}

// The new bytes in a temporary file beside the target (flushed when `flush`),
// then renamed over it; on failure the temporary file goes and the target stays.
OpResult writeAndRename(const QString& path, const QByteArray& data, bool flush, QByteArray* target)
{
    QByteArray temporary;
    if (OpResult r = writeTemporary(path, data, flush, target, &temporary); !r)
        return r;
    if (sysRename(temporary.constData(), target->constData()) != 0) {
        const int err = errno;
        sysUnlink(temporary.constData());
        return failure(err);
    }
    return OpResult::ok();
}

} // namespace

OpResult writeFileUnflushed(const QString& path, const QByteArray& data)
{
    QByteArray target;
    return writeAndRename(path, data, false, &target);
}

OpResult writeFileSafely(const QString& path, const QByteArray& data)
{
    QByteArray target;
    if (OpResult r = writeAndRename(path, data, true, &target); !r)
        return r;
    if (const int synced = syncFolderEntries(folderOf(target)); synced != 0)
        return failure(synced);
    return OpResult::ok();
}

FileSet::~FileSet() { discard(); }

OpResult FileSet::add(const QString& path, const QByteArray& bytes)
{
    File file{path, {}, {}, bytes};
    if (OpResult r = writeTemporary(path, bytes, false, &file.target, &file.temporary, &m_leftovers); !r)
        return r;
    m_flushed = false;
    for (File& f : m_files) {
        if (f.target == file.target) {
            sysUnlink(f.temporary.constData());
            f = std::move(file);
            return OpResult::ok();
        }
    }
    m_files.append(std::move(file));
    return OpResult::ok();
}

const QByteArray* FileSet::bytesOf(const QString& path) const
{
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (const File& f : m_files)
        if (QFileInfo(f.path).absoluteFilePath().compare(wanted, Qt::CaseInsensitive) == 0)
            return &f.bytes;
    return nullptr;
}

QStringList FileSet::paths() const
{
    QStringList out;
    for (const File& f : m_files)
        out << f.path;
    return out;
}

QList<FileSet::Placement> FileSet::placements() const
{
    QList<Placement> out;
    for (const File& f : m_files)
        out.append({f.path, QFile::decodeName(f.target), QFile::decodeName(f.temporary)});
    return out;
}

OpResult FileSet::flush()
{
    if (m_flushed)
        return OpResult::ok();
    QList<QString> folders;
    QList<QList<QByteArray>> temporaries; // by folder
    for (const File& f : std::as_const(m_files)) {
        const QString folder = folderOf(f.target);
        qsizetype i = folders.indexOf(folder);
        if (i < 0) {
            folders.append(folder);
            temporaries.append(QList<QByteArray>{});
            i = folders.size() - 1;
        }
        temporaries[i].append(f.temporary);
    }
    // One flush for each file system: folders on one share it.
    QList<dev_t> flushed;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        struct stat st {};
        if (::stat(QFile::encodeName(folders[i]).constData(), &st) == 0 && flushed.contains(st.st_dev))
            continue;
        if (const int err = flushFileSystemOf(folders[i], temporaries[i], m_wholeFileSystems); err != 0) {
            discard();
            return fileFailure(folders[i], err);
        }
        flushed.append(st.st_dev);
    }
    m_flushed = true;
    return OpResult::ok();
}

OpResult FileSet::commit(int* placed)
{
    if (placed)
        *placed = 0;
    QList<QString> folders;
    for (const File& f : std::as_const(m_files))
        if (const QString folder = folderOf(f.target); !folders.contains(folder))
            folders.append(folder);
    if (OpResult r = flush(); !r)
        return r;
    while (!m_files.isEmpty()) {
        const File f = m_files.takeFirst();
        if (sysRename(f.temporary.constData(), f.target.constData()) != 0) {
            const int err = errno;
            sysUnlink(f.temporary.constData());
            discard();
            return fileFailure(QFile::decodeName(f.target), err);
        }
        if (placed)
            ++*placed;
    }
    m_flushed = false;
    OpResult result;
    for (const QString& path : std::exchange(m_removals, {}))
        if (sysUnlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT && result.isOk())
            result = fileFailure(path, errno);
    for (const QString& folder : std::as_const(folders))
        if (const int synced = syncFolderEntries(folder); synced != 0 && result.isOk())
            result = fileFailure(folder, synced);
    return result;
}

void FileSet::discard()
{
    for (const File& f : std::as_const(m_files))
        sysUnlink(f.temporary.constData());
    m_files.clear();
    m_removals.clear();
    m_leftovers.clear();
    m_wholeFileSystems = false;
    m_flushed = false;
}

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
