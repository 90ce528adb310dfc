/*
 * Builds, fills and runs the Tirk extra parameters dialog. The load fills every list, reads the
 * stored values and shows them through display, which keeps them in m_values. The OMON list and
 * the bridge-mode box write into m_values as they change, and m_showing keeps them from reacting
 * while display itself sets them. Save joins m_values with the other lists' positions and writes
 * them to the project.
 */
#include "playerconfig/frmPanelExtra.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramState.h"
#include "shell/windows/Builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>

namespace {

struct Row {
    const char* key;      // the list is "cmb" + key
    int description;      // lblDescrizione(n)
    int tag;              // its text
    const char* design;
    int top;
};

// Lays out one row: the key's label at left, its list 900 twips to the right, and its wrapped
// description 3960 twips to the right and 60 higher, so two lines sit centred on the row. The
// description names the list.
QComboBox* addRow(Builder& b, const Row& row, int left, const Handler& onClick = {})
{
    const QString key = QLatin1String(row.key);
    b.label(QStringLiteral("lblKey") + key.toUpper(), key.toUpper(), 0, {left, row.top, 840, 360});
    QComboBox* list = b.dropDownList(QStringLiteral("cmb") + key, {left + 900, row.top, 2880, 360}, onClick);
    ClickableLabel* text = b.label(arrayElementName(QStringLiteral("lblDescrizione"), row.description),
                                   QLatin1String(row.design), row.tag, {left + 3960, row.top - 60, 3900, 480});
    text->setWordWrap(true);
    b.nameBy(list, text);
    return list;
}

void fill(QComboBox* list, const QStringList& items)
{
    // The blocker keeps a refill from reaching a handler such as cmbOMON_Click; the first item is
    // then selected, as a list with no choice would give index -1.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(0);
}

} // namespace

frmPanelExtra& frmPanelExtra::instance()
{
    // One dialog serves the whole program, made on first use.
    static frmPanelExtra f;
    return f;
}

void frmPanelExtra::buildControls(Builder& b)
{
    b.window(QStringLiteral("Tirk extra parameters"), 8400, 6600);
    cmbOMON = addRow(b, {"OMON", 0, 1, "Two-way output", 240}, 240, &frmPanelExtra::cmbOMON_Click);
    chkPonte =
        b.checkBox(QStringLiteral("chkPonte"), QString(), 0, {1140, 780, 300, 300}, &frmPanelExtra::chkPonte_Click);
    b.nameBy(chkPonte,
             b.label(QStringLiteral("lblBridgeMode"), QStringLiteral("Bridge mode"), 4, {1500, 780, 2640, 300}));
    cmbMomd = addRow(b, {"Momd", 6, 93, "Working mode", 1320}, 240);

    picIR = b.panel(QStringLiteral("picIR"), {120, 1920, 8160, 3240});
    // Rows built through inSensor are placed within picIR, so their tops and left are measured
    // from the panel.
    Builder inSensor = b.in(picIR);
    inSensor.label(QStringLiteral("lblParametriIR"), QStringLiteral("Parametri gestione sensore movimento ad infrarossi"), 12,
                   {120, 60, 7800, 360})
        ->setProperty("heading", true);
    cmbPYDT = addRow(inSensor, {"PYDT", 1, 5, "Infrared motion sensor", 540}, 120);
    cmbPYDL = addRow(inSensor, {"PYDL", 2, 6, "Delay after a detection", 1200}, 120);
    cmbTAPL = addRow(inSensor, {"TAPL", 3, 7, "Pause", 1860}, 120);
    cmbRSPL = addRow(inSensor, {"RSPL", 4, 8, "Files at each detection", 2520}, 120);

    b.pictureButton(QStringLiteral("picSave"), QStringLiteral("lblSave"), QStringLiteral("Save"), 10,
                    QStyle::SP_DialogSaveButton, {240, 5700, 2400, 540}, &frmPanelExtra::picSave_Click);
    b.pictureButton(QStringLiteral("picCancel"), QStringLiteral("lblCanc"), QStringLiteral("Cancel"), 11,
                    QStyle::SP_DialogCancelButton, {2940, 5700, 2400, 540}, &frmPanelExtra::picCancel_Click);
    b.escape(&frmPanelExtra::picCancel_Click);
    b.pictureButton(QStringLiteral("picDefaults"), QStringLiteral("lblDefaults"), QStringLiteral("Defaults"), 9,
                    QStyle::SP_DialogResetButton, {5640, 5700, 2400, 540}, &frmPanelExtra::picDefaults_Click);
    b.helpPicture({7800, 120, 480, 480});
}

void frmPanelExtra::onLoad()
{
    BusyCursor busyCursor;
    // The lists are filled before display, since setting an index on an empty list selects
    // nothing.
    fill(cmbOMON, omonItems());
    fill(cmbPYDT, pydtItems());
    fill(cmbPYDL, pydlItems());
    fill(cmbTAPL, taplItems());
    fill(cmbRSPL, rsplItems());
    fill(cmbMomd, momdItems());
    display(ExtraParameters::read(state().project.PercorsoProgetto));
    // The sensor rows are hidden for other modes but still shown from, and saved to, the file.
    picIR->setVisible(state().project.PlayerMode == PlayerMode::LogicInputs);
}

void frmPanelExtra::display(const ExtraParameters& values)
{
    m_values = values;
    // Set so that the OMON and bridge handlers ignore the changes made here.
    m_showing = true;
    cmbOMON->setCurrentIndex(values.omon());
    cmbOMON->setEnabled(values.omonEnabled());
    chkPonte->setChecked(values.bridgeMode());
    cmbPYDT->setCurrentIndex(values.pydt);
    cmbPYDL->setCurrentIndex(values.pydl);
    cmbTAPL->setCurrentIndex(values.tapl);
    cmbRSPL->setCurrentIndex(values.rspl);
    cmbMomd->setCurrentIndex(values.momd);
    m_showing = false;
}

void frmPanelExtra::chkPonte_Click()
{
    if (!isLoaded() || m_showing)
        return;
    // The bridge mode decides OMON's position and whether it may change; m_values takes the copy
    // only after the controls show it.
    ExtraParameters values = m_values;
    values.setBridgeMode(chkPonte->isChecked());
    m_showing = true;
    cmbOMON->setCurrentIndex(values.omon());
    cmbOMON->setEnabled(values.omonEnabled());
    m_showing = false;
    m_values = values;
}

void frmPanelExtra::cmbOMON_Click()
{
    if (!isLoaded() || m_showing)
        return;
    m_values.selectOmon(cmbOMON->currentIndex());
}

void frmPanelExtra::picSave_Click()
{
    if (!isLoaded())
        return;
    // OMON and the bridge mode come from m_values; the other five are read from their lists at the
    // moment of saving.
    ExtraParameters values = m_values;
    values.pydt = cmbPYDT->currentIndex();
    values.pydl = cmbPYDL->currentIndex();
    values.tapl = cmbTAPL->currentIndex();
    values.rspl = cmbRSPL->currentIndex();
    values.momd = cmbMomd->currentIndex();
    const OpResult saved = values.write(state().project.PercorsoProgetto);
    // The dialog closes only when writtenOrTold returns true.
    if (writtenOrTold(saved, "0190094"))
        unload();
}

void frmPanelExtra::picCancel_Click() { unload(); }

void frmPanelExtra::picDefaults_Click()
{
    if (!isLoaded())
        return;
    // Only the controls and m_values are reset; nothing reaches the file until Save.
    ExtraParameters values = m_values;
    values.defaults();
    display(values);
}

void frmPanelExtra::onUnload()
{
    // With no window set, closing shows nothing.
    if (frmDaMostrare)
        frmDaMostrare->show();
}
