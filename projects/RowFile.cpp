#include "projects/RowFile.h"

#include "projects/ProjectLoader.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"
#include "shell/mp3info/Mp3Info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

QString canonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QString() : AggiungiBackslash(canonical);
}

} // namespace

ProjectFiles::ProjectFiles(const QString& projectFolder)
    : m_index(projectFolder), m_savedIn(projectFoldersSavedIn(projectFolder)),
      m_canonical(canonicalFolder(projectFolder))
{
}

bool ProjectFiles::isProjectFolder(const QString& filePath) const
{
    if (filePath.isEmpty() || folder() == QString(kSep))
        return false;
    const auto known = m_known.constFind(filePath);
    if (known != m_known.cend())
        return *known;
    const QString asFolder = AggiungiBackslash(filePath);
    bool ours = asFolder == folder();
    if (!ours && QDir::isAbsolutePath(filePath) && !m_canonical.isEmpty())
        ours = canonicalFolder(filePath) == m_canonical;
    // A folder on the list that still holds a project is the original of a
    // copy (or a project made there since the move): its files are its own.
    if (!ours && m_savedIn.contains(asFolder))
        ours = !holdsProject(asFolder);
    m_known.insert(filePath, ours);
    return ours;
}

RowFile ProjectFiles::fileOf(const RowColumns& row) const
{
    RowFile out;
    const QString own = AggiungiBackslash(row.filePath) + row.fileName;
    out.shown = own;
    // No file: a notice names the row by its name as it holds it, never by a
    // path made of it (the project folder, for an empty name).
    if (!isPlainFileName(row.fileName)) {
        out.shown = row.fileName;
        return out;
    }
    if (isProjectFolder(row.filePath)) {
        out.inProject = true;
        out.shown = m_index.path(row.fileName);
        if (m_index.hasFile(row.fileName))
            out.path = out.shown;
        return out;
    }
    // A relative folder would be looked up wherever the program was started.
    struct stat st {};
    if (QDir::isAbsolutePath(row.filePath) && ::stat(QFile::encodeName(own).constData(), &st) == 0 &&
        S_ISREG(st.st_mode)) {
        out.path = own;
        return out;
    }
    if (m_savedIn.isEmpty() && isPlainFileName(row.alias) && m_index.hasFile(row.alias)) {
        out.inProject = true;
        out.path = m_index.path(row.alias);
    }
    return out;
}

QStringList projectFoldersSavedIn(const QString& projectFolder)
{
    QStringList out;
    if (projectFolder.isEmpty())
        return out;
    QFile file(resolveNoCase(AggiungiBackslash(projectFolder) + kProjectFoldersFile));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString folder = QString::fromUtf8(line.trimmed());
        if (QDir::isAbsolutePath(folder))
            out << AggiungiBackslash(folder);
    }
    return out;
}

namespace {

OpResult writeProjectFolders(const QString& projectFolder, const QStringList& folders, bool unflushed = false)
{
    const QString file = AggiungiBackslash(projectFolder) + kProjectFoldersFile;
    if (folders.isEmpty())
        return QFile::remove(file) || !QFile::exists(file) ? OpResult::ok()
                                                           : OpResult::failed(systemErrorText(EACCES), EACCES);
    QByteArray bytes;
    for (const QString& folder : folders)
        bytes += folder.toUtf8() + "\r\n";
    return unflushed ? writeFileUnflushed(file, bytes) : writeFileSafely(file, bytes);
}

} // namespace

OpResult recordProjectFolder(const QString& projectFolder, bool afresh, bool* added, bool flushedByCaller)
{
    if (added)
        *added = false;
    const QString here = AggiungiBackslash(projectFolder);
    QStringList folders = afresh ? QStringList() : projectFoldersSavedIn(projectFolder);
    if (folders.contains(here) && !afresh)
        return OpResult::ok();
    // A list that named no folder, lost to a crash, names none again.
    const bool unflushed = flushedByCaller && !afresh && folders.isEmpty();
    folders << here;
    const OpResult r = writeProjectFolders(projectFolder, folders, unflushed);
    if (added)
        *added = r.isOk();
    return r;
}

OpResult forgetProjectFolder(const QString& projectFolder)
{
    QStringList folders = projectFoldersSavedIn(projectFolder);
    if (!folders.removeAll(AggiungiBackslash(projectFolder)))
        return OpResult::ok();
    return writeProjectFolders(projectFolder, folders);
}

bool isMp3AudioFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.fileName().endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive) &&
           LeggiInfoMp3(QFile::encodeName(path).toStdString()).Valid;
}

bool isMp3AudioFile(const QString& path, struct stat* status)
{
    const bool valid = LeggiInfoMp3(QFile::encodeName(path).toStdString(), status).Valid;
    return valid && path.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive);
}
