#include "shell/windows/ClickableLabel.h"

#include "shell/windows/Form.h"

#include <QMouseEvent>

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }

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

namespace {
QRect toPixels(const QRect& twips) { return {tw(twips.x()), tw(twips.y()), tw(twips.width()), tw(twips.height())}; }
} // namespace

ClickableLabel* newPicture(QWidget* root, const QString& name, const QPixmap& pixmap, const QRect& twips)
{
    auto* pic = new ClickableLabel(root);
    pic->setObjectName(name);
    pic->setPixmap(pixmap);
    pic->setAlignment(Qt::AlignCenter);
    pic->setGeometry(toPixels(twips));
    return pic;
}

ClickableLabel* newCaption(QWidget* root, const QString& name, const QString& design, int tag, const QRect& twips)
{
    auto* label = new ClickableLabel(root);
    label->setObjectName(name);
    label->setText(design);
    label->setProperty("Tag", tag);
    label->setGeometry(toPixels(twips));
    return label;
}

ClickableLabel* newHelpPicture(QWidget* root, const QRect& twips)
{
    const QRect box = toPixels(twips);
    QPixmap pixmap(QStringLiteral(":/images/help.png"));
    if (pixmap.width() > box.width() || pixmap.height() > box.height())
        pixmap = pixmap.scaled(box.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    ClickableLabel* help = newPicture(root, QStringLiteral("picHelp"), pixmap, twips);
    help->setToolTip(QStringLiteral("Help (F1)"));
    return help;
}
