/*
 * Tests the main menu window, frmMain, through its ClickableLabel entries: localised captions, the
 * keyboard tab order, the new-project entry, what a screen reader sees, and the exit entry. Each
 * test prepares a program folder with the copied resources and an English language file. It then
 * shows the frmMain singleton, acts on one label, and checks the shared program state or which
 * windows are still loaded.
 */
#include "shell/windows/ClickableLabel.h"
#include "app/Main.h"
#include "app/frmMain.h"
#include "shell/ProgramState.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowHelpers.h"

#include <QAccessible>
#include <QLabel>

namespace {

class MainMenuTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        registerAppHooks();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
    }
    // Looks the control up by object name on the singleton at every call, so it still finds it
    // after the menu is shown again.
    ClickableLabel* label(const char* name) { return frmMain::instance().control<ClickableLabel>(QLatin1String(name)); }
};

TEST_F(MainMenuTest, LoadLocalisesResetsTypeAndForgetsTheCard)
{
    // Non-default values are set before show, so the test proves that loading the menu resets
    // PlayerType to 0 and empties the memory-card path.
    state().project.PlayerType = 3;
    state().card.PercorsoMemoryCard = QStringLiteral("/media/card/");
    frmMain::instance().show();
    EXPECT_EQ(label("lblNuovoProgetto")->text(), QStringLiteral("New Project"));
    EXPECT_EQ(label("lblConfigurazione")->text(), QStringLiteral("Config"));
    EXPECT_EQ(frmMain::instance().widget()->windowTitle(), QStringLiteral("Tirk Software Configuration"));
    EXPECT_EQ(state().project.PlayerType, 0);
    EXPECT_TRUE(state().card.PercorsoMemoryCard.isEmpty());
}

TEST_F(MainMenuTest, ItalianTexts)
{
    state().settings.FileLingua = path(QStringLiteral("Language/Italiano.lan"));
    frmMain::instance().show();
    EXPECT_EQ(label("lblNuovoProgetto")->text(), QStringLiteral("Nuovo progetto"));
    EXPECT_EQ(label("lblSubtitle")->text(), QStringLiteral("Configurazione del player"));
}

TEST_F(MainMenuTest, WorksFromTheKeyboard)
{
    frmMain::instance().show();
    QWidget* root = frmMain::instance().widget();
    QStringList stops;
    QWidget* w = label("lblNuovoProgetto");
    // Walks the focus chain exactly once round, starting and ending at the first entry. It keeps
    // only widgets that take Tab focus and are visible within the window, and skips the root
    // itself. The expected list fixes the order: the four entries, then picHelp.
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(root) && w != root)
            stops << w->objectName();
        w = w->nextInFocusChain();
    } while (w != label("lblNuovoProgetto"));
    EXPECT_EQ(stops, (QStringList{QStringLiteral("lblNuovoProgetto"), QStringLiteral("lblCaricaDaDisco"),
                                  QStringLiteral("lblConfigurazione"), QStringLiteral("lblUscita"), QStringLiteral("picHelp")}));
    // Return on an entry must act as a click does.
    pressKey(label("lblCaricaDaDisco"), Qt::Key_Return);
    EXPECT_FALSE(frmMain::instance().isLoaded()); // the open-project window took its place
}

TEST_F(MainMenuTest, NewProjectSetsTheTirkPlayerFromPictureOrLabel)
{
    // The picture and the caption must give the same result: PlayerType 4, named "Tirk". The
    // values are reset and the menu is shown again on each pass, because the first click replaces
    // the menu.
    for (const char* control : {"picNuovoProgetto", "lblNuovoProgetto"}) {
        frmMain::instance().show();
        state().project.PlayerType = 0;
        state().project.PlayerName.clear();
        label(control)->click();
        EXPECT_EQ(state().project.PlayerType, 4) << control;
        EXPECT_EQ(state().project.PlayerName, QStringLiteral("Tirk")) << control;
    }
}

// A screen reader finds each entry of the menu as one push button named by
// its caption in the language in use, the picture a part of it, and presses it.
TEST_F(MainMenuTest, AScreenReaderFindsEachEntryAsOneButtonAndPressesIt)
{
    // Runs in both languages, so the accessible name is compared with the translated caption
    // rather than a fixed string.
    for (const char* language : {"English.lan", "Italiano.lan"}) {
        SCOPED_TRACE(language);
        state().settings.FileLingua = path(QStringLiteral("Language/") + QLatin1String(language));
        frmMain::instance().show();
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(frmMain::instance().widget());
        QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(label("lblNuovoProgetto"));
        EXPECT_EQ(entry->role(), QAccessible::Button);
        EXPECT_EQ(entry->text(QAccessible::Name), label("lblNuovoProgetto")->text());
        EXPECT_EQ(shownToolTip(label("lblNuovoProgetto")), label("lblNuovoProgetto")->text());
        EXPECT_EQ(entry->childCount(), 0);
        EXPECT_GE(window->indexOfChild(entry), 0);
        // indexOfChild gives a negative index for an interface that is not a child, so the picture
        // is absent from the accessible tree while the label is present.
        EXPECT_LT(window->indexOfChild(QAccessible::queryAccessibleInterface(label("picNuovoProgetto"))), 0);
        state().project.PlayerType = 0;
        pressAccessibly(label("lblNuovoProgetto"));
        EXPECT_EQ(state().project.PlayerType, 4);
        EXPECT_FALSE(frmMain::instance().isVisible()); // the wizard took its place
        // Unloading everything between languages makes the next pass load the menu afresh with the
        // new language file.
        unloadAllForms();
    }
}

TEST_F(MainMenuTest, ExitEndsTheProgramEvenWithAHiddenWindowLoaded)
{
    StandInWindow hidden; // a window left loaded and hidden, as the configuration window can be
    hidden.load();
    frmMain::instance().show();
    // Exit must unload the menu and ask to quit exactly once, while the hidden window stays
    // loaded; that window does not block the exit.
    label("lblUscita")->click();
    EXPECT_FALSE(frmMain::instance().isLoaded());
    EXPECT_TRUE(hidden.isLoaded());
    EXPECT_EQ(m_fake->quitCalls, 1);
    // Unloaded by hand, since the exit left it loaded.
    hidden.unload();
}
} // namespace
