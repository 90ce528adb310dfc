#include "playerconfig/frmPlayerConfig.h"

// The buttons of the project save, the project report and the two parameter
// dialogs. Their windows fill them in.

// The fade times and levels dialog, modal (the picture only; its caption has no action).
void frmPlayerConfig::picConfiguraFade_Click() {}

// The extra parameters dialog, modal (the picture only; its caption has no action).
void frmPlayerConfig::cmdConfigureExtra_Click() {}

// Save (picture and caption): Config.cfg, then AggiornaFile_ConfigTXT, the
// input MP3 files and the report.
void frmPlayerConfig::picSave_Click() {}

// Report (picture and caption): AggiornaFile_ConfigTXT, then the project page, opened.
void frmPlayerConfig::picReport_Click() {}
