#include "tests/support/TestEnv.h"
#include "shell/windows/Form.h"

#include <QCoreApplication>

void unloadAllForms()
{
    // Unload handlers may show other windows; a few rounds settle it. A window
    // that refuses to go is hidden and left.
    for (int round = 0; round < 5 && Form::loadedCount() > 0; ++round)
        for (Form* f : Form::loadedForms())
            if (!f->unload())
                f->hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
