#include "projects/WorkingCopy.h"

#include "projects/CardNamedFiles.h"
#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "shell/FileLookup.h"
#include "shell/Ini.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"
#include "shell/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>

namespace {

const QString kJournalSuffix = QStringLiteral("-journal");

OpResult noProject()
{
    return OpResult::failed(LeggiStringaLingua("9011130"), EINVAL);
}

// The entries of `folder` named `name` or `name`-journal in any letter case.
QStringList spellingsWithJournal(const QString& folder, const QString& name)
{
    QStringList out;
    const QString journal = name + kJournalSuffix;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0 || e.compare(journal, Qt::CaseInsensitive) == 0)
            out << AggiungiBackslash(folder) + e;
    return out;
}

OpResult removeFile(const QString& path)
{
    if (sysUnlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return OpResult::ok();
    return fileFailure(path, errno);
}

} // namespace

WorkingCopy::WorkingCopy(const QString& projectFolder, EditorDatabase which)
    : m_folder(projectFolder.isEmpty() ? QString() : AggiungiBackslash(projectFolder)), m_which(which)
{
}

QString WorkingCopy::masterPath() const
{
    if (m_folder.isEmpty())
        return {};
    return resolveNoCase(m_folder + (m_which == EditorDatabase::Playlist ? kPlaylistDatabase : kSchedulerDatabase));
}

QString WorkingCopy::path() const
{
    if (m_folder.isEmpty())
        return {};
    return m_folder + (m_which == EditorDatabase::Playlist ? kPlaylistWorkingCopy : kSchedulerWorkingCopy);
}

OpResult WorkingCopy::make(const CopyProgressFn& progress, bool* droppedUnsavedWork) const
{
    if (droppedUnsavedWork)
        *droppedUnsavedWork = false;
    if (m_folder.isEmpty())
        return noProject();
    const QString master = masterPath();
    if (!QFileInfo(master).isFile()) {
        return OpResult::failed(LeggiStringaLingua("9011121", {QDir::toNativeSeparators(master)}), ENOENT);
    }
    {
        // A foreign file (an Access database from an old card) is named as it is,
        // not as the working copy the editor would fail to open.
        ProjectDatabase check;
        if (OpResult r = check.open(master); !r)
            return r;
        if (OpResult r = check.close(); !r)
            return r;
    }
    // The save gives the card names out again: a row that reaches its audio
    // through its card name must name that file as its own before the copy is
    // made, or its name would find another row's audio.
    if (OpResult r = readBackCardNamedFiles(m_folder); !r)
        return r;
    // Every editor removes its copy when it closes, so one that is still here
    // was left by a run that ended without closing the editor. A copy holding
    // just what the master holds (a save that had put it in place) loses nothing.
    const QStringList stale = spellingsWithJournal(m_folder, EstraiNomeFile(path()));
    const bool unsaved = !stale.isEmpty() && !(stale.size() == 1 && sameFileBytes(stale.first(), master));
    if (OpResult r = discard(); !r)
        return r;
    if (droppedUnsavedWork)
        *droppedUnsavedWork = unsaved;

    const OpResult copied = copyPairs({{master, path()}}, progress);
    if (!copied)
        (void)discard(); // the copy's failure is the news; what stays goes at the next make()
    return copied;
}

OpResult WorkingCopy::checkCommit() const
{
    if (m_folder.isEmpty())
        return noProject();
    const QString working = path();
    if (!QFileInfo(working).isFile())
        return OpResult::failed(LeggiStringaLingua("9011131", {QDir::toNativeSeparators(working)}), ENOENT);
    if (QFileInfo::exists(working + kJournalSuffix))
        return OpResult::failed(LeggiStringaLingua("9011132", {QDir::toNativeSeparators(working)}), EBUSY);
    const QString master = masterPath();
    const QFileInfo masterInfo(master);
    if (masterInfo.exists() && !masterInfo.isFile())
        return fileFailure(master, EISDIR);
    return OpResult::ok();
}

OpResult WorkingCopy::addTo(FileSet& files) const
{
    if (OpResult r = checkCommit(); !r)
        return r;
    const QString working = path();
    const QString master = masterPath();
    QByteArray bytes;
    if (!readWholeFile(working, &bytes))
        return fileFailure(working, errno ? errno : EIO);
    if (OpResult r = files.add(master, bytes); !r)
        return failureAbout(master, r);
    return OpResult::ok();
}

OpResult WorkingCopy::discard() const
{
    if (m_folder.isEmpty())
        return noProject();
    const QString name = EstraiNomeFile(path());
    for (const QString& file : spellingsWithJournal(m_folder, name))
        if (OpResult r = removeFile(file); !r)
            return r;
    return OpResult::ok();
}

EditorCommit commitEditorSave(ProjectDatabase& db, const WorkingCopy& copy, SaveMarker marker,
                              const std::function<OpResult(FileSet&)>& addFiles)
{
    EditorCommit out;
    const QString folder = EstraiPercorso(copy.path());
    const bool markedBefore = isSaveMarked(folder, marker);
    FileSet files;
    files.flushWholeFileSystems(); // also takes the marker to the disk before the first file is replaced
    out.result = markSave(folder, marker, true);
    if (out.result)
        out.result = db.close();
    if (out.result)
        out.result = copy.addTo(files);
    if (out.result) {
        // Lists that cannot be written now leave the master to be saved alone.
        out.files = addFiles ? addFiles(files) : OpResult::ok();
        if (!out.files) {
            files.discard();
            files.flushWholeFileSystems();
            out.result = copy.addTo(files);
        }
    }
    int placed = 0;
    if (out.result) {
        const OpResult committed = files.commit(&placed);
        if (placed > 0 && !committed && out.files)
            out.files = committed; // the master is in place, what came after it is not
        else if (!committed)
            out.result = committed;
    }
    if (out.result) {
        // The master is in place; a working copy that cannot go now goes at the next opening.
        (void)copy.discard();
        if (out.files)
            (void)unmarkSave(folder, marker); // a marker left only has the files written again
        return out;
    }
    // The old files agree with the old master; a marker that cannot go only
    // has them written again.
    out.files = OpResult::ok();
    if (!markedBefore)
        (void)unmarkSave(folder, marker);
    if (!db.isOpen())
        out.reopen = db.open(copy.path());
    return out;
}
