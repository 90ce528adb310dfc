#include "playlists/PlaylistSaveWindow.h"

#include "playlists/PlaylistReport.h"
#include "playlists/PlaylistSave.h"
#include "playlists/PlaylistSaveMessages.h"
#include "shell/DesktopOpen.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"
#include "shell/report/HtmlReport.h"
#include "shell/windows/LongWork.h"
#include "shell/windows/MessageDialog.h"

bool runPlaylistSave(Form& editor, bool& busy, ProjectDatabase& db, const WorkingCopy& wc,
                     const PlaylistSaveRequest& request)
{
    PlaylistSaveResult result;
    const bool ran = runWithProgress(
        editor,
        [&](LongWork& work) {
            bool exporting = false;
            EditorSaveHooks hooks;
            hooks.progress = [&](const WorkProgress& p) {
                // A Cancel clicked before the files are copied is not meant for them.
                if (p.stageKey == kSaveStageExport && !exporting) {
                    exporting = true;
                    work.forgetStop();
                }
                return work.report(p);
            };
            hooks.askGather = [&work] {
                return work.askYesNo(LeggiStringaLingua("0050019"),
                                     LeggiStringaLingua("0050020") + QLatin1Char('\n') + LeggiStringaLingua("0050023"));
            };
            result = savePlaylists(db, wc, request, hooks);
        },
        &busy);
    if (!ran)
        return false;
    const PlaylistSaveMessage message =
        result.isOk() ? playlistSaveNoticeMessage(result) : playlistSaveFailureMessage(result);
    if (!message.text.isEmpty())
        showNotice(message.title, message.text, okButtonText(), message.error);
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
    openWithDesktop(reportFilePath(projectFolder, kPlaylistReportName));
}
