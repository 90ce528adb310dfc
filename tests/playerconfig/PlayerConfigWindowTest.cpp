/*
 * Drives the player-configuration window through whole user flows: it makes projects with the
 * wizard's own creation function, edits their Config.cfg and Config.txt, opens them the way the
 * project loader does, then clicks, ticks and types into the single frmPlayerConfig instance. It
 * checks the files, the input-combination database and the controls afterwards. The fixture's
 * helpers all reach the window through instance(), so a test that opens a second project must
 * first leave() or unload the one before. Answers for message boxes and frmSiNo notices are queued
 * on m_fake or the modal driver before the click or open that shows them, because the dialog
 * consumes the next queued answer when it appears. In this file, cmdPlayMp3 plays through
 * m_fake->players[0] and cmdMp3Preview_Play through players[1].
 */
#include "playerconfig/frmPlayerConfig.h"
#include "shell/Language.h"
#include "playlists/frmPlaylistEditor.h"

#include "app/frmMain.h"
#include "playerconfig/card/CardPlan.h"
#include "projects/CardImport.h"
#include "projects/ProjectCreation.h"
#include "projects/ProjectLoader.h"
#include "shell/Log.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/windows/Controls.h"
#include "shell/windows/MessageDialog.h"
#include "shell/windows/Mp3ChooserPanel.h"
#include "shell/windows/frmSiNo.h"
#include "tests/projects/ProjectWindowTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QWindow>

namespace {

// A project made by the wizard's own creation in a temporary projects folder,
// opened the way the open-project window opens it.
class PlayerConfigWindowTest : public ConfigWindowTest {
protected:
    // Every test starts with three files in Music: two MPEG-1 files of different lengths and one
    // MPEG-2 file. Sorted by name the chooser lists them as mpeg2.mp3, other.mp3, song.mp3 after
    // its blank entry, so mpeg2.mp3 is the first real file whenever a folder is set.
    void SetUp() override
    {
        // The base SetUp must run first, since writeFile and path work inside the temporary folder
        // it prepares.
        ConfigWindowTest::SetUp();
        writeFile(QStringLiteral("Music/song.mp3"), mp3files::mpeg1());
        writeFile(QStringLiteral("Music/other.mp3"), mp3files::mpeg1(500));
        writeFile(QStringLiteral("Music/mpeg2.mp3"), mp3files::mpeg2());
    }
    // The window is a single instance, so its controls and its open inputs database persist across
    // calls until the window is unloaded.
    static frmPlayerConfig& w() { return frmPlayerConfig::instance(); }
    // The folder has no trailing slash; rows that must match the chooser's folder sometimes append
    // one, as the tests below show.
    QString music() const { return path(QStringLiteral("Music")); }

    // Makes project `name` of player mode `mode` (templates of the program folder).
    QString make(int16_t mode, const QString& name = QStringLiteral("P"))
    {
        // Only the player mode and the description are set; everything else comes from the
        // templates in the program folder.
        NewProjectKind kind;
        kind.playerMode = mode;
        kind.playerConfigDesc = QStringLiteral("Tirk (Kind)");
        // The project is made under the ProjectsDir of the current settings, so changing the
        // language or settings before make() affects the new project.
        const ProjectCreation made = createProject(state().settings.ProjectsDir, name, kind, programFolder());
        // EXPECT rather than ASSERT: a failed creation is reported but the test goes on with
        // whatever folder came back.
        EXPECT_TRUE(made.ok());
        return made.folder;
    }
    // Rewrites one key of Config.cfg in place. For example, a file holding "PlayerType=4\r\n",
    // with key "PlayerType" and value "1", becomes "PlayerType=1\r\n". A key that does not appear
    // is appended as a new CRLF line at the end.
    void setCfg(const QString& folder, const QByteArray& key, const QByteArray& value)
    {
        QFile f(folder + QStringLiteral("/Config.cfg"));
        // ASSERT inside a void helper returns from the helper only; the calling test then
        // continues with the file unchanged.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        // The search is for the bytes of "key=", so a value is found only when it is written with
        // no blank before the equals sign.
        const qsizetype at = bytes.indexOf(key + '=');
        if (at < 0) {
            bytes += key + '=' + value + "\r\n";
        } else {
            const qsizetype end = bytes.indexOf("\r\n", at);
            // The replacement covers the old key, its equals sign and its value, but not the CRLF,
            // so the line ending is kept.
            bytes.replace(at, end - at, key + '=' + value);
        }
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Replaces the whole Config.txt, so a test decides exactly which keys the window finds when it
    // loads.
    void writeConfig(const QString& folder, const QByteArray& bytes) const
    {
        QFile f(folder + QStringLiteral("/Config.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Opens the folder as the project loader does, then shows the window.
    void open(const QString& folder, int16_t openedFrom = kProjectFromDisk)
    {
        // The identity must be loaded before show(), because the window reads the project state
        // when it loads.
        ASSERT_TRUE(loadProjectIdentity(folder).loaded());
        w().Funzione = openedFrom;
        w().show();
    }

    // Finds a window control by object name, cast to T; c() with no type gives a plain QWidget.
    template <typename T = QWidget>
    static T* c(const QString& name) { return w().control<T>(name); }
    // isVisibleTo the window's widget judges a control by its own visibility and its parents' up
    // to the window. The result does not depend on whether the window itself is on screen or
    // hidden behind an editor.
    static bool shown(const QString& name) { return c(name)->isVisibleTo(w().widget()); }
    // The k-th element of the chkIn control array, with k counted from 1 as in the assertions
    // below.
    static QCheckBox* input(int k) { return c<QCheckBox>(arrayElementName(QStringLiteral("chkIn"), k)); }
    // Checking alone would not run the window's handler; the click is what updates
    // MascheraIngressi, the shapes and the chooser selection.
    static void tick(int k, bool on = true) { setCheckedAndClick(input(k), on); }
    // The chooser panel is found by its type among the window's children; findChild returns the
    // first one it meets.
    static Mp3ChooserPanel* chooser() { return w().widget()->findChild<Mp3ChooserPanel*>(); }
    // Reads the dynamic property that records which image a picture button shows, such as PlayOn
    // or PlayOff.
    static QString imageKey(const char* name) { return c(QLatin1String(name))->property("imageKey").toString(); }

    // Every row of the inputs database. A failed read is reported and the rows read so far are
    // returned.
    QList<InputRow> rows()
    {
        QList<InputRow> out;
        EXPECT_TRUE(w().inputsDatabase().rows(&out));
        return out;
    }
};

// For modes 1, 2 and 5, loading a new project and saving at once must leave Config.txt identical
// to its template. For mode 2 that is Defaults/42Config.txt.
TEST_F(PlayerConfigWindowTest, LoadThenSaveKeepsTheTemplateByteForByte)
{
    for (const int16_t mode : {1, 2, 5}) {
        const QString folder = make(mode, QStringLiteral("Mode %1").arg(mode));
        open(folder);
        // The title ends with the project name given to make(), here "Mode 2" for mode 2.
        EXPECT_EQ(w().widget()->windowTitle(), QStringLiteral("Tirk - Player configuration - Mode %1").arg(mode));
        // A fresh project reads as the default parameters, so the save below writes the template's
        // own values back.
        EXPECT_EQ(w().parameters(), PlayerParameters{}) << mode;
        EXPECT_EQ(textOf(w(), QStringLiteral("lblVolume_DB")), QStringLiteral("0 dB"));
        EXPECT_EQ(textOf(w(), QStringLiteral("lblTreble_dB")), QStringLiteral("0 dB"));
        ASSERT_TRUE(w().AggiornaFile_ConfigTXT()) << mode;
        EXPECT_EQ(bytesOf(folder + QStringLiteral("/Config.txt")), readFile(QStringLiteral("Defaults/4%1Config.txt").arg(mode)));
        // Answering Yes leaves the project, so the next mode can open its own project in the same
        // window.
        leave(Platform::Answer::Yes);
    }
    // Exactly three messages: one leave question per mode, and no notice or error during load or
    // save.
    EXPECT_TRUE(m_fake->messages.size() == 3); // the three leave questions, nothing else
}

// A Config.txt holding only an unknown key keeps that line first and gets the nine known keys
// after it, in a fixed order and with their default values.
TEST_F(PlayerConfigWindowTest, AFileWithOnlyAnUnknownKeyGetsTheNineKeysAfterIt)
{
    const QString folder = make(2);
    writeConfig(folder, "[Config]\r\nXYZW=5\r\n");
    open(folder);
    // No IMOD reads as active low (no notice for a schedule project); TPCM "" is ON with "0".
    EXPECT_TRUE(c<QRadioButton>(QStringLiteral("optIMOD_ActiveLow"))->isChecked());
    EXPECT_TRUE(c<QRadioButton>(QStringLiteral("optTPCM_On"))->isChecked());
    // The expected bytes show IMOD=1 for the missing IMOD and TPCM=0 for the TPCM that is on.
    ASSERT_TRUE(w().AggiornaFile_ConfigTXT());
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/Config.txt")),
              QByteArray("[Config]\r\nXYZW=5\r\nLOUT=14\r\nLLOU=0\r\nLTRE=10\r\nLBAS=10\r\nMOMN=0\r\nIMOD=1\r\n"
                         "TPCM=0\r\nMICP=0\r\nMIRS=0\r\n"));
}

// Values are read leniently and written normalised: TPCM=007 shows as 7 and is saved as TPCM=7.
TEST_F(PlayerConfigWindowTest, PersistenceTimeBox)
{
    const QString folder = make(2);
    // IMOD=0 is set so that no active-low notice is due when the project opens.
    writeConfig(folder, "[Config]\r\nIMOD=0\r\nTPCM=007\r\nLOUT=25\r\nLBAS=3\r\nMIRS=1\r\n");
    open(folder);
    auto* box = c<QLineEdit>(QStringLiteral("lstTPCM"));
    EXPECT_TRUE(c<QRadioButton>(QStringLiteral("optTPCM_On"))->isChecked());
    EXPECT_EQ(box->text(), QStringLiteral("7"));
    // The test expects the stored LOUT of 25 to come up as slider position 14, and LBAS=3 to be
    // labelled "-7 dB".
    EXPECT_EQ(c<QSlider>(QStringLiteral("sliVolume"))->value(), 14);
    EXPECT_EQ(textOf(w(), QStringLiteral("lblBass_dB")), QStringLiteral("-7 dB"));
    EXPECT_TRUE(c<QRadioButton>(QStringLiteral("optMIRS_Restart"))->isChecked());
    ASSERT_TRUE(w().AggiornaFile_ConfigTXT());
    EXPECT_TRUE(bytesOf(folder + QStringLiteral("/Config.txt")).contains("TPCM=7\r\n"));

    // Typing: digits pass, other characters do not; Enter applies the box's rule.
    box->setFocus();
    // The box is emptied so that the keys below build the whole value.
    box->clear();
    // The letter is refused while the three digits are taken, so the text reads "300" before
    // Enter.
    pressKey(box, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    pressKey(box, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    pressKey(box, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
    pressKey(box, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
    EXPECT_EQ(box->text(), QStringLiteral("300"));
    // Enter applies the box's limit: 300 becomes 255.
    pressKey(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), QStringLiteral("255"));

    // Emptied and saved: the box's rule gives "0", never an empty value.
    box->clear();
    ASSERT_TRUE(w().AggiornaFile_ConfigTXT());
    EXPECT_TRUE(bytesOf(folder + QStringLiteral("/Config.txt")).contains("TPCM=0\r\n"));
    EXPECT_EQ(box->text(), QStringLiteral("0"));

    // Setting the text by code does not switch the On/Off choice; only the radio click below does,
    // and choosing Off resets the box to "0".
    box->setText(QStringLiteral("12"));
    EXPECT_TRUE(c<QRadioButton>(QStringLiteral("optTPCM_On"))->isChecked());
    click(w(), QStringLiteral("optTPCM_Off"));
    EXPECT_EQ(box->text(), QStringLiteral("0"));
}

// LOUT=25 starts the volume slider at 14, as the previous test showed.
TEST_F(PlayerConfigWindowTest, AClickInALevelSlidersTrackMovesItFourPositions)
{
    const QString folder = make(2);
    writeConfig(folder, "[Config]\r\nIMOD=0\r\nLOUT=25\r\n");
    open(folder);
    auto* slider = c<QSlider>(QStringLiteral("sliVolume"));
    ASSERT_EQ(slider->value(), 14);
    // Three pixels above the bottom edge of the track, clear of the handle at 14. Each click there
    // moves the slider four positions down: 14 to 10, then 10 to 6.
    const QPoint nearTheBottom(slider->width() / 2, slider->height() - 3);
    clickAt(slider, nearTheBottom);
    EXPECT_EQ(slider->value(), 10);
    clickAt(slider, nearTheBottom);
    EXPECT_EQ(slider->value(), 6);
    // A click near the top moves it four positions back up, from 6 to 10.
    clickAt(slider, QPoint(slider->width() / 2, 3));
    EXPECT_EQ(slider->value(), 10);
}

// The level tables write "+0.5 dB"; an Italian window shows "+0,5 dB".
TEST_F(PlayerConfigWindowTest, LevelsAreWrittenAsTheLanguageInUseWritesThem)
{
    const QString folder = make(2);
    // Loudness position 5 is "+2.5 dB" in English and "+2,5 dB" in Italian. Only the language file
    // setting changes between the two passes.
    for (const auto& [language, level] : {std::pair{"English.lan", "+2.5 dB"}, std::pair{"Italiano.lan", "+2,5 dB"}}) {
        state().settings.FileLingua = path(QStringLiteral("Language/") + QLatin1String(language));
        open(folder);
        // Setting the value by code is enough to update the dB label.
        c<QSlider>(QStringLiteral("sliLoudness"))->setValue(5);
        EXPECT_EQ(textOf(w(), QStringLiteral("lblLoudness_dB")), QLatin1String(level)) << language;
        // The answer is queued before unload() because unloading asks the leave question.
        // unloadAllForms then makes the next open load the window anew with the new language file.
        m_fake->answers.enqueue(Platform::Answer::Yes); // leave the project: the next language loads it anew
        w().unload();
        unloadAllForms();
    }
}

// The save updates an existing Config.txt. With the file removed, the save reports failure and
// does not create it.
TEST_F(PlayerConfigWindowTest, AConfigTxtThatCannotBeWrittenIsReported)
{
    const QString folder = make(2);
    open(folder);
    QFile::remove(folder + QStringLiteral("/Config.txt"));
    EXPECT_TRUE(w().AggiornaFile_ConfigTXT().isFailed());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Config.txt")));
}

// The window applies the layout the pure function gives, player by player.
TEST_F(PlayerConfigWindowTest, FramesFollowThePlayerTypeAndMode)
{
    const struct {
        int16_t type, mode;
        const char* config;
    } cases[] = {{1, 1, "0"}, {4, 1, "0"}, {4, 2, "0"}, {4, 5, "0"}, {2, 5, "3"}};
    for (const auto& k : cases) {
        for (const bool external : {false, true}) {
            state().settings.UseExternalPlayer = external;
            const QString folder = make(k.mode, QStringLiteral("T%1 M%2 %3").arg(k.type).arg(k.mode).arg(external));
            // Type and PlayerConfig are written into Config.cfg after creation, since the wizard
            // sets only the mode.
            setCfg(folder, "PlayerType", QByteArray::number(k.type));
            setCfg(folder, "PlayerConfig", k.config);
            open(folder);
            SCOPED_TRACE(folder.toStdString());
            // The expected layout comes from layoutFor with the same four inputs, so this test
            // checks that the window applies that layout, not the layout's own rules.
            const PlayerConfigLayout l = layoutFor(k.type, k.mode, QByteArray(k.config).toShort(), external);
            EXPECT_EQ(w().layout(), l);
            EXPECT_EQ(shown(QStringLiteral("fraMonitor")), l.monitor);
            EXPECT_EQ(shown(QStringLiteral("fraIngressiLogici")), l.inputs);
            EXPECT_EQ(shown(QStringLiteral("fraFileName")), l.inputs);
            EXPECT_EQ(shown(QStringLiteral("fraFileInfo")), l.inputs);
            EXPECT_EQ(shown(QStringLiteral("picDisk")), l.inputs);
            // The folder list is checked by its enabled state rather than its visibility.
            EXPECT_EQ(c(QStringLiteral("DirDirectoryMp3"))->isEnabled(), l.inputs);
            EXPECT_EQ(shown(QStringLiteral("picMp3Chooser")), l.inputs); // its folder list and previews too
            EXPECT_EQ(shown(QStringLiteral("fraIMOD")), l.imod);
            EXPECT_EQ(shown(QStringLiteral("fraMICP")), l.micpMirs);
            EXPECT_EQ(shown(QStringLiteral("fraMirs")), l.micpMirs);
            EXPECT_EQ(shown(QStringLiteral("fraTPCM")), l.tpcm);
            EXPECT_EQ(shown(QStringLiteral("picPlaylist")), l.playlistButton);
            EXPECT_EQ(shown(QStringLiteral("lblPlaylist")), l.playlistButton);
            EXPECT_EQ(shown(QStringLiteral("picPalinsesto")), l.scheduleButton);
            EXPECT_EQ(shown(QStringLiteral("fraExtra")), l.extraFrame);
            EXPECT_EQ(shown(QStringLiteral("picPanel")), l.playerPanel);
            // The stop buttons are hidden exactly when the external player is in use, whatever the
            // case.
            EXPECT_EQ(c(QStringLiteral("cmdStopMp3"))->isHidden(), external);
            EXPECT_EQ(c(QStringLiteral("cmdMp3Preview_Stop"))->isHidden(), external);
            // These controls are visible in every case, and those in the next list in none.
            for (const char* always : {"fraOutputLevel", "picLoudness", "picTreble", "picBass", "fraFADE", "picSave",
                                       "picReport", "picRecordFlash", "picCancellaFlash", "lblPathMemoryCard",
                                       "picHelp", "picEsci", "lblTipoPlayer"})
                EXPECT_TRUE(shown(QLatin1String(always))) << always;
            for (const char* never : {"fraAnalyzer", "fraMPLL", "fra485", "fra232", "picPanelSmall"})
                EXPECT_FALSE(shown(QLatin1String(never))) << never;
            // The schedule button takes the playlist button's place, and the extra frame takes the
            // monitor's, whenever the layout shows them.
            if (l.scheduleButton) {
                EXPECT_EQ(c(QStringLiteral("picPalinsesto"))->pos(), c(QStringLiteral("picPlaylist"))->pos());
            }
            if (l.extraFrame) {
                EXPECT_EQ(c(QStringLiteral("fraExtra"))->pos(), c(QStringLiteral("fraMonitor"))->pos());
            }
            leave(Platform::Answer::Yes);
        }
    }
}

// Without inputs the chooser lies under the player panel: the Tab key
// passes it by and a screen reader cannot press its Play. With inputs it is
// in the Tab order between the fade button and the editor's button's place.
TEST_F(PlayerConfigWindowTest, WithoutInputsTabAndAScreenReaderPassTheChooserBy)
{
    for (const int16_t mode : {PlayerMode::LogicInputs, PlayerMode::DailySchedule, int16_t(5)}) {
        open(make(mode, QStringLiteral("Mode %1").arg(mode)));
        SCOPED_TRACE(mode);
        const bool inputs = mode == PlayerMode::LogicInputs;
        // Setting the folder selects its first file, mpeg2.mp3, so Play has something to play when
        // it can be pressed.
        ASSERT_TRUE(chooser()->setFolder(music()));
        ASSERT_EQ(chooser()->selectedEntry(), QStringLiteral("mpeg2.mp3"));
        // Key focus needs an active window; without it setFocus and the Tab presses would not move
        // the application's focus widget.
        QApplication::setActiveWindow(w().widget());
        c(QStringLiteral("lblConfiguraFade"))->setFocus();
        QStringList tabbed;
        // Sixty Tab presses from the fade label; each focus widget's name is recorded, and the
        // check below asks only whether the chooser's controls ever appear.
        for (int k = 0; k < 60; ++k) {
            QWidget* at = QApplication::focusWidget();
            ASSERT_NE(at, nullptr);
            pressKey(at, Qt::Key_Tab);
            tabbed << QApplication::focusWidget()->objectName();
        }
        for (const char* name : {"DirDirectoryMp3", "cmdPlayMp3", "cmdStopMp3"})
            EXPECT_EQ(tabbed.contains(QLatin1String(name)), inputs) << name;
        // With inputs, the accessible press plays the selection once through players[0]; without
        // inputs nothing plays.
        pressAccessibly(c(QStringLiteral("cmdPlayMp3")));
        EXPECT_EQ(m_fake->players[0].played.size(), inputs ? 1 : 0);
        // Cleared so the next mode counts only its own plays.
        m_fake->players[0].played.clear();
        leave(Platform::Answer::Yes);
    }
}

// The mode label shows the text in parentheses of PlayerConfigDesc after "Mode:", while the type
// label shows the whole description.
TEST_F(PlayerConfigWindowTest, ModeTextAndActiveLowNotice)
{
    const QString schedule = make(2, QStringLiteral("Sched"));
    setCfg(schedule, "PlayerConfigDesc", "Tirk (Scheduled)");
    writeConfig(schedule, "[Config]\r\n"); // no IMOD: active low, but no notice for a schedule
    open(schedule);
    EXPECT_EQ(textOf(w(), QStringLiteral("lblModoPanelBig")), QStringLiteral("Mode:Scheduled"));
    EXPECT_EQ(textOf(w(), QStringLiteral("lblTipoPlayer")), QStringLiteral("Tirk (Scheduled)"));
    // No notice was shown for the schedule project: nothing queued was consumed and nothing is
    // waiting.
    EXPECT_EQ(pendingModalActions(), 0);
    leave(Platform::Answer::Yes);

    // For a logic-inputs project, IMOD=1 reads as active low, and the window explains this in a
    // one-button notice as the project opens.
    const QString inputs = make(1, QStringLiteral("Inputs"));
    writeConfig(inputs, "[Config]\r\nIMOD=1\r\n");
    SiNoSeen seen;
    // The answer and the record of what was shown are registered before open(), because the notice
    // appears during the open.
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    open(inputs);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, QStringLiteral("Logic inputs mode"));
    EXPECT_TRUE(seen.oneButton);
    EXPECT_EQ(seen.yesCaption, QStringLiteral("OK"));
    EXPECT_EQ(seen.text, QStringLiteral("Active low: the Tirk player sees an input as on while it is connected to "
                                        "ground. Inputs left open are read as off."));
    EXPECT_TRUE(c<QRadioButton>(QStringLiteral("optIMOD_ActiveLow"))->isChecked());
}

// The label's text, wrapped as the label wraps it, must fit inside its contents rectangle, and the
// label must lie inside its parent.
TEST_F(PlayerConfigWindowTest, ALongModeTextFitsThePlayerPanel)
{
    // The description the wizard gave a playlist project before its kinds
    // were shortened, in the longer of the two languages.
    state().settings.FileLingua = path(QStringLiteral("Language/Italiano.lan"));
    // Mode 7 with the long description used below.
    const QString folder = make(7, QStringLiteral("Long"));
    setCfg(folder, "PlayerConfigDesc", "Tirk (Playlist Playlist scelte dal codice degli inputsDatabase)");
    open(folder);
    auto* mode = c<QLabel>(QStringLiteral("lblModoPanelBig"));
    ASSERT_TRUE(mode->text().endsWith(QStringLiteral("Playlist Playlist scelte dal codice degli inputsDatabase")));
    const QRect room = mode->contentsRect();
    const int flags = mode->wordWrap() ? Qt::TextWordWrap : 0;
    // The measuring rectangle is the label's width and very tall, so the result gives the height
    // the wrapped text needs at that width.
    const QRect need = mode->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), flags, mode->text());
    EXPECT_LE(need.width(), room.width());
    EXPECT_LE(need.height(), room.height());
    EXPECT_TRUE(mode->parentWidget()->rect().contains(mode->geometry()));
}

// Leaving asks a Yes/No/Cancel question. Cancel keeps the window and its unsaved changes; Yes
// unloads it without saving; No, asked through lblTermina, ends the program. In no case is
// Config.txt written.
TEST_F(PlayerConfigWindowTest, LeavingAsksAndSavesNothing)
{
    const QString folder = make(2);
    const QByteArray before = bytesOf(folder + QStringLiteral("/Config.txt"));
    // Shown and hidden so the main window is loaded but invisible; leaving must bring it back into
    // view.
    frmMain::instance().show(); // the menu stays loaded and hidden, as after the wizard
    frmMain::instance().hide();
    open(folder);
    // An unsaved change, used to show that Cancel keeps it and that leaving never writes it.
    c<QSlider>(QStringLiteral("sliVolume"))->setValue(3);

    m_fake->answers.enqueue(Platform::Answer::Cancel);
    click(w(), QStringLiteral("picEsci"));
    ASSERT_TRUE(w().isVisible());
    const auto& question = m_fake->messages.last();
    EXPECT_EQ(question.buttons, Platform::Buttons::YesNoCancel);
    EXPECT_EQ(question.defaultButton, Platform::Answer::Cancel);
    EXPECT_EQ(question.icon, Platform::Icon::Question);
    EXPECT_EQ(question.title, QStringLiteral("Exit"));
    EXPECT_TRUE(question.text.startsWith(QStringLiteral("Leave this project?")));
    // The question text holds three CRLF line breaks.
    EXPECT_EQ(question.text.count(QStringLiteral("\r\n")), 3);
    EXPECT_EQ(c<QSlider>(QStringLiteral("sliVolume"))->value(), 3);

    m_fake->answers.enqueue(Platform::Answer::Yes);
    // Closing through the window's close box runs the same question as picEsci; Yes unloads the
    // window and closes its inputs database.
    w().widget()->close(); // the close box asks the same
    EXPECT_FALSE(w().isLoaded());
    EXPECT_FALSE(w().inputsDatabase().isOpen());
    // After leaving, the project state's PlayerType reads 1.
    EXPECT_EQ(state().project.PlayerType, 1);
    EXPECT_TRUE(frmMain::instance().isVisible());
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/Config.txt")), before);

    // Reopened so that the No answer can be tried on a loaded window.
    open(folder);
    m_fake->answers.enqueue(Platform::Answer::No);
    // The No answer ends the program by throwing ProgramEnded, and still nothing is saved.
    EXPECT_THROW(click(w(), QStringLiteral("lblTermina")), ProgramEnded);
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/Config.txt")), before);
}

// Walks the whole life of one combination's file: choose, assign, replace, reselect on tick, and
// remove.
TEST_F(PlayerConfigWindowTest, AssignReplaceAndRemoveAnInputFile)
{
    open(make(1));
    Mp3ChooserPanel* panel = chooser();
    ASSERT_TRUE(panel->setFolder(music()));
    EXPECT_EQ(panel->entries(), QStringList({" ", "mpeg2.mp3", "other.mp3", "song.mp3"}));
    // With no box ticked the file-name caption has no alias after it.
    EXPECT_EQ(textOf(w(), QStringLiteral("lblfraFileName")), QStringLiteral("File name")); // nothing after a dash

    // No combination: an accepted file shows no OK image.
    panel->selectEntry(QStringLiteral("song.mp3"));
    // The file's details are read when the info timer fires, so the test fires it by hand after
    // each selection.
    fireTimer(w(), QStringLiteral("tmrInfoMp3"));
    EXPECT_EQ(textOf(w(), QStringLiteral("lblVersioneMpeg")), QStringLiteral("MPEG 1 Layer 3"));
    EXPECT_EQ(textOf(w(), QStringLiteral("lblDurata")), QStringLiteral("00.00.26  408 Kb"));
    EXPECT_FALSE(shown(QStringLiteral("cmdOkFileMp3")));

    // Each box k adds 2 to the power k-1 to the mask: boxes 1 and 3 give 1 + 4 = 5, and the
    // caption shows the alias "5.mp3".
    tick(1);
    tick(3);
    EXPECT_EQ(w().MascheraIngressi(), 5);
    EXPECT_EQ(c<Shape>(QStringLiteral("shaIn(1)"))->fillColor(), QColor(255, 0, 0));
    EXPECT_EQ(c<Shape>(QStringLiteral("shaIn(2)"))->fillColor(), QColor(255, 255, 255));
    EXPECT_EQ(textOf(w(), QStringLiteral("lblfraFileName")), QStringLiteral("File name - 5.mp3"));
    EXPECT_FALSE(shown(QStringLiteral("fraFileAssociato")));
    EXPECT_EQ(textOf(w(), QStringLiteral("lblFileAssociato")), QStringLiteral("No file associated"));
    // Ticking a box reads the selected file again for the new combination, so the OK image appears
    // without another selection.
    EXPECT_TRUE(shown(QStringLiteral("cmdOkFileMp3"))); // song.mp3 read again for the combination

    // MPEG 2 is refused here: no OK image.
    panel->selectEntry(QStringLiteral("mpeg2.mp3"));
    fireTimer(w(), QStringLiteral("tmrInfoMp3"));
    EXPECT_FALSE(shown(QStringLiteral("cmdOkFileMp3")));
    EXPECT_TRUE(shown(QStringLiteral("lblBadFileType")));

    panel->selectEntry(QStringLiteral("song.mp3"));
    fireTimer(w(), QStringLiteral("tmrInfoMp3"));
    EXPECT_EQ(c<QWidget>(QStringLiteral("cmdOkFileMp3"))->toolTip(),
              QStringLiteral("Give the chosen MP3 file to this combination of inputs"));
    // OK stores one row keyed by the mask, 5, with the chooser folder plus a trailing slash as its
    // path, the alias "5.mp3" and NPlaylist 1.
    click(w(), QStringLiteral("cmdOkFileMp3"));
    QList<InputRow> all = rows();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].pos, 5);
    EXPECT_EQ(all[0].fileName, QStringLiteral("song.mp3"));
    EXPECT_EQ(all[0].filePath, music() + QLatin1Char('/'));
    EXPECT_EQ(all[0].alias, QStringLiteral("5.mp3"));
    EXPECT_EQ(all[0].nPlaylist, 1);
    EXPECT_TRUE(shown(QStringLiteral("fraFileAssociato")));
    EXPECT_EQ(textOf(w(), QStringLiteral("lblFileAssociato")), QStringLiteral("song.mp3"));

    panel->selectEntry(QStringLiteral("other.mp3"));
    fireTimer(w(), QStringLiteral("tmrInfoMp3"));
    // A second OK on the same combination replaces the row's file rather than adding a row.
    click(w(), QStringLiteral("cmdOkFileMp3"));
    all = rows();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].fileName, QStringLiteral("other.mp3"));

    // Unticking IN1 gives 4, without a row; ticking it again finds the file and selects it.
    tick(1, false);
    EXPECT_EQ(w().MascheraIngressi(), 4);
    EXPECT_FALSE(shown(QStringLiteral("fraFileAssociato")));
    // Selecting song.mp3 before re-ticking shows that the tick replaces the selection with the
    // row's own file, other.mp3.
    panel->selectEntry(QStringLiteral("song.mp3"));
    tick(1);
    EXPECT_EQ(panel->selectedEntry(), QStringLiteral("other.mp3"));

    // A combination whose file lies outside the chooser's folder selects the
    // blank entry, so an OK cannot give it the file chosen before.
    ASSERT_TRUE(w().inputsDatabase().assign(7, QStringLiteral("far.mp3"), path(QStringLiteral("Elsewhere"))));
    panel->selectEntry(QStringLiteral("song.mp3"));
    // Ticking box 2 with 1 and 3 already on gives mask 7.
    tick(2);
    EXPECT_EQ(textOf(w(), QStringLiteral("lblFileAssociato")), QStringLiteral("far.mp3"));
    EXPECT_EQ(panel->selectedEntry(), QStringLiteral(" "));
    // The mask returns to 5, and the test row 7 is removed before the blank-entry case.
    tick(2, false);
    ASSERT_TRUE(w().inputsDatabase().remove(7));

    // The blank entry with a combination: OK removes its file.
    panel->selectEntry(QStringLiteral(" "));
    EXPECT_TRUE(shown(QStringLiteral("cmdOkFileMp3")));
    EXPECT_EQ(c<QWidget>(QStringLiteral("cmdOkFileMp3"))->toolTip(),
              QStringLiteral("Take the MP3 file away from this combination of inputs"));
    click(w(), QStringLiteral("cmdOkFileMp3"));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(shown(QStringLiteral("fraFileAssociato")));
}

// The external player cannot be stopped: its play button stands in the stop
// button's place, and the whole button takes a click.
TEST_F(PlayerConfigWindowTest, WithTheExternalPlayerThePreviewCaptionLeavesThePlayButtonFree)
{
    state().settings.UseExternalPlayer = true;
    open(make(1));
    ASSERT_TRUE(w().inputsDatabase().assign(1, QStringLiteral("song.mp3"), music()));
    tick(1);
    ASSERT_TRUE(shown(QStringLiteral("fraFileAssociato")));
    QWidget* frame = c(QStringLiteral("fraFileAssociato"));
    QWidget* play = c(QStringLiteral("cmdMp3Preview_Play"));
    const QRect area = play->geometry();
    for (const QPoint at : {area.topLeft(), area.center(), area.bottomRight(), QPoint(area.left() + 2, area.center().y())})
        EXPECT_EQ(frame->childAt(at), play) << at.x() << "," << at.y();
    EXPECT_TRUE(shown(QStringLiteral("lblPreview")));
    // The caption is shown but kept clear of the button's rectangle.
    EXPECT_FALSE(c(QStringLiteral("lblPreview"))->geometry().intersects(area));
}

// A failed assignment is written to a log file naming the routine and the file.
TEST_F(PlayerConfigWindowTest, AFailedAssignmentIsLogged)
{
    open(make(1));
    chooser()->setFolder(music());
    tick(2);
    chooser()->selectEntry(QStringLiteral("song.mp3"));
    fireTimer(w(), QStringLiteral("tmrInfoMp3"));
    // Closing the database beneath the window makes the following OK fail.
    ASSERT_TRUE(w().inputsDatabase().close());
    click(w(), QStringLiteral("cmdOkFileMp3"));
    QDir logs(logFolder());
    const QStringList files = logs.entryList(QDir::Files);
    // Exactly one log file exists after the failure.
    ASSERT_EQ(files.size(), 1);
    const QString log = QString::fromUtf8(bytesOf(logs.filePath(files[0])));
    EXPECT_TRUE(log.contains(QStringLiteral("frmPlayerConfig/Routine cmdOKFileMp3: err n\u00B0"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("File: song.mp3")));
}

// In a moved project the chooser lists the project folder: it chooses a
// combination's own file there, never another file of that name for a
// combination whose file is missing (that one is shown as missing) or lies
// elsewhere.
TEST_F(PlayerConfigWindowTest, TheChooserChoosesOnlyTheCombinationsOwnFile)
{
    const QString folder = make(1);
    writeFile(QStringLiteral("Projects/P/j.mp3"), mp3files::mpeg1(700));
    writeFile(QStringLiteral("Projects/P/song.mp3"), mp3files::mpeg1(900));
    open(folder);
    // The first row names the project folder itself with a trailing slash, so the chooser's folder
    // matches it.
    ASSERT_TRUE(w().inputsDatabase().assign(1, QStringLiteral("j.mp3"), folder + QLatin1Char('/')));
    // This row names the same file name in a folder that does not exist, so its file is missing.
    ASSERT_TRUE(w().inputsDatabase().assign(2, QStringLiteral("j.mp3"), path(QStringLiteral("Gone/"))));
    // This row's file exists, but in Music, which is not the folder the chooser lists.
    ASSERT_TRUE(w().inputsDatabase().assign(4, QStringLiteral("song.mp3"), music() + QLatin1Char('/')));
    ASSERT_EQ(chooser()->folder(), folder);

    tick(1);
    EXPECT_EQ(chooser()->selectedEntry(), QStringLiteral("j.mp3"));
    fireTimer(w(), QStringLiteral("tmrInfoMp3"));
    // The info timer read j.mp3's details, so the duration label is filled.
    ASSERT_FALSE(textOf(w(), QStringLiteral("lblDurata")).isEmpty());
    EXPECT_FALSE(shown(QStringLiteral("lblMissingFile")));

    tick(1, false);
    // Mask 2 is the row whose folder does not exist.
    tick(2); // the missing one: nothing chosen, nothing of j.mp3's shown, and said to be missing
    EXPECT_EQ(chooser()->selectedEntry(), QStringLiteral(" "));
    EXPECT_EQ(textOf(w(), QStringLiteral("lblFileAssociato")), QStringLiteral("j.mp3"));
    EXPECT_TRUE(textOf(w(), QStringLiteral("lblDurata")).isEmpty());
    EXPECT_TRUE(shown(QStringLiteral("lblMissingFile")));
    EXPECT_EQ(textOf(w(), QStringLiteral("lblMissingFile")), QStringLiteral("This file cannot be found"));
    // The missing label's tip gives the full path the row names.
    EXPECT_EQ(c(QStringLiteral("lblMissingFile"))->toolTip(), path(QStringLiteral("Gone/j.mp3")));
    EXPECT_EQ(c(QStringLiteral("cmdOkFileMp3"))->toolTip(),
              QStringLiteral("Take the MP3 file away from this combination of inputs"));

    tick(2, false);
    // Only box 3 is on now, giving mask 4, the Music row.
    tick(3); // its own file lies in the music folder
    EXPECT_EQ(chooser()->selectedEntry(), QStringLiteral(" "));
    EXPECT_FALSE(shown(QStringLiteral("lblMissingFile")));
}

// A new project lists no folders. Combination 3 plays the project's own 5.mp3;
// combination 5's own file is gone: it is shown missing, and neither its
// chooser entry nor its preview is combination 3's file.
TEST_F(PlayerConfigWindowTest, ACombinationWhoseFileIsGoneIsMissingNotGivenTheFileOfItsCardName)
{
    const QString folder = make(1);
    writeFile(QStringLiteral("Projects/P/5.mp3"), mp3files::mpeg1(700));
    writeFile(QStringLiteral("Music/door.mp3"), mp3files::mpeg1(900));
    open(folder);
    ASSERT_TRUE(w().inputsDatabase().assign(3, QStringLiteral("5.mp3"), folder));
    ASSERT_TRUE(w().inputsDatabase().assign(5, QStringLiteral("door.mp3"), music()));
    // The file is removed after the assignment, so combination 5's row names a file that no longer
    // exists.
    ASSERT_TRUE(QFile::remove(music() + QStringLiteral("/door.mp3")));
    ASSERT_EQ(chooser()->folder(), folder);

    tick(1);
    // Boxes 1 and 3 give mask 5, the row whose file was removed.
    tick(3); // combination 5
    EXPECT_EQ(chooser()->selectedEntry(), QStringLiteral(" "));
    EXPECT_TRUE(shown(QStringLiteral("lblMissingFile")));
    EXPECT_EQ(c(QStringLiteral("lblMissingFile"))->toolTip(), music() + QStringLiteral("/door.mp3"));
    click(w(), QStringLiteral("cmdMp3Preview_Play"));
    // The preview plays nothing for the missing file, not the project's 5.mp3.
    EXPECT_TRUE(m_fake->players[1].played.isEmpty());

    tick(3, false); // combination 1 has nothing; combination 3 its own file
    // Boxes 1 and 2 give mask 3, whose row names 5.mp3 in the project folder, so the chooser
    // selects it.
    tick(2);
    EXPECT_EQ(chooser()->selectedEntry(), QStringLiteral("5.mp3"));
    EXPECT_FALSE(shown(QStringLiteral("lblMissingFile")));
}

// A project an older version imported from a card: no folder list, each
// combination naming its file in a folder of the computer that wrote the
// card, and its audio under its card name. Combination 1 takes another file
// here, which is gone later: the card write finds it missing, never the old
// audio its card name would find; combination 2 keeps its own audio.
TEST_F(PlayerConfigWindowTest, ACombinationOfAnOlderImportThatTakesAnotherFileNeverGetsItsOldAudio)
{
    const QString folder = make(1);
    // A Windows folder that does not exist on this computer; both rows name it.
    const QString gone = QStringLiteral("C:\\Sounds\\");
    {
        // The database is opened and closed inside this block, before the window opens the same
        // file.
        ProjectDatabase db;
        ASSERT_TRUE(db.open(folder + QStringLiteral("/inputcfg.mdb")));
        for (const auto& [combination, name] : {std::pair{1, "door.mp3"}, std::pair{2, "bell.mp3"}})
            ASSERT_TRUE(db.insertRow(DbTable::List, {{QStringLiteral("Pos"), combination},
                                                     {QStringLiteral("FileName"), QLatin1String(name)},
                                                     {QStringLiteral("FilePath"), gone},
                                                     {QStringLiteral("Alias"), inputAlias(combination)},
                                                     {QStringLiteral("NPlaylist"), 1}}));
    }
    // Each project file holds a tag, so the card plan's sources can be told apart by content.
    writeFile(QStringLiteral("Projects/P/1.mp3"), mp3files::tagged("door"));
    writeFile(QStringLiteral("Projects/P/2.mp3"), mp3files::tagged("bell"));
    writeFile(QStringLiteral("Music/knock.mp3"), mp3files::tagged("knock"));
    open(folder);
    // Combination 1 now names knock.mp3 in Music, leaving its card name 1.mp3 behind.
    ASSERT_TRUE(w().inputsDatabase().assign(1, QStringLiteral("knock.mp3"), music()));

    CardWriteInput in;
    in.projectFolder = folder;
    in.cardRoot = path(QStringLiteral("card/"));
    in.programFolder = programFolder();
    in.playerType = PlayerType::Tirk;
    in.playerMode = 1;
    in.inputsUsed = true;
    QDir().mkpath(in.cardRoot);
    // The plan is rebuilt on each call, so it reflects the files as they are now. Each MP3
    // destination is listed with the tag of its source.
    const auto onCard = [&] {
        const CardPlan plan = buildCardPlan(in, {qint64(1) << 40, 4096});
        QStringList out;
        for (const CardStage& stage : plan.stages)
            for (const CardFile& f : stage.files)
                if (f.destination.endsWith(QLatin1String(".mp3")))
                    out << QFileInfo(f.destination).fileName() + QStringLiteral(" <- ") +
                               QString::fromLatin1(mp3files::tagOf(bytesOf(f.source)));
        return std::pair{plan.problem, out};
    };
    // Combination 1 takes its new file, and combination 2 takes the project's own 2.mp3 since its
    // named folder is absent.
    EXPECT_EQ(onCard().second, (QStringList{"1.mp3 <- knock", "2.mp3 <- bell"}));
    ASSERT_TRUE(QFile::remove(music() + QStringLiteral("/knock.mp3")));
    // With knock.mp3 gone the plan reports it missing for combination 1, rather than falling back
    // to 1.mp3.
    const CardPlanProblem problem = onCard().first;
    EXPECT_EQ(problem.kind, CardPlanProblem::Kind::MissingSource);
    EXPECT_EQ(problem.subject, music() + QStringLiteral("/knock.mp3"));
    EXPECT_EQ(problem.inputCombination, 1);
}

// When the database refuses the delete, the window shows an error and keeps both the row and the
// file on display.
TEST_F(PlayerConfigWindowTest, ARemovalTheDatabaseRefusesIsToldAndTheFileStaysShown)
{
    const QString folder = make(1);
    open(folder);
    ASSERT_TRUE(chooser()->setFolder(music()));
    ASSERT_TRUE(w().inputsDatabase().assign(5, QStringLiteral("song.mp3"), music()));
    tick(1);
    // Boxes 1 and 3 give mask 5, the row assigned above, and selecting the blank entry offers
    // removal.
    tick(3);
    chooser()->selectEntry(QStringLiteral(" "));
    ASSERT_TRUE(shown(QStringLiteral("cmdOkFileMp3")));

    // Another program holds the database's write lock.
    w().inputsDatabase().database().setBusyTimeout(0);
    ProjectDatabase other;
    ASSERT_TRUE(other.open(folder + QStringLiteral("/inputcfg.mdb")).isOk());
    SiNoSeen seen;
    // The answer is queued before the transaction starts, because the error notice appears during
    // the click inside it.
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    // The click runs while the other connection's transaction is open, so the window's delete
    // meets a busy database.
    ASSERT_TRUE(other.transaction([] {
        click(w(), QStringLiteral("cmdOkFileMp3"));
        return OpResult::ok();
    }));

    // The notice begins with the message keyed "9011322", followed by a line "N°:" with the Busy
    // code.
    EXPECT_TRUE(
        seen.text.startsWith(LeggiStringaLingua("9011322") + QStringLiteral("\nN\u00B0:%1\n").arg(DbError::Busy)))
        << seen.text.toStdString();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_TRUE(shown(QStringLiteral("fraFileAssociato")));
    EXPECT_EQ(textOf(w(), QStringLiteral("lblFileAssociato")), QStringLiteral("song.mp3"));
}

// A 38-character name gets no marker; a 39-character one does, and its tip holds the whole name.
TEST_F(PlayerConfigWindowTest, LongFileNamesGetTheMarkerAndTheWholeNameAsTooltip)
{
    const QString folder = make(1);
    open(folder);
    // 34 letters plus ".mp3" make 38 characters; the next name has 35 letters, making 39.
    const QString name38 = QString(34, QLatin1Char('a')) + QStringLiteral(".mp3");
    const QString name39 = QString(35, QLatin1Char('b')) + QStringLiteral(".mp3");
    ASSERT_TRUE(w().inputsDatabase().assign(1, name38, music()));
    ASSERT_TRUE(w().inputsDatabase().assign(2, name39, music()));
    tick(1);
    EXPECT_FALSE(shown(QStringLiteral("lblEtichettaTroppoLunga")));
    tick(1, false);
    tick(2);
    EXPECT_TRUE(shown(QStringLiteral("lblEtichettaTroppoLunga")));
    EXPECT_EQ(c(QStringLiteral("lblFileAssociato"))->toolTip(), name39);
}

// Names come from users and cards: each shows as written wherever the
// window shows it, cut with "..." where it has no room.
TEST_F(PlayerConfigWindowTest, NamesShowAsWrittenWhereverTheWindowShowsThem)
{
    const QString names[] = {
        QStringLiteral("Tom's <b>quote\".mp3"),
        QStringLiteral("R&B <i>mix<\\i> & more.mp3"),
        QStringLiteral("abcdefghijklmnopqrstuvwxyz01234567.mp3"), // 38 characters, no blank
        QString(200, QLatin1Char('x')) + QStringLiteral(".mp3"),
        QStringLiteral("a long name of many words that goes on past the width of any label.mp3"),
    };
    const QString folder = make(1);
    // The project name contains "[*]", which Qt titles treat as the modified-mark placeholder, so
    // the native window's title must still show it literally.
    setCfg(folder, "ProjectName", "Tom's <b>quote\" [*]");
    open(folder);
    EXPECT_EQ(w().widget()->windowHandle()->title(),
              QStringLiteral("Tirk - Player configuration - Tom's <b>quote\" [*]"));

    const auto label = [](const char* name) { return c<QLabel>(QLatin1String(name)); };
    for (const QString& name : names) {
        // Each name is written as a real file, assigned to combination 1, and listed again by the
        // chooser before box 1 is ticked.
        writeFile(QStringLiteral("Music/") + name, mp3files::mpeg1());
        ASSERT_TRUE(w().inputsDatabase().assign(1, name, music()));
        ASSERT_TRUE(chooser()->setFolder(music()));
        chooser()->refillFileList();
        tick(1);
        // nameShownWrong returns an empty string when the label shows the name as expected.
        EXPECT_EQ(nameShownWrong(label("lblFileAssociato"), name), QString());
        // The chooser's entry and its tip.
        auto* files = c<QComboBox>(QStringLiteral("cmbFileMp3"));
        ASSERT_EQ(files->currentText(), name);
        EXPECT_EQ(toolTipText(files->toolTip()), name);
        // Unticked so the next name starts from an empty combination.
        tick(1, false);

        state().card.PercorsoMemoryCard = QStringLiteral("/media/") + name + QLatin1Char('/');
        w().AggiornaPercorsoMemoryCard();
        EXPECT_EQ(nameShownWrong(label("lblPathMemoryCard"),
                                 LeggiStringaLingua("0040023") + QStringLiteral(": ") + state().card.PercorsoMemoryCard),
                  QString());
        // Setting the type text also sets the mode label from the text in parentheses, so both
        // labels show the name.
        w().lblTipoPlayer_Change(QStringLiteral("Tirk (") + name + QLatin1Char(')'));
        EXPECT_EQ(nameShownWrong(label("lblTipoPlayer"), QStringLiteral("Tirk (") + name + QLatin1Char(')')), QString());
        EXPECT_EQ(nameShownWrong(label("lblModoPanelBig"), QStringLiteral("Mode:") + name), QString());

        // A notice naming the file.
        QString notice = QStringLiteral("not shown");
        // Registered before showMissingFile, because the notice is modal and the action runs while
        // it is open; clicking cmdSi closes it.
        whenModalShows([&notice, name] {
            frmSiNo& f = frmSiNo::instance();
            notice = nameShownWrong(f.control<QLabel>(QStringLiteral("lblNota")),
                                    LeggiStringaLingua("9011017") + QLatin1Char('\n') + QStringLiteral("/music/") + name,
                                    false);
            click(f, QStringLiteral("cmdSi"));
        });
        showMissingFile(QStringLiteral("/music/") + name, okButtonText());
        EXPECT_EQ(notice, QString());
    }
}

// The preview plays the exact file the row names, not a file of the same name in the project
// folder.
TEST_F(PlayerConfigWindowTest, CombinationPreviewPlaysTheFileTheRowStandsFor)
{
    const QString folder = make(1);
    open(folder);
    ASSERT_TRUE(w().inputsDatabase().assign(1, QStringLiteral("song.mp3"), music()));
    ASSERT_TRUE(w().inputsDatabase().assign(2, QStringLiteral("gone.mp3"), music()));
    // Another file of that name in the project folder is not the row's.
    writeFile(QStringLiteral("Projects/P/song.mp3"), "another song");
    tick(1);
    click(w(), QStringLiteral("cmdMp3Preview_Play"));
    // The row's own Music file plays on players[1], and the button shows its playing image.
    EXPECT_EQ(m_fake->players[1].current, music() + QStringLiteral("/song.mp3"));
    EXPECT_EQ(imageKey("cmdMp3Preview_Play"), QStringLiteral("PlayOn"));

    // Once the save copied it and pointed the row at the project, the copy plays.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/song.mp3")));
    QFile::copy(music() + QStringLiteral("/song.mp3"), folder + QStringLiteral("/song.mp3"));
    ASSERT_TRUE(w().inputsDatabase().pointAt({{w().inputsDatabase().rowFor(1)->id, QStringLiteral("song.mp3")}}, folder + QLatin1Char('/')));
    chooser()->setFolder(music());
    // Playing from the chooser stops the preview: players[1] is emptied and its button shows
    // PlayOff.
    click(w(), QStringLiteral("cmdPlayMp3")); // the chooser's preview stops the other one
    EXPECT_TRUE(m_fake->players[1].current.isEmpty());
    EXPECT_EQ(imageKey("cmdMp3Preview_Play"), QStringLiteral("PlayOff"));
    click(w(), QStringLiteral("cmdMp3Preview_Play"));
    EXPECT_EQ(m_fake->players[1].current, folder + QStringLiteral("/song.mp3"));
    // Starting the preview in turn stops the chooser's player.
    EXPECT_TRUE(m_fake->players[0].current.isEmpty());

    // A box click stops both; a combination whose file is nowhere plays nothing.
    tick(1, false);
    EXPECT_TRUE(m_fake->players[1].current.isEmpty());
    // Box 2 alone gives mask 2, whose row names gone.mp3, so the preview finds nothing to play.
    tick(2);
    m_fake->players[1].played.clear();
    click(w(), QStringLiteral("cmdMp3Preview_Play"));
    EXPECT_TRUE(m_fake->players[1].played.isEmpty());
}

// A computer without a sound output is told so once per load of the window:
// not at every Play, not again after the window was hidden behind an editor,
// and again in a new load.
TEST_F(PlayerConfigWindowTest, NoSoundOutputIsToldOncePerLoadOfTheWindow)
{
    const QString folder = make(1);
    open(folder);
    ASSERT_TRUE(w().inputsDatabase().assign(1, QStringLiteral("song.mp3"), music()));
    tick(1);
    chooser()->setFolder(music());
    // Both players report no sound output.
    m_fake->players[0].noSoundOutput = m_fake->players[1].noSoundOutput = true;
    // Three answers waiting: each notice shown takes one.
    const auto plays = [](const QStringList& buttons) {
        for (int n = 0; n < 3; ++n)
            answerNextSiNo(SiNoAnswer::Yes);
        for (const QString& button : buttons)
            click(w(), button);
        const int notices = 3 - pendingModalActions();
        clearModalActions();
        return notices;
    };
    const QStringList three = {QStringLiteral("cmdPlayMp3"), QStringLiteral("cmdMp3Preview_Play"),
                               QStringLiteral("cmdPlayMp3")};
    EXPECT_EQ(plays(three), 1);
    // All three clicks still reached the players.
    EXPECT_EQ(m_fake->players[0].played.size() + m_fake->players[1].played.size(), 3);
    // Hiding and showing is not a new load, so no notice appears.
    w().hide();
    w().show();
    EXPECT_EQ(plays({QStringLiteral("cmdPlayMp3")}), 0);
    leave(Platform::Answer::Yes);
    // Leaving and opening again is a new load, and the notice returns once.
    open(folder);
    chooser()->setFolder(music());
    EXPECT_EQ(plays(three), 1);
    leave(Platform::Answer::Yes);
}

// Rows a damaged database may hold: never any combination's, and a missing
// file only plays nothing.
TEST_F(PlayerConfigWindowTest, DamagedInputRowsAreShownSafely)
{
    const QString folder = make(1);
    open(folder);
    auto& db = w().inputsDatabase().database();
    // Positions 0, 300 and -5 can never be produced by the eight boxes.
    for (const qint64 pos : {0, 300, -5})
        ASSERT_TRUE(db.insertRow(DbTable::List, {{"Pos", pos}, {"FileName", "x.mp3"}, {"FilePath", "/nowhere/"}}));
    ASSERT_TRUE(db.insertRow(DbTable::List, {{"Pos", 1}, {"FileName", "missing.mp3"}, {"FilePath", "C:\\Music\\"},
                                             {"Alias", "../../x.mp3"}}));
    // Row 1's name is shown, but its file is missing, so the preview plays nothing and nothing is
    // opened.
    tick(1);
    EXPECT_TRUE(shown(QStringLiteral("fraFileAssociato")));
    EXPECT_EQ(textOf(w(), QStringLiteral("lblFileAssociato")), QStringLiteral("missing.mp3"));
    click(w(), QStringLiteral("cmdMp3Preview_Play"));
    EXPECT_TRUE(m_fake->players[1].played.isEmpty());
    EXPECT_TRUE(m_fake->opened.isEmpty());
    // All eight boxes give 255, for which no row exists, so the frame hides.
    for (int k = 2; k <= 8; ++k)
        tick(k);
    EXPECT_EQ(w().MascheraIngressi(), 255);
    EXPECT_FALSE(shown(QStringLiteral("fraFileAssociato")));
}

// The import has made every row name a file of the new project: opening it
// from the card changes nothing, shows the project folder, and the preview
// finds the combination's file there.
TEST_F(PlayerConfigWindowTest, AnImportedProjectOpensAsTheImportMadeIt)
{
    QDir().mkpath(path(QStringLiteral("card")));
    writeFile(QStringLiteral("card/Config.cfg"), "[CONFIG]\r\nProjectName=Shop\r\nPlayerType=4\r\nPlayerMode=1\r\n");
    writeFile(QStringLiteral("card/Config.txt"), readFile(QStringLiteral("Defaults/41Config.txt")));
    writeFile(QStringLiteral("card/1.mp3"), bytesOf(music() + QStringLiteral("/song.mp3")));
    ASSERT_TRUE(copyTemplateDatabase(path(QStringLiteral("card/inputcfg.mdb"))));
    {
        ProjectDatabase db;
        ASSERT_TRUE(db.open(path(QStringLiteral("card/inputcfg.mdb"))));
        // The card's row names a Windows folder and the alias "1.mp3", the card's file for
        // combination 1.
        ASSERT_TRUE(db.insertRow(DbTable::List, {{"Pos", 1}, {"FileName", "Intro.mp3"}, {"FilePath", "C:\\Music\\"},
                                                 {"Alias", "1.mp3"}}));
    }
    const CardImport imported = importCardProject(path(QStringLiteral("card/")), state().settings.ProjectsDir, "Shop");
    ASSERT_TRUE(imported.isOk());
    const QString folder = imported.made.folder;
    // Taken before the window opens, to prove that opening changes nothing on disk.
    const QStringList before = QDir(folder).entryList(QDir::Files);
    open(folder, kProjectFromCard);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
    const QList<InputRow> all = rows();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].fileName, QStringLiteral("Intro.mp3"));
    // After the import the row names the new project folder.
    EXPECT_EQ(all[0].filePath, folder + QLatin1Char('/'));
    EXPECT_EQ(chooser()->folder(), folder);
    tick(1);
    click(w(), QStringLiteral("cmdMp3Preview_Play"));
    // The preview plays Intro.mp3 from the project folder.
    EXPECT_EQ(m_fake->players[1].current, folder + QStringLiteral("/Intro.mp3"));
}

// A database another program wrote beside the project's own is named when
// the project opens, and left as it is.
TEST_F(PlayerConfigWindowTest, AnImportedPlaylistProjectNamesADatabaseThatIsNotOurs)
{
    const QString folder = make(5);
    // A schedule database another program wrote: left alone, and named at
    // once, since that part of the project cannot be shown, saved or written.
    const QByteArray jet = QByteArray("Standard Jet DB").rightJustified(200, '\0');
    {
        QFile f(folder + QStringLiteral("/scheduler.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jet);
    }
    SiNoSeen seen;
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    open(folder, kProjectFromCard);
    // The notice begins with the message keyed "0040141" and gives the file's full path; exactly
    // the one queued answer was consumed.
    EXPECT_TRUE(seen.text.startsWith(LeggiStringaLingua("0040141"))) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(folder + QStringLiteral("/scheduler.mdb")));
    EXPECT_EQ(pendingModalActions(), 0);

    EXPECT_EQ(bytesOf(folder + QStringLiteral("/scheduler.mdb")), jet);
}

// An unreadable inputs database is named as the window loads, in the error colour, and is left
// untouched.
TEST_F(PlayerConfigWindowTest, AnInputsDatabaseThatCannotBeReadIsNamedWhenTheWindowLoads)
{
    const QString folder = make(1);
    {
        QFile f(folder + QStringLiteral("/inputcfg.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("garbage");
    }
    SiNoSeen seen;
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    open(folder);
    // Here the keyed message is followed by a blank line before the path.
    EXPECT_TRUE(seen.text.startsWith(LeggiStringaLingua("0040141") + QStringLiteral("\n\n"))) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(folder + QStringLiteral("/inputcfg.mdb")));
    EXPECT_EQ(seen.color, QColor(255, 128, 0)); // an error
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/inputcfg.mdb")), "garbage");
}

// Box 5 adds 16 to the mask. A project with Use485 set disables boxes 5 and 6, and clears them on
// each activation.
TEST_F(PlayerConfigWindowTest, ASerialLineTakesInputsFiveAndSix)
{
    const QString folder = make(1);
    open(folder);
    tick(5);
    EXPECT_EQ(w().MascheraIngressi(), 16);
    EXPECT_TRUE(input(5)->isEnabled());
    leave(Platform::Answer::Yes);

    // The previous project was left, so the next open loads the changed Config.cfg.
    setCfg(folder, "Use485", "1");
    open(folder);
    // The window applies the serial-line setting when it becomes active after showing, so pending
    // events are processed first.
    QCoreApplication::processEvents(); // the activation after showing
    EXPECT_TRUE(state().project.Use485);
    for (const int k : {5, 6}) {
        EXPECT_FALSE(input(k)->isEnabled());
        EXPECT_EQ(c(arrayElementName(QStringLiteral("lblIn"), k))->palette().color(QPalette::WindowText),
                  QColor(0, 64, 162));
    }
    // A box ticked meanwhile is unticked each time the window becomes active.
    input(6)->setEnabled(true);
    tick(6);
    tick(1);
    EXPECT_EQ(w().MascheraIngressi(), 33);
    // Activation unticks box 6, leaving mask 1.
    w().Form_Activate();
    EXPECT_FALSE(input(6)->isChecked());
    EXPECT_EQ(w().MascheraIngressi(), 1);
}

// A new project starts the chooser in LastMp3Dir from the program's ini. It selects the first file
// and starts the info timer so the file's details follow.
TEST_F(PlayerConfigWindowTest, NewProjectsStartInTheLastMp3Folder)
{
    writeFile(QStringLiteral("TirkSoftware.ini"), "[Config]\r\n[Path]\r\nLastMp3Dir=" + music().toUtf8() + "\r\n");
    open(make(1), kNewProject);
    EXPECT_EQ(chooser()->folder(), music());
    EXPECT_EQ(chooser()->selectedEntry(), QStringLiteral("mpeg2.mp3"));
    EXPECT_TRUE(chooser()->infoTimer()->isActive());
}

} // namespace

namespace {

// Both playlist controls open the editor: the window hides while the editor is shown, and returns
// when it is cancelled. Without playlist.mdb a notice is shown and the window stays.
TEST_F(PlayerConfigWindowTest, ThePlaylistButtonOpensTheEditorAndGetsTheWindowBack)
{
    const QString folder = make(5);
    open(folder);
    click(w(), QStringLiteral("lblPlaylist"));
    frmPlaylistEditor& editor = frmPlaylistEditor::instance();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(w().isVisible());
    // The editor records the window as the form to show when it closes.
    EXPECT_EQ(editor.ProssimoFormDaMostrare, &w());
    click(editor, QStringLiteral("picAnnulla"));
    EXPECT_FALSE(editor.isLoaded());
    EXPECT_TRUE(w().isVisible());

    // Without its playlist database the editor says so and the window stays.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/playlist.mdb")));
    SiNoSeen seen;
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    click(w(), QStringLiteral("picPlaylist"));
    EXPECT_TRUE(seen.shown);
    EXPECT_FALSE(editor.isLoaded());
    EXPECT_TRUE(w().isVisible());
}

} // namespace
