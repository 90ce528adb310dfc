#pragma once
#include "projects/ProjectDatabase.h"
#include "projects/WorkingCopy.h"
#include "schedules/ScheduleGridModels.h"
#include "shell/windows/Form.h"

#include <QPointer>
#include <QTime>
#include <cstdint>

class ClickableLabel;
class ImageList;
class Mp3ChooserPanel;
class QAction;
class QFrame;
class QLineEdit;
class QTableView;
class ScheduleStore;
struct Mp3Reading;

// The schedule editor (window 014): the segments of the project's daily
// schedule with their start times and up to eight spots each, an MP3 chooser,
// spot previews, the report and the save. It works on a working copy of
// scheduler.mdb made when it loads; only the save puts it back, so Cancel and
// the close box discard every edit.
class frmPalinsesto final : public Form {
    Q_OBJECT
public:
    static frmPalinsesto& instance();

    // Opens the editor on a working copy of the current project's
    // scheduler.mdb, with `caller` to show again when it closes. When the
    // working copy cannot be made or opened the user is told why and the
    // editor does not open (false).
    static bool openFor(Form* caller);

    // Shown again, not modal, when the editor closes; the player configuration
    // window sets it before showing the editor. Cleared by the unload.
    Form* frmDaMostrare = nullptr;

    // The editor's state, as the load sets it.
    int16_t NumScheduler = 0;   // schedule number: 0, the daily schedule
    int16_t MaxSegmenti = 60;   // shown in the segment-limit notice
    bool Mp3Valido = false;     // the file chosen now passed the player's acceptance rule
    int32_t IDSegmento = 0;     // ID of the selected segment; 0 when none

    // Reloads the segment list and selects segment `id` (the first one for
    // id <= 0; none when `id` is not listed).
    void CaricaSegmenti(int32_t id);
    void AggiornaVociInElenco();
    // The selected segment's start, spots and slot buttons.
    void grdSegmenti_RowColChange();
    void AggiornaPulsantiSpot();
    void tmrAggiornaLayout_Timer();

    void picAggiungiSegmento_Click();
    void picCopiaSegmento_Click();
    void mnuDuplicaRiga_Click();
    void picRimuoviSegmento_Click();

    void txtMin_GotFocus();
    void txtMin_LostFocus();
    void SalvaOraInizio();

    void picAggiungiSpot_Click(int index);
    void picRimuoviSpot_Click(int index);
    void UpDownFile_DownClick(int index);
    void UpDownFile_UpClick(int index);
    void picStop_Click(int index);
    void picPlay_Click(int index);
    void cmdStopFileSx_Click();

    void picSave_Click();
    void picReport_Click();
    void picAnnulla_Click();

    // The database of the working copy (tests look at it).
    ProjectDatabase& database() { return m_db; }

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    bool onQueryUnload(UnloadMode mode) override;
    void onUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmPalinsesto();

    OpResult openWorkingCopy();
    ScheduleStore store();
    bool segmentSelected() const;
    void showTimeBoxes(const QTime& start);
    void storePendingMinutes();
    void VerificaOraDuplicata(const QTime& ora, qint64 id);
    // A failed change of the working copy: what failed, with its number.
    void showChangeFailure(const QString& key, const OpResult& r);
    void showSpotLimit();
    void moveSpot(int index, bool down);
    void onFileJudged(const Mp3Reading& reading);
    void resetSlotPictures();

    Control<QTableView> grdSegmenti;
    Control<QAction> mnuDuplicaRiga;
    Control<ClickableLabel> lblVociInElenco;
    Control<QFrame> picDettaglio;
    Control<QLineEdit> txtOre;
    Control<QLineEdit> txtMin;
    Control<QTableView> grdDettaglio;
    Control<ImageList> imgListSmall;
    // The slot rows, by slot 0..7.
    ControlArray<ClickableLabel> picAggiungiSpot;
    ControlArray<ClickableLabel> picRimuoviSpot;
    ControlArray<QFrame> UpDownFile;
    ControlArray<ClickableLabel> UpDownFileUp;
    ControlArray<ClickableLabel> UpDownFileDown;
    ControlArray<ClickableLabel> picStop;
    ControlArray<ClickableLabel> picPlay;
    Control<QFrame> picFraDay;

    ProjectDatabase m_db;
    WorkingCopy m_workingCopy{QString(), EditorDatabase::Scheduler};
    // Of the last opening: the files of a save cut short not written again
    // (why), and a working copy with unsaved edits replaced.
    OpResult m_interruptedSave;
    bool m_droppedUnsavedWork = false;
    SegmentGridModel m_segments;
    SpotGridModel m_spots;
    QPointer<Mp3ChooserPanel> m_chooser;
    bool m_busy = false;         // a save runs: no other input
    bool m_leavingMinutes = false;
    int m_minuteBoxLeft = 0;     // times the minute box was left
};
