/*
 * Tests for the configuration window. Each test writes a settings file into the test program
 * folder, opens frmConfig and drives its controls. It then checks the captions, the saved file,
 * the messages and folder-picker calls recorded by m_fake, and the changed marker. Tests that loop
 * over cases hide the window and unload all forms after each case, so the next open() builds a
 * fresh window that reads the file again.
 */
#include "shell/windows/ClickableLabel.h"
#include "app/Main.h"
#include "app/frmConfig.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/SafeWrite.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowHelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cerrno>

namespace {

// Fixture shared by every test; m_fake and the file helpers come from ProgramFolderTest.
class ConfigTest : public ProgramFolderTest {
protected:
    // Prepares a folder with the copied resources plus an empty Deutsch language file, a Projects
    // folder and an Other folder. AvvioEseguito is set and FileLingua points at English.lan before
    // any window is shown.
    void SetUp() override
    {
        // Runs first, before any file or folder below is created.
        ProgramFolderTest::SetUp();
        registerAppHooks();
        copyResources();
        // A file holding only the section header still counts as a language, which is why the
        // combo shows Deutsch.
        writeFile(QStringLiteral("Language/Deutsch.lan"), "[Strings]\r\n");
        QDir().mkpath(path(QStringLiteral("Projects")));
        QDir().mkpath(path(QStringLiteral("Other")));
        state().settings.AvvioEseguito = true;
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
    }
    // Writes the settings file with CRLF lines and keeps its exact bytes in m_settings, so tests
    // can later prove the file was left untouched. The language line is passed in whole, including
    // its own CRLF, so an empty argument leaves the key out entirely.
    void writeSettings(const QByteArray& languageLine)
    {
        m_settings = "[Config]\r\n" + languageLine + "UseExternalPlayer=0\r\n[Path]\r\nProjectsDir=" +
                     path(QStringLiteral("Projects")).toUtf8() + "\r\n";
        writeFile(QStringLiteral("TirkSoftware.ini"), m_settings);
    }
    // Writes the settings and then shows the window, so the window always loads from the file just
    // written.
    void open(const QByteArray& languageLine = "LanguageFile=English.lan\r\n")
    {
        writeSettings(languageLine);
        frmConfig::instance().show();
    }
    static frmConfig& win() { return frmConfig::instance(); }
    // Looks up a child control of the window by object name, as type T.
    template <typename T = QWidget>
    static T* ctl(const char* name) { return win().control<T>(QLatin1String(name)); }
    // Only ClickableLabel controls can be clicked this way; radio buttons are clicked directly.
    static void click(const char* name) { ctl<ClickableLabel>(name)->click(); }
    // Rereads the settings file from disk on every call, so it reflects what a save actually
    // wrote.
    QByteArray settings() const { return readFile(QStringLiteral("TirkSoftware.ini")); }

    // Last content written by writeSettings, used as the unchanged baseline.
    QByteArray m_settings;
};

// Opening with a complete settings file must fill every control and leave the changed marker off.
TEST_F(ConfigTest, LoadShowsTheStoredSettingsUnchanged)
{
    open();
    EXPECT_EQ(win().widget()->windowTitle(), QStringLiteral("Config"));
    EXPECT_EQ(ctl<QLabel>("lblMp3_Dir")->text(), QStringLiteral("Project Directory"));
    EXPECT_EQ(ctl<QLabel>("lblEsci")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(ctl<QLineEdit>("txtProjectDir")->text(), path(QStringLiteral("Projects"))); // as stored, no separator added
    EXPECT_EQ(ctl<QLineEdit>("txtProjectDir")->toolTip(), path(QStringLiteral("Projects")));
    EXPECT_EQ(ctl("cmdSelPrjDir")->toolTip(), QStringLiteral("Choose the projects folder"));
    auto* language = ctl<QComboBox>("cmbLanguage");
    // Deutsch, English and Italiano are all listed, in alphabetical order.
    ASSERT_EQ(language->count(), 3);
    EXPECT_EQ(language->itemText(0), QStringLiteral("Deutsch"));
    EXPECT_EQ(language->itemText(1), QStringLiteral("English"));
    EXPECT_EQ(language->itemText(2), QStringLiteral("Italiano"));
    EXPECT_EQ(language->currentText(), QStringLiteral("English"));
    EXPECT_TRUE(ctl<QRadioButton>("optInternal")->isChecked());
    EXPECT_FALSE(win().isChanged());
}

// Each case stores a language line and expects a combo selection and a marker state. A lowercase
// name with an uppercase extension still selects Italiano. An unknown name falls back to the first
// entry without marking a change. A missing key also falls back to Deutsch, but marks the window
// as changed.
TEST_F(ConfigTest, LanguageChoiceAtLoad)
{
    struct Case {
        const char* stored;
        const char* selected;
        bool marked;
    };
    for (const Case& c : {Case{"LanguageFile=italiano.LAN\r\n", "Italiano", false},
                          Case{"LanguageFile=Klingon.lan\r\n", "Deutsch", false}, Case{"", "Deutsch", true}}) {
        open(c.stored);
        EXPECT_EQ(ctl<QComboBox>("cmbLanguage")->currentText(), QLatin1String(c.selected)) << c.stored;
        EXPECT_EQ(win().isChanged(), c.marked) << c.stored;
        win().widget()->hide(); // leave without the restart
        unloadAllForms();
    }
}

// Picks a folder, switches to the external player and Italian, then saves.
TEST_F(ConfigTest, SaveWritesTheThreeKeysAndTellsSo)
{
    open();
    // The fake picker answers with a trailing slash, but the box shows the folder without it.
    m_fake->folderAnswers.enqueue(path(QStringLiteral("Other")) + QStringLiteral("/"));
    click("cmdSelPrjDir");
    EXPECT_EQ(m_fake->folderTitles, QStringList{QStringLiteral("Choose the projects folder")});
    EXPECT_EQ(ctl<QLineEdit>("txtProjectDir")->text(), path(QStringLiteral("Other")));
    EXPECT_TRUE(win().isChanged());
    ctl<QRadioButton>("optExternal")->click();
    ctl<QComboBox>("cmbLanguage")->setCurrentIndex(2);
    // Padding is typed around the folder to show that saving trims it.
    ctl<QLineEdit>("txtProjectDir")->setText(QStringLiteral("  ") + path(QStringLiteral("Other")) + QStringLiteral(" "));

    click("lblSave");
    // The file holds the language with the combo's capitalization, UseExternalPlayer=1, and the
    // trimmed folder with a trailing separator. The box itself still shows the folder without the
    // separator.
    EXPECT_EQ(settings(), "[Config]\r\nLanguageFile=Italiano.lan\r\nUseExternalPlayer=1\r\n[Path]\r\nProjectsDir=" +
                              path(QStringLiteral("Other/")).toUtf8() + "\r\n");
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages[0].text, QStringLiteral("Settings saved. They take effect when this window is closed."));
    EXPECT_EQ(m_fake->messages[0].title, QStringLiteral("Config"));
    EXPECT_EQ(m_fake->messages[0].icon, Platform::Icon::Information);
    EXPECT_EQ(ctl<QLineEdit>("txtProjectDir")->text(), path(QStringLiteral("Other")));
    EXPECT_FALSE(win().isChanged());
    EXPECT_TRUE(win().isLoaded()); // the settings take effect when the window closes

    // A later change shows the marker again with a Save that works.
    ctl<QRadioButton>("optInternal")->click();
    EXPECT_TRUE(win().isChanged());
    EXPECT_TRUE(ctl("cmdSave")->isEnabled());
    click("cmdSave");
    EXPECT_TRUE(settings().contains("UseExternalPlayer=0\r\n"));
}

// Each case makes the write fail in its own way, then checks the error text, the marker and the
// Save button. Full disk uses the test write-fault hook to return ENOSPC. Deleting the file makes
// the save fail with ENOENT.
TEST_F(ConfigTest, FailingWritesShowTheErrorAndKeepTheMarker)
{
    struct Case {
        const char* name;
        int errorNumber;
        std::function<void(const QString& settingsFile)> breakIt;
    };
    const Case cases[] = {
        {"full disk", ENOSPC, [](const QString&) { setWriteFaultForTests([](const QString&) { return ENOSPC; }); }},
        {"settings file deleted", ENOENT,
         [](const QString& file) { QFile::remove(file); }},
    };
    for (const Case& c : cases) {
        open();
        ctl<QRadioButton>("optExternal")->click();
        m_fake->messages.clear();
        c.breakIt(path(QStringLiteral("TirkSoftware.ini")));
        click("cmdSave");
        // Clears the hook right after the save, so later reads and the next case are unaffected.
        setWriteFaultForTests({});
        ASSERT_EQ(m_fake->messages.size(), 1) << c.name;
        // Expected text: the fixed sentence, the error number, the native path of the file, and
        // the system's text for that number.
        EXPECT_EQ(m_fake->messages[0].text, QStringLiteral("The settings could not be saved.\nN°:") +
                                                QString::number(c.errorNumber) + QStringLiteral("\n") +
                                                QDir::toNativeSeparators(path(QStringLiteral("TirkSoftware.ini"))) +
                                                QStringLiteral(": ") + systemErrorText(c.errorNumber))
            << c.name;
        EXPECT_EQ(m_fake->messages[0].title, QStringLiteral("Settings not saved"));
        EXPECT_TRUE(win().isChanged()) << c.name;
        EXPECT_TRUE(ctl("cmdSave")->isEnabled()) << c.name;
        // With a full disk the old file stays byte for byte. A deleted file is not recreated by
        // the failed save.
        if (c.errorNumber == ENOSPC)
            EXPECT_EQ(settings(), m_settings);
        else
            EXPECT_FALSE(QFile::exists(path(QStringLiteral("TirkSoftware.ini"))));
        win().widget()->hide();
        unloadAllForms();
    }
}

// Saving refuses a folder that does not exist, and also one that is only spaces. Nothing is
// written and the marker stays on.
TEST_F(ConfigTest, MissingOrEmptyFolderIsRefusedAndNothingWritten)
{
    for (const QString& folder : {path(QStringLiteral("Nowhere")), QStringLiteral("   ")}) {
        open();
        ctl<QLineEdit>("txtProjectDir")->setText(folder);
        m_fake->messages.clear();
        click("cmdSave");
        ASSERT_EQ(m_fake->messages.size(), 1);
        EXPECT_EQ(m_fake->messages[0].text, QStringLiteral("The projects folder does not exist."));
        EXPECT_EQ(settings(), m_settings);
        EXPECT_TRUE(win().isChanged());
        win().widget()->hide();
        unloadAllForms();
    }
}

// The folder box cannot be typed into. Printable keys, Delete and Ctrl+V open the picker instead,
// while modifiers and Tab keys do nothing.
TEST_F(ConfigTest, FolderBoxTakesNoTypingButOpensThePicker)
{
    open();
    auto* box = ctl<QLineEdit>("txtProjectDir");
    // Keys that move on or only modify the next key leave the box alone.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        bool opensPicker;
    } keys[] = {
        {Qt::Key_Shift, Qt::ShiftModifier, "", false},      {Qt::Key_Control, Qt::ControlModifier, "", false},
        {Qt::Key_Alt, Qt::AltModifier, "", false},          {Qt::Key_Meta, Qt::MetaModifier, "", false},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", false},    {Qt::Key_Tab, Qt::NoModifier, "", false},
        {Qt::Key_A, Qt::NoModifier, "a", true},             {Qt::Key_Delete, Qt::NoModifier, "", true},
        {Qt::Key_V, Qt::ControlModifier, "", true},
    };
    for (const auto& k : keys) {
        // Each picker opening adds one title, so the growth of folderTitles counts the openings
        // per key.
        const qsizetype before = m_fake->folderTitles.size();
        pressKey(box, k.key, k.modifiers, QLatin1String(k.text));
        EXPECT_EQ(m_fake->folderTitles.size() - before, k.opensPicker ? 1 : 0) << k.key;
    }
    EXPECT_EQ(box->text(), path(QStringLiteral("Projects")));
    // The picker starts in the folder the box names.
    ASSERT_FALSE(m_fake->folderStarts.isEmpty());
    // The picker opens in the folder currently shown in the box.
    EXPECT_EQ(m_fake->folderStarts.back(), path(QStringLiteral("Projects")));
    // The picker answers with a folder that does not exist.
    m_fake->folderAnswers.enqueue(path(QStringLiteral("Nowhere")));
    pressKey(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), path(QStringLiteral("Projects"))); // a folder that does not exist changes nothing
    EXPECT_FALSE(win().isChanged());
}

// With Italian as the current language, captions are translated, while lblPlayer keeps its English
// text.
TEST_F(ConfigTest, CaptionsAreItalianInItalianButThePlayerCaptionWhichNoLanguageChanges)
{
    state().settings.FileLingua = path(QStringLiteral("Language/Italiano.lan"));
    open();
    EXPECT_EQ(ctl<QLabel>("lblPlayer")->text(), QStringLiteral("Mp3 Player"));
    EXPECT_EQ(ctl<QLabel>("lblMp3_Dir")->text(), QStringLiteral("Cartella dei progetti"));
    EXPECT_EQ(ctl<QRadioButton>("optInternal")->text(), QStringLiteral("Preascolto nel programma"));
}

// Leaving with unsaved changes asks Yes/No with Yes as the default. No keeps the window and the
// change. Yes closes the window without saving and starts up again through the splash.
TEST_F(ConfigTest, LeavingAsksOnlyWithUnsavedChangesAndEveryCloseRestarts)
{
    open();
    ctl<QRadioButton>("optExternal")->click();
    m_fake->answers.enqueue(Platform::Answer::No);
    click("lblEsci");
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages[0].buttons, Platform::Buttons::YesNo);
    EXPECT_EQ(m_fake->messages[0].defaultButton, Platform::Answer::Yes);
    EXPECT_TRUE(win().isVisible());
    EXPECT_TRUE(ctl<QRadioButton>("optExternal")->isChecked());

    m_fake->answers.enqueue(Platform::Answer::Yes);
    click("cmdExit");
    EXPECT_FALSE(win().isLoaded());
    EXPECT_EQ(settings(), m_settings);
    EXPECT_TRUE(frmSplash::instance().isVisible()); // start-up ran again
    // Fires the splash timer directly, which brings up the main menu.
    frmSplash::instance().tmrChiusura_Timer();
    EXPECT_TRUE(frmMain::instance().isVisible());

    // No changes: no question. The close box never asks.
    unloadAllForms();
    m_fake->messages.clear();
    open();
    click("lblEsci");
    EXPECT_FALSE(win().isLoaded());
    open();
    ctl<QRadioButton>("optExternal")->click();
    win().widget()->close();
    EXPECT_FALSE(win().isLoaded());
    EXPECT_TRUE(m_fake->messages.isEmpty());
    EXPECT_TRUE(frmSplash::instance().isLoaded());
}

// The Config entry of the main menu unloads the menu and opens the window, without quitting the
// application.
TEST_F(ConfigTest, MainMenuConfigOpensTheWindowInPlaceOfTheMenu)
{
    writeSettings("LanguageFile=Italiano.lan\r\n");
    frmMain::instance().show();
    frmMain::instance().control<ClickableLabel>(QStringLiteral("lblConfigurazione"))->click();
    EXPECT_TRUE(win().isVisible());
    EXPECT_FALSE(frmMain::instance().isLoaded());
    EXPECT_EQ(m_fake->quitCalls, 0);

    // Closing it brings the splash and a new main menu in the saved language.
    click("lblEsci");
    frmSplash::instance().tmrChiusura_Timer();
    ASSERT_TRUE(frmMain::instance().isVisible());
    EXPECT_EQ(frmMain::instance().control<QLabel>(QStringLiteral("lblNuovoProgetto"))->text(),
              QStringLiteral("Nuovo progetto"));
}

} // namespace
