#include "shell/windows/ProgressLook.h"
#include "shell/windows/Builder.h"
#include "shell/windows/SempreInPrimoPiano.h"
#include "shell/windows/Style.h"

#include <QFrame>
#include <cmath>

namespace ProgressLook {

void build(Builder& b, const QString& title, const Handler& cancel)
{
    b.window(title, kWidth, kHeight);
    b.root()->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    b.root()->setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    b.label(QStringLiteral("lblOperazione"), QStringLiteral("Operat"), 0, {120, 150, 6000, 420})->setProperty("heading", true);
    QFrame* frame = b.panel(QStringLiteral("picCont"), {120, 660, 6000, 255});
    frame->setStyleSheet(QStringLiteral("QFrame#picCont { background: white; border: 1px solid #8da9c4; }"));
    QFrame* bar = b.in(frame).panel(QStringLiteral("picBar"), {40, 20, kBarFull, 195});
    bar->setStyleSheet(QStringLiteral("background: %1;").arg(designBlue().name()));
    bar->setProperty("twips", kBarFull);

    b.label(QStringLiteral("lblPerc"), QStringLiteral("0%"), 0, {120, 990, 1500, 330});
    b.label(QStringLiteral("lblNumFile"), QStringLiteral("1/1"), 0, {4620, 990, 1500, 330})
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    b.pictureButton(QStringLiteral("picAnnulla"), QStringLiteral("lblAnnulla"), QStringLiteral("Cancel"), 1,
                    QStyle::SP_DialogCancelButton, {4320, 1440, 1800, 480}, cancel);
    b.escape(cancel);
}

bool allowUnload(Form::UnloadMode mode, const std::function<void()>& cancel)
{
    if (mode != Form::UnloadMode::CloseBox)
        return true;
    cancel();
    return false;
}

void unloadFromTop(QWidget* root)
{
    root->hide();
    SempreInPrimoPiano(root, false);
}

void setBarWidth(QWidget* root, double twips)
{
    auto* bar = root ? root->findChild<QWidget*>(QStringLiteral("picBar")) : nullptr;
    if (!bar || !std::isfinite(twips))
        return;
    bar->setProperty("twips", twips);
    bar->resize(static_cast<int>(std::lround(twips / 15.0)), bar->height());
}

double barWidth(QWidget* root)
{
    auto* bar = root ? root->findChild<QWidget*>(QStringLiteral("picBar")) : nullptr;
    return bar ? bar->property("twips").toDouble() : 0.0;
}

} // namespace ProgressLook
