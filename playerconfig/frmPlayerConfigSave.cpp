#include "playerconfig/ProjectSaveWindow.h"
#include "playerconfig/frmConfig485.h"
#include "playerconfig/frmPanelExtra.h"
#include "playerconfig/frmPlayerConfig.h"
#include "playerconfig/frmTempiFade.h"
#include "shell/ProgramState.h"
#include "shell/windows/ClickableLabel.h"

#include <QLabel>

// The buttons of the project save, the project report and the parameter
// dialogs. The work is in ProjectSaveWindow and the dialogs.

namespace {

ConfigWindowSave saveOf(frmPlayerConfig& w)
{
    ConfigWindowSave s;
    s.window = &w;
    s.usesInputs = w.usesInputs();
    s.analyzerOn = w.analyzerOn();
    s.writeParameters = [&w](FileSet* files) { return w.AggiornaFile_ConfigTXT(files); };
    // The inputs database answers each question afresh: reading the rows is
    // the reopen, and a database that did not open has no rows to give.
    s.reopenInputs = [&w]() -> std::optional<QList<InputRow>> {
        QList<InputRow> rows;
        if (!w.inputsDatabase().isOpen() || !w.inputsDatabase().rows(&rows))
            return std::nullopt;
        return rows;
    };
    s.pointInputsAt = [&w](const QList<RowInProject>& rows, const QString& folder) {
        return w.inputsDatabase().pointAt(rows, folder);
    };
    return s;
}

} // namespace

// The fade times and levels dialog, modal (the picture only; its caption has no action).
void frmPlayerConfig::picConfiguraFade_Click()
{
    frmTempiFade& dialog = frmTempiFade::instance();
    dialog.frmDaMostrare = this;
    dialog.show(true);
}

// The extra parameters dialog, modal (the picture only; its caption has no action).
void frmPlayerConfig::cmdConfigureExtra_Click()
{
    frmPanelExtra& dialog = frmPanelExtra::instance();
    dialog.frmDaMostrare = this;
    dialog.show(true);
}

// Save (picture and caption): Config.cfg, then AggiornaFile_ConfigTXT, the
// report and the input MP3 files.
void frmPlayerConfig::picSave_Click() { AnnullaSalvataggio = runProjectSave(saveOf(*this)); }

// Report (picture and caption): AggiornaFile_ConfigTXT, then the project page, opened.
void frmPlayerConfig::picReport_Click() { runProjectReport(saveOf(*this)); }

// The serial-line dialog in RS-232 or RS-485 mode. The panels holding its
// buttons are never shown, so only code opens it.
void frmPlayerConfig::cmdConfigure232_Click() { openSerialLineDialog(true); }
void frmPlayerConfig::picConfig485_Click() { openSerialLineDialog(false); }

void frmPlayerConfig::openSerialLineDialog(bool rs232)
{
    frmConfig485& dialog = frmConfig485::instance();
    dialog.Tipo232 = rs232;
    dialog.frmDaMostrare = this;
    dialog.playerDescription = state().project.PlayerConfigDesc;
    dialog.show(true);
    // Use485 may have changed: inputs 5 and 6 follow it.
    Form_Activate();
}
