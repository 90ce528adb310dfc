/*
 * Reads and changes the segments (HEAD rows, keyed by NScheduler) and spots (List rows, keyed by
 * NPlaylist and IDSched) of one schedule through the database held by reference. Readers fill
 * outputs owned by the caller and return the database's result. Changers check the schedule's
 * limits and that the segment exists before writing, and group changes that span several rows in
 * m_db.transaction. Refusals carry a ScheduleError number with a language text. removeSpot and
 * moveSpot end with renumber, so a segment's positions run 1..n again after either.
 */
#include "schedules/ScheduleStore.h"

#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowSet.h"
#include "schedules/ScheduleTimes.h"
#include "shell/Language.h"

namespace {

// Wraps a refusal by the schedule's rules: the number goes into the result's error number, the
// text is shown to the user.
OpResult refusal(int number, const QString& text) { return OpResult::failed(text, number); }

// Runs a query that returns one value and stores it as an int. On a failed lookup *count is 0, so
// it is defined, but callers must still test the result.
OpResult countOf(ProjectDatabase& db, const QString& sql, const QVariantList& values, int* count)
{
    QVariant value;
    OpResult r = db.lookup(sql, values, &value);
    *count = r ? value.toInt() : 0;
    return r;
}

// Reads one row of a SELECT * on [List] by column name, so the order of the table's columns does
// not matter.
SpotRow spotFrom(const RowSet& rows, int row)
{
    SpotRow spot;
    spot.id = rows.value(row, QStringLiteral("ID")).toLongLong();
    spot.pos = rows.value(row, QStringLiteral("Pos")).toInt();
    spot.fileName = rows.value(row, QStringLiteral("FileName")).toString();
    spot.filePath = rows.value(row, QStringLiteral("FilePath")).toString();
    spot.alias = rows.value(row, QStringLiteral("Alias")).toString();
    return spot;
}

} // namespace

ScheduleStore::ScheduleStore(ProjectDatabase& db, int schedule) : m_db(db), m_schedule(schedule) {}

// Builds the grid in two queries rather than one per segment. The first gives every segment eight
// empty slots and records each segment ID's index in *rows. The second drops the schedule's spots
// into slot pos - 1, and the BETWEEN keeps that index in 0..7. If either query fails, *rows stays
// empty, because nothing is appended before both have succeeded.
OpResult ScheduleStore::segments(QList<SegmentRow>* rows) const
{
    rows->clear();
    RowSet heads;
    OpResult r = heads.open(m_db,
                            QStringLiteral("SELECT [ID],[StartTime] FROM [HEAD] WHERE [NScheduler]=? "
                                           "ORDER BY [StartTime] ASC,[ID] ASC"),
                            {m_schedule});
    if (!r)
        return r;
    RowSet spots;
    r = spots.open(m_db,
                   QStringLiteral("SELECT [IDSched],[Pos],[FileName] FROM [List] WHERE [NPlaylist]=? "
                                  "AND [Pos] BETWEEN 1 AND 8 ORDER BY [IDSched],[Pos],[ID]"),
                   {m_schedule});
    if (!r)
        return r;
    QHash<qint64, int> rowOfSegment;
    for (int i = 0; i < heads.rowCount(); ++i) {
        SegmentRow segment;
        segment.id = heads.value(i, 0).toLongLong();
        segment.start = startTimeFromText(heads.value(i, 1).toString());
        for (int slot = 0; slot < ScheduleLimits::SlotsPerSegment; ++slot)
            segment.spots << QString();
        rowOfSegment.insert(segment.id, int(rows->size()));
        rows->append(segment);
    }
    for (int i = 0; i < spots.rowCount(); ++i) {
        // A spot whose IDSched names no segment of this schedule has no row in the grid, so it is
        // skipped.
        const auto found = rowOfSegment.constFind(spots.value(i, 0).toLongLong());
        if (found == rowOfSegment.constEnd())
            continue;
        // Spots arrive ordered by IDSched, Pos, ID. So when two spots share position 3, the one
        // with the lower ID fills index 2.
        QString& slot = (*rows)[*found].spots[spots.value(i, 1).toInt() - 1];
        // The first spot at a position shows, as the grid always did.
        if (slot.isEmpty())
            slot = spots.value(i, 2).toString();
    }
    return OpResult::ok();
}

OpResult ScheduleStore::segmentCount(int* count) const
{
    return countOf(m_db, QStringLiteral("SELECT COUNT(*) FROM [HEAD] WHERE [NScheduler]=?"), {m_schedule}, count);
}

// The schedule is in the filter, so the ID of another schedule's segment gives false. *exists is
// also false when the count fails.
OpResult ScheduleStore::segmentExists(qint64 segmentId, bool* exists) const
{
    int count = 0;
    OpResult r = countOf(m_db, QStringLiteral("SELECT COUNT(*) FROM [HEAD] WHERE [ID]=? AND [NScheduler]=?"),
                         {segmentId, m_schedule}, &count);
    *exists = r && count > 0;
    return r;
}

// *start is reset first, so a failure or refusal leaves an invalid QTime. The found flag tells a
// missing row from a failed query: a missing row gives NoSegment, a failed query gives the
// database's error.
OpResult ScheduleStore::segmentStart(qint64 segmentId, QTime* start) const
{
    *start = QTime();
    QVariant value;
    bool found = false;
    OpResult r = m_db.lookup(QStringLiteral("SELECT [StartTime] FROM [HEAD] WHERE [ID]=? AND [NScheduler]=?"),
                             {segmentId, m_schedule}, &value, &found);
    if (!r)
        return r;
    if (!found)
        return refusal(ScheduleError::NoSegment, LeggiStringaLingua("9011171"));
    *start = startTimeFromText(value.toString());
    return OpResult::ok();
}

OpResult ScheduleStore::spotsOf(qint64 segmentId, QList<SpotRow>* rows) const
{
    rows->clear();
    RowSet set;
    OpResult r = set.open(m_db,
                          QStringLiteral("SELECT * FROM [List] WHERE [NPlaylist]=? AND [IDSched]=? "
                                         "ORDER BY [Pos],[ID] ASC"),
                          {m_schedule, segmentId});
    if (!r)
        return r;
    for (int i = 0; i < set.rowCount(); ++i)
        rows->append(spotFrom(set, i));
    return OpResult::ok();
}

// COUNT([FileName]) counts only the rows whose FileName is not null, across all segments of the
// schedule.
OpResult ScheduleStore::spotCount(int* count) const
{
    return countOf(m_db, QStringLiteral("SELECT COUNT([FileName]) FROM [List] WHERE [NPlaylist]=?"), {m_schedule},
                   count);
}

// An invalid time is refused as misuse before any write. The start is rebuilt from its hour and
// minute, so 08:05:42 is stored as 08:05.
OpResult ScheduleStore::insertSegment(const QTime& start, qint64* newId)
{
    if (!start.isValid())
        return OpResult::failed(LeggiStringaLingua("9011172"), DbError::Misuse);
    return m_db.insertRow(DbTable::Head,
                          {{QStringLiteral("NScheduler"), m_schedule},
                           {QStringLiteral("StartTime"), startTimeText(QTime(start.hour(), start.minute()))}},
                          newId);
}

// The limit test is strict: with 60 segments the add passes and makes 61, and with 61 it is
// refused. The count, the latest start and the insert are separate statements, not one
// transaction. *start is written only on success.
OpResult ScheduleStore::addSegment(bool hourLocked, qint64* newId, QTime* start)
{
    int count = 0;
    if (OpResult r = segmentCount(&count); !r)
        return r;
    if (count > ScheduleLimits::Segments) {
        return refusal(ScheduleError::SegmentLimit, LeggiStringaLingua("9011173", {QString::number(count)}));
    }
    std::optional<QTime> latest;
    if (OpResult r = latestStart(&latest); !r)
        return r;
    const QTime begin = newSegmentStart(latest, hourLocked);
    OpResult r = insertSegment(begin, newId);
    if (r && start)
        *start = begin;
    return r;
}

// The reads, the limit check and the inserts share one transaction. Example: with 495 spots, a
// source holding 6 gives 501 > 500 and is refused, while a source holding 5 passes at exactly 500.
// The copy starts at its source's minute, so startClashes reports a clash for it.
OpResult ScheduleStore::duplicateSegment(qint64 sourceId, qint64* newId)
{
    qint64 created = 0;
    OpResult r = m_db.transaction([&]() -> OpResult {
        QTime start;
        if (OpResult s = segmentStart(sourceId, &start); !s)
            return s;
        QList<SpotRow> spots;
        if (OpResult s = spotsOf(sourceId, &spots); !s)
            return s;
        int count = 0;
        if (OpResult s = spotCount(&count); !s)
            return s;
        if (count + spots.size() > ScheduleLimits::Spots) {
            return refusal(ScheduleError::SpotLimit,
                           LeggiStringaLingua("9011174", {QString::number(ScheduleLimits::Spots)}));
        }
        if (OpResult s = insertSegment(start, &created); !s)
            return s;
        for (const SpotRow& spot : spots) {
            const OpResult s = m_db.insertRow(DbTable::List,
                                              {{QStringLiteral("Pos"), spot.pos},
                                               {QStringLiteral("FileName"), spot.fileName},
                                               {QStringLiteral("FilePath"), spot.filePath},
                                               {QStringLiteral("Alias"), spot.alias.isEmpty() ? QVariant() : QVariant(spot.alias)},
                                               {QStringLiteral("NPlaylist"), m_schedule},
                                               {QStringLiteral("IDSched"), created}});
            if (!s)
                return s;
        }
        return OpResult::ok();
    });
    // created is passed out only when the transaction returned Ok, so *newId is left untouched on
    // failure.
    if (r && newId)
        *newId = created;
    return r;
}

// The HEAD row is deleted by ID alone, without the schedule in the filter. Then every List row
// that points at that segment is deleted.
OpResult ScheduleStore::removeSegment(qint64 segmentId)
{
    return m_db.transaction([&]() -> OpResult {
        if (OpResult r = m_db.execute(QStringLiteral("DELETE FROM [HEAD] WHERE [ID]=?"), {segmentId}); !r)
            return r;
        return m_db.execute(QStringLiteral("DELETE FROM [List] WHERE [IDSched]=?"), {segmentId});
    });
}

// The count of changed rows tells when the segment is missing. An ID that does not exist, or that
// belongs to another schedule, matches no row and gives NoSegment.
OpResult ScheduleStore::setStartTime(qint64 segmentId, const QTime& start)
{
    if (!start.isValid())
        return OpResult::failed(LeggiStringaLingua("9011172"), DbError::Misuse);
    qint64 changed = 0;
    OpResult r = m_db.execute(QStringLiteral("UPDATE [HEAD] SET [StartTime]=? WHERE [ID]=? AND [NScheduler]=?"),
                              {startTimeText(QTime(start.hour(), start.minute())), segmentId, m_schedule}, &changed);
    if (r && changed == 0)
        return refusal(ScheduleError::NoSegment, LeggiStringaLingua("9011171"));
    return r;
}

// ID<>? leaves the segment itself out, so setting a segment to its own current start is no clash.
OpResult ScheduleStore::startClashes(qint64 segmentId, const QTime& start, bool* clash) const
{
    int count = 0;
    OpResult r = countOf(m_db,
                         QStringLiteral("SELECT COUNT(*) FROM [HEAD] WHERE [ID]<>? AND [StartTime]=? AND [NScheduler]=?"),
                         {segmentId, startTimeText(start), m_schedule}, &count);
    *clash = r && count > 0;
    return r;
}

// MAX runs on the stored text. Because the text is zero-padded "HH:MM", text order is time order:
// "10:05" sorts after "09:30". Only a value that reads as a valid time is passed out.
OpResult ScheduleStore::latestStart(std::optional<QTime>* latest) const
{
    latest->reset();
    QVariant value;
    OpResult r = m_db.lookup(QStringLiteral("SELECT MAX([StartTime]) FROM [HEAD] WHERE [NScheduler]=?"), {m_schedule},
                             &value);
    if (r && value.isValid()) {
        const QTime time = startTimeFromText(value.toString());
        if (time.isValid())
            *latest = time;
    }
    return r;
}

// The position is checked before the transaction opens. The spot limit is tested first, so at 500
// spots even a replacement in a taken slot is refused.
OpResult ScheduleStore::putSpot(qint64 segmentId, int pos, const QString& fileName, const QString& filePath,
                                qint64* spotId)
{
    if (pos < 1 || pos > ScheduleLimits::SlotsPerSegment)
        return OpResult::failed(LeggiStringaLingua("9011175", {QString::number(pos)}), DbError::Misuse);
    return m_db.transaction([&]() -> OpResult {
        int count = 0;
        if (OpResult r = spotCount(&count); !r)
            return r;
        if (count >= ScheduleLimits::Spots) {
            return refusal(ScheduleError::SpotLimit, LeggiStringaLingua("9011176", {QString::number(count)}));
        }
        bool exists = false;
        if (OpResult r = segmentExists(segmentId, &exists); !r)
            return r;
        if (!exists)
            return refusal(ScheduleError::NoSegment, LeggiStringaLingua("9011171"));
        QList<SpotRow> spots;
        if (OpResult r = spotsOf(segmentId, &spots); !r)
            return r;
        const DbFields fields = {{QStringLiteral("FileName"), fileName},
                                 {QStringLiteral("FilePath"), filePath},
                                 {QStringLiteral("NPlaylist"), m_schedule},
                                 {QStringLiteral("IDSched"), segmentId}};
        // A taken slot is updated with file, path, schedule and segment only. Its ID, Pos and
        // Alias stay as they were.
        for (const SpotRow& spot : spots) {
            if (spot.pos == pos) {
                if (spotId)
                    *spotId = spot.id;
                return m_db.updateRow(DbTable::List, spot.id, fields);
            }
        }
        // Eight rows mean the segment is full, even if their positions have gaps.
        if (spots.size() >= ScheduleLimits::SlotsPerSegment)
            return refusal(ScheduleError::SegmentFull, LeggiStringaLingua("9011177"));
        DbFields added = fields;
        // A free slot is not filled at `pos`; the file goes to position n + 1. Example: a segment
        // holding 3 spots gets the new one at position 4 when `pos` is 6.
        added.prepend({QStringLiteral("Pos"), int(spots.size()) + 1});
        return m_db.insertRow(DbTable::List, added, spotId);
    });
}

// Deletes every row at `pos` in this segment and schedule; if none is removed, the result is
// NoSpot. renumber then closes the gap in the same transaction, so spots at 1,2,3,4 that lose 2
// are written as 1,2,3.
OpResult ScheduleStore::removeSpot(qint64 segmentId, int pos)
{
    return m_db.transaction([&]() -> OpResult {
        qint64 removed = 0;
        OpResult r = m_db.execute(QStringLiteral("DELETE FROM [List] WHERE [Pos]=? AND [IDSched]=? AND [NPlaylist]=?"),
                                  {pos, segmentId, m_schedule}, &removed);
        if (!r)
            return r;
        if (removed == 0)
            return refusal(ScheduleError::NoSpot, LeggiStringaLingua("9011178", {QString::number(pos)}));
        return renumber(m_db, segmentId);
    });
}

OpResult ScheduleStore::moveSpot(qint64 segmentId, int pos, bool down, qint64* movedSpotId)
{
    return m_db.transaction([&]() -> OpResult {
        QList<SpotRow> spots;
        if (OpResult r = spotsOf(segmentId, &spots); !r)
            return r;
        int index = -1;
        for (int i = 0; i < spots.size() && index < 0; ++i) {
            if (spots[i].pos == pos)
                index = i;
        }
        // The partner is taken by list order, not by pos ± 1, so the exchange works even when
        // positions have gaps. Only the first spot found at `pos` moves. Moving position 1 up
        // gives other = -1, which is refused with NoSpot.
        const int other = down ? index + 1 : index - 1;
        if (index < 0 || other < 0 || other >= spots.size())
            return refusal(ScheduleError::NoSpot, LeggiStringaLingua("9011179"));
        const SpotRow& moved = spots[index];
        const SpotRow& neighbour = spots[other];
        OpResult r = m_db.updateRow(DbTable::List, neighbour.id, {{QStringLiteral("Pos"), moved.pos}});
        if (r)
            r = m_db.updateRow(DbTable::List, moved.id, {{QStringLiteral("Pos"), neighbour.pos}});
        if (r)
            r = renumber(m_db, segmentId);
        if (r && movedSpotId)
            *movedSpotId = moved.id;
        return r;
    });
}

// With -1 every List row of the database is read, of any schedule; otherwise only the segment's
// rows are read. The counter restarts at each new IDSched. Only rows whose Pos is null or differs
// from the counter are collected, and they are written in one executeForEach. Example: positions
// 1,3,3 get counters 1,2,3, so the first 3 becomes 2 and the last row is left as it is.
OpResult ScheduleStore::renumber(ProjectDatabase& db, qint64 segmentId)
{
    RowSet rows;
    OpResult r = segmentId == -1
                     ? rows.open(db, QStringLiteral("SELECT [ID],[IDSched],[Pos] FROM [List] "
                                                    "ORDER BY [IDSched],[Pos],[ID] ASC"))
                     : rows.open(db,
                                 QStringLiteral("SELECT [ID],[IDSched],[Pos] FROM [List] WHERE [IDSched]=? "
                                                "ORDER BY [IDSched],[Pos],[ID] ASC"),
                                 {segmentId});
    if (!r)
        return r;
    QList<QVariantList> changes;
    QVariant segment;
    int counter = 0;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QVariant rowSegment = rows.value(i, 1);
        // i == 0 opens the first group without comparing against the empty starting variant.
        if (i == 0 || rowSegment != segment) {
            segment = rowSegment;
            counter = 0;
        }
        ++counter;
        const QVariant pos = rows.value(i, 2);
        if (!pos.isValid() || pos.toLongLong() != counter)
            changes.append({counter, rows.value(i, 0)});
    }
    if (changes.isEmpty())
        return OpResult::ok();
    return db.executeForEach(QStringLiteral("UPDATE [List] SET [Pos]=? WHERE [ID]=?"), changes);
}
