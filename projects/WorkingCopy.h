#pragma once
#include "projects/SaveMarker.h"
#include "shell/FileCopy.h"
#include "shell/Result.h"

#include <QString>
#include <functional>

class FileSet;

// The playlist and schedule editors never edit their project's database: they
// edit a working copy beside it (tmpPlaylist.mdb, tmpScheduler.mdb), which a
// Save commits and a Cancel discards.
enum class EditorDatabase { Playlist, Scheduler };

class WorkingCopy {
public:
    // `projectFolder` without or with its trailing separator. An empty folder
    // is refused by every operation (it would mean the root folder).
    WorkingCopy(const QString& projectFolder, EditorDatabase which);

    // The master (playlist.mdb / scheduler.mdb): the existing file found
    // without regard to case (a card may hold PLAYLIST.MDB), else the
    // program's own spelling.
    QString masterPath() const;
    // The working copy, always under the one spelling the program writes.
    QString path() const;

    // Copies the master to the working copy through the copy engine. Refused
    // when the master is missing or is not a database of this program, and
    // when a project never read back cannot be (readBackCardNamedFiles,
    // CardNamedFiles.h: done first, for every database of the project); a stale
    // working copy (any letter case) and its journal are removed first, since
    // SQLite would replay an old journal into the fresh copy. On a failed or
    // cancelled copy no working copy is left, so no editor opens on part of
    // one. A refused master leaves an old working copy as it was: after a
    // crash it may be the only copy of the user's work. `droppedUnsavedWork`
    // tells whether a stale working copy that differed from the master (edits
    // a run ended with unsaved) was replaced.
    OpResult make(const CopyProgressFn& progress = {}, bool* droppedUnsavedWork = nullptr) const;

    // Puts the working copy in the master's place as part of a save that
    // puts the master in place together with the files made from it: the
    // working copy's bytes are added to `files` (FileSet, SafeWrite.h) under
    // the master's name, so the master is never deleted first and a failed
    // set leaves it as it was. Close every connection to the working copy
    // first. Refused without a project or a working copy, while the working
    // copy has a journal (a connection still open or a change cut short: the
    // file alone would then be inconsistent) and where a folder stands at the
    // master's name. Once the set is committed, discard() the working copy.
    OpResult addTo(FileSet& files) const;

    // Removes the working copy (any letter case) and its journal; nothing
    // there is fine.
    OpResult discard() const;

private:
    // What addTo checks first: a project, a working copy with no journal,
    // and no folder where the master goes.
    OpResult checkCommit() const;

    QString m_folder; // with its trailing separator; "" when none was given
    EditorDatabase m_which;
};

class ProjectDatabase;

// How the end of an editor's save went.
struct EditorCommit {
    OpResult result; // Ok: the working copy is the master now and `db` is closed
    // After a failed commit: Ok when `db` is open on the working copy again,
    // else why it is not (the editor cannot go on; nothing more is written).
    OpResult reopen;
    // After a commit: why the files made from the saved database could not be
    // put in place, else Ok. The save stands; its marker stays, so they are
    // made again before anything reads them.
    OpResult files;
    bool ok() const { return result.isOk(); }
};

// The end of an editor's save: the save's `marker` put in place, `db` (the
// editor's connection to `copy`) closed, then the working copy and the files
// `addFiles` adds (the lists and reports made from it) written beside their
// places, all flushed at once together with whatever else was written on
// that file system (the marker, the save's gathered copies), and put in place, the master
// first; the marker goes once all are in place. On failure the master is as
// it was, a marker this call put there is gone again, and `db` is open on the
// working copy again.
EditorCommit commitEditorSave(ProjectDatabase& db, const WorkingCopy& copy, SaveMarker marker,
                              const std::function<OpResult(FileSet&)>& addFiles);
