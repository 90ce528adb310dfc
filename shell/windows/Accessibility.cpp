#include "shell/windows/Accessibility.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/Controls.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QRadioButton>
#include <QMetaObject>
#include <QPointer>

namespace {

// A control a screen reader may press: one the user sees and can use. A
// control hidden (for the project's kind, or with its window) is not there;
// a disabled one is closed to input (WindowInput.h: a modal window over its
// window, a long operation of its window).
bool takesPresses(const QWidget* control) { return control->isVisible() && control->isEnabled(); }

// A screen reader's press of `control`, run by `press` after the call
// returns, as Qt's own buttons do: a handler opening a modal window must not
// hold the screen reader's call. Whatever came in between (that window, a
// press before this one) may have closed the control to input by then.
template <typename Control>
void pressLater(Control* control, void (Control::*press)())
{
    if (!takesPresses(control))
        return;
    QMetaObject::invokeMethod(
        control,
        [control = QPointer<Control>(control), press] {
            if (control && takesPresses(control))
                (control->*press)();
        },
        Qt::QueuedConnection);
}

// A window of ours: a frame, or a dialog while it is shown modal, named by
// its title (Qt would offer a plain widget as a filler with no name).
class FormWindowAccessible final : public QAccessibleWidget {
public:
    explicit FormWindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QAccessible::Role role() const override
    {
        return widget()->windowModality() != Qt::NonModal ? QAccessible::Dialog : QAccessible::Window;
    }
};

// A ClickableLabel: a push button when it is one, else a text or a picture
// as any label, which a screen reader can press when it reacts to clicks.
class ClickableLabelAccessible final : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit ClickableLabelAccessible(ClickableLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override
    {
        if (label()->isButton())
            return QAccessible::Button;
        return label()->pixmap().isNull() ? QAccessible::StaticText : QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = accessibleNameOfLabel(label());
            if (!name.isEmpty())
                return name;
        }
        return QAccessibleWidget::text(t);
    }

    // A button is one control: its picture and caption are parts of it.
    int childCount() const override { return label()->isButton() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        return label()->isButton() ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return label()->isButton() ? -1 : QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        return label()->isButton() ? nullptr : QAccessibleWidget::childAt(x, y);
    }

    // A label is the label of the control it stands beside.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && label()->buddy())
            if (QAccessibleInterface* buddy = QAccessible::queryAccessibleInterface(label()->buddy()))
                found.append({buddy, QAccessible::Labelled});
        return found;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ImageInterface && !label()->isButton() && !label()->pixmap().isNull())
            return static_cast<QAccessibleImageInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (label()->reactsToClicks())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != pressAction() || !label()->reactsToClicks()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        pressLater(label(), &ClickableLabel::press);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction() && label()->isButton())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    QString imageDescription() const override { return label()->toolTip(); }
    QSize imageSize() const override { return label()->pixmap().deviceIndependentSize().toSize(); }
    QPoint imagePosition() const override
    {
        const QPoint at = label()->mapToGlobal(QPoint(0, 0));
        return at + label()->contentsRect().center() -
               QPoint(imageSize().width() / 2, imageSize().height() / 2);
    }

private:
    ClickableLabel* label() const { return static_cast<ClickableLabel*>(widget()); }
};

// A drop-down list: its caption is its name, its entry its value. (Qt names
// one on Linux by its entry and leaves the caption to the label relation.)
class DropDownListAccessible final : public QAccessibleWidget {
public:
    explicit DropDownListAccessible(DropDownList* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            // The name given, else the label whose buddy it is.
            const QString caption = QAccessibleWidget::text(QAccessible::Name);
            return caption.isEmpty() ? list()->currentText() : caption;
        }
        case QAccessible::Value:
            return list()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view()->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }

    // The entries, as the list that drops down shows them.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (!takesPresses(list()))
            return;
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    DropDownList* list() const { return static_cast<DropDownList*>(widget()); }
};

// A check box or an option button, told and ticked as Qt tells and ticks
// them, but for one thing: a screen reader's Toggle clicks it, so its
// window's click handler runs as at a click or Space (Qt's own Toggle only
// flips the box, and the window never hears of it: a combination of the
// inputs ticked but not made, an option chosen but not acted on).
class CheckableAccessible final : public QAccessibleWidget {
public:
    CheckableAccessible(QAbstractButton* button, QAccessible::Role role) : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? withoutMnemonic(button()->text()) : name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        if (const auto* box = qobject_cast<const QCheckBox*>(button()))
            s.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
        s.pressed = button()->isDown();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != toggleAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        pressLater(button(), &QAbstractButton::click);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == toggleAction() || action == pressAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    // "&On" is read "On"; "&&" stands for one "&".
    static QString withoutMnemonic(const QString& text)
    {
        QString out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('&') && i + 1 < text.size())
                ++i;
            out += text[i];
        }
        return out;
    }
};

QAccessibleInterface* accessibleControl(const QString& className, QObject* object)
{
    if (className == QLatin1String("ClickableLabel"))
        if (auto* label = qobject_cast<ClickableLabel*>(object))
            return new ClickableLabelAccessible(label);
    if (className == QLatin1String("DropDownList"))
        if (auto* list = qobject_cast<DropDownList*>(object))
            return new DropDownListAccessible(list);
    if (className == QLatin1String("QCheckBox"))
        return new CheckableAccessible(static_cast<QCheckBox*>(object), QAccessible::CheckBox);
    if (className == QLatin1String("QRadioButton"))
        return new CheckableAccessible(static_cast<QRadioButton*>(object), QAccessible::RadioButton);
    // A window's root widget is a plain QWidget the window framework marks.
    if (className == QLatin1String("QWidget") && object && object->isWidgetType())
        if (auto* window = static_cast<QWidget*>(object); window->isWindow() && window->property("tirkForm").toBool())
            return new FormWindowAccessible(window);
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleControl);
        return true;
    }();
    (void)installed;
}
