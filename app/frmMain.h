#pragma once
#include "shell/windows/Form.h"

// The main menu: new project, open project, program settings, exit, help.
class frmMain final : public Form {
    Q_OBJECT
public:
    static frmMain& instance();

    void picNuovoProgetto_Click();
    void picCaricaDaDisco_Click();
    void picConfig_Click();
    void picEsci_Click();

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;

private:
    frmMain();
};
