#include "schedules/frmPalinsesto.h"

#include "projects/EditorSaveMessages.h"
#include "projects/EditorSaveWindow.h"
#include "projects/RowFile.h"
#include "schedules/ScheduleReport.h"
#include "schedules/ScheduleSave.h"
#include "schedules/ScheduleStore.h"
#include "schedules/ScheduleTimes.h"
#include "schedules/SpotSlots.h"
#include "shell/DesktopOpen.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramState.h"
#include "shell/report/HtmlReport.h"
#include "shell/windows/Builder.h"
#include "shell/windows/EditorOpening.h"
#include "shell/windows/MessageDialog.h"
#include "shell/windows/Mp3ChooserPanel.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace {

constexpr int kSlots = ScheduleLimits::SlotsPerSegment;
// Slot rows of the detail panel: the first row's top and the distance between
// rows, in twips. The spot grid's heading sits in the row above the first slot,
// so each slot row lines up with its spot.
constexpr int kSlotTop = 780;
constexpr int kSlotStep = 345;

// Why the editor cannot open on the project.
void showOpenFailure(const OpResult& r)
{
    showNotice(LeggiStringaLingua("0140000"), messageWithErrorNumber(LeggiStringaLingua("0140043"), r), okButtonText(), true);
}

QString slotName(const char* array, int index) { return arrayElementName(QLatin1String(array), index); }

// The columns share the grid's width, also after every reload of its rows.
void fitColumns(QTableView* grid)
{
    const auto fit = [grid] {
        grid->horizontalHeader()->setStretchLastSection(false);
        grid->horizontalHeader()->setMinimumSectionSize(tw(450));
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        grid->horizontalScrollBar()->setEnabled(false);
    };
    fit();
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, fit);
}

} // namespace

frmPalinsesto& frmPalinsesto::instance()
{
    static frmPalinsesto f;
    return f;
}

bool frmPalinsesto::openFor(Form* caller)
{
    frmPalinsesto& f = instance();
    const auto open = [&f] {
        const OpResult r = f.openWorkingCopy();
        return EditorOpening{r, f.m_interruptedSave, f.m_droppedUnsavedWork};
    };
    return openEditorWindow(
        f, f.frmDaMostrare, caller, open, showOpenFailure,
        {LeggiStringaLingua("0140000"), LeggiStringaLingua("0140143"), LeggiStringaLingua("0140141"), okButtonText()});
}

OpResult frmPalinsesto::openWorkingCopy()
{
    // The working copy is made anew only once no connection holds the old one.
    if (OpResult r = m_db.close(); !r)
        return r;
    const QString folder = state().project.PercorsoProgetto;
    m_interruptedSave = finishInterruptedScheduleSave(folder);
    m_workingCopy = WorkingCopy(folder, EditorDatabase::Scheduler);
    OpResult r = m_workingCopy.make({}, &m_droppedUnsavedWork);
    if (r)
        r = m_db.open(m_workingCopy.path());
    // As the playlist editor's: the working copy is flushed once, when the save commits it.
    if (r)
        r = m_db.useAsWorkingCopy();
    return r;
}

frmPalinsesto::frmPalinsesto() : Form(QStringLiteral("frmPalinsesto"), 14, Help::F1) {}

ScheduleStore frmPalinsesto::store() { return ScheduleStore(m_db, NumScheduler); }

void frmPalinsesto::buildControls(Builder& b)
{
    b.window(QStringLiteral("Editor Palinsesti"), 13800, 8700);

    // Segment list with its count and commands.
    grdSegmenti = b.grid(QStringLiteral("grdSegmenti"), {120, 120, 7800, 3900});
    QTableView* segments = grdSegmenti;
    segments->setModel(&m_segments);
    fitColumns(segments);
    // A pick is a change of the selected row: a mouse click makes the row
    // current before it selects it, so the current-row signal would come while
    // no row is selected yet.
    connect(segments->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_busy)
            grdSegmenti_RowColChange();
    });
    mnuDuplicaRiga = new QAction(segments);
    mnuDuplicaRiga->setObjectName(QStringLiteral("mnuDuplicaRiga"));
    connect(mnuDuplicaRiga, &QAction::triggered, this, &frmPalinsesto::mnuDuplicaRiga_Click);
    segments->addAction(mnuDuplicaRiga);
    segments->setContextMenuPolicy(Qt::ActionsContextMenu);

    lblVociInElenco =
        b.label(QStringLiteral("lblVociInElenco"), QStringLiteral("Voci in elenco"), 0, {120, 4140, 2640, 300});
    // "Add" and "Remove" are captions only; "Copy" is a button of its own.
    b.nameBy(b.picture(QStringLiteral("picAggiungiSegmento"), QStyle::SP_FileDialogNewFolder, {2880, 4080, 420, 420},
                       &frmPalinsesto::picAggiungiSegmento_Click),
             b.label(QStringLiteral("lblAggiungi"), QStringLiteral("Add"), 27, {3360, 4140, 1020, 300}));
    b.nameBy(b.picture(QStringLiteral("picRimuoviSegmento"), QStyle::SP_TrashIcon, {4440, 4080, 420, 420},
                       &frmPalinsesto::picRimuoviSegmento_Click),
             b.label(QStringLiteral("lblRimuovi"), QStringLiteral("Remove"), 28, {4920, 4140, 1020, 300}));
    b.pictureButton(QStringLiteral("picCopiaSegmento"), QStringLiteral("lblDuplicaSegmento"), QStringLiteral("Copy"), 38,
                    QStyle::SP_FileLinkIcon, {6000, 4080, 1920, 420}, &frmPalinsesto::picCopiaSegmento_Click);

    // Detail panel of the selected segment: start time, spot grid, eight slot rows.
    picDettaglio = b.panel(QStringLiteral("picDettaglio"), {120, 4620, 7800, 3600});
    picDettaglio->setVisible(false);
    Builder d = b.in(picDettaglio);
    ClickableLabel* detail =
        d.label(QStringLiteral("lblDettaglioPalinsesto"), QStringLiteral("Dettaglio Palinsesto"), 23, {120, 60, 1800, 300});
    txtOre = d.textBox(QStringLiteral("txtOre"), {1980, 30, 420, 330});
    txtOre->setMaxLength(2);
    d.label(QStringLiteral("lblTimeSeparator"), QStringLiteral(":"), 0, {2415, 30, 120, 330})
        ->setAlignment(Qt::AlignCenter);
    txtMin = d.textBox(QStringLiteral("txtMin"), {2550, 30, 420, 330});
    QLineEdit* minutes = txtMin;
    minutes->setMaxLength(2);
    minutes->installEventFilter(this);
    // Pasted text keeps its digits only, as typed text does.
    connect(minutes, &QLineEdit::textEdited, this, [minutes](const QString& typed) {
        const QString digits = minuteDigits(typed);
        if (digits != typed)
            minutes->setText(digits);
    });
    grdDettaglio =
        d.grid(QStringLiteral("grdDettaglio"), {420, kSlotTop - kSlotStep, 5160, kSlotStep * (kSlots + 1) + 30});
    d.nameBy(grdDettaglio, detail);
    QTableView* spots = grdDettaglio;
    spots->setModel(&m_spots);
    spots->horizontalHeader()->setFixedHeight(tw(kSlotStep));
    spots->verticalHeader()->setVisible(false); // the slot numbers stand beside it
    spots->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    spots->verticalHeader()->setDefaultSectionSize(tw(kSlotStep));
    fitColumns(spots);
    imgListSmall = d.imageList(QStringLiteral("imgListSmall"),
                               {{QStringLiteral("PlayOff"), QStringLiteral(":/images/play_small_off.png")},
                                {QStringLiteral("PlayOn"), QStringLiteral(":/images/play_small_on.png")}});
    for (int i = 0; i < kSlots; ++i) {
        const int y = kSlotTop + i * kSlotStep;
        d.label(slotName("lblPos", i), QString::number(i + 1), 0, {120, y, 240, 330})->setAlignment(Qt::AlignCenter);
        picAggiungiSpot[i] = d.picture(slotName("picAggiungiSpot", i), QStyle::SP_ArrowLeft, {5640, y, 330, 330},
                                       [this, i] { picAggiungiSpot_Click(i); });
        picRimuoviSpot[i] = d.picture(slotName("picRimuoviSpot", i), QStyle::SP_DialogDiscardButton,
                                      {6000, y, 330, 330}, [this, i] { picRimuoviSpot_Click(i); });
        // The two move arrows side by side, each as large as the other slot
        // buttons: stacked in one row's height they were too small to hit.
        UpDownFile[i] = d.panel(slotName("UpDownFile", i), {6360, y, 660, 330});
        Builder a = d.in(UpDownFile(i));
        UpDownFileUp[i] = a.picture(slotName("UpDownFileUp", i), QStyle::SP_ArrowUp, {0, 0, 330, 330},
                                    [this, i] { UpDownFile_UpClick(i); });
        UpDownFileDown[i] = a.picture(slotName("UpDownFileDown", i), QStyle::SP_ArrowDown, {330, 0, 330, 330},
                                      [this, i] { UpDownFile_DownClick(i); });
        picStop[i] = d.picture(slotName("picStop", i), QStringLiteral(":/images/stop_small.png"), {7050, y, 330, 330},
                               [this, i] { picStop_Click(i); });
        picPlay[i] = d.picture(slotName("picPlay", i), QStringLiteral(":/images/play_small_off.png"),
                               {7410, y, 330, 330}, [this, i] { picPlay_Click(i); });
    }

    // The MP3 chooser, in the place of the day box the daily schedule does not use.
    picFraDay = b.panel(QStringLiteral("picFraDay"), {8100, 120, 5580, 600});
    b.in(picFraDay).dropDownList(QStringLiteral("cmbGiorno"), {120, 120, 2400, 330})
        ->setAccessibleName(LeggiStringaLingua("9011050"));
    m_chooser = new Mp3ChooserPanel(b, {8100, 120, 5580, 7560}, Mp3ChooserOptions::forScheduleEditor());
    connect(m_chooser, &Mp3ChooserPanel::readStarted, this, [this] { Mp3Valido = false; });
    connect(m_chooser, &Mp3ChooserPanel::fileJudged, this, &frmPalinsesto::onFileJudged);
    // The verdict belongs to the file chosen now: a new choice or folder has none yet.
    connect(m_chooser, &Mp3ChooserPanel::choiceChanged, this, [this] { Mp3Valido = false; });
    connect(m_chooser, &Mp3ChooserPanel::folderChanged, this, [this] { Mp3Valido = false; });
    connect(m_chooser, &Mp3ChooserPanel::previewsStopped, this, &frmPalinsesto::resetSlotPictures);

    b.pictureButton(QStringLiteral("picSave"), QStringLiteral("lblSave"), QStringLiteral("Save"), 9,
                    QStyle::SP_DialogSaveButton, {8100, 7980, 1620, 540}, &frmPalinsesto::picSave_Click);
    b.pictureButton(QStringLiteral("picReport"), QStringLiteral("lblReport"), QStringLiteral("Report"), 11,
                    QStyle::SP_FileDialogContentsView, {9780, 7980, 1620, 540}, &frmPalinsesto::picReport_Click);
    b.pictureButton(QStringLiteral("picAnnulla"), QStringLiteral("lblAnnulla"), QStringLiteral("Cancel"), 10,
                    QStyle::SP_DialogCancelButton, {11460, 7980, 1620, 540}, &frmPalinsesto::picAnnulla_Click);
    b.helpPicture({13140, 7980, 540, 540});
    // No Escape for Cancel: one stray keystroke would drop every edit of the session.

    b.timer(QStringLiteral("tmrAggiornaLayout"), 1000, &frmPalinsesto::tmrAggiornaLayout_Timer,
            Builder::TimerStart::Running, Builder::TimerShot::Once);
}

void frmPalinsesto::onLoad()
{
    BusyCursor hourglass;
    m_busy = false;
    mnuDuplicaRiga->setText(LeggiStringaLingua("0140038"));
    // The grids' headings and what each small slot button does, in the language in use.
    m_segments.setTimeHeading(LeggiStringaLingua("0140052"));
    m_spots.setHeadings(LeggiStringaLingua("0140053"), LeggiStringaLingua("0140054"));
    // Eight rows of the same buttons: each names its slot, or a screen
    // reader would offer eight alike and leave the user guessing which acts where.
    for (int i = 0; i < kSlots; ++i) {
        const QStringList slot = {QString::number(i + 1)};
        describe(picRimuoviSpot(i), LeggiStringaLingua("0140057", slot));
        describe(UpDownFileUp(i), LeggiStringaLingua("0140058", slot));
        describe(UpDownFileDown(i), LeggiStringaLingua("0140059", slot));
        describe(picPlay(i), LeggiStringaLingua("0140060", slot));
        describe(picStop(i), LeggiStringaLingua("0140061", slot));
        // Until the first refresh says whether the slot adds or replaces.
        describe(picAggiungiSpot(i), LeggiStringaLingua("0140055", slot));
    }
    grdSegmenti->setAccessibleName(LeggiStringaLingua("9011047"));
    txtOre->setAccessibleName(LeggiStringaLingua("9011048"));
    txtMin->setAccessibleName(LeggiStringaLingua("9011049"));
    Mp3Valido = false;
    IDSegmento = 0;

    // Shown without openFor: open here, or say why not and close again.
    if (!m_db.isOpen() && !state().project.PercorsoProgetto.isEmpty()) {
        if (const OpResult r = openWorkingCopy(); !r) {
            hourglass.release();
            showOpenFailure(r);
            QMetaObject::invokeMethod(this, [this] { unload(); }, Qt::QueuedConnection);
            return;
        }
    }

    if (state().project.PlayerType == PlayerType::Tirk) {
        MaxSegmenti = ScheduleLimits::Segments;
        txtOre->setReadOnly(true);
        txtOre->setEnabled(false);
    }
    if (state().project.PlayerMode == PlayerMode::DailySchedule) {
        NumScheduler = 0;
        picFraDay->setVisible(false);
    }
    m_chooser->openLastMp3Dir();
    CaricaSegmenti(-1);
}

bool frmPalinsesto::onQueryUnload(UnloadMode mode)
{
    // A save closes the editor itself; nothing else may close it half-way.
    return !(m_busy && mode == UnloadMode::CloseBox);
}

void frmPalinsesto::onUnload()
{
    // An internal preview stops with its window; the external player is the desktop's.
    if (m_chooser)
        m_chooser->stopBoth();
    m_chooser = nullptr;
    m_segments.setSegments({});
    m_spots.setSpots({});
    // Every edit is dropped by design, so nobody waits for these: no
    // transaction runs when the editor closes, and a copy that cannot go is
    // replaced by the next opening.
    (void)m_db.close();
    letEventsRun();
    (void)m_workingCopy.discard();
    m_busy = false;
    if (frmDaMostrare)
        frmDaMostrare->show();
    frmDaMostrare = nullptr;
}

// --- segment list ---

void frmPalinsesto::CaricaSegmenti(int32_t id)
{
    QTableView* grid = grdSegmenti;
    if (!grid)
        return;
    QList<SegmentRow> rows;
    if (m_db.isOpen() && !store().segments(&rows))
        rows.clear();
    {
        const QSignalBlocker quiet(grid->selectionModel());
        m_segments.setSegments(rows);
        const int row = id > 0 ? m_segments.rowOfId(id) : (rows.isEmpty() ? -1 : 0);
        if (row >= 0)
            grid->selectRow(row);
        else
            grid->selectionModel()->clear();
    }
    grdDettaglio->setVisible(!rows.isEmpty());
    grdSegmenti_RowColChange();
    AggiornaVociInElenco();
}

void frmPalinsesto::AggiornaVociInElenco()
{
    lblVociInElenco->setText(LeggiStringaLingua("0140024") + QStringLiteral(" : ") +
                             QString::number(m_segments.rowCount()));
}

void frmPalinsesto::grdSegmenti_RowColChange()
{
    QTableView* grid = grdSegmenti;
    // The selected row, not the current one: the arrow keys select the new row
    // before they make it current.
    const QModelIndexList picked = grid ? grid->selectionModel()->selectedRows() : QModelIndexList();
    const int row = picked.isEmpty() ? -1 : picked.first().row();
    const qint64 id = row >= 0 ? m_segments.idAt(row) : 0;
    IDSegmento = 0;
    QList<SpotRow> spots;
    if (id > 0) {
        IDSegmento = int32_t(id);
        if (!store().spotsOf(id, &spots))
            spots.clear();
        showTimeBoxes(m_segments.segments()[row].start);
    } else {
        txtMin->clear();
    }
    m_spots.setSpots(spots);
    AggiornaPulsantiSpot();
}

void frmPalinsesto::showTimeBoxes(const QTime& start)
{
    txtOre->setText(hourBoxText(start));
    txtMin->setText(minuteBoxText(start));
}

bool frmPalinsesto::segmentSelected() const { return IDSegmento >= 1 && m_segments.rowOfId(IDSegmento) >= 0; }

void frmPalinsesto::AggiornaPulsantiSpot()
{
    if (!isLoaded())
        return;
    const int n = m_spots.rowCount();
    const bool external = state().settings.UseExternalPlayer;
    for (int i = 0; i < kSlots; ++i) {
        const SlotButtons shown = slotButtons(i, n, external);
        ClickableLabel* put = picAggiungiSpot(i);
        put->setVisible(shown.put);
        // One picture adds on the first free slot and replaces on an occupied one.
        describe(put, LeggiStringaLingua(i < n ? "0140056" : "0140055", {QString::number(i + 1)}));
        picRimuoviSpot(i)->setVisible(shown.remove);
        UpDownFile(i)->setVisible(shown.up || shown.down);
        UpDownFileUp(i)->setVisible(shown.up);
        UpDownFileDown(i)->setVisible(shown.down);
        picPlay(i)->setVisible(shown.play);
        picStop(i)->setVisible(shown.stop);
    }
    picDettaglio->setVisible(m_segments.rowCount() > 0);
}

void frmPalinsesto::tmrAggiornaLayout_Timer()
{
    if (!m_busy)
        AggiornaPulsantiSpot();
}

// --- segments ---

void frmPalinsesto::picAggiungiSegmento_Click()
{
    storePendingMinutes();
    if (m_busy || !m_db.isOpen())
        return;
    qint64 id = 0;
    QTime start;
    const bool hourLocked = !txtOre->isEnabled();
    const OpResult r = store().addSegment(hourLocked, &id, &start);
    if (r.errorNumber == ScheduleError::SegmentLimit) {
        showNotice(LeggiStringaLingua("0140025") + QLatin1Char(' ') + QString::number(MaxSegmenti) + QLatin1Char(')'),
                   LeggiStringaLingua("0140026"), okButtonText());
        return;
    }
    if (!r) {
        // Nothing was added: no segment stays current, so nothing can go into one that is not there.
        grdSegmenti->selectionModel()->clear();
        grdSegmenti_RowColChange();
        showChangeFailure(QStringLiteral("0140044"), r);
        return;
    }
    CaricaSegmenti(int32_t(id));
    showTimeBoxes(start);
    picDettaglio->setVisible(true);
    (hourLocked ? txtMin : txtOre)->setFocus();
}

void frmPalinsesto::picCopiaSegmento_Click()
{
    if (segmentSelected())
        mnuDuplicaRiga_Click();
}

void frmPalinsesto::mnuDuplicaRiga_Click()
{
    storePendingMinutes();
    if (m_busy || !m_db.isOpen() || !segmentSelected())
        return;
    qint64 id = 0;
    const OpResult r = store().duplicateSegment(IDSegmento, &id);
    if (r.errorNumber == ScheduleError::SpotLimit) {
        showSpotLimit();
        return;
    }
    if (!r) {
        showChangeFailure(QStringLiteral("0140041"), r);
        return;
    }
    CaricaSegmenti(int32_t(id));
    picDettaglio->setVisible(true);
    showNotice(LeggiStringaLingua("0140038"), LeggiStringaLingua("0140039"), okButtonText());
}

void frmPalinsesto::picRimuoviSegmento_Click()
{
    storePendingMinutes();
    if (m_busy || !m_db.isOpen() || !segmentSelected())
        return;
    // The segment the question names is the one removed.
    const int32_t segment = IDSegmento;
    const QTime start = m_segments.segments()[m_segments.rowOfId(segment)].start;
    state().answers.RispostaSiNo = 0;
    if (askYesNo(LeggiStringaLingua("0140018"),
                 LeggiStringaLingua("0140019") + QLatin1Char(' ') + dottedTime(start) + QLatin1Char('?')) != 1)
        return;
    if (!m_db.isOpen())
        return;
    if (const OpResult r = store().removeSegment(segment); !r)
        showChangeFailure(QStringLiteral("0140044"), r);
    CaricaSegmenti(-1);
}

// --- start time ---

bool frmPalinsesto::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != txtMin)
        return Form::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        txtMin_GotFocus();
        break;
    case QEvent::FocusOut: {
        // Leaving the box stores the time; the window merely losing the focus
        // does not, nor its closing to input while a dialog stands over it
        // (the box gets the focus back when the dialog goes).
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && txtMin->isEnabled())
            txtMin_LostFocus();
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on to the spot grid; leaving the box stores the time
            // (directly when the move gives no focus change, the window being inactive).
            const int leftBefore = m_minuteBoxLeft;
            if (grdDettaglio && grdDettaglio->isVisible())
                grdDettaglio->setFocus(Qt::TabFocusReason);
            if (m_minuteBoxLeft == leftBefore)
                txtMin_LostFocus();
            return true;
        }
        const QString typed = key->text();
        if (!typed.isEmpty() && !minuteKeyPasses(typed.at(0)))
            return true;
        // A full box would swallow the digit: a click that dropped the
        // selection must not leave the minutes untypable.
        auto* box = static_cast<QLineEdit*>(watched);
        if (!typed.isEmpty() && typed.at(0).isDigit() && !box->hasSelectedText() && box->text().size() >= box->maxLength())
            box->selectAll();
        break;
    }
    default:
        break;
    }
    return Form::eventFilter(watched, event);
}

void frmPalinsesto::storePendingMinutes()
{
    // A picture that takes no focus would run its command with the typed
    // minutes still unstored: leave the box first, as a click elsewhere would.
    QLineEdit* box = txtMin;
    if (!box || !box->hasFocus())
        return;
    if (grdDettaglio && grdDettaglio->isVisible())
        grdDettaglio->setFocus(Qt::OtherFocusReason);
    if (box->hasFocus())
        box->clearFocus();
}

void frmPalinsesto::txtMin_GotFocus()
{
    // After the mouse press that gave the focus, which would place the cursor instead.
    QLineEdit* box = txtMin;
    box->selectAll();
    QTimer::singleShot(0, box, &QLineEdit::selectAll);
}

void frmPalinsesto::txtMin_LostFocus()
{
    if (m_leavingMinutes || m_busy || !isLoaded())
        return;
    m_leavingMinutes = true;
    ++m_minuteBoxLeft;
    txtMin->setText(normalizedMinuteText(txtMin->text()));
    SalvaOraInizio();
    m_leavingMinutes = false;
}

void frmPalinsesto::SalvaOraInizio()
{
    if (IDSegmento == 0 || !m_db.isOpen())
        return;
    const std::optional<QTime> time = timeFromBoxes(txtOre->text(), txtMin->text());
    if (!time)
        return;
    const qint64 id = IDSegmento;
    if (const OpResult r = store().setStartTime(id, *time); !r)
        showChangeFailure(QStringLiteral("0140044"), r);
    else
        VerificaOraDuplicata(*time, id);
    CaricaSegmenti(int32_t(id));
}

void frmPalinsesto::VerificaOraDuplicata(const QTime& ora, qint64 id)
{
    bool clash = false;
    if (store().startClashes(id, ora, &clash) && clash)
        showNotice(LeggiStringaLingua("0140020"),
                   LeggiStringaLingua("0140021") + QStringLiteral(" (") + dottedTime(ora) + QLatin1Char(')'),
                   okButtonText());
}

// --- spot slots ---

void frmPalinsesto::showSpotLimit()
{
    showNotice(LeggiStringaLingua("0140013"), LeggiStringaLingua("0140014"), okButtonText());
}

void frmPalinsesto::showChangeFailure(const QString& key, const OpResult& r)
{
    showNotice(LeggiStringaLingua("0140000"), messageWithErrorNumber(LeggiStringaLingua(key), r), okButtonText(), true);
}

void frmPalinsesto::picAggiungiSpot_Click(int index)
{
    storePendingMinutes();
    if (m_busy || !m_db.isOpen())
        return;
    int count = 0;
    if (store().spotCount(&count) && count >= ScheduleLimits::Spots) {
        showSpotLimit();
        return;
    }
    const QString file = m_chooser ? m_chooser->selectedEntry() : QString();
    if (!Mp3Valido || IDSegmento < 1 || file.trimmed().isEmpty())
        return;
    BusyCursor hourglass;
    const OpResult r = store().putSpot(IDSegmento, index + 1, file, AggiungiBackslash(m_chooser->folder()));
    hourglass.release();
    if (r.errorNumber == ScheduleError::SpotLimit)
        showSpotLimit();
    else if (!r && r.errorNumber != ScheduleError::NoSegment)
        showChangeFailure(QStringLiteral("0140044"), r);
    CaricaSegmenti(IDSegmento);
}

void frmPalinsesto::picRimuoviSpot_Click(int index)
{
    storePendingMinutes();
    if (m_busy || !m_db.isOpen() || IDSegmento < 1)
        return;
    const OpResult r = store().removeSpot(IDSegmento, index + 1);
    if (!r && r.errorNumber != ScheduleError::NoSpot)
        showChangeFailure(QStringLiteral("0140044"), r);
    CaricaSegmenti(IDSegmento);
}

void frmPalinsesto::UpDownFile_DownClick(int index) { moveSpot(index, true); }

void frmPalinsesto::UpDownFile_UpClick(int index) { moveSpot(index, false); }

void frmPalinsesto::moveSpot(int index, bool down)
{
    storePendingMinutes();
    if (m_busy || !m_db.isOpen() || IDSegmento < 1)
        return;
    if (!state().settings.UseExternalPlayer)
        cmdStopFileSx_Click();
    qint64 moved = 0;
    const OpResult r = store().moveSpot(IDSegmento, index + 1, down, &moved);
    if (!r && r.errorNumber != ScheduleError::NoSpot)
        showChangeFailure(QStringLiteral("0140044"), r);
    // The segment list shows the spots by position too: it follows at once.
    CaricaSegmenti(IDSegmento);
    const int row = m_spots.rowOfId(moved);
    if (row >= 0)
        grdDettaglio->selectRow(row);
}

void frmPalinsesto::picStop_Click(int) { cmdStopFileSx_Click(); }

void frmPalinsesto::cmdStopFileSx_Click()
{
    if (m_chooser)
        m_chooser->stopBoth();
    resetSlotPictures();
}

void frmPalinsesto::resetSlotPictures()
{
    ImageList* pictures = imgListSmall;
    if (!pictures)
        return;
    for (int i = 0; i < kSlots; ++i) {
        if (ClickableLabel* play = picPlay(i))
            pictures->show(play, QStringLiteral("PlayOff"));
    }
}

void frmPalinsesto::picPlay_Click(int index)
{
    const int row = m_spots.rowOfPos(index + 1);
    if (row < 0)
        return;
    BusyCursor hourglass;
    const SpotRow& spot = m_spots.spots()[row];
    const RowFile file = ProjectFiles(state().project.PercorsoProgetto).fileOf({spot.fileName, spot.filePath, spot.alias});
    const QString& path = file.path;
    if (path.isEmpty()) {
        hourglass.release();
        showMissingFile(file.shown, okButtonText());
        return;
    }
    if (state().settings.UseExternalPlayer) {
        openWithDesktop(path);
        return;
    }
    cmdStopFileSx_Click();
    hourglass.release();
    if (m_chooser->playSecondary(path) && imgListSmall)
        imgListSmall->show(picPlay(index), QStringLiteral("PlayOn"));
}

void frmPalinsesto::onFileJudged(const Mp3Reading& reading) { Mp3Valido = reading.accepted; }

// --- report, save, cancel ---

void frmPalinsesto::picReport_Click()
{
    storePendingMinutes();
    if (m_busy || !m_db.isOpen())
        return;
    BusyCursor hourglass;
    const OpResult r =
        CreaReportPalinsesto(m_db, kScheduleReportName, LeggiStringaLingua("0140029"), LeggiStringaLingua("0140023"));
    hourglass.release();
    if (!r) {
        showChangeFailure(QStringLiteral("0140046"), r);
        return;
    }
    openWithDesktop(reportFilePath(state().project.PercorsoProgetto, kScheduleReportName));
}

void frmPalinsesto::picSave_Click()
{
    storePendingMinutes();
    if (m_busy || !m_db.isOpen())
        return;
    picDettaglio->setVisible(false);
    // No click reaches the editor while it saves; the progress window stays usable.
    EditorSaveResult saved;
    const GatherQuestion question{.title = "0140035", .question = "0140036", .advice = "0140037", .lineBreak = "\r\n"};
    if (!runEditorSave(*this, m_busy, question, [&](const EditorSaveHooks& hooks) {
            saved = saveSchedule(m_db, m_workingCopy,
                                 {.projectFolder = state().project.PercorsoProgetto,
                                  .reportTitle = LeggiStringaLingua("0140029"),
                                  .headingWord = LeggiStringaLingua("0140023"),
                                  .playerType = state().project.PlayerType,
                                  .playerMode = state().project.PlayerMode},
                                 hooks);
        }))
        return;

    static const EditorSaveTexts texts{
        .failureTitle = "0140000",
        .reopenFailed = "0140142",
        .notSavedNoEditor = "9011341",
        .noticeTitle = "0140045",
        .filesNotWritten = "0140140",
        .gatherStopped = "0140051",
        .notCopied = "0140047",
        .missing = "0140049",
        .nameInUse = "0140048",
        .otherProblem = "0140050",
    };
    if (!saved.isOk()) {
        showEditorSaveMessage(editorSaveFailure(saved, LeggiStringaLingua("0140042"), texts));
        if (m_db.isOpen())
            CaricaSegmenti(IDSegmento);
        return;
    }
    showEditorSaveMessage(editorSaveNotice(saved, texts));
    unload();
}

void frmPalinsesto::picAnnulla_Click()
{
    if (!m_busy)
        unload();
}
