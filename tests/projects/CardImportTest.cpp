#include "playerconfig/card/CardWrite.h"
#include "projects/CardImport.h"
#include "tests/playerconfig/card/CardTestSupport.h"

#include <cerrno>

namespace {

class CardImportTest : public CardTest {
protected:
    QString projects() const { return path(QStringLiteral("Projects")); }
    QString imported() const { return path(QStringLiteral("Projects/Imported")); }
};

TEST_F(CardImportTest, TheCardsProjectNameIsReadWithoutWritingToTheCard)
{
    EXPECT_EQ(readCardIdentity(card()).kind, CardIdentity::Kind::NoConfigCfg);
    EXPECT_TRUE(tree(card()).isEmpty()); // a missing file is not created

    writeFile(QStringLiteral("card/CONFIG.CFG"), "[CONFIG]\r\nPlayerType=4\r\n");
    EXPECT_EQ(readCardIdentity(card()).kind, CardIdentity::Kind::NoProjectName);

    writeFile(QStringLiteral("card/CONFIG.CFG"), "[CONFIG]\r\nProjectName=Bar Sport\r\n");
    const CardIdentity found = readCardIdentity(card() + QLatin1Char('/'));
    EXPECT_EQ(found.kind, CardIdentity::Kind::Found);
    EXPECT_EQ(found.projectName, QStringLiteral("Bar Sport"));
    EXPECT_EQ(tree(card()), QStringList{QStringLiteral("CONFIG.CFG")});
}

TEST_F(CardImportTest, ANameThatCannotNameANewFolderAsksForAnother)
{
    for (const char* name : {"../x", "a/b", "CON", "nul.txt", "Shop", "shop", "", "dots.", "tab\there"})
        EXPECT_FALSE(isUsableCardProjectName(QString::fromUtf8(name), projects())) << name;
    for (const char* name : {"Bar Sport", "Vol..2", "caff\u00e8"})
        EXPECT_TRUE(isUsableCardProjectName(QString::fromUtf8(name), projects())) << name;
}

TEST_F(CardImportTest, AWrittenCardImportsIntoAProjectHoldingTheSameFiles)
{
    put(QStringLiteral("Shop.htm"), "<html>");
    song(QStringLiteral("door.mp3"));
    database(QStringLiteral("inputcfg.mdb"), {{QStringLiteral("1.mp3"), QStringLiteral("door.mp3"), {}, 1}});
    const CardPlan plan = buildCardPlan(input(1, /*inputsUsed=*/true, /*analyzer=*/true), roomy());
    ASSERT_TRUE(plan.ok());
    ASSERT_TRUE(writeCardPlan(plan).isOk());
    writeFile(QStringLiteral("card/DCIM/photo.jpg"), "sub-folders come too");
    writeFile(QStringLiteral("card/.hidden"), "hidden files come too");
    const QString leftover = QStringLiteral(".1.mp3.part-a1B2c3"); // a write cut short by a pulled card
    writeFile(QStringLiteral("card/") + leftover, "half a song");

    QList<CopyPair> copied;
    const ProjectCreation made =
        importCardProject(card() + QLatin1Char('/'), projects(), QStringLiteral("Imported"), [&](const QList<CopyPair>& pairs) {
            copied = pairs;
            return copyPairs(pairs);
        });
    ASSERT_TRUE(made.ok()) << made.result.message.toStdString();
    EXPECT_EQ(made.folder, imported());
    EXPECT_EQ(copied, (QList<CopyPair>{{card() + QStringLiteral("/*.*"), imported()}}));
    QStringList onCard = tree(card());
    onCard.removeOne(leftover);
    ASSERT_EQ(tree(imported()), onCard);
    for (const QString& name : onCard) {
        if (QFileInfo(card() + QLatin1Char('/') + name).isFile()) {
            EXPECT_EQ(bytesOf(imported() + QLatin1Char('/') + name), bytesOf(card() + QLatin1Char('/') + name))
                << name.toStdString();
        }
    }
    // The project's name reads back from the imported identity file.
    EXPECT_EQ(readCardIdentity(imported()).projectName, QStringLiteral("Shop"));
}

TEST_F(CardImportTest, ACancelledOrFailedCopyLeavesNoHalfProject)
{
    for (const char* name : {"Config.txt", "Config.cfg", "1.mp3", "2.mp3"})
        writeFile(QStringLiteral("card/") + QLatin1String(name), QByteArray(1000, 'x'));

    const ProjectCreation cancelled =
        importCardProject(card(), projects(), QStringLiteral("Imported"), [](const QList<CopyPair>& pairs) {
            return copyPairs(pairs, [](const CopyProgress& p) { return p.fileNumber < 3; });
        });
    EXPECT_EQ(cancelled.failedAt, ProjectCreation::Step::Fill);
    EXPECT_TRUE(cancelled.result.isCancelled());
    EXPECT_FALSE(QFileInfo::exists(imported()));

    setCopyFaultForTests([](const QString& destination, qint64) { return destination.endsWith("2.mp3") ? EIO : 0; });
    const ProjectCreation failed = importCardProject(card(), projects(), QStringLiteral("Imported"));
    EXPECT_EQ(failed.failedAt, ProjectCreation::Step::Fill);
    EXPECT_EQ(failed.result.errorNumber, EIO);
    EXPECT_FALSE(QFileInfo::exists(imported()));
    EXPECT_EQ(tree(card()).size(), 4); // the card is as it was
}

} // namespace
