#pragma once
#include "playerconfig/ExtraParameters.h"
#include "shell/windows/Form.h"

class QCheckBox;
class QComboBox;
class QFrame;

// The extra parameters dialog: OMON with the bridge-mode switch that locks
// it, MOMD, and the infrared motion sensor's four parameters (shown for inputs
// projects only, always saved). Save writes the seven keys into Config.txt and
// closes; Cancel closes without writing; Defaults resets the controls only.
class frmPanelExtra final : public Form {
    Q_OBJECT
public:
    static frmPanelExtra& instance();

    // The window shown again when the dialog closes; the caller sets it.
    Form* frmDaMostrare = nullptr;

    void chkPonte_Click();
    void cmbOMON_Click();
    void picSave_Click();
    void picCancel_Click();
    void picDefaults_Click();

    // The OMON position restored when bridge mode goes off.
    int UltimoOMON() const { return m_values.lastOmon(); }

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    void onUnload() override;

private:
    frmPanelExtra() : Form(QStringLiteral("frmPanelExtra"), 19, Help::F1) {}
    // Puts the values on the controls.
    void display(const ExtraParameters& values);

    ExtraParameters m_values;
    bool m_showing = false; // the controls are being set from m_values

    Control<QComboBox> cmbOMON;
    Control<QCheckBox> chkPonte;
    Control<QComboBox> cmbMomd;
    Control<QFrame> picIR;
    Control<QComboBox> cmbPYDT;
    Control<QComboBox> cmbPYDL;
    Control<QComboBox> cmbTAPL;
    Control<QComboBox> cmbRSPL;
};
