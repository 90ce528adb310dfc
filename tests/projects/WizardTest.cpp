/*
 * Drives the new-project wizard through the real main menu window and checks what it leaves on
 * disk and in the shared project state. SetUp shows the menu and clicks its new-project picture,
 * so every test starts with the wizard open; tests that loop reopen it from the menu whenever a
 * round has unloaded it. The helpers find the wizard's controls by name, pick a kind through its
 * option buttons and playlist list, and type a name before clicking go-on. Messages, busy depth
 * and opened files are read from the fixture's platform fake, m_fake.
 */
#include "projects/frmWizardPanel1.h"
#include "shell/SafeWrite.h"
#include "shell/windows/ClickableLabel.h"
#include "app/frmMain.h"
#include "tests/projects/ProjectWindowTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <cerrno>

namespace {

class WizardTest : public ProjectWindowsTest {
protected:
    void SetUp() override
    {
        ProjectWindowsTest::SetUp();
        // Each new project's database is a copy of source.mdb, so no test here can make a project
        // without it; ASSERT stops the test before the menu is touched.
        ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("source.mdb")))) << "the built source.mdb is needed";
        frmMain::instance().show();
        click(frmMain::instance(), "picNuovoProgetto");
    }

    static frmWizardPanel1& wizard() { return frmWizardPanel1::instance(); }
    template <typename T>
    static T* find(const char* name) { return wizard().control<T>(QLatin1String(name)); }
    // Sends a single key press straight to the widget, with no release and no modifiers, so the
    // handler sees exactly one event.
    static void key(QWidget* w, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    }
    // option is the number inside the radio button's name, so 21 finds "optPanel(21)". A negative
    // playlistKind leaves the combo box alone, which matters because the box is disabled unless
    // option 21 is chosen.
    void chooseKind(int option, int playlistKind = -1)
    {
        find<QRadioButton>(qPrintable(QStringLiteral("optPanel(%1)").arg(option)))->click();
        if (playlistKind >= 0)
            find<QComboBox>("cmbPlaylist")->setCurrentIndex(playlistKind);
    }
    void goOnWith(const QString& name)
    {
        find<QLineEdit>("txtNomeProgetto")->setText(name);
        click(wizard(), "picGoOn");
    }
    // Lists the projects folder named in the shared settings. The refusal and failure tests use it
    // to show that no folder was left behind.
    QStringList projects() const { return entries(state().settings.ProjectsDir); }
};

TEST_F(WizardTest, OpensFromTheMenuLocalisedWithInputsChosen)
{
    EXPECT_TRUE(wizard().isVisible());
    EXPECT_TRUE(frmMain::instance().isLoaded());
    // Opening the wizard hides the menu but keeps it loaded, which is what lets Back and Escape
    // bring it back unchanged.
    EXPECT_FALSE(frmMain::instance().isVisible());
    EXPECT_EQ(wizard().widget()->windowTitle(), QStringLiteral("Tirk Software Configuration"));
    EXPECT_EQ(find<QRadioButton>("optPanel(21)")->text(), QStringLiteral("Playlist"));
    EXPECT_EQ(find<QLabel>("lblNomeProgetto")->text(), QStringLiteral("Write Project Name"));
    EXPECT_EQ(find<QLabel>("lblNota")->text(),
              QStringLiteral("Note: the name cannot contain these characters \\ / : ? \" < > | *"));
    EXPECT_TRUE(find<QRadioButton>("optPanel(1)")->isChecked());
    EXPECT_FALSE(find<QLabel>("picGoOn")->pixmap().isNull()); // the project windows' own pictures are there
    EXPECT_FALSE(find<QComboBox>("cmbPlaylist")->isEnabled());
    EXPECT_EQ(find<QComboBox>("cmbPlaylist")->count(), 3);
    // PlayerMode 1 matches option 1 being checked on open, and PlayerType 4 is the value every
    // Config.cfg written below carries.
    EXPECT_EQ(state().project.PlayerMode, 1);
    EXPECT_EQ(state().project.PlayerType, 4);
    EXPECT_EQ(m_fake->busyDepth, 0);
}

TEST_F(WizardTest, MakesEachKindWithExactlyItsFourFiles)
{
    // Each row ties an option button and playlist index to the PlayerMode it must store, the name
    // the copy of source.mdb gets, and the description written to Config.cfg. The three playlist
    // rows share option 21 and differ only by combo index 0, 1 or 2, which gives modes 5, 6 and 7.
    const struct {
        int option, playlistKind;
        int16_t mode;
        const char* database;
        const char* desc;
    } kinds[] = {
        {1, -1, 1, "inputcfg.mdb", "Tirk (Inputs)"},
        {2, -1, 2, "scheduler.mdb", "Tirk (Scheduled)"},
        {21, 0, 5, "playlist.mdb", "Tirk (Playlist selected by input)"},
        {21, 1, 6, "playlist.mdb", "Tirk (Playlist by day of the week)"},
        {21, 2, 7, "playlist.mdb", "Tirk (Playlist selected by input code)"},
    };
    for (const auto& k : kinds) {
        const QString name = QStringLiteral("Kind %1").arg(k.mode);
        // Every round after the first starts on the configuration window that the previous round
        // opened. That window is left first, and the wizard is reopened from the menu if it is
        // gone.
        leaveConfig();
        if (!wizard().isLoaded())
            click(frmMain::instance(), "picNuovoProgetto");
        chooseKind(k.option, k.playlistKind);
        goOnWith(name);

        const QString folder = project(name);
        const QStringList expected = QStringList{QStringLiteral("Config.cfg"), QStringLiteral("Config.txt"),
                                                 QStringLiteral("Tirk.gif"), QLatin1String(k.database)};
        // The expected names are sorted in a copy before comparing, so entries() must return the
        // folder's names in sorted order.
        EXPECT_EQ(entries(folder), [&] { QStringList s = expected; s.sort(); return s; }()) << name.toStdString();
        // Config.cfg is compared byte for byte, with CRLF line ends and its keys in a fixed order.
        EXPECT_EQ(bytesOf(folder + QStringLiteral("/Config.cfg")),
                  "[CONFIG]\r\nProjectName=" + name.toUtf8() +
                      "\r\nPlayerName=Tirk\r\nPlayerType=4\r\nPlayerConfig=0\r\nPlayerConfigDesc=" + k.desc +
                      "\r\nPlayerMode=" + QByteArray::number(k.mode) + "\r\nAnalyzer=0\r\n");
        // The settings file is a copy of a template picked by player type 4 and the mode: for mode
        // 2 the path becomes Defaults/42Config.txt.
        EXPECT_EQ(bytesOf(folder + QStringLiteral("/Config.txt")),
                  readFile(QStringLiteral("Defaults/4%1Config.txt").arg(k.mode)));
        EXPECT_EQ(bytesOf(folder + QStringLiteral("/Tirk.gif")), readFile(QStringLiteral("Pictures/Tirk.gif")));
        EXPECT_EQ(bytesOf(folder + QLatin1Char('/') + QLatin1String(k.database)), readFile(QStringLiteral("source.mdb")));

        EXPECT_EQ(state().project.PercorsoProgetto, folder);
        EXPECT_EQ(state().project.ProjectName, name);
        EXPECT_EQ(state().project.PlayerMode, k.mode);
        EXPECT_EQ(state().project.PlayerConfigDesc, QLatin1String(k.desc));
        EXPECT_EQ(state().project.Analyzer, 0);
        EXPECT_FALSE(wizard().isLoaded());
        EXPECT_FALSE(frmMain::instance().isVisible());
        EXPECT_TRUE(config().isVisible());
        EXPECT_EQ(config().Funzione, kNewProject);
        // Only the inputs kind, mode 1, gets the inputs layout in the configuration window.
        EXPECT_EQ(config().layout().inputs, k.mode == 1);
        EXPECT_EQ(m_fake->busyDepth, 0);
    }
    EXPECT_TRUE(m_fake->messages.isEmpty());
}

TEST_F(WizardTest, EnterInTheNameBoxGoesOn)
{
    auto* box = find<QLineEdit>("txtNomeProgetto");
    box->setText(QStringLiteral("By Enter"));
    key(box, Qt::Key_Return);
    EXPECT_TRUE(QFileInfo(project(QStringLiteral("By Enter/Config.cfg"))).isFile());
    EXPECT_FALSE(wizard().isLoaded());
}

TEST_F(WizardTest, ThePlaylistKindFollowsTheListOnlyOnceItIsOffered)
{
    auto* kinds = find<QComboBox>("cmbPlaylist");
    EXPECT_FALSE(kinds->isEnabled());
    chooseKind(21);
    EXPECT_TRUE(kinds->isEnabled());
    EXPECT_EQ(state().project.PlayerMode, 5);
    kinds->setCurrentIndex(2);
    EXPECT_EQ(state().project.PlayerMode, 7);
    chooseKind(2);
    EXPECT_FALSE(kinds->isEnabled());
    EXPECT_EQ(state().project.PlayerMode, 2);
}

TEST_F(WizardTest, RefusedNamesAsATable)
{
    const char* const kNotForTheCard =
        "A memory card cannot hold a folder of this name (for example a name ending with a blank or a dot, holding "
        "an asterisk, or a device name such as CON). Please choose another name.";
    // 128 copies of è take 256 bytes in UTF-8, two bytes each, which is one over the 255-byte
    // limit; 200 copies take 400.
    const char* const kTooLong256 = "This name is too long for the disk: a folder name takes at most 255 bytes, and this "
                                    "one takes 256 (a letter such as \u00e8 takes two). Please choose a shorter name.";
    const char* const kTooLong400 = "This name is too long for the disk: a folder name takes at most 255 bytes, and this "
                                    "one takes 400 (a letter such as \u00e8 takes two). Please choose a shorter name.";
    const char* const kDots = "The names . and .. stand for folders themselves (this one and the one above it) and "
                              "cannot name a project. Please choose another name.";
    makeProject(QStringLiteral("Existing"), {{QStringLiteral("keep.txt"), "mine"}});
    const struct {
        QString name;
        const char* text;  // "" = no message at all
        const char* title;
    } cases[] = {
        {QStringLiteral("a:b"), "", ""},
        {QStringLiteral("who?"), "", ""},
        {QString(), "Write Project Name", "Project name"},
        {QStringLiteral("Existing"), "A project with this name already exists. Please choose another name.",
         "Project already exists"},
        {QStringLiteral("EXISTING"), "A project with this name already exists. Please choose another name.",
         "Project already exists"},
        // Names a memory card cannot hold get the name rule's notice, not a system error.
        {QStringLiteral("a*b"), kNotForTheCard, "Project name"},
        {QStringLiteral("   "), kNotForTheCard, "Project name"},
        {QStringLiteral("NUL"), kNotForTheCard, "Project name"},
        {QStringLiteral("Shop."), kNotForTheCard, "Project name"},
        // Folders that exist, but hold no project: told what the name is.
        {QStringLiteral("."), kDots, "Project name"},
        {QStringLiteral(".."), kDots, "Project name"},
        // Named as the folders an import builds in, which its cleanup removes.
        {QStringLiteral(".tirk-new-a1B2c3"),
         "Project names beginning with \".tirk-new-\" are kept for the hidden folders in which the program builds a "
         "new or imported project. Please choose another name.",
         "Project name"},
        // Too long for the disk: its limit and the bytes the name takes.
        {QString(128, QChar(0x00E8)), kTooLong256, "Project name"},
        {QString(200, QChar(0x00E8)), kTooLong400, "Project name"},
        {QString(256, QLatin1Char('x')), "", ""}, // the box takes 255 characters: the cut name is made
    };
    // Each case starts with an empty message list, so the count checked below belongs to this name
    // alone.
    for (const auto& c : cases) {
        m_fake->messages.clear();
        goOnWith(c.name);
        const std::string label = c.name.toStdString();
        // An empty text means the wizard must show no message. The names holding : or ? get none
        // and, as the final check shows, no folder either.
        if (QLatin1String(c.text).isEmpty()) {
            EXPECT_TRUE(m_fake->messages.isEmpty()) << label;
        } else {
            ASSERT_EQ(m_fake->messages.size(), 1) << label;
            EXPECT_EQ(m_fake->messages[0].text, QString::fromUtf8(c.text)) << label;
            EXPECT_EQ(m_fake->messages[0].title, QLatin1String(c.title)) << label;
        }
        EXPECT_EQ(m_fake->busyDepth, 0) << label;
        // The 256-character name is cut by the box to 255 characters and made, which moves on to
        // the configuration window. Only the shorter names therefore leave the wizard on screen.
        if (c.name.size() <= 255) {
            EXPECT_TRUE(wizard().isVisible()) << label;
        }
    }
    // At the end only the project made before the loop and the cut 255-x name exist. Every refused
    // name left nothing, including EXISTING, which differs from Existing only in case.
    EXPECT_EQ(projects(), (QStringList{QStringLiteral("Existing"), QString(255, QLatin1Char('x'))}));
    // The existing project's own file survives every attempt that named it.
    EXPECT_EQ(entries(project(QStringLiteral("Existing"))), QStringList{QStringLiteral("keep.txt")});
}

// A disk that cannot take a file of the project (a full disk, a failing one)
// is no damaged installation: the notice names the file, nothing stays and
// the wizard is there for another try.
TEST_F(WizardTest, AFileTheDiskCannotTakeIsNamedAndTheWizardStaysForAnotherTry)
{
    // Each fault makes one file of a scheduled project fail: Config.cfg with EIO and scheduler.mdb
    // with ENOSPC.
    const std::pair<const char*, int> faults[] = {{"Config.cfg", EIO}, {"scheduler.mdb", ENOSPC}};
    for (const auto& [file, errorNumber] : faults) {
        // The hook returns the error number for a path that ends in a slash followed by the file's
        // name. For every other write it returns 0, meaning no fault.
        setWriteFaultForTests([file = QLatin1String(file), errorNumber = errorNumber](const QString& p) {
            return p.endsWith(QLatin1Char('/') + file) ? errorNumber : 0;
        });
        m_fake->messages.clear();
        chooseKind(2);
        goOnWith(QStringLiteral("Disk full"));
        // The hook is cleared before the assertions, so an assertion that stops the test cannot
        // leave writes failing for the next round.
        setWriteFaultForTests({});
        ASSERT_EQ(m_fake->messages.size(), 1) << file;
        // The notice reads "An error occurred.", then a line with N° and the error number, then
        // the file's path in the platform's separators, ": " and the system's text for that
        // number. With EIO on Config.cfg, the path ends in Disk full/Config.cfg.
        EXPECT_EQ(m_fake->messages[0].text,
                  QStringLiteral("An error occurred.\nN\u00B0:%1\n").arg(errorNumber) +
                      QDir::toNativeSeparators(project(QStringLiteral("Disk full/")) + QLatin1String(file)) +
                      QStringLiteral(": ") + systemErrorText(errorNumber));
        EXPECT_EQ(m_fake->messages[0].title, QStringLiteral("Unable to create the project folder"));
        EXPECT_EQ(m_fake->messages[0].icon, Platform::Icon::Exclamation);
        // The half-written folder is gone from the projects list, so the same name can be tried
        // again.
        EXPECT_TRUE(projects().isEmpty()) << file;
        EXPECT_TRUE(wizard().isVisible()) << file;
        EXPECT_FALSE(config().isLoaded()) << file;
    }

    // With the hook cleared, the caption beside the go-on picture also goes on. With the name
    // still in the box, it makes the project the faults had stopped.
    click(wizard(), "lblOn");
    EXPECT_TRUE(QFileInfo(project(QStringLiteral("Disk full/scheduler.mdb"))).isFile());
    EXPECT_TRUE(config().isVisible());
}

TEST_F(WizardTest, AMissingTemplateEndsTheProgramWithoutAHalfMadeFolder)
{
    const struct {
        const char* removed;
        int option;
        const char* firstLine;
    } cases[] = {
        {"Defaults/42Config.txt", 2, "Error creating the project"},
        {"source.mdb", 1, "Unable to create the project database"},
    };
    for (const auto& c : cases) {
        // Each case deletes one template the wizard copies from; copyResources() at the end of the
        // round puts it back for the next case.
        ASSERT_TRUE(QFile::remove(path(QLatin1String(c.removed))));
        if (!wizard().isLoaded())
            click(frmMain::instance(), "picNuovoProgetto");
        m_fake->messages.clear();
        chooseKind(c.option);
        find<QLineEdit>("txtNomeProgetto")->setText(QStringLiteral("Half"));
        // A missing template ends the program: the click throws ProgramEnded instead of returning
        // to the wizard.
        EXPECT_THROW(click(wizard(), "picGoOn"), ProgramEnded) << c.removed;
        ASSERT_EQ(m_fake->messages.size(), 1);
        EXPECT_EQ(m_fake->messages[0].text,
                  QLatin1String(c.firstLine) +
                      QStringLiteral("\nThe templates in the program folder are missing or damaged.\n"
                                     "Please reinstall the program. The program will now close."));
        EXPECT_EQ(m_fake->messages[0].title, QStringLiteral("Error creating the project"));
        EXPECT_TRUE(projects().isEmpty()) << c.removed;
        copyResources();
    }
}

TEST_F(WizardTest, BackEscAndTheCloseBoxBringTheMenuBackUnchanged)
{
    // Round 0 uses the Back caption, round 1 presses Escape in the name box, and round 2 uses the
    // window's close box.
    for (int way = 0; way < 3; ++way) {
        if (!wizard().isLoaded())
            click(frmMain::instance(), "picNuovoProgetto");
        find<QLineEdit>("txtNomeProgetto")->setText(QStringLiteral("Never"));
        if (way == 0)
            click(wizard(), "lblIndietro");
        else if (way == 1)
            key(find<QLineEdit>("txtNomeProgetto"), Qt::Key_Escape);
        else
            wizard().widget()->close();
        EXPECT_FALSE(wizard().isLoaded()) << way;
        EXPECT_TRUE(frmMain::instance().isVisible()) << way;
        EXPECT_EQ(state().project.PlayerType, 4) << way << ": the menu was shown again, not reloaded";
        EXPECT_EQ(m_fake->busyDepth, 0) << way;
    }
    // None of the three ways made a folder for the name typed.
    EXPECT_TRUE(projects().isEmpty());
    EXPECT_FALSE(config().isLoaded());
}
} // namespace
