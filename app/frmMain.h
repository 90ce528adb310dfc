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
    void picHelp_Click();

protected:
    void buildControls(QWidget* root) override;
    void onLoad() override;
    bool hasHelp() const override { return true; }
    void onHelp() override { picHelp_Click(); }

private:
    frmMain();
};
