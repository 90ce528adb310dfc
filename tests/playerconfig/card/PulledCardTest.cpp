#include "playerconfig/card/CardErase.h"
#include "playerconfig/card/CardWrite.h"
#include "projects/CardImport.h"
#include "shell/TempFiles.h"
#include "tests/playerconfig/card/CardTestSupport.h"
#include "tests/support/Mounts.h"
#include "tests/support/Mp3Files.h"

namespace {

// A card that is a file system of its own: a tmpfs shown at the card folder
// through a bind mount. Cutting the bind off during a write is what a pulled
// card does to the program (the mount point folder stays, the writes in
// flight go on into the cut-off file system); binding it again is putting
// the card back, with whatever the cut-off write left on it.
class PulledCardTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        QString whyNot;
        m_store = TestMount::tmpfs(path(QStringLiteral("store")), 64 * 1024, &whyNot);
        if (!m_store)
            GTEST_SKIP() << whyNot.toStdString();
        ASSERT_TRUE(insert()) << m_whyNot.toStdString();
    }
    // The card and its store are let go before the test folder that holds
    // their mount points is removed.
    void TearDown() override
    {
        m_card.reset();
        m_store.reset();
        CardTest::TearDown();
    }

    bool insert()
    {
        m_card = TestMount::bind(m_store->path(), card(), &m_whyNot);
        return m_card != nullptr;
    }
    void pull() { m_card.reset(); }

    static QStringList temporaries(const QStringList& names)
    {
        QStringList out;
        for (const QString& name : names)
            if (isProgramTemporaryName(QFileInfo(name).fileName()))
                out << name;
        return out;
    }

private:
    std::unique_ptr<TestMount> m_store;
    std::unique_ptr<TestMount> m_card; // unmounted first
    QString m_whyNot;
};

TEST_F(PulledCardTest, APulledCardIsToldItsFolderStaysEmptyAndWhatTheWriteLeftNeverSpreads)
{
    // Three songs of about 3 MiB, so the card goes in the middle of one.
    QList<Row> rows;
    for (int i = 1; i <= 3; ++i) {
        const QString name = QStringLiteral("s%1.mp3").arg(i);
        writeFile(QStringLiteral("music/") + name, mp3files::mpeg1(7500 + i));
        rows << Row(QStringLiteral("P01-00%1.mp3").arg(i), name, {}, i, 1);
    }
    database(QStringLiteral("playlist.mdb"), rows);
    put(QStringLiteral("Config.cfg"), "[CONFIG]\r\nProjectName=Shop\r\nPlayerType=3\r\nPlayerMode=5\r\n");
    const CardPlan plan = buildCardPlan(input(5), roomy());
    ASSERT_TRUE(plan.ok());

    const int pullAt = fileNumberOf(plan, QStringLiteral("P01-002.mp3"));
    const CardWriteResult r = writeCardPlan(plan, [this, pullAt](const WorkProgress& p) {
        if (p.fileNumber == pullAt)
            pull();
        return true;
    });
    ASSERT_TRUE(r.isFailed());
    EXPECT_TRUE(r.cardRemoved) << r.message.toStdString();
    EXPECT_TRUE(tree(card()).isEmpty()); // nothing went into the folder left behind

    ASSERT_TRUE(insert());
    const QStringList leftovers = temporaries(tree(card()));
    ASSERT_EQ(leftovers.size(), 1) << tree(card()).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(leftovers.first().startsWith(QLatin1String(".P01-002.mp3.part-")));

    ASSERT_TRUE(copyTemplateDatabase(path(QStringLiteral("source.mdb")))); // the import makes its databases from it
    const CardImport imported =
        importCardProject(card() + QLatin1Char('/'), path(QStringLiteral("Projects")), QStringLiteral("Imported"));
    ASSERT_TRUE(imported.isOk()) << imported.message.toStdString();
    EXPECT_TRUE(temporaries(tree(imported.made.folder)).isEmpty());
    EXPECT_TRUE(tree(imported.made.folder).contains(QStringLiteral("s1.mp3"))); // P01-001.mp3 under its own name

    // The next write takes the leftover away and writes every file whole.
    const CardWriteResult again = writeCardPlan(plan);
    ASSERT_TRUE(again.isOk()) << again.message.toStdString();
    EXPECT_TRUE(temporaries(tree(card())).isEmpty());
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(bytesOf(card() + QStringLiteral("/P01-00%1.mp3").arg(i)), mp3files::mpeg1(7500 + i));
}

} // namespace
