#pragma once
class QWidget;

// Puts a window above every window that is not kept on top (true) or back
// among them (false), without moving or sizing it. Returns 1 when the window
// was put on top, 0 otherwise.
int SempreInPrimoPiano(QWidget* window, bool topmost);
