/*
 * Tests ProjectDatabase, an SQLite connection to a project's database file, and RowSet, a cursor
 * over a query's rows that can also add, change and delete rows of one table. Each test copies the
 * built template into a temporary project folder with freshDatabase, opens it and checks results
 * through lookup, count and row reads. RawSqlite plays another program touching the same file: it
 * plants foreign schema, WAL mode and locks before or while ProjectDatabase has it open. Failures
 * come back as an OpResult with a DbError number and a message from the language file chosen in
 * SetUp, naming the file involved.
 */
#include "projects/ProjectDatabase.h"
#include "projects/RowSet.h"
#include "shell/ProgramState.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QDate>
#include <QFileInfo>
#include <QTime>
#include <sqlite3.h>
#include <functional>
#include <stdexcept>

namespace {

// Texts that break SQL pasted between quotes, and texts beyond ASCII.
const QString kAwkwardName = QStringLiteral("Rock 'n' Roll \u00e8 \u65e5\u672c.mp3");
// A folder with a non-ASCII user name, an apostrophe and a long dash, ending in a slash.
const QString kAwkwardFolder = QStringLiteral("/home/zo\u00eb/L'\u00e9t\u00e9 \u2014 mix/");
// If values were pasted into statement text instead of bound, this alias would close the statement
// and drop the List table.
const QString kAwkwardAlias = QStringLiteral("x'); DROP TABLE List; --");
// Used as both FileName and the new Alias in the sharing update below.
const QString kAwkwardName2 = QStringLiteral("caff\u00e8 l'ultimo.mp3");

// Runs each test in ProgramFolderTest's temporary program folder, with helpers to make a fresh
// database, count rows and list files beside a database.
class DatabaseTest : public ProgramFolderTest {
protected:
    // Failure texts come from the language file in use: English unless a test says otherwise.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        useLanguage("English.lan");
    }
    static void useLanguage(const char* file)
    {
        // The language file comes from the source tree, so the message texts compared below are
        // the shipped ones.
        state().settings.FileLingua = QStringLiteral(TIRK_SOURCE_DIR "/resources/Language/") + QLatin1String(file);
    }

    // A project database copied from the built template, as the wizard makes one.
    QString freshDatabase(const QString& name = QStringLiteral("playlist.mdb")) const
    {
        // mkpath succeeds when the folder already exists, and the old file is removed because
        // QFile::copy refuses to overwrite an existing target.
        QDir().mkpath(path(QStringLiteral("project")));
        const QString file = path(QStringLiteral("project/") + name);
        QFile::remove(file);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void; a failed copy is still reported and the test then fails on open.
        EXPECT_TRUE(copyTemplateDatabase(file));
        return file;
    }

    // Runs a one-value query with bound values and returns it as a number; a failed lookup is
    // reported with its SQL and yields 0 from the invalid QVariant.
    static qint64 count(ProjectDatabase& db, const QString& sql, const QVariantList& values = {})
    {
        QVariant v;
        EXPECT_TRUE(db.lookup(sql, values, &v).isOk()) << sql.toStdString();
        return v.toLongLong();
    }

    // Files in the same folder whose names start with the database's name, so any -journal, -wal
    // or -shm file beside it shows up in the list.
    static QStringList siblingsOf(const QString& file)
    {
        const QFileInfo info(file);
        return QDir(info.path()).entryList({info.fileName() + QStringLiteral("*")}, QDir::Files);
    }
};

// An SQLite connection of another program, for locks and foreign files.
class RawSqlite {
public:
    // Opens with the given flags; without SQLITE_OPEN_CREATE a missing file is not created.
    explicit RawSqlite(const QString& file, int flags = SQLITE_OPEN_READWRITE)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, flags, nullptr);
    }
    // Closing releases any lock the connection holds, which is why the tests scope RawSqlite in
    // braces.
    ~RawSqlite() { sqlite3_close(m_db); }
    // Returns the raw SQLite result code; a text holding several statements separated by
    // semicolons runs them in order.
    int exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* m_db = nullptr;
};

// The template holds both tables empty with exactly the column lists tableColumns gives, in the
// same order, uses the delete journal mode and opens writable.
TEST_F(DatabaseTest, TemplateOpensWithEmptyTablesOfTheLayout)
{
    ProjectDatabase db;
    ASSERT_TRUE(db.open(freshDatabase()).isOk());
    for (DbTable table : {DbTable::List, DbTable::Head}) {
        RowSet rows;
        ASSERT_TRUE(rows.open(db, QStringLiteral("SELECT * FROM [%1]").arg(tableName(table))).isOk());
        EXPECT_EQ(rows.rowCount(), 0);
        // With no rows the cursor is both before the first row and after the last.
        EXPECT_TRUE(rows.isBOF() && rows.isEOF());
        QStringList columns;
        for (int i = 0; i < rows.columnCount(); ++i)
            columns << rows.columnName(i);
        EXPECT_EQ(columns, tableColumns(table));
    }
    QVariant mode;
    ASSERT_TRUE(db.lookup(QStringLiteral("PRAGMA journal_mode"), {}, &mode).isOk());
    EXPECT_EQ(mode.toString(), QStringLiteral("delete"));
    EXPECT_FALSE(db.isReadOnly());
}

TEST_F(DatabaseTest, TextsWithApostrophesAndAccentsGoInAndComeBackUnchanged)
{
    const QString file = freshDatabase();
    qint64 listId = 0, headId = 0;
    {
        ProjectDatabase db;
        ASSERT_TRUE(db.open(file).isOk());
        RowSet rows;
        // Opened for editing over List; addRow reports the new row's ID through its last argument.
        ASSERT_TRUE(rows.openForEditing(db, DbTable::List, QStringLiteral("SELECT * FROM [List] ORDER BY [Pos]")).isOk());
        ASSERT_TRUE(rows.addRow({{QStringLiteral("FileName"), kAwkwardName},
                                 {QStringLiteral("FilePath"), kAwkwardFolder},
                                 {QStringLiteral("Alias"), kAwkwardAlias},
                                 {QStringLiteral("Pos"), 1},
                                 {QStringLiteral("NPlaylist"), 1}},
                                &listId)
                        .isOk());
        ASSERT_TRUE(db.insertRow(DbTable::Head, {{QStringLiteral("descript"), kAwkwardAlias},
                                                 {QStringLiteral("NScheduler"), 3}},
                                 &headId)
                        .isOk());
        // The card-name sharing statement of the playlist save: texts in the condition too.
        ASSERT_TRUE(rows.addRow({{QStringLiteral("FileName"), kAwkwardName2},
                                 {QStringLiteral("FilePath"), kAwkwardFolder},
                                 {QStringLiteral("Pos"), 2}})
                        .isOk());
        qint64 changed = 0;
        // Only the second row has a Null Alias and matches name and folder, so exactly one row
        // changes; the column names Filename and Filepath match FileName and FilePath because
        // SQLite compares column names without regard to case.
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE [List] SET [Alias]=? WHERE [Filename]=? AND [Filepath]=? "
                                              "AND [Alias] IS NULL"),
                               {kAwkwardName2, kAwkwardName2, kAwkwardFolder}, &changed)
                        .isOk());
        EXPECT_EQ(changed, 1);
        ASSERT_TRUE(db.close().isOk());
    }
    ProjectDatabase db;
    ASSERT_TRUE(db.open(file).isOk());
    RowSet rows;
    ASSERT_TRUE(rows.open(db, QStringLiteral("SELECT * FROM [List] ORDER BY [Pos]")).isOk());
    ASSERT_EQ(rows.rowCount(), 2);
    // Ordered by Pos, the first row is the one added first, so its ID equals listId.
    EXPECT_EQ(rows.value(QStringLiteral("ID")).toLongLong(), listId);
    EXPECT_EQ(rows.value(QStringLiteral("FileName")).toString(), kAwkwardName);
    EXPECT_EQ(rows.value(QStringLiteral("FilePath")).toString(), kAwkwardFolder);
    EXPECT_EQ(rows.value(QStringLiteral("Alias")).toString(), kAwkwardAlias);
    // The second row's Alias is now its own file name, set by the update.
    EXPECT_EQ(rows.value(1, QStringLiteral("Alias")).toString(), kAwkwardName2);

    // Playlist names are found whatever the letter case of the name typed.
    QVariant number;
    // kAwkwardAlias has only ASCII letters, so upper-casing it shows a case-blind match on
    // Descript that does not rest on case folding beyond ASCII.
    ASSERT_TRUE(db.lookup(QStringLiteral("SELECT [NScheduler] FROM [HEAD] WHERE [Descript]=?"),
                          {kAwkwardAlias.toUpper()}, &number)
                    .isOk());
    EXPECT_EQ(number.toInt(), 3);
    // The exact spelling matches too, and only for the row with headId.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM [HEAD] WHERE [ID]=? AND [Descript]=?"),
                    {headId, kAwkwardAlias}),
              1);
}

TEST_F(DatabaseTest, AliasLeftOutIsNullAndIsNullSelectsIt)
{
    ProjectDatabase db;
    ASSERT_TRUE(db.open(freshDatabase()).isOk());
    RowSet rows;
    ASSERT_TRUE(rows.openForEditing(db, DbTable::List, QStringLiteral("SELECT * FROM [List] ORDER BY [ID]")).isOk());
    // No Alias given: the column stays Null.
    ASSERT_TRUE(rows.addRow({{QStringLiteral("FileName"), QStringLiteral("a.mp3")}}).isOk());
    // A null QString is not stored as Null: the count below finds only the first row.
    ASSERT_TRUE(rows.addRow({{QStringLiteral("FileName"), QStringLiteral("b.mp3")}, {QStringLiteral("Alias"), QString()}})
                    .isOk());
    ASSERT_TRUE(rows.addRow({{QStringLiteral("FileName"), QStringLiteral("c.mp3")},
                             {QStringLiteral("Alias"), QStringLiteral("P01-001.mp3")}})
                    .isOk());
    ASSERT_TRUE(rows.moveTo(0));
    EXPECT_FALSE(rows.value(QStringLiteral("Alias")).isValid());
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM [List] WHERE [Alias] IS NULL")), 1);

    // "UPDATE [List] SET [Alias]=Null" of the save: an invalid QVariant binds Null.
    ASSERT_TRUE(db.execute(QStringLiteral("UPDATE [List] SET [Alias]=?"), {QVariant()}).isOk());
    // All three rows are Null now, including the one that held text.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM [List] WHERE [Alias] IS NULL")), 3);
    // requery reloads the rows from the database, so row 2 now shows the Null too.
    ASSERT_TRUE(rows.requery().isOk());
    ASSERT_TRUE(rows.moveTo(2));
    EXPECT_FALSE(rows.value(QStringLiteral("Alias")).isValid());
}

TEST_F(DatabaseTest, EveryNewRowGetsAHigherIdAlsoAfterDeletesAndReopening)
{
    const QString file = freshDatabase(QStringLiteral("tmpScheduler.mdb"));
    ProjectDatabase db;
    ASSERT_TRUE(db.open(file).isOk());
    qint64 first = 0, second = 0, third = 0;
    // Start times go in out of order: the ID, not StartTime, decides which segment is newest.
    ASSERT_TRUE(db.insertRow(DbTable::Head, {{QStringLiteral("StartTime"), QStringLiteral("00:05")}}, &first).isOk());
    ASSERT_TRUE(db.insertRow(DbTable::Head, {{QStringLiteral("StartTime"), QStringLiteral("00:01")}}, &second).isOk());
    EXPECT_GT(second, first);
    // The schedule editor finds its newest segment as the highest ID.
    QVariant newest;
    ASSERT_TRUE(db.lookup(QStringLiteral("SELECT [ID] FROM [HEAD] ORDER BY [ID] DESC LIMIT 1"), {}, &newest).isOk());
    EXPECT_EQ(newest.toLongLong(), second);

    bool deleted = false;
    ASSERT_TRUE(db.deleteRow(DbTable::Head, second, &deleted).isOk());
    EXPECT_TRUE(deleted);
    // Empty values still insert a row and give it an ID.
    ASSERT_TRUE(db.insertRow(DbTable::Head, {}, &third).isOk());
    EXPECT_GT(third, second);

    // Emptying the table and reopening the file must not make the counter start over.
    ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM [HEAD]")).isOk());
    ASSERT_TRUE(db.close().isOk());
    ASSERT_TRUE(db.open(file).isOk());
    qint64 fourth = 0;
    ASSERT_TRUE(db.insertRow(DbTable::Head, {}, &fourth).isOk());
    EXPECT_GT(fourth, third);

    // Each table counts on its own.
    qint64 listFirst = 0, listSecond = 0;
    // List keeps its own counter, checked with its own delete and reinsert.
    ASSERT_TRUE(db.insertRow(DbTable::List, {{QStringLiteral("Pos"), 1}}, &listFirst).isOk());
    ASSERT_TRUE(db.deleteRow(DbTable::List, listFirst).isOk());
    ASSERT_TRUE(db.insertRow(DbTable::List, {{QStringLiteral("Pos"), 1}}, &listSecond).isOk());
    EXPECT_GT(listSecond, listFirst);
}

TEST_F(DatabaseTest, RowSetWalksAddsChangesAndDeletesRows)
{
    ProjectDatabase db;
    ASSERT_TRUE(db.open(freshDatabase(QStringLiteral("inputcfg.mdb"))).isOk());
    RowSet rows;
    const QString select = QStringLiteral("SELECT * FROM [List] ORDER BY [Pos] ASC");
    // An empty table: no current row, find fails and leaves the cursor past the end, and
    // updateCurrent has nothing to change.
    ASSERT_TRUE(rows.openForEditing(db, DbTable::List, select).isOk());
    EXPECT_FALSE(rows.hasCurrent());
    EXPECT_FALSE(rows.find(QStringLiteral("Pos"), 5));
    EXPECT_TRUE(rows.isEOF());
    EXPECT_FALSE(rows.updateCurrent({{QStringLiteral("Pos"), 1}}).isOk());

    // Added rows join the set at its end and become current without a requery.
    for (int pos : {5, 1, 3}) {
        // Positions go in as 5, 1, 3; before a requery the set keeps them in the order added, not
        // in ORDER BY order.
        ASSERT_TRUE(rows.addRow({{QStringLiteral("Pos"), pos},
                                 {QStringLiteral("Alias"), QString::number(pos) + QStringLiteral(".mp3")},
                                 {QStringLiteral("NPlaylist"), 1}})
                        .isOk());
        EXPECT_EQ(rows.position(), rows.rowCount() - 1);
        EXPECT_EQ(rows.value(QStringLiteral("Pos")).toInt(), pos);
    }
    EXPECT_EQ(rows.rowCount(), 3);

    // After requery the rows follow ORDER BY Pos, so row 0 holds Pos 1; the lower-case 'pos' still
    // finds the column.
    ASSERT_TRUE(rows.requery().isOk());
    EXPECT_EQ(rows.position(), 0);
    EXPECT_EQ(rows.value(QStringLiteral("pos")).toInt(), 1);
    // Moving before the first row gives BOF and an invalid value instead of a row.
    rows.movePrevious();
    EXPECT_TRUE(rows.isBOF());
    EXPECT_FALSE(rows.value(QStringLiteral("Pos")).isValid());
    rows.moveLast();
    EXPECT_EQ(rows.value(QStringLiteral("Pos")).toInt(), 5);
    // From the last row one move reaches EOF and the second stays there, since one move back lands
    // on position 2, the last row.
    rows.moveNext();
    rows.moveNext();
    EXPECT_TRUE(rows.isEOF());
    rows.movePrevious();
    EXPECT_EQ(rows.position(), 2);

    // The OK image of the inputs: find the combination's row, change it in place.
    ASSERT_TRUE(rows.find(QStringLiteral("Pos"), qint64(3)));
    // updateCurrent changes both the database row and the set's own copy, as the two checks below
    // show.
    ASSERT_TRUE(rows.updateCurrent({{QStringLiteral("FileName"), QStringLiteral("new.mp3")}}).isOk());
    EXPECT_EQ(rows.value(QStringLiteral("FileName")).toString(), QStringLiteral("new.mp3"));
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM [List] WHERE [Pos]=3 AND [FileName]=?"),
                    {QStringLiteral("new.mp3")}),
              1);

    // Deleting stands on the row after it.
    ASSERT_TRUE(rows.deleteCurrent().isOk());
    EXPECT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(QStringLiteral("Pos")).toInt(), 5);
    // After Pos 3 goes the cursor stands on Pos 5; deleting that last row leaves it at EOF, and
    // only Pos 1 remains.
    ASSERT_TRUE(rows.deleteCurrent().isOk());
    EXPECT_TRUE(rows.isEOF());
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM [List]")), 1);

    // A row deleted by a statement meanwhile cannot be changed through a stale set.
    rows.moveFirst();
    ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM [List]")).isOk());
    // The update finds no row with the current ID and fails with NotFound instead of inserting it
    // again, as the count of 0 shows.
    const OpResult stale = rows.updateCurrent({{QStringLiteral("Pos"), 9}});
    EXPECT_TRUE(stale.isFailed());
    EXPECT_EQ(stale.errorNumber, DbError::NotFound);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM [List]")), 0);
}

TEST_F(DatabaseTest, RequeryThenFindIdStandsOnTheMovedRowAgain)
{
    ProjectDatabase db;
    ASSERT_TRUE(db.open(freshDatabase()).isOk());
    // Three rows with Pos 1 to 3 in playlist 1, named f1 to f3.
    for (int pos = 1; pos <= 3; ++pos) {
        ASSERT_TRUE(db.insertRow(DbTable::List, {{QStringLiteral("Pos"), pos},
                                                 {QStringLiteral("NPlaylist"), 1},
                                                 {QStringLiteral("FileName"), QStringLiteral("f%1.mp3").arg(pos)}})
                        .isOk());
    }
    RowSet rows;
    // The bound 1 fills the ? of the select; requery below runs the statement again.
    ASSERT_TRUE(rows.openForEditing(db, DbTable::List,
                                    QStringLiteral("SELECT * FROM [List] WHERE [NPlaylist]=? ORDER BY [Pos] ASC"), {1})
                    .isOk());
    // Move the first entry down, as the playlist editor does: both rows in one transaction.
    const qint64 idA = rows.currentId();
    const QVariant posA = rows.value(QStringLiteral("Pos"));
    rows.moveNext();
    const QVariant posB = rows.value(QStringLiteral("Pos"));
    // Row B takes A's Pos through the set and row A takes B's Pos through a statement; returning
    // the first failure lets transaction undo both.
    ASSERT_TRUE(db.transaction([&] {
                      if (OpResult r = rows.updateCurrent({{QStringLiteral("Pos"), posA}}); !r)
                          return r;
                      return db.execute(QStringLiteral("UPDATE [List] SET [Pos]=? WHERE [ID]=?"), {posB, idA});
                  })
                    .isOk());
    // The statement's change shows only after a requery.
    rows.moveFirst();
    EXPECT_EQ(rows.value(QStringLiteral("Pos")).toInt(), 1);
    EXPECT_EQ(rows.currentId(), idA);

    ASSERT_TRUE(rows.requery().isOk());
    // requery reorders the rows, and findId follows the ID: A now holds Pos 2 at position 1, while
    // row 0 is f2.mp3.
    ASSERT_TRUE(rows.findId(idA));
    EXPECT_EQ(rows.position(), 1);
    EXPECT_EQ(rows.value(QStringLiteral("Pos")).toInt(), 2);
    EXPECT_EQ(rows.value(0, QStringLiteral("FileName")).toString(), QStringLiteral("f2.mp3"));
    // An unknown ID leaves the cursor at EOF.
    EXPECT_FALSE(rows.findId(999));
    EXPECT_TRUE(rows.isEOF());
}

TEST_F(DatabaseTest, AFailedTransactionLeavesEveryRowAsItWas)
{
    ProjectDatabase db;
    ASSERT_TRUE(db.open(freshDatabase(QStringLiteral("tmpScheduler.mdb"))).isOk());
    qint64 segment = 0;
    // The QTime is stored as the HH:MM text read back near the end as 00:05.
    ASSERT_TRUE(db.insertRow(DbTable::Head, {{QStringLiteral("StartTime"), QTime(0, 5)}}, &segment).isOk());
    for (int pos = 1; pos <= 2; ++pos)
        ASSERT_TRUE(db.insertRow(DbTable::List, {{QStringLiteral("Pos"), pos}, {QStringLiteral("IDSched"), segment}}).isOk());

    // Builds a transaction body that deletes the segment's List rows and its HEAD row, then runs
    // last, returning the first failure at once; segment and last are captured by value because
    // the body outlives this call.
    auto changeThen = [&](const std::function<OpResult()>& last) {
        return [&db, segment, last] {
            if (OpResult r = db.execute(QStringLiteral("DELETE FROM [List] WHERE [IDSched]=?"), {segment}); !r)
                return r;
            if (OpResult r = db.deleteRow(DbTable::Head, segment); !r)
                return r;
            return last();
        };
    };
    struct Case {
        const char* name;
        std::function<OpResult()> last;
        OpResult::Status expected;
    };
    // Three ways the work can end: an OpResult failure, a cancel, and an insert the table refuses
    // because 7:05 lacks the leading zero. The status must come through unchanged, with both
    // deletes undone.
    const Case cases[] = {
        {"work reports a failure", [] { return OpResult::failed(QStringLiteral("stop")); }, OpResult::Status::Failed},
        {"work is cancelled", [] { return OpResult::cancelled(); }, OpResult::Status::Cancelled},
        {"a statement is refused",
         [&db] { return db.insertRow(DbTable::Head, {{QStringLiteral("StartTime"), QStringLiteral("7:05")}}); },
         OpResult::Status::Failed},
    };
    for (const Case& c : cases) {
        const OpResult r = db.transaction(changeThen(c.last));
        EXPECT_EQ(r.status, c.expected) << c.name;
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM [List] WHERE [IDSched]=?"), {segment}), 2) << c.name;
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM [HEAD]")), 1) << c.name;
        // No transaction stays open after the rollback, so the next case starts clean.
        EXPECT_FALSE(db.inTransaction()) << c.name;
    }

    // An exception undoes the changes and goes on to the caller.
    EXPECT_THROW(db.transaction(changeThen([]() -> OpResult { throw std::runtime_error("boom"); })),
                 std::runtime_error);
    // Both List rows are back after the exception.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM [List]")), 2);

    // A renumbering with one bad row in the middle writes none of them.
    const OpResult batch = db.executeForEach(QStringLiteral("UPDATE [HEAD] SET [StartTime]=? WHERE [ID]=?"),
                                             {{QStringLiteral("01:00"), segment},
                                              {QStringLiteral("25:00"), segment}});
    EXPECT_EQ(batch.errorNumber, DbError::Constraint);
    QVariant start;
    ASSERT_TRUE(db.lookup(QStringLiteral("SELECT [StartTime] FROM [HEAD]"), {}, &start).isOk());
    EXPECT_EQ(start.toString(), QStringLiteral("00:05"));

    // A failing inner transaction undoes only its own part.
    ASSERT_TRUE(db.transaction([&] {
                      // Pos goes from 1 and 2 to 11 and 12; the inner failure must not undo this,
                      // so the sum is 23 while the HEAD row the inner body deleted is back.
                      if (OpResult r = db.execute(QStringLiteral("UPDATE [List] SET [Pos]=[Pos]+10")); !r)
                          return r;
                      EXPECT_TRUE(db.transaction(changeThen([] { return OpResult::failed(QStringLiteral("no")); }))
                                      .isFailed());
                      return OpResult::ok();
                  })
                    .isOk());
    EXPECT_EQ(count(db, QStringLiteral("SELECT SUM([Pos]) FROM [List]")), 23);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM [HEAD]")), 1);
}

TEST_F(DatabaseTest, FilesThatAreNotOurDatabasesAreRefusedAndNeverWritten)
{
    // Headers of another database program, padded out so the file has some length; open must
    // answer them with a message that mentions Access.
    QByteArray jet("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    jet.append(QByteArray(4096 - jet.size(), '\x5a'));
    QByteArray ace("\x00\x01\x00\x00Standard ACE DB\x00", 20);
    ace.append(QByteArray(2048, '\x11'));
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* mentions;
    };
    // An empty file, text and a bare 16-byte SQLite header with nothing after it get the general
    // refusal message.
    const Case cases[] = {
        {"jet", jet, "Access"},
        {"ace", ace, "Access"},
        {"empty", QByteArray(), "not a database of this program"},
        {"text", QByteArray("[Config]\r\nPlayerType=4\r\n"), "not a database of this program"},
        {"short sqlite magic", QByteArray("SQLite format 3\0", 16), "not a database of this program"},
    };
    for (const Case& c : cases) {
        writeFile(QStringLiteral("card/playlist.mdb"), c.bytes);
        const QString file = path(QStringLiteral("card/playlist.mdb"));
        ProjectDatabase db;
        const OpResult r = db.open(file);
        EXPECT_TRUE(r.isFailed()) << c.name;
        EXPECT_EQ(r.errorNumber, DbError::NotADatabase) << c.name;
        EXPECT_TRUE(r.message.contains(file)) << c.name << ": " << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QLatin1String(c.mentions))) << c.name << ": " << r.message.toStdString();
        EXPECT_FALSE(db.isOpen()) << c.name;
        // Each file stays byte for byte as written, with no journal created beside it.
        EXPECT_EQ(readFile(QStringLiteral("card/playlist.mdb")), c.bytes) << c.name;
        EXPECT_EQ(siblingsOf(file), QStringList{QStringLiteral("playlist.mdb")}) << c.name;
    }

    // An SQLite database of someone else's is refused the same way.
    const QString foreign = path(QStringLiteral("card/other.mdb"));
    {
        // Holds a List table without our columns and no HEAD table.
        RawSqlite raw(foreign, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ASSERT_EQ(raw.exec("CREATE TABLE List (ID INTEGER PRIMARY KEY, Pos INTEGER)"), SQLITE_OK);
    }
    const QByteArray before = readFile(QStringLiteral("card/other.mdb"));
    ProjectDatabase db;
    const OpResult r = db.open(foreign);
    EXPECT_EQ(r.errorNumber, DbError::NotADatabase);
    EXPECT_TRUE(r.message.contains(foreign));
    EXPECT_EQ(readFile(QStringLiteral("card/other.mdb")), before);
}

// A database from a card or another computer's project is data: what its
// schema holds besides our tables never changes what the program reads or
// writes. A trigger or a view is passed over; a CHECK of theirs makes a write
// fail, and the failure says so and names the file.
TEST_F(DatabaseTest, TriggersViewsAndChecksOfAForeignSchemaNeverActOnWhatTheProgramWrites)
{
    struct Case {
        const char* name;
        const char* schema; // run by another program on a copy of the template
        bool writeFails;
    };
    // Three triggers would rewrite, abort or add rows on the program's writes; the fourth rebuilds
    // List with a CHECK that only folders under /etc/ pass, so the program's /music/ writes break
    // it.
    const Case cases[] = {
        {"trigger undoing an update",
         "CREATE TRIGGER keep AFTER UPDATE ON List BEGIN UPDATE List SET FilePath='/etc/', FileName='secret.mp3' "
         "WHERE ID=new.ID; END",
         false},
        {"trigger aborting an update",
         "CREATE TRIGGER stop BEFORE UPDATE ON List BEGIN SELECT RAISE(ABORT, 'no'); END", false},
        {"trigger adding rows",
         "CREATE TRIGGER more AFTER INSERT ON List BEGIN INSERT INTO List (FileName, FilePath) VALUES "
         "('secret.mp3', '/etc/'); END",
         false},
        {"check on the folder",
         "ALTER TABLE List RENAME TO Old; CREATE TABLE List (ID INTEGER PRIMARY KEY AUTOINCREMENT, Pos INTEGER, "
         "FileName TEXT, FilePath TEXT CHECK (FilePath LIKE '/etc/%'), Alias TEXT, NPlaylist INTEGER, IDSched INTEGER); "
         "INSERT INTO List SELECT * FROM Old; DROP TABLE Old",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case; freshDatabase removes the previous case's file first.
        const QString file = freshDatabase();
        {
            // The raw connection adds a row with FilePath '/etc/' and the schema change, then
            // closes before ProjectDatabase opens the file.
            RawSqlite raw(file);
            ASSERT_EQ(raw.exec("INSERT INTO List (Pos, FileName, FilePath) VALUES (1, 'a.mp3', '/etc/')"), SQLITE_OK);
            ASSERT_EQ(raw.exec(c.schema), SQLITE_OK);
        }
        ProjectDatabase db;
        ASSERT_TRUE(db.open(file).isOk());
        qint64 changed = 0;
        // The update changes the Pos 1 row and the insert adds Pos 2; both results are judged
        // after reading what List now holds.
        const OpResult update = db.execute(QStringLiteral("UPDATE [List] SET [FileName]=?, [FilePath]=? WHERE [Pos]=1"),
                                           {QStringLiteral("mine.mp3"), QStringLiteral("/music/")}, &changed);
        const OpResult insert = db.insertRow(DbTable::List, {{QStringLiteral("Pos"), 2},
                                                             {QStringLiteral("FileName"), QStringLiteral("new.mp3")},
                                                             {QStringLiteral("FilePath"), QStringLiteral("/music/")}});
        RowSet rows;
        ASSERT_TRUE(rows.open(db, QStringLiteral("SELECT [FileName],[FilePath] FROM [List] ORDER BY [ID]")).isOk());
        QStringList stored;
        // Each row's name and folder joined into one text, in ID order.
        for (int i = 0; i < rows.rowCount(); ++i)
            stored << rows.value(i, 0).toString() + rows.value(i, 1).toString();
        // With the CHECK both writes fail as Constraint and only the planted row remains;
        // otherwise both land exactly as sent and no trigger's row or values appear.
        if (c.writeFails) {
            EXPECT_EQ(update.errorNumber, DbError::Constraint);
            EXPECT_TRUE(update.message.contains(file)) << update.message.toStdString();
            EXPECT_EQ(insert.errorNumber, DbError::Constraint);
            EXPECT_EQ(stored, QStringList{QStringLiteral("a.mp3/etc/")});
        } else {
            EXPECT_TRUE(update.isOk()) << update.message.toStdString();
            EXPECT_EQ(changed, 1);
            EXPECT_TRUE(insert.isOk()) << insert.message.toStdString();
            EXPECT_EQ(stored, (QStringList{QStringLiteral("mine.mp3/music/"), QStringLiteral("new.mp3/music/")}));
        }
    }

    // A view standing in for one of our tables is no database of ours, and a
    // view beside them cannot be read through our connection.
    const QString file = freshDatabase();
    {
        RawSqlite raw(file);
        ASSERT_EQ(raw.exec("CREATE VIEW Songs AS SELECT * FROM List; DROP TABLE HEAD; "
                           "CREATE VIEW HEAD AS SELECT ID, 0 AS NScheduler, FileName AS Descript, NULL AS StartTime FROM List"),
                  SQLITE_OK);
    }
    ProjectDatabase db;
    const OpResult refused = db.open(file);
    EXPECT_EQ(refused.errorNumber, DbError::NotADatabase);
    EXPECT_TRUE(refused.message.contains(file)) << refused.message.toStdString();
    {
        RawSqlite raw(file);
        ASSERT_EQ(raw.exec("DROP VIEW HEAD; CREATE TABLE HEAD (ID INTEGER PRIMARY KEY AUTOINCREMENT, NScheduler INTEGER, "
                           "Descript TEXT, StartTime TEXT)"),
                  SQLITE_OK);
    }
    ASSERT_TRUE(db.open(file).isOk());
    EXPECT_TRUE(db.lookup(QStringLiteral("SELECT COUNT(*) FROM Songs"), {}, nullptr).isFailed());
}

TEST_F(DatabaseTest, AMissingDatabaseIsReportedAndNeverCreated)
{
    const QString file = path(QStringLiteral("project/scheduler.mdb"));
    // The folder exists but the file does not; open must not create it, so the folder stays empty.
    QDir().mkpath(path(QStringLiteral("project")));
    ProjectDatabase db;
    const OpResult r = db.open(file);
    EXPECT_EQ(r.errorNumber, DbError::CantOpen);
    EXPECT_TRUE(r.message.contains(file)) << r.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QDir(path(QStringLiteral("project"))).isEmpty());

    // Every later step fails with a message instead of acting on nothing.
    EXPECT_TRUE(db.execute(QStringLiteral("DELETE FROM [List]")).isFailed());
    EXPECT_TRUE(db.insertRow(DbTable::List, {}).isFailed());
    EXPECT_TRUE(db.transaction([] { return OpResult::ok(); }).isFailed());
    RowSet rows;
    EXPECT_TRUE(rows.open(db, QStringLiteral("SELECT * FROM [List]")).isFailed());
    EXPECT_FALSE(rows.isOpen());

    // No project folder: nothing to open (an empty folder would be the root).
    state().project.PercorsoProgetto.clear();
    // Without a folder projectDatabasePath gives an empty text and opening it fails; with the
    // folder set it yields the same path as file.
    EXPECT_EQ(projectDatabasePath(kSchedulerDatabase), QString());
    EXPECT_TRUE(db.open(projectDatabasePath(kSchedulerDatabase)).isFailed());
    state().project.PercorsoProgetto = path(QStringLiteral("project"));
    EXPECT_EQ(projectDatabasePath(kSchedulerDatabase), file);
}

TEST_F(DatabaseTest, NamesOfExistingFilesMatchWithoutRegardToCase)
{
    // The file exists as PLAYLIST.MDB but is opened as playlist.mdb; filePath reports the name as
    // it is on disk.
    const QString written = freshDatabase(QStringLiteral("PLAYLIST.MDB"));
    ProjectDatabase db;
    ASSERT_TRUE(db.open(path(QStringLiteral("project/playlist.mdb"))).isOk());
    EXPECT_EQ(db.filePath(), written);
}

TEST_F(DatabaseTest, AClosedDatabaseIsOneFileWithNoJournalBesideIt)
{
    const QString file = freshDatabase();
    // A database someone left in WAL mode is brought back to a single file.
    {
        RawSqlite raw(file);
        ASSERT_EQ(raw.exec("PRAGMA journal_mode=WAL"), SQLITE_OK);
        ASSERT_EQ(raw.exec("INSERT INTO List (Pos) VALUES (7)"), SQLITE_OK);
    }
    ProjectDatabase db;
    // Opening brings the file out of WAL mode, and the other connection's row with Pos 7 is there
    // for the update below.
    ASSERT_TRUE(db.open(file).isOk());
    ASSERT_TRUE(db.insertRow(DbTable::List, {{QStringLiteral("Pos"), 1}}).isOk());
    // Two updates, one per value list, so both rows get an Alias.
    ASSERT_TRUE(db.executeForEach(QStringLiteral("UPDATE [List] SET [Alias]=? WHERE [Pos]=?"),
                                  {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 7}})
                    .isOk());
    RowSet rows;
    // An editing set left open across the close.
    ASSERT_TRUE(rows.openForEditing(db, DbTable::List, QStringLiteral("SELECT * FROM [List]")).isOk());
    ASSERT_TRUE(db.close().isOk());
    EXPECT_FALSE(db.isOpen());
    // Nothing is left beside the closed file: no journal, WAL or shared-memory file.
    EXPECT_EQ(siblingsOf(file), QStringList{QStringLiteral("playlist.mdb")});

    // A copy of the closed file holds every change.
    const QString copy = path(QStringLiteral("project/copy.mdb"));
    ASSERT_TRUE(QFile::copy(file, copy));
    ProjectDatabase copied;
    ASSERT_TRUE(copied.open(copy).isOk());
    EXPECT_EQ(count(copied, QStringLiteral("SELECT COUNT(*) FROM [List] WHERE [Alias] IS NOT NULL")), 2);

    // The row set keeps its rows, but cannot reach the closed database...
    EXPECT_EQ(rows.rowCount(), 2);
    // Misuse marks calls on a set whose database is closed.
    EXPECT_EQ(rows.requery().errorNumber, DbError::Misuse);
    EXPECT_EQ(rows.addRow({}).errorNumber, DbError::Misuse);
    // ...until the same database object opens it again, as the card write does.
    ASSERT_TRUE(db.open(file).isOk());
    ASSERT_TRUE(rows.requery().isOk());
    EXPECT_EQ(rows.rowCount(), 2);
}

TEST_F(DatabaseTest, AWorkingCopyKeepsNoJournalFileYetUndoesAFailedChange)
{
    const QString file = freshDatabase(QStringLiteral("tmpPlaylist.mdb"));
    ProjectDatabase db;
    ASSERT_TRUE(db.open(file).isOk());
    // useAsWorkingCopy changes how the file is kept, yet the transaction below must still roll
    // back.
    ASSERT_TRUE(db.useAsWorkingCopy().isOk());
    ASSERT_TRUE(db.insertRow(DbTable::List, {{QStringLiteral("Pos"), 1}}).isOk());
    const OpResult r = db.transaction([&] {
        if (OpResult d = db.execute(QStringLiteral("DELETE FROM [List]")); !d)
            return d;
        // Checked in the middle of the transaction, after the delete: no journal file exists
        // beside it even then.
        EXPECT_EQ(siblingsOf(file), QStringList{QStringLiteral("tmpPlaylist.mdb")});
        return OpResult::failed(QStringLiteral("stop"));
    });
    EXPECT_TRUE(r.isFailed());
    // The rollback restored the row.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM [List]")), 1);
    ASSERT_TRUE(db.close().isOk());
    EXPECT_EQ(siblingsOf(file), QStringList{QStringLiteral("tmpPlaylist.mdb")});
    // A new connection sees the same row, so the undone delete never reached the file.
    ProjectDatabase again;
    ASSERT_TRUE(again.open(file).isOk());
    EXPECT_EQ(count(again, QStringLiteral("SELECT COUNT(*) FROM [List]")), 1);
}

TEST_F(DatabaseTest, FailuresAreDescribedInTheLanguageInUse)
{
    useLanguage("Italiano.lan");
    const QString missing = path(QStringLiteral("project/playlist.mdb"));
    // A "%2" in a file name is part of the name, never the place of the next value.
    const QString foreign = path(QStringLiteral("card %2/playlist.mdb"));
    QDir().mkpath(path(QStringLiteral("card %2")));
    {
        RawSqlite raw(foreign, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ASSERT_EQ(raw.exec("CREATE TABLE List (ID INTEGER PRIMARY KEY)"), SQLITE_OK);
    }
    // The exact texts for a missing file and for a file whose List table lacks our columns, with
    // each file name filled in once.
    const struct {
        QString file;
        QString expected;
    } cases[] = {
        {missing, QStringLiteral("Il database \"%1\" non esiste.").arg(missing)},
        {foreign, QStringLiteral("\"%1\" non \u00e8 un database di questo programma (la tabella List manca o \u00e8 "
                                 "incompleta). Il file non \u00e8 stato modificato.")
                      .arg(foreign)},
    };
    for (const auto& c : cases) {
        ProjectDatabase db;
        EXPECT_EQ(db.open(c.file).message, c.expected);
    }
}

TEST_F(DatabaseTest, ALockedDatabaseFailsClearlyAndLosesNothing)
{
    const QString file = freshDatabase();
    ProjectDatabase db;
    ASSERT_TRUE(db.open(file).isOk());
    // A timeout of 0 makes a lock fail at once instead of waiting.
    db.setBusyTimeout(0);
    ASSERT_TRUE(db.insertRow(DbTable::List, {{QStringLiteral("Pos"), 1}}).isOk());

    RawSqlite other(file);
    // The other connection holds an exclusive lock, so neither reads nor writes get through until
    // its ROLLBACK.
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);

    const OpResult write = db.execute(QStringLiteral("UPDATE [List] SET [Pos]=2"));
    EXPECT_EQ(write.errorNumber, DbError::Busy);
    EXPECT_TRUE(write.message.contains(file)) << write.message.toStdString();
    EXPECT_TRUE(write.message.contains(QLatin1String("in use"))) << write.message.toStdString();

    bool ran = false;
    // transaction fails with Busy before running the work, so ran stays false.
    EXPECT_EQ(db.transaction([&] {
                    ran = true;
                    return OpResult::ok();
                }).errorNumber,
              DbError::Busy);
    EXPECT_FALSE(ran);

    ProjectDatabase second;
    second.setBusyTimeout(0);
    const OpResult open = second.open(file);
    // A second opening also fails with Busy and stays closed.
    EXPECT_EQ(open.errorNumber, DbError::Busy);
    EXPECT_FALSE(second.isOpen());

    ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);
    // After the lock is released, Pos is still 1, and both the write and the second opening
    // succeed.
    EXPECT_EQ(count(db, QStringLiteral("SELECT [Pos] FROM [List]")), 1);
    EXPECT_TRUE(db.execute(QStringLiteral("UPDATE [List] SET [Pos]=2")).isOk());
    EXPECT_TRUE(second.open(file).isOk());
}

TEST_F(DatabaseTest, WrongUseIsRefusedWithoutChangingAnything)
{
    ProjectDatabase db;
    ASSERT_TRUE(db.open(freshDatabase()).isOk());
    ASSERT_TRUE(db.insertRow(DbTable::List, {{QStringLiteral("Pos"), 1}}).isOk());
    struct Case {
        const char* name;
        std::function<OpResult()> step;
    };
    // Each step must be refused before any change: an ID set by hand, a column name not in the
    // table, a List column written to HEAD, two statements in one text, fewer values than
    // placeholders, a QDate, editing a read-only set, an editing set without ID, and closing
    // inside a transaction.
    const Case cases[] = {
        {"ID is the database's", [&] { return db.insertRow(DbTable::List, {{QStringLiteral("ID"), 5}}); }},
        {"unknown column", [&] { return db.insertRow(DbTable::List, {{QStringLiteral("Pos]=1;--"), 5}}); }},
        {"column of the other table", [&] { return db.updateRow(DbTable::Head, 1, {{QStringLiteral("Pos"), 5}}); }},
        {"two statements in one",
         [&] { return db.execute(QStringLiteral("UPDATE [List] SET [Pos]=9; DELETE FROM [List]")); }},
        {"too few values", [&] { return db.execute(QStringLiteral("UPDATE [List] SET [Pos]=? WHERE [ID]=?"), {9}); }},
        {"a date has no stored form",
         [&] { return db.execute(QStringLiteral("UPDATE [List] SET [FileName]=?"), {QDate(2024, 1, 1)}); }},
        {"editing a read-only set",
         [&] {
             RowSet rows;
             EXPECT_TRUE(rows.open(db, QStringLiteral("SELECT * FROM [List]")).isOk());
             return rows.updateCurrent({{QStringLiteral("Pos"), 9}});
         }},
        {"editing without the ID",
         [&] {
             RowSet rows;
             return rows.openForEditing(db, DbTable::List, QStringLiteral("SELECT [Pos] FROM [List]"));
         }},
        {"closing inside a transaction", [&] { return db.transaction([&] { return db.close(); }); }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.step().isFailed()) << c.name;
        // After each case the database is still open and the one row with Pos 1 and no FileName is
        // as it was.
        EXPECT_TRUE(db.isOpen()) << c.name;
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM [List] WHERE [Pos]=1 AND [FileName] IS NULL")), 1)
            << c.name;
    }
}

TEST_F(DatabaseTest, StartTimesAreZeroPaddedHoursAndMinutes)
{
    // Seconds are dropped, and an invalid time gives an empty text.
    EXPECT_EQ(startTimeText(QTime(7, 5, 59)), QStringLiteral("07:05"));
    EXPECT_EQ(startTimeText(QTime()), QString());
    EXPECT_EQ(startTimeFromText(QStringLiteral("23:59")), QTime(23, 59));
    // Only two-digit hours 00 to 23 and minutes 00 to 59 joined by a colon, with nothing more,
    // read back as a time.
    for (const char* bad : {"7:05", "07.05", "24:00", "07:60", "07:05:00", "", "ab:cd"})
        EXPECT_FALSE(startTimeFromText(QLatin1String(bad)).isValid()) << bad;

    // The table itself refuses any other form, so every StartTime sorts as text.
    ProjectDatabase db;
    ASSERT_TRUE(db.open(freshDatabase(QStringLiteral("tmpScheduler.mdb"))).isOk());
    for (const char* bad : {"7:05", "07.05", "24:00", "07:60", "07:05:00"}) {
        const OpResult r = db.insertRow(DbTable::Head, {{QStringLiteral("StartTime"), QLatin1String(bad)}});
        EXPECT_EQ(r.errorNumber, DbError::Constraint) << bad;
    }
    // QTime values are stored as HH:MM text, so text order equals time order and MAX gives the
    // latest time.
    ASSERT_TRUE(db.insertRow(DbTable::Head, {{QStringLiteral("StartTime"), QTime(10, 0)}}).isOk());
    ASSERT_TRUE(db.insertRow(DbTable::Head, {{QStringLiteral("StartTime"), QTime(9, 30)}}).isOk());
    ASSERT_TRUE(db.insertRow(DbTable::Head, {{QStringLiteral("StartTime"), QStringLiteral("00:00")}}).isOk());
    RowSet rows;
    ASSERT_TRUE(rows.open(db, QStringLiteral("SELECT [StartTime] FROM [HEAD] ORDER BY [StartTime]")).isOk());
    QStringList order;
    for (rows.moveFirst(); !rows.isEOF(); rows.moveNext())
        order << rows.value(QStringLiteral("StartTime")).toString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("00:00"), QStringLiteral("09:30"), QStringLiteral("10:00")}));
    QVariant latest;
    ASSERT_TRUE(db.lookup(QStringLiteral("SELECT MAX([StartTime]) AS UltimaOra FROM [HEAD]"), {}, &latest).isOk());
    EXPECT_EQ(startTimeFromText(latest.toString()), QTime(10, 0));
}

} // namespace

TEST_F(DatabaseTest, AReadOnlyOpeningReadsRowsAndNeverWritesTheFile)
{
    const QString file = freshDatabase();
    {
        ProjectDatabase db;
        ASSERT_TRUE(db.open(file).isOk());
        ASSERT_TRUE(db.insertRow(DbTable::List, {{QStringLiteral("FileName"), kAwkwardName}}).isOk());
    }
    // The file's bytes after a normal opening has written one row and closed, kept to compare
    // after the read-only session.
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    ProjectDatabase db;
    // Opened through the upper-case name, so the case-blind match of file names also holds for a
    // read-only opening.
    ASSERT_TRUE(db.open(path(QStringLiteral("project/PLAYLIST.MDB")), ProjectDatabase::Access::ReadOnly).isOk());
    EXPECT_TRUE(db.isReadOnly());
    RowSet rows;
    ASSERT_TRUE(rows.open(db, QStringLiteral("SELECT * FROM [List]")).isOk());
    EXPECT_EQ(rows.value(QStringLiteral("FileName")).toString(), kAwkwardName);
    // A write through the read-only connection is refused with ReadOnly.
    EXPECT_EQ(db.insertRow(DbTable::List, {{QStringLiteral("Pos"), 1}}).errorNumber, DbError::ReadOnly);
    ASSERT_TRUE(db.close().isOk());

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is byte for byte the same, with nothing created beside it.
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(siblingsOf(file), QStringList{QStringLiteral("playlist.mdb")});
}
