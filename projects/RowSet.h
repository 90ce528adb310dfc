#pragma once
#include "projects/ProjectDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

// The rows of one query held in memory for browsing and editing: what an
// editing window shows in its grid and walks with a current row.
//
// The rows are read when the set is opened and on requery(); changes made by
// statements on the connection show only after a requery, as the windows
// expect (requery, then findId() to stand on the changed row again). Edits
// through the set (addRow, updateCurrent, deleteCurrent) go to the database at
// once and update the set's own rows too.
//
// Current row: position() counts from 0. Before the first row isBOF() holds,
// after the last isEOF(); an empty set is both. Moving past either end stays
// there. A freshly opened or requeried set stands on its first row.
//
// The set keeps its rows when its database is closed; requery and edits then
// fail with a message until the database is open again.
class RowSet {
public:
    RowSet();
    ~RowSet();
    RowSet(RowSet&&) noexcept;
    RowSet& operator=(RowSet&&) noexcept;
    RowSet(const RowSet&) = delete;
    RowSet& operator=(const RowSet&) = delete;

    // A read-only set: any query, joins and computed columns included.
    OpResult open(ProjectDatabase& db, const QString& select, const QVariantList& values = {});
    // An editable set on one table: the query must select that table's ID
    // (e.g. "SELECT * FROM [List] WHERE [NPlaylist]=? ORDER BY [Pos]").
    OpResult openForEditing(ProjectDatabase& db, DbTable table, const QString& select,
                            const QVariantList& values = {});
    void close();
    bool isOpen() const;
    bool isEditable() const;

    // Reads the rows again with the same query and values; stands on the first row.
    // On failure the set keeps the rows it had.
    OpResult requery();

    int rowCount() const;
    int columnCount() const;
    QString columnName(int column) const;
    // Index of a column by name without regard to case; -1 when absent.
    int columnIndex(const QString& name) const;

    int position() const;
    bool isBOF() const;
    bool isEOF() const;
    bool hasCurrent() const; // neither before the first nor after the last row
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Stands on row `row` (0-based); false, and no move, when there is none.
    bool moveTo(int row);

    // A value of the current row; an invalid QVariant without a current row,
    // for an unknown column, or for Null.
    QVariant value(const QString& column) const;
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const;
    // ID of the current row; 0 when there is none.
    qint64 currentId() const;

    // Search forward from the first row for the first row whose `column`
    // equals `value` (numbers by value, texts exactly); stands on it and
    // returns true, or stands after the last row and returns false.
    bool find(const QString& column, const QVariant& value);
    bool findId(qint64 id);

    // Adds a row to the table; it joins the set as its last row and becomes
    // the current one (no requery needed). `newId` receives its ID.
    OpResult addRow(const DbFields& fields, qint64* newId = nullptr);
    // Changes the current row in the table and in the set.
    OpResult updateCurrent(const DbFields& fields);
    // Deletes the current row from the table and the set; the row after it
    // (or the end) becomes current.
    OpResult deleteCurrent();

private:
    OpResult openWith(ProjectDatabase& db, std::optional<DbTable> table, const QString& select,
                      const QVariantList& values);
    OpResult editableConnection(std::shared_ptr<DbConnection>* connection) const;
    OpResult reloadRow(DbConnection& connection, qint64 id, QVariantList* row) const;

    std::weak_ptr<DbConnection> m_connection;
    std::optional<DbTable> m_table;
    QString m_select;
    QVariantList m_values;
    QStringList m_columns;
    QList<QVariantList> m_rows;
    int m_position = 0;
    bool m_open = false;
};
