/*
 * Connects the playlist save and report to the user interface. runPlaylistSave runs savePlaylists
 * inside runEditorSave with this editor's gather-question keys, then shows the notice on success
 * or the failure message. showPlaylistReport writes the report under a busy cursor, then either
 * opens it on the desktop or tells the user it failed.
 */
#include "playlists/PlaylistSaveWindow.h"

#include "playlists/PlaylistReport.h"
#include "playlists/PlaylistSave.h"
#include "playlists/PlaylistSaveMessages.h"
#include "projects/EditorSaveWindow.h"
#include "shell/DesktopOpen.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"
#include "shell/report/HtmlReport.h"
#include "shell/windows/MessageDialog.h"

bool runPlaylistSave(Form& editor, bool& busy, ProjectDatabase& db, const WorkingCopy& wc,
                     const PlaylistSaveRequest& request)
{
    // The result is declared outside the lambda so what savePlaylists returns inside it can be
    // read after runEditorSave returns.
    PlaylistSaveResult result;
    const GatherQuestion question{
        .title = "0050019",
        .question = "0050020",
        .advice = "0050023",
        .lineBreak = "\n",
        .copyStage = kSaveStageExport, // a Cancel clicked before the files are copied is not meant for them
    };
    // When runEditorSave returns false, no message is shown and false is returned.
    if (!runEditorSave(editor, busy, question,
                       [&](const EditorSaveHooks& hooks) { result = savePlaylists(db, wc, request, hooks); }))
        return false;
    showEditorSaveMessage(result.isOk() ? playlistSaveNoticeMessage(result) : playlistSaveFailureMessage(result));
    return result.isOk();
}

void showPlaylistReport(ProjectDatabase& db, const QString& projectFolder, const PlaylistExportKind& kind)
{
    OpResult written;
    {
        BusyCursor busyCursor;
        written = CreaReportPlaylist(db, projectFolder, kind);
    }
    if (!written) {
        showNotice(LeggiStringaLingua("0050008"), messageWithErrorNumber(LeggiStringaLingua("0050083"), written),
                   okButtonText(), true);
        return;
    }
    // The page is opened by the same kPlaylistReportName that CreaReportPlaylist wrote under by
    // default.
    openWithDesktop(reportFilePath(projectFolder, kPlaylistReportName));
}
