#include "app/frmMain.h"
#include "projects/frmCaricaProgetto.h"
#include "projects/frmWizardPanel1.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/Localize.h"
#include "app/frmConfig.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"

#include <QApplication>
#include <QFrame>

namespace {

struct MenuButton {
    const char* picture;
    const char* label;
    const char* design;
    int tag;
    const char* image;
    void (frmMain::*action)();
};

} // namespace

frmMain& frmMain::instance()
{
    static frmMain f;
    return f;
}

frmMain::frmMain() : Form(QStringLiteral("frmMain"))
{
    // The common controls are ready once the window object exists.
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
}

void frmMain::buildControls(QWidget* root)
{
    root->setWindowTitle(QStringLiteral("Tirk Software Configuration"));
    root->setFixedSize(tw(7800), tw(6300));
    root->setStyleSheet(QStringLiteral("QWidget#frmMain { background: #f4f6f9; }"
                                       "QLabel[menuCaption=\"true\"] { font-size: 15px; color: #1f2d3d; }"));

    auto* band = new QFrame(root);
    band->setObjectName(QStringLiteral("shaUpFrame"));
    band->setGeometry(0, 0, root->width(), tw(1440));
    band->setStyleSheet(QStringLiteral("background: #1d4f7c;"));
    auto* logo = new QLabel(root);
    logo->setObjectName(QStringLiteral("imgUpFrameLogo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));
    logo->setGeometry(tw(240), tw(120), tw(7320), tw(1200));
    auto* line = new QFrame(root);
    line->setObjectName(QStringLiteral("shaLine"));
    line->setGeometry(0, tw(1440), root->width(), tw(60));
    line->setStyleSheet(QStringLiteral("background: #f2a33a;"));

    static const MenuButton buttons[] = {
        {"picNuovoProgetto", "lblNuovoProgetto", "New Project", 1, ":/images/new.png", &frmMain::picNuovoProgetto_Click},
        {"picCaricaDaDisco", "lblCaricaDaDisco", "Open Project from disc", 2, ":/images/open.png",
         &frmMain::picCaricaDaDisco_Click},
        {"picConfig", "lblConfigurazione", "Config", 4, ":/images/config.png", &frmMain::picConfig_Click},
        {"picEsci", "lblUscita", "Exit", 3, ":/images/exit.png", &frmMain::picEsci_Click},
    };
    int y = 1920;
    for (const MenuButton& b : buttons) {
        auto* pic = newPicture(root, QLatin1String(b.picture), QPixmap(QLatin1String(b.image)), QRect(960, y, 720, 720));
        auto* label = newCaption(root, QLatin1String(b.label), QLatin1String(b.design), b.tag, QRect(1920, y, 4800, 720));
        label->setProperty("menuCaption", true);
        const auto action = b.action;
        connect(pic, &ClickableLabel::clicked, this, [this, action] { (this->*action)(); });
        connect(label, &ClickableLabel::clicked, this, [this, action] { (this->*action)(); });
        y += 960;
    }
    auto* help = newHelpPicture(root, QRect(7800 - 960, 6300 - 960, 720, 720));
    connect(help, &ClickableLabel::clicked, this, &frmMain::picHelp_Click);
}

void frmMain::onLoad()
{
    platform().setBusyCursor(true);
    LocalizzaForm(*this, 2);
    state().project.PlayerType = 0;
    platform().setBusyCursor(false);
    state().card.PercorsoMemoryCard.clear();
}

void frmMain::picNuovoProgetto_Click()
{
    platform().setBusyCursor(true);
    letEventsRun();
    state().project.PlayerName = QStringLiteral("Tirk");
    state().project.PlayerType = 4;
    frmWizardPanel1::instance().frmDaMostrare = this;
    frmWizardPanel1::instance().show();
    platform().setBusyCursor(false);
    letEventsRun();
    // The menu stays loaded: the wizard's Back shows it again as it was.
    hide();
}

void frmMain::picCaricaDaDisco_Click()
{
    frmCaricaProgetto::instance().frmDaMostrare = this;
    frmCaricaProgetto::instance().show();
    unload();
}

void frmMain::picConfig_Click()
{
    frmConfig::instance().show();
    unload();
}

void frmMain::picEsci_Click()
{
    unload();
    // Exit ends the program even when a hidden window is still loaded.
    platform().quitEventLoop();
}

void frmMain::picHelp_Click() { MostraHelpDocumento(); }
