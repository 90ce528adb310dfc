/*
 * Rebuilds a project database from a copy of a card's database. The copy's HEAD and List rows are
 * read in ID order, the template's bytes are written to the target, and RowCopy then inserts the
 * rows one at a time inside one transaction. Each value is first turned into a whole number or a
 * text according to its column. RowCopy must receive the HEAD rows before the List rows, because
 * the List checks depend on the segments and named playlists recorded from HEAD. Rows that fail a
 * check, or that the table refuses, are left out and named. Any other failure removes the target.
 */
#include "projects/ImportedDatabases.h"

#include "playlists/NamedPlaylists.h"
#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowSet.h"
#include "schedules/ScheduleStore.h"
#include "shell/Ini.h"
#include "shell/Language.h"
#include "shell/SafeWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QFile>
#include <QVariantList>
#include <cerrno>
#include <cmath>
#include <limits>

namespace {

// The tables taken, each with all its columns (tableColumns), and which of
// them hold whole numbers. HEAD comes first: a spot is taken only with its segment.
struct TableCopy {
    // Which table, and therefore which columns tableColumns gives for it.
    DbTable table;
    // The columns read through wholeNumber; every other column goes through text.
    QStringList numbers;
};

// In HEAD only ID and NScheduler are whole numbers, so a name or start that the card stored as a
// number still arrives as text.
const TableCopy kHead{DbTable::Head, {QStringLiteral("ID"), QStringLiteral("NScheduler")}};
const TableCopy kList{DbTable::List,
                      {QStringLiteral("ID"), QStringLiteral("Pos"), QStringLiteral("NPlaylist"), QStringLiteral("IDSched")}};

// Column positions in tableColumns.
enum ListColumn { ListId, ListPos, ListFileName, ListFilePath, ListAlias, ListNumber, ListSegment };
// These positions must follow the order of tableColumns, and every row[...] below indexes by them.
enum HeadColumn { HeadId, HeadNumber, HeadName, HeadStart };

// A whole number as the column holds it; Null for anything else.
QVariant wholeNumber(const QVariant& v)
{
    // Example: a Double 3.0 becomes 3, 3.5 becomes Null, the text "12" becomes 12 and "12a"
    // becomes Null; any other type becomes Null.
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return v;
    case QMetaType::Double: {
        const double d = v.toDouble();
        // isfinite excludes NaN and infinities, and the 9.0e18 bound keeps qint64(d) inside the
        // qint64 range.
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
    // A number stored in a text column keeps its text form (5 becomes "5"); blobs and other types
    // become Null.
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

// A value as the card has it, for a notice; "" for none.
QString shown(const QVariant& v) { return v.isValid() ? shortForMessage(v.toString()) : QString(); }

// Names every known column, so a card table lacking one fails the query, and that result goes back
// unchanged. Values are appended in column order, which matches the enums.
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
            row << set.value(i, c);
        rows->append(row);
    }
    return OpResult::ok();
}

// The row as our columns hold it.
QVariantList typed(const TableCopy& copy, const QVariantList& raw)
{
    // readTable gives raw one value per column, so raw[c] stays in range.
    const QStringList& columns = tableColumns(copy.table);
    QVariantList row;
    for (int c = 0; c < columns.size(); ++c)
        row << (copy.numbers.contains(columns[c]) ? wholeNumber(raw[c]) : text(raw[c]));
    return row;
}

// Builds one "?" per column, so the row from typed binds by position and no card value is spliced
// into the SQL.
QString insertInto(DbTable table)
{
    const QStringList& columns = tableColumns(table);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (%3)")
        .arg(tableName(table), columns.join(QLatin1String("],[")), marks.join(QLatin1Char(',')));
}

// Other puts no check on a List row beyond its Pos being whole.
enum class Entries { Inputs, Playlists, Schedule, Other };

// Decided by the target's file name, compared in any letter case.
Entries entriesOf(const QString& database)
{
    if (database.compare(kInputsDatabase, Qt::CaseInsensitive) == 0)
        return Entries::Inputs;
    if (database.compare(kPlaylistDatabase, Qt::CaseInsensitive) == 0)
        return Entries::Playlists;
    if (database.compare(kSchedulerDatabase, Qt::CaseInsensitive) == 0)
        return Entries::Schedule;
    return Entries::Other;
}

// Lets a notice still read when the card has no value.
QString orUnknown(const QString& s) { return s.isEmpty() ? QStringLiteral("?") : s; }

// Puts the rows into `db`, each on its own: a row whose data no project can
// use is left out and named, the others are taken.
class RowCopy {
public:
    // m_named's initializer reads m_entries, which therefore must stay declared before it. Named
    // playlists apply only to the playlist database.
    RowCopy(ProjectDatabase& db, const QString& database, const QString& cardName, const NumberOfKind& numberOfKind,
            bool namedPlaylists)
        : m_db(db), m_database(database), m_cardName(cardName), m_entries(entriesOf(database)),
          m_named(namedPlaylists && m_entries == Entries::Playlists), m_numberOfKind(numberOfKind),
          m_insertHead(insertInto(DbTable::Head)), m_insertList(insertInto(DbTable::List))
    {
    }

    // For other databases a HEAD row is always attempted and is not counted as an entry; segments
    // and named playlists are both checked and counted.
    OpResult heads(const QList<QVariantList>& rows)
    {
        const bool segments = m_entries == Entries::Schedule;
        for (const QVariantList& raw : rows) {
            const QVariantList row = typed(kHead, raw);
            // The start is recorded even for a segment that is left out, so its spots can still
            // name it.
            if (segments && row[HeadId].isValid())
                m_segmentStart.insert(row[HeadId].toLongLong(), shown(raw[HeadStart]));
            bool taken = true;
            if (segments)
                taken = ofKind(row[HeadNumber]);
            else if (m_named)
                taken = isNamedPlaylist(row);
            // A refused insert clears taken, so the row falls into the left-out branch below.
            if (taken)
                if (OpResult r = insert(DbTable::Head, row, &taken); !r)
                    return r;
            if (segments || m_named) {
                ++entryCount;
                takenCount += taken ? 1 : 0;
            }
            if (!taken) {
                QString entry;
                if (segments)
                    entry = LeggiStringaLingua("9011447", {orUnknown(shown(raw[HeadNumber])), orUnknown(shown(raw[HeadStart]))});
                else if (m_named)
                    entry = LeggiStringaLingua("9011452", {orUnknown(shown(raw[HeadNumber])), shown(raw[HeadName])});
                else
                    entry = LeggiStringaLingua("9011448", {orUnknown(shown(raw[HeadId]))});
                // HEAD rows carry no file, so the name part is empty.
                leftOut << LeftOutRow{m_cardName + QStringLiteral(", ") + entry, QString()};
                if (m_named)
                    leftOutPlaylistNames << row[HeadName].toString();
            } else if (segments && row[HeadId].isValid()) {
                m_segments.insert(row[HeadId].toLongLong());
            } else if (m_named) {
                m_playlists.insert(row[HeadNumber].toLongLong());
                // Case folded, so a later playlist that differs only in letter case is refused by
                // isNamedPlaylist.
                m_playlistNames.insert(row[HeadName].toString().toCaseFolded());
                playlistNames << row[HeadName].toString();
            }
        }
        return OpResult::ok();
    }

    // Every List row counts as an entry, and one without a whole Pos is never taken.
    OpResult lists(const QList<QVariantList>& rows)
    {
        for (const QVariantList& raw : rows) {
            const QVariantList row = typed(kList, raw);
            bool taken = row[ListPos].isValid();
            switch (m_entries) {
            case Entries::Inputs: {
                // The combination of the inputs: a bit mask of eight inputs.
                const qint64 combination = row[ListPos].toLongLong();
                // Example: 0 or 256 is left out, and 255 (all eight inputs) is taken.
                taken = taken && combination >= 1 && combination <= 255;
                break;
            }
            case Entries::Playlists:
                // With named playlists, an entry must belong to a playlist taken in heads.
                taken = taken && ofKind(row[ListNumber]) &&
                        (!m_named || m_playlists.contains(row[ListNumber].toLongLong()));
                break;
            case Entries::Schedule: {
                const qint64 slot = row[ListPos].toLongLong();
                // The spot's segment must be among those taken, so the spots of a left-out segment
                // go with it.
                taken = taken && slot >= 1 && slot <= ScheduleLimits::SlotsPerSegment && ofKind(row[ListNumber]) &&
                        row[ListSegment].isValid() && m_segments.contains(row[ListSegment].toLongLong());
                break;
            }
            case Entries::Other:
                break;
            }
            if (taken)
                if (OpResult r = insert(DbTable::List, row, &taken); !r)
                    return r;
            ++entryCount;
            takenCount += taken ? 1 : 0;
            if (!taken) {
                // A Null or unknown segment gives "", which cardEntryText shows as "?".
                const QString start =
                    row[ListSegment].isValid() ? m_segmentStart.value(row[ListSegment].toLongLong()) : QString();
                leftOut << LeftOutRow{m_cardName + QStringLiteral(", ") +
                                          cardEntryText(m_database, shown(raw[ListPos]), shown(raw[ListNumber]), start),
                                      shown(raw[ListFileName])};
            }
        }
        return OpResult::ok();
    }

    QList<LeftOutRow> leftOut;
    int entryCount = 0;
    int takenCount = 0;
    QStringList playlistNames;
    QStringList leftOutPlaylistNames;

private:
    ProjectDatabase& m_db;
    QString m_database;
    QString m_cardName;
    Entries m_entries;
    bool m_named; // the HEAD rows are named playlists
    NumberOfKind m_numberOfKind;
    QString m_insertHead; // the statements that put one row in, made once
    QString m_insertList;
    QHash<qint64, QString> m_segmentStart; // the card's segments by ID: their start as the card has it
    QSet<qint64> m_segments;               // the segments taken
    QSet<qint64> m_playlists;              // the numbers of the named playlists taken
    QSet<QString> m_playlistNames;         // their names, case folded

    bool ofKind(const QVariant& number) const
    {
        // A Null number is never of kind; an empty NumberOfKind accepts every number.
        return number.isValid() && (!m_numberOfKind || m_numberOfKind(number.toLongLong()));
    }

    // A playlist as the name dialog would have made it: a name it accepts,
    // stored trimmed, and neither the name (in any letters: it names the
    // playlist's list on the card) nor the number of a playlist taken before.
    bool isNamedPlaylist(const QVariantList& row) const
    {
        // Checked only against playlists taken earlier, so of two rows with one number or name the
        // first wins.
        if (!ofKind(row[HeadNumber]) || m_playlists.contains(row[HeadNumber].toLongLong()))
            return false;
        const QString name = row[HeadName].toString();
        // Example: " Rock" is not stored trimmed and is left out.
        return name == name.trimmed() && checkPlaylistName(name) == PlaylistNameCheck::Ok &&
               !m_playlistNames.contains(name.toCaseFolded());
    }

    // A row the table refuses (an ID another row has, a start that is no
    // time of day) is not taken; any other failure fails the whole.
    OpResult insert(DbTable table, const QVariantList& row, bool* taken)
    {
        const OpResult r = m_db.execute(table == DbTable::Head ? m_insertHead : m_insertList, row);
        *taken = r.isOk();
        // A constraint failure drops only this row. Any other failure is returned, which ends the
        // transaction lambda and fails the whole rebuild.
        return r.isOk() || r.errorNumber == DbError::Constraint ? OpResult::ok() : r;
    }
};

} // namespace

QString cardEntryText(const QString& database, const QString& pos, const QString& number, const QString& segmentStart)
{
    // Playlists and Other share the playlist form, and segmentStart is used only for a schedule.
    switch (entriesOf(database)) {
    case Entries::Inputs:
        return LeggiStringaLingua("9011381", {orUnknown(pos)});
    case Entries::Schedule:
        return LeggiStringaLingua("9011383", {orUnknown(number), orUnknown(segmentStart), orUnknown(pos)});
    case Entries::Playlists:
    case Entries::Other:
        break;
    }
    return LeggiStringaLingua("9011382", {orUnknown(number), orUnknown(pos)});
}

RebuiltDatabase rebuildDatabaseFrom(const QString& source, const QString& target, const QString& cardFile,
                                    const NumberOfKind& numberOfKind, bool namedPlaylists)
{
    RebuiltDatabase out;
    // A refusal names the card's file with native separators and keeps the error number of the
    // failure behind it.
    const auto refuse = [&](const char* key, int errorNumber) {
        out.refused = true;
        out.result = OpResult::failed(LeggiStringaLingua(key, {QDir::toNativeSeparators(cardFile)}), errorNumber);
        return out;
    };
    QList<QVariantList> heads;
    QList<QVariantList> lists;
    {
        ProjectDatabase card;
        if (OpResult r = card.open(source, ProjectDatabase::Access::ReadOnly); !r)
            return refuse("9011390", r.errorNumber);
        if (OpResult r = readTable(card, kHead, &heads); !r)
            return refuse("9011390", r.errorNumber);
        if (OpResult r = readTable(card, kList, &lists); !r)
            return refuse("9011390", r.errorNumber);
    }

    QByteArray empty;
    // A missing template is a failure with ENOENT, not a refusal; nothing has been written yet.
    if (!readWholeFile(sourceDatabasePath(), &empty)) {
        out.result = fileFailure(sourceDatabasePath(), ENOENT);
        return out;
    }
    if (OpResult r = writeFileSafely(target, empty); !r) {
        out.result = r;
        return out;
    }
    ProjectDatabase db;
    // Built before db is opened; it uses db only when rows are inserted.
    RowCopy copy(db, QFileInfo(target).fileName(), QFileInfo(cardFile).fileName(), numberOfKind, namedPlaylists);
    OpResult r = db.open(target);
    if (r)
        r = db.transaction([&] {
            if (OpResult w = copy.heads(heads); !w)
                return w;
            return copy.lists(lists);
        });
    // Close is still called after a failure, but its result is dropped so the first failure is the
    // one reported.
    if (r)
        r = db.close();
    else
        (void)db.close();
    // Counts and names are published only when the rebuild succeeds.
    if (r) {
        out.leftOut = copy.leftOut;
        out.entries = copy.entryCount;
        out.taken = copy.takenCount;
        out.playlistNames = copy.playlistNames;
        out.leftOutPlaylistNames = copy.leftOutPlaylistNames;
        return out;
    }
    // On failure the half-made target goes, and out keeps no left-out rows or counts.
    QFile::remove(target);
    out.result = r;
    return out;
}
