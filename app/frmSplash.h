#pragma once
#include "shell/windows/Form.h"

class ClickableLabel;
class FormTimer;

// Title and version for two seconds after every start-up, then the window
// start-up chose.
class frmSplash final : public Form {
    Q_OBJECT
public:
    static frmSplash& instance();

    Form* frmRichiedente = nullptr; // shown when the splash closes
    // Started by the start-up once the splash shows.
    Control<FormTimer> tmrChiusura;

    void tmrChiusura_Timer();

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    void onUnload() override;

private:
    frmSplash() : Form(QStringLiteral("frmSplash")) {}

    Control<ClickableLabel> lblNomePrj;
    Control<ClickableLabel> lblVersion;
};
