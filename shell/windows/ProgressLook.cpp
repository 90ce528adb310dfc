/*
 * Builds the progress window's controls directly onto a root widget, and later moves its bar.
 * build makes the stage label, the framed bar, the percentage and counter labels, and the Cancel
 * picture and caption; each is later found by its object name. setBarWidth and barWidth look up
 * the bar by the name picBar and keep its width in twips in the bar's "twips" property, so a read
 * returns the value set rather than a rounded pixel width. Until build has run they find no bar:
 * setBarWidth does nothing and barWidth returns 0.
 */
#include "shell/windows/ProgressLook.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/Form.h"

#include <QFrame>
#include <QLabel>
#include <QStyle>
#include <cmath>

namespace ProgressLook {

void build(QWidget* root, const QString& title)
{
    root->setWindowTitle(title);
    root->setFixedSize(tw(kWidth), tw(kHeight));
    root->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    root->setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    auto* operation = new QLabel(QStringLiteral("Operat"), root);
    operation->setObjectName(QStringLiteral("lblOperazione"));
    operation->setGeometry(tw(120), tw(150), tw(6000), tw(420));
    operation->setStyleSheet(QStringLiteral("color: #1f2d3d; font-weight: 600;"));

    auto* frame = new QFrame(root);
    frame->setObjectName(QStringLiteral("picCont"));
    frame->setGeometry(tw(120), tw(660), tw(6000), tw(255));
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("QFrame#picCont { background: white; border: 1px solid #8da9c4; }"));
    auto* bar = new QFrame(frame);
    bar->setObjectName(QStringLiteral("picBar"));
    bar->setGeometry(tw(40), tw(20), tw(kBarFull), tw(195));
    bar->setStyleSheet(QStringLiteral("background: rgb(56, 131, 188);"));
    // The property starts at the full width, so barWidth reads kBarFull before any setBarWidth
    // call.
    bar->setProperty("twips", kBarFull);

    auto* percent = new QLabel(QStringLiteral("0%"), root);
    percent->setObjectName(QStringLiteral("lblPerc"));
    percent->setGeometry(tw(120), tw(990), tw(1500), tw(330));

    auto* counter = new QLabel(QStringLiteral("1/1"), root);
    counter->setObjectName(QStringLiteral("lblNumFile"));
    counter->setGeometry(tw(4620), tw(990), tw(1500), tw(330));
    counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* cancelPicture = new ClickableLabel(root);
    cancelPicture->setObjectName(QStringLiteral("picAnnulla"));
    cancelPicture->setPixmap(root->style()->standardIcon(QStyle::SP_DialogCancelButton).pixmap(24, 24));
    cancelPicture->setAlignment(Qt::AlignCenter);
    cancelPicture->setGeometry(tw(4320), tw(1440), tw(480), tw(480));
    auto* cancelCaption = new ClickableLabel(root);
    cancelCaption->setObjectName(QStringLiteral("lblAnnulla"));
    cancelCaption->setText(QStringLiteral("Cancel"));
    // The caption is marked with a "Tag" property of 1; the picture carries none.
    cancelCaption->setProperty("Tag", 1);
    cancelCaption->setGeometry(tw(4860), tw(1440), tw(1260), tw(480));
}

void setBarWidth(QWidget* root, double twips)
{
    auto* bar = root ? root->findChild<QWidget*>(QStringLiteral("picBar")) : nullptr;
    // A missing root or bar, or a NaN or infinite width, leaves both the bar and its property
    // unchanged.
    if (!bar || !std::isfinite(twips))
        return;
    bar->setProperty("twips", twips);
    // The pixel width is twips over 15, rounded: 5880 gives 392 and 100 gives lround(6.67) = 7;
    // the built height is kept.
    bar->resize(static_cast<int>(std::lround(twips / 15.0)), bar->height());
}

double barWidth(QWidget* root)
{
    auto* bar = root ? root->findChild<QWidget*>(QStringLiteral("picBar")) : nullptr;
    return bar ? bar->property("twips").toDouble() : 0.0;
}

} // namespace ProgressLook
