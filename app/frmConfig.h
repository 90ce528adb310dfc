#pragma once
#include "shell/windows/Form.h"

#include <functional>

class ClickableLabel;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The program settings window: projects folder, language and the player used
// for previews. Closing it, however it happens, runs start-up again, which is
// how saved settings take effect.
class frmConfig final : public Form {
    Q_OBJECT
public:
    static frmConfig& instance();

    // Runs when the window closes, however it closes: start-up sets it to
    // itself, so the saved settings take effect.
    std::function<void()> restartProgram;

    void cmdSelPrjDir_Click();
    void cmdSave_Click();
    void cmdExit_Click();
    void optInternal_Click();
    void optExternal_Click();

    // The unsaved-changes marker: the Save picture (and its caption) shown.
    bool isChanged() const;

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    void onUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmConfig() : Form(QStringLiteral("frmConfig"), 9, Help::F1) {}
    void ImpostaModificato(bool changed);
    // Change handlers do nothing while the window loads (it is not shown yet).
    void markChanged();

    Control<QLineEdit> txtProjectDir;
    Control<ClickableLabel> cmdSelPrjDir;
    Control<QComboBox> cmbLanguage;
    Control<QRadioButton> optInternal;
    Control<QRadioButton> optExternal;
    Control<ClickableLabel> cmdSave; // with its caption lblSave, the unsaved-changes marker
    Control<ClickableLabel> lblSave;
};
