#include "playerconfig/CardReadBack.h"
#include "tests/playerconfig/card/CardTestSupport.h"

#include "projects/RowFile.h"
#include "projects/RowSet.h"

namespace {

class CardReadBackTest : public CardTest {
protected:
    // "FileName @ FilePath" of every row of a project database, by ID.
    QStringList rowsOf(const QString& name) const
    {
        ProjectDatabase db;
        EXPECT_TRUE(db.open(project() + QLatin1Char('/') + name).isOk());
        RowSet rows;
        EXPECT_TRUE(rows.open(db, QStringLiteral("SELECT * FROM [List] ORDER BY [ID]")).isOk());
        QStringList out;
        for (int i = 0; i < rows.rowCount(); ++i)
            out << rows.value(i, QStringLiteral("FileName")).toString() + QStringLiteral(" @ ") +
                       rows.value(i, QStringLiteral("FilePath")).toString();
        return out;
    }
};

// Whatever the card's rows say about the computer that wrote it, each row
// names a file of the new project afterwards: its card file under the row's
// own name where that name is free, else under its card name.
TEST_F(CardReadBackTest, EveryRowNamesAFileOfTheProjectFolder)
{
    const QString elsewhere = QStringLiteral("C:\\Music\\");
    const QString here = project() + QLatin1Char('/');
    song(QStringLiteral("kept.mp3")); // a row's own file exists here too, with other audio
    for (const char* card : {"1.mp3", "2.mp3", "3.mp3", "5.mp3", "P01-001.mp3", "P01-002.mp3", "F0-0011.mp3",
                             "F0-0012.mp3"})
        put(QString::fromLatin1(card), QByteArray("card ") + card);
    put(QStringLiteral("6.MP3"), "card 6"); // a card formatted elsewhere
    writeFile(QStringLiteral("Projects/x.mp3"), "outside the project");
    put(kProjectFoldersFile, "/etc/\r\n"); // a list the card brought along
    database(QStringLiteral("inputcfg.mdb"),
             {{QStringLiteral("1.mp3"), QStringLiteral("2.mp3"), elsewhere, 1},     // song names that are
              {QStringLiteral("2.mp3"), QStringLiteral("1.mp3"), elsewhere, 2},     // other rows' card names
              {QStringLiteral("3.mp3"), QStringLiteral("door.mp3"), elsewhere, 3},  // renamed back
              {QStringLiteral("4.mp3"), QStringLiteral("gone.mp3"), elsewhere, 4},  // card file missing
              {QStringLiteral("5.mp3"), QStringLiteral("PALIN.TXT"), elsewhere, 5}, // never a list's name
              {QStringLiteral("6.mp3"), QStringLiteral("Upper.mp3"), elsewhere, 6},
              {QStringLiteral("../x.mp3"), QStringLiteral("x.mp3"), elsewhere, 7}});
    database(QStringLiteral("playlist.mdb"),
             {{QStringLiteral("P01-001.mp3"), QStringLiteral("door.mp3"), QStringLiteral("D:\\Other\\"), 1, 1}, // taken by input 3
              {QStringLiteral("P01-002.mp3"), QStringLiteral("kept.mp3"), {}, 2, 1},
              {QStringLiteral("P01-002.mp3"), QStringLiteral("kept.mp3"), {}, 3, 1}, // one file, two entries
              {QStringLiteral("P01-004.mp3"), QStringLiteral("shadow"), QStringLiteral("/etc/"), 4, 1},
              {QStringLiteral("P01-005.mp3"), QStringLiteral("../x.mp3"), QStringLiteral("/"), 5, 1},
              {QStringLiteral("P01-006.mp3"), QStringLiteral("a\0b.mp3"), QStringLiteral("/tmp/"), 6, 1}});
    database(QStringLiteral("scheduler.mdb"), {{QStringLiteral("F0-0011.mp3"), QStringLiteral("jingle.mp3"), elsewhere, 1},
                                               {QStringLiteral("F0-0012.mp3"), QStringLiteral("jingle.mp3"), elsewhere, 2}});

    int yields = 0;
    const CardReadBackReport report = readBackCardFiles(project(), [&] { ++yields; });
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(report.repointed, 15);
    EXPECT_EQ(yields, 15);
    EXPECT_EQ(rowsOf(QStringLiteral("inputcfg.mdb")),
              (QStringList{"1.mp3 @ " + here, "2.mp3 @ " + here, "door.mp3 @ " + here, "4.mp3 @ " + here,
                           "5.mp3 @ " + here, "Upper.mp3 @ " + here, " @ " + here}));
    EXPECT_EQ(rowsOf(QStringLiteral("playlist.mdb")),
              (QStringList{"P01-001.mp3 @ " + here, "kept.mp3 @ " + here, "kept.mp3 @ " + here, "P01-004.mp3 @ " + here,
                           "P01-005.mp3 @ " + here, "P01-006.mp3 @ " + here}));
    EXPECT_EQ(rowsOf(QStringLiteral("scheduler.mdb")), (QStringList{"jingle.mp3 @ " + here, "F0-0012.mp3 @ " + here}));
    EXPECT_EQ(bytesOf(here + QStringLiteral("door.mp3")), QByteArray("card 3.mp3"));
    EXPECT_EQ(bytesOf(here + QStringLiteral("kept.mp3")), QByteArray("card P01-002.mp3"));
    EXPECT_EQ(bytesOf(here + QStringLiteral("Upper.mp3")), QByteArray("card 6"));
    EXPECT_EQ(bytesOf(path(QStringLiteral("Projects/x.mp3"))), QByteArray("outside the project"));
    EXPECT_FALSE(QFile::exists(here + QStringLiteral("PALIN.TXT")));
    // The card's folders mean nothing here: the list holds this folder alone.
    EXPECT_EQ(projectFoldersSavedIn(project()), QStringList{here});
}

TEST_F(CardReadBackTest, ADatabaseThatIsNotOursIsLeftAsItIsAndTheOtherIsStillReadBack)
{
    put(QStringLiteral("SCHEDULER.MDB"), QByteArray("Standard Jet DB").rightJustified(200, '\0'));
    const QByteArray before = bytesOf(project() + QStringLiteral("/SCHEDULER.MDB"));
    put(QStringLiteral("P01-001.mp3"), "audio");
    database(QStringLiteral("playlist.mdb"), {{QStringLiteral("P01-001.mp3"), QStringLiteral("a.mp3"), QStringLiteral("/gone/")}});

    const CardReadBackReport report = readBackCardFiles(project());
    ASSERT_EQ(report.failures.size(), 1);
    EXPECT_EQ(report.failures[0].database, project() + QStringLiteral("/SCHEDULER.MDB"));
    EXPECT_EQ(report.failures[0].result.errorNumber, DbError::NotADatabase);
    EXPECT_EQ(bytesOf(project() + QStringLiteral("/SCHEDULER.MDB")), before);
    EXPECT_EQ(report.repointed, 1);

    // No project folder: nothing is looked at (an empty folder would be the root).
    EXPECT_TRUE(readBackCardFiles(QString()).ok());
}

} // namespace
