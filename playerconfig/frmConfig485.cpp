#include "playerconfig/frmConfig485.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramState.h"
#include "shell/windows/Builder.h"
#include "shell/windows/MessageDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>

namespace {

struct Row {
    const char* key;
    int description; // lblDescrizione(n) and its Tag
};
const Row kPage1[] = {{"CMCK", 2}, {"CMCL", 3}, {"CMBR", 4}, {"CMPR", 5}, {"CMSB", 6}, {"CMDB", 7}, {"CMDR", 8}};
const Row kPage2[] = {{"CMI3", 23}, {"ORI3", 30}};
constexpr int kRowHeight = 720;
constexpr int kPanelTop = 1500;
constexpr int kPanelTopRs232 = 100;

// A row: the key, its list, and the description below the list (or beside
// it, for the address row above the first page).
void addRow(Builder& b, const Row& row, int top, frmConfig485* window, bool beside = false)
{
    const QString key = QLatin1String(row.key);
    b.label(QStringLiteral("lblKey") + key, key, 0, {120, top, 840, 360});
    b.dropDownList(QStringLiteral("cmb") + key, {960, top, 3600, 360});
    const Twips at = beside ? Twips{4680, top - 60, 3360, 480} : Twips{960, top + 360, 7080, 300};
    ClickableLabel* text = b.label(arrayElementName(QStringLiteral("lblDescrizione"), row.description), QString(),
                                   row.description, at);
    text->setWordWrap(beside);
    QObject::connect(text, &ClickableLabel::clicked, window, [window, i = row.description] { window->lblDescrizione_Click(i); });
}

} // namespace

frmConfig485& frmConfig485::instance()
{
    static frmConfig485 f;
    return f;
}

void frmConfig485::buildControls(Builder& b)
{
    b.window(QStringLiteral("Config485"), 8400, 8040);
    b.label(QStringLiteral("lblFunzionamento"), QString(), 0, {240, 120, 6960, 360})->setProperty("heading", true);

    QFrame* use485 = b.panel(QStringLiteral("picUse485"), {240, 480, 6960, 420});
    b.in(use485).checkBox(QStringLiteral("chkUse485"), QString(), 0, {0, 60, 300, 300});
    b.in(use485).label(QStringLiteral("lblUse485"), QStringLiteral("Use 485"), 33, {360, 60, 6000, 300});
    use485->hide();

    addRow(b, {"CMAD", 1}, 960, this, true);

    QFrame* page1 = b.panel(QStringLiteral("picContenitore"), {120, kPanelTop, 8160, 7 * kRowHeight});
    page1->setAutoFillBackground(true); // in RS-232 mode it covers the address row
    Builder onPage1 = b.in(page1);
    for (int i = 0; i < 7; ++i)
        addRow(onPage1, kPage1[i], i * kRowHeight, this);
    // The second page lies over the first while it is shown.
    QFrame* page2 = onPage1.panel(QStringLiteral("picRele"), {0, 0, 8160, 7 * kRowHeight});
    page2->setAutoFillBackground(true);
    Builder onPage2 = b.in(page2);
    for (int i = 0; i < 2; ++i)
        addRow(onPage2, kPage2[i], i * kRowHeight, this);
    page2->hide();

    QFrame* switchPage = b.panel(QStringLiteral("picPagina2"), {4800, 6660, 3360, 480});
    b.in(switchPage).picture(QStringLiteral("imgPagina2"), QStyle::SP_ArrowRight, {0, 0, 480, 480},
                             &frmConfig485::imgPagina2_Click);
    b.in(switchPage).label(QStringLiteral("lblCambiaPagina"), QStringLiteral("Cambia Pagina"), 34, {540, 60, 2760, 360});
    switchPage->hide();

    b.pictureButton(QStringLiteral("picSave"), QStringLiteral("lblSave"), QStringLiteral("Save"), 10,
                    QStyle::SP_DialogSaveButton, {240, 7320, 2400, 540}, &frmConfig485::picSave_Click);
    b.pictureButton(QStringLiteral("picCancel"), QStringLiteral("lblCanc"), QStringLiteral("Cancel"), 11,
                    QStyle::SP_DialogCancelButton, {2880, 7320, 2400, 540}, &frmConfig485::picCancel_Click);
    b.pictureButton(QStringLiteral("picDefaults"), QStringLiteral("lblDefaults"), QStringLiteral("Defaults"), 9,
                    QStyle::SP_DialogResetButton, {5520, 7320, 2400, 540}, &frmConfig485::picDefaults_Click);
    b.helpPicture({7800, 120, 480, 480});
}

QComboBox* frmConfig485::list(const char* key) const
{
    return control<QComboBox>(QStringLiteral("cmb") + QLatin1String(key));
}

void frmConfig485::onLoad()
{
    Clessidra clessidra;
    if (Tipo232) {
        if (const QString caption = T(11, 19); !caption.isEmpty())
            widget()->setWindowTitle(caption);
        QWidget* page1 = control<QWidget>(QStringLiteral("picContenitore"));
        page1->move(page1->x(), tw(kPanelTopRs232));
    }
    for (const SerialList& l : serialLists()) {
        QComboBox* box = list(l.key);
        box->clear();
        box->addItems(serialListItems(l.key));
    }
    const QString folder = state().project.PercorsoProgetto;
    display(readSerialLine(folder, Tipo232));
    control<QLabel>(QStringLiteral("lblFunzionamento"))->setText(descrizionePlayer);
    clessidra.rilascia();

    const int16_t type = state().project.PlayerType;
    if (type == PlayerType::Talvo) {
        control<QWidget>(QStringLiteral("picRele"))->hide();
        control<QWidget>(QStringLiteral("picPagina2"))->show();
    }
    if (type == PlayerType::Tirk) {
        state().project.Use485 = readUse485(folder);
        control<QCheckBox>(QStringLiteral("chkUse485"))->setChecked(state().project.Use485);
        control<QWidget>(QStringLiteral("picUse485"))->show();
        MostraAvviso(T(4, 51), T(11, 22), T(14, 22));
    }
}

void frmConfig485::display(const SerialLineParameters& values)
{
    const auto& lists = serialLists();
    for (std::size_t i = 0; i < lists.size(); ++i)
        list(lists[i].key)->setCurrentIndex(values.positions[i]);
}

SerialLineParameters frmConfig485::shown() const
{
    SerialLineParameters values;
    const auto& lists = serialLists();
    for (std::size_t i = 0; i < lists.size(); ++i)
        values.positions[i] = list(lists[i].key)->currentIndex();
    return values;
}

void frmConfig485::imgPagina2_Click()
{
    QWidget* page2 = control<QWidget>(QStringLiteral("picRele"));
    if (page2->isHidden()) {
        page2->move(0, -tw(15));
        page2->show();
        page2->raise();
    } else {
        page2->hide();
    }
}

void frmConfig485::lblDescrizione_Click(int)
{
    auto* box = control<QCheckBox>(QStringLiteral("chkUse485"));
    box->setChecked(!box->isChecked());
}

void frmConfig485::picSave_Click()
{
    if (!isLoaded())
        return;
    const QString folder = state().project.PercorsoProgetto;
    OpResult saved = writeSerialLine(folder, shown(), Tipo232);
    if (saved && state().project.PlayerType == PlayerType::Tirk) {
        const bool on = control<QCheckBox>(QStringLiteral("chkUse485"))->isChecked();
        saved = writeUse485(folder, on);
        if (saved)
            state().project.Use485 = on;
    }
    if (!saved) {
        platform().messageBox(messageWithErrorNumber(T(11, 35), saved), widget()->windowTitle(),
                              Platform::Icon::Exclamation);
        return;
    }
    unload();
}

void frmConfig485::picCancel_Click() { unload(); }

void frmConfig485::picDefaults_Click()
{
    if (!isLoaded())
        return;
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
