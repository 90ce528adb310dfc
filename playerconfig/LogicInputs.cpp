/*
 * Keeps the chosen MP3 file of each logic-input combination in the [List] table, through a
 * ProjectDatabase connection. The free helpers turn ticked inputs into a combination number and
 * its card name. InputsDatabase opens inputcfg.mdb in the project folder, and each read runs a
 * fresh SELECT through readRows, which converts every row into an InputRow. assign finds the
 * combination's row and inserts or updates it inside one transaction. remove looks the row up
 * first and then deletes it by its ID.
 */
#include "playerconfig/LogicInputs.h"

#include "projects/DatabaseLayout.h"
#include "projects/RowSet.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"

#include <cerrno>

namespace {

const QString kAllRows = QStringLiteral("SELECT * FROM [List] ORDER BY [Pos] ASC, [ID] ASC");
// With ORDER BY ID and LIMIT 1, a file that holds several rows with the same Pos yields the one
// with the lowest ID. That is the same row rows() lists first for that Pos.
const QString kFirstRowOf =
    QStringLiteral("SELECT * FROM [List] WHERE [Pos]=? ORDER BY [ID] ASC LIMIT 1");

QString text(const RowSet& rs, int row, const char* column)
{
    return rs.value(row, QLatin1String(column)).toString();
}

InputRow rowAt(const RowSet& rs, int row)
{
    InputRow r;
    // Columns are read by name, so a Null ID or number becomes 0 and a Null text becomes ""
    // through the QVariant conversion.
    r.id = rs.value(row, QStringLiteral("ID")).toLongLong();
    r.pos = rs.value(row, QStringLiteral("Pos")).toLongLong();
    r.fileName = text(rs, row, "FileName");
    r.filePath = text(rs, row, "FilePath");
    r.alias = text(rs, row, "Alias");
    r.nPlaylist = rs.value(row, QStringLiteral("NPlaylist")).toLongLong();
    return r;
}

OpResult readRows(ProjectDatabase& db, const QString& select, const QVariantList& values, QList<InputRow>* out)
{
    // The list is cleared before the query runs, so a failed open returns an empty list rather
    // than the caller's earlier rows.
    out->clear();
    RowSet rs;
    if (OpResult r = rs.open(db, select, values); !r)
        return r;
    for (int i = 0; i < rs.rowCount(); ++i)
        out->push_back(rowAt(rs, i));
    return OpResult::ok();
}

bool validCombination(int combination) { return combination >= 1 && combination <= kMaxCombination; }

} // namespace

int combinationMask(const std::array<bool, kInputCount>& ticked)
{
    int mask = 0;
    // Example: IN1 and IN3 ticked give 1 | 4 = 5, whose card name is "5.mp3". All eight ticked
    // give 255, which is kMaxCombination.
    for (int i = 0; i < kInputCount; ++i)
        if (ticked[static_cast<size_t>(i)])
            mask |= 1 << i;
    return mask;
}

QString inputAlias(int combination) { return QString::number(combination) + QStringLiteral(".mp3"); }

OpResult InputsDatabase::open(const QString& projectFolder)
{
    // The folder is stored before the check, so projectFolder() reports even a folder that was
    // refused.
    m_folder = projectFolder;
    if (projectFolder.trimmed().isEmpty()) {
        // Refused only inside a transaction, which no caller of open() runs;
        // the refusal below is what the caller needs to hear.
        (void)m_db.close();
        return OpResult::failed(LeggiStringaLingua("9011150"), ENOENT);
    }
    return m_db.open(AggiungiBackslash(projectFolder) + kInputsDatabase);
}

OpResult InputsDatabase::close() { return m_db.close(); }

OpResult InputsDatabase::rows(QList<InputRow>* out) { return readRows(m_db, kAllRows, {}, out); }

std::optional<InputRow> InputsDatabase::rowFor(int combination)
{
    if (!validCombination(combination))
        return std::nullopt;
    QList<InputRow> found;
    // A failed read and a missing row both give nothing here. remove tells them apart by asking
    // isOpen afterwards.
    if (!readRows(m_db, kFirstRowOf, {combination}, &found) || found.isEmpty())
        return std::nullopt;
    return found.first();
}

OpResult InputsDatabase::assign(int combination, const QString& fileName, const QString& folder)
{
    if (!validCombination(combination))
        return OpResult::failed(LeggiStringaLingua("9011151"), EINVAL);
    if (fileName.trimmed().isEmpty())
        return OpResult::failed(LeggiStringaLingua("9011152"), EINVAL);
    const DbFields fields = {{QStringLiteral("FileName"), fileName},
                             {QStringLiteral("FilePath"), AggiungiBackslash(folder)},
                             {QStringLiteral("Pos"), combination},
                             {QStringLiteral("Alias"), inputAlias(combination)},
                             {QStringLiteral("NPlaylist"), 1}};
    // The lookup and the write share one transaction, so the row found is the row changed. While a
    // row exists for the combination, a second one is never inserted.
    return m_db.transaction([&]() -> OpResult {
        QList<InputRow> found;
        if (OpResult r = readRows(m_db, kFirstRowOf, {combination}, &found); !r)
            return r;
        if (found.isEmpty())
            return m_db.insertRow(DbTable::List, fields);
        return m_db.updateRow(DbTable::List, found.first().id, fields);
    });
}

OpResult InputsDatabase::remove(int combination, bool* removed)
{
    // Cleared first, so the flag is false on every early return. A combination outside 1..255
    // counts as having no row and succeeds.
    if (removed)
        *removed = false;
    if (!validCombination(combination))
        return OpResult::ok();
    const std::optional<InputRow> row = rowFor(combination);
    // No row on an open database is success with nothing removed. On a closed database the lookup
    // could not run, so the call fails.
    if (!row)
        return m_db.isOpen() ? OpResult::ok() : OpResult::failed(LeggiStringaLingua("9011153"), EBADF);
    return m_db.deleteRow(DbTable::List, row->id, removed);
}

OpResult InputsDatabase::pointAt(const QList<RowInProject>& rows, const QString& folder)
{
    return pointRowsAt(m_db, rows, folder);
}
