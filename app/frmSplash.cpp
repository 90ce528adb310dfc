#include "app/frmSplash.h"
#include "shell/Language.h"
#include "shell/Platform.h"

#include <QLabel>
#include <QTimer>

frmSplash& frmSplash::instance()
{
    static frmSplash f;
    return f;
}

void frmSplash::buildControls(QWidget* root)
{
    root->setWindowTitle(QStringLiteral("Tirk GUI"));
    root->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    root->setFixedSize(tw(7200), tw(4500));
    auto* background = new QLabel(root);
    background->setObjectName(QStringLiteral("imgSplash"));
    background->setPixmap(QPixmap(QStringLiteral(":/images/splash.png")));
    background->setScaledContents(true);
    background->setGeometry(0, 0, root->width(), root->height());

    auto* title = new QLabel(QStringLiteral("Tirk Software Configuration"), root);
    title->setObjectName(QStringLiteral("lblNomePrj"));
    title->setGeometry(tw(480), tw(2700), tw(6240), tw(600));
    title->setStyleSheet(QStringLiteral("color: white; font-size: 20px; font-weight: 600;"));

    auto* version = new QLabel(QStringLiteral("0.0.0"), root);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setGeometry(tw(480), tw(3360), tw(6240), tw(400));
    version->setStyleSheet(QStringLiteral("color: #dbe7f3; font-size: 12px;"));

    auto* timer = new QTimer(root);
    timer->setObjectName(QStringLiteral("tmrChiusura"));
    timer->setInterval(2000);
    timer->setSingleShot(false);
    connect(timer, &QTimer::timeout, this, &frmSplash::tmrChiusura_Timer);
}

void frmSplash::onLoad()
{
    auto* title = control<QLabel>(QStringLiteral("lblNomePrj"));
    title->setText(LeggiStringaLingua(QStringLiteral("0020000")));
    control<QLabel>(QStringLiteral("lblVersion"))
        ->setText(title->text() + QLatin1Char(' ') + QStringLiteral(TIRK_VERSION));
    widget()->show();
    letEventsRun();
}

void frmSplash::tmrChiusura_Timer()
{
    if (auto* timer = control<QTimer>(QStringLiteral("tmrChiusura")))
        timer->stop();
    unload();
}

void frmSplash::onUnload()
{
    if (auto* timer = control<QTimer>(QStringLiteral("tmrChiusura")))
        timer->stop();
    if (frmRichiedente)
        frmRichiedente->show();
}
