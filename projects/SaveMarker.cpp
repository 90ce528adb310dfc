#include "projects/SaveMarker.h"

#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowFile.h"
#include "projects/RowSet.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"
#include "shell/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString markerName(SaveMarker which)
{
    switch (which) {
    case SaveMarker::Playlists: return QStringLiteral(".playlist-files.pending");
    case SaveMarker::Schedule: return QStringLiteral(".schedule-files.pending");
    case SaveMarker::Project: return QStringLiteral(".project-page.pending");
    }
    return QStringLiteral(".files.pending");
}

constexpr SaveMarker kSaves[] = {SaveMarker::Playlists, SaveMarker::Schedule, SaveMarker::Project};

// The journal of the copies a save makes, beside its marker.
QString journalPath(const QString& projectFolder, SaveMarker which)
{
    QString name = markerName(which);
    name.chop(QStringLiteral(".pending").size());
    return AggiungiBackslash(projectFolder) + name + QStringLiteral(".copies");
}

OpResult syncFolder(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    const int fd = sysOpen(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fileFailure(folder, errno);
    const int synced = sysFsync(fd);
    const int err = errno;
    sysClose(fd);
    return synced == 0 ? OpResult::ok() : fileFailure(folder, err);
}

} // namespace

QString saveMarkerPath(const QString& projectFolder, SaveMarker which)
{
    if (projectFolder.isEmpty())
        return {};
    return AggiungiBackslash(projectFolder) + markerName(which);
}

bool isSaveMarked(const QString& projectFolder, SaveMarker which)
{
    const QString path = saveMarkerPath(projectFolder, which);
    return !path.isEmpty() && QFileInfo::exists(path);
}

OpResult markSave(const QString& projectFolder, SaveMarker which, bool flushedByCaller)
{
    if (projectFolder.isEmpty())
        return OpResult::failed(LeggiStringaLingua("9011130"), EINVAL);
    const QString path = saveMarkerPath(projectFolder, which);
    const int fd = sysOpen(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return fileFailure(path, errno);
    if (flushedByCaller)
        return sysClose(fd) == 0 ? OpResult::ok() : fileFailure(path, errno);
    const int synced = sysFsync(fd);
    const int err = errno;
    if (sysClose(fd) != 0 && synced == 0)
        return fileFailure(path, errno);
    if (synced != 0)
        return fileFailure(path, err);
    return syncFolder(AggiungiBackslash(projectFolder));
}

OpResult unmarkSave(const QString& projectFolder, SaveMarker which)
{
    if (projectFolder.isEmpty())
        return OpResult::failed(LeggiStringaLingua("9011130"), EINVAL);
    const QString path = saveMarkerPath(projectFolder, which);
    if (sysUnlink(QFile::encodeName(path).constData()) != 0) {
        if (errno == ENOENT)
            return OpResult::ok();
        return fileFailure(path, errno);
    }
    return OpResult::ok();
}

namespace {

// A marker that records what takes its place begins so; an older version's
// marker, or one that only asks for files to be written again, is empty.
const QByteArray kRecordHeader = "placing 1\n";
const QByteArray kPlace = "place";
const QByteArray kRemove = "remove";

// Names as bytes, any byte a Linux name may hold (a tab, a line end) kept apart.
QByteArray encodedName(const QString& name) { return QFile::encodeName(name).toPercentEncoding(); }
QString decodedName(const QByteArray& field) { return QFile::decodeName(QByteArray::fromPercentEncoding(field)); }

// A name that stays in its folder. Any other character is a Linux name's,
// but a NUL would cut the name short at the system call.
bool staysInFolder(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool inFolder(const QString& path, const QString& folder)
{
    return QDir::cleanPath(QFileInfo(path).absolutePath()) == QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

OpResult commitUnderMarker(FileSet& files, const QString& projectFolder, SaveMarker which, int* placed)
{
    if (placed)
        *placed = 0;
    if (files.isEmpty())
        return OpResult::ok();
    if (projectFolder.isEmpty()) {
        files.discard();
        return OpResult::failed(LeggiStringaLingua("9011130"), EINVAL);
    }
    QByteArray record = kRecordHeader;
    for (const FileSet::Placement& file : files.placements()) {
        if (!inFolder(file.path, projectFolder)) {
            files.discard();
            return fileFailure(file.path, EINVAL);
        }
        record += kPlace + '\t' + encodedName(EstraiNomeFile(file.path)) + '\t' +
                  encodedName(EstraiNomeFile(file.temporary)) + '\n';
    }
    for (const QString& removal : files.removals())
        if (inFolder(removal, projectFolder))
            record += kRemove + '\t' + encodedName(EstraiNomeFile(removal)) + '\n';
    // The record speaks only of whole files.
    if (OpResult r = files.flush(); !r)
        return r;
    // Where the record cannot be written no file can take its place: the
    // user hears of the first, a file they know.
    if (OpResult r = writeFileSafely(saveMarkerPath(projectFolder, which), record); !r) {
        const QString first = files.paths().constFirst();
        files.discard();
        return failureAbout(first, r);
    }
    return files.commit(placed);
}

OpResult finishPlacing(const QString& projectFolder, SaveMarker which)
{
    if (projectFolder.isEmpty())
        return OpResult::failed(LeggiStringaLingua("9011130"), EINVAL);
    const QString marker = saveMarkerPath(projectFolder, which);
    QFile file(marker);
    // A record names a few files: anything larger is no record of ours.
    constexpr qint64 kLargestRecord = 1 << 20;
    if (!QFileInfo(marker).isFile() || QFileInfo(marker).size() > kLargestRecord || !file.open(QIODevice::ReadOnly))
        return OpResult::ok();
    const QByteArray record = file.readAll();
    file.close();
    if (!record.startsWith(kRecordHeader))
        return OpResult::ok();

    const QString folder = AggiungiBackslash(projectFolder);
    QStringList placedNames;
    QStringList removals;
    QStringList folders;
    OpResult result;
    for (const QByteArray& line : record.mid(kRecordHeader.size()).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 2 && fields[0] == kRemove)
            removals << decodedName(fields[1]);
        if (fields.size() != 3 || fields[0] != kPlace)
            continue;
        const QString name = decodedName(fields[1]);
        const QString temporaryName = decodedName(fields[2]);
        if (!staysInFolder(name) || !staysInFolder(temporaryName) || !isProgramTemporaryName(temporaryName))
            continue;
        placedNames << name;
        // Only a temporary file of a whole-file write of that very name.
        const QString target = replacedFileOf(folder + name);
        const QString stem = temporaryTemplateFor(target, TemporaryKind::Write).chopped(6);
        const QString temporary = AggiungiBackslash(QFileInfo(target).absolutePath()) + temporaryName;
        if (temporary.size() != stem.size() + 6 || !temporary.startsWith(stem))
            continue;
        struct stat st {};
        const QByteArray from = QFile::encodeName(temporary);
        if (::lstat(from.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue; // it took its name before the end
        if (sysRename(from.constData(), QFile::encodeName(target).constData()) != 0) {
            result = fileFailure(target, errno);
            break; // the rest stays for a later try, in its order
        }
        if (const QString at = QFileInfo(target).absolutePath(); !folders.contains(at))
            folders << at;
    }
    if (result.isOk())
        for (const QString& name : std::as_const(removals)) {
            // Only another spelling of a name the save replaced.
            const bool twin = staysInFolder(name) && !placedNames.contains(name) &&
                              placedNames.contains(name, Qt::CaseInsensitive);
            if (twin && sysUnlink(QFile::encodeName(folder + name).constData()) != 0 && errno != ENOENT)
                result = fileFailure(folder + name, errno);
        }
    for (const QString& at : std::as_const(folders))
        if (const int synced = syncFolderEntries(at); synced != 0 && result.isOk())
            result = fileFailure(at, synced);
    return result;
}

OpResult recordSaveCopies(const QString& projectFolder, SaveMarker which, const QList<CopyPair>& copies,
                          const QList<qint64>& sourceSizes)
{
    if (projectFolder.isEmpty())
        return OpResult::failed(LeggiStringaLingua("9011130"), EINVAL);
    const bool sized = sourceSizes.size() == copies.size();
    // One line a copy: the size of its source, a tab, its name in the folder.
    QByteArray journal;
    for (qsizetype i = 0; i < copies.size(); ++i) {
        const qint64 size = sized ? sourceSizes[i] : QFileInfo(copies[i].source).size();
        journal += QByteArray::number(size) + '\t' + EstraiNomeFile(copies[i].destination).toUtf8() + '\n';
    }
    // Where the journal cannot be written no copy can be made: the user hears
    // of the first copy, the file they know.
    if (OpResult r = writeFileSafely(journalPath(projectFolder, which), journal); !r)
        return copies.isEmpty() ? r : failureAbout(copies.first().destination, r);
    return OpResult::ok();
}

OpResult forgetSaveCopies(const QString& projectFolder, SaveMarker which)
{
    if (projectFolder.isEmpty())
        return OpResult::failed(LeggiStringaLingua("9011130"), EINVAL);
    const QString path = journalPath(projectFolder, which);
    if (sysUnlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return fileFailure(path, errno);
    return OpResult::ok();
}

SaveCopiesJournal::~SaveCopiesJournal()
{
    if (m_recorded)
        (void)forgetSaveCopies(m_folder, m_which); // one left behind only has its copies looked at again
}

OpResult SaveCopiesJournal::record(const QList<CopyPair>& copies, const QList<qint64>& sourceSizes)
{
    m_recorded = true;
    return recordSaveCopies(m_folder, m_which, copies, sourceSizes);
}

namespace {

struct FileKey {
    dev_t device;
    ino_t inode;
    bool operator==(const FileKey&) const = default;
};
size_t qHash(const FileKey& k, size_t seed = 0) { return qHashMulti(seed, k.device, k.inode); }

// The files of the project folder that rows of its saved databases name; false
// when a saved database is there but cannot be read.
bool filesNamedBySavedRows(const QString& projectFolder, QSet<FileKey>* named)
{
    const ProjectFiles files(projectFolder);
    for (const QString& name : {kPlaylistDatabase, kSchedulerDatabase, kInputsDatabase}) {
        const QString database = resolveNoCase(AggiungiBackslash(projectFolder) + name);
        if (!QFileInfo::exists(database))
            continue;
        ProjectDatabase db;
        RowSet rows;
        if (!db.open(database, ProjectDatabase::Access::ReadOnly) ||
            !rows.open(db, QStringLiteral("SELECT [FileName],[FilePath],[Alias] FROM [List]")))
            return false;
        for (int i = 0; i < rows.rowCount(); ++i) {
            const RowFile file =
                files.fileOf({rows.value(i, 0).toString(), rows.value(i, 1).toString(), rows.value(i, 2).toString()});
            struct stat st {};
            if (file.inProject && !file.path.isEmpty() && ::stat(QFile::encodeName(file.path).constData(), &st) == 0)
                named->insert({st.st_dev, st.st_ino});
        }
    }
    return true;
}

} // namespace

OpResult removeUncommittedCopies(const QString& projectFolder)
{
    if (projectFolder.isEmpty())
        return OpResult::failed(LeggiStringaLingua("9011130"), EINVAL);
    QStringList journals;
    for (const SaveMarker which : kSaves)
        if (QFileInfo::exists(journalPath(projectFolder, which)))
            journals << journalPath(projectFolder, which);
    if (journals.isEmpty())
        return OpResult::ok();

    QSet<FileKey> named;
    if (!filesNamedBySavedRows(projectFolder, &named))
        return OpResult::ok(); // which copies the project keeps cannot be told now
    OpResult result;
    const QString folder = AggiungiBackslash(projectFolder);
    for (const QString& journal : std::as_const(journals)) {
        QFile file(journal);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        for (const QByteArray& line : lines) {
            const qsizetype tab = line.indexOf('\t');
            bool sized = false;
            const qint64 sourceSize = line.left(tab).toLongLong(&sized);
            const QString name = QString::fromUtf8(line.mid(tab + 1));
            if (tab < 0 || !sized || !isPlainFileName(name))
                continue; // never a path from a journal: only names in the project folder
            const QString copy = folder + name;
            struct stat st {};
            if (::lstat(QFile::encodeName(copy).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
                st.st_size > sourceSize || named.contains({st.st_dev, st.st_ino}))
                continue;
            if (sysUnlink(QFile::encodeName(copy).constData()) != 0 && errno != ENOENT && result.isOk())
                result = fileFailure(copy, errno);
        }
    }
    (void)syncFolder(folder); // the copies are gone before their journals are
    for (const QString& journal : std::as_const(journals))
        if (result.isOk() && sysUnlink(QFile::encodeName(journal).constData()) != 0 && errno != ENOENT)
            result = fileFailure(journal, errno);
    // A copy cut short by the kill left its temporary file.
    if (OpResult r = removeProgramTemporaries(projectFolder); !r && result.isOk())
        result = r;
    return result;
}

OpResult removeSaveLeftovers(const QString& projectFolder)
{
    // A file a killed save was putting in place first: its temporary file
    // looks like any other left by a crash.
    for (const SaveMarker which : kSaves)
        if (OpResult r = finishPlacing(projectFolder, which); !r)
            return r;
    (void)removeUncommittedCopies(projectFolder);
    // A save killed before it recorded any copy leaves only temporary files
    // (a whole-file write's, a commit's): nobody's, and no file to pass on.
    (void)removeProgramTemporaries(projectFolder);
    return OpResult::ok();
}

OpResult finishInterruptedSave(const QString& projectFolder, SaveMarker which, const std::function<OpResult()>& rebuild)
{
    (void)removeSaveLeftovers(projectFolder); // another save's file that cannot be placed is that save's to tell
    if (!isSaveMarked(projectFolder, which))
        return OpResult::ok();
    if (OpResult r = finishPlacing(projectFolder, which); !r)
        return r;
    return rebuild();
}
