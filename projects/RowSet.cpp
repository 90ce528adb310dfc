/*
 * Holds the rows of one query in memory and walks them with a current position, for browsing and
 * editing. openWith reads every row at once through fetchAll; requery runs the stored query and
 * values again. The set holds its connection weakly, so each requery or edit first locks it and
 * fails once the database has closed, while the rows already read stay. Edits go straight to the
 * table through insertRowOn, updateRowOn and deleteRowOn, then the set patches its own rows from a
 * fresh read of that ID rather than rerunning the query.
 */
#include "projects/RowSet.h"

#include "projects/DbConnection.h"
#include "shell/Language.h"

#include <sqlite3.h>

namespace {

bool isNumber(const QVariant& v) { return comparesAsNumber(numberTypeOf(v.typeId())); }
bool isReal(const QVariant& v) { return numberTypeOf(v.typeId()) == NumberType::Real; }

// The windows search by criteria such as "Pos=5" or "ID=12": numbers compare
// by value whatever their C++ type, texts exactly, Null matches Null only.
bool sameValue(const QVariant& stored, const QVariant& wanted)
{
    // An invalid QVariant and a Null both count as Null, so either kind of missing value matches
    // the other and nothing else.
    const bool storedNull = !stored.isValid() || stored.isNull();
    const bool wantedNull = !wanted.isValid() || wanted.isNull();
    if (storedNull || wantedNull)
        return storedNull && wantedNull;
    // Example: stored qint64 5 and wanted int 5 compare as 5 == 5; stored Real 5.0 and wanted int
    // 5 compare as doubles, 5.0 == 5.0, also a match.
    if (isNumber(stored) && isNumber(wanted)) {
        if (isReal(stored) || isReal(wanted))
            return stored.toDouble() == wanted.toDouble();
        return stored.toLongLong() == wanted.toLongLong();
    }
    // A number never matches a text, so text "5" does not match number 5 even though both print as
    // "5".
    if (isNumber(stored) != isNumber(wanted))
        return false;
    return stored.toString() == wanted.toString();
}

OpResult noCurrentRow()
{
    // Shared by updateCurrent and deleteCurrent when the position stands before the first or after
    // the last row.
    return OpResult::failed(LeggiStringaLingua("9011125"), DbError::Misuse);
}

} // namespace

RowSet::RowSet() = default;
RowSet::~RowSet() = default;
RowSet::RowSet(RowSet&&) noexcept = default;
RowSet& RowSet::operator=(RowSet&&) noexcept = default;

OpResult RowSet::open(ProjectDatabase& db, const QString& select, const QVariantList& values)
{
    return openWith(db, std::nullopt, select, values);
}

OpResult RowSet::openForEditing(ProjectDatabase& db, DbTable table, const QString& select, const QVariantList& values)
{
    return openWith(db, table, select, values);
}

OpResult RowSet::openWith(ProjectDatabase& db, std::optional<DbTable> table, const QString& select,
                          const QVariantList& values)
{
    // Closing first means a failed open leaves the set closed and empty, not holding the previous
    // query's rows.
    close();
    if (!db.isOpen())
        return dbNotOpen();
    QStringList columns;
    QList<QVariantList> rows;
    if (OpResult r = fetchAll(*db.m_connection, select, values, &columns, &rows); !r)
        return r;
    // Edits find their row by ID (currentId, reloadRow), so an editable set whose query returns no
    // ID column is refused; the name check ignores case, as columnIndex does.
    if (table && !columns.contains(QStringLiteral("ID"), Qt::CaseInsensitive)) {
        return OpResult::failed(LeggiStringaLingua("9011126", {select}), DbError::Misuse);
    }
    // Members change only after the read and the ID check succeed.
    m_connection = db.m_connection;
    m_table = table;
    m_select = select;
    m_values = values;
    m_columns = columns;
    m_rows = std::move(rows);
    m_position = 0;
    m_open = true;
    return OpResult::ok();
}

void RowSet::close()
{
    m_connection.reset();
    m_table.reset();
    m_select.clear();
    m_values.clear();
    m_columns.clear();
    m_rows.clear();
    m_position = 0;
    m_open = false;
}

bool RowSet::isOpen() const { return m_open; }

bool RowSet::isEditable() const { return m_open && m_table.has_value(); }

OpResult RowSet::requery()
{
    if (!m_open)
        return OpResult::failed(LeggiStringaLingua("9011127"), DbError::Misuse);
    const std::shared_ptr<DbConnection> connection = m_connection.lock();
    if (!connection || !connection->handle)
        return dbNotOpen();
    QStringList columns;
    QList<QVariantList> rows;
    // A failure returns before any member changes, so the old rows and position remain.
    if (OpResult r = fetchAll(*connection, m_select, m_values, &columns, &rows); !r)
        return r;
    m_columns = columns;
    m_rows = std::move(rows);
    m_position = 0;
    return OpResult::ok();
}

int RowSet::rowCount() const { return int(m_rows.size()); }

int RowSet::columnCount() const { return int(m_columns.size()); }

QString RowSet::columnName(int column) const { return m_columns.value(column); }

int RowSet::columnIndex(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int RowSet::position() const { return m_position; }

// The position runs from -1 (before the first row) to rowCount (after the last); moveNext and
// movePrevious stop at those two ends.
bool RowSet::isBOF() const { return m_rows.isEmpty() || m_position < 0; }

bool RowSet::isEOF() const { return m_rows.isEmpty() || m_position >= m_rows.size(); }

bool RowSet::hasCurrent() const { return !isBOF() && !isEOF(); }

void RowSet::moveFirst() { m_position = 0; }

// On an empty set this stands at 0, which isBOF and isEOF both report because the set is empty.
void RowSet::moveLast() { m_position = m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1; }

void RowSet::moveNext()
{
    // Example: with 3 rows, position 2 becomes 3 (isEOF), and further calls leave it at 3.
    if (m_position < m_rows.size())
        ++m_position;
}

void RowSet::movePrevious()
{
    if (m_position >= 0)
        --m_position;
}

bool RowSet::moveTo(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    m_position = row;
    return true;
}

QVariant RowSet::value(const QString& column) const
{
    // The indexed overloads use QList::value, so a row out of range or a column index of -1 also
    // give an invalid QVariant.
    return hasCurrent() ? value(m_position, column) : QVariant();
}

QVariant RowSet::value(int row, int column) const { return m_rows.value(row).value(column); }

QVariant RowSet::value(int row, const QString& column) const { return value(row, columnIndex(column)); }

// An invalid QVariant converts to 0, so without a current row this gives 0.
qint64 RowSet::currentId() const { return value(QStringLiteral("ID")).toLongLong(); }

bool RowSet::find(const QString& column, const QVariant& wanted)
{
    const int index = columnIndex(column);
    // An unknown column (index -1) skips the loop and ends as a failed search.
    for (int row = 0; index >= 0 && row < m_rows.size(); ++row) {
        if (sameValue(m_rows.at(row).value(index), wanted)) {
            m_position = row;
            return true;
        }
    }
    // A failed search leaves the position at rowCount, so isEOF holds afterwards.
    m_position = int(m_rows.size());
    return false;
}

bool RowSet::findId(qint64 id) { return find(QStringLiteral("ID"), id); }

OpResult RowSet::editableConnection(std::shared_ptr<DbConnection>* connection) const
{
    if (!isEditable())
        return OpResult::failed(LeggiStringaLingua("9011128"), DbError::Misuse);
    *connection = m_connection.lock();
    if (!*connection || !(*connection)->handle)
        return dbNotOpen();
    return OpResult::ok();
}

// The stored row laid out as the set's columns: what the table holds after
// defaults, in the set's own order.
OpResult RowSet::reloadRow(DbConnection& connection, qint64 id, QVariantList* row) const
{
    // Reads the stored row with SELECT * so the set gets what the table filled in itself, such as
    // defaults; a set column the table lacks (a computed one) comes back as an invalid QVariant.
    QStringList tableColumnsRead;
    QList<QVariantList> rows;
    const QString sql = QStringLiteral("SELECT * FROM [%1] WHERE [ID]=?").arg(tableName(*m_table));
    if (OpResult r = fetchAll(connection, sql, {id}, &tableColumnsRead, &rows); !r)
        return r;
    // The ID found no row in the table, reported as NotFound.
    if (rows.isEmpty())
        return OpResult::failed(LeggiStringaLingua("9011129", {QString::number(id)}), DbError::NotFound);
    row->clear();
    for (const QString& column : m_columns) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < tableColumnsRead.size(); ++i) {
            if (tableColumnsRead.at(i).compare(column, Qt::CaseInsensitive) == 0) {
                at = i;
                break;
            }
        }
        *row << (at >= 0 ? rows.first().value(at) : QVariant());
    }
    return OpResult::ok();
}

OpResult RowSet::addRow(const DbFields& fields, qint64* newId)
{
    // Zeroed first, so a caller sees 0 after any failure.
    if (newId)
        *newId = 0;
    std::shared_ptr<DbConnection> connection;
    if (OpResult r = editableConnection(&connection); !r)
        return r;
    qint64 id = 0;
    if (OpResult r = insertRowOn(*connection, *m_table, fields, &id); !r)
        return r;
    QVariantList row;
    if (OpResult r = reloadRow(*connection, id, &row); !r)
        return r;
    // The new row is appended at the end whatever order the query sorts by, and becomes current.
    m_rows << row;
    m_position = int(m_rows.size()) - 1;
    if (newId)
        *newId = id;
    return OpResult::ok();
}

OpResult RowSet::updateCurrent(const DbFields& fields)
{
    std::shared_ptr<DbConnection> connection;
    if (OpResult r = editableConnection(&connection); !r)
        return r;
    if (!hasCurrent())
        return noCurrentRow();
    const qint64 id = currentId();
    if (OpResult r = updateRowOn(*connection, *m_table, id, fields); !r)
        return r;
    QVariantList row;
    if (OpResult r = reloadRow(*connection, id, &row); !r)
        return r;
    // Replaced in place, so the position does not move.
    m_rows[m_position] = row;
    return OpResult::ok();
}

OpResult RowSet::deleteCurrent()
{
    std::shared_ptr<DbConnection> connection;
    if (OpResult r = editableConnection(&connection); !r)
        return r;
    if (!hasCurrent())
        return noCurrentRow();
    if (OpResult r = deleteRowOn(*connection, *m_table, currentId(), nullptr); !r)
        return r;
    // Removing at the position makes the next row current; example: with 3 rows, deleting at 2
    // leaves 2 rows and position 2, which is isEOF.
    m_rows.removeAt(m_position);
    return OpResult::ok();
}
