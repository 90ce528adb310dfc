/*
 * Checks playlist import in two steps. importListLines turns raw list bytes into entry lines.
 * importCandidates reads a list file and resolves each line into a FileToAdd holding a folder and
 * a file name. The last test passes those candidates to CurrentPlaylist::addFiles, which decides
 * which files actually join playlist 2. ImportTest adds two helpers to the PlaylistsTest fixture:
 * one writes a list file, the other flattens candidates into strings that compare easily.
 */
#include "playlists/PlaylistImport.h"
#include "tests/playlists/PlaylistTestSupport.h"

namespace {

class ImportTest : public PlaylistsTest {
protected:
    // Writes the bytes through writeFile and returns path(rel) for the same name, so a test builds
    // a list file and gets its path in one call.
    QString list(const QString& rel, const QByteArray& bytes) const
    {
        writeFile(rel, bytes);
        return path(rel);
    }

    // Joins folder and file name with '|' so a whole candidate list compares as one QStringList,
    // e.g. folder "/x/lists/" and fileName "bare.mp3" give "/x/lists/|bare.mp3".
    static QStringList described(const QList<FileToAdd>& files)
    {
        QStringList d;
        for (const FileToAdd& f : files)
            d << f.folder + QLatin1Char('|') + f.fileName;
        return d;
    }
};

TEST_F(ImportTest, LinesOfEveryLineEndStyle)
{
    // Every style must yield these same three lines. Surrounding whitespace is trimmed and blank
    // lines vanish. #EXTM3U and #EXTINF:… lines are dropped, while a bare lowercase #extinf is
    // kept as an entry.
    const QStringList expected = {QStringLiteral("a.mp3"), QStringLiteral("b c.mp3"), QStringLiteral("#extinf")};
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"CR LF", "a.mp3\r\n  b c.mp3 \r\n#EXTINF:12,Title\r\n#extinf\r\n"},
        {"LF", "#EXTM3U\na.mp3\n\n\tb c.mp3\n#extinf"},
        {"CR", "a.mp3\r#EXTINF:1,x\rb c.mp3\r\r#extinf\r"},
        {"BOM and mixed", "\xEF\xBB\xBF" "a.mp3\r\nb c.mp3\n#extinf\r"},
    };
    // The CR case also covers an empty line between two CRs, and the LF case a last line with no
    // line end.
    for (const auto& c : cases)
        EXPECT_EQ(importListLines(c.bytes), expected) << c.name;
    // A list saved on Windows in its own code page.
    EXPECT_EQ(importListLines("caff\xE8.mp3\r\n"), QStringList({QStringLiteral("caff\u00e8.mp3")}));
}

TEST_F(ImportTest, CandidatesResolveAgainstTheListFolderAndSkipMissingFiles)
{
    const QString music = mp3(QStringLiteral("music"), QStringLiteral("abs.mp3"), accepted());
    const QString lists = mp3(QStringLiteral("lists"), QStringLiteral("bare.mp3"), accepted());
    mp3(QStringLiteral("lists/sub"), QStringLiteral("rel.mp3"), accepted());
    mp3(QStringLiteral("lists/sub"), QStringLiteral("Win.mp3"), accepted());
    // Each line tests one rule. Spaces around the absolute path are trimmed and relative paths
    // resolve against the list's own folder. ./ and .. are collapsed, and a backslash works as a
    // separator while win.MP3 still finds Win.mp3. missing.mp3 and the folder sub are skipped, but
    // the repeated bare.mp3 stays.
    const QByteArray text = "#EXTM3U\n"
                            "#EXTINF:3,Absolute\n"
                            "  " + music.toUtf8() + "/abs.mp3  \n"
                            "bare.mp3\n"
                            "sub/rel.mp3\n"
                            "./sub/../bare.mp3\n"
                            "sub\\win.MP3\n"
                            "missing.mp3\n"
                            "sub\n"
                            "bare.mp3\n";
    QList<FileToAdd> files;
    ASSERT_TRUE(importCandidates(list(QStringLiteral("lists/list.m3u"), text), &files).isOk());
    // Folders come back ending in a slash, names come back spelled as on disk, and entries stay in
    // list order with duplicates included.
    EXPECT_EQ(described(files), QStringList({
                                    music + QStringLiteral("/|abs.mp3"),
                                    lists + QStringLiteral("/|bare.mp3"),
                                    lists + QStringLiteral("/sub/|rel.mp3"),
                                    lists + QStringLiteral("/|bare.mp3"),
                                    lists + QStringLiteral("/sub/|Win.mp3"),
                                    lists + QStringLiteral("/|bare.mp3"),
                                }));

    // A list file that does not exist fails and leaves the output empty, even though it held six
    // candidates before the call.
    EXPECT_TRUE(importCandidates(path(QStringLiteral("lists/none.txt")), &files).isFailed());
    EXPECT_TRUE(files.isEmpty());
}

TEST_F(ImportTest, AcceptedFilesJoinThePlaylistInListOrder)
{
    mp3(QStringLiteral("lists"), QStringLiteral("1.mp3"), accepted());
    mp3(QStringLiteral("lists"), QStringLiteral("2.mp3"), header(0xFB, 0x10)); // 32 kbit/s
    mp3(QStringLiteral("lists"), QStringLiteral("3.mp3"), at48000Hz());
    mp3(QStringLiteral("lists"), QStringLiteral("4.txt"), notMp3());
    mp3(QStringLiteral("lists"), QStringLiteral("5.mp3"), accepted());
    QList<FileToAdd> files;
    // importCandidates keeps all six lines because every file exists; only addFiles later weeds
    // out files by their content.
    ASSERT_TRUE(importCandidates(list(QStringLiteral("lists/l.txt"), "5.mp3\r\n1.mp3\r\n2.mp3\r\n3.mp3\r\n4.txt\r\n1.mp3\r\n"),
                                 &files)
                    .isOk());
    ASSERT_EQ(files.size(), 6);

    ProjectDatabase db;
    ASSERT_TRUE(db.open(m_master).isOk());
    CurrentPlaylist playlist(db);
    ASSERT_TRUE(playlist.load(2).isOk());
    AddOutcome outcome;
    ASSERT_TRUE(playlist.addFiles(files, {}, &outcome).isOk());
    // Only 5.mp3 and both 1.mp3 lines join, numbered 1 to 3 in list order, so 2.mp3, 3.mp3 and
    // 4.txt are refused without leaving gaps in the numbering.
    EXPECT_EQ(entries(db, 2), (QList<QPair<QString, int>>({{QStringLiteral("5.mp3"), 1}, {QStringLiteral("1.mp3"), 2}, {QStringLiteral("1.mp3"), 3}})));
}

} // namespace
