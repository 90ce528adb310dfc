#include "shell/windows/SempreInPrimoPiano.h"

#include <QWidget>

int SempreInPrimoPiano(QWidget* window, bool topmost)
{
    if (!window || !window->isWindow())
        return 0;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topmost) {
        // Changing a window flag hides a shown window; show it again where it was.
        const bool shown = window->isVisible();
        const QPoint where = window->pos();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
        if (shown) {
            window->move(where);
            window->show();
        }
    }
    return topmost ? 1 : 0;
}
