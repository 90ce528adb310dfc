#pragma once
#include "shell/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

class ProjectDatabase;

// Limits of one schedule.
namespace ScheduleLimits {
inline constexpr int Segments = 60;   // no segment is added while the schedule holds more
inline constexpr int Spots = 500;     // spots over all segments of one schedule
inline constexpr int SlotsPerSegment = 8;
} // namespace ScheduleLimits

// OpResult::errorNumber of a refusal by the schedule's own rules (nothing was
// changed); database failures carry SQLite's codes (ProjectDatabase.h).
namespace ScheduleError {
inline constexpr int SegmentLimit = 1401; // the schedule already holds more than Segments
inline constexpr int SpotLimit = 1402;    // the change would take the schedule past Spots
inline constexpr int SegmentFull = 1403;  // all eight slots of the segment are taken
inline constexpr int NoSegment = 1404;    // the segment does not exist (or belongs to another schedule)
inline constexpr int NoSpot = 1405;       // no spot at that position of the segment
} // namespace ScheduleError

// One segment as the segment grid lists it: its start and the file name of
// the spot at each position 1..8 ("" for a free slot).
struct SegmentRow {
    qint64 id = 0;
    QTime start;
    QStringList spots; // always eight entries
};

// One spot of a segment.
struct SpotRow {
    qint64 id = 0;
    int pos = 0;
    QString fileName;
    QString filePath; // ends with a separator
    QString alias;    // card name given by the last save; "" before that
};

// The segments and spots of one schedule (NScheduler / NPlaylist `schedule`)
// in an open project database, usually the editor's working copy. Every
// change keeps the rules the editor relies on: a spot belongs to an existing
// segment of this schedule, a segment's spots hold positions 1..n without
// gaps (n <= 8), the schedule holds at most 500 spots, and changes that belong
// together are one transaction. Every value goes in as a bound parameter.
class ScheduleStore {
public:
    ScheduleStore(ProjectDatabase& db, int schedule);

    int schedule() const { return m_schedule; }

    // The segments ordered by start time, then by ID (creation order).
    OpResult segments(QList<SegmentRow>* rows) const;
    OpResult segmentCount(int* count) const;
    // The segment's start; NoSegment when it is not a segment of this schedule.
    OpResult segmentStart(qint64 segmentId, QTime* start) const;
    // The spots of a segment ordered by position, then by ID.
    OpResult spotsOf(qint64 segmentId, QList<SpotRow>* rows) const;
    // The spots of the whole schedule.
    OpResult spotCount(int* count) const;

    // Adds a segment at `start`; `newId` receives the inserted row's own ID
    // (unchanged on failure).
    OpResult insertSegment(const QTime& start, qint64* newId);
    // Adds a segment one minute after the latest start (newSegmentStart);
    // SegmentLimit while the schedule holds more than 60 segments.
    OpResult addSegment(bool hourLocked, qint64* newId, QTime* start = nullptr);
    // Copies a segment with its start and its spots (positions, files, card
    // names) into a new segment, in one transaction; SpotLimit when the copies
    // would take the schedule past 500 spots. No segment limit applies.
    OpResult duplicateSegment(qint64 sourceId, qint64* newId);
    // Removes a segment and its spots in one transaction.
    OpResult removeSegment(qint64 segmentId);

    OpResult setStartTime(qint64 segmentId, const QTime& start);
    // True when another segment of this schedule starts at the same minute.
    OpResult startClashes(qint64 segmentId, const QTime& start, bool* clash) const;
    // The latest start of the schedule; nullopt without segments.
    OpResult latestStart(std::optional<QTime>* latest) const;

    // Puts a file into slot `pos` (1..8) of a segment: a taken slot's spot is
    // replaced (it keeps its ID, position and old card name); otherwise the
    // file becomes the segment's next spot, at position n + 1. Refused with
    // SpotLimit once the schedule holds 500 spots (a replacement too), with
    // NoSegment for a segment that does not exist, SegmentFull at eight spots.
    // `spotId` receives the spot's ID.
    OpResult putSpot(qint64 segmentId, int pos, const QString& fileName, const QString& filePath,
                     qint64* spotId = nullptr);
    // Removes the spot at `pos`; the spots after it move up (one transaction).
    OpResult removeSpot(qint64 segmentId, int pos);
    // Exchanges the spot at `pos` with the next (down) or the previous one, in
    // one transaction. `movedSpotId` receives the moved spot's ID. NoSpot when
    // there is no spot at `pos` or none to exchange with.
    OpResult moveSpot(qint64 segmentId, int pos, bool down, qint64* movedSpotId = nullptr);

    // Positions 1..n within one segment, or within every segment of the
    // database for segmentId -1 (any schedule); rows already right are not
    // written. Rows sharing a position keep their ID order.
    static OpResult renumber(ProjectDatabase& db, qint64 segmentId);

private:
    OpResult segmentExists(qint64 segmentId, bool* exists) const;

    ProjectDatabase& m_db;
    int m_schedule;
};
