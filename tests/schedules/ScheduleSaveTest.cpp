#include "schedules/ScheduleFiles.h"
#include "schedules/ScheduleSave.h"
#include "shell/SafeWrite.h"
#include "tests/schedules/ScheduleTestSupport.h"

#include <cerrno>

namespace {

class ScheduleSaveTest : public ScheduleTest {
protected:
    // Segments created in the order A (00:05, a1 a2), B (00:01, b1), C (00:03,
    // no spot), D (00:02, a1 again: the same file as A's first spot).
    void makeFixture()
    {
        a = segment(0, 5);
        b = segment(0, 1);
        c = segment(0, 3);
        d = segment(0, 2);
        spot(a, 1, "a1.mp3", "/music/");
        spot(b, 1, "b1.mp3", "/music/");
        spot(a, 2, "a2.mp3", "/music/");
        spot(d, 1, "a1.mp3", "/music/");
    }
    // "file@segment:pos=alias" of every spot in (segment, position) order.
    QStringList aliases()
    {
        QList<SpotRow> rows;
        QStringList out;
        for (qint64 seg : {a, b, c, d}) {
            EXPECT_TRUE(store.spotsOf(seg, &rows).isOk());
            for (const SpotRow& r : rows)
                out << QStringLiteral("%1:%2=%3").arg(seg).arg(r.pos).arg(r.alias);
        }
        return out;
    }
    QByteArray palin() { return readFile(QStringLiteral("Projects/Demo/PALIN.TXT")); }

    qint64 a = 0, b = 0, c = 0, d = 0;
};

TEST_F(ScheduleSaveTest, CardNamesAndPalinFileForSegmentsMadeOutOfTimeOrder)
{
    makeFixture();
    for (int pass = 0; pass < 2; ++pass) { // saving again without changes gives the same
        ASSERT_TRUE(giveSpotCardNames(db).isOk());
        EXPECT_EQ(aliases(), (QStringList{QStringLiteral("%1:1=F0-0011.mp3").arg(a),
                                          QStringLiteral("%1:2=F0-0012.mp3").arg(a),
                                          QStringLiteral("%1:1=F0-0021.mp3").arg(b),
                                          QStringLiteral("%1:1=F0-0031.mp3").arg(d)}));
        int spots = 0;
        ASSERT_TRUE(writePalinFile(db, projectFolder(), &spots).isOk());
        EXPECT_EQ(spots, 4);
        EXPECT_EQ(palin(), QByteArray("00:05\tF0-0011\t\tF0-0012\t\r\n00:01\tF0-0021\t\r\n00:02\tF0-0031\t\r\n"));
    }
}

TEST_F(ScheduleSaveTest, PalinFileIsWrittenFreshAndAFailedWriteKeepsTheOldOne)
{
    writeFile(QStringLiteral("Projects/Demo/palin.txt"), QByteArray(300, 'x'));
    segment(0, 1); // no spots: an empty file
    ASSERT_TRUE(writePalinFile(db, projectFolder()).isOk());
    EXPECT_TRUE(palin().isEmpty());
    EXPECT_FALSE(QFile::exists(projectFile("palin.txt")));

    makeFixture();
    ASSERT_TRUE(giveSpotCardNames(db).isOk());
    setWriteFaultForTests([](const QString&) { return ENOSPC; });
    const OpResult full = writePalinFile(db, projectFolder());
    setWriteFaultForTests({});
    EXPECT_EQ(full.errorNumber, ENOSPC);
    EXPECT_TRUE(palin().isEmpty());
    EXPECT_TRUE(writePalinFile(db, QString()).isFailed());
}

} // namespace
