/*
 * Installs the application style sheet, keyed on dynamic properties, at most once, and unpacks
 * integer colours.
 */
#include "shell/windows/Style.h"

#include <QApplication>

void installApplicationStyle()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->setStyleSheet(QStringLiteral(
        "*[tirkForm=\"true\"] { background: #f4f6f9; }"
        "QLabel[heading=\"true\"] { font-weight: 600; color: #1f2d3d; }"
        "QLabel[note=\"true\"] { color: #5a6b7d; }"
        "QLabel[menuCaption=\"true\"] { font-size: 15px; color: #1f2d3d; }"));
}

// Red is the low byte, then green, then blue: 0xBC8338 gives rgb(56, 131, 188).
QColor colorFromValue(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
