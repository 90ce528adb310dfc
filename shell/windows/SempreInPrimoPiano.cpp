#include "shell/windows/SempreInPrimoPiano.h"

#include <QWidget>

int SempreInPrimoPiano(QWidget* window, bool inPrimoPiano)
{
    if (!window || !window->isWindow())
        return 0;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != inPrimoPiano) {
        // Changing a window flag hides a shown window; show it again where it was.
        const bool shown = window->isVisible();
        const QPoint where = window->pos();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, inPrimoPiano);
        if (shown) {
            window->move(where);
            window->show();
        }
    }
    return inPrimoPiano ? 1 : 0;
}
