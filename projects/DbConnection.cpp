/*
 * Wraps the SQLite C API for the project databases. DbStatement prepares exactly one statement on
 * a DbConnection's handle, binds a QVariantList to its ? marks, steps through it and reads columns
 * back as QVariants. Every failure becomes an OpResult carrying a language text and an SQLite
 * primary result code, built through dbFailure. fetchAll, executeOn, insertRowOn, updateRowOn and
 * deleteRowOn are built on DbStatement. The row helpers put only the schema's own spelling of
 * table and column names into SQL text, and they bind every value.
 */
#include "projects/DbConnection.h"
#include "shell/Language.h"

#include <QDir>
#include <QTime>
#include <limits>
#include <sqlite3.h>

QString displayPath(const QString& path) { return QDir::toNativeSeparators(path); }

OpResult dbNotOpen()
{
    // Used wherever a connection has no handle; it carries SQLITE_MISUSE as its number.
    return OpResult::failed(LeggiStringaLingua("9011100"), SQLITE_MISUSE);
}

namespace {

// The text that tells what an SQLite result code means for the file.
const char* dbFailureKey(int code)
{
    // Busy and locked share one text, read-only and permission share one, corrupt and
    // not-a-database share one; any code not listed here gets the general text.
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "9011101";
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return "9011102";
    case SQLITE_FULL:
        return "9011103";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "9011104";
    case SQLITE_IOERR:
        return "9011105";
    case SQLITE_CANTOPEN:
        return "9011106";
    case SQLITE_CONSTRAINT:
        return "9011107";
    default:
        return "9011108";
    }
}

} // namespace

OpResult dbFailure(const QString& path, int resultCode, const QString& detail)
{
    // Extended result codes keep the primary code in their low byte: SQLITE_IOERR_READ (266) &
    // 0xff gives 10, SQLITE_IOERR. The text and the returned number therefore both use the primary
    // code.
    const int code = resultCode & 0xff;
    QString text = LeggiStringaLingua(dbFailureKey(code), {displayPath(path)});
    if (!detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(detail);
    return OpResult::failed(text, code);
}

OpResult dbFailure(const DbConnection& connection, int resultCode)
{
    // With an open handle, the connection's latest message is added as detail; without one, only
    // the library's general wording for the code.
    const QString detail = connection.handle ? QString::fromUtf8(sqlite3_errmsg(connection.handle))
                                             : QString::fromUtf8(sqlite3_errstr(resultCode));
    return dbFailure(connection.path, resultCode, detail);
}

OpResult treatSchemaAsData(DbConnection& connection)
{
    if (!connection.handle)
        return dbNotOpen();
    struct Setting {
        int option;
        int value;
    };
    // A trigger could undo a change or write a row of its own, a view stand
    // in for a table: with both off, a statement reads and writes our tables only.
    static constexpr Setting settings[] = {
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
        {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_DEFENSIVE, 1},
    };
    for (const Setting& s : settings) {
        int taken = -1;
        // For these options sqlite3_db_config takes the new value and reports the value in force
        // afterwards through `taken`.
        const int rc = sqlite3_db_config(connection.handle, s.option, s.value, &taken);
        if (rc != SQLITE_OK)
            return dbFailure(connection, rc);
        // A setting that is accepted but not in force afterwards refuses the connection instead of
        // letting it run with triggers or views on.
        if (taken != s.value)
            return dbFailure(connection.path, SQLITE_MISUSE, QString());
    }
    return OpResult::ok();
}

// A failure here is kept in m_status instead of being thrown; bind and step return it, so callers
// learn of it at their first call.
DbStatement::DbStatement(DbConnection& connection, const QString& sql) : m_connection(connection)
{
    if (!connection.handle) {
        m_status = dbNotOpen();
        return;
    }
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    // Passing the byte length bounds the parse, and `tail` is left pointing just past the first
    // statement.
    const int rc = sqlite3_prepare_v2(connection.handle, text.constData(), int(text.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        m_status = dbFailure(connection, rc);
        return;
    }
    // One statement per call: a second one hidden in the text would run unseen.
    const QByteArray rest = QByteArray(tail).trimmed();
    // A null m_stmt after SQLITE_OK means the text held no statement, only blanks or comments.
    // That case and text such as "SELECT 1; DELETE FROM [List]" both fail here.
    if (!m_stmt || !(rest.isEmpty() || rest == ";")) {
        m_status = OpResult::failed(LeggiStringaLingua("9011109", {sql}), SQLITE_MISUSE);
    }
}

// sqlite3_finalize accepts a null statement, so a failed prepare needs no check.
DbStatement::~DbStatement() { sqlite3_finalize(m_stmt); }

// This grouping decides how bind stores a value. Bool is stored as 0 or 1, and char types are
// stored as numbers, not as text.
NumberType numberTypeOf(int typeId)
{
    switch (typeId) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return NumberType::Whole;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return NumberType::WideUnsigned;
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberType::Real;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return NumberType::Character;
    default:
        return NumberType::None;
    }
}

OpResult DbStatement::bind(const QVariantList& values)
{
    if (!m_status)
        return m_status;
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    // For example, an UPDATE with three marks given two values fails here, before anything is
    // bound.
    if (expected != values.size()) {
        return OpResult::failed(
            LeggiStringaLingua("9011110", {QString::number(expected), QString::number(values.size()),
                                           QString::fromUtf8(sqlite3_sql(m_stmt))}),
            SQLITE_MISUSE);
    }
    // Clearing first means that a bind failing partway leaves the later marks NULL, not holding
    // the previous call's values.
    sqlite3_clear_bindings(m_stmt);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        const int index = i + 1;
        int rc = SQLITE_OK;
        const NumberType number = numberTypeOf(v.typeId());
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(m_stmt, index);
        } else if (number == NumberType::Whole || number == NumberType::Character) {
            rc = sqlite3_bind_int64(m_stmt, index, v.toLongLong());
        } else if (number == NumberType::WideUnsigned) {
            // Such a value would wrap to a negative number when stored as int64: 2^63 is refused,
            // while 2^63 - 1 is stored.
            if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                return OpResult::failed(LeggiStringaLingua("9011111", {QString::number(v.toULongLong())}),
                                        SQLITE_MISMATCH);
            rc = sqlite3_bind_int64(m_stmt, index, v.toLongLong());
        } else if (number == NumberType::Real) {
            rc = sqlite3_bind_double(m_stmt, index, v.toDouble());
        } else {
            switch (v.typeId()) {
            case QMetaType::QString: {
                const QByteArray utf8 = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `utf8` is
                // destroyed when this case block ends.
                rc = sqlite3_bind_text64(m_stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                         SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QTime: {
                const QTime time = v.toTime();
                if (!time.isValid())
                    return OpResult::failed(LeggiStringaLingua("9011112"), SQLITE_MISMATCH);
                // This is the same zero-padded form that startTimeText stores, so a bound QTime
                // compares equal to stored StartTime text; its seconds are dropped.
                const QByteArray utf8 = time.toString(QStringLiteral("HH:mm")).toUtf8();
                rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                break;
            }
            default:
                // Dates and other types have no agreed stored form: refuse rather than guess.
                return OpResult::failed(LeggiStringaLingua("9011113", {QString::fromLatin1(v.typeName())}),
                                        SQLITE_MISMATCH);
            }
        }
        if (rc != SQLITE_OK)
            return dbFailure(m_connection, rc);
    }
    return OpResult::ok();
}

DbStatement::Step DbStatement::step(OpResult* failure)
{
    if (!m_status) {
        if (failure)
            *failure = m_status;
        return Step::Failed;
    }
    // Each call advances by one result row; Row means value() can now read the current row's
    // columns.
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return Step::Row;
    if (rc == SQLITE_DONE)
        return Step::Done;
    if (failure)
        *failure = dbFailure(m_connection, rc);
    // A failed step leaves the statement unusable until it is reset.
    sqlite3_reset(m_stmt);
    return Step::Failed;
}

OpResult DbStatement::run()
{
    // Result rows are stepped past and thrown away until the statement is done.
    OpResult failure;
    for (;;) {
        switch (step(&failure)) {
        case Step::Row:
            continue;
        case Step::Done:
            return OpResult::ok();
        case Step::Failed:
            return failure;
        }
    }
}

void DbStatement::reset()
{
    // Lets the statement run again; sqlite3_reset keeps the current bindings.
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

// Gives 0 when preparation failed, so fetchAll collects no names and its first step reports the
// stored failure.
int DbStatement::columnCount() const { return m_stmt ? sqlite3_column_count(m_stmt) : 0; }

QString DbStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QVariant DbStatement::value(int column) const
{
    // Goes by the storage class of the current row's value, not by the column's declared type.
    // Integers always come back as qint64 (a bound true reads back as 1), and NULL comes back as
    // an invalid QVariant.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        return {};
    }
}

// Column names are read before the first step. `columns` and `rows` are written only on success,
// so a failure leaves the caller's lists untouched.
OpResult fetchAll(DbConnection& connection, const QString& sql, const QVariantList& values, QStringList* columns,
                  QList<QVariantList>* rows)
{
    DbStatement statement(connection, sql);
    if (OpResult r = statement.bind(values); !r)
        return r;
    QStringList names;
    for (int i = 0; i < statement.columnCount(); ++i)
        names << statement.columnName(i);
    QList<QVariantList> result;
    OpResult failure;
    for (;;) {
        const DbStatement::Step s = statement.step(&failure);
        if (s == DbStatement::Step::Failed)
            return failure;
        if (s == DbStatement::Step::Done)
            break;
        QVariantList row;
        row.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            row << statement.value(i);
        result << row;
    }
    if (columns)
        *columns = names;
    if (rows)
        *rows = std::move(result);
    return OpResult::ok();
}

namespace {

// "INSERT"/"UPDATE" column lists come from the layout's own spelling only.
OpResult canonicalFields(DbTable table, const DbFields& fields, QStringList* columns, QVariantList* values)
{
    for (const auto& [name, value] : fields) {
        const QString column = canonicalColumn(table, name);
        // Refuses unknown columns, ID (which the database numbers), and repeats under any case:
        // "FileName" and "filename" both map to FileName, so the second one fails.
        if (column.isEmpty() || column == QLatin1String("ID") || columns->contains(column)) {
            return OpResult::failed(LeggiStringaLingua("9011114", {name, tableName(table)}), SQLITE_MISUSE);
        }
        *columns << column;
        *values << value;
    }
    return OpResult::ok();
}

} // namespace

OpResult executeOn(DbConnection& connection, const QString& sql, const QVariantList& values, qint64* changedRows)
{
    // Zeroed first, so any failure, including a missing handle, reports 0 changed rows.
    if (changedRows)
        *changedRows = 0;
    if (!connection.handle)
        return dbNotOpen();
    DbStatement statement(connection, sql);
    if (OpResult r = statement.bind(values); !r)
        return r;
    if (OpResult r = statement.run(); !r)
        return r;
    if (changedRows)
        *changedRows = sqlite3_changes64(connection.handle);
    return OpResult::ok();
}

OpResult insertRowOn(DbConnection& connection, DbTable table, const DbFields& fields, qint64* newId)
{
    if (newId)
        *newId = 0;
    if (!connection.handle)
        return dbNotOpen();
    QStringList columns;
    QVariantList values;
    if (OpResult r = canonicalFields(table, fields, &columns, &values); !r)
        return r;
    QString sql;
    // With no fields the row gets only its ID from the database and the column defaults.
    if (columns.isEmpty()) {
        sql = QStringLiteral("INSERT INTO [%1] DEFAULT VALUES").arg(tableName(table));
    } else {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        // For example, the fields FileName and Alias on List give "INSERT INTO [List]
        // ([FileName],[Alias]) VALUES (?,?)".
        sql = QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (%3)")
                  .arg(tableName(table), columns.join(QLatin1String("],[")), marks.join(QLatin1Char(',')));
    }
    if (OpResult r = executeOn(connection, sql, values, nullptr); !r)
        return r;
    if (newId)
        *newId = sqlite3_last_insert_rowid(connection.handle);
    return OpResult::ok();
}

OpResult updateRowOn(DbConnection& connection, DbTable table, qint64 id, const DbFields& fields)
{
    if (!connection.handle)
        return dbNotOpen();
    QStringList columns;
    QVariantList values;
    if (OpResult r = canonicalFields(table, fields, &columns, &values); !r)
        return r;
    // An empty field list succeeds without checking that the row exists.
    if (columns.isEmpty())
        return OpResult::ok();
    QStringList assignments;
    for (const QString& column : columns)
        assignments << QStringLiteral("[%1]=?").arg(column);
    // The ID goes last so that it meets the WHERE mark, which follows every SET mark.
    values << id;
    qint64 changed = 0;
    const QString sql =
        QStringLiteral("UPDATE [%1] SET %2 WHERE [ID]=?").arg(tableName(table), assignments.join(QLatin1Char(',')));
    if (OpResult r = executeOn(connection, sql, values, &changed); !r)
        return r;
    // Zero changes means no row has this ID; the failure names the ID, the table and the file.
    if (changed == 0) {
        return OpResult::failed(
            LeggiStringaLingua("9011115", {QString::number(id), tableName(table), displayPath(connection.path)}),
            SQLITE_NOTFOUND);
    }
    return OpResult::ok();
}

OpResult deleteRowOn(DbConnection& connection, DbTable table, qint64 id, bool* deleted)
{
    if (deleted)
        *deleted = false;
    qint64 changed = 0;
    // executeOn checks the handle itself. A missing row is not a failure: the call returns ok with
    // *deleted false.
    const OpResult r = executeOn(connection, QStringLiteral("DELETE FROM [%1] WHERE [ID]=?").arg(tableName(table)), {id}, &changed);
    if (r && deleted)
        *deleted = changed > 0;
    return r;
}

