#include "playerconfig/card/CardErase.h"
#include "playerconfig/card/CardNotices.h"
#include "playerconfig/card/CardWrite.h"
#include "shell/FileLookup.h"
#include "shell/ProgramState.h"
#include "tests/playerconfig/card/CardTestSupport.h"
#include "tests/support/Mounts.h"

#include <cstdio>

namespace {

// A card through the FUSE driver on a loop device: a file system whose flush
// of a file or of itself never reaches the device. Whether the bytes are on
// the card is read from the loop device's write counter.
//
// TIRK_FUSE_CARD_MIB sets the project's size (default 8 MiB) for a trial by
// hand, e.g. 400.
class FuseCardTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        const int mib = qEnvironmentVariableIntValue("TIRK_FUSE_CARD_MIB");
        m_projectMib = mib > 0 ? mib : 8;
        QString whyNot;
        m_card = FuseFatCard::make(path(QStringLiteral("card.img")), card(), m_projectMib * 3 / 2 + 64, &whyNot);
        if (!m_card)
            GTEST_SKIP() << whyNot.toStdString();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
    }
    void TearDown() override
    {
        m_card.reset(); // before the folder holding its mount point goes
        CardTest::TearDown();
    }

    // A playlist of songs of 2 MiB each, every one told apart by its tag,
    // to the project's size.
    CardPlan plan()
    {
        QList<Row> rows;
        const int songs = qMax(2, m_projectMib / 2);
        for (int i = 1; i <= songs; ++i) {
            const QString name = QStringLiteral("s%1.mp3").arg(i);
            writeFile(QStringLiteral("music/") + name, mp3files::mpeg1(5000) + name.toUtf8());
            rows << Row(QStringLiteral("P01-%1.mp3").arg(i, 3, 10, QLatin1Char('0')), name, {}, i, 1);
        }
        database(QStringLiteral("playlist.mdb"), rows);
        const CardPlan plan = buildCardPlan(input(5), roomy());
        EXPECT_TRUE(plan.ok());
        return plan;
    }

    static qint64 bytesPlanned(const CardPlan& plan)
    {
        qint64 total = 0;
        for (const CardStage& stage : plan.stages)
            for (const CardFile& f : stage.files)
                total += f.size;
        return total;
    }

    std::unique_ptr<FuseFatCard> m_card;
    int m_projectMib = 8;
};

TEST_F(FuseCardTest, WhenTheWriteEndsEveryByteIsOnTheCardsDevice)
{
    const CardPlan plan = this->plan();
    const qint64 before = m_card->sectorsWritten();
    ASSERT_GE(before, 0) << "no write counter for " << m_card->loopDevice().toStdString();

    const CardWriteResult r = writeCardPlan(plan);
    const qint64 atEnd = m_card->sectorsWritten();
    ASSERT_TRUE(r.isOk()) << r.message.toStdString();
    m_card->settle();
    const qint64 settled = m_card->sectorsWritten();

    const qint64 planned = bytesPlanned(plan);
    std::printf("[ figures  ] %lld bytes planned; on the device at the end %lld bytes, after sync %lld bytes\n",
                static_cast<long long>(planned), static_cast<long long>((atEnd - before) * 512),
                static_cast<long long>((settled - before) * 512));
    EXPECT_GE((atEnd - before) * 512, planned);
    EXPECT_EQ(settled, atEnd) << "what the sync wrote was not on the card when the write said it ended";

    for (const CardStage& stage : plan.stages)
        for (const CardFile& f : stage.files)
            EXPECT_EQ(bytesOf(f.destination), bytesOf(f.source)) << f.destination.toStdString();
}

// The card is pulled (its mount let go at once) or its mount dies (the
// driver killed) in the middle of the third song: either way the user hears
// that the card is gone and holds part of the project, and nothing goes into
// the folder left behind.
TEST_F(FuseCardTest, ACardWhoseMountGoesMidWriteIsToldAsPulled)
{
    const CardPlan plan = this->plan();
    const int third = fileNumberOf(plan, QStringLiteral("P01-003.mp3"));
    for (const bool killDriver : {false, true}) {
        SCOPED_TRACE(killDriver ? "driver killed" : "lazily unmounted");
        if (killDriver) {
            QString whyNot;
            m_card.reset();
            m_card = FuseFatCard::make(path(QStringLiteral("card2.img")), card(), m_projectMib * 3 / 2 + 64, &whyNot);
            ASSERT_TRUE(m_card) << whyNot.toStdString();
        }
        bool gone = false;
        const CardWriteResult r = writeCardPlan(plan, [&](const WorkProgress& p) {
            if (p.fileNumber == third && !gone) {
                gone = true;
                if (killDriver)
                    m_card->killDriver();
                else
                    m_card->pull();
            }
            return true;
        });
        ASSERT_TRUE(gone);
        ASSERT_TRUE(r.isFailed());
        EXPECT_TRUE(r.cardRemoved) << r.message.toStdString();
        EXPECT_TRUE(r.cardChanged);
        EXPECT_TRUE(writeEndNotice(r, card()).text.contains(
            QStringLiteral("The write stopped: the memory card holds only part of the project.")));
        if (!killDriver) {
            EXPECT_TRUE(tree(card()).isEmpty());
        }
    }
    // An erase of the dead card is told as a pulled card too.
    const EraseOutcome erased = eraseCardRoot(card());
    EXPECT_EQ(erased.kind, EraseOutcome::Kind::Failed);
    EXPECT_TRUE(erased.cardRemoved);
}

// A named-playlist project whose lists a FAT card cannot hold (a name with
// "?", two names in other letters): the plan refuses before the card is
// touched, where the write would stop half-way or merge the lists. With its
// lists fit for the card, the same project is written whole.
TEST_F(FuseCardTest, ListNamesAFatCardCannotHoldStopTheWriteBeforeTheCardIsTouched)
{
    song(QStringLiteral("a.mp3"));
    database(QStringLiteral("playlist.mdb"), {{QStringLiteral("a.mp3"), QStringLiteral("a.mp3"), {}, 1, 1}});
    for (const QStringList& lists : {QStringList{"Morning.m3u", "q?.m3u"}, QStringList{"POP.m3u", "pop.m3u"}}) {
        SCOPED_TRACE(lists.join(QLatin1Char(' ')).toStdString());
        for (const QString& name : listMatching(project(), QStringLiteral("*.m3u")))
            QFile::remove(project() + QLatin1Char('/') + name);
        for (const QString& name : lists)
            put(name, "a\r\n");
        const CardPlan plan = buildCardPlan(input(9), cardSpace(card()));
        EXPECT_FALSE(plan.ok());
        EXPECT_TRUE(plan.problem.kind == CardPlanProblem::Kind::BadFileName ||
                    plan.problem.kind == CardPlanProblem::Kind::CaseTwinFileNames);
        m_card->settle();
        EXPECT_TRUE(tree(card()).isEmpty());
    }
    QFile::remove(project() + QStringLiteral("/pop.m3u"));
    const CardPlan plan = buildCardPlan(input(9), cardSpace(card()));
    ASSERT_TRUE(plan.ok());
    ASSERT_TRUE(writeCardPlan(plan).isOk());
    m_card->settle();
    EXPECT_EQ(tree(card()), (QStringList{"Config.cfg", "Config.txt", "POP.m3u", "a.mp3", "playlist.mdb"}));
}

} // namespace
