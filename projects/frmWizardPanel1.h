#pragma once
#include "shell/windows/Form.h"

#include <cstdint>

class ClickableLabel;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The new-project wizard: the project kind (inputs, scheduled, or one of the
// three playlist kinds) and the name; Go on makes the project folder from the
// program folder's templates and hands the project to the player
// configuration window. Back shows the main menu again.
class frmWizardPanel1 final : public Form {
    Q_OBJECT
public:
    static frmWizardPanel1& instance();

    // The window shown when the wizard closes by Back, Esc or the close box;
    // the caller (the main menu) sets it before showing the wizard. After a
    // creation the project goes to the player configuration window instead.
    Form* frmDaMostrare = nullptr;
    // No caller sets it: Go on always creates the project folder.
    bool NonCreareDirectory = false;

    void optPanel_Click(int index);
    void cmbPlaylist_Click();
    void picGoOn_Click();
    void picGoBack_Click();

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    void onUnload() override;

private:
    frmWizardPanel1();
    void AggiornaPlayerMode();

    // Set by a successful Go on: the unload hands the project on.
    bool m_toPlayerConfig = false;

    ControlArray<QRadioButton> optPanel;
    Control<QComboBox> cmbPlaylist;
    Control<ClickableLabel> lblNomeProgetto;
    Control<QLineEdit> txtNomeProgetto;
    Control<ClickableLabel> lblNota;
};
