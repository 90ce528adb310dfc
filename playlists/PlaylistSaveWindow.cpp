#include "playlists/PlaylistSaveWindow.h"

#include "playlists/PlaylistReport.h"
#include "playlists/PlaylistSave.h"
#include "playlists/PlaylistSaveMessages.h"
#include "shell/DesktopOpen.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"
#include "shell/report/HtmlReport.h"
#include "shell/windows/BusyWindow.h"
#include "shell/windows/MessageDialog.h"
#include "shell/windows/frmProgress.h"

namespace {

bool g_running = false;

QString okButton() { return LeggiStringaLingua(QStringLiteral("0140022")); }

// The stages of the save on the progress window.
class ProgressView {
public:
    bool show(const PlaylistSaveProgress& p)
    {
        frmProgress& f = frmProgress::instance();
        if (p.stageKey != m_stage) {
            m_stage = p.stageKey;
            f.ImpostaOperazione(LeggiStringaLingua(p.stageKey));
            // A Cancel clicked before the files are copied is not meant for them.
            if (p.stageKey == kSaveStageExport)
                state().answers.AnnullaOperazione = false;
        }
        const bool counting = p.fileCount > 0;
        f.ProgMax = counting ? p.fileCount : p.maximum;
        f.TotFile = p.fileCount;
        const int position = counting ? p.fileNumber : p.position;
        if (position > 0) {
            f.Progresso(position - 1);
            f.Step(counting ? p.fileNumber : 0);
        } else {
            f.Progresso(0);
        }
        letEventsRun();
        return !state().answers.AnnullaOperazione;
    }

private:
    QString m_stage;
};

// The copy question, with the progress window out of its way.
bool askGather()
{
    frmProgress& f = frmProgress::instance();
    f.hide();
    const bool yes = ChiediSiNo(LeggiStringaLingua(QStringLiteral("0050019")),
                                LeggiStringaLingua(QStringLiteral("0050020")) + QLatin1Char('\n') +
                                    LeggiStringaLingua(QStringLiteral("0050023"))) == 1;
    f.show();
    letEventsRun();
    return yes;
}

} // namespace

bool salvataggioPlaylistInCorso() { return g_running; }

bool eseguiSalvataggioPlaylist(Form& editor, ProjectDatabase& db, const QString& projectFolder,
                               const PlaylistExportKind& kind)
{
    if (g_running)
        return false;
    PlaylistSaveResult result;
    {
        const BusyWindow busy(editor, g_running);
        Clessidra clessidra;
        frmProgress& progress = frmProgress::instance();
        progress.ProgMax = 4;
        progress.show();
        ProgressView view;
        PlaylistSaveHooks hooks;
        hooks.progress = [&](const PlaylistSaveProgress& p) { return view.show(p); };
        hooks.askGather = askGather;
        result = savePlaylists(db, projectFolder, kind, hooks);
        progress.unload();
    }
    const PlaylistSaveMessage message =
        result.isOk() ? playlistSaveNoticeMessage(result) : playlistSaveFailureMessage(result);
    if (!message.text.isEmpty())
        MostraAvviso(message.title, message.text, okButton(), message.error);
    return result.isOk();
}

void mostraReportPlaylist(ProjectDatabase& db, const QString& projectFolder, const PlaylistExportKind& kind)
{
    OpResult written;
    {
        Clessidra clessidra;
        written = CreaReportPlaylist(db, projectFolder, kind);
    }
    if (!written) {
        MostraAvviso(LeggiStringaLingua(QStringLiteral("0050008")),
                     messageWithErrorNumber(LeggiStringaLingua(QStringLiteral("0050083")), written), okButton(), true);
        return;
    }
    openWithDesktop(reportFilePath(projectFolder, kPlaylistReportName));
}
