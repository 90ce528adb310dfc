/*
 * Builds the HTML lines of the schedule report from two queries: every segment of HEAD in schedule
 * and start order, and the spot file names keyed by segment and position. A segment whose start
 * text equals the previous one's shares that heading. Each segment then lists the names found at
 * positions 1 to SlotsPerSegment. CreaReportPalinsesto writes the lines into the project folder
 * and returns a write failure first, otherwise the query result.
 */
#include "schedules/ScheduleReport.h"

#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowSet.h"
#include "schedules/ScheduleStore.h"
#include "schedules/ScheduleTimes.h"
#include "shell/ProgramState.h"
#include "shell/report/HtmlEscape.h"
#include "shell/report/HtmlReport.h"

#include <QHash>
#include <QPair>

namespace {

// The file names of every segment's spots by position, the first spot at a position counting.
using SlotKey = QPair<qint64, int>; // segment ID, position
OpResult spotNames(ProjectDatabase& db, QHash<SlotKey, QString>* names)
{
    RowSet spots;
    // The join keeps only spots whose NPlaylist equals their segment's NScheduler, and spots
    // without a file name are left out. Ordering by ID puts the lowest-ID spot first at each
    // position.
    OpResult r = spots.open(db,
                            QStringLiteral("SELECT [List].[IDSched],[List].[Pos],[List].[FileName] FROM [List] "
                                           "INNER JOIN [HEAD] ON [HEAD].[ID]=[List].[IDSched] "
                                           "AND [HEAD].[NScheduler]=[List].[NPlaylist] "
                                           "WHERE [List].[FileName] IS NOT NULL "
                                           "ORDER BY [List].[IDSched],[List].[Pos],[List].[ID]"));
    if (!r)
        return r;
    for (int i = 0; i < spots.rowCount(); ++i) {
        const SlotKey key(spots.value(i, 0).toLongLong(), spots.value(i, 1).toInt());
        // Only the first row for a key is stored, so a later spot at the same segment and position
        // is not shown.
        if (!names->contains(key))
            names->insert(key, spots.value(i, 2).toString());
    }
    return OpResult::ok();
}

} // namespace

OpResult scheduleReportLines(ProjectDatabase& db, const QString& title, const QString& headingWord, QStringList* lines)
{
    RowSet segments;
    QHash<SlotKey, QString> names;
    OpResult query = segments.open(db, QStringLiteral("SELECT [ID],[StartTime] FROM [HEAD] "
                                                      "ORDER BY [NScheduler],[StartTime],[ID] ASC"));
    // Spot names are read only when the segments query succeeded; a failure from either query
    // stays in query.
    if (query)
        query = spotNames(db, &names);

    // The title lines are produced before the failure check, so even a failed query leaves lines
    // holding the title.
    lines->clear();
    *lines << QStringLiteral("<CENTER><P><B><FONT COLOR='Blue'><FONT SIZE=+2>") + title +
                  QStringLiteral("</FONT></FONT></FONT></B></P></CENTER>")
           << QStringLiteral("<BR>");
    if (!query)
        return query;
    QString lastStart;
    for (int i = 0; i < segments.rowCount(); ++i) {
        const QString start = segments.value(i, 1).toString();
        // Segments are grouped by their start as stored text; the i == 0 test gives the first
        // segment a heading even when its start is empty.
        if (i == 0 || start != lastStart) {
            lastStart = start;
            *lines << QStringLiteral("<BR><LI><FONT COLOR='Blue'>") + headingWord + QLatin1Char(' ') +
                          dottedTime(startTimeFromText(start)) + QStringLiteral("</FONT></LI><BR>");
        }
        const qint64 id = segments.value(i, 0).toLongLong();
        for (int pos = 1; pos <= ScheduleLimits::SlotsPerSegment; ++pos) {
            const auto found = names.constFind(SlotKey(id, pos));
            if (found != names.constEnd())
                *lines << htmlEscape(*found) + QStringLiteral("<BR>");
        }
    }
    return OpResult::ok();
}

OpResult CreaReportPalinsesto(ProjectDatabase& db, const QString& name, const QString& title,
                              const QString& headingWord)
{
    QStringList lines;
    const OpResult query = scheduleReportLines(db, title, headingWord, &lines);
    // The page is written even when the query failed, and a write failure is returned in place of
    // the query's result.
    if (OpResult written = writeReportIn(state().project.PercorsoProgetto, name, lines); !written)
        return written;
    return query;
}
