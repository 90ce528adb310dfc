#include "playerconfig/frmConfig485.h"
#include "playerconfig/frmPanelExtra.h"
#include "playerconfig/frmTempiFade.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramState.h"
#include "shell/SafeWrite.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/Mounts.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <array>
#include <cerrno>

namespace {

// The shipped texts and a Tirk inputs project "P" whose Config.txt and
// Config.cfg each test fills.
class ParameterWindowsTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("P"))));
        state().project.PercorsoProgetto = path(QStringLiteral("P"));
        state().project.PlayerType = PlayerType::Tirk;
        state().project.PlayerMode = PlayerMode::LogicInputs;
        writeFile(QStringLiteral("P/Config.cfg"), kConfigCfg);
    }
    void configTxt(const QByteArray& bytes) const { writeFile(QStringLiteral("P/Config.txt"), bytes); }
    QByteArray configTxt() const { return readFile(QStringLiteral("P/Config.txt")); }
    QByteArray configCfg() const { return readFile(QStringLiteral("P/Config.cfg")); }

    // frmDaMostrare is set before load so that closing the dialog shows m_behind again. load fills
    // the controls before the dialog is shown.
    template <typename W>
    W& open(W& dialog)
    {
        dialog.frmDaMostrare = &m_behind;
        dialog.load();
        dialog.show();
        return dialog;
    }
    template <typename T>
    static T* in(Form& f, const char* name) { return f.control<T>(QLatin1String(name)); }

    // The three dialogs open on the project (the serial one without its notice).
    std::array<Form*, 3> openTheDialogs()
    {
        Form* fade = &open(frmTempiFade::instance());
        Form* extra = &open(frmPanelExtra::instance());
        // The switch to Oska comes after the first two dialogs are open and before the serial one,
        // so no RS-485 notice is raised and no Config.cfg write is involved.
        state().project.PlayerType = PlayerType::Oska; // no notice, no Config.cfg
        return {fade, extra, &open(frmConfig485::instance())};
    }
    // Save in each: one message, ending in `detail`, and the dialog stays open.
    void expectEverySaveRefused(const std::array<Form*, 3>& dialogs, const QString& detail)
    {
        // The messages are cleared for each dialog so that every refused save is counted alone.
        // The dialog must remain loaded after the refusal.
        for (Form* f : dialogs) {
            m_fake->messages.clear();
            click(*f, "picSave");
            ASSERT_EQ(m_fake->messages.size(), 1);
            EXPECT_TRUE(m_fake->messages[0].text.endsWith(detail)) << m_fake->messages[0].text.toStdString();
            EXPECT_TRUE(f->isLoaded());
        }
    }

    // This is the identity file every test starts from. Tests compare against it to show that a
    // dialog left Config.cfg alone.
    const QByteArray kConfigCfg = "[CONFIG]\r\nProjectName=P\r\nPlayerName=Tirk\r\nPlayerType=4\r\nPlayerConfig=0\r\n"
                                  "PlayerConfigDesc=Tirk (Inputs)\r\nPlayerMode=1\r\nAnalyzer=0\r\n";
    StandInWindow m_behind; // the window the dialogs return to
};

// --- fade times and levels ---------------------------------------------------

TEST_F(ParameterWindowsTest, FadeDialogShowsTheLoadedValuesAndSavesTheBoxesByTheirRule)
{
    // LMP3=25 is out of range and shows the 14th level, 100%. TAVC=-1 leaves the list with no
    // selection, TFOU=99 shows "30" and TADU=x shows "1".
    configTxt("[Config]\r\nLMP3=25\r\nLLIN=0\r\nLLI2=20\r\nTAVC=-1\r\nTFOU=99\r\nTFIN=05\r\nTADU=x\r\n");
    frmTempiFade& d = open(frmTempiFade::instance());
    EXPECT_EQ(d.widget()->windowTitle(), QStringLiteral("Fade times and levels"));
    EXPECT_EQ(textOf(d, "lblLMP3_DB"), QStringLiteral("100%"));
    EXPECT_EQ(textOf(d, "lblLLIN_DB"), QStringLiteral("OFF"));
    EXPECT_EQ(textOf(d, "lblLLI2_DB"), QStringLiteral("+12 dB"));
    EXPECT_EQ(in<QComboBox>(d, "cmbTAVC")->count(), 5);
    EXPECT_EQ(in<QComboBox>(d, "cmbTAVC")->itemText(1), QStringLiteral("2/10 of a second"));
    EXPECT_EQ(in<QComboBox>(d, "cmbTAVC")->currentIndex(), -1);
    EXPECT_EQ(textOf(d, "txtTFOU"), QStringLiteral("30"));
    EXPECT_EQ(textOf(d, "txtTFIN"), QStringLiteral("05"));
    EXPECT_EQ(textOf(d, "txtTADU"), QStringLiteral("1"));

    // Typed and never confirmed: the boxes' rule still applies.
    in<QLineEdit>(d, "txtTFOU")->setText(QStringLiteral("0"));
    in<QLineEdit>(d, "txtTADU")->setText(QStringLiteral("45"));
    // Moving the slider updates its label at once: position 3 reads "9%".
    in<QSlider>(d, "sliLMP3")->setValue(3);
    EXPECT_EQ(textOf(d, "lblLMP3_DB"), QStringLiteral("9%"));
    // Saving closes the dialog and shows m_behind again. TFOU=0 is written as 1 and TADU=45 as 30,
    // while the untouched values are written back as loaded.
    click(d, "lblSave");

    EXPECT_FALSE(d.isLoaded());
    EXPECT_TRUE(m_behind.isVisible());
    EXPECT_EQ(configTxt(), QByteArray("[Config]\r\nLMP3=3\r\nLLIN=0\r\nLLI2=20\r\nTAVC=-1\r\nTFOU=1\r\nTFIN=05\r\nTADU=30\r\n"));
}

TEST_F(ParameterWindowsTest, FadeTimeBoxesTakeDigitsAndEnterConfirms)
{
    configTxt("[Config]\r\n");
    frmTempiFade& d = open(frmTempiFade::instance());
    QLineEdit* box = in<QLineEdit>(d, "txtTFIN");
    box->clear();
    box->setFocus();
    // The letter is refused and only the digits arrive. Return then confirms the box, and the rule
    // turns 47 into 30.
    pressKey(box, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    pressKey(box, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
    pressKey(box, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    EXPECT_EQ(box->text(), QStringLiteral("47"));
    pressKey(box, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(box->text(), QStringLiteral("30"));
}

// The diagram's captions stand beside its line, never across it: no pixel of
// the line lies under a caption.
TEST_F(ParameterWindowsTest, FadeDiagramCaptionsLeaveItsLineFree)
{
    configTxt("[Config]\r\n");
    frmTempiFade& d = open(frmTempiFade::instance());
    const QLabel* diagram = in<QLabel>(d, "picGrafico");
    const QImage image = diagram->pixmap().toImage();
    ASSERT_FALSE(image.isNull());
    // A pixel counts as the line when blue exceeds red by more than 30.
    const auto onTheLine = [](QColor c) { return c.blue() - c.red() > 30; }; // the line is dark blue
    int linePixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            linePixels += onTheLine(image.pixelColor(x, y)) ? 1 : 0;
    // This requires the line to be found, so the caption check below can't pass on an empty image.
    ASSERT_GT(linePixels, 100);
    for (const char* caption : {"lblAudioLevel", "lblLineInput", "lblLineInputMixed", "lblTime"}) {
        const QLabel* label = in<QLabel>(d, caption);
        EXPECT_LE(label->sizeHint().height(), label->height()) << caption;
        // The label's top-left corner is mapped through the dialog widget into the diagram's
        // coordinates, then clipped to the image.
        const QRect under = QRect(diagram->mapFrom(d.widget(), label->mapTo(d.widget(), QPoint(0, 0))), label->size())
                                .intersected(image.rect());
        for (int y = under.top(); y <= under.bottom(); ++y)
            for (int x = under.left(); x <= under.right(); ++x)
                ASSERT_FALSE(onTheLine(image.pixelColor(x, y))) << caption << " at " << x << "," << y;
    }
}

TEST_F(ParameterWindowsTest, DialogsLeaveTheFilesByteForByteOnCancelAndDefaults)
{
    const QByteArray file = "[Config]\r\nLMP3=25\r\nINVR=1\r\nOMON=0\r\nPYDL=7\r\nCMSB=0\r\nCMAD=40\r\n";
    configTxt(file);

    // Changes made before Cancel in each dialog, including Defaults and the RS-485 toggle, must
    // leave both files byte for byte.
    frmTempiFade& fade = open(frmTempiFade::instance());
    in<QSlider>(fade, "sliLLIN")->setValue(2);
    click(fade, "picCancel");
    EXPECT_FALSE(fade.isLoaded());

    frmPanelExtra& extra = open(frmPanelExtra::instance());
    click(extra, "lblDefaults");
    click(extra, "lblCanc");
    EXPECT_FALSE(extra.isLoaded());

    answerNextSiNo(SiNoAnswer::Yes);
    frmConfig485& serial = open(frmConfig485::instance());
    click(serial, "lblDefaults");
    click(serial, "lblDescrizione(3)"); // toggles the RS-485 box
    click(serial, "lblCanc");
    EXPECT_FALSE(serial.isLoaded());

    EXPECT_EQ(configTxt(), file);
    EXPECT_EQ(configCfg(), kConfigCfg);
}

// Escape is each dialog's Cancel, wherever the focus is (a time box takes
// digits only, but not Escape's character): the dialog closes,
// the window behind it shows again, and nothing is written.
TEST_F(ParameterWindowsTest, EscapeCancelsEachDialogWithoutSaving)
{
    const QByteArray file = "[Config]\r\nLLIN=3\r\nOMON=0\r\nCMBR=1\r\n";
    configTxt(file);
    // m_behind is hidden first, so seeing it visible afterwards proves that Escape showed it
    // again.
    const auto escapeIn = [this](Form& dialog, const char* focused) {
        m_behind.hide();
        QWidget* control = in<QWidget>(dialog, focused);
        ASSERT_NE(control, nullptr) << focused;
        control->setFocus();
        pressKey(control, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")); // the key's character too
        EXPECT_FALSE(dialog.isLoaded()) << focused;
        EXPECT_TRUE(m_behind.isVisible()) << focused;
    };

    frmTempiFade& fade = open(frmTempiFade::instance());
    // Unsaved edits are made first so that a write on Escape would show in the file's bytes.
    in<QSlider>(fade, "sliLLIN")->setValue(9);
    in<QLineEdit>(fade, "txtTFOU")->setText(QStringLiteral("7"));
    escapeIn(fade, "txtTFOU");

    frmPanelExtra& extra = open(frmPanelExtra::instance());
    click(extra, "lblDefaults");
    in<QComboBox>(extra, "cmbOMON")->setCurrentIndex(1);
    escapeIn(extra, "cmbOMON");

    answerNextSiNo(SiNoAnswer::Yes); // the RS-485 notice of a Tirk player
    frmConfig485& serial = open(frmConfig485::instance());
    in<QComboBox>(serial, "cmbCMBR")->setCurrentIndex(3);
    click(serial, "lblDescrizione(3)"); // toggles the RS-485 box
    escapeIn(serial, "cmbCMBR");

    EXPECT_EQ(configTxt(), file);
    EXPECT_EQ(configCfg(), kConfigCfg);
}

TEST_F(ParameterWindowsTest, ADialogThatCannotWriteSaysSoAndStaysOpen)
{
    configTxt("[Config]\r\n");
    const auto dialogs = openTheDialogs();
    // Config.txt is removed only after all three dialogs have loaded, so each save finds its
    // target missing.
    QFile::remove(path(QStringLiteral("P/Config.txt")));

    // The shared ending carries the error number and the file's own error text.
    expectEverySaveRefused(dialogs, QStringLiteral("\nN\u00B0:2\nConfig.txt: ") + systemErrorText(ENOENT));
    // After the loop, messages holds only the serial dialog's message, the last one saved.
    EXPECT_TRUE(m_fake->messages[0].text.startsWith(QStringLiteral("The serial-line parameters could not be saved.")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("P/Config.txt"))));
}

// A project on a file system mounted read-only: the message names the cause.
TEST_F(ParameterWindowsTest, ADialogOnAReadOnlyFileSystemSaysSo)
{
    const QByteArray before = "[Config]\r\nLMP3=3\r\n";
    configTxt(before);
    const auto dialogs = openTheDialogs();
    QString whyNot;
    // P is bind-mounted read-only over itself. Where that isn't possible, the test is skipped with
    // the reason.
    const auto readOnly = TestMount::readOnlyBind(path(QStringLiteral("P")), path(QStringLiteral("P")), &whyNot);
    if (!readOnly)
        GTEST_SKIP() << whyNot.toStdString();

    expectEverySaveRefused(dialogs, QStringLiteral("\nN\u00B0:30\nConfig.txt: Read-only file system"));
    EXPECT_EQ(configTxt(), before);
}

// --- extra parameters ----------------------------------------------------------

TEST_F(ParameterWindowsTest, BridgeModeLocksTheTwoWayListInTheDialog)
{
    configTxt("[Config]\r\nINVR=0\r\nOMON=0\r\nRSPL=50\r\n");
    // In DailySchedule mode the dialog keeps picIR hidden.
    state().project.PlayerMode = PlayerMode::DailySchedule;
    frmPanelExtra& d = open(frmPanelExtra::instance());
    QComboBox* omon = in<QComboBox>(d, "cmbOMON");
    EXPECT_EQ(omon->itemText(1), QStringLiteral("1 - on"));
    EXPECT_EQ(in<QComboBox>(d, "cmbPYDL")->itemText(12), QStringLiteral("4 minutes"));
    EXPECT_EQ(textOf(d, "cmbRSPL"), QStringLiteral("50 files"));
    EXPECT_TRUE(in<QWidget>(d, "picIR")->isHidden());

    // Ticking chkPonte forces OMON to item 1 and locks it, while UltimoOMON keeps the earlier
    // choice 0 for when it is cleared.
    in<QCheckBox>(d, "chkPonte")->click();
    EXPECT_EQ(omon->currentIndex(), 1);
    EXPECT_FALSE(omon->isEnabled());
    EXPECT_EQ(d.UltimoOMON(), 0);
    in<QCheckBox>(d, "chkPonte")->click();
    EXPECT_EQ(omon->currentIndex(), 0);
    EXPECT_TRUE(omon->isEnabled());

    omon->setCurrentIndex(1);
    in<QComboBox>(d, "cmbPYDL")->setCurrentIndex(10);
    // INVR, OMON and RSPL are rewritten in place. The missing keys are appended in the order PYDT,
    // PYDL, TAPL, MOMD, and PYDL index 10 saves as 120.
    click(d, "picSave");
    EXPECT_FALSE(d.isLoaded());
    EXPECT_EQ(configTxt(), QByteArray("[Config]\r\nINVR=0\r\nOMON=1\r\nRSPL=50\r\nPYDT=0\r\nPYDL=120\r\nTAPL=0\r\nMOMD=0\r\n"));
}

// --- serial line -----------------------------------------------------------------

TEST_F(ParameterWindowsTest, SerialDialogForATirkPlayerNoticesAndSwitchesRs485)
{
    configTxt("[Config]\r\nCMSB=2\r\nCMDR=15\r\n");
    writeFile(QStringLiteral("P/Config.cfg"), kConfigCfg + "Use485=1\r\n");
    SiNoSeen notice;
    answerNextSiNo(SiNoAnswer::Yes, &notice);
    frmConfig485& d = frmConfig485::instance();
    // Tipo232 and playerDescription are set before open because load reads them.
    d.Tipo232 = false;
    d.playerDescription = QStringLiteral("Tirk (Inputs)");
    open(d);

    // The notice comes as a one-button message during load.
    EXPECT_TRUE(notice.shown);
    EXPECT_TRUE(notice.oneButton);
    EXPECT_EQ(notice.text, QStringLiteral("The RS-485 line uses the wires of logic inputs 5 and 6: while it is on, "
                                          "those two inputs cannot be used."));
    EXPECT_EQ(d.widget()->windowTitle(), QStringLiteral("RS-485 serial line"));
    EXPECT_EQ(textOf(d, "lblFunzionamento"), QStringLiteral("Tirk (Inputs)"));
    EXPECT_TRUE(state().project.Use485);
    EXPECT_TRUE(in<QCheckBox>(d, "chkUse485")->isChecked());
    EXPECT_FALSE(in<QWidget>(d, "picUse485")->isHidden());
    EXPECT_TRUE(in<QWidget>(d, "picPagina2")->isHidden());
    EXPECT_EQ(textOf(d, "cmbCMSB"), QStringLiteral("2 - 2 StopBits"));
    EXPECT_EQ(textOf(d, "cmbCMDR"), QStringLiteral("15 - wait 150 ms"));
    // With no CMAD in the file, the address list shows 31.
    EXPECT_EQ(textOf(d, "cmbCMAD"), QStringLiteral("31"));

    // This label toggles the Use485 box, and saving writes the new state both to the program state
    // and, appended, to Config.cfg.
    click(d, "lblDescrizione(8)");
    EXPECT_FALSE(in<QCheckBox>(d, "chkUse485")->isChecked());
    click(d, "picSave");
    EXPECT_FALSE(d.isLoaded());
    EXPECT_FALSE(state().project.Use485);
    EXPECT_EQ(configCfg(), kConfigCfg + "Use485=0\r\n");
    EXPECT_EQ(configTxt(), QByteArray("[Config]\r\nCMSB=2\r\nCMDR=15\r\nORI3=0\r\nCMI3=0\r\nCMCK=0\r\nCMCL=0\r\nCMBR=0\r\n"
                                      "CMPR=0\r\nCMDB=7\r\nCMAD=31\r\n"));
}

TEST_F(ParameterWindowsTest, SerialDialogInRs232ModeForAnotherPlayerLeavesTheAddressAndTheIdentity)
{
    configTxt("[Config]\r\nCMAD=5\r\n");
    // In RS-232 mode for a non-Tirk player the Use485 part is hidden, and the save leaves both
    // state().project.Use485 and Config.cfg unchanged.
    state().project.PlayerType = PlayerType::Talvo;
    state().project.Use485 = true;
    frmConfig485& d = frmConfig485::instance();
    d.Tipo232 = true;
    open(d);

    EXPECT_EQ(d.widget()->windowTitle(), QStringLiteral("RS-232 serial line"));
    EXPECT_TRUE(in<QWidget>(d, "picUse485")->isHidden());
    EXPECT_FALSE(in<QWidget>(d, "picPagina2")->isHidden());
    QWidget* page2 = in<QWidget>(d, "picRele");
    EXPECT_TRUE(page2->isHidden());
    // imgPagina2 toggles the second page, and a value chosen there is saved even after the page is
    // hidden again.
    click(d, "imgPagina2");
    EXPECT_FALSE(page2->isHidden());
    in<QComboBox>(d, "cmbCMI3")->setCurrentIndex(5);
    click(d, "imgPagina2");
    EXPECT_TRUE(page2->isHidden());

    click(d, "picSave");
    EXPECT_TRUE(state().project.Use485);
    EXPECT_EQ(configCfg(), kConfigCfg);
    // CMAD=5 stays as found, because RS-232 mode neither reads nor writes the address.
    EXPECT_EQ(configTxt(), QByteArray("[Config]\r\nCMAD=5\r\nORI3=0\r\nCMI3=5\r\nCMCK=0\r\nCMCL=0\r\nCMBR=0\r\nCMPR=0\r\n"
                                      "CMSB=1\r\nCMDB=7\r\nCMDR=0\r\n"));
}

} // namespace
