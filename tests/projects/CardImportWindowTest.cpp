/*
 * Tests importing a project from a memory card through the open-project window. The fixture builds
 * a card folder with a config, two mp3 files and an empty database, then drives the main menu, the
 * card chooser and the name prompt through modal answers queued in advance. Each test checks what
 * appears under Projects, which message the user saw, and whether the config window opened as a
 * card project. Answers must be queued before the click that raises their window, and in the order
 * the windows appear.
 */
#include "app/frmMain.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowFile.h"
#include "projects/frmCaricaProgetto.h"
#include "projects/frmRichiestaNomeForm.h"
#include "shell/FileCopy.h"
#include "shell/Language.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/CopiaFiles.h"
#include "shell/windows/frmSelectFlash.h"
#include "tests/projects/ProjectWindowTestSupport.h"
#include "tests/support/ModalDriver.h"

#include <QLineEdit>
#include <algorithm>
#include <cerrno>

namespace {

class CardImportWindowTest : public ProjectWindowsTest {
protected:
    // Each test starts with one card volume holding a project named Bar; tests that need another
    // name, file or row change the card after SetUp.
    void SetUp() override
    {
        ProjectWindowsTest::SetUp();
        // The copy window delay is zero while these tests run, and TearDown puts back 700 for
        // whatever runs after.
        setCopyWindowDelayForTests(0);
        // The fake lists only this folder as a volume, so the chooser has exactly one card to
        // offer and its OK picks it.
        m_fake->volumes = {card()};
        cardHolds(QStringLiteral("Bar"));
        writeFile(QStringLiteral("card/Config.txt"), "[Config]\r\nVOLU=20\r\n");
        writeFile(QStringLiteral("card/P01-001.mp3"), QByteArray(3000, 'a'));
        writeFile(QStringLiteral("card/P01-002.mp3"), QByteArray(3000, 'b'));
        // The card's playlist database starts with no rows; tests that need rows insert them
        // through ProjectDatabase.
        writeFile(QStringLiteral("card/playlist.mdb"), emptyDatabase());
    }
    void TearDown() override
    {
        setCopyWindowDelayForTests(700);
        ProjectWindowsTest::TearDown();
    }

    // The trailing slash lets callers append a file name directly, as in card() + "Config.cfg".
    QString card() const { return path(QStringLiteral("card/")); }
    void cardHolds(const QString& projectName) const
    {
        // Only ProjectName varies between calls; the prompt offers this name, so tests rewrite it
        // to choose what the prompt proposes.
        writeFile(QStringLiteral("card/Config.cfg"),
                  "[CONFIG]\r\nProjectName=" + projectName.toUtf8() + "\r\nPlayerType=4\r\nPlayerMode=5\r\n");
    }
    // The card's entries and the list of folders the read-back starts, in the order entries() gives.
    QStringList cardEntriesAndFolderList() const
    {
        // An imported project holds every card entry plus the folder list file, so that file name
        // is added before sorting.
        QStringList all = entries(card()) << kProjectFoldersFile;
        std::sort(all.begin(), all.end());
        return all;
    }
    static frmCaricaProgetto& window() { return frmCaricaProgetto::instance(); }
    static frmRichiestaNomeForm& prompt() { return frmRichiestaNomeForm::instance(); }

    // The open-project window as the main menu opens it, then its import
    // button with the card chosen in the chooser; `then` queues the answers
    // to the modal windows that follow the chooser.
    void import(const std::function<void()>& then = {})
    {
        frmMain::instance().show();
        click(frmMain::instance(), "lblCaricaDaDisco");
        // The chooser's answer is queued before the caller's, because the chooser is the first
        // modal window the import button raises.
        whenModalShows([] { click(frmSelectFlash::instance(), QStringLiteral("lblOk")); });
        if (then)
            then();
        // This click runs the whole import, and every queued answer is consumed inside it.
        click(window(), "lblCaricaDaFlash");
    }
    // Answers the name prompt: types each name in turn and clicks Go on,
    // then Back when `back` is set.
    void answerPrompt(const QStringList& names, bool back, QString* proposed = nullptr, QString* caption = nullptr)
    {
        // The lambda captures by value, so the pointers are copied; they point at the caller's
        // locals, which still exist because the lambda runs inside import().
        whenModalShows([=] {
            // The proposed text and caption are read before any name is typed, so they hold what
            // the prompt offered.
            if (proposed)
                *proposed = prompt().control<QLineEdit>(QStringLiteral("txtNomeProgetto"))->text();
            if (caption)
                *caption = prompt().widget()->windowTitle();
            // A refused name leaves the prompt open, so the next name is typed into the same box;
            // an accepted one ends the loop's useful work.
            for (const QString& name : names) {
                prompt().control<QLineEdit>(QStringLiteral("txtNomeProgetto"))->setText(name);
                click(prompt(), QStringLiteral("lblOn"));
            }
            if (back)
                click(prompt(), QStringLiteral("lblIndietro"));
        });
    }
};

TEST_F(CardImportWindowTest, AFreeNameBecomesTheFolderAndTheProjectOpensAsACardProject)
{
    import();
    EXPECT_EQ(entries(path(QStringLiteral("Projects"))), QStringList{QStringLiteral("Bar")});
    // The card's files, and the list of folders the read-back starts.
    EXPECT_EQ(entries(project(QStringLiteral("Bar"))), cardEntriesAndFolderList());
    EXPECT_EQ(bytesOf(project(QStringLiteral("Bar/P01-002.mp3"))), QByteArray(3000, 'b'));
    EXPECT_TRUE(config().isVisible());
    EXPECT_EQ(config().Funzione, kProjectFromCard);
    EXPECT_EQ(state().project.PercorsoProgetto, project(QStringLiteral("Bar")));
    EXPECT_FALSE(window().isLoaded());
    EXPECT_FALSE(prompt().isLoaded());
    // Zero pending actions means every queued answer was used, so no modal window was skipped or
    // left waiting.
    EXPECT_EQ(pendingModalActions(), 0);
}

TEST_F(CardImportWindowTest, ATakenOrUnfitNameAsksForAnotherAndBackCreatesNothing)
{
    // The existing project is named in lower case, so the card's "Bar" collides with it only if
    // names are compared without case.
    makeProject(QStringLiteral("bar"), {});
    for (const QString& name :
         {QStringLiteral("Bar"), QStringLiteral("../x"), QStringLiteral("CON"), QStringLiteral(".tirk-new-a1B2c3"),
          QStringLiteral("Shop: ") + QString(120, QLatin1Char('n'))}) { // proposed whole, to mend
        SCOPED_TRACE(name.toStdString());
        cardHolds(name);
        QString proposed, caption;
        import([&] { answerPrompt({}, /*back=*/true, &proposed, &caption); });
        EXPECT_EQ(proposed, name);
        EXPECT_EQ(caption, QStringLiteral("Name of the imported project"));
        EXPECT_EQ(entries(path(QStringLiteral("Projects"))), QStringList{QStringLiteral("bar")});
        EXPECT_TRUE(window().isVisible());
        EXPECT_TRUE(window().widget()->isEnabled());
        EXPECT_FALSE(config().isLoaded());
        // The window is unloaded so the next name starts from a freshly opened window.
        window().unload();
    }
}

TEST_F(CardImportWindowTest, ThePromptRefusesTakenAndUnfitNamesThenTheProjectIsCalledAsItsFolder)
{
    makeProject(QStringLiteral("Bar"), {});
    import([&] {
        answerPrompt({QStringLiteral("BAR"), QStringLiteral("nul"), QStringLiteral("a:b"), QStringLiteral(".."),
                      QStringLiteral("Bar 2")},
                     false);
    });
    // Five names typed: "BAR" gives messages[0] as taken, "nul" gives messages[1], "a:b" gives
    // none, ".." gives messages[2], and "Bar 2" is accepted.
    ASSERT_EQ(m_fake->messages.size(), 3); // "a:b" holds a character the note lists: no message
    EXPECT_EQ(m_fake->messages[0].title, QStringLiteral("Project already exists"));
    EXPECT_EQ(m_fake->messages[1].title, QStringLiteral("Project name"));
    EXPECT_TRUE(m_fake->messages[1].text.startsWith(QStringLiteral("A memory card cannot hold a folder of this name")));
    // As the wizard tells it: what the name is, not that a project has it.
    EXPECT_EQ(m_fake->messages[2].title, QStringLiteral("Project name"));
    EXPECT_TRUE(m_fake->messages[2].text.startsWith(QStringLiteral("The names . and .. stand for folders themselves")));
    EXPECT_EQ(entries(project(QStringLiteral("Bar 2"))), cardEntriesAndFolderList());
    EXPECT_EQ(state().project.ProjectName, QStringLiteral("Bar 2")); // from the imported Config.cfg
    EXPECT_TRUE(config().isVisible());
    EXPECT_EQ(config().Funzione, kProjectFromCard);
}

TEST_F(CardImportWindowTest, ACardWithoutAnIdentityIsRefusedWithTheLoadersMessage)
{
    struct Case {
        bool file;
        QString text;
    };
    // One case has no Config.cfg; the other has one without a ProjectName line. Only the missing
    // file gets the second sentence.
    const Case cases[] = {
        {false, "Missing or damaged project file: 'config.cfg'\nThe project cannot be opened."},
        {true, "Missing or damaged project file: 'config.cfg'"},
    };
    for (const Case& c : cases) {
        QFile::remove(card() + QStringLiteral("Config.cfg"));
        if (c.file)
            writeFile(QStringLiteral("card/Config.cfg"), "[CONFIG]\r\nPlayerType=4\r\n");
        // The Yes answer closes the refusal and records its title and text in seen.
        SiNoSeen seen;
        import([&] { answerNextSiNo(SiNoAnswer::Yes, &seen); });
        EXPECT_EQ(seen.title, QStringLiteral("Project not loaded"));
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(entries(path(QStringLiteral("Projects"))), QStringList());
        window().unload();
    }
}

TEST_F(CardImportWindowTest, AChooserLeftWithoutACardNeverFallsBackOnTheCardChosenBefore)
{
    state().card.PercorsoMemoryCard = card();
    frmMain::instance().show();
    click(frmMain::instance(), "lblCaricaDaDisco");
    // The chooser is closed without OK, so this first click has no card to import.
    whenModalShows([] { frmSelectFlash::instance().widget()->close(); });
    click(window(), "lblCaricaDaFlash");
    // With no volumes left, the second click reaches a yes/no message answered Yes; neither click
    // may fall back on the card stored in state().
    m_fake->volumes.clear();
    answerNextSiNo(SiNoAnswer::Yes);
    click(window(), "lblCaricaDaFlash");
    EXPECT_EQ(entries(path(QStringLiteral("Projects"))), QStringList());
    EXPECT_FALSE(config().isLoaded());
    EXPECT_EQ(pendingModalActions(), 0);
}

TEST_F(CardImportWindowTest, ACancelledOrFailedCopyIsReportedAndLeavesNoFolder)
{
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        // The hook runs for each copied file with its destination: it passes every file except
        // P01-002.mp3, which either fails with EIO or gets the progress window's Cancel click.
        setCopyFaultForTests([cancel](const QString& destination, qint64) {
            if (!destination.endsWith(QLatin1String("P01-002.mp3")))
                return 0;
            if (!cancel)
                return EIO;
            frmCopyProgress& w = frmCopyProgress::instance();
            // Cancel is clicked only once, even if the hook runs again for the same file.
            if (w.isVisible() && !w.cancelled())
                w.control<ClickableLabel>(QStringLiteral("lblAnnulla"))->click();
            return 0;
        });
        SiNoSeen seen;
        import([&] { answerNextSiNo(SiNoAnswer::Yes, &seen); });
        EXPECT_EQ(seen.title, QStringLiteral("Load from memory card"));
        EXPECT_TRUE(seen.text.startsWith(cancel ? QStringLiteral("The copy from the memory card was cancelled.")
                                                : QStringLiteral("The copy from the memory card failed")))
            << seen.text.toStdString();
        // Both the cancel and the failure show the message in orange, RGB 255, 128, 0.
        EXPECT_EQ(seen.color, QColor(255, 128, 0));
        EXPECT_EQ(entries(path(QStringLiteral("Projects"))), QStringList());
        EXPECT_TRUE(window().widget()->isEnabled());
        EXPECT_FALSE(config().isLoaded());
        window().unload();
    }
}

// A card whose project would not open is refused with the reason, naming the
// card's file, and leaves nothing; a linked identity is not even read.
TEST_F(CardImportWindowTest, ACardWhoseProjectWouldNotOpenIsRefusedAndLeavesNothing)
{
    // Without Config.txt the refusal names that file by its full path on the card.
    QFile::remove(card() + QStringLiteral("Config.txt"));
    SiNoSeen seen;
    import([&] { answerNextSiNo(SiNoAnswer::Yes, &seen); });
    EXPECT_EQ(seen.title, QStringLiteral("Import from memory card"));
    EXPECT_EQ(seen.text, LeggiStringaLingua("9011442") + QLatin1Char('\n') +
                             LeggiStringaLingua("9011445", {card() + QStringLiteral("Config.txt")}));
    EXPECT_EQ(entries(path(QStringLiteral("Projects"))), QStringList());
    EXPECT_TRUE(window().widget()->isEnabled());
    EXPECT_FALSE(config().isLoaded());
    window().unload();

    // Nothing of the card's project a project could use: the refusal shows what was left out.
    writeFile(QStringLiteral("card/Config.txt"), "[Config]\r\nVOLU=20\r\n");
    {
        ProjectDatabase db;
        ASSERT_TRUE(db.open(card() + QStringLiteral("playlist.mdb")).isOk());
        // The row's alias P09-001.mp3 is not on the card, so the refusal lists it by database,
        // playlist 9 and position 1.
        ASSERT_TRUE(db.insertRow(DbTable::List, {{"Pos", 1}, {"FileName", "far.mp3"}, {"FilePath", "C:\\M\\"},
                                                 {"Alias", "P09-001.mp3"}, {"NPlaylist", 9}})
                        .isOk());
    }
    import([&] { answerNextSiNo(SiNoAnswer::Yes, &seen); });
    EXPECT_EQ(seen.text, LeggiStringaLingua("9011442") + QLatin1Char('\n') +
                             LeggiStringaLingua("9011456", {card() + QStringLiteral("playlist.mdb")}) +
                             QStringLiteral("\n\n") + LeggiStringaLingua("9011449") +
                             QStringLiteral("\nplaylist.mdb, playlist 9, position 1: far.mp3"));
    EXPECT_EQ(entries(path(QStringLiteral("Projects"))), QStringList());
    window().unload();

    // The identity is moved elsewhere and reached only through a link named config.cfg, so the
    // loader reports it as a missing or damaged project file.
    writeFile(QStringLiteral("elsewhere/config.cfg"), bytesOf(card() + QStringLiteral("Config.cfg")));
    QFile::remove(card() + QStringLiteral("Config.cfg"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere/config.cfg")), card() + QStringLiteral("config.cfg")));
    import([&] { answerNextSiNo(SiNoAnswer::Yes, &seen); });
    EXPECT_EQ(seen.title, QStringLiteral("Project not loaded"));
    EXPECT_EQ(seen.text, QStringLiteral("Missing or damaged project file: 'config.cfg'\n") +
                             LeggiStringaLingua("9011443", {QStringLiteral("'config.cfg'")}));
    EXPECT_EQ(entries(path(QStringLiteral("Projects"))), QStringList());
}

// What the import could not take is told before the project opens: a card
// name that cannot name a folder (shortened), and the rows without audio.
TEST_F(CardImportWindowTest, WhatTheImportCouldNotTakeIsToldBeforeTheProjectOpens)
{
    // The name is 6 + 100,000 characters and starts with parent-folder steps; the prompt must
    // shorten it to at most 100, and the report must stay under 1000 characters.
    const QString hostile = QStringLiteral("../../") + QString(100'000, QLatin1Char('n'));
    cardHolds(hostile);
    {
        ProjectDatabase db;
        ASSERT_TRUE(db.open(card() + QStringLiteral("playlist.mdb")).isOk());
        ASSERT_TRUE(db.insertRow(DbTable::List, {{"Pos", 1}, {"FileName", "intro.mp3"}, {"FilePath", "C:\\M\\"},
                                                 {"Alias", "P01-009.mp3"}, {"NPlaylist", 1}})
                        .isOk());
    }
    QString proposed;
    SiNoSeen seen;
    import([&] {
        answerPrompt({QStringLiteral("Safe")}, false, &proposed);
        // The prompt comes before the report, so its answer is queued first; the report names the
        // chosen "Safe" and the row whose alias P01-009.mp3 has no audio.
        answerNextSiNo(SiNoAnswer::Yes, &seen);
    });
    EXPECT_LE(proposed.size(), 100); // the box gets the card's name shortened
    EXPECT_EQ(seen.title, QStringLiteral("Import from memory card"));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("\"Safe\""))) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(QStringLiteral("playlist 1, position 1: intro.mp3"))) << seen.text.toStdString();
    EXPECT_LT(seen.text.size(), 1000);
    EXPECT_TRUE(config().isVisible());
    EXPECT_EQ(state().project.ProjectName, QStringLiteral("Safe"));
    EXPECT_EQ(pendingModalActions(), 0);
}

} // namespace
