#pragma once

class QWidget;

// Whether a window takes input. It takes none while a modal window stands
// over it (any: a message, a question, a dialog of ours or a file dialog) or
// while a long operation of its own runs (BusyWindow): its controls are then
// disabled, so no click, key, shortcut or screen reader's press or focus
// request reaches them, and a screen reader says they are unavailable. When
// the last reason ends the window takes input again and the focus is back on
// the control that had it.
//
// Counted: every lock needs its unlock; the locks of a window go with it.
void lockWindowInput(QWidget* window);
void unlockWindowInput(QWidget* window);

// What a modal window standing over `window` adds to the lock: a selection a
// screen reader makes meanwhile in the window's lists and grids (a disabled
// view still lets it toggle a row) reaches none of the window's handlers and
// is put back when the modal window goes. The window's own code changes no
// selection of a window under a modal one. Called by the window framework
// as Qt blocks and unblocks the window.
void setBlockedByModal(QWidget* window, bool blocked);
