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
const Row kTopRows[] = {{"OMON", 0, 1, "Two-way output", 240}, {"Momd", 6, 93, "Working mode", 1320}};
const Row kSensorRows[] = {{"PYDT", 1, 5, "Infrared motion sensor", 540},
                           {"PYDL", 2, 6, "Delay after a detection", 1200},
                           {"TAPL", 3, 7, "Pause", 1860},
                           {"RSPL", 4, 8, "Files at each detection", 2520}};

void addRow(Builder& b, const Row& row, int left, const Handler& onClick = {})
{
    const QString key = QLatin1String(row.key);
    b.label(QStringLiteral("lblKey") + key.toUpper(), key.toUpper(), 0, {left, row.top, 840, 360});
    b.dropDownList(QStringLiteral("cmb") + key, {left + 900, row.top, 2880, 360}, onClick);
    b.label(arrayElementName(QStringLiteral("lblDescrizione"), row.description), QLatin1String(row.design), row.tag,
            {left + 3960, row.top - 60, 3900, 480})
        ->setWordWrap(true);
}

void fill(QComboBox* list, const QStringList& items)
{
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(0);
}

} // namespace

frmPanelExtra& frmPanelExtra::instance()
{
    static frmPanelExtra f;
    return f;
}

void frmPanelExtra::buildControls(Builder& b)
{
    b.window(QStringLiteral("Tirk extra parameters"), 8400, 6600);
    addRow(b, kTopRows[0], 240, &frmPanelExtra::cmbOMON_Click);
    b.checkBox(QStringLiteral("chkPonte"), QString(), 0, {1140, 780, 300, 300}, &frmPanelExtra::chkPonte_Click);
    b.label(QStringLiteral("lblPonte"), QStringLiteral("Bridge mode"), 4, {1500, 780, 2640, 300});
    addRow(b, kTopRows[1], 240);

    QFrame* sensor = b.panel(QStringLiteral("picIR"), {120, 1920, 8160, 3240});
    Builder inSensor = b.in(sensor);
    inSensor.label(QStringLiteral("lblParametriIR"), QStringLiteral("Parametri gestione sensore movimento ad infrarossi"), 12,
                   {120, 60, 7800, 360})
        ->setProperty("heading", true);
    for (const Row& row : kSensorRows)
        addRow(inSensor, row, 120);

    b.pictureButton(QStringLiteral("picSave"), QStringLiteral("lblSave"), QStringLiteral("Save"), 10,
                    QStyle::SP_DialogSaveButton, {240, 5700, 2400, 540}, &frmPanelExtra::picSave_Click);
    b.pictureButton(QStringLiteral("picCancel"), QStringLiteral("lblCanc"), QStringLiteral("Cancel"), 11,
                    QStyle::SP_DialogCancelButton, {2940, 5700, 2400, 540}, &frmPanelExtra::picCancel_Click);
    b.pictureButton(QStringLiteral("picDefaults"), QStringLiteral("lblDefaults"), QStringLiteral("Defaults"), 9,
                    QStyle::SP_DialogResetButton, {5640, 5700, 2400, 540}, &frmPanelExtra::picDefaults_Click);
    b.helpPicture({7800, 120, 480, 480});
}

QComboBox* frmPanelExtra::list(const char* key) const
{
    return control<QComboBox>(QStringLiteral("cmb") + QLatin1String(key));
}

void frmPanelExtra::onLoad()
{
    Clessidra clessidra;
    fill(list("OMON"), omonItems());
    fill(list("PYDT"), pydtItems());
    fill(list("PYDL"), pydlItems());
    fill(list("TAPL"), taplItems());
    fill(list("RSPL"), rsplItems());
    fill(list("Momd"), momdItems());
    display(ExtraParameters::read(state().project.PercorsoProgetto));
    control<QWidget>(QStringLiteral("picIR"))->setVisible(state().project.PlayerMode == PlayerMode::LogicInputs);
}

void frmPanelExtra::display(const ExtraParameters& values)
{
    m_values = values;
    m_showing = true;
    list("OMON")->setCurrentIndex(values.omon());
    list("OMON")->setEnabled(values.omonEnabled());
    control<QCheckBox>(QStringLiteral("chkPonte"))->setChecked(values.bridgeMode());
    list("PYDT")->setCurrentIndex(values.pydt);
    list("PYDL")->setCurrentIndex(values.pydl);
    list("TAPL")->setCurrentIndex(values.tapl);
    list("RSPL")->setCurrentIndex(values.rspl);
    list("Momd")->setCurrentIndex(values.momd);
    m_showing = false;
}

void frmPanelExtra::chkPonte_Click()
{
    if (!isLoaded() || m_showing)
        return;
    ExtraParameters values = m_values;
    values.setBridgeMode(control<QCheckBox>(QStringLiteral("chkPonte"))->isChecked());
    m_showing = true;
    list("OMON")->setCurrentIndex(values.omon());
    list("OMON")->setEnabled(values.omonEnabled());
    m_showing = false;
    m_values = values;
}

void frmPanelExtra::cmbOMON_Click()
{
    if (!isLoaded() || m_showing)
        return;
    m_values.selectOmon(list("OMON")->currentIndex());
}

void frmPanelExtra::picSave_Click()
{
    if (!isLoaded())
        return;
    ExtraParameters values = m_values;
    values.pydt = list("PYDT")->currentIndex();
    values.pydl = list("PYDL")->currentIndex();
    values.tapl = list("TAPL")->currentIndex();
    values.rspl = list("RSPL")->currentIndex();
    values.momd = list("Momd")->currentIndex();
    const OpResult saved = values.write(state().project.PercorsoProgetto);
    if (!saved) {
        platform().messageBox(messageWithErrorNumber(T(19, 94), saved), widget()->windowTitle(),
                              Platform::Icon::Exclamation);
        return;
    }
    unload();
}

void frmPanelExtra::picCancel_Click() { unload(); }

void frmPanelExtra::picDefaults_Click()
{
    if (!isLoaded())
        return;
    ExtraParameters values = m_values;
    values.defaults();
    display(values);
}

void frmPanelExtra::onUnload()
{
    if (frmDaMostrare)
        frmDaMostrare->show();
}
