/*
 * Drives and inspects windows in tests. The first helpers find a control by name in a Form to
 * click it, read its text or a grid column, or fire a form timer; others send mouse and key events
 * or read tool tips and accessible names, and each reports a missing or unsuitable control with
 * ADD_FAILURE and goes on. nameShownWrong checks that a label shows a name fully or cut short
 * properly and names it the same way. reactionsToEveryPress pushes every accessible action and a
 * few keys at each named control of a window, while a signal spy and an event filter that hides
 * each newly shown window record what happened.
 */
#include "tests/support/WindowHelpers.h"
#include "shell/windows/Builder.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/Controls.h"
#include "shell/windows/Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWindow>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHelpEvent>
#include <QToolTip>
#include <QRegularExpression>
#include <QTextDocument>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

// A window with a title and nothing else.
void StandInWindow::buildControls(Builder& b) { b.window(QStringLiteral("Stand-in"), 3000, 2000); }

void unloadAllForms()
{
    // Unload handlers may show other windows; a few rounds settle it. A window
    // that refuses to go is hidden and left.
    for (int round = 0; round < 5 && Form::loadedCount() > 0; ++round)
        for (Form* f : Form::loadedForms())
            if (!f->unload())
                f->hide();
    // Objects deleted later by the unloads go now, not on some later pass of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {
QWidget* find(Form& form, const QString& name)
{
    // May be null; every caller checks before use.
    QWidget* w = form.control<QWidget>(name);
    if (!w)
        ADD_FAILURE() << "no control " << name.toStdString() << " in " << form.objectName().toStdString()
                      << (form.isLoaded() ? "" : " (not loaded)");
    return w;
}
} // namespace

void click(Form& form, const QString& name)
{
    QWidget* w = find(form, name);
    // A null control was already reported by find, so only a control that exists but takes no
    // click adds a second failure.
    if (auto* label = qobject_cast<ClickableLabel*>(w))
        label->click();
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->click();
    else if (w)
        ADD_FAILURE() << name.toStdString() << " cannot be clicked";
}

QString textOf(Form& form, const QString& name)
{
    QWidget* w = find(form, name);
    // The first matching kind wins: a combo box gives its current entry, a group box its title.
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return group->title();
    if (w)
        ADD_FAILURE() << name.toStdString() << " shows no text";
    return {};
}

QStringList gridColumn(Form& form, const QString& name, int column)
{
    QWidget* w = find(form, name);
    auto* grid = qobject_cast<QTableView*>(w);
    if (!grid) {
        if (w)
            ADD_FAILURE() << name.toStdString() << " is not a grid";
        return {};
    }
    QStringList texts;
    // Every row of the model in the given column; a column out of range gives an invalid index,
    // whose data reads as an empty string.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        texts << grid->model()->index(r, column).data().toString();
    return texts;
}

void fireTimer(Form& form, const QString& name)
{
    // Looked up only on a loaded form.
    auto* timer = form.isLoaded() ? form.widget()->findChild<FormTimer*>(name) : nullptr;
    if (!timer) {
        ADD_FAILURE() << "no timer " << name.toStdString() << " in " << form.objectName().toStdString();
        return;
    }
    if (!timer->isActive()) {
        ADD_FAILURE() << "timer " << name.toStdString() << " is not running";
        return;
    }
    // The timer's work runs now instead of after its interval; a stopped timer is refused so a
    // test cannot fire what the form has stopped.
    timer->tick();
}

void clickAt(QWidget* target, QPointF at)
{
    if (!target) {
        ADD_FAILURE() << "no control to click";
        return;
    }
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press reports the left button held, the release no button held, as the system
        // reports them; `at` is local to the target and mapped for the global position.
        QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    }
}

void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    if (!target) {
        ADD_FAILURE() << "no control to type into";
        return;
    }
    // The text is what a widget that takes typing receives, such as " " for the space bar.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

QString wholeText(const QLabel* label)
{
    if (!label)
        return QString();
    // A set accessible name counts as the whole text even when the label shows other text.
    return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
}

QString toolTipText(const QString& tip)
{
    // Plain text comes back as it is; rich text loses its markup, so "<b>Save</b>" gives "Save".
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument shown;
    shown.setHtml(tip);
    return shown.toPlainText();
}

QString accessibleNameOf(QWidget* control)
{
    QAccessibleInterface* a = control ? QAccessible::queryAccessibleInterface(control) : nullptr;
    return a ? a->text(QAccessible::Name) : QString();
}

QString shownToolTip(QWidget* control)
{
    if (!control)
        return QString();
    const QPoint centre = control->rect().center();
    // The control's own tool-tip handling answers a hover at its centre; the tip is read and
    // hidden at once so none stays up for the next check.
    QHelpEvent hover(QEvent::ToolTip, centre, control->mapToGlobal(centre));
    QCoreApplication::sendEvent(control, &hover);
    const QString shown = QToolTip::isVisible() ? toolTipText(QToolTip::text()) : QString();
    QToolTip::hideText();
    return shown;
}

void pressAccessibly(QWidget* control)
{
    QAccessibleInterface* a = control ? QAccessible::queryAccessibleInterface(control) : nullptr;
    QAccessibleActionInterface* actions = a ? a->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction())) {
        ADD_FAILURE() << (control ? control->objectName().toStdString() : std::string("no control"))
                      << " has no Press action";
        return;
    }
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Calls queued by the action run before returning.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// Empty when the label is right; otherwise one line beginning with the label's object name.
QString nameShownWrong(QLabel* label, const QString& name, bool tip)
{
    if (!label)
        return QStringLiteral("no label");
    const QString where = label->objectName() + QStringLiteral(": ");
    if (label->textFormat() != Qt::PlainText)
        return where + QStringLiteral("not plain text");
    const QString shown = label->text();
    const QRect room = label->contentsRect();
    // The room needed is measured at the label's width with the label's wrapping, in a rectangle
    // far taller than any label.
    const QRect need = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000),
                                                         label->wordWrap() ? int(Qt::TextWordWrap) : 0, shown);
    if (need.width() > room.width() || need.height() > room.height())
        return where + QStringLiteral("'%1' does not fit").arg(shown);
    // Line breaks and the blanks they replace are the label's layout, not the name.
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    const QString written = QString(name).remove(blanks);
    QString seen = QString(shown).remove(blanks);
    if (seen != written) {
        // A name cut short with "..." still passes: name "Project folder", label "Proj..." gives
        // seen "Proj...", its part before the dots is "Proj", and "Projectfolder" starts with it.
        if (!seen.endsWith(QStringLiteral("...")) || !written.startsWith(seen.chopped(3)))
            return where + QStringLiteral("shows '%1'").arg(shown);
    }
    // The accessible name must match the name exactly, blanks included.
    if (accessibleNameOf(label) != name)
        return where + QStringLiteral("is named '%1'").arg(accessibleNameOf(label));
    if (tip && toolTipText(label->toolTip()) != name)
        return where + QStringLiteral("tip shows '%1'").arg(toolTipText(label->toolTip()));
    return QString();
}

namespace {

// Records what a control does in answer to a press.
class ReactionSpy final : public QObject {
public:
    QStringList seen;

    void watch(QWidget* c)
    {
        const QString name = c->objectName();
        // Each note runs as "name: what"; `what` is always a string literal here, so the pointer
        // stays valid for the spy's life.
        const auto note = [this, name](const char* what) {
            return [this, name, what] { seen << name + QStringLiteral(": ") + QLatin1String(what); };
        };
        if (auto* label = qobject_cast<ClickableLabel*>(c)) {
            // Connections use the spy as their context, so they end when the spy goes.
            connect(label, &ClickableLabel::clicked, this, note("clicked"));
            connect(label, &ClickableLabel::doubleClicked, this, note("double-clicked"));
        }
        if (auto* button = qobject_cast<QAbstractButton*>(c)) {
            connect(button, &QAbstractButton::pressed, this, note("pressed"));
            connect(button, &QAbstractButton::clicked, this, note("clicked"));
            connect(button, &QAbstractButton::toggled, this, note("toggled"));
        }
        if (auto* list = qobject_cast<QComboBox*>(c))
            connect(list, &QComboBox::currentIndexChanged, this, note("changed its entry"));
        // Only item views that have a selection model are watched.
        if (auto* view = qobject_cast<QAbstractItemView*>(c); view && view->selectionModel()) {
            connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, note("selection changed"));
            connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, note("current row changed"));
        }
    }
};

// A window a press opened meanwhile is a reaction too: it is noted and put
// away again at once, so no modal loop waits for an answer nobody gives.
// A modal window shown again while it shows (the message window asked once
// more) shows no new window: should a press have done that, the watch ends
// such waits after a while, so a window that does take presses fails the
// test instead of holding it.
class WindowsShownMeanwhile final : public QObject {
public:
    QStringList seen;
    WindowsShownMeanwhile()
    {
        // On the application, the filter sees the Show event of every widget.
        qApp->installEventFilter(this);
        // The timer repeats every five seconds while the watch lives; its timeouts run only while
        // an event loop turns, such as a modal window's.
        m_stuck.setInterval(5000);
        connect(&m_stuck, &QTimer::timeout, this, [this] {
            seen << QStringLiteral("a modal window waited for an answer");
            for (Form* f : Form::loadedForms())
                if (f->isModalShowing())
                    f->hide();
        });
        m_stuck.start();
    }
    ~WindowsShownMeanwhile() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // Popup and ToolTip both include the Window bit, so it is masked out: an ordinary
            // window counts, a popup or tip does not.
            if (w->isWindow() && !(w->windowFlags() & (Qt::Popup | Qt::ToolTip) & ~Qt::Window)) {
                seen << w->objectName() + QStringLiteral(": shown");
                // Deferred so the show finishes first; with w as context the call is dropped if w
                // is deleted before it runs.
                QTimer::singleShot(0, w, [w] {
                    for (Form* f : Form::loadedForms())
                        if (f->widget() == w) {
                            // A form's window is hidden through its Form; any other window is
                            // closed.
                            f->hide();
                            return;
                        }
                    w->close();
                });
            }
        }
        // Events are never swallowed; the filter only watches.
        return QObject::eventFilter(watched, event);
    }

private:
    QTimer m_stuck;
};

} // namespace

QStringList reactionsToEveryPress(QWidget* window)
{
    if (!window)
        return {QStringLiteral("no window")};
    // The filter and the timer are active for the whole call; the destructor removes the filter on
    // return.
    const WindowsShownMeanwhile shown;
    ReactionSpy spy;
    // QPointer, because a press may delete a control; each is checked before use and again after
    // the queued calls.
    QList<QPointer<QWidget>> controls;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        // Unnamed controls and Qt's own parts (names starting with "qt_") are left out.
        if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        controls << c;
        spy.watch(c);
    }
    // These are tried on every control, offered or not; any other action a control offers is added
    // after them.
    const QStringList actions = {QAccessibleActionInterface::pressAction(),    QAccessibleActionInterface::toggleAction(),
                                 QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::setFocusAction(),
                                 QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
    QStringList out;
    for (const QPointer<QWidget>& c : controls) {
        if (!c)
            continue;
        const QString name = c->objectName();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        if (!a)
            continue;
        auto* button = qobject_cast<QAbstractButton*>(c.data());
        // The checked state and the focus are taken before the actions to compare after.
        const bool checked = button && button->isChecked();
        QWidget* focusBefore = window->focusWidget();
        if (QAccessibleActionInterface* acts = a->actionInterface()) {
            QStringList names = actions;
            for (const QString& offered : acts->actionNames())
                if (!names.contains(offered))
                    names << offered;
            for (const QString& action : names)
                acts->doAction(action);
        }
        if (QAccessibleTableInterface* table = a->tableInterface()) {
            // At most the first three rows: the first cell is toggled, then the row selected.
            for (int row = 0; row < std::min(table->rowCount(), 3); ++row) {
                if (QAccessibleInterface* cell = table->cellAt(row, 0); cell && cell->actionInterface())
                    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
                table->selectRow(row);
            }
        }
        // Queued calls run now, and may delete the control.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (!c)
            continue;
        // Qt's own buttons click a moment after the press: down means pressed.
        if (button && button->isDown())
            out << name + QStringLiteral(": pressed");
        if (button && button->isChecked() != checked)
            out << name + QStringLiteral(": toggled");
        // A combo box whose list opened is noted and its list closed again, so no popup stays
        // open.
        if (auto* list = qobject_cast<QComboBox*>(c.data()); list && list->view()->isVisible()) {
            out << name + QStringLiteral(": opened its list");
            list->hidePopup();
        }
        // Focus counts only when it moved onto this control.
        if (window->focusWidget() != focusBefore && window->focusWidget() == c)
            out << name + QStringLiteral(": took the focus");
    }
    // Keys go to the window as the system delivers them; Qt keeps them from a
    // window a modal one stands over.
    if (QWindow* handle = window->windowHandle()) {
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape, Qt::Key_F1}) {
            const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : key == Qt::Key_Return ? QStringLiteral("\r") : key == Qt::Key_Escape ? QStringLiteral("\x1b") : QString();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(handle, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(handle, &release);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    out << spy.seen << shown.seen;
    // A control found pressed by its state and again by the spy's signal gives the same line
    // "name: pressed", kept once.
    out.removeDuplicates();
    return out;
}
