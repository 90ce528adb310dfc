/*
 * Drives the playlist editor window through Save and Report. SetUp copies the resources, picks
 * English, sets player type 4 mode 5, and fills the master with two files in playlist 1 and g1 in
 * playlist 3. It then opens the editor over a Caller and hides the Caller, so a test can see it
 * shown again once the editor closes. TearDown clears the rename fault and unloads the Caller.
 */
#include "playlists/frmPlaylistEditor.h"
#include "projects/WorkingCopy.h"
#include "shell/Language.h"
#include "shell/windows/Builder.h"
#include "shell/windows/frmSiNo.h"
#include "tests/playlists/PlaylistTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/WindowHelpers.h"

#include <QTableView>
#include <cerrno>

namespace {

// The window the editor returns to.
class Caller final : public Form {
public:
    Caller() : Form(QStringLiteral("frmCaller")) {}

protected:
    void buildControls(Builder& b) override { b.window(QStringLiteral("Caller"), 3000, 2000); }
};

class EditorSaveTest : public PlaylistsTest {
protected:
    void SetUp() override
    {
        PlaylistsTest::SetUp();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        writeFile(QStringLiteral("TirkSoftware.ini"), "[Config]\r\n[Path]\r\n");
        state().project.PlayerType = 4;
        state().project.PlayerMode = 5;
        ProjectDatabase master;
        ASSERT_TRUE(master.open(m_master).isOk());
        fill(master, 1, 2);
        fill(master, 3, 1, QStringLiteral("g"));
        master.close();
        m_caller.show();
        ASSERT_TRUE(frmPlaylistEditor::Apri(&m_caller));
        m_caller.hide();
    }
    void TearDown() override
    {
        setCommitRenameFaultForTests({});
        m_caller.unload();
        PlaylistsTest::TearDown();
    }
    static frmPlaylistEditor& editor() { return frmPlaylistEditor::instance(); }
    QByteArray projectFile(const QString& name) const { return readFile(QStringLiteral("project/") + name); }

    Caller m_caller;
};

// Save waits on a yes/no question. While that question shows, the close box and a second Save are
// ignored and the editor stays loaded. Answering No lets the save finish: both lists are written,
// the working copy is gone, and g1's alias in the master becomes P03-001.mp3.
TEST_F(EditorSaveTest, SaveCommitsClosesTheEditorAndTakesNoInputMeanwhile)
{
    bool stillLoaded = false;
    // The handler runs once the next modal dialog, the save's question, is up.
    whenModalShows([&] {
        editor().widget()->close();           // the close box
        click(editor(), QStringLiteral("picSave")); // a second Save
        stillLoaded = editor().isLoaded();
        click(frmSiNo::instance(), QStringLiteral("cmdNo"));
    });

    click(editor(), QStringLiteral("picSave"));

    EXPECT_TRUE(stillLoaded);
    EXPECT_EQ(pendingModalActions(), 0);
    EXPECT_FALSE(editor().isLoaded());
    EXPECT_TRUE(m_caller.isVisible());
    EXPECT_EQ(projectFile(QStringLiteral("1.m3u")), "P01-001\r\nP01-002\r\n");
    EXPECT_EQ(projectFile(QStringLiteral("3.m3u")), "P03-001\r\n");
    EXPECT_FALSE(QFileInfo::exists(m_project + QStringLiteral("/tmpPlaylist.mdb")));
    ProjectDatabase master;
    ASSERT_TRUE(master.open(m_master).isOk());
    QVariant alias;
    ASSERT_TRUE(master.lookup(QStringLiteral("SELECT [Alias] FROM [List] WHERE [FileName]='g1'"), {}, &alias).isOk());
    EXPECT_EQ(alias.toString(), QStringLiteral("P03-001.mp3"));
}

// Playlist 1 is cleared, and then every commit rename fails with EIO. The first queued answer, No,
// goes to the save's question, and Yes goes to the failure notice. The editor stays usable with
// its empty grid, and the master keeps its bytes.
TEST_F(EditorSaveTest, AFailedSaveKeepsTheEditorOpenWithItsEdits)
{
    answerNextSiNo(SiNoAnswer::Yes);
    click(editor(), QStringLiteral("cmdRimuoviTuttiFile")); // playlist 1 cleared in the working copy
    const QByteArray master = projectFile(QStringLiteral("playlist.mdb"));
    setCommitRenameFaultForTests([](const QString&) { return EIO; });
    answerNextSiNo(SiNoAnswer::No);
    SiNoSeen notice;
    answerNextSiNo(SiNoAnswer::Yes, &notice);

    click(editor(), QStringLiteral("picSave"));

    EXPECT_TRUE(notice.text.startsWith(LeggiStringaLingua(QStringLiteral("0050087"))));
    ASSERT_TRUE(editor().isLoaded());
    EXPECT_TRUE(editor().widget()->isEnabled());
    EXPECT_TRUE(editor().control<QTableView>(QStringLiteral("grdPlaylist"))->isVisibleTo(editor().widget()));
    EXPECT_EQ(editor().control<QTableView>(QStringLiteral("grdPlaylist"))->model()->rowCount(), 0);
    EXPECT_EQ(projectFile(QStringLiteral("playlist.mdb")), master);

    // Saved again once the cause is gone, the edit reaches the project.
    setCommitRenameFaultForTests({});
    answerNextSiNo(SiNoAnswer::No);
    click(editor(), QStringLiteral("picSave"));
    EXPECT_FALSE(editor().isLoaded());
    // Playlist 1, left empty, ends with no 1.m3u at all.
    EXPECT_FALSE(QFileInfo::exists(m_project + QStringLiteral("/1.m3u")));
    EXPECT_EQ(projectFile(QStringLiteral("3.m3u")), "P03-001\r\n");
}

// Report writes Playlist.htm into the project, asks once to open it, and leaves the editor loaded.
TEST_F(EditorSaveTest, ReportWritesThePageAndOpensIt)
{
    click(editor(), QStringLiteral("picReport"));
    ASSERT_EQ(m_fake->opened.size(), 1);
    EXPECT_EQ(m_fake->opened.first(), m_project + QStringLiteral("/Playlist.htm"));
    EXPECT_TRUE(projectFile(QStringLiteral("Playlist.htm")).contains("g1<BR>"));
    EXPECT_TRUE(editor().isLoaded());
}

} // namespace
