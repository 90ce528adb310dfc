#include "playerconfig/frmPlayerConfig.h"

// The schedule button (picture and caption): opens the schedule editor, which
// shows this window again when it closes, and hides this window. The schedule
// editor's work fills it in.
void frmPlayerConfig::picPalinsesto_Click() {}
