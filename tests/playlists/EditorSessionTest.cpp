/*
 * Tests PlaylistEditorSession without a window. open copies the project's playlist.mdb into a
 * working copy for a player type and mode, current is the playlist under edit, select turns a
 * selector entry into a playlist number, and close drops the copy. inputCode and inputBox are
 * checked at the end.
 */
#include "playlists/PlaylistEditorSession.h"
#include "tests/playlists/PlaylistTestSupport.h"

#include <QFileInfo>

namespace {

class EditorSessionTest : public PlaylistsTest {
protected:
    // Given to open to make each entry's text, so entries read as their key in angle brackets.
    static QString keyText(const QString& key) { return QLatin1Char('<') + key + QLatin1Char('>'); }
};

// The edits touch only the copy: after close the master keeps its bytes, and it is the only file
// left.
TEST_F(EditorSessionTest, CloseWithoutSaveLeavesTheMasterAsItWasAndNoCopyBehind)
{
    fillMaster(1, 3);
    const QByteArray before = readFile(QStringLiteral("project/playlist.mdb"));
    PlaylistEditorSession session;
    ASSERT_TRUE(session.open(m_project, 4, 4).isOk());
    EXPECT_TRUE(QFileInfo(session.workingCopyPath()).isFile());
    EXPECT_EQ(session.current().number(), 1);
    EXPECT_EQ(session.current().count(), 3);
    ASSERT_TRUE(session.current().moveDown().isOk());
    ASSERT_TRUE(session.current().clear().isOk());
    session.close();
    EXPECT_EQ(readFile(QStringLiteral("project/playlist.mdb")), before);
    EXPECT_EQ(folderEntries(m_project), QStringList{QStringLiteral("playlist.mdb")});
}

// Type 4 mode 2 is refused as an unknown kind, and a progress callback answering false cancels the
// copy. A missing master fails, and so does one not in the expected form. None of these leaves a
// session open or a copy behind.
TEST_F(EditorSessionTest, NothingOpensWithoutAGoodMasterOrAKnownKind)
{
    PlaylistEditorSession session;
    const OpResult unknown = session.open(m_project, 4, 2);
    EXPECT_EQ(unknown.errorNumber, kUnsupportedPlaylistKind);

    const OpResult stopped = session.open(m_project, 4, 5, [](const CopyProgress&) { return false; });
    EXPECT_TRUE(stopped.isCancelled());

    ASSERT_TRUE(QFile::remove(m_master));
    EXPECT_TRUE(session.open(m_project, 4, 5).isFailed());
    writeFile(QStringLiteral("project/playlist.mdb"), "Standard Jet DB, not ours");
    EXPECT_TRUE(session.open(m_project, 4, 5).isFailed());

    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(folderEntries(m_project), QStringList{QStringLiteral("playlist.mdb")});
}

// Type 3 modes 5 to 7 and type 4 give the entry plus one, so entry 7 gives playlist 8, while mode
// 8 gives the entry itself, so entry 0 gives playlist 0. Each open starts at entry 0. Type 2 mode
// 7 has no selector, edits playlist 1 and writes no per-playlist list.
TEST_F(EditorSessionTest, SelectorEntriesChooseThePlaylistNumber)
{
    PlaylistEditorSession session;
    const struct {
        int type, mode, entry, number;
    } cases[] = {
        {3, 5, 0, 1}, {3, 5, 7, 8}, {3, 7, 5, 6}, {3, 6, 6, 7}, {3, 8, 0, 0}, {3, 8, 6, 6}, {4, 5, 0, 1}, {4, 7, 6, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " mode " << c.mode << " entry " << c.entry);
        ASSERT_TRUE(session.open(m_project, c.type, c.mode, {}, keyText).isOk());
        EXPECT_EQ(session.selectedEntry(), 0);
        ASSERT_TRUE(session.select(c.entry).isOk());
        EXPECT_EQ(session.current().number(), c.number);
        EXPECT_EQ(session.exportKind().currentPlaylist, c.number);
        EXPECT_TRUE(session.exportKind().m3uPerPlaylist);
    }
    ASSERT_TRUE(session.open(m_project, 2, 7).isOk());
    EXPECT_TRUE(session.selectorEntries().isEmpty());
    EXPECT_EQ(session.current().number(), 1);
    EXPECT_FALSE(session.exportKind().m3uPerPlaylist);
}

// Mode 9 starts with no playlist and entry -1. B is added as number 1 and A as number 2, but
// entries sort by name, so entry 0 is A, which is playlist 2.
TEST_F(EditorSessionTest, NamedPlaylistsAreListedByNameAndNoneMeansNothingToAddTo)
{
    PlaylistEditorSession session;
    ASSERT_TRUE(session.open(m_project, 3, 9).isOk());
    EXPECT_TRUE(session.selectorEntries().isEmpty());
    EXPECT_EQ(session.selectedEntry(), -1);
    EXPECT_FALSE(session.current().hasPlaylist());

    bool taken = false;
    int number = 0;
    ASSERT_TRUE(addNamedPlaylist(session.db(), QStringLiteral("B"), &taken, &number).isOk());
    ASSERT_TRUE(addNamedPlaylist(session.db(), QStringLiteral("A"), &taken, &number).isOk());
    ASSERT_TRUE(session.reloadNamedPlaylists().isOk());
    EXPECT_EQ(session.selectorEntries(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(session.entryOfNumber(1), 1);
    ASSERT_TRUE(session.select(0).isOk());
    EXPECT_EQ(session.current().number(), 2);
    ASSERT_TRUE(session.select(1).isOk());
    EXPECT_EQ(session.current().number(), 1);
}

// Box 1 counts 1, box 2 counts 2 and box 3 counts 4, so boxes 1 and 3 give 5, and code 6 reads
// back as boxes 2 and 3.
TEST(InputBoxes, CodeAndBoxesMirrorEachOther)
{
    EXPECT_EQ(inputCode(true, false, true), 5);
    EXPECT_EQ(inputCode(false, false, false), 0);
    EXPECT_EQ(inputCode(true, true, true), 7);
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(inputCode(inputBox(code, 1), inputBox(code, 2), inputBox(code, 3)), code);
    EXPECT_FALSE(inputBox(6, 1));
    EXPECT_TRUE(inputBox(6, 2));
    EXPECT_TRUE(inputBox(6, 3));
}

} // namespace
