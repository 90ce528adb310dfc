/*
 * This is the main menu window. Each of its four picture buttons opens another window and then
 * leaves the menu: hidden for the new-project wizard, unloaded for the other choices. Loading the
 * menu resets the player type to None and clears the memory card path. Coming back through an
 * unload therefore starts with no project chosen.
 */
#include "app/frmMain.h"
#include "app/frmConfig.h"
#include "projects/frmCaricaProgetto.h"
#include "projects/frmWizardPanel1.h"
#include "shell/windows/Builder.h"
#include "shell/Platform.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramState.h"

#include <QApplication>

frmMain& frmMain::instance()
{
    static frmMain f;
    return f;
}

frmMain::frmMain() : Form(QStringLiteral("frmMain"), 2, Help::F1)
{
    // The common controls are ready once the window object exists.
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
}

void frmMain::buildControls(Builder& b)
{
    b.window(QStringLiteral("Tirk Software Configuration"), 7800, 6300);
    b.shape(QStringLiteral("shaUpFrame"), Shape::Kind::Rectangle, QColor(0x1d, 0x4f, 0x7c), {0, 0, 7800, 1440})
        ->setBorderColor(Qt::transparent);
    b.picture(QStringLiteral("imgUpFrameLogo"), QStringLiteral(":/images/logo.png"), {240, 120, 7320, 1200})
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    b.label(QStringLiteral("lblSubtitle"), QStringLiteral("Player configuration"), 5, {1380, 840, 6000, 360})
        ->setStyleSheet(QStringLiteral("color: #c9d8e6; font-size: 15px;"));
    b.shape(QStringLiteral("shaLine"), Shape::Kind::Rectangle, QColor(0xf2, 0xa3, 0x3a), {0, 1440, 7800, 60})
        ->setBorderColor(Qt::transparent);

    // Each menu button is 5760 by 720 at left 960, with tops spaced 960 apart (1920, 2880, 3840,
    // 4800). Its caption carries the dynamic property menuCaption.
    const auto menuButton = [&b](const char* picture, const char* caption, const char* design, int tag,
                                 const char* image, int top, const Handler& action) {
        b.pictureButton(QLatin1String(picture), QLatin1String(caption), QLatin1String(design), tag, QLatin1String(image),
                        {960, top, 5760, 720}, action)
            .caption->setProperty("menuCaption", true);
    };
    menuButton("picNuovoProgetto", "lblNuovoProgetto", "New Project", 1, ":/images/new.png", 1920, &frmMain::picNuovoProgetto_Click);
    menuButton("picCaricaDaDisco", "lblCaricaDaDisco", "Open Project from disc", 2, ":/images/open.png", 2880,
               &frmMain::picCaricaDaDisco_Click);
    menuButton("picConfig", "lblConfigurazione", "Config", 4, ":/images/config.png", 3840, &frmMain::picConfig_Click);
    menuButton("picEsci", "lblUscita", "Exit", 3, ":/images/exit.png", 4800, &frmMain::picEsci_Click);
    // The help picture is 720 square, placed 960 in from the right and bottom edges: left 6840,
    // top 5340.
    b.helpPicture({7800 - 960, 6300 - 960, 720, 720});
}

void frmMain::onLoad()
{
    BusyCursor busyCursor;
    state().project.PlayerType = PlayerType::None;
    busyCursor.release();
    state().card.PercorsoMemoryCard.clear();
}

void frmMain::picNuovoProgetto_Click()
{
    // letEventsRun after each cursor change lets the change appear before and after the wizard's
    // slower show.
    platform().setBusyCursor(true);
    letEventsRun();
    // A new project fixes the player to Tirk before the wizard opens.
    state().project.PlayerName = QStringLiteral("Tirk");
    state().project.PlayerType = PlayerType::Tirk;
    // frmDaMostrare tells the wizard which window to return to.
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
    // Unloaded rather than hidden, so onLoad runs again when the menu returns, clearing the player
    // type and card path.
    unload();
}

void frmMain::picConfig_Click()
{
    frmConfig::instance().show();
    // Closing the settings window runs Main again, which brings the menu back through the splash.
    unload();
}

void frmMain::picEsci_Click()
{
    unload();
    // Exit ends the program even when a hidden window is still loaded.
    platform().quitEventLoop();
}
