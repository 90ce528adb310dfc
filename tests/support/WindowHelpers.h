#pragma once
#include "shell/windows/Form.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <Qt>

class QLabel;
class QWidget;

// Helpers for tests that drive windows by their controls' object names.

// An empty window standing in for the caller a window under test shows
// again when it closes.
class StandInWindow final : public Form {
public:
    StandInWindow() : Form(QStringLiteral("frmStandIn")) {}

protected:
    void buildControls(Builder& b) override;
};

// Unloads every window a test left loaded (run after each window test).
void unloadAllForms();

// Clicks the named control of a loaded window: a picture, a label or a
// button. Fails the test when the window has no such control.
void click(Form& form, const QString& name);

// The text the named control shows: a label's or button's caption, a text
// box's text, a drop-down list's current entry, a frame's title.
QString textOf(Form& form, const QString& name);

// The whole text a label shows, also where it shows it cut to fit
// (showFitted keeps the whole text as the label's accessible name).
QString wholeText(const QLabel* label);

// The text a tool tip shows for `tip` (Qt shows a tip that looks like markup as rich text).
QString toolTipText(const QString& tip);
// What a screen reader says a control is (its accessible name).
QString accessibleNameOf(QWidget* control);

// The tool tip the control shows when the mouse rests on it ("" when none).
QString shownToolTip(QWidget* control);

// Presses the control through its accessible Press action, as a screen
// reader does, and lets the press run. Fails the test when it has none.
void pressAccessibly(QWidget* control);

// Everything a screen reader can do to `window`'s controls through the
// accessibility bridge, done: every action each control offers or Qt knows
// (Press, Toggle, ShowMenu, SetFocus, Increase, Decrease), a Toggle and a
// selection of rows of every list and grid, and the keys Space, Enter,
// Escape and F1 as the system delivers them to the window; queued presses run.
// Returns what reacted ("name: what"): a click, a change of a box or list,
// a selection the window heard of, a list opened, the focus taken, a window
// shown (put away again). What reaches the desktop (help opened, messages)
// the caller checks on the fake platform.
QStringList reactionsToEveryPress(QWidget* window);

// "" when `label` shows `name` as written: plain text, whole or cut with
// "..." where the label has no room, fitting its box, whole as its
// accessible name and, with `tip`, as its tool tip. Else what is wrong.
QString nameShownWrong(QLabel* label, const QString& name, bool tip = true);

// The texts of one column of the named grid (a table view), top to bottom.
QStringList gridColumn(Form& form, const QString& name, int column = 0);

// Runs the named timer's tick now, as if its interval had passed (a one-shot
// timer stops first). Fails the test when the timer is not running, so a
// timer the window forgot to start is caught.
void fireTimer(Form& form, const QString& name);

// Presses and releases the left mouse button at a point of a control (in the
// control's own coordinates), as a click would.
void clickAt(QWidget* target, QPointF at);

// Sends a key press (and release) to a control, as typing would.
void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = QString());
