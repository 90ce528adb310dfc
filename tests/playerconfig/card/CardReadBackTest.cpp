#include "playerconfig/CardReadBack.h"
#include "tests/playerconfig/card/CardTestSupport.h"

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

TEST_F(CardReadBackTest, RowsWhoseOwnFileIsMissingNameTheirCardNamedFile)
{
    const QString elsewhere = QStringLiteral("C:\\Music\\");
    const QString here = project() + QLatin1Char('/');
    const QString musicFolder = music() + QLatin1Char('/');
    song(QStringLiteral("kept.mp3"));
    put(QStringLiteral("p01-001.MP3"), "a card formatted elsewhere");
    put(QStringLiteral("P01-002.mp3"), "a card file of a row that has its own");
    writeFile(QStringLiteral("Projects/x.mp3"), "outside the project");
    QDir().mkpath(here + QStringLiteral("P01-006.mp3"));
    put(QStringLiteral("F0-0011.mp3"), "spot");
    database(QStringLiteral("playlist.mdb"), {{QStringLiteral("P01-001.mp3"), QStringLiteral("a.mp3"), elsewhere},
                                              {QStringLiteral("P01-002.mp3"), QStringLiteral("kept.mp3"), {}},
                                              {QStringLiteral("P01-003.mp3"), QStringLiteral("gone.mp3"), elsewhere},
                                              {QStringLiteral("../x.mp3"), QStringLiteral("x.mp3"), elsewhere},
                                              {QString(), QStringLiteral("new.mp3"), elsewhere},
                                              {QStringLiteral("P01-006.mp3"), QStringLiteral("dir.mp3"), elsewhere}});
    database(QStringLiteral("scheduler.mdb"), {{QStringLiteral("F0-0011.mp3"), QStringLiteral("jingle.mp3"), elsewhere}});

    int yields = 0;
    const CardReadBackReport report = pointRowsAtCardFiles(project(), [&] { ++yields; });
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(report.repointed, 2);
    EXPECT_EQ(yields, 7);
    EXPECT_EQ(rowsOf(QStringLiteral("playlist.mdb")),
              (QStringList{"p01-001.MP3 @ " + here, "kept.mp3 @ " + musicFolder, "gone.mp3 @ " + elsewhere,
                           "x.mp3 @ " + elsewhere, "new.mp3 @ " + elsewhere, "dir.mp3 @ " + elsewhere}));
    EXPECT_EQ(rowsOf(QStringLiteral("scheduler.mdb")), QStringList{"F0-0011.mp3 @ " + here});

    // Rows read back have their own file from then on: a second run changes nothing.
    EXPECT_EQ(pointRowsAtCardFiles(project()).repointed, 0);
}

TEST_F(CardReadBackTest, ADatabaseThatIsNotOursIsLeftAsItIsAndTheOtherIsStillReadBack)
{
    put(QStringLiteral("SCHEDULER.MDB"), QByteArray("Standard Jet DB").rightJustified(200, '\0'));
    const QByteArray before = bytesOf(project() + QStringLiteral("/SCHEDULER.MDB"));
    put(QStringLiteral("P01-001.mp3"), "audio");
    database(QStringLiteral("playlist.mdb"), {{QStringLiteral("P01-001.mp3"), QStringLiteral("a.mp3"), QStringLiteral("/gone/")}});

    const CardReadBackReport report = pointRowsAtCardFiles(project());
    ASSERT_EQ(report.failures.size(), 1);
    EXPECT_EQ(report.failures[0].database, project() + QStringLiteral("/SCHEDULER.MDB"));
    EXPECT_EQ(report.failures[0].result.errorNumber, DbError::NotADatabase);
    EXPECT_EQ(bytesOf(project() + QStringLiteral("/SCHEDULER.MDB")), before);
    EXPECT_EQ(report.repointed, 1);

    // No project folder: nothing is looked at (an empty folder would be the root).
    EXPECT_TRUE(pointRowsAtCardFiles(QString()).ok());
}

} // namespace
