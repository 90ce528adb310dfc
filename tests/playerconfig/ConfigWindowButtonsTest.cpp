// The save, report and dialog buttons of the player configuration window.
#include "playerconfig/frmConfig485.h"
#include "playerconfig/frmPanelExtra.h"
#include "playerconfig/frmPlayerConfig.h"
#include "playerconfig/frmSalva.h"
#include "playerconfig/frmTempiFade.h"
#include "projects/ProjectCreation.h"
#include "projects/ProjectLoader.h"
#include "projects/SaveMarker.h"
#include "shell/ProgramFolder.h"
#include "shell/windows/Builder.h"
#include "tests/projects/ProjectWindowTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/WindowHelpers.h"

#include <QCheckBox>
#include <QSlider>

namespace {

// A wizard-made Tirk inputs project "Shop" open in the configuration window,
// its Config.cfg holding Use485=0 as the serial-line dialog writes it.
class ConfigWindowButtonsTest : public ConfigWindowTest {
protected:
    void SetUp() override
    {
        ConfigWindowTest::SetUp();
        writeFile(QStringLiteral("Analyzer.mp3"), "analyzer");
        NewProjectKind kind;
        kind.playerMode = PlayerMode::LogicInputs;
        kind.playerConfigDesc = QStringLiteral("Tirk (Inputs)");
        const ProjectCreation made = createProject(state().settings.ProjectsDir, QStringLiteral("Shop"), kind, programFolder());
        ASSERT_TRUE(made.ok());
        m_folder = made.folder;
        QFile cfg(m_folder + QStringLiteral("/Config.cfg"));
        ASSERT_TRUE(cfg.open(QIODevice::Append));
        cfg.write("Use485=0\r\n");
        cfg.close();
        ASSERT_TRUE(loadProjectIdentity(m_folder).loaded());
        w().Funzione = kProjectFromDisk;
        w().show();
    }
    static frmPlayerConfig& w() { return frmPlayerConfig::instance(); }
    QByteArray file(const char* name) const { return bytesOf(m_folder + QLatin1Char('/') + QLatin1String(name)); }

    QString m_folder;
};

TEST_F(ConfigWindowButtonsTest, SaveAsksThenWritesTheIdentityTheParametersAndThePage)
{
    const QByteArray cfg = file("Config.cfg");
    whenModalShows([] { click(frmSalva::instance(), QStringLiteral("lblIndietro")); });
    click(w(), QStringLiteral("lblSave"));
    EXPECT_TRUE(w().AnnullaSalvataggio);
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("/Shop.htm")));

    w().control<QSlider>(QStringLiteral("sliVolume"))->setValue(3);
    whenModalShows([] { click(frmSalva::instance(), QStringLiteral("lblSalva")); });
    click(w(), QStringLiteral("picSave"));
    EXPECT_FALSE(w().AnnullaSalvataggio);
    EXPECT_EQ(file("Config.cfg"), cfg); // rewritten whole, Use485 kept as the ninth line
    EXPECT_TRUE(file("Config.txt").contains("\r\nLOUT=3\r\n"));
    EXPECT_TRUE(file("Shop.htm").contains("LOUT=3<BR>"));
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("/Analyzer.mp3"))); // the analyzer is off
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages[0].text, QStringLiteral("Save completed."));
    EXPECT_TRUE(w().isVisible());

    m_fake->messages.clear();
    click(w(), QStringLiteral("lblReport"));
    EXPECT_EQ(m_fake->opened, QStringList{m_folder + QStringLiteral("/Shop.htm")});
    EXPECT_TRUE(m_fake->messages.isEmpty());
}

// A project save cut short left a page that no longer agrees with what was
// saved: the next opening of the project makes it again.
TEST_F(ConfigWindowButtonsTest, TheNextOpeningMendsThePageOfASaveCutShort)
{
    whenModalShows([] { click(frmSalva::instance(), QStringLiteral("lblSalva")); });
    click(w(), QStringLiteral("picSave"));
    const QByteArray page = file("Shop.htm");
    m_fake->answers.enqueue(Platform::Answer::Yes); // leave the project for the main menu
    w().unload();
    ASSERT_FALSE(w().isLoaded());
    writeFile(QStringLiteral("Projects/Shop/Shop.htm"), "a page of before the save");
    ASSERT_TRUE(markSave(m_folder, SaveMarker::Project).isOk());

    ASSERT_TRUE(loadProjectIdentity(m_folder).loaded());
    w().show();
    EXPECT_EQ(file("Shop.htm"), page);
    EXPECT_FALSE(isSaveMarked(m_folder, SaveMarker::Project));
}

// A Config.cfg from elsewhere naming the project with something no folder
// could be called: the caption shows it shortened, and Save and Report refuse
// before writing anything, naming Config.cfg.
TEST_F(ConfigWindowButtonsTest, AProjectNameThatNamesNoFolderIsShownShortAndNeverWritten)
{
    w().unload();
    const QString hostile = QStringLiteral("../../") + QString(10'000'000, QLatin1Char('x'));
    QByteArray cfg = file("Config.cfg");
    cfg.replace("ProjectName=Shop", "ProjectName=" + hostile.toUtf8());
    writeFile(QStringLiteral("Projects/Shop/Config.cfg"), cfg);
    ASSERT_TRUE(loadProjectIdentity(m_folder).loaded());
    w().show();
    EXPECT_LT(w().widget()->windowTitle().size(), 200);
    const QStringList before = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
    // A change the save and the report would write into Config.txt.
    const QByteArray txt = file("Config.txt");
    w().control<QSlider>(QStringLiteral("sliVolume"))->setValue(3);

    m_fake->messages.clear();
    whenModalShows([] { click(frmSalva::instance(), QStringLiteral("lblSalva")); });
    click(w(), QStringLiteral("picSave"));
    click(w(), QStringLiteral("lblReport"));
    ASSERT_EQ(m_fake->messages.size(), 2);
    for (const auto& message : m_fake->messages) {
        EXPECT_TRUE(message.text.contains(m_folder + QStringLiteral("/Config.cfg"))) << message.text.left(300).toStdString();
        EXPECT_LT(message.text.size(), 600);
    }
    EXPECT_EQ(file("Config.cfg"), cfg);
    EXPECT_EQ(file("Config.txt"), txt);
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files | QDir::Hidden), before);
    EXPECT_TRUE(m_fake->opened.isEmpty());
}

// The captions beside the fade and extra-parameters pictures open their
// dialogs as the pictures do, clicked or pressed by a screen reader.
TEST_F(ConfigWindowButtonsTest, TheConfigureCaptionsOpenTheirDialogsAsTheirPicturesDo)
{
    int shown = 0;
    const auto cancel = [&shown](Form& dialog) {
        return [&shown, &dialog] {
            ++shown;
            EXPECT_TRUE(dialog.isVisible()) << dialog.objectName().toStdString();
            click(dialog, QStringLiteral("lblCanc"));
        };
    };
    const std::pair<const char*, Form*> buttons[] = {{"lblConfiguraFade", &frmTempiFade::instance()},
                                                    {"lblConfigureIR", &frmPanelExtra::instance()}};
    for (const auto& [caption, dialog] : buttons) {
        SCOPED_TRACE(caption);
        whenModalShows(cancel(*dialog));
        click(w(), QLatin1String(caption));
        whenModalShows(cancel(*dialog));
        pressAccessibly(w().control<QWidget>(QLatin1String(caption)));
        EXPECT_FALSE(dialog->isLoaded());
    }
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(pendingModalActions(), 0);
}

TEST_F(ConfigWindowButtonsTest, TheDialogsOpenModalOverTheWindowAndComeBackToIt)
{
    whenModalShows([] { click(frmTempiFade::instance(), QStringLiteral("lblCanc")); });
    click(w(), QStringLiteral("picConfiguraFade"));
    whenModalShows([] { click(frmPanelExtra::instance(), QStringLiteral("lblSave")); });
    click(w(), QStringLiteral("cmdConfigureExtra"));
    EXPECT_EQ(pendingModalActions(), 0);
    EXPECT_FALSE(frmTempiFade::instance().isLoaded());
    EXPECT_FALSE(frmPanelExtra::instance().isLoaded());
    EXPECT_TRUE(w().isVisible());

    // Only code opens the serial-line dialog; switching RS-485 on takes inputs 5 and 6.
    answerNextSiNo(SiNoAnswer::Yes);
    whenModalShows([] {
        frmConfig485& d = frmConfig485::instance();
        EXPECT_EQ(textOf(d, QStringLiteral("lblFunzionamento")), QStringLiteral("Tirk (Inputs)"));
        click(d, QStringLiteral("lblDescrizione(1)"));
        click(d, QStringLiteral("picSave"));
    });
    w().picConfig485_Click();
    EXPECT_TRUE(state().project.Use485);
    EXPECT_TRUE(file("Config.cfg").endsWith("Use485=1\r\n"));
    EXPECT_FALSE(w().control<QCheckBox>(arrayElementName(QStringLiteral("chkIn"), 5))->isEnabled());
}

} // namespace
