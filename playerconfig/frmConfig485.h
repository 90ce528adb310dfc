#pragma once
#include "playerconfig/SerialLineParameters.h"
#include "shell/windows/Form.h"

class ClickableLabel;
class QCheckBox;
class QComboBox;
class QFrame;

// The serial-line dialog: the line's parameters in Config.txt (CMAD only in
// RS-485 mode) on two pages, and for a Tirk player the project's Use485
// switch in Config.cfg. Save writes and closes; Cancel closes; Defaults resets
// the lists only.
class frmConfig485 final : public Form {
    Q_OBJECT
public:
    static frmConfig485& instance();

    // RS-232 (true) or RS-485 (false); set by the opener before each showing.
    bool Tipo232 = false;
    // The window shown again when the dialog closes; the caller sets it.
    Form* frmDaMostrare = nullptr;
    // The player description the configuration window shows; the caller sets it.
    QString playerDescription;

    void imgPagina2_Click();
    void lblDescrizione_Click(int index);
    void picSave_Click();
    void picCancel_Click();
    void picDefaults_Click();

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    void onUnload() override;

private:
    frmConfig485() : Form(QStringLiteral("frmConfig485"), 11, Help::F1) {}
    // A key of Config.txt, its list and its description lblDescrizione(n).
    struct Row {
        const char* key;
        int description; // also the description's Tag
        Control<QComboBox> frmConfig485::*list;
    };
    // CMAD above the pages, the first page's seven, the second page's two.
    static const Row kRows[10];
    void addRow(Builder& b, const Row& row, int top, bool beside = false);
    void display(const SerialLineParameters& values);
    SerialLineParameters shown() const;

    Control<ClickableLabel> lblFunzionamento;
    Control<QFrame> picUse485;
    Control<QCheckBox> chkUse485;
    Control<QFrame> picContenitore;
    Control<QFrame> picRele;
    Control<QFrame> picPagina2;
    Control<QComboBox> cmbCMAD;
    Control<QComboBox> cmbCMCK;
    Control<QComboBox> cmbCMCL;
    Control<QComboBox> cmbCMBR;
    Control<QComboBox> cmbCMPR;
    Control<QComboBox> cmbCMSB;
    Control<QComboBox> cmbCMDB;
    Control<QComboBox> cmbCMDR;
    Control<QComboBox> cmbCMI3;
    Control<QComboBox> cmbORI3;
};
