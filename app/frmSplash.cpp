/*
 * Shows the splash window at every start-up. onLoad fills in the name and version and shows the
 * window at once, and Main starts the two-second timer afterwards. The timer unloads the window.
 * Unloading, however it happens, stops the timer and shows frmRichiedente, the window Main chose.
 */
#include "app/frmSplash.h"
#include "shell/windows/Builder.h"
#include "shell/Language.h"
#include "shell/Platform.h"

frmSplash& frmSplash::instance()
{
    static frmSplash f;
    return f;
}

void frmSplash::buildControls(Builder& b)
{
    b.window(QStringLiteral("Tirk GUI"), 7200, 4500);
    b.root()->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    b.picture(QStringLiteral("imgSplash"), QStringLiteral(":/images/splash.png"), {0, 0, 7200, 4500})->setScaledContents(true);
    lblNomePrj = b.label(QStringLiteral("lblNomePrj"), QStringLiteral("Tirk Software Configuration"), 0, {480, 2700, 6240, 600});
    lblNomePrj->setStyleSheet(QStringLiteral("color: white; font-size: 20px; font-weight: 600;"));
    lblVersion = b.label(QStringLiteral("lblVersion"), QStringLiteral("0.0.0"), 0, {480, 3360, 6240, 400});
    lblVersion->setStyleSheet(QStringLiteral("color: #dbe7f3; font-size: 12px;"));
    tmrChiusura = b.timer(QStringLiteral("tmrChiusura"), 2000, &frmSplash::tmrChiusura_Timer);
}

void frmSplash::onLoad()
{
    lblNomePrj->setText(LeggiStringaLingua("0020000"));
    // The version label repeats the localised name, then a space, then TIRK_VERSION.
    lblVersion->setText(lblNomePrj->text() + QLatin1Char(' ') + QStringLiteral(TIRK_VERSION));
    widget()->show();
    letEventsRun();
}

void frmSplash::tmrChiusura_Timer()
{
    // Stopping the timer here makes it fire only once, even before onUnload stops it again.
    if (tmrChiusura)
        tmrChiusura->stop();
    unload();
}

void frmSplash::onUnload()
{
    if (tmrChiusura)
        tmrChiusura->stop();
    // A null frmRichiedente means no window follows the splash.
    if (frmRichiedente)
        frmRichiedente->show();
}
