#include "shell/FileCopy.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"
#include "shell/TempFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes moved per call: the progress and a stop follow the copy block by block.
constexpr qint64 kBlock = 1 << 20;
// Bytes written between two starts of writeback when the caller flushes.
constexpr qint64 kWritebackStep = qint64(16) << 20;

struct Job {
    QString source;      // empty for a folder to create
    QString destination;
    qint64 size = 0;
};

struct Failure {
    int number = 0;
    QString path;
};

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool lstatPath(const QString& path, struct stat* st) { return ::lstat(native(path).constData(), st) == 0; }

// Turns the pairs into a flat list of folders to create and files to copy,
// before anything is written: a copy into a folder inside its own source
// sees only what was there when it started.
class Planner {
public:
    QList<Job> jobs;
    qint64 totalBytes = 0;
    int fileCount = 0;

    // `knownSize`: the source is a regular file of that size, or -1 when unknown.
    OpResult add(const CopyPair& pair, qint64 knownSize = -1)
    {
        if (pair.source.isEmpty() || pair.destination.isEmpty())
            return fileFailure(pair.source.isEmpty() ? pair.destination : pair.source, ENOENT);
        if (knownSize >= 0 && !pair.pattern) {
            jobs << Job{pair.source, pair.destination, knownSize};
            totalBytes += knownSize;
            ++fileCount;
            return OpResult::ok();
        }
        if (pair.pattern) {
            QString folder = EstraiPercorso(pair.source);
            if (folder.isEmpty())
                folder = QStringLiteral(".");
            folder = resolveNoCase(folder);
            if (!QFileInfo(folder).isDir())
                return fileFailure(pair.source, ENOENT);
            m_guard = QFileInfo(pair.destination).canonicalFilePath();
            jobs << Job{QString(), pair.destination, 0};
            for (const QString& name : listMatching(folder, EstraiNomeFile(pair.source), false))
                if (OpResult r = addEntry(AggiungiBackslash(folder) + name, AggiungiBackslash(pair.destination) + name);
                    !r)
                    return r;
            return OpResult::ok();
        }
        // A source spelt as it is found costs one look; another spelling
        // (from a card) is searched for only when that fails.
        QString source = pair.source;
        struct stat st {};
        if (::stat(native(source).constData(), &st) != 0) {
            const int err = errno;
            source = resolveNoCase(pair.source);
            if (source == pair.source || ::stat(native(source).constData(), &st) != 0)
                return fileFailure(pair.source, err);
        }
        if (S_ISDIR(st.st_mode))
            m_guard = QFileInfo(pair.destination).canonicalFilePath();
        return addEntry(source, pair.destination, /*named=*/true, &st);
    }

private:
    QString m_guard; // the destination folder: never copied into itself

    // `named`: the source is a pair's own, not an entry found in a folder; a
    // link is followed and any name is taken. `known`: its stat, when taken.
    OpResult addEntry(const QString& source, const QString& destination, bool named = false,
                      const struct stat* known = nullptr)
    {
        struct stat st {};
        if (known)
            st = *known;
        else if (!(named ? ::stat(native(source).constData(), &st) == 0 : lstatPath(source, &st)))
            return fileFailure(source, errno);
        if (S_ISLNK(st.st_mode))
            return OpResult::ok();
        // A temporary file of ours found in a folder is a copy or a write cut
        // short by a crash or a pulled card: never a file to pass on.
        if (!named && isProgramTemporaryName(EstraiNomeFile(source)))
            return OpResult::ok();
        if (S_ISDIR(st.st_mode)) {
            if (!m_guard.isEmpty() && QFileInfo(source).canonicalFilePath() == m_guard)
                return OpResult::ok();
            jobs << Job{QString(), destination, 0};
            const QDir dir(source);
            const QStringList names =
                dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& name : names)
                if (OpResult r = addEntry(AggiungiBackslash(source) + name, AggiungiBackslash(destination) + name); !r)
                    return r;
            return OpResult::ok();
        }
        if (!S_ISREG(st.st_mode))
            return OpResult::ok(); // devices, sockets and pipes are no files to copy
        jobs << Job{source, destination, static_cast<qint64>(st.st_size)};
        totalBytes += st.st_size;
        ++fileCount;
        return OpResult::ok();
    }
};

bool sameFile(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    if (::stat(native(a).constData(), &sa) != 0 || ::stat(native(b).constData(), &sb) != 0)
        return false;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

class FdGuard {
public:
    explicit FdGuard(int fd = -1) : m_fd(fd) {}
    ~FdGuard() { reset(); }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset()
    {
        if (m_fd >= 0)
            sysClose(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// Taken: the name meant to be free was not (see FileCopier::copy).
enum class Outcome { Done, Stopped, Failed, Taken };

// How the bytes move, best first: copy_file_range where the kernel takes it
// (one file system, or file systems that copy between them); across file
// systems sendfile, which moves the source's cached pages into the
// destination inside the kernel, one memory copy where read and write take
// two; read and write only where neither is offered.
enum class Method { CopyRange, Sendfile, ReadWrite };

bool kernelDeclined(int err)
{
    return err == EXDEV || err == ENOSYS || err == EINVAL || err == EOPNOTSUPP || err == EPERM || err == ETXTBSY;
}

// The files a copy writes under their own names (see FileCopier), for the
// tests' fault hook: it finds every other copy by its temporary name.
QSet<QByteArray>& directCopies()
{
    static QSet<QByteArray> paths;
    return paths;
}

// Copies one file into a temporary file beside the destination, then renames
// it into place; the temporary file goes on a stop or a failure. A copy
// flushed together with others (CopyFlush::Together, Later) to a name that is free
// is written under that name at once, which spares a rename per file: it is
// removed the same way on a stop or a failure, and nothing may name it before
// the copy has ended anyway.
class FileCopier {
public:
    FileCopier(const CopyProgressFn& progress, CopyProgress& state, CopyFlush flush)
        : m_progress(progress), m_state(state), m_flush(flush)
    {
    }

    Failure failed;

    // True when a copy to a free name is written under that name.
    bool writesUnderName() const { return m_flush == CopyFlush::Together || m_flush == CopyFlush::Later; }

    // `existing`: what stands at the destination now (its lstat), nullptr
    // when the name is taken to be free. Where the copy writes under the
    // name (writesUnderName), that is not looked at first: creating the file
    // tells, and a name found taken gives Taken, nothing done.
    Outcome copy(const Job& job, const struct stat* existing)
    {
        struct stat st {};
        FdGuard in(sysOpen(native(job.source).constData(), O_RDONLY | O_CLOEXEC));
        if (in.get() < 0 || ::fstat(in.get(), &st) != 0)
            return fail(errno, job.source);
        if (st.st_size > kBlock) // a hint for files read in several blocks: a larger read-ahead
            ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

        const QByteArray destination = native(job.destination);
        const bool free = existing == nullptr;
        if (!free && S_ISDIR(existing->st_mode))
            return fail(EISDIR, job.destination);
        QByteArray temp;
        int fd = -1;
        // The source's permissions at once where the mask leaves them whole.
        const mode_t mode = st.st_mode & 0777;
        bool modeSet = false;
        if (free && writesUnderName()) {
            fd = sysOpen(destination.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode | 0600);
            if (fd < 0)
                return errno == EEXIST ? Outcome::Taken : fail(errno, job.destination);
            temp = destination;
            directCopies().insert(destination);
            modeSet = ((mode | 0600) & ~processUmask()) == mode;
        }
        if (fd < 0) { // the name is taken (or has just been): replaced only once the copy is whole
            temp = native(temporaryTemplateFor(job.destination, TemporaryKind::Copy));
            fd = sysMkostemp(temp.data(), O_CLOEXEC);
            if (fd < 0)
                return fail(errno, job.destination);
        }
        FdGuard out(fd);
        m_temp = temp;
        if (!modeSet)
            ::fchmod(out.get(), mode); // a FAT card may refuse; the data is what matters

        const Outcome o = transfer(in.get(), out.get(), job.destination);
        if (o != Outcome::Done)
            return discard(o);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out.get(), times);
        if (m_flush == CopyFlush::EachFile && sysFsync(out.get()) != 0)
            return discard(fail(errno, job.destination));
        if (sysClose(out.release()) != 0)
            return discard(fail(errno, job.destination));
        if (m_temp != destination && sysRename(m_temp.constData(), destination.constData()) != 0)
            return discard(fail(errno, job.destination));
        directCopies().remove(m_temp);
        m_temp.clear();
        return Outcome::Done;
    }

private:
    const CopyProgressFn& m_progress;
    CopyProgress& m_state;
    CopyFlush m_flush;
    QByteArray m_temp;
    QByteArray m_buffer;

    Outcome fail(int number, const QString& path)
    {
        failed = {number ? number : EIO, path};
        return Outcome::Failed;
    }

    Outcome discard(Outcome o)
    {
        if (!m_temp.isEmpty())
            sysUnlink(m_temp.constData());
        directCopies().remove(m_temp);
        m_temp.clear();
        return o;
    }

    bool report() { return !m_progress || m_progress(m_state); }

    Outcome transfer(int in, int out, const QString& destination)
    {
        Method method = Method::CopyRange; // each pair may join other file systems
        qint64 written = 0;
        qint64 writebackFrom = 0;
        for (;;) {
            ssize_t n = -1;
            switch (method) {
            case Method::CopyRange: n = sysCopyFileRange(in, out, kBlock); break;
            case Method::Sendfile: n = sysSendfile(out, in, kBlock); break;
            case Method::ReadWrite: n = readWrite(in, out); break;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && method != Method::ReadWrite && kernelDeclined(errno)) {
                method = method == Method::CopyRange ? Method::Sendfile : Method::ReadWrite;
                continue;
            }
            if (n < 0)
                return fail(errno, destination);
            written += n;
            // Starts the device on what is written, in large runs: nothing
            // piles up in memory, and the caller's flush finds little left.
            // The card write also starts each file's end, so its progress
            // follows the card; a save's copies (Later) leave the end of a
            // file to the caller's flush, which writes thousands of small
            // files in one run where starting each costs as much as copying
            // it. A hint: its failure changes nothing.
            const bool step = written - writebackFrom >= kWritebackStep;
            if ((m_flush == CopyFlush::ByCaller && (n == 0 || step)) || (m_flush == CopyFlush::Later && step)) {
                ::sync_file_range(out, writebackFrom, 0, SYNC_FILE_RANGE_WRITE);
                writebackFrom = written;
            }
            if (n == 0)
                return Outcome::Done;
            m_state.bytesDone += n;
            if (!report())
                return Outcome::Stopped;
        }
    }

    // One block by read and write; the number of bytes, 0 at the end, -1 on failure.
    ssize_t readWrite(int in, int out)
    {
        if (m_buffer.isEmpty())
            m_buffer.resize(kBlock);
        ssize_t got;
        do
            got = ::read(in, m_buffer.data(), static_cast<size_t>(m_buffer.size()));
        while (got < 0 && errno == EINTR);
        if (got <= 0)
            return got;
        ssize_t done = 0;
        while (done < got) {
            const ssize_t w = sysWrite(out, m_buffer.constData() + done, static_cast<size_t>(got - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                return -1;
            if (w == 0) {
                errno = ENOSPC;
                return -1;
            }
            done += w;
        }
        return got;
    }
};

// Flushes what a CopyFlush::Together copy placed: one syncfs for each file
// system among the folders of `files`, then each such folder, so the names
// last as surely as the bytes they name.
OpResult flushTogether(const QStringList& files)
{
    QStringList folders;
    for (const QString& file : files)
        folders << QFileInfo(file).absolutePath();
    folders.removeDuplicates();
    QList<dev_t> synced;
    for (const QString& folder : std::as_const(folders)) {
        FdGuard fd(sysOpen(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0)
            return fileFailure(folder, errno);
        if (!synced.contains(st.st_dev)) {
            if (sysSyncfs(fd.get()) != 0)
                return fileFailure(folder, errno);
            synced << st.st_dev;
        }
        if (sysFsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP)
            return fileFailure(folder, errno);
    }
    return OpResult::ok();
}

} // namespace

void setCopyFaultForTests(std::function<int(const QString&, qint64)> hook)
{
    if (!hook) {
        setSystemCallHookForTests({}, HookOwner::Copy);
        return;
    }
    // The copy's bytes reach its temporary file by write, copy_file_range or
    // sendfile; the temporary file's size is what was written so far.
    setSystemCallHookForTests(
        [hook = std::move(hook)](SystemCall call, const QByteArray& path) {
            if (call != SystemCall::Write && call != SystemCall::CopyRange)
                return 0;
            QString destination = finalPathOfTemporary(QFile::decodeName(path), TemporaryKind::Copy);
            if (destination.isEmpty() && directCopies().contains(path))
                destination = QFile::decodeName(path);
            if (destination.isEmpty())
                return 0;
            struct stat st {};
            return hook(destination, ::stat(path.constData(), &st) == 0 ? static_cast<qint64>(st.st_size) : 0);
        },
        HookOwner::Copy);
}

OpResult copyPairs(const QList<CopyPair>& pairs, const CopyProgressFn& progress, CopyFlush flush)
{
    return copyPairs(pairs, {}, progress, flush);
}

OpResult copyPairs(const QList<CopyPair>& pairs, const QList<qint64>& sourceSizes, const CopyProgressFn& progress,
                   CopyFlush flush)
{
    const bool sized = sourceSizes.size() == pairs.size();
    Planner plan;
    for (qsizetype i = 0; i < pairs.size(); ++i)
        if (OpResult r = plan.add(pairs[i], sized ? sourceSizes[i] : -1); !r)
            return r;

    CopyProgress state;
    state.fileCount = plan.fileCount;
    state.bytesTotal = plan.totalBytes;
    if (progress && !progress(state))
        return OpResult::cancelled();

    FileCopier copier(progress, state, flush);
    QStringList placed; // Together: the files to flush once the copy ends
    const auto flushed = [&](OpResult result) {
        if (flush != CopyFlush::Together || placed.isEmpty() || result.isFailed())
            return result;
        if (OpResult r = flushTogether(placed); !r)
            return r;
        return result;
    };
    QSet<QString> folders; // made already: thousands of files often share one
    const auto makeFolder = [&folders](const QString& folder) {
        if (folders.contains(folder))
            return OpResult::ok();
        if (!QDir().mkpath(folder))
            return fileFailure(folder, QFileInfo(folder).exists() ? ENOTDIR : EACCES);
        folders.insert(folder);
        return OpResult::ok();
    };
    for (const Job& job : plan.jobs) {
        if (job.source.isEmpty()) {
            if (OpResult r = makeFolder(job.destination); !r)
                return r;
            continue;
        }
        ++state.fileNumber;
        state.source = job.source;
        state.destination = job.destination;
        if (OpResult r = makeFolder(QFileInfo(job.destination).absolutePath()); !r)
            return r;
        // Mostly a new name: one look at it tells, and nothing more is asked
        // of it; where the copy writes under the name, creating it tells.
        struct stat existing {};
        const auto taken = [&] {
            existing = {};
            return !(::lstat(native(job.destination).constData(), &existing) != 0 && errno == ENOENT);
        };
        const bool free = copier.writesUnderName() || !taken();
        const qint64 before = state.bytesDone;
        Outcome outcome = free ? copier.copy(job, nullptr) : Outcome::Taken;
        if (outcome == Outcome::Taken) {
            if (free)
                (void)taken(); // found taken at the create
            if (sameFile(job.source, job.destination))
                outcome = Outcome::Taken; // the file itself: nothing to copy
            else
                outcome = copier.copy(job, &existing); // replaced once the copy is whole
        }
        switch (outcome) {
        case Outcome::Taken:
            state.bytesDone += job.size;
            if (progress && !progress(state))
                return flushed(OpResult::cancelled());
            continue;
        case Outcome::Done: placed << job.destination; break;
        case Outcome::Stopped: return flushed(OpResult::cancelled());
        case Outcome::Failed: return fileFailure(copier.failed.path, copier.failed.number);
        }
        // A file that grew or shrank since it was measured keeps the total honest.
        state.bytesDone = before + job.size;
        if (job.size == 0 && progress && !progress(state))
            return flushed(OpResult::cancelled());
    }
    return flushed(OpResult::ok());
}

OpResult pairsFromLists(QString& sources, QString& destinations, QList<CopyPair>* pairs)
{
    if (sources.startsWith(QLatin1Char('|')))
        sources.remove(0, 1);
    if (destinations.startsWith(QLatin1Char('|')))
        destinations.remove(0, 1);
    const QStringList from = sources.split(QLatin1Char('|'));
    const QStringList to = destinations.split(QLatin1Char('|'));
    pairs->clear();
    if (sources.isEmpty() && destinations.isEmpty())
        return OpResult::ok();
    if (from.size() != to.size())
        return OpResult::failed(
            LeggiStringaLingua("9011140", {QString::number(from.size()), QString::number(to.size())}), EINVAL);
    for (qsizetype i = 0; i < from.size(); ++i)
        pairs->append({from[i], to[i]});
    return OpResult::ok();
}
