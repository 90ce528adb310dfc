/*
 * Edits the current project's playlists in a grid beside an MP3 chooser, with commands to add,
 * remove, reorder, shuffle and import files and to create or delete named playlists, all carried
 * out through m_session. openFor opens the session through openEditorWindow, then onLoad attaches
 * the grid model to the session's current rows, lays out the frames the playlist kind needs and
 * loads the playlist. Each edit goes to m_session.current(), after which the model is refreshed,
 * the grid is put on the rows cursor and the count label is updated. Long operations hide the grid
 * behind a blinking wait label and run with m_busy, which blocks Save, Report and closing. Closing
 * stops previews, detaches the model, closes the session and shows the caller window again.
 */
#include "playlists/frmPlaylistEditor.h"
#include "projects/RowFile.h"

#include "playlists/PlaylistImport.h"
#include "playlists/PlaylistSaveWindow.h"
#include "playlists/frmPlaylistName.h"
#include "shell/Language.h"
#include "shell/Log.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"
#include "shell/windows/Builder.h"
#include "shell/windows/BusyWindow.h"
#include "shell/windows/EditorOpening.h"
#include "shell/windows/LongWork.h"
#include "shell/windows/MessageDialog.h"
#include "shell/windows/Mp3ChooserPanel.h"
#include "shell/windows/Style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTableView>

namespace {

// Colour values in the integer form colorFromValue takes: the wait message blinks between red and
// green, and an input lamp is red when its box is checked and white otherwise.
constexpr int kRed = 255;
constexpr int kGreen = 65280;
constexpr int kWhite = 0xFFFFFF;
// The inputs frame and where the selector frame goes beside it.
constexpr int kFrameLeft = 120;
// Width of the inputs frame and its heading. applyKindLayout places the selector from the frame's
// actual geometry, not from this constant.
constexpr int kInputsWidth = 1875;

// The wait message in one of its two colours.
QString waitStyle(int colour) { return QStringLiteral("color: %1; font-weight: 600;").arg(colorFromValue(colour).name()); }

// Why the editor cannot open on the project.
void tellOpenFailure(const OpResult& r)
{
    // An unsupported playlist kind gets its own message without an error number. Any other failure
    // gets the general text, with the result's error number added by messageWithErrorNumber.
    showNotice(LeggiStringaLingua("0050000"),
               r.errorNumber == kUnsupportedPlaylistKind ? LeggiStringaLingua("0050046")
                                                         : messageWithErrorNumber(LeggiStringaLingua("0050047"), r),
               okButtonText(), true);
}

} // namespace

// The one editor of the process, built on first use. The constructor is private, so every caller
// goes through here.
frmPlaylistEditor& frmPlaylistEditor::instance()
{
    static frmPlaylistEditor f;
    return f;
}

bool frmPlaylistEditor::openFor(Form* caller)
{
    // The opener reads interruptedSave and droppedUnsavedWork only after open has run, so the
    // flags describe this opening, and hands them to openEditorWindow.
    frmPlaylistEditor& f = instance();
    const auto open = [&f] {
        const OpResult r = f.openSession();
        return EditorOpening{r, f.m_session.interruptedSave(), f.m_session.droppedUnsavedWork()};
    };
    // ProssimoFormDaMostrare is passed along with the caller, and onUnload later shows whatever
    // window that field holds. The opener runs the session open, and tellOpenFailure reports a
    // refusal.
    return openEditorWindow(
        f, f.ProssimoFormDaMostrare, caller, open, tellOpenFailure,
        {LeggiStringaLingua("0050000"), LeggiStringaLingua("0050143"), LeggiStringaLingua("0050141"), okButtonText()});
}

// Shared by openFor and by onLoad when the window is shown without openFor. The project path,
// player type and mode all come from program state.
OpResult frmPlaylistEditor::openSession()
{
    const auto& project = state().project;
    return m_session.open(project.PercorsoProgetto, project.PlayerType, project.PlayerMode);
}

void frmPlaylistEditor::buildControls(Builder& b)
{
    // All geometry below is in the same units as this window size; applyKindLayout converts such
    // values with tw when it moves frames.
    b.window(QStringLiteral("Playlist Editor"), 11520, 8280);

    // The wait message lies where the grid is: it shows, to the eye and to a
    // screen reader, only while the grid is hidden (showGrid).
    lblAttendere = b.label(QStringLiteral("lblAttendere"), QStringLiteral("..Wait..."), 28, {120, 3300, 4800, 600});
    lblAttendere->setAlignment(Qt::AlignCenter);
    // Starts red, and the red property below says so, so the colour and the property agree on the
    // first tick.
    lblAttendere->setStyleSheet(waitStyle(kRed));
    lblAttendere->setProperty("red", true); // so the first tick already turns it green
    // Stays hidden until startWaiting; showGrid always shows either this label or the grid, never
    // both.
    lblAttendere->hide();
    // startWaiting starts the timer and CaricaPlaylist stops it. Each tick runs tmrAttendere_Timer
    // to swap the colour.
    tmrAttendere = b.timer(QStringLiteral("tmrAttendere"), 500, &frmPlaylistEditor::tmrAttendere_Timer);

    // Selector frame, inputs frame and the named playlists' panel share the top.
    picfraSelezionePlaylist = b.panel(QStringLiteral("picfraSelezionePlaylist"), {kFrameLeft, 60, 3900, 780});
    Builder selector = b.in(picfraSelezionePlaylist);
    ClickableLabel* heading =
        selector.label(QStringLiteral("lblSelectPlaylist"), QStringLiteral("Select Playlist"), 36, {0, 0, 3900, 300});
    heading->setProperty("heading", true);
    // Picking an entry runs cmbPlaylist_Click, which selects that playlist in the session and
    // reloads the grid.
    cmbPlaylist = selector.dropDownList(QStringLiteral("cmbPlaylist"), {0, 330, 3900, 390},
                                         &frmPlaylistEditor::cmbPlaylist_Click);
    selector.nameBy(cmbPlaylist, heading);
    // selectorShown reads this visibility, so every check for named or coded playlists depends on
    // applyKindLayout showing this frame.
    picfraSelezionePlaylist->setVisible(false);

    picFraIngresso = b.panel(QStringLiteral("picFraIngresso"), {kFrameLeft, 60, kInputsWidth, 780});
    Builder inputs = b.in(picFraIngresso);
    inputs.label(QStringLiteral("lblIngressi"), QStringLiteral("Inputs"), 13, {0, 0, kInputsWidth, 240})
        ->setProperty("heading", true);
    for (int i = 1; i <= 3; ++i) {
        // The arrays are indexed from 1; the three inputs sit 600 apart, at lefts 120, 720 and
        // 1320.
        const int left = 120 + (i - 1) * 600;
        shaIn[i] = inputs.shape(arrayElementName(QStringLiteral("shaIn"), i), Shape::Kind::Circle,
                                  colorFromValue(kWhite), {left, 255, 300, 300});
        // The number is drawn over the lamp in the same rectangle.
        ClickableLabel* number = inputs.label(arrayElementName(QStringLiteral("lblPlaylistNumber"), i),
                                                QString::number(i), 0, {left, 255, 300, 300});
        number->setAlignment(Qt::AlignCenter);
        // Clicks go through the number to the lamp beneath it.
        number->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Each box sits under its lamp; chkIn_Click receives the box's index i.
        chkIn[i] = inputs.checkBox(QStringLiteral("chkIn"), i, QString(), 0, {left + 45, 570, 255, 210},
                                     &frmPlaylistEditor::chkIn_Click);
    }
    // Shown only when the kind showsInputs.
    picFraIngresso->setVisible(false);

    picfraAddRemovePL = b.panel(QStringLiteral("picfraAddRemovePL"), {4200, 60, 3600, 780});
    QFrame* names = picfraAddRemovePL;
    b.in(names).label(QStringLiteral("lblAddRemovePlaylist"), QStringLiteral("Add/Remove playlist"), 42, {0, 0, 3600, 300})
        ->setProperty("heading", true);
    b.in(names).pictureButton(QStringLiteral("picAggiungiPL"), QStringLiteral("lblAggiungi"), QStringLiteral("Add"), 43,
                             QStringLiteral(":/playlists/playlistadd.png"), {0, 330, 1740, 420},
                             &frmPlaylistEditor::picAggiungiPL_Click);
    b.in(names).pictureButton(QStringLiteral("picRimuoviPL"), QStringLiteral("lblRimuovi"), QStringLiteral("Remove"), 44,
                             QStringLiteral(":/playlists/playlistremove.png"), {1860, 330, 1740, 420},
                             &frmPlaylistEditor::picRimuoviPL_Click);
    // Shown only for the NamedSelector kind.
    names->setVisible(false);

    // The current playlist.
    grdPlaylist = b.grid(QStringLiteral("grdPlaylist"), {120, 960, 4800, 5700});
    // The model gets the session's rows only in onLoad; until then it has none.
    grdPlaylist->setModel(&m_model);
    grdPlaylist->horizontalHeader()->setStretchLastSection(true);
    // Keeps the session's rows cursor on the highlighted row, so removeCurrent, moveUp, moveDown
    // and the preview act on what the user sees. An invalid index, as after clearSelection, leaves
    // the cursor where it is.
    connect(grdPlaylist->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    m_session.current().rows().moveTo(current.row());
            });
    // The placeholder text is replaced by AggiornaNumeroFile on load and after every edit.
    lblPlaylistFiles =
        b.label(QStringLiteral("lblPlaylistFiles"), QStringLiteral("Plailist Files"), 16, {120, 6720, 4800, 300});
    cmdPlayMp3 = b.picture(QStringLiteral("cmdPlayMp3"), QStringLiteral(":/images/play_off.png"), {120, 7080, 510, 330},
                           &frmPlaylistEditor::cmdPlayMp3_Click);
    describe(cmdPlayMp3, LeggiStringaLingua("9011042"));
    cmdStopMp3 = b.picture(QStringLiteral("cmdStopMp3"), QStringLiteral(":/images/stop.png"), {660, 7080, 510, 330},
                           &frmPlaylistEditor::cmdStopMp3_Click);
    describe(cmdStopMp3, LeggiStringaLingua("9011054"));
    b.label(QStringLiteral("lblAnteprima"), QStringLiteral("Preview"), 6, {1230, 7110, 1800, 300});

    // The editing commands, between the playlist and the chooser.
    const auto command = [&](const char* name, const char* image, int top, const Handler& action, const char* tip) {
        // Every command shares the 5100 left and a 540 square and gets its tooltip from the
        // language table. Only cmdAggiungiFile keeps the returned control.
        ClickableLabel* c = b.picture(QLatin1String(name), QLatin1String(image), {5100, top, 540, 540}, action);
        describe(c, LeggiStringaLingua(tip));
        return c;
    };
    cmdAggiungiFile =
        command("cmdAggiungiFile", ":/playlists/add.png", 1440, &frmPlaylistEditor::cmdAggiungiFile_Click, "0050050");
    // Hidden until the chooser judges a file acceptable (updateAddButton).
    cmdAggiungiFile->setVisible(false);
    command("cmdAggiungiTuttiFiles", ":/playlists/addall.png", 2100, &frmPlaylistEditor::cmdAggiungiTuttiFiles_Click,
            "0050051");
    command("cmdRimuoviFile", ":/playlists/remove.png", 2940, &frmPlaylistEditor::cmdRimuoviFile_Click, "0050052");
    command("cmdRimuoviTuttiFile", ":/playlists/removeall.png", 3600, &frmPlaylistEditor::cmdRimuoviTuttiFile_Click,
            "0050053");
    command("cmdSpostaSu", ":/playlists/up.png", 4440, &frmPlaylistEditor::cmdSpostaSu_Click, "0050054");
    command("cmdSpostaGiu", ":/playlists/down.png", 5100, &frmPlaylistEditor::cmdSpostaGiu_Click, "0050055");
    command("cmdRandom", ":/playlists/random.png", 5940, &frmPlaylistEditor::cmdRandom_Click, "0050056");
    ClickableLabel* random =
        b.label(QStringLiteral("lblRandom"), QStringLiteral("Random"), 5, {4980, 6510, 780, 300});
    random->setAlignment(Qt::AlignCenter);
    // The caption under the shuffle button shuffles as well.
    connect(random, &ClickableLabel::clicked, this, &frmPlaylistEditor::cmdRandom_Click);

    // The MP3 chooser: folders, files, the chosen file's information and its preview.
    m_chooser = new Mp3ChooserPanel(b, {5820, 960, 5580, 6450}, Mp3ChooserOptions::forPlaylistEditor());
    connect(m_chooser, &Mp3ChooserPanel::choiceChanged, this, &frmPlaylistEditor::hideAddButton);
    connect(m_chooser, &Mp3ChooserPanel::folderChanged, this, &frmPlaylistEditor::hideAddButton);
    connect(m_chooser, &Mp3ChooserPanel::readStarted, this, &frmPlaylistEditor::hideAddButton);
    connect(m_chooser, &Mp3ChooserPanel::fileJudged, this, &frmPlaylistEditor::updateAddButton);
    // When the previews stop, the grid's play control goes back to its off picture; the check
    // skips this if that control is absent.
    connect(m_chooser, &Mp3ChooserPanel::previewsStopped, this, [this] {
        if (cmdPlayMp3)
            m_chooser->images()->show(cmdPlayMp3, QStringLiteral("PlayOff"));
    });

    // The bottom row: Import, Report, Save, Cancel and help.
    b.pictureButton(QStringLiteral("picImporta"), QStringLiteral("lblImporta"), QStringLiteral("Import"), 29,
                    QStringLiteral(":/playlists/import.png"), {120, 7620, 2160, 480}, &frmPlaylistEditor::picImporta_Click);
    b.pictureButton(QStringLiteral("picReport"), QStringLiteral("lblReport"), QStringLiteral("Report"), 8,
                    QStringLiteral(":/playlists/report.png"), {2520, 7620, 2160, 480}, &frmPlaylistEditor::picReport_Click);
    b.pictureButton(QStringLiteral("picSave"), QStringLiteral("lblSave"), QStringLiteral("Save"), 9,
                    QStringLiteral(":/playlists/save.png"), {5820, 7620, 2160, 480}, &frmPlaylistEditor::picSave_Click);
    b.pictureButton(QStringLiteral("picAnnulla"), QStringLiteral("lblAnnulla"), QStringLiteral("Cancel"), 7,
                    QStringLiteral(":/playlists/cancel.png"), {8220, 7620, 2160, 480}, &frmPlaylistEditor::picAnnulla_Click);
    b.helpPicture({10920, 7620, 480, 480});
}

void frmPlaylistEditor::onLoad()
{
    BusyCursor busyCursor;
    // Texts come from the language table on each load.
    m_model.setHeading(LeggiStringaLingua("0050012"));
    grdPlaylist->setAccessibleName(LeggiStringaLingua("0050016"));
    // The three boxes of the input code, named by the frame's heading and their number.
    for (int i = 1; i <= 3; ++i)
        chkIn(i)->setAccessibleName(LeggiStringaLingua("0050013") + QLatin1Char(' ') + QString::number(i));
    // The count label joins these two texts with a hyphen, followed by the row count.
    m_countText1 = LeggiStringaLingua("0050016");
    m_countText2 = LeggiStringaLingua("0050017");
    // With an external player there is nothing here to stop, so the stop control is hidden.
    if (state().settings.UseExternalPlayer)
        cmdStopMp3->setVisible(false);

    // With an empty project path the load goes on without opening a session.
    if (!m_session.isOpen() && !state().project.PercorsoProgetto.isEmpty()) {
        // Shown without openFor: open here, or say why not and close again.
        if (const OpResult r = openSession(); !r) {
            // The busy cursor is released before the message so the user is not left looking at
            // it.
            busyCursor.release();
            tellOpenFailure(r);
            // The unload is queued so it runs after onLoad returns, not from inside the load.
            QMetaObject::invokeMethod(this, [this] { unload(); }, Qt::QueuedConnection);
            return;
        }
    }
    // The rows are attached before applyKindLayout because its named branch ends in
    // cmbPlaylist_Click and CaricaPlaylist, which refresh the model.
    m_model.setRows(&m_session.current().rows());
    // Lets the window paint before the selector is filled and the playlist loaded.
    letEventsRun();
    applyKindLayout();
    CaricaPlaylist();
    m_chooser->openLastMp3Dir();
    AggiornaNumeroFile();
}

// The frames the kind shows and the selector's entries.
void frmPlaylistEditor::applyKindLayout()
{
    const PlaylistKind& kind = m_session.kind();
    QFrame* selector = picfraSelezionePlaylist;
    QFrame* inputs = picFraIngresso;
    // Kinds without a selector leave the selector, inputs and add/remove frames hidden, so
    // selectorShown and noPlaylistChosen are both false and the edits go to the current playlist
    // as it is.
    if (!kind.showsSelector())
        return;
    if (kind.chooser == PlaylistChooser::NamedSelector) {
        // Reselects the playlist already chosen in the session if there is one; -1 lets
        // CaricaElencoPlaylist fall back to the first entry.
        CaricaElencoPlaylist(m_session.current().hasPlaylist() ? m_session.current().number() : -1);
        picfraAddRemovePL->setVisible(true);
    } else {
        QComboBox* selectorBox = cmbPlaylist;
        {
            // Blocking signals keeps clear, addItem and setCurrentIndex from running
            // cmbPlaylist_Click on a half-filled list.
            const QSignalBlocker quiet(selectorBox);
            selectorBox->clear();
            for (const QString& entry : m_session.selectorEntries()) {
                selectorBox->addItem(entry);
                // Lets events run between entries so the window stays responsive while a long list
                // fills.
                letEventsRun();
            }
            selectorBox->setCurrentIndex(m_session.selectedEntry());
        }
    }
    if (kind.showsInputs()) {
        inputs->setVisible(true);
        // Puts the selector right of the inputs frame with a 60 gap. With the built geometry that
        // is roughly 120 + 1875 + 60 = 2055 units, worked out in pixels from the frame's actual
        // position.
        selector->move(inputs->x() + inputs->width() + tw(60), selector->y());
    } else {
        // Without inputs the selector goes back to the left edge the two frames share.
        selector->move(tw(kFrameLeft), selector->y());
    }
    selector->setVisible(true);
}

bool frmPlaylistEditor::selectorShown() const
{
    // isHidden reflects only the frame's own hide state, so this is right even while the window
    // itself is not shown yet, when isVisible would be false.
    return picfraSelezionePlaylist && !picfraSelezionePlaylist->isHidden();
}

// Named playlists while there are none: nothing to add to.
bool frmPlaylistEditor::noPlaylistChosen() const
{
    // True only when a selector is shown and the session has no playlist chosen; kinds without a
    // selector never count as having none chosen.
    return selectorShown() && !m_session.current().hasPlaylist();
}

// Fills the selector with the named playlists and selects the one numbered
// `numberToSelect` (the first when there is no such one).
void frmPlaylistEditor::CaricaElencoPlaylist(int numberToSelect)
{
    // A failed reload is reported, but the list is still filled from whatever namedPlaylists
    // returns.
    if (const OpResult r = m_session.reloadNamedPlaylists(); !r)
        tellFailure(r);
    QComboBox* selectorBox = cmbPlaylist;
    {
        const QSignalBlocker quiet(selectorBox);
        selectorBox->clear();
        for (const NamedPlaylist& p : m_session.namedPlaylists())
            selectorBox->addItem(p.name, p.number);
        // Maps the number to its position in the list. An unknown number or -1 gives the first
        // entry, and an empty list stays at -1.
        int entry = m_session.entryOfNumber(numberToSelect);
        if (entry < 0 && selectorBox->count() > 0)
            entry = 0;
        selectorBox->setCurrentIndex(entry);
    }
    // Signals were blocked while filling, so the selection is applied and loaded by calling the
    // handler directly.
    cmbPlaylist_Click();
}

void frmPlaylistEditor::cmbPlaylist_Click()
{
    // Also runs while the window is built and the list is filled, before a session may exist.
    if (!cmbPlaylist || !m_session.isOpen())
        return;
    const int k = cmbPlaylist->currentIndex();
    if (m_session.kind().showsInputs() && k >= 0) {
        // The boxes show the code of the entry; boxes set this way select nothing.
        m_syncingInputs = true;
        for (int i = 1; i <= 3; ++i) {
            QCheckBox* box = chkIn(i);
            // Only boxes that differ from the entry's code are changed, so each changed box runs
            // its click once and its lamp follows.
            if (box->isChecked() != inputBox(k, i))
                setCheckedAndClick(box, inputBox(k, i));
        }
        m_syncingInputs = false;
    }
    // A failed select is reported, and the grid is reloaded all the same.
    if (const OpResult r = m_session.select(k); !r)
        tellFailure(r);
    CaricaPlaylist();
}

void frmPlaylistEditor::chkIn_Click(int Index)
{
    QCheckBox* box = chkIn(Index);
    Shape* lamp = shaIn(Index);
    if (!box || !lamp)
        return;
    // The lamp follows the box whether the change came from the user or from cmbPlaylist_Click.
    lamp->setFillColor(colorFromValue(box->isChecked() ? kRed : kWhite));
    if (m_syncingInputs || !selectorShown())
        return;
    const auto checked = [this](int i) { return chkIn(i)->isChecked(); };
    // The three boxes form the entry's code. Setting the selector's index goes through the
    // dropdown's handler, which selects and loads that playlist.
    cmbPlaylist->setCurrentIndex(inputCode(checked(1), checked(2), checked(3)));
}

void frmPlaylistEditor::CaricaPlaylist()
{
    // Does nothing before the window is loaded.
    if (!isLoaded())
        return;
    if (m_session.isOpen()) {
        // Rereads the current playlist from the working copy. A failure is reported, and the grid
        // then shows whatever the rows hold.
        if (const OpResult r = m_session.current().reload(); !r)
            tellFailure(r);
    }
    m_model.refresh();
    // Every reload puts the cursor back on the first row, so remove, shuffle and adds end on the
    // top row. showEdited keeps the cursor instead.
    m_session.current().rows().moveFirst();
    // Also ends the wait state that startWaiting began.
    showGrid(true);
    tmrAttendere->stop();
    showCurrentRow();
    AggiornaNumeroFile();
}

// The grid stands on the current row of the playlist.
void frmPlaylistEditor::showCurrentRow()
{
    QTableView* grid = grdPlaylist;
    if (!grid)
        return;
    const RowSet& rows = m_session.current().rows();
    // Setting the grid's current index also fires currentRowChanged, which moves the cursor to the
    // row it is already on. An empty playlist just clears the selection.
    if (rows.hasCurrent()) {
        const QModelIndex index = m_model.index(rows.position(), 0);
        grid->setCurrentIndex(index);
        grid->scrollTo(index);
    } else {
        grid->clearSelection();
    }
}

void frmPlaylistEditor::AggiornaNumeroFile()
{
    if (lblPlaylistFiles) {
        // Example: with 12 rows the label reads the first text, a hyphen, the second text, then ":
        // 12".
        lblPlaylistFiles->setText(m_countText1 + QLatin1Char('-') + m_countText2 + QStringLiteral(": ")
                       + QString::number(m_session.current().count()));
    }
}

// The rows again after an edit in place, the count, then what failed.
void frmPlaylistEditor::showEdited(const OpResult& r)
{
    // Used by edits that leave the cursor meaningful, such as moveUp, where the moved row stays
    // current and highlighted.
    m_model.refresh();
    showCurrentRow();
    AggiornaNumeroFile();
    tellFailure(r);
}

void frmPlaylistEditor::tmrAttendere_Timer()
{
    // The property holds the colour in use: red gives green next, and green gives red.
    const bool red = lblAttendere->property("red").toBool();
    lblAttendere->setProperty("red", !red);
    lblAttendere->setStyleSheet(waitStyle(red ? kGreen : kRed));
}

void frmPlaylistEditor::startWaiting()
{
    showGrid(false);
    tmrAttendere->start();
    // Lets the hidden grid and the wait message paint before the caller's long work holds the
    // event loop.
    letEventsRun();
}

void frmPlaylistEditor::showGrid(bool shown)
{
    grdPlaylist->setVisible(shown);
    lblAttendere->setVisible(!shown);
}

// --- the chooser's verdict ---

void frmPlaylistEditor::hideAddButton()
{
    if (cmdAggiungiFile)
        cmdAggiungiFile->setVisible(false);
}

void frmPlaylistEditor::updateAddButton(const Mp3Reading& reading)
{
    // Only an accepted reading both shows and enables Add. A refused one hides it again.
    cmdAggiungiFile->setVisible(reading.accepted);
    cmdAggiungiFile->setEnabled(reading.accepted);
}

// --- messages ---

void frmPlaylistEditor::tellNoPlaylist()
{
    showNotice(LeggiStringaLingua("0050039"), LeggiStringaLingua("0050040"), LeggiStringaLingua("0050041"));
}

void frmPlaylistEditor::tellLimit()
{
    // Goes through the platform's message box, while cmdAggiungiFile shows the same texts through
    // showNotice.
    platform().messageBox(LeggiStringaLingua("0050026"), LeggiStringaLingua("0050027"), Platform::Icon::Information);
}

void frmPlaylistEditor::tellFailure(const OpResult& r)
{
    // Silent on success, so callers can pass every result without checking it first.
    if (r.isFailed())
        showNotice(LeggiStringaLingua("0050000"), messageWithErrorNumber(LeggiStringaLingua("0050049"), r),
                   okButtonText(), true);
}

// --- editing ---
// Every change first asks whether the session is still open: a save that
// could not open the working copy again leaves it shut, and the editor then
// writes nothing more until it is closed.

void frmPlaylistEditor::cmdAggiungiFile_Click()
{
    if (!m_session.isOpen())
        return;
    // Only a file the chooser has read and accepted, and still chosen, is added.
    if (!m_chooser || !m_chooser->lastAccepted() || m_chooser->selectedEntry().trimmed().isEmpty())
        return;
    if (noPlaylistChosen()) {
        tellNoPlaylist();
        return;
    }
    const QString file = m_chooser->selectedEntry();
    AddOutcome outcome;
    // The outcome reports whether the playlist limit stopped the add, apart from the result.
    const OpResult r = m_session.current().addFile({m_chooser->folder(), file}, &outcome);
    if (outcome.limitReached) {
        // At the limit nothing was added, so the grid is left as it was and not refreshed.
        showNotice(LeggiStringaLingua("0050026"), LeggiStringaLingua("0050027"), LeggiStringaLingua("0050041"));
        return;
    }
    if (!r) {
        // The error number, the message and the file name are logged before the user is told.
        ScriviLog(QStringLiteral("frmPlaylistEditor/Routine cmdAggiungiFile: err n\u00B0") + QString::number(r.errorNumber)
                  + QLatin1Char(':') + r.message);
        ScriviLog(QStringLiteral("File: ") + file);
        tellFailure(r);
    }
    // The grid is refreshed even after a failure, so it matches what the working copy now holds.
    m_model.refresh();
    showCurrentRow();
    AggiornaNumeroFile();
}

void frmPlaylistEditor::cmdAggiungiTuttiFiles_Click()
{
    if (!m_session.isOpen())
        return;
    // An empty folder listing does nothing.
    if (!m_chooser || m_chooser->entries().isEmpty())
        return;
    if (noPlaylistChosen()) {
        tellNoPlaylist();
        return;
    }
    QList<FileToAdd> files;
    // Every entry the chooser lists in its current folder is queued, not only the accepted one.
    for (const QString& name : m_chooser->entries())
        files.append({m_chooser->folder(), name});
    addMany(files);
}

void frmPlaylistEditor::addMany(const QList<FileToAdd>& files)
{
    AddOutcome outcome;
    OpResult r;
    // The hourglass at once, the progress window with its Cancel once the
    // add lasts; a Cancel keeps the files added before it.
    runWithProgress(
        *this,
        [&](LongWork& work) {
            // The progress window appears only if the work lasts. startWaiting hides the grid at
            // once.
            work.showProgressLate();
            startWaiting();
            const WorkProgressFn report = work.reporter();
            r = m_session.current().addFiles(
                files,
                [&report](int done, int total) {
                    // The reporter's answer goes back to addFiles, which is how a Cancel in the
                    // progress window stops the add.
                    return report({QStringLiteral("0070021"), done, total, done, total});
                },
                &outcome);
        },
        &m_busy);
    // Read before CaricaPlaylist, which moves the cursor to the first row.
    const bool atLimit = outcome.limitReached;
    CaricaPlaylist();
    if (atLimit) {
        // At the limit the cursor goes to the last row, so the user sees where the adding stopped.
        m_session.current().rows().moveLast();
        showCurrentRow();
        tellLimit();
    }
    // Reported last, after the grid shows what was actually added.
    tellFailure(r);
}

void frmPlaylistEditor::cmdRandom_Click()
{
    if (!m_session.isOpen())
        return;
    // An empty playlist is not shuffled.
    if (m_session.current().count() == 0)
        return;
    OpResult r;
    {
        // The window is closed to input only for the shuffle itself. The scope ends before the
        // reload and any message.
        const BusyWindow closedToInput(*this, m_busy);
        startWaiting();
        r = m_session.current().shuffle();
    }
    CaricaPlaylist();
    tellFailure(r);
}

void frmPlaylistEditor::cmdRimuoviFile_Click()
{
    if (!m_session.isOpen())
        return;
    // Removal needs a current row; the grid keeps one through currentRowChanged.
    if (!m_session.current().rows().hasCurrent())
        return;
    const OpResult r = m_session.current().removeCurrent();
    // The reload puts the cursor back on the first row.
    CaricaPlaylist();
    tellFailure(r);
}

void frmPlaylistEditor::cmdRimuoviTuttiFile_Click()
{
    if (!m_session.isOpen())
        return;
    if (m_session.current().count() == 0)
        return;
    // Only an answer of 1 goes on to clear the playlist.
    if (askYesNo(LeggiStringaLingua("0050024"), LeggiStringaLingua("0050025")) != 1)
        return;
    showEdited(m_session.current().clear());
}

void frmPlaylistEditor::cmdSpostaGiu_Click()
{
    if (!m_session.isOpen())
        return;
    // Moving past either end is up to the session; whatever happens, showEdited redraws and
    // reports the result.
    showEdited(m_session.current().moveDown());
}

void frmPlaylistEditor::cmdSpostaSu_Click()
{
    if (!m_session.isOpen())
        return;
    showEdited(m_session.current().moveUp());
}

// --- named playlists ---

void frmPlaylistEditor::picAggiungiPL_Click()
{
    if (!m_session.isOpen())
        return;
    // Asked again until the name is free or the user cancels.
    for (;;) {
        const QString name = frmPlaylistName::askPlaylistName();
        // An empty or blank answer, which is also what Cancel gives, ends the loop without adding.
        if (name.trimmed().isEmpty())
            return;
        bool taken = false;
        int number = 0;
        // Adds the name to the working copy's database. taken says the name already exists, and
        // number receives the new playlist's number.
        const OpResult r = addNamedPlaylist(m_session.db(), name, &taken, &number);
        if (!r) {
            tellFailure(r);
            return;
        }
        if (taken) {
            showNotice(LeggiStringaLingua("0150001"), LeggiStringaLingua("0150007"), okButtonText());
            // A taken name is refused with a notice and the user is asked again.
            continue;
        }
        // Reloads the list and selects the new playlist, which also loads it into the grid.
        CaricaElencoPlaylist(number);
        return;
    }
}

void frmPlaylistEditor::picRimuoviPL_Click()
{
    if (!m_session.isOpen())
        return;
    // Needs at least one entry and a chosen playlist.
    if (!cmbPlaylist || cmbPlaylist->count() == 0 || !m_session.current().hasPlaylist())
        return;
    const QString question =
        LeggiStringaLingua("0050038") + QStringLiteral(" '") + cmbPlaylist->currentText() + QStringLiteral("'?");
    if (askYesNo(LeggiStringaLingua("0050037"), question) != 1)
        return;
    const OpResult r = EliminaPlaylist(m_session.db(), m_session.current().number());
    tellFailure(r);
    // -1 falls back to the first remaining playlist, or to none if the list is now empty; a failed
    // delete has already been reported.
    CaricaElencoPlaylist(-1);
}

// --- import ---

void frmPlaylistEditor::picImporta_Click()
{
    if (!m_session.isOpen())
        return;
    // Without a chosen named playlist, import returns without a message, unlike the Add commands.
    if (noPlaylistChosen())
        return;
    if (m_session.current().isFull()) {
        tellLimit();
        return;
    }
    // The dialog starts in the chooser's folder and accepts TXT and M3U lists in either letter
    // case.
    const QStringList lists =
        platform().openFilesDialog(LeggiStringaLingua("0050030"), m_chooser ? m_chooser->folder() : QString(),
                                   QStringLiteral("File TXT,M3U (*.txt *.m3u *.TXT *.M3U)"));
    QList<FileToAdd> files;
    for (const QString& list : lists) {
        QList<FileToAdd> found;
        // Each chosen list is read on its own. A list that fails is reported by name and skipped,
        // and the files of the others are still gathered.
        if (const OpResult r = importCandidates(list, &found); !r) {
            showNotice(LeggiStringaLingua("0050029"),
                       messageWithErrorNumber(LeggiStringaLingua("0050048") + QLatin1Char(' ') + list, r),
                       okButtonText(), true);
            continue;
        }
        files += found;
    }
    // A cancelled dialog, or lists that yield no files, end here without the wait state.
    if (files.isEmpty())
        return;
    addMany(files);
}

// --- previews ---

void frmPlaylistEditor::cmdPlayMp3_Click()
{
    const RowSet& rows = m_session.current().rows();
    if (!rows.hasCurrent() || !m_chooser)
        return;
    // The row's FileName, FilePath and Alias are resolved against the project folder. An empty
    // path means the file could not be found, and shown is the name to report.
    const RowFile file = ProjectFiles(m_session.projectFolder())
                             .fileOf({rows.value(QStringLiteral("FileName")).toString(),
                                      rows.value(QStringLiteral("FilePath")).toString(),
                                      rows.value(QStringLiteral("Alias")).toString()});
    const QString& path = file.path;
    if (path.isEmpty()) {
        showMissingFile(file.shown, okButtonText());
        letEventsRun();
        return;
    }
    // The on picture is shown only when the preview plays inside the program; with an external
    // player the control stays off.
    if (m_chooser->playSecondary(path) && !state().settings.UseExternalPlayer)
        m_chooser->images()->show(cmdPlayMp3, QStringLiteral("PlayOn"));
}

void frmPlaylistEditor::cmdStopMp3_Click()
{
    if (m_chooser)
        m_chooser->stopBoth();
}

// --- closing ---

void frmPlaylistEditor::picSave_Click()
{
    // m_busy also stops a second Save while one is running.
    if (m_busy || !m_session.isOpen())
        return;
    // The grid lets go of the rows while the save renumbers and renames them.
    startWaiting();
    // The grid must not read the rows while the save renumbers and renames them; it gets them back
    // below only if the save fails.
    m_model.setRows(nullptr);
    const bool saved = runPlaylistSave(*this, m_busy, m_session.db(), m_session.workingCopy(),
                                       {m_session.projectFolder(), m_session.exportKind()});
    if (saved) {
        // A save that succeeded closes the editor, and onUnload then closes the session.
        unload();
        return;
    }
    // Not saved: the editor goes on with its working copy, renumbered as the save left it.
    m_model.setRows(&m_session.current().rows());
    // Reloads from the first row and ends the wait state that startWaiting began.
    CaricaPlaylist();
}

void frmPlaylistEditor::picReport_Click()
{
    if (m_busy || !m_session.isOpen())
        return;
    // Refused while busy, like Save.
    showPlaylistReport(m_session.db(), m_session.projectFolder(), m_session.exportKind());
}

void frmPlaylistEditor::picAnnulla_Click() { unload(); }

bool frmPlaylistEditor::onQueryUnload(UnloadMode)
{
    // Never in the middle of a long operation or of the save.
    return !m_busy;
}

void frmPlaylistEditor::onUnload()
{
    if (m_chooser)
        m_chooser->stopBoth();
    // The model lets go of the rows before the session closes, so the grid never reads closed
    // rows.
    m_model.setRows(nullptr);
    m_session.close();
    letEventsRun();
    // The field is cleared before the window is shown, so a later close of this editor does not
    // show it again.
    Form* next = ProssimoFormDaMostrare;
    ProssimoFormDaMostrare = nullptr;
    if (next)
        next->show();
    letEventsRun();
}
