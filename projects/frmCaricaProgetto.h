#pragma once
#include "shell/windows/Form.h"

#include <QString>
#include <cstdint>

class QListWidget;

// The open-project window: the projects of the projects folder, a folder
// browse for a project anywhere, the import of a project from a memory card,
// and Back to the main menu. Every opening
// ends in CaricaProgetto, which hands the project to the player
// configuration window and closes this one.
class frmCaricaProgetto final : public Form {
    Q_OBJECT
public:
    static frmCaricaProgetto& instance();

    // Shown when this window closes without opening a project; the main menu
    // sets it before showing the window. Cleared by a successful opening and
    // by the unload.
    Form* frmDaMostrare = nullptr;

    void picOpen_Click();
    void lstProgetti_DblClick();
    void picLoad_Click();
    void picLoadFlash_Click();
    void picindietro_Click();

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    void onUnload() override;

private:
    frmCaricaProgetto();
    // Opens PercorsoDaCaricare, which came from OrigineCaricamento; leaves
    // the window as it was when the folder is no project.
    void CaricaProgetto();

    QString PercorsoDaCaricare;      // the folder to open, without a trailing separator
    int16_t OrigineCaricamento = 0;  // 1 disk (list or browse), 2 memory card

    Control<QListWidget> lstProgetti;
};
