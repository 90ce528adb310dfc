#pragma once
#include "projects/DatabaseLayout.h"
#include "shell/Result.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

struct DbConnection;

// Values of a row by column name, e.g. {{"FileName", name}, {"Pos", 3}}.
// Column names must be columns of the table (any letter case); they are
// checked against the layout, so SQL text is never built from them.
using DbFields = QList<QPair<QString, QVariant>>;

// OpResult::errorNumber of a failed database step: SQLite's primary result code.
namespace DbError {
inline constexpr int Busy = 5;          // another program holds the file; nothing was changed
inline constexpr int ReadOnly = 8;      // the file or its folder cannot be written
inline constexpr int NotFound = 12;     // the row to change no longer exists
inline constexpr int CantOpen = 14;     // missing file (never created), or no file named
inline constexpr int Constraint = 19;   // a value the table refuses (e.g. a StartTime not "HH:MM")
inline constexpr int Misuse = 21;       // closed database, no current row, wrong number of values...
inline constexpr int NotADatabase = 26; // not one of our databases (e.g. an Access file): left untouched
} // namespace DbError

// One connection to an existing project database (SQLite). Each window owns
// one for as long as it is loaded; row sets (RowSet.h) read and edit through it.
//
// - open() never creates a file, and refuses - without writing a byte - a file
//   that is not one of our databases (an Access/Jet file from an old card, an
//   empty or foreign file). Rollback journal in DELETE mode: when the database
//   is closed it is one self-contained file, ready to be copied.
// - Statements are SQLite SQL: bracketed names work as they are; write
//   "LIMIT 1" for TOP 1, "DELETE FROM" for DELETE *, "x IS NULL" for
//   ISNULL(x), and bind a QTime (or "HH:MM") where a #hh.mm# literal stood.
// - Every value goes in as a bound "?" parameter, in order. An invalid
//   QVariant binds Null (a null QString binds ""), a QTime binds "HH:MM".
//   Integers come back as qint64, texts as QString, Null as an invalid QVariant.
// - A failing step returns a Failed OpResult whose message names the file and
//   says what happened; a failed statement changes nothing.
// - Steps wait up to busyTimeout() for another program's lock, then fail.
class ProjectDatabase {
public:
    ProjectDatabase();
    ~ProjectDatabase(); // closes
    ProjectDatabase(const ProjectDatabase&) = delete;
    ProjectDatabase& operator=(const ProjectDatabase&) = delete;

    enum class Access {
        ReadWrite,
        // Reading only: nothing is ever written to the file, not even its
        // journal mode, and every change fails (cards, the card write's passes).
        ReadOnly,
    };
    // Opens the existing database at `filePath` (found without regard to case).
    // An open database is closed first.
    OpResult open(const QString& filePath, Access access = Access::ReadWrite);
    // Closes the connection; refused while a transaction runs. Close before the
    // file is copied, renamed or deleted. Closing a closed database is fine.
    OpResult close();
    bool isOpen() const;
    // The file as it was opened; "" while closed.
    QString filePath() const;
    // True when the file could only be opened for reading (every write will fail).
    bool isReadOnly() const;

    // For an editor's working copy, made anew from its master at every
    // opening and deleted when the editor closes: no flush to the disk after
    // each change and no journal file beside it (the undo of a change that
    // fails is kept in memory). A crash may spoil such a copy, never the
    // master. Never call it on a master.
    OpResult useAsWorkingCopy();

    // How long a step waits for another program's lock (default 3000 ms).
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const;

    // Runs one statement that changes rows (INSERT, UPDATE, DELETE), e.g.
    // execute("DELETE FROM [List] WHERE [NPlaylist]=?", {n}). `changedRows`
    // receives the number of rows it inserted, changed or deleted.
    OpResult execute(const QString& sql, const QVariantList& values = {}, qint64* changedRows = nullptr);
    // Runs one statement once for each set of values, in one transaction: all
    // or nothing (renumbering, card names, shuffles).
    OpResult executeForEach(const QString& sql, const QList<QVariantList>& valueSets, qint64* changedRows = nullptr);

    // Adds one row; `newId` receives its ID, higher than every ID the table
    // has ever given. ID itself cannot be written.
    OpResult insertRow(DbTable table, const DbFields& fields, qint64* newId = nullptr);
    // Changes the row `id`; fails when there is no such row.
    OpResult updateRow(DbTable table, qint64 id, const DbFields& fields);
    // Deletes the row `id`; `deleted` tells whether there was one.
    OpResult deleteRow(DbTable table, qint64 id, bool* deleted = nullptr);

    // A look-up: the first column of the first row of a query, e.g.
    // lookup("SELECT COUNT([Pos]) FROM [List] WHERE [NPlaylist]=?", {n}, &count).
    // No row gives an invalid QVariant and `found` false.
    OpResult lookup(const QString& sql, const QVariantList& values, QVariant* value, bool* found = nullptr);

    // Runs `work` as one transaction: its changes stay only when it returns Ok;
    // Failed or Cancelled (or an exception, passed on) undoes all of them and
    // its result comes back. Transactions nest: an inner one that fails undoes
    // only its own changes. Row sets may be stale after an undo: requery them.
    // The write lock is taken at the start, so a locked database fails before
    // `work` runs.
    OpResult transaction(const std::function<OpResult()>& work);
    bool inTransaction() const;

private:
    friend class RowSet;
    std::shared_ptr<DbConnection> m_connection;
};

// The databases of the project in `projectFolder` that cannot be read: each
// of inputcfg.mdb, playlist.mdb and scheduler.mdb that is there (any letter
// case) but does not open (not a database of this program, damaged,
// unreadable), and each of `needed` (the project kind's, see
// databasesOfKind) that is missing. Each failure's message names its file.
// Nothing is written.
QList<OpResult> unreadableProjectDatabases(const QString& projectFolder, const QStringList& needed);
// The same test for the one database `name` of the project: Ok when it opens
// (read only) or is missing and not `needed`. `file` receives its path.
OpResult checkProjectDatabase(const QString& projectFolder, const QString& name, bool needed, QString* file = nullptr);
