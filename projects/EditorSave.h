#pragma once
#include "projects/GatherMp3.h"
#include "projects/SaveMarker.h"
#include "shell/Result.h"
#include "shell/WorkProgress.h"

#include <QString>
#include <functional>

class FileSet;
class ProjectDatabase;
class WorkingCopy;

// What the two editors' saves (the playlists', the schedule's) share: their
// result, what they ask of the window, and the steps they take alike.

// What the window gives the save.
struct EditorSaveHooks {
    // Told of every stage and every counted step. Returning false stops the
    // gathering of MP3 files; the save itself goes on and commits (the other
    // stages are short and are not cut in half).
    WorkProgressFn progress;
    // The copy question, asked once and only when there are files to gather:
    // true gathers them into the project folder. No answer counts as No.
    std::function<bool()> askGather;

    // Tells `progress` of `p`: false when it asks to stop.
    bool report(const WorkProgress& p) const { return !progress || progress(p); }
};

// What an editor's save did: Ok (saved), or Failed with what failed (never
// Cancelled).
struct EditorSaveResult : WorkResult {
    // Saved, but the files made from the saved database (lists, PALIN.TXT,
    // the report) could not be written: why. They are written again from the
    // saved database at the editor's next opening or the next card write.
    OpResult files;
    // After a failed commit: why the working copy could not be opened again
    // (the editor cannot go on), else Ok.
    OpResult reopen;
    bool gatherAsked = false;
    bool gatherAnswer = false;
    bool gatherStopped = false; // the user stopped the gathering; files copied before it are used
    GatherReport gather;        // files copied, rows repointed, files left where they were
};

// The first step of a save: the project folder is there and `db` is the
// editor's connection to `copy` (else a failure with `notOpenKey`'s text);
// then the program's temporary files a crash left in the folder go (one that
// cannot go now goes at the next save).
OpResult beginEditorSave(const ProjectDatabase& db, const WorkingCopy& copy, const QString& projectFolder,
                         const char* notOpenKey);

// The copy question: asked through `hooks` only when `anything` is to be
// gathered; `out` records that it was asked and the answer.
bool askToGather(bool anything, const EditorSaveHooks& hooks, EditorSaveResult& out);

// The gathering of `rows`' files into the project folder (GatherMp3.h). A
// stop through `progress` keeps what arrived (out.gatherStopped); only a
// failure comes back as one. The copies are not waited for: they reach the
// disk with commitEditorSaveAndWrite's flush, before any saved row names them.
OpResult gatherForSave(ProjectDatabase& db, const QString& projectFolder, const QList<Mp3Row>& rows,
                       const CopyProgressFn& progress, EditorSaveResult& out, const GatherOptions& options = {});

// The end of a save: the working copy committed under the save's marker
// together with the files made from the saved database, which `addFiles`
// adds (commitEditorSave), and the files gathered before flushed with them.
// A failed commit comes back as the failure, with out.reopen telling whether
// `db` is open on the working copy again; then nothing was saved, so the
// files gathered from `gathered` are taken back (when the working copy is
// open again: without it the rows cannot be, and the copies they name stay
// with them). Files that could not be put in place are out.files; the save
// stands and the marker stays, so the files are written again later.
OpResult commitEditorSaveAndWrite(ProjectDatabase& db, const WorkingCopy& copy, SaveMarker marker,
                                  const QList<Mp3Row>& gathered, const std::function<OpResult(FileSet&)>& addFiles,
                                  EditorSaveResult& out);
