/*
 * Checks the table that maps each combination of the eight logic inputs to a music file.
 * combinationMask turns the ticked inputs into a bit mask, where input n sets bit n-1. inputAlias
 * names that mask's file, and InputsDatabase keeps the rows in a project's inputcfg.mdb. The
 * fixture copies a template database into Projects/P and opens it before each case. rows() reads
 * back every stored row, and addRaw plants rows that assign would never write. The cases cover
 * assigning, replacing and removing, refused arguments, damaged tables, and a closed or missing
 * database.
 */
#include "playerconfig/LogicInputs.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>

namespace {

TEST(LogicInputs, CombinationMaskAndCardName)
{
    // Input numbers are 1-based, so they map to array index i - 1. For example, {1, 3} ticks
    // indexes 0 and 2 and gives the mask 1 + 4 = 5.
    const auto mask = [](std::initializer_list<int> inputs) {
        std::array<bool, kInputCount> ticked{};
        for (const int i : inputs)
            ticked[static_cast<size_t>(i - 1)] = true;
        return combinationMask(ticked);
    };
    EXPECT_EQ(mask({}), 0);
    EXPECT_EQ(mask({1}), 1);
    EXPECT_EQ(mask({1, 3}), 5);
    EXPECT_EQ(mask({3}), 4);
    EXPECT_EQ(mask({8}), 128);
    EXPECT_EQ(mask({1, 2, 3, 4, 5, 6, 7, 8}), 255);
    // The alias is the mask's decimal number followed by ".mp3".
    EXPECT_EQ(inputAlias(5), QStringLiteral("5.mp3"));
    EXPECT_EQ(inputAlias(255), QStringLiteral("255.mp3"));
}

class LogicInputsTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        QDir().mkpath(project());
        // The database is copied before open because open on a folder without one fails and
        // creates nothing, as the last case shows.
        ASSERT_TRUE(copyTemplateDatabase(project() + "/inputcfg.mdb"));
        ASSERT_TRUE(db.open(project()));
    }
    QString project() const { return path(QStringLiteral("Projects/P")); }
    QString folder() const { return project() + QLatin1Char('/'); }

    QList<InputRow> rows()
    {
        QList<InputRow> out;
        // EXPECT rather than ASSERT is used here, because gtest's ASSERT macros can only appear in
        // functions that return void.
        EXPECT_TRUE(db.rows(&out));
        return out;
    }
    void addRaw(qint64 pos, const QString& fileName, const QString& filePath, const QString& alias)
    {
        // This inserts straight into the List table, skipping assign's range and duplicate checks,
        // so a case can build a damaged table.
        ASSERT_TRUE(db.database().insertRow(DbTable::List, {{"Pos", pos},
                                                            {"FileName", fileName},
                                                            {"FilePath", filePath},
                                                            {"Alias", alias},
                                                            {"NPlaylist", 1}}));
    }
    // This creates or overwrites a file of the given bytes in the project folder.
    void touch(const QString& name, const QByteArray& bytes = "mp3")
    {
        QFile f(folder() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    InputsDatabase db;
};

TEST_F(LogicInputsTest, AssignReplaceAndRemoveKeepOneRowPerCombination)
{
    // The stored path gains a trailing slash ("/music" becomes "/music/"). The alias follows from
    // the mask, and NPlaylist is 1.
    ASSERT_TRUE(db.assign(5, QStringLiteral("Song.mp3"), QStringLiteral("/music")));
    QList<InputRow> all = rows();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].pos, 5);
    EXPECT_EQ(all[0].fileName, QStringLiteral("Song.mp3"));
    EXPECT_EQ(all[0].filePath, QStringLiteral("/music/"));
    EXPECT_EQ(all[0].alias, QStringLiteral("5.mp3"));
    EXPECT_EQ(all[0].nPlaylist, 1);

    ASSERT_TRUE(db.assign(3, QStringLiteral("b.mp3"), QStringLiteral("/other/")));
    // Assigning mask 5 again replaces its row instead of adding a second one, so two rows remain.
    ASSERT_TRUE(db.assign(5, QStringLiteral("Other.mp3"), QStringLiteral("/x")));
    all = rows();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].pos, 3);
    EXPECT_EQ(all[1].fileName, QStringLiteral("Other.mp3"));
    EXPECT_EQ(all[1].filePath, QStringLiteral("/x/"));
    EXPECT_EQ(db.rowFor(5)->fileName, QStringLiteral("Other.mp3"));

    bool removed = false;
    // remove reports through its out flag whether a row existed. Removing an absent mask still
    // succeeds, with the flag set to false.
    ASSERT_TRUE(db.remove(5, &removed));
    EXPECT_TRUE(removed);
    EXPECT_FALSE(db.rowFor(5));
    ASSERT_TRUE(db.remove(5, &removed));
    EXPECT_FALSE(removed);
    EXPECT_EQ(rows().size(), 1);

    // The data survives a new connection, as the next window load sees it.
    InputsDatabase again;
    ASSERT_TRUE(again.open(project()));
    EXPECT_EQ(again.rowFor(3)->fileName, QStringLiteral("b.mp3"));
}

TEST_F(LogicInputsTest, RefusesWhatWouldBreakTheTable)
{
    // A mask must lie in 1..255: 0 ticks no input, and 256 needs a ninth bit.
    for (const int bad : {0, -1, 256})
        EXPECT_TRUE(db.assign(bad, QStringLiteral("a.mp3"), QStringLiteral("/m")).isFailed()) << bad;
    // A file name of only blanks is refused just as a bad mask is, and nothing is stored.
    EXPECT_TRUE(db.assign(1, QStringLiteral("  "), QStringLiteral("/m")).isFailed());
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(db.rowFor(0));
}

// A damaged database: a Pos outside 1..255 is never any combination's row,
// and of two rows for one combination the first is used and changed.
TEST_F(LogicInputsTest, DamagedRowsAreReadSafely)
{
    // Pos 0 and Pos 300 lie outside every combination, and two rows share Pos 7.
    addRaw(0, QStringLiteral("zero.mp3"), folder(), QStringLiteral("0.mp3"));
    addRaw(300, QStringLiteral("big.mp3"), folder(), QStringLiteral("300.mp3"));
    addRaw(7, QStringLiteral("first.mp3"), folder(), QStringLiteral("7.mp3"));
    addRaw(7, QStringLiteral("second.mp3"), folder(), QStringLiteral("7.mp3"));
    EXPECT_EQ(rows().size(), 4);
    // rowFor(300) finds nothing even though a row with Pos 300 is stored.
    EXPECT_FALSE(db.rowFor(300));
    EXPECT_EQ(db.rowFor(7)->fileName, QStringLiteral("first.mp3"));
    // Only the first row for mask 7 is rewritten, so the row count stays at 4.
    ASSERT_TRUE(db.assign(7, QStringLiteral("new.mp3"), QStringLiteral("/m")));
    EXPECT_EQ(db.rowFor(7)->fileName, QStringLiteral("new.mp3"));
    EXPECT_EQ(rows().size(), 4);
}

TEST_F(LogicInputsTest, AMissingOrClosedDatabaseFailsWithoutCreatingOne)
{
    // Once closed, every call fails or finds nothing instead of reopening the file.
    ASSERT_TRUE(db.close());
    EXPECT_TRUE(db.assign(1, QStringLiteral("a.mp3"), QStringLiteral("/m")).isFailed());
    EXPECT_TRUE(db.remove(1).isFailed());
    EXPECT_FALSE(db.rowFor(1));

    InputsDatabase none;
    // Opening a folder with no database fails and leaves no new file behind. An empty path fails
    // too.
    EXPECT_TRUE(none.open(path(QStringLiteral("Projects/Empty"))).isFailed());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Projects/Empty/inputcfg.mdb"))));
    EXPECT_TRUE(none.open(QString()).isFailed());
}

} // namespace
