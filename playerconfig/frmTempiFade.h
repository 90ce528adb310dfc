#pragma once
#include "shell/windows/Form.h"

class ClickableLabel;
class QComboBox;
class QLineEdit;
class QSlider;

// The fade times and levels dialog: the MP3 and line-input levels, the
// reaction time of the automatic volume control and the three times in
// seconds of mixing a spot with the line input. It reads its keys of
// Config.txt when it loads and writes them on Save; Cancel writes nothing.
class frmTempiFade final : public Form {
    Q_OBJECT
public:
    static frmTempiFade& instance();

    // The window shown again when the dialog closes; the caller sets it.
    Form* frmDaMostrare = nullptr;

    void sliLMP3_Change();
    void sliLLIN_Change();
    void sliLLI2_Change();
    void picSave_Click();
    void picCancel_Click();

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmTempiFade() : Form(QStringLiteral("frmTempiFade"), 17) {}
    // The time box's rule when it is left, on Enter and before Save.
    static void confirmTime(QLineEdit* box);

    Control<QSlider> sliLMP3;
    Control<QSlider> sliLLIN;
    Control<QSlider> sliLLI2;
    Control<ClickableLabel> lblLMP3_DB;
    Control<ClickableLabel> lblLLIN_DB;
    Control<ClickableLabel> lblLLI2_DB;
    Control<QLineEdit> txtTFOU;
    Control<QLineEdit> txtTFIN;
    Control<QLineEdit> txtTADU;
    Control<QComboBox> cmbTAVC;
};
