/*
 * Shows and saves a project's serial-line settings as ten drop-down lists, one per key of kRows,
 * each filled by serialListItems for its key and set from readSerialLine of the project folder.
 * buildControls lays the controls out once; onLoad then adapts them to RS-232 (Tipo232) and to the
 * player type. display and shown carry a SerialLineParameters to and from the lists' current
 * indexes, so Save writes what the lists show and Defaults changes only the lists.
 */
#include "playerconfig/frmConfig485.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramState.h"
#include "shell/windows/Builder.h"
#include "shell/windows/MessageDialog.h"
#include "shell/windows/ShownName.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>

// Each key names its parameter in SerialLineParameters and its controls (lblKey…, cmb…); the
// number indexes its description label and text; the member pointer is where addRow stores the
// list. Row 0 lies above the pages, rows 1-7 on the first page, rows 8-9 on the second.
const frmConfig485::Row frmConfig485::kRows[10] = {
    {"CMAD", 1, &frmConfig485::cmbCMAD},
    {"CMCK", 2, &frmConfig485::cmbCMCK},
    {"CMCL", 3, &frmConfig485::cmbCMCL},
    {"CMBR", 4, &frmConfig485::cmbCMBR},
    {"CMPR", 5, &frmConfig485::cmbCMPR},
    {"CMSB", 6, &frmConfig485::cmbCMSB},
    {"CMDB", 7, &frmConfig485::cmbCMDB},
    {"CMDR", 8, &frmConfig485::cmbCMDR},
    {"CMI3", 23, &frmConfig485::cmbCMI3},
    {"ORI3", 30, &frmConfig485::cmbORI3},
};

namespace {

// In twips: rows 720 apart make a seven-row page 5040 high, so from 1500 it ends at 6540, above
// the page switch at 6660. Moved to 100 for RS-232, it reaches 5140 and covers the heading, the
// Use 485 panel and the address row.
constexpr int kRowHeight = 720;
constexpr int kPanelTop = 1500;
constexpr int kPanelTopRs232 = 100;

} // namespace

frmConfig485& frmConfig485::instance()
{
    // One window for the program, made on the first call.
    static frmConfig485 f;
    return f;
}

void frmConfig485::buildControls(Builder& b)
{
    b.window(QStringLiteral("Config485"), 8400, 8040);
    lblFunzionamento = b.label(QStringLiteral("lblFunzionamento"), QString(), 0, {240, 120, 6960, 360});
    lblFunzionamento->setProperty("heading", true);

    picUse485 = b.panel(QStringLiteral("picUse485"), {240, 480, 6960, 420});
    chkUse485 = b.in(picUse485).checkBox(QStringLiteral("chkUse485"), QString(), 0, {0, 60, 300, 300});
    b.in(picUse485).nameBy(chkUse485,
                           b.in(picUse485).label(QStringLiteral("lblUse485"), QStringLiteral("Use 485"), 33, {360, 60, 6000, 300}));
    picUse485->hide();

    addRow(b, kRows[0], 960, true);

    picContenitore = b.panel(QStringLiteral("picContenitore"), {120, kPanelTop, 8160, 7 * kRowHeight});
    picContenitore->setAutoFillBackground(true); // in RS-232 mode it covers the address row
    Builder onPage1 = b.in(picContenitore);
    for (int i = 0; i < 7; ++i)
        addRow(onPage1, kRows[1 + i], i * kRowHeight);
    // The second page lies over the first while it is shown.
    picRele = onPage1.panel(QStringLiteral("picRele"), {0, 0, 8160, 7 * kRowHeight});
    picRele->setAutoFillBackground(true);
    Builder onPage2 = b.in(picRele);
    for (int i = 0; i < 2; ++i)
        addRow(onPage2, kRows[8 + i], i * kRowHeight);
    picRele->hide();

    picPagina2 = b.panel(QStringLiteral("picPagina2"), {4800, 6660, 3360, 480});
    ClickableLabel* nextPage = b.in(picPagina2).picture(QStringLiteral("imgPagina2"), QStyle::SP_ArrowRight,
                                                        {0, 0, 480, 480}, &frmConfig485::imgPagina2_Click);
    b.nameBy(nextPage, b.in(picPagina2).label(QStringLiteral("lblCambiaPagina"), QStringLiteral("Cambia Pagina"), 34,
                                              {540, 60, 2760, 360}));
    picPagina2->hide();

    b.pictureButton(QStringLiteral("picSave"), QStringLiteral("lblSave"), QStringLiteral("Save"), 10,
                    QStyle::SP_DialogSaveButton, {240, 7320, 2400, 540}, &frmConfig485::picSave_Click);
    b.pictureButton(QStringLiteral("picCancel"), QStringLiteral("lblCanc"), QStringLiteral("Cancel"), 11,
                    QStyle::SP_DialogCancelButton, {2880, 7320, 2400, 540}, &frmConfig485::picCancel_Click);
    b.escape(&frmConfig485::picCancel_Click);
    b.pictureButton(QStringLiteral("picDefaults"), QStringLiteral("lblDefaults"), QStringLiteral("Defaults"), 9,
                    QStyle::SP_DialogResetButton, {5520, 7320, 2400, 540}, &frmConfig485::picDefaults_Click);
    b.helpPicture({7800, 120, 480, 480});
}

// A row: the key, its list, and the description below the list (or beside
// it, for the address row above the first page).
void frmConfig485::addRow(Builder& b, const Row& row, int top, bool beside)
{
    const QString key = QLatin1String(row.key);
    b.label(QStringLiteral("lblKey") + key, key, 0, {120, top, 840, 360});
    this->*row.list = b.dropDownList(QStringLiteral("cmb") + key, {960, top, 3600, 360});
    // The address row's description sits right of its list and wraps; a page row's description
    // lies under its list, in the room left before the next row 720 lower.
    const Twips at = beside ? Twips{4680, top - 60, 3360, 480} : Twips{960, top + 360, 7080, 300};
    ClickableLabel* text = b.label(arrayElementName(QStringLiteral("lblDescrizione"), row.description), QString(),
                                   row.description, at);
    text->setWordWrap(beside);
    b.nameBy(this->*row.list, text);
    connect(text, &ClickableLabel::clicked, this, [this, i = row.description] { lblDescrizione_Click(i); });
}

void frmConfig485::onLoad()
{
    BusyCursor busyCursor;
    // RS-232 takes caption 0110019 when the language has it, and moves the first page up over the
    // rows above it.
    if (Tipo232) {
        if (const QString caption = LeggiStringaLingua("0110019"); !caption.isEmpty())
            widget()->setWindowTitle(caption);
        picContenitore->move(picContenitore->x(), tw(kPanelTopRs232));
    }
    for (const Row& row : kRows) {
        QComboBox* list = this->*row.list;
        // Cleared first, since the one window is loaded again each time; the indexes display sets
        // count these items in order.
        list->clear();
        list->addItems(serialListItems(row.key));
    }
    const QString folder = state().project.PercorsoProgetto;
    display(readSerialLine(folder, Tipo232));
    showName(lblFunzionamento, playerDescription);
    busyCursor.release();

    const int16_t type = state().project.PlayerType;
    // Only Talvo gets the page switch; for other types the second page's rows stay hidden.
    if (type == PlayerType::Talvo) {
        picRele->hide();
        picPagina2->show();
    }
    if (type == PlayerType::Tirk) {
        // Tirk only: the Use 485 flag is read from the project folder into the project state and
        // shown with notice 0110022.
        state().project.Use485 = readUse485(folder);
        chkUse485->setChecked(state().project.Use485);
        picUse485->show();
        showNotice(LeggiStringaLingua("0040051"), LeggiStringaLingua("0110022"), okButtonText());
    }
}

void frmConfig485::display(const SerialLineParameters& values)
{
    for (const Row& row : kRows)
        (this->*row.list)->setCurrentIndex(values.at(row.key));
}

SerialLineParameters frmConfig485::shown() const
{
    SerialLineParameters values;
    for (const Row& row : kRows)
        values.at(row.key) = (this->*row.list)->currentIndex();
    return values;
}

void frmConfig485::imgPagina2_Click()
{
    if (picRele->isHidden()) {
        // Shown 15 twips above its place and raised over the first page; a second click hides it.
        picRele->move(0, -tw(15));
        picRele->show();
        picRele->raise();
    } else {
        picRele->hide();
    }
}

void frmConfig485::lblDescrizione_Click(int)
{
    chkUse485->setChecked(!chkUse485->isChecked());
}

void frmConfig485::picSave_Click()
{
    if (!isLoaded())
        return;
    const QString folder = state().project.PercorsoProgetto;
    // The Use 485 flag is written only after the serial settings succeed, and the project state
    // takes it only once written, so state and folder agree after a failure.
    OpResult saved = writeSerialLine(folder, shown(), Tipo232);
    if (saved && state().project.PlayerType == PlayerType::Tirk) {
        const bool on = chkUse485->isChecked();
        saved = writeUse485(folder, on);
        if (saved)
            state().project.Use485 = on;
    }
    // The window stays open, with the user's choices, unless writtenOrTold accepts the result.
    if (writtenOrTold(saved, "0110035"))
        unload();
}

void frmConfig485::picCancel_Click() { unload(); }

void frmConfig485::picDefaults_Click()
{
    if (!isLoaded())
        return;
    // The shown values pass through defaults() back onto the lists; nothing reaches the project
    // folder until Save.
    SerialLineParameters values = shown();
    values.defaults();
    display(values);
}

void frmConfig485::onUnload()
{
    widget()->hide();
    if (frmDaMostrare)
        frmDaMostrare->show();
}
