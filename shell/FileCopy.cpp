#include "shell/FileCopy.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kBlock = 1 << 20;

std::function<int(const QString&, qint64)> g_fault;

struct Job {
    QString source;      // empty for a folder to create
    QString destination;
    qint64 size = 0;
};

struct Failure {
    int number = 0;
    QString path;
};

OpResult failure(int number, const QString& path)
{
    return OpResult::failed(QStringLiteral("%1: %2").arg(path, systemErrorText(number)), number);
}

bool hasWildcard(const QString& path)
{
    const QString name = EstraiNomeFile(path);
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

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

    OpResult add(const CopyPair& pair)
    {
        if (pair.source.isEmpty() || pair.destination.isEmpty())
            return failure(ENOENT, pair.source.isEmpty() ? pair.destination : pair.source);
        if (hasWildcard(pair.source)) {
            QString folder = EstraiPercorso(pair.source);
            if (folder.isEmpty())
                folder = QStringLiteral(".");
            folder = resolveNoCase(folder);
            if (!QFileInfo(folder).isDir())
                return failure(ENOENT, pair.source);
            m_guard = QFileInfo(pair.destination).canonicalFilePath();
            jobs << Job{QString(), pair.destination, 0};
            for (const QString& name : listMatching(folder, EstraiNomeFile(pair.source), false))
                if (OpResult r = addEntry(AggiungiBackslash(folder) + name, AggiungiBackslash(pair.destination) + name);
                    !r)
                    return r;
            return OpResult::ok();
        }
        const QString source = resolveNoCase(pair.source);
        struct stat st {};
        if (::stat(native(source).constData(), &st) != 0)
            return failure(errno, pair.source);
        m_guard = QFileInfo(pair.destination).canonicalFilePath();
        return addEntry(source, pair.destination, /*followLink=*/true);
    }

private:
    QString m_guard; // the destination folder: never copied into itself

    OpResult addEntry(const QString& source, const QString& destination, bool followLink = false)
    {
        struct stat st {};
        const bool ok = followLink ? ::stat(native(source).constData(), &st) == 0 : lstatPath(source, &st);
        if (!ok)
            return failure(errno, source);
        if (S_ISLNK(st.st_mode))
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
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

enum class Outcome { Done, Stopped, Failed };

// Copies one file into a temporary file beside the destination, then renames
// it into place; the temporary file goes on a stop or a failure.
class FileCopier {
public:
    FileCopier(const CopyProgressFn& progress, CopyProgress& state, CopyFlush flush)
        : m_progress(progress), m_state(state), m_flush(flush)
    {
    }

    Failure failed;

    Outcome copy(const Job& job)
    {
        struct stat st {};
        FdGuard in(::open(native(job.source).constData(), O_RDONLY | O_CLOEXEC));
        if (in.get() < 0 || ::fstat(in.get(), &st) != 0)
            return fail(errno, job.source);

        const QFileInfo dest(job.destination);
        if (dest.isDir() && !dest.isSymLink())
            return fail(EISDIR, job.destination);
        QByteArray temp = native(AggiungiBackslash(dest.absolutePath()) + QStringLiteral(".") + dest.fileName() +
                                 QStringLiteral(".part-XXXXXX"));
        FdGuard out(::mkostemp(temp.data(), O_CLOEXEC));
        if (out.get() < 0)
            return fail(errno, job.destination);
        m_temp = temp;
        ::fchmod(out.get(), st.st_mode & 0777); // a FAT card may refuse; the data is what matters

        const Outcome o = transfer(in.get(), out.get(), job.destination);
        if (o != Outcome::Done)
            return discard(o);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out.get(), times);
        if (m_flush == CopyFlush::EachFile && ::fsync(out.get()) != 0)
            return discard(fail(errno, job.destination));
        if (::close(out.release()) != 0)
            return discard(fail(errno, job.destination));
        if (::rename(m_temp.constData(), native(job.destination).constData()) != 0)
            return discard(fail(errno, job.destination));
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
            ::unlink(m_temp.constData());
        m_temp.clear();
        return o;
    }

    bool report() { return !m_progress || m_progress(m_state); }

    Outcome transfer(int in, int out, const QString& destination)
    {
        bool kernelCopy = true;
        qint64 written = 0;
        for (;;) {
            if (g_fault)
                if (const int err = g_fault(destination, written); err != 0)
                    return fail(err, destination);
            ssize_t n = -1;
            if (kernelCopy) {
                n = ::copy_file_range(in, nullptr, out, nullptr, kBlock, 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                              errno == EPERM || errno == ETXTBSY)) {
                    kernelCopy = false; // file systems that cannot do it: plain blocks from here on
                    continue;
                }
                if (n < 0)
                    return fail(errno, destination);
            } else {
                n = readWrite(in, out);
                if (n < 0)
                    return fail(errno, destination);
            }
            if (n == 0)
                return Outcome::Done;
            if (m_flush == CopyFlush::ByCaller)
                ::sync_file_range(out, written, n, SYNC_FILE_RANGE_WRITE); // a hint: its failure changes nothing
            written += n;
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
            const ssize_t w = ::write(out, m_buffer.constData() + done, static_cast<size_t>(got - done));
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

} // namespace

void setCopyFaultForTests(std::function<int(const QString&, qint64)> hook) { g_fault = std::move(hook); }

OpResult copyPairs(const QList<CopyPair>& pairs, const CopyProgressFn& progress, CopyFlush flush)
{
    Planner plan;
    for (const CopyPair& pair : pairs)
        if (OpResult r = plan.add(pair); !r)
            return r;

    CopyProgress state;
    state.fileCount = plan.fileCount;
    state.bytesTotal = plan.totalBytes;
    if (progress && !progress(state))
        return OpResult::cancelled();

    FileCopier copier(progress, state, flush);
    for (const Job& job : plan.jobs) {
        if (job.source.isEmpty()) {
            if (!QDir().mkpath(job.destination))
                return failure(QFileInfo(job.destination).exists() ? ENOTDIR : EACCES, job.destination);
            continue;
        }
        ++state.fileNumber;
        state.source = job.source;
        state.destination = job.destination;
        const QString folder = QFileInfo(job.destination).absolutePath();
        if (!QDir().mkpath(folder))
            return failure(QFileInfo(folder).exists() ? ENOTDIR : EACCES, folder);
        if (sameFile(job.source, job.destination)) {
            state.bytesDone += job.size;
            if (progress && !progress(state))
                return OpResult::cancelled();
            continue;
        }
        const qint64 before = state.bytesDone;
        switch (copier.copy(job)) {
        case Outcome::Done: break;
        case Outcome::Stopped: return OpResult::cancelled();
        case Outcome::Failed: return failure(copier.failed.number, copier.failed.path);
        }
        // A file that grew or shrank since it was measured keeps the total honest.
        state.bytesDone = before + job.size;
        if (job.size == 0 && progress && !progress(state))
            return OpResult::cancelled();
    }
    return OpResult::ok();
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
        return OpResult::failed(languageText("9011140", {QString::number(from.size()), QString::number(to.size())}),
                                EINVAL);
    for (qsizetype i = 0; i < from.size(); ++i)
        pairs->append({from[i], to[i]});
    return OpResult::ok();
}
