#include "projects/ImportedDatabases.h"

#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowSet.h"
#include "shell/Ini.h"
#include "shell/Language.h"
#include "shell/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QVariantList>
#include <cerrno>
#include <cmath>
#include <limits>

namespace {

// The tables taken, each with all its columns (tableColumns), and which of
// them hold whole numbers.
struct TableCopy {
    DbTable table;
    QStringList numbers;
};

const TableCopy kTables[] = {
    {DbTable::List, {QStringLiteral("ID"), QStringLiteral("Pos"), QStringLiteral("NPlaylist"), QStringLiteral("IDSched")}},
    {DbTable::Head, {QStringLiteral("ID"), QStringLiteral("NScheduler")}},
};

// A whole number as the column holds it; Null for anything else.
QVariant wholeNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return v;
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e18)
            return QVariant(qint64(d));
        return {};
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    default:
        return {};
    }
}

// A text as the column holds it; Null for anything else.
QVariant text(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return v;
    case QMetaType::LongLong:
    case QMetaType::Double:
        return QVariant(v.toString());
    default:
        return {};
    }
}

OpResult readTable(ProjectDatabase& db, const TableCopy& copy, QList<QVariantList>* rows)
{
    const QStringList& columns = tableColumns(copy.table);
    RowSet set;
    const QString select = QStringLiteral("SELECT [%1] FROM [%2] ORDER BY [ID]")
                               .arg(columns.join(QLatin1String("],[")), tableName(copy.table));
    if (OpResult r = set.open(db, select); !r)
        return r;
    for (int i = 0; i < set.rowCount(); ++i) {
        QVariantList row;
        for (int c = 0; c < columns.size(); ++c)
            row << (copy.numbers.contains(columns[c]) ? wholeNumber(set.value(i, c)) : text(set.value(i, c)));
        rows->append(row);
    }
    return OpResult::ok();
}

OpResult writeTable(ProjectDatabase& db, const TableCopy& copy, const QList<QVariantList>& rows)
{
    if (rows.isEmpty())
        return OpResult::ok();
    const QStringList& columns = tableColumns(copy.table);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    qint64 added = 0;
    const QString insert = QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (%3)")
                               .arg(tableName(copy.table), columns.join(QLatin1String("],[")),
                                    marks.join(QLatin1Char(',')));
    if (OpResult r = db.executeForEach(insert, rows, &added); !r)
        return r;
    return added == rows.size() ? OpResult::ok() : OpResult::failed(QString(), DbError::Constraint);
}

} // namespace

RebuiltDatabase rebuildDatabaseFrom(const QString& source, const QString& target, const QString& cardFile)
{
    RebuiltDatabase out;
    const auto refuse = [&](const char* key, int errorNumber) {
        out.refused = true;
        out.result = OpResult::failed(LeggiStringaLingua(key, {QDir::toNativeSeparators(cardFile)}), errorNumber);
        return out;
    };
    QList<QVariantList> rows[std::size(kTables)];
    {
        ProjectDatabase card;
        if (OpResult r = card.open(source, ProjectDatabase::Access::ReadOnly); !r)
            return refuse("9011390", r.errorNumber);
        for (size_t t = 0; t < std::size(kTables); ++t)
            if (OpResult r = readTable(card, kTables[t], &rows[t]); !r)
                return refuse("9011390", r.errorNumber);
    }

    QByteArray empty;
    if (!readWholeFile(sourceDatabasePath(), &empty)) {
        out.result = fileFailure(sourceDatabasePath(), ENOENT);
        return out;
    }
    if (OpResult r = writeFileSafely(target, empty); !r) {
        out.result = r;
        return out;
    }
    ProjectDatabase db;
    OpResult r = db.open(target);
    if (r)
        r = db.transaction([&] {
            for (size_t t = 0; t < std::size(kTables); ++t)
                if (OpResult w = writeTable(db, kTables[t], rows[t]); !w)
                    return w;
            return OpResult::ok();
        });
    const bool rowsDoNotFit = r.errorNumber == DbError::Constraint;
    if (r)
        r = db.close();
    else
        (void)db.close();
    if (r)
        return out;
    QFile::remove(target);
    // Two rows of one ID, a start time that is no time of day: the card's rows are not ours.
    if (rowsDoNotFit)
        return refuse("9011389", DbError::Constraint);
    out.result = r;
    return out;
}
