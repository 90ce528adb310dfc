#include "shell/windows/ClickableLabel.h"
#include "shell/windows/Accessibility.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

// Plain text: a label showing a name shows it as written, never as markup.
ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent)
{
    installAccessibleControls();
    setTextFormat(Qt::PlainText);
}

QString accessibleNameOfLabel(const QLabel* label)
{
    return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
}

bool ClickableLabel::reactsToClicks() const
{
    return m_button || isSignalConnected(QMetaMethod::fromSignal(&ClickableLabel::clicked)) ||
           isSignalConnected(QMetaMethod::fromSignal(&ClickableLabel::doubleClicked));
}

void ClickableLabel::press()
{
    if (m_button || isSignalConnected(QMetaMethod::fromSignal(&ClickableLabel::clicked)))
        emit clicked();
    else
        emit doubleClicked();
}

// A button without a tip of its own shows its name as its tip: a picture
// button's caption, whose text a translation or the window may change.
bool ClickableLabel::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip && m_button && toolTip().isEmpty()) {
        const QString name = accessibleNameOfLabel(this);
        if (!name.trimmed().isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), name, this);
            return true;
        }
    }
    return QLabel::event(e);
}

void ClickableLabel::setButton(bool button)
{
    m_button = button;
    setFocusPolicy(button ? Qt::StrongFocus : Qt::NoFocus);
    if (button)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(e);
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit doubleClicked();
    QLabel::mouseDoubleClickEvent(e);
}

void ClickableLabel::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers held = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (m_button && held == Qt::NoModifier &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        e->accept();
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(e);
}

void ClickableLabel::paintEvent(QPaintEvent* e)
{
    QLabel::paintEvent(e);
    if (!m_button || !hasFocus())
        return;
    // A dashed frame in the designs' dark blue: visible on every background the windows use.
    QPainter painter(this);
    painter.setPen(QPen(QColor(0x1d, 0x4f, 0x7c), 1, Qt::DashLine));
    painter.drawRect(contentsRect().adjusted(0, 0, -1, -1));
}
