#include "playerconfig/frmPlayerConfig.h"

#include "schedules/frmPalinsesto.h"

// The schedule button (picture and caption): opens the schedule editor, which
// shows this window again when it closes, and hides this window. When the
// editor cannot open the project's schedule it says why and this window stays.
void frmPlayerConfig::picPalinsesto_Click()
{
    if (frmPalinsesto::openFor(this))
        hide();
}
