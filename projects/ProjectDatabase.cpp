/*
 * Checks and opens a project's SQLite database and runs statements and transactions on it. Before
 * SQLite sees a file, checkFileKind looks at its first bytes and checkLayout looks for the two
 * expected tables and their columns, so Access files and other SQLite files are refused with their
 * own messages. ProjectDatabase keeps its handle, path, busy timeout and transaction depth in one
 * shared DbConnection, which the free helpers (executeOn, insertRowOn and the like) also act on.
 * transaction() raises that depth, and close() refuses while it is above zero.
 * checkProjectDatabase and unreadableProjectDatabases open each database read-only just to report
 * which ones cannot be read.
 */
#include "projects/ProjectDatabase.h"

#include "projects/DbConnection.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

// DbError's codes equal SQLite's result codes, so a code that SQLite returns can be compared with
// DbError's constants without any mapping.
static_assert(DbError::Busy == SQLITE_BUSY);
static_assert(DbError::ReadOnly == SQLITE_READONLY);
static_assert(DbError::NotFound == SQLITE_NOTFOUND);
static_assert(DbError::CantOpen == SQLITE_CANTOPEN);
static_assert(DbError::Constraint == SQLITE_CONSTRAINT);
static_assert(DbError::Misuse == SQLITE_MISUSE);
static_assert(DbError::NotADatabase == SQLITE_NOTADB);

namespace {

// The first bytes decide what a file is before SQLite may touch it: SQLite
// would take an empty file for a new database and write into it.
OpResult checkFileKind(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return OpResult::failed(LeggiStringaLingua("9011116", {displayPath(path), file.errorString()}),
                                SQLITE_CANTOPEN);
    }
    // An SQLite header is 100 bytes long, so a shorter file, empty ones included, fails this test
    // and gets a refusal rather than being opened.
    const QByteArray head = file.read(100);
    static const QByteArray sqliteMagic("SQLite format 3\0", 16);
    if (head.size() == 100 && head.startsWith(sqliteMagic))
        return OpResult::ok();

    // Old cards hold Access (Jet/ACE) files under the same names.
    static const QByteArray accessStart("\x00\x01\x00\x00", 4);
    // An Access file starts with 00 01 00 00 and then "Standard Jet DB" or "Standard ACE DB" at
    // offset 4. It gets its own message (9011117), and any other file gets 9011118. Both carry
    // SQLITE_NOTADB.
    if (head.startsWith(accessStart)
        && (head.mid(4).startsWith("Standard Jet DB") || head.mid(4).startsWith("Standard ACE DB"))) {
        return OpResult::failed(LeggiStringaLingua("9011117", {displayPath(path)}), SQLITE_NOTADB);
    }
    return OpResult::failed(LeggiStringaLingua("9011118", {displayPath(path)}), SQLITE_NOTADB);
}

// An SQLite file of someone else's is refused like any foreign file.
OpResult checkLayout(DbConnection& connection)
{
    // The tables are checked in turn, and the first one that fails is named in the refusal. Extra
    // tables and extra columns are allowed.
    for (DbTable table : {DbTable::List, DbTable::Head}) {
        QList<QVariantList> rows;
        OpResult r = fetchAll(connection, QStringLiteral("SELECT type FROM sqlite_master WHERE name=? COLLATE NOCASE"),
                              {tableName(table)}, nullptr, &rows);
        if (!r)
            return r;
        // The name must belong to a table: a view with the table's name counts as missing, and so
        // does a table that lacks any column of tableColumns, whatever the letter case.
        bool missing = rows.isEmpty() || rows.first().value(0).toString() != QLatin1String("table");
        if (!missing) {
            r = fetchAll(connection, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tableName(table)},
                         nullptr, &rows);
            if (!r)
                return r;
            QStringList present;
            for (const QVariantList& row : rows)
                present << row.value(0).toString();
            for (const QString& column : tableColumns(table)) {
                if (!present.contains(column, Qt::CaseInsensitive))
                    missing = true;
            }
        }
        if (missing) {
            return OpResult::failed(LeggiStringaLingua("9011119", {displayPath(connection.path), tableName(table)}),
                                    SQLITE_NOTADB);
        }
    }
    return OpResult::ok();
}

OpResult runPlain(DbConnection& connection, const char* sql)
{
    DbStatement statement(connection, QString::fromLatin1(sql));
    return statement.run();
}

// SQLite answers a journal mode it could not take with the mode it kept:
// that answer is a failure, or the database would run on in the wrong mode.
OpResult setJournalMode(DbConnection& connection, const char* mode)
{
    QList<QVariantList> rows;
    OpResult r = fetchAll(connection, QStringLiteral("PRAGMA journal_mode=") + QLatin1String(mode), {}, nullptr, &rows);
    if (r && (rows.isEmpty() || rows.first().value(0).toString().compare(QLatin1String(mode), Qt::CaseInsensitive) != 0))
        r = dbFailure(connection.path, SQLITE_BUSY, LeggiStringaLingua("9011123"));
    return r;
}

} // namespace

ProjectDatabase::ProjectDatabase() : m_connection(std::make_shared<DbConnection>()) {}

ProjectDatabase::~ProjectDatabase()
{
    // The depth is cleared so that close() does not refuse for an open transaction. The destructor
    // cannot report a failure, so close's result is dropped.
    m_connection->transactionDepth = 0;
    (void)close(); // nobody is left to tell
}

OpResult ProjectDatabase::open(const QString& filePath, Access access)
{
    // If the current database cannot be closed, for example inside a transaction, it stays open
    // and the new one is not opened.
    if (isOpen()) {
        if (OpResult r = close(); !r)
            return r;
    }
    if (filePath.isEmpty()) {
        return OpResult::failed(LeggiStringaLingua("9011120"), SQLITE_CANTOPEN);
    }
    // The not-found message shows the path as the caller gave it. Later messages show the path as
    // resolveNoCase found it.
    const QString path = resolveNoCase(filePath);
    const QFileInfo info(path);
    if (!info.exists()) {
        return OpResult::failed(LeggiStringaLingua("9011121", {displayPath(filePath)}), SQLITE_CANTOPEN);
    }
    if (!info.isFile()) {
        return OpResult::failed(LeggiStringaLingua("9011122", {displayPath(path)}), SQLITE_CANTOPEN);
    }
    if (OpResult r = checkFileKind(path); !r)
        return r;

    DbConnection& c = *m_connection;
    sqlite3* handle = nullptr;
    // Never CREATE: a file that vanished meanwhile is not made anew.
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still return a handle. Its message is more precise than the generic
        // text for the code, and the handle is closed in both cases.
        const QString detail = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(handle);
        return dbFailure(path, rc, detail);
    }
    c.handle = handle;
    c.path = path;
    c.transactionDepth = 0;
    // The stored timeout is applied here, so a setBusyTimeout made before open() also takes
    // effect.
    sqlite3_busy_timeout(handle, c.busyTimeoutMs);
    // Files come from cards too: keep a crafted file's schema from running anything.
    OpResult r = treatSchemaAsData(c);
    // Each check runs only if the previous one passed. Any failure closes the handle and clears
    // the path, so isOpen() is false again and nothing half-open remains.
    if (r)
        r = checkLayout(c);
    if (r && access == Access::ReadWrite) {
        // One self-contained file whenever it is closed: a WAL file beside it
        // would be lost when the database alone is copied to the card.
        r = setJournalMode(c, "DELETE");
    }
    if (!r) {
        sqlite3_close(handle);
        c.handle = nullptr;
        c.path.clear();
        return r;
    }
    return OpResult::ok();
}

OpResult ProjectDatabase::close()
{
    DbConnection& c = *m_connection;
    if (!c.handle)
        return OpResult::ok();
    // Closing in the middle of a transaction would lose its work, so close() returns SQLITE_MISUSE
    // and the connection stays open.
    if (c.transactionDepth > 0) {
        return OpResult::failed(LeggiStringaLingua("9011124", {displayPath(c.path)}), SQLITE_MISUSE);
    }
    // If SQLite cannot close the connection, for example while statements are still unfinished,
    // the handle and path are kept and the failure is returned.
    const int rc = sqlite3_close(c.handle);
    if (rc != SQLITE_OK)
        return dbFailure(c, rc);
    c.handle = nullptr;
    c.path.clear();
    return OpResult::ok();
}

bool ProjectDatabase::isOpen() const { return m_connection->handle != nullptr; }

QString ProjectDatabase::filePath() const { return m_connection->path; }

bool ProjectDatabase::isReadOnly() const
{
    // A read-write open can still report read-only here, when SQLite could only open the file for
    // reading.
    return isOpen() && sqlite3_db_readonly(m_connection->handle, "main") == 1;
}

OpResult ProjectDatabase::useAsWorkingCopy()
{
    if (!isOpen())
        return dbNotOpen();
    DbConnection& c = *m_connection;
    // With synchronous off and the journal in memory, a crash during a write can leave the file
    // damaged. This suits a copy that can be made again, not the project's only file.
    if (OpResult r = runPlain(c, "PRAGMA synchronous=OFF"); !r)
        return r;
    return setJournalMode(c, "MEMORY");
}

void ProjectDatabase::setBusyTimeout(int milliseconds)
{
    // A negative value is stored as 0, for example -5 becomes 0. SQLite takes 0 as no waiting at
    // all.
    m_connection->busyTimeoutMs = qMax(0, milliseconds);
    if (isOpen())
        sqlite3_busy_timeout(m_connection->handle, m_connection->busyTimeoutMs);
}

int ProjectDatabase::busyTimeout() const { return m_connection->busyTimeoutMs; }

OpResult ProjectDatabase::execute(const QString& sql, const QVariantList& values, qint64* changedRows)
{
    return executeOn(*m_connection, sql, values, changedRows);
}

OpResult ProjectDatabase::executeForEach(const QString& sql, const QList<QVariantList>& valueSets,
                                         qint64* changedRows)
{
    // On any failure the caller reads 0 changed rows, because the total is only written after the
    // whole transaction has committed.
    if (changedRows)
        *changedRows = 0;
    if (!isOpen())
        return dbNotOpen();
    qint64 total = 0;
    // The statement is prepared once and reset for each value set. Every set runs inside one
    // transaction, so a failure on the third set also undoes the first two.
    const OpResult result = transaction([&]() -> OpResult {
        DbStatement statement(*m_connection, sql);
        if (!statement.status())
            return statement.status();
        for (const QVariantList& values : valueSets) {
            statement.reset();
            if (OpResult r = statement.bind(values); !r)
                return r;
            if (OpResult r = statement.run(); !r)
                return r;
            // Rows changed by the last run are added up. For example, three sets changing 1, 2 and
            // 0 rows give a total of 3.
            total += sqlite3_changes64(m_connection->handle);
        }
        return OpResult::ok();
    });
    if (result && changedRows)
        *changedRows = total;
    return result;
}

OpResult ProjectDatabase::insertRow(DbTable table, const DbFields& fields, qint64* newId)
{
    return insertRowOn(*m_connection, table, fields, newId);
}

OpResult ProjectDatabase::updateRow(DbTable table, qint64 id, const DbFields& fields)
{
    return updateRowOn(*m_connection, table, id, fields);
}

OpResult ProjectDatabase::deleteRow(DbTable table, qint64 id, bool* deleted)
{
    return deleteRowOn(*m_connection, table, id, deleted);
}

OpResult ProjectDatabase::lookup(const QString& sql, const QVariantList& values, QVariant* value, bool* found)
{
    if (value)
        *value = QVariant();
    if (found)
        *found = false;
    if (!isOpen())
        return dbNotOpen();
    // Only the first row's first column is read. Done leaves the value empty and found false, and
    // a row with no columns still sets found.
    DbStatement statement(*m_connection, sql);
    if (OpResult r = statement.bind(values); !r)
        return r;
    OpResult failure;
    switch (statement.step(&failure)) {
    case DbStatement::Step::Failed:
        return failure;
    case DbStatement::Step::Done:
        return OpResult::ok();
    case DbStatement::Step::Row:
        if (value && statement.columnCount() > 0)
            *value = statement.value(0);
        if (found)
            *found = true;
        return OpResult::ok();
    }
    return OpResult::ok();
}

OpResult ProjectDatabase::transaction(const std::function<OpResult()>& work)
{
    if (!isOpen())
        return dbNotOpen();
    DbConnection& c = *m_connection;
    // Only the outermost level opens a real transaction. Inner levels reuse one savepoint name,
    // and SQLite refers to the most recent savepoint of that name, so nesting at any depth unwinds
    // correctly.
    const bool outermost = c.transactionDepth == 0;
    // IMMEDIATE takes the write lock now: a locked database fails before any change.
    if (OpResult r = runPlain(c, outermost ? "BEGIN IMMEDIATE" : "SAVEPOINT tirk_nested"); !r)
        return r;
    // The caller hears why the work failed. An undo that fails itself has
    // usually nothing left to undo (SQLite already rolled back after a full
    // disk or an I/O error); otherwise closing the connection rolls back.
    auto undo = [&c, outermost] {
        if (outermost) {
            (void)runPlain(c, "ROLLBACK");
        } else {
            (void)runPlain(c, "ROLLBACK TO tirk_nested");
            (void)runPlain(c, "RELEASE tirk_nested");
        }
    };
    // The depth rises only after BEGIN or SAVEPOINT has succeeded, and it falls again before the
    // undo, the commit or a rethrown exception.
    ++c.transactionDepth;
    OpResult result;
    try {
        result = work();
    } catch (...) {
        --c.transactionDepth;
        undo();
        throw;
    }
    --c.transactionDepth;
    if (!result.isOk()) {
        undo();
        return result;
    }
    // If COMMIT or RELEASE fails, the changes are undone and the caller hears the commit's error,
    // not the work's result.
    if (OpResult r = runPlain(c, outermost ? "COMMIT" : "RELEASE tirk_nested"); !r) {
        undo();
        return r;
    }
    return OpResult::ok();
}

bool ProjectDatabase::inTransaction() const { return m_connection->transactionDepth > 0; }

OpResult checkProjectDatabase(const QString& projectFolder, const QString& name, bool needed, QString* file)
{
    // No folder would mean the root folder: nothing there is ours.
    if (projectFolder.isEmpty())
        return needed ? OpResult::failed(LeggiStringaLingua("9011120"), SQLITE_CANTOPEN) : OpResult::ok();
    // The caller receives the resolved path even when the file turns out to be absent or
    // unreadable.
    const QString path = resolveNoCase(AggiungiBackslash(projectFolder) + name);
    if (file)
        *file = path;
    // A missing database that is not needed is fine. A missing one that is needed fails in open()
    // with the not-found message.
    if (!QFileInfo::exists(path) && !needed)
        return OpResult::ok();
    // The database is opened read-only only to run the same checks as a real open, and it is
    // closed again when db goes out of scope.
    ProjectDatabase db;
    return db.open(path, ProjectDatabase::Access::ReadOnly);
}

QList<OpResult> unreadableProjectDatabases(const QString& projectFolder, const QStringList& needed)
{
    QList<OpResult> out;
    if (projectFolder.isEmpty())
        return out;
    // Names in `needed` must match exactly in letter case. Only failures are listed, so an empty
    // list means every database is readable or is absent and not needed.
    for (const QString& name : {kInputsDatabase, kPlaylistDatabase, kSchedulerDatabase})
        if (OpResult r = checkProjectDatabase(projectFolder, name, needed.contains(name)); !r)
            out << r;
    return out;
}
