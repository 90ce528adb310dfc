#include "tests/support/WindowHelpers.h"
#include "shell/windows/Builder.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/Controls.h"
#include "shell/windows/Form.h"

#include <QAbstractButton>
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
#include <gtest/gtest.h>

void StandInWindow::buildControls(Builder& b) { b.window(QStringLiteral("Stand-in"), 3000, 2000); }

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

namespace {
QWidget* find(Form& form, const QString& name)
{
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
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        texts << grid->model()->index(r, column).data().toString();
    return texts;
}

void fireTimer(Form& form, const QString& name)
{
    auto* timer = form.isLoaded() ? form.widget()->findChild<FormTimer*>(name) : nullptr;
    if (!timer) {
        ADD_FAILURE() << "no timer " << name.toStdString() << " in " << form.objectName().toStdString();
        return;
    }
    if (!timer->isActive()) {
        ADD_FAILURE() << "timer " << name.toStdString() << " is not running";
        return;
    }
    timer->tick();
}

void clickAt(QWidget* target, QPointF at)
{
    if (!target) {
        ADD_FAILURE() << "no control to click";
        return;
    }
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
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
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

QString wholeText(const QLabel* label)
{
    if (!label)
        return QString();
    return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
}

QString toolTipText(const QString& tip)
{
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

QString nameShownWrong(QLabel* label, const QString& name, bool tip)
{
    if (!label)
        return QStringLiteral("no label");
    const QString where = label->objectName() + QStringLiteral(": ");
    if (label->textFormat() != Qt::PlainText)
        return where + QStringLiteral("not plain text");
    const QString shown = label->text();
    const QRect room = label->contentsRect();
    const QRect need = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000),
                                                         label->wordWrap() ? int(Qt::TextWordWrap) : 0, shown);
    if (need.width() > room.width() || need.height() > room.height())
        return where + QStringLiteral("'%1' does not fit").arg(shown);
    // Line breaks and the blanks they replace are the label's layout, not the name.
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    const QString written = QString(name).remove(blanks);
    QString seen = QString(shown).remove(blanks);
    if (seen != written) {
        if (!seen.endsWith(QStringLiteral("...")) || !written.startsWith(seen.chopped(3)))
            return where + QStringLiteral("shows '%1'").arg(shown);
    }
    if (accessibleNameOf(label) != name)
        return where + QStringLiteral("is named '%1'").arg(accessibleNameOf(label));
    if (tip && toolTipText(label->toolTip()) != name)
        return where + QStringLiteral("tip shows '%1'").arg(toolTipText(label->toolTip()));
    return QString();
}
