#pragma once
#include "shell/windows/Form.h"

class ClickableLabel;
class QCheckBox;

// The save dialog: asks before an inputs project is saved whether the MP3
// files of the inputs are copied into the project folder. Save stores the
// choice in state().answers.SaveMp3Inputs and clears AnnullaSalvataggio;
// Back and the close box leave it set, so the save is abandoned.
class frmSalva final : public Form {
    Q_OBJECT
public:
    static frmSalva& instance();

    // The window shown again when the dialog closes; the caller sets it.
    Form* frmDaMostrare = nullptr;
    // The answer: true until Save is clicked. The caller sets it true before
    // showing the dialog and reads it afterwards.
    bool AnnullaSalvataggio = true;

    void lblSaveMp3Inputs_Click();
    void picSalva_Click();
    void picGoBack_Click();

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    void onUnload() override;

private:
    frmSalva() : Form(QStringLiteral("frmSalva"), 12, Help::F1) {}

    Control<ClickableLabel> lblSalvaprogetto;
    Control<QCheckBox> chkSaveMp3Inputs;
};
