/*
 * Tests how playlist rows become card names and the lines of device list files, and how those
 * lists are written into a folder. playlistCardNames maps each row id to a name, which
 * singleDeviceLists and numberedDeviceLists take along with the rows. namedDeviceLists groups rows
 * by list name. deviceListBytes makes the bytes of one list, and writeDeviceLists puts a set of
 * lists into a folder, where setWriteFaultForTests can make chosen paths fail.
 */
#include "playlists/CardNames.h"
#include "playlists/DeviceLists.h"
#include "shell/SafeWrite.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Arguments follow PlaylistRow's order: id, playlist, position, file name, folder, list name.
// Every row lies in /music/ unless another folder is given.
PlaylistRow entry(qint64 id, int playlist, int pos, const char* name, const char* folder = "/music/",
                  const char* listName = "")
{
    return {id, playlist, pos, QString::fromUtf8(name), QString::fromUtf8(folder), QString::fromUtf8(listName)};
}

// A card name is P, then the playlist in two digits, then the position in at least three: playlist
// 12 at position 7 gives P12-007.mp3, and position 1000 gives P03-1000.mp3 rather than being cut.
// A file is its folder plus its name, with case kept, and each of its rows takes its first row's
// name, so row 7 in playlist 3 repeats P01-002 from row 3.
TEST(CardNamesTest, OneNamePerDistinctFileFromItsFirstRow)
{
    const QList<PlaylistRow> rows = {
        entry(1, 0, 12, "zero.mp3"),          // the default playlist of player mode 8
        entry(2, 1, 1, "a.mp3"),
        entry(3, 1, 2, "b.mp3"),
        entry(4, 1, 3, "a.mp3"),              // the same file twice in one playlist
        entry(5, 1, 4, "a.mp3", "/other/"),   // same name, other folder: another file
        entry(6, 1, 5, "A.mp3"),              // other letters: another file here
        entry(7, 3, 1, "b.mp3"),              // in a later playlist
        entry(8, 3, 1000, "late.mp3"),
        entry(9, 12, 7, "twelve.mp3"),
    };
    const QHash<qint64, QString> names = playlistCardNames(rows, false);
    const QList<QPair<qint64, const char*>> expected = {
        {1, "P00-012.mp3"}, {2, "P01-001.mp3"}, {3, "P01-002.mp3"}, {4, "P01-001.mp3"}, {5, "P01-004.mp3"},
        {6, "P01-005.mp3"}, {7, "P01-002.mp3"}, {8, "P03-1000.mp3"}, {9, "P12-007.mp3"},
    };
    for (const auto& [id, name] : expected)
        EXPECT_EQ(names.value(id), QString::fromLatin1(name)) << id;

    // With true a row keeps its own file name, still one name per distinct file.
    const QHash<qint64, QString> named = playlistCardNames(rows, true);
    EXPECT_EQ(named.value(4), QStringLiteral("a.mp3"));
    EXPECT_EQ(named.value(6), QStringLiteral("A.mp3"));
}

// Different files clash when their names match apart from case. Rows 1 and 2 are one file, and
// c.mp3 clashes with nothing, so a single group comes back, each member given as folder plus name.
TEST(CardNamesTest, NamedPlaylistsReportDifferentFilesSharingACardName)
{
    const QList<PlaylistRow> rows = {entry(1, 1, 1, "a.mp3"), entry(2, 2, 1, "a.mp3"), entry(3, 2, 2, "A.MP3", "/b/"),
                                     entry(4, 1, 2, "c.mp3")};
    EXPECT_EQ(filesSharingACardName(rows), (QList<QStringList>{{QStringLiteral("/music/a.mp3"), QStringLiteral("/b/A.MP3")}}));
}

TEST(DeviceListsTest, LineForms)
{
    struct Case {
        QString line;
        const char* expected;
    };
    const QList<Case> cases = {
        {cardListLine(QStringLiteral("P01-003.mp3")), "P01-003"},
        {cardListLine(QStringLiteral("P00-012.mp3")), "P00-012"},
        {namedListLine(QStringLiteral("song.mp3")), "song"},
        {namedListLine(QStringLiteral("a.mp3.b.mp3")), "a.b"},
        {namedListLine(QStringLiteral("SONG.MP3")), "SONG.MP3"},
        {localListLine(QStringLiteral("/music/"), QStringLiteral("a.mp3")), "/music/a.mp3"},
        {localListLine(QStringLiteral("/music"), QStringLiteral("a.mp3")), "/music/a.mp3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.line, QString::fromUtf8(c.expected));
}

TEST(DeviceListsTest, ListsOfEachKind)
{
    const QList<PlaylistRow> rows = {entry(1, 1, 1, "a.mp3"), entry(2, 1, 2, "b.mp3", "/proj/"),
                                     entry(3, 3, 1, "a.mp3")};
    const QHash<qint64, QString> names = playlistCardNames(rows, false);

    // Single lists hold every row of every playlist in row order. With {2} as the third argument,
    // row 2 shows in the local list by its bare name, while the /music/ rows keep their folder.
    EXPECT_EQ(singleDeviceLists(rows, names, {2}),
              (QList<DeviceList>{
                  {QStringLiteral("PLAYLIST.TXT"), {"P01-001", "P01-002", "P01-001"}},
                  {QStringLiteral("PLAYLIST.M3U"), {"P01-001", "P01-002", "P01-001"}},
                  {QStringLiteral("PLAYLIST_LOCAL_.M3U"), {"/music/a.mp3", "b.mp3", "/music/a.mp3"}},
              }));
    EXPECT_EQ(singleDeviceLists({}, {}, {}).size(), 3);
    EXPECT_TRUE(singleDeviceLists({}, {}, {}).first().lines.isEmpty());

    // Each playlist that has rows gets one card list and one local list, and the local one carries
    // full paths such as /proj/b.mp3.
    EXPECT_EQ(numberedDeviceLists(rows, names),
              (QList<DeviceList>{
                  {QStringLiteral("1.m3u"), {"P01-001", "P01-002"}},
                  {QStringLiteral("1_LOCAL_.m3u"), {"/music/a.mp3", "/proj/b.mp3"}},
                  {QStringLiteral("3.m3u"), {"P01-001"}},
                  {QStringLiteral("3_LOCAL_.m3u"), {"/music/a.mp3"}},
              }));

    // By name, then position; names in other letters share one list.
    const QList<PlaylistRow> named = {entry(1, 2, 1, "x.mp3", "/m/", "Jazz"), entry(2, 5, 1, "y.mp3", "/m/", "jazz"),
                                      entry(3, 1, 1, "z.mp3", "/m/", "Rock"), entry(4, 4, 1, "w.mp3", "/m/", "a/b"),
                                      entry(5, 6, 1, "v.mp3", "/m/", "Tmp_LOCAL_")};
    QStringList unusable;
    // Jazz and jazz merge into one list named Jazz. A name with a slash, or one ending in _LOCAL_,
    // makes no list and is handed back in unusable.
    EXPECT_EQ(namedDeviceLists(named, &unusable),
              (QList<DeviceList>{{QStringLiteral("Jazz.m3u"), {"x", "y"}}, {QStringLiteral("Rock.m3u"), {"z"}}}));
    EXPECT_EQ(unusable, (QStringList{QStringLiteral("a/b"), QStringLiteral("Tmp_LOCAL_")}));

    // Each line is written as UTF-8 followed by CR LF, the last line too, so è gives the bytes C3
    // A8. The list's name is not written, and a list without lines gives no bytes.
    EXPECT_EQ(deviceListBytes({QStringLiteral("x"), {QStringLiteral("\u00e8"), QStringLiteral("b")}}),
              QByteArray("\xc3\xa8\r\nb\r\n"));
    EXPECT_EQ(deviceListBytes({QStringLiteral("x"), {}}), QByteArray());
}

class WriteDeviceListsTest : public ::testing::Test {
protected:
    void TearDown() override { setWriteFaultForTests({}); }
    QString p(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(p(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const { return bytesOf(p(name)); }
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QTemporaryDir m_dir;
};

// With true, old .m3u lists of any spelling that are not among the new ones are removed (1.M3U,
// 2.m3u and PLAYLIST.M3U here), while other files stay. The rewritten 1.m3u holds only its new
// line, with none of the longer old text after it.
TEST_F(WriteDeviceListsTest, ListsReplaceTheOldOnesWhole)
{
    write(QStringLiteral("1.m3u"), "a much longer old list that must not survive at its end\r\n");
    write(QStringLiteral("1.M3U"), "old\r\n");                 // the same name on a card
    write(QStringLiteral("2.m3u"), "old\r\n");                 // a playlist emptied since
    write(QStringLiteral("PLAYLIST.M3U"), "old\r\n");          // an earlier kind's list
    write(QStringLiteral("PLAYLIST.TXT"), "kept\r\n");
    write(QStringLiteral("notes.txt"), "kept");

    ASSERT_TRUE(writeDeviceLists(m_dir.path(), {{QStringLiteral("1.m3u"), {"P01-001"}}}, true).isOk());

    EXPECT_EQ(entries(), (QStringList{"1.m3u", "PLAYLIST.TXT", "notes.txt"}));
    EXPECT_EQ(read(QStringLiteral("1.m3u")), "P01-001\r\n");

    // The single lists leave other lists alone, but not other spellings of their own.
    write(QStringLiteral("playlist.txt"), "old\r\n");
    // With false, only other spellings of the written names go. A list without lines still leaves
    // an empty file behind.
    ASSERT_TRUE(writeDeviceLists(m_dir.path(), {{QStringLiteral("PLAYLIST.TXT"), {}}}, false).isOk());
    EXPECT_EQ(entries(), (QStringList{"1.m3u", "PLAYLIST.TXT", "notes.txt"}));
    EXPECT_EQ(read(QStringLiteral("PLAYLIST.TXT")), "");
}

TEST_F(WriteDeviceListsTest, AFailedWriteKeepsTheOldListAndNamesIt)
{
    write(QStringLiteral("1.m3u"), "old 1\r\n");
    write(QStringLiteral("3.m3u"), "old 3\r\n");
    // The hook returns the errno a path should fail with, or 0 to let its write go on; here only
    // 3.m3u fails.
    setWriteFaultForTests([](const QString& path) { return path.endsWith(QLatin1String("/3.m3u")) ? ENOSPC : 0; });

    const OpResult r = writeDeviceLists(
        m_dir.path(), {{QStringLiteral("1.m3u"), {"P01-001"}}, {QStringLiteral("3.m3u"), {"P03-001"}}}, true);

    EXPECT_TRUE(r.isFailed());
    EXPECT_EQ(r.errorNumber, ENOSPC);
    EXPECT_TRUE(r.message.contains(QLatin1String("3.m3u")));
    EXPECT_EQ(read(QStringLiteral("3.m3u")), "old 3\r\n");
    // No temporary file is left beside the two lists.
    EXPECT_EQ(entries(), (QStringList{"1.m3u", "3.m3u"}));
}

} // namespace
