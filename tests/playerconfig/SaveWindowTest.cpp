/*
 * Tests the save and report paths of the configuration window against a fake platform that records
 * message boxes and opened files. runProjectSave first shows the modal frmSalva dialog, whose box
 * decides whether the MP3 input files are copied into the project folder. It then writes the
 * project files and reports the outcome as exactly one message. Each dialog answer is queued with
 * whenModalShows before the run that opens it. The fixture shares the global state(), the m_save
 * callbacks and a snapshot of Config.cfg taken at setup.
 */
#include "playerconfig/PlayerParameters.h"
#include "playerconfig/ProjectSaveWindow.h"
#include "playerconfig/frmSalva.h"
#include "shell/Language.h"
#include "shell/SafeWrite.h"
#include "shell/windows/CopiaFiles.h"
#include "shell/windows/frmProgress.h"
#include "tests/playerconfig/SavedProjectTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/WindowHelpers.h"

#include <QCheckBox>
#include <QFile>
#include <QTimer>
#include <cerrno>

namespace {

class SaveWindowTest : public SavedProjectTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, because the lines below read state() and the project folder.
        SavedProjectTest::SetUp();
        setCopyWindowDelayForTests(0);
        state().answers.SaveMp3Inputs = true; // as the configuration window's load leaves it
        m_window.show();
        m_save.window = &m_window;
        m_save.usesInputs = true;
        m_save.analyzerOn = true;
        // Writes default player parameters into the project path and adds them to the FileSet the
        // save collects.
        m_save.writeParameters = [](FileSet* files) {
            return writePlayerParameters(state().project.PercorsoProgetto, PlayerParameters{}, files);
        };
        // Captures this; m_save is a member, so the callback cannot outlive the fixture.
        m_save.reopenInputs = [this] { return inputRows(); };
        // A byte snapshot taken before any save, so a test can prove that an abandoned save left
        // Config.cfg untouched.
        m_configCfg = project("Config.cfg");
    }

    // Answers the save dialog: optionally toggles the box by its label, then
    // clicks `button`; `ticked` receives the box as the dialog opened.
    void answerDialog(const char* button, bool toggle = false, bool* ticked = nullptr)
    {
        // The action runs only when the dialog opens, so this call must come before
        // runProjectSave. The lambda copies the pointer, so the bool must outlive that run.
        whenModalShows([=] {
            frmSalva& d = frmSalva::instance();
            if (ticked)
                *ticked = d.control<QCheckBox>(QStringLiteral("chkSaveMp3Inputs"))->isChecked();
            EXPECT_EQ(d.widget()->windowTitle(), QStringLiteral("Save"));
            if (toggle)
                click(d, QStringLiteral("lblSaveMp3Inputs"));
            click(d, QLatin1String(button));
        });
    }
    // Joins title and text with " | ", so a single list comparison checks both fields and the
    // message count.
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& m : m_fake->messages)
            texts << m.title + QStringLiteral(" | ") + m.text;
        return texts;
    }

    // The save belongs to this window, so tests can check that it stays visible and enabled
    // afterwards.
    StandInWindow m_window; // the configuration window the save belongs to
    ConfigWindowSave m_save;
    // The Config.cfg contents before any save.
    QByteArray m_configCfg;
};

TEST_F(SaveWindowTest, TheDialogAsksFirstAndRemembersItsChoiceWhileTheWindowStays)
{
    bool ticked = false;
    answerDialog("lblIndietro", true, &ticked);
    // runProjectSave returns true when the dialog is left without saving and false once a save has
    // run.
    EXPECT_TRUE(runProjectSave(m_save));
    EXPECT_TRUE(ticked);
    EXPECT_EQ(project("Config.cfg"), m_configCfg);
    EXPECT_FALSE(QFile::exists(projectFile("Shop.htm")));
    EXPECT_TRUE(m_fake->messages.isEmpty());
    EXPECT_TRUE(state().answers.SaveMp3Inputs); // Back keeps the choice it had

    // The close box abandons the save as Back does, and so does Escape,
    // whatever the box was turned to.
    whenModalShows([] { frmSalva::instance().widget()->close(); });
    EXPECT_TRUE(runProjectSave(m_save));
    EXPECT_FALSE(QFile::exists(projectFile("Shop.htm")));
    bool escaped = false;
    whenModalShows([&escaped] {
        frmSalva& d = frmSalva::instance();
        click(d, QStringLiteral("lblSaveMp3Inputs"));
        // Escape is sent to the checkbox, the control that holds focus after the label click.
        pressKey(d.control<QCheckBox>(QStringLiteral("chkSaveMp3Inputs")), Qt::Key_Escape, Qt::NoModifier,
                 QStringLiteral("\x1b"));
        escaped = !d.isLoaded();
        if (!escaped)
            click(d, QStringLiteral("lblIndietro")); // the test goes on
    });
    EXPECT_TRUE(runProjectSave(m_save));
    EXPECT_TRUE(escaped);
    EXPECT_FALSE(QFile::exists(projectFile("Shop.htm")));
    EXPECT_EQ(project("Config.cfg"), m_configCfg);
    // The box was toggled before Escape, yet the stored choice is still true.
    EXPECT_TRUE(state().answers.SaveMp3Inputs);

    // Cleared and saved: only the analyzer is copied.
    answerDialog("picSalva", true);
    // The box started ticked, so toggling it clears the choice, which the save then stores.
    EXPECT_FALSE(runProjectSave(m_save));
    EXPECT_FALSE(state().answers.SaveMp3Inputs);
    EXPECT_EQ(project("Analyzer.mp3"), QByteArray("analyzer"));
    // With the box cleared, song.mp3 stays in its folder.
    EXPECT_FALSE(QFile::exists(projectFile("song.mp3")));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Result | Save completed.")});
    EXPECT_EQ(m_fake->messages[0].icon, Platform::Icon::Information);
    EXPECT_TRUE(m_window.isVisible());
    // The window stays open and enabled, and the progress window is unloaded again.
    EXPECT_TRUE(m_window.widget()->isEnabled());
    EXPECT_FALSE(frmProgress::instance().isLoaded());

    // The next opening offers the box cleared.
    answerDialog("lblIndietro", false, &ticked);
    // The return value is ignored; only the box's opening state matters here.
    runProjectSave(m_save);
    EXPECT_FALSE(ticked);
}

TEST_F(SaveWindowTest, CopiesEveryInputFileIntoTheProject)
{
    answerDialog("lblSalva");
    SiNoSeen notice;
    // A Yes is queued, but notice.shown stays false, which shows that no question was asked.
    answerNextSiNo(SiNoAnswer::Yes, &notice);
    EXPECT_FALSE(runProjectSave(m_save));

    EXPECT_EQ(project("song.mp3"), QByteArray("song A"));
    // Inputs with the same name get a counter before the extension: (2), then (3).
    EXPECT_EQ(project("song (2).mp3"), QByteArray("song B"));
    EXPECT_EQ(project("SONG (3).mp3"), QByteArray("song C"));
    EXPECT_FALSE(notice.shown);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Result | Save completed.")});
}

TEST_F(SaveWindowTest, EachEndHasItsMessage)
{
    // A missing input file: the notice names it and ends the save.
    QFile::remove(path("Music/A/other.mp3"));
    answerDialog("lblSalva");
    SiNoSeen notice;
    answerNextSiNo(SiNoAnswer::Yes, &notice);
    runProjectSave(m_save);
    EXPECT_EQ(notice.title, QStringLiteral("File not found"));
    EXPECT_EQ(notice.text, QStringLiteral("This file cannot be found:\nother.mp3\nNo MP3 file was copied into the "
                                          "project folder: choose the file again for its input, or save without "
                                          "copying the MP3 files.\nThese files were saved: Config.cfg, Config.txt, "
                                          "Shop.htm."));
    // The notice is the only message; no result box follows it.
    EXPECT_TRUE(m_fake->messages.isEmpty());

    // A failed write: what failed, with its number, never "completed".
    writeFile("Music/A/other.mp3", "other A");
    // Only the Config.txt path gets an error number; every other path returns 0 and writes
    // normally.
    setWriteFaultForTests([](const QString& p) { return p.endsWith(QLatin1String("/Config.txt")) ? ENOSPC : 0; });
    answerDialog("lblSalva");
    answerNextSiNo(SiNoAnswer::Yes); // the files left in their folders
    runProjectSave(m_save);
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages[0].title, QStringLiteral("The operation did not complete"));
    // The error number of the injected fault follows N°, and then the failing file's name.
    EXPECT_TRUE(m_fake->messages[0].text.startsWith(QStringLiteral("An error occurred.\nN\u00B0:28\nConfig.txt: ")))
        << m_fake->messages[0].text.toStdString();
    EXPECT_TRUE(m_fake->messages[0].text.endsWith(
        QStringLiteral("\nNothing was saved: Config.cfg, Config.txt, Shop.htm are as they were.")))
        << m_fake->messages[0].text.toStdString();
    EXPECT_EQ(m_fake->messages[0].icon, Platform::Icon::Exclamation);

    // Cancel pressed while the progress window shows: Config.cfg only.
    m_fake->messages.clear();
    setWriteFaultForTests({});
    // Shop.htm is deleted so the check below shows that the cancel stopped it from being written.
    QFile::remove(projectFile("Shop.htm"));
    // Without inputs no dialog is shown, so the save goes straight to the progress window.
    m_save.usesInputs = false;
    // A zero timer fires from the event loop the progress window runs, so the cancel arrives in
    // the middle of the save.
    QTimer::singleShot(0, [] { frmProgress::instance().picAnnulla_Click(); }); // runs while the window shows
    runProjectSave(m_save);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Result | Save cancelled: not every file was written.\n"
                                                         "These files were saved: Config.cfg.\n"
                                                         "These files were not saved: Config.txt, Shop.htm.")});
    EXPECT_FALSE(QFile::exists(projectFile("Shop.htm")));
    EXPECT_FALSE(frmProgress::instance().isLoaded());
}

TEST_F(SaveWindowTest, AProjectWithoutInputsSavesWithoutTheDialog)
{
    m_save.usesInputs = false;
    m_save.analyzerOn = false;
    EXPECT_FALSE(runProjectSave(m_save));
    // Nothing queued for a modal is left over.
    EXPECT_EQ(pendingModalActions(), 0);
    EXPECT_TRUE(QFile::exists(projectFile("Shop.htm")));
    // With the analyzer off, no Analyzer.mp3 is copied.
    EXPECT_FALSE(QFile::exists(projectFile("Analyzer.mp3")));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Result | Save completed.")});
}

TEST_F(SaveWindowTest, TheReportWritesTheParametersAndThePageThenOpensIt)
{
    // Seeds Config.txt with a section header, so the test can check that the parameter line is
    // written right after it.
    writeFile("Projects/Shop/Config.txt", "[Config]\r\n");
    runProjectReport(m_save);
    EXPECT_EQ(m_fake->opened, QStringList{projectFile("Shop.htm")});
    EXPECT_TRUE(project("Config.txt").startsWith("[Config]\r\nLOUT=14\r\n"));
    EXPECT_TRUE(project("Shop.htm").contains("LOUT=14<BR>"));
    EXPECT_TRUE(project("Shop.htm").contains("<FONT COLOR='Blue'>3.mp3 </FONT>song.mp3<BR>"));
    // The report does not rewrite Config.cfg.
    EXPECT_EQ(project("Config.cfg"), m_configCfg);
    EXPECT_TRUE(m_fake->messages.isEmpty());

    // A name that cannot be a page: said, and no old page opened.
    m_fake->opened.clear();
    // A name that climbs out of the folder cannot become a page, so its number goes in the error
    // message and the page is not opened.
    state().project.ProjectName = QStringLiteral("../Shop");
    runProjectReport(m_save);
    EXPECT_TRUE(m_fake->opened.isEmpty());
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_TRUE(m_fake->messages[0].text.contains(QStringLiteral("N\u00B0:22")));
}

TEST_F(SaveWindowTest, APartThatCannotBeReadIsNamedAndNeverCompleted)
{
    // A file that is not a database, so reading this part fails.
    writeFile("Projects/Shop/inputcfg.mdb", "not a database at all");
    const QString named = projectFile("inputcfg.mdb");

    runProjectReport(m_save);
    ASSERT_EQ(m_fake->messages.size(), 1);
    // The message begins with the language string for the read failure and a newline, and then
    // names the file by its full path.
    EXPECT_TRUE(m_fake->messages[0].text.startsWith(LeggiStringaLingua("0040142") + QLatin1Char('\n')))
        << m_fake->messages[0].text.toStdString();
    EXPECT_TRUE(m_fake->messages[0].text.contains(named));
    EXPECT_EQ(m_fake->opened, QStringList{projectFile("Shop.htm")}); // the page, without the part, still opens

    m_fake->messages.clear();
    answerDialog("lblSalva");
    // The same unreadable part during a save gives a warning that names it and never reports the
    // save as completed.
    runProjectSave(m_save);
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages[0].icon, Platform::Icon::Exclamation);
    EXPECT_TRUE(m_fake->messages[0].text.contains(named)) << m_fake->messages[0].text.toStdString();
    EXPECT_FALSE(m_fake->messages[0].text.contains(QStringLiteral("Save completed.")));
}

} // namespace
