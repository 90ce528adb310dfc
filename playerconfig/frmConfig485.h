#pragma once
#include "playerconfig/SerialLineParameters.h"
#include "shell/windows/Form.h"

class QComboBox;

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
    QString descrizionePlayer;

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
    QComboBox* list(const char* key) const;
    void display(const SerialLineParameters& values);
    SerialLineParameters shown() const;
};
