/*
 * Builds, through a Builder, the controls the progress windows share, keeping the bar and labels
 * in members, and supplies the close and unload behaviour of those windows. buildProgressControls
 * must run first; until then picBar is empty, so setBarWidth does nothing and barWidth returns 0.
 */
#include "shell/windows/ProgressWindow.h"
#include "shell/windows/Builder.h"
#include "shell/windows/SempreInPrimoPiano.h"
#include "shell/windows/Style.h"

#include <QFrame>
#include <cmath>

void ProgressWindow::buildProgressControls(Builder& b, const QString& title, const Handler& cancel)
{
    b.window(title, kWidth, kHeight);
    b.root()->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    b.root()->setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    lblOperazione = b.label(QStringLiteral("lblOperazione"), QStringLiteral("Operat"), 0, {120, 150, 6000, 420});
    lblOperazione->setProperty("heading", true);
    QFrame* frame = b.panel(QStringLiteral("picCont"), {120, 660, 6000, 255});
    frame->setStyleSheet(QStringLiteral("QFrame#picCont { background: white; border: 1px solid #8da9c4; }"));
    picBar = b.in(frame).panel(QStringLiteral("picBar"), {40, 20, kBarFull, 195});
    picBar->setStyleSheet(QStringLiteral("background: %1;").arg(designBlue().name()));
    // Starting the property at full width makes barWidth return kBarFull before any resize.
    picBar->setProperty("twips", kBarFull);

    lblPerc = b.label(QStringLiteral("lblPerc"), QStringLiteral("0%"), 0, {120, 990, 1500, 330});
    lblNumFile = b.label(QStringLiteral("lblNumFile"), QStringLiteral("1/1"), 0, {4620, 990, 1500, 330});
    lblNumFile->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    b.pictureButton(QStringLiteral("picAnnulla"), QStringLiteral("lblAnnulla"), QStringLiteral("Cancel"), 1,
                    QStyle::SP_DialogCancelButton, {4320, 1440, 1800, 480}, cancel);
    b.escape(cancel);
}

bool ProgressWindow::allowUnload(UnloadMode mode, const std::function<void()>& cancel)
{
    // An unload by any means other than the close box goes through without running cancel.
    if (mode != UnloadMode::CloseBox)
        return true;
    cancel();
    return false;
}

void ProgressWindow::unloadFromTop()
{
    widget()->hide();
    SempreInPrimoPiano(widget(), false);
}

void ProgressWindow::setBarWidth(double twips)
{
    // A NaN or infinite width is ignored, leaving the stored twips and the shown width as they
    // were.
    if (!picBar || !std::isfinite(twips))
        return;
    picBar->setProperty("twips", twips);
    // Twips over 15, rounded, give the pixels: 5880 gives 392 and 100 gives lround(6.67) = 7; the
    // height stays as built.
    picBar->resize(static_cast<int>(std::lround(twips / 15.0)), picBar->height());
}

double ProgressWindow::barWidth() const { return picBar ? picBar->property("twips").toDouble() : 0.0; }
