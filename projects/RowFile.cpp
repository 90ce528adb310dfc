#include "projects/RowFile.h"

#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "projects/ProjectLoader.h"
#include "projects/RowSet.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"
#include "shell/mp3info/Mp3Info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

#include <sys/stat.h>

namespace {

// An identity has a line of its own after its folder's: a reader of an older
// version takes the lines that are absolute paths and skips the rest.
const QByteArray kIdentityKey = QByteArrayLiteral("Identity=");

QString canonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QString() : AggiungiBackslash(canonical);
}

// True when `folder` holds the project that was saved there as the asking
// project's list says: that project lists the folder under the same identity.
// Two lists of an older version (no identity on either side) cannot tell
// more, so they count as one project, as they did. A project that lists the
// folder otherwise, or not at all, was made or put there since.
bool holdsProjectSavedThere(const QString& folder, const QString& identity)
{
    if (!holdsProject(folder))
        return false;
    for (const ListedFolder& listed : projectFolderList(folder))
        if (listed.folder == folder)
            return listed.identity == identity;
    return false;
}

} // namespace

ProjectFiles::ProjectFiles(const QString& projectFolder, bool withWorkingCopies)
    : m_index(projectFolder), m_canonical(canonicalFolder(projectFolder)), m_withWorkingCopies(withWorkingCopies)
{
    for (const ListedFolder& listed : projectFolderList(projectFolder))
        m_identityOf.insert(listed.folder, listed.identity);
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
    // A folder on the list that holds the project saved there is the
    // original of a copy: its files are its own. Any other project there was
    // made or put in this one's old place since it moved.
    if (!ours) {
        const auto listed = m_identityOf.constFind(asFolder);
        if (listed != m_identityOf.cend())
            ours = !holdsProjectSavedThere(asFolder, *listed);
    }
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
    if (const QString card = cardNamedFile(row.alias); !card.isEmpty()) {
        out.inProject = true;
        out.byCardName = true;
        out.path = card;
    }
    return out;
}

QString ProjectFiles::cardNamedFile(const QString& alias) const
{
    // A card name is given by position: the project file of that name may be
    // another row's own file (chosen there, or a card file a row was pointed
    // at before a reorder gave the names again). Such a file is never lent.
    if (!listsFolders() && isPlainFileName(alias) && m_index.hasFile(alias) && !isNamedByARow(m_index.entry(alias)))
        return m_index.path(alias);
    return {};
}

bool ProjectFiles::isNamedByARow(const QString& entry) const
{
    if (!m_namedByRows) {
        m_namedByRows.emplace();
        // The editors' working copies too: an editor's rows are there until it saves. A
        // working copy that cannot be read is one no editor has open (each makes its own).
        for (const QString& name : {kInputsDatabase, kPlaylistDatabase, kSchedulerDatabase, kPlaylistWorkingCopy,
                                    kSchedulerWorkingCopy}) {
            const bool workingCopy = name == kPlaylistWorkingCopy || name == kSchedulerWorkingCopy;
            if (!m_index.contains(name) || (workingCopy && !m_withWorkingCopies))
                continue;
            ProjectDatabase db;
            RowSet rows;
            if (!db.open(m_index.path(name), ProjectDatabase::Access::ReadOnly) ||
                !rows.open(db, QStringLiteral("SELECT [FileName],[FilePath] FROM [List]"))) {
                m_rowsUnreadable = m_rowsUnreadable || !workingCopy;
                continue;
            }
            for (int i = 0; i < rows.rowCount(); ++i) {
                const QString fileName = rows.value(i, 0).toString();
                if (isPlainFileName(fileName) && isProjectFolder(rows.value(i, 1).toString()))
                    if (const QString named = m_index.entry(fileName); !named.isEmpty())
                        m_namedByRows->insert(named);
            }
        }
    }
    return m_rowsUnreadable || m_namedByRows->contains(entry);
}

QList<ListedFolder> projectFolderList(const QString& projectFolder)
{
    QList<ListedFolder> out;
    if (projectFolder.isEmpty())
        return out;
    QFile file(resolveNoCase(AggiungiBackslash(projectFolder) + kProjectFoldersFile));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    bool awaitsIdentity = false; // an identity belongs to the folder line right before it
    QSet<QString> seen;          // a folder listed twice keeps its first line
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith(kIdentityKey)) {
            if (awaitsIdentity)
                out.last().identity = QString::fromUtf8(line.mid(kIdentityKey.size())).trimmed();
            awaitsIdentity = false;
            continue;
        }
        const QString folder = QString::fromUtf8(line);
        awaitsIdentity = false;
        if (!QDir::isAbsolutePath(folder))
            continue;
        const QString listed = AggiungiBackslash(folder);
        awaitsIdentity = !seen.contains(listed);
        if (awaitsIdentity) {
            seen.insert(listed);
            out.append({listed, {}});
        }
    }
    return out;
}

QStringList projectFoldersSavedIn(const QString& projectFolder)
{
    QStringList out;
    for (const ListedFolder& listed : projectFolderList(projectFolder))
        out << listed.folder;
    return out;
}

namespace {

QByteArray listBytes(const QList<ListedFolder>& folders)
{
    QByteArray bytes;
    for (const ListedFolder& listed : folders) {
        bytes += listed.folder.toUtf8() + "\r\n";
        if (!listed.identity.isEmpty())
            bytes += kIdentityKey + listed.identity.toUtf8() + "\r\n";
    }
    return bytes;
}

// A folder joins a list under an identity of its own; one that was listed
// without (by an older version) never gets one later, or copies made before
// would no longer know the project saved there.
ListedFolder newlyListed(const QString& folder)
{
    return {AggiungiBackslash(folder), QUuid::createUuid().toString(QUuid::Id128)};
}

OpResult writeProjectFolders(const QString& projectFolder, const QList<ListedFolder>& folders, bool unflushed = false)
{
    const QString file = AggiungiBackslash(projectFolder) + kProjectFoldersFile;
    if (folders.isEmpty())
        return QFile::remove(file) || !QFile::exists(file) ? OpResult::ok()
                                                           : OpResult::failed(systemErrorText(EACCES), EACCES);
    const QByteArray bytes = listBytes(folders);
    return unflushed ? writeFileUnflushed(file, bytes) : writeFileSafely(file, bytes);
}

bool lists(const QList<ListedFolder>& folders, const QString& folder)
{
    return std::any_of(folders.cbegin(), folders.cend(), [&](const ListedFolder& listed) { return listed.folder == folder; });
}

} // namespace

QByteArray newProjectFolderList(const QString& folder)
{
    return listBytes({newlyListed(folder)});
}

OpResult recordProjectFolder(const QString& projectFolder, bool afresh, bool* added, bool flushedByCaller)
{
    if (added)
        *added = false;
    const QString here = AggiungiBackslash(projectFolder);
    QList<ListedFolder> folders = afresh ? QList<ListedFolder>() : projectFolderList(projectFolder);
    if (!afresh && lists(folders, here))
        return OpResult::ok();
    // A list that named no folder, lost to a crash, names none again.
    const bool unflushed = flushedByCaller && !afresh && folders.isEmpty();
    folders << newlyListed(here);
    const OpResult r = writeProjectFolders(projectFolder, folders, unflushed);
    if (added)
        *added = r.isOk();
    return r;
}

OpResult forgetProjectFolder(const QString& projectFolder)
{
    QList<ListedFolder> folders = projectFolderList(projectFolder);
    const QString here = AggiungiBackslash(projectFolder);
    if (!folders.removeIf([&](const ListedFolder& listed) { return listed.folder == here; }))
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
