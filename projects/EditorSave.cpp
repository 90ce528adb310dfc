#include "projects/EditorSave.h"

#include "projects/ProjectDatabase.h"
#include "projects/WorkingCopy.h"
#include "shell/Language.h"

#include <QFileInfo>

#include <cerrno>

OpResult beginEditorSave(const ProjectDatabase& db, const WorkingCopy& copy, const QString& projectFolder,
                         const char* notOpenKey)
{
    if (projectFolder.isEmpty() || !QFileInfo(projectFolder).isDir())
        return OpResult::failed(LeggiStringaLingua("9011162"), ENOENT);
    if (!db.isOpen() || QFileInfo(db.filePath()).canonicalFilePath() != QFileInfo(copy.path()).canonicalFilePath())
        return OpResult::failed(LeggiStringaLingua(notOpenKey), EBADF);
    // What a crash left of earlier writes here only takes room (a copy's part,
    // a whole-file write's or a commit's temporary file), and the copies of a
    // save that was killed are nobody's. A project save's file that cannot
    // be put in place is that save's to tell, at the next opening or card write.
    (void)removeSaveLeftovers(projectFolder);
    return OpResult::ok();
}

bool askToGather(bool anything, const EditorSaveHooks& hooks, EditorSaveResult& out)
{
    if (anything) {
        out.gatherAsked = true;
        out.gatherAnswer = hooks.askGather && hooks.askGather();
    }
    return out.gatherAnswer;
}

OpResult gatherForSave(ProjectDatabase& db, const QString& projectFolder, const QList<Mp3Row>& rows,
                       const CopyProgressFn& progress, EditorSaveResult& out, const GatherOptions& options)
{
    // The copies reach the disk with the commit's one flush (commitEditorSaveAndWrite).
    GatherOptions later = options;
    later.flushedByCaller = true;
    const OpResult r = gatherMp3Files(db, projectFolder, rows, progress, &out.gather, later);
    if (r.isFailed())
        return r;
    out.gatherStopped = r.isCancelled();
    return OpResult::ok();
}

OpResult commitEditorSaveAndWrite(ProjectDatabase& db, const WorkingCopy& copy, SaveMarker marker,
                                  const QList<Mp3Row>& gathered, const std::function<OpResult(FileSet&)>& addFiles,
                                  EditorSaveResult& out)
{
    const EditorCommit commit = commitEditorSave(db, copy, marker, addFiles);
    if (!commit.ok()) {
        out.reopen = commit.reopen;
        if (commit.reopen)
            (void)undoGathering(db, gathered, &out.gather); // on failure the copies stay and the rows name them
        return commit.result;
    }
    out.files = commit.files;
    return OpResult::ok();
}
