#pragma once
#include "shell/windows/Form.h"

// Title and version for two seconds after every start-up, then the window
// start-up chose.
class frmSplash final : public Form {
    Q_OBJECT
public:
    static frmSplash& instance();

    Form* frmRichiedente = nullptr; // shown when the splash closes

    void tmrChiusura_Timer();

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    void onUnload() override;

private:
    frmSplash() : Form(QStringLiteral("frmSplash")) {}
};
