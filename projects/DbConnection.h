#pragma once
// Inside the database layer only: the open SQLite handle shared by a
// ProjectDatabase and its row sets, and one prepared statement at a time.
#include "projects/ProjectDatabase.h"
#include "shell/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One per ProjectDatabase object for its whole life; the handle comes and goes
// with open() and close(), so row sets holding this object see a reopen.
struct DbConnection {
    sqlite3* handle = nullptr;
    QString path;             // the file as it was opened
    int busyTimeoutMs = 3000; // how long a step waits for another program's lock
    int transactionDepth = 0; // transactions of ours now running (nested ones as savepoints)
};

// The failure of a database step as the user reads it: what went wrong, the
// file, and SQLite's own words; errorNumber is SQLite's primary result code.
OpResult dbFailure(const DbConnection& connection, int resultCode);
OpResult dbFailure(const QString& path, int resultCode, const QString& detail);
// Refusal of a step on a closed database.
OpResult dbNotOpen();

// Databases come from cards and from project folders made elsewhere: what
// their schema holds besides our tables must never act. Right after opening,
// turns triggers and views off, keeps functions of the schema from running
// (trusted schema off) and the schema itself from being written (defensive
// mode), each setting checked as taken; a failure leaves the connection to be
// closed unused.
OpResult treatSchemaAsData(DbConnection& connection);
// A file path as the user reads it.
QString displayPath(const QString& path);

// What a value of QMetaType `typeId` is to the database layer as a number:
// a whole number that fits a signed 64-bit integer as it is, an unsigned one
// that may not (unsigned long, unsigned long long), a floating-point one, or a
// character (stored as a whole number but never compared as a number).
enum class NumberType { None, Whole, WideUnsigned, Real, Character };
NumberType numberTypeOf(int typeId);
// Compared with other numbers by value, whatever its C++ type.
inline bool comparesAsNumber(NumberType t)
{
    return t == NumberType::Whole || t == NumberType::WideUnsigned || t == NumberType::Real;
}

// A prepared statement, finalized when it goes out of scope: nothing of ours
// stays prepared between two calls, so a connection always closes at once.
class DbStatement {
public:
    // Prepares exactly one statement; status() tells whether it succeeded.
    DbStatement(DbConnection& connection, const QString& sql);
    ~DbStatement();
    DbStatement(const DbStatement&) = delete;
    DbStatement& operator=(const DbStatement&) = delete;

    const OpResult& status() const { return m_status; }

    // Binds the values in order to the statement's "?" placeholders; the count
    // must match. An invalid QVariant binds Null; QTime binds its "HH:MM" text.
    OpResult bind(const QVariantList& values);

    enum class Step { Row, Done, Failed };
    // One step; on Failed `failure` tells why.
    Step step(OpResult* failure);
    // Runs the statement to its end, ignoring any rows.
    OpResult run();
    // Ready to run again with new values.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const;

private:
    DbConnection& m_connection;
    sqlite3_stmt* m_stmt = nullptr;
    OpResult m_status;
};

// Every row of a query, for row sets and look-ups.
OpResult fetchAll(DbConnection& connection, const QString& sql, const QVariantList& values, QStringList* columns,
                  QList<QVariantList>* rows);

// The row and statement steps of ProjectDatabase, shared with RowSet.
OpResult executeOn(DbConnection& connection, const QString& sql, const QVariantList& values, qint64* changedRows);
OpResult insertRowOn(DbConnection& connection, DbTable table, const DbFields& fields, qint64* newId);
OpResult updateRowOn(DbConnection& connection, DbTable table, qint64 id, const DbFields& fields);
OpResult deleteRowOn(DbConnection& connection, DbTable table, qint64 id, bool* deleted);
