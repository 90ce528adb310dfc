#include "playlists/PlaylistSaveWindow.h"
#include "shell/Language.h"
#include "shell/windows/Style.h"
#include "shell/windows/frmProgress.h"
#include "shell/windows/frmSiNo.h"
#include "tests/playlists/PlaylistSaveTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/WindowHelpers.h"

#include <QLabel>
#include <cerrno>

namespace {

class PlaylistSaveWindowTest : public PlaylistSaveTest {
protected:
    void SetUp() override
    {
        PlaylistSaveTest::SetUp();
        m_window.show();
    }
    void TearDown() override
    {
        m_window.unload();
        PlaylistSaveTest::TearDown();
    }
    // Every save here writes a list per playlist (mode 5) through the same window and busy flag,
    // so a call made while one is running can be turned away.
    bool runSave()
    {
        return runPlaylistSave(m_window, m_busy, m_editor, WorkingCopy(project(), EditorDatabase::Playlist),
                               {project(), perPlaylist()});
    }

    StandInWindow m_window; // stands in for the playlist editor
    bool m_busy = false;    // and this for its busy flag
};

TEST_F(PlaylistSaveWindowTest, TheEditorTakesNoInputWhileTheSaveAsks)
{
    entry(1, 1, QStringLiteral("a.mp3"), mp3(QStringLiteral("a.mp3")));
    openEditor();
    bool enabledDuringQuestion = true, runningDuringQuestion = false, secondSaveStarted = true;
    QString questionTitle, questionText;
    // This runs while the copy question is on screen. It records the window's state, tries a
    // second save, reads the question, then answers Yes so that the first save goes on.
    whenModalShows([&] {
        enabledDuringQuestion = m_window.widget()->isEnabled();
        runningDuringQuestion = m_busy;
        secondSaveStarted = runSave();
        frmSiNo& f = frmSiNo::instance();
        questionTitle = f.widget()->windowTitle();
        questionText = wholeText(f.control<QLabel>(QStringLiteral("lblNota")));
        click(f, QStringLiteral("cmdSi"));
    });

    EXPECT_TRUE(runSave());

    EXPECT_FALSE(enabledDuringQuestion);
    EXPECT_TRUE(runningDuringQuestion);
    EXPECT_FALSE(secondSaveStarted);
    EXPECT_EQ(questionTitle, LeggiStringaLingua("0050019"));
    EXPECT_EQ(questionText, LeggiStringaLingua("0050020") + QLatin1Char('\n') + LeggiStringaLingua("0050023"));
    EXPECT_EQ(mp3files::tagOf(projectFile(QStringLiteral("a.mp3"))), "a.mp3");
    EXPECT_FALSE(m_busy);
    EXPECT_FALSE(frmProgress::instance().isLoaded());
    EXPECT_EQ(pendingModalActions(), 0);
}

TEST_F(PlaylistSaveWindowTest, AFailureIsShownAndTheEditorGoesOn)
{
    entry(1, 1, QStringLiteral("a.mp3"), mp3(QStringLiteral("a.mp3")));
    openEditor();
    // Any rename onto an .mdb file fails with EIO, so the save cannot replace the master. The copy
    // question gets No, and the error notice gets Yes and is recorded.
    failRenamesOnto(".mdb", EIO);
    answerNextSiNo(SiNoAnswer::No);
    SiNoSeen notice;
    answerNextSiNo(SiNoAnswer::Yes, &notice);

    EXPECT_FALSE(runSave());

    EXPECT_EQ(notice.title, LeggiStringaLingua("0050080"));
    EXPECT_TRUE(notice.text.startsWith(LeggiStringaLingua("0050087") + QStringLiteral("\nN\u00B0:")));
    EXPECT_EQ(notice.color, colorFromValue(frmSiNo::kErrorColour));
    EXPECT_TRUE(m_window.widget()->isEnabled());
    EXPECT_TRUE(m_editor.isOpen());
    EXPECT_TRUE(QFileInfo::exists(project(QStringLiteral("tmpPlaylist.mdb"))));
    EXPECT_FALSE(frmProgress::instance().isLoaded());
}

TEST_F(PlaylistSaveWindowTest, WhatWasLeftUndoneIsToldAfterASave)
{
    // The row points at the music folder, but no gone.mp3 is ever written there, so the save
    // leaves that file undone and lists it afterwards.
    entry(1, 1, QStringLiteral("gone.mp3"), music());
    openEditor();
    answerNextSiNo(SiNoAnswer::Yes);
    SiNoSeen notice;
    answerNextSiNo(SiNoAnswer::Yes, &notice);

    EXPECT_TRUE(runSave());

    EXPECT_EQ(notice.title, LeggiStringaLingua("0050089"));
    EXPECT_TRUE(notice.text.contains(QStringLiteral("gone.mp3")));
}

TEST_F(PlaylistSaveWindowTest, TheReportIsWrittenAndOpenedOrItsFailureTold)
{
    entry(1, 1, QStringLiteral("a.mp3"), music());
    openEditor();
    showPlaylistReport(m_editor, project(), perPlaylist());
    ASSERT_EQ(m_fake->opened.size(), 1);
    EXPECT_EQ(m_fake->opened.first(), project(QStringLiteral("Playlist.htm")));
    EXPECT_TRUE(reportBody().contains(QStringLiteral("a.mp3<BR>")));

    // When every write fails for lack of space, the report is not written, so nothing more is
    // opened and an error notice is shown instead.
    setWriteFaultForTests([](const QString&) { return ENOSPC; });
    SiNoSeen notice;
    answerNextSiNo(SiNoAnswer::Yes, &notice);
    showPlaylistReport(m_editor, project(), perPlaylist());
    EXPECT_EQ(m_fake->opened.size(), 1);
    EXPECT_TRUE(notice.text.startsWith(LeggiStringaLingua("0050083")));
}

} // namespace
