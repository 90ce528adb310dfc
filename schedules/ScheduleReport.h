#pragma once
#include "shell/Result.h"

#include <QString>
#include <QStringList>

class ProjectDatabase;

// The schedule report page's name (Scheduler.htm in the project folder).
inline const QString kScheduleReportName = QStringLiteral("Scheduler");

// Writes the report page `name`.htm into the project folder from the
// segments and spots of `db` (every schedule, ordered by schedule number and
// start time; segments sharing a start time share one heading), so it shows
// the edits in progress. `title` heads the page, `headingWord` precedes each
// start time. File names are HTML-escaped. The page is written fresh; a failed
// query still leaves a page with the head and the title. Reports a page that
// could not be written.
OpResult CreaReportPalinsesto(ProjectDatabase& db, const QString& name, const QString& title,
                              const QString& headingWord);

// The page's lines after the template's head, as CreaReportPalinsesto writes
// them: the title and "<BR>", then (unless the schedule cannot be read, which
// comes back as the failure) the segments with their spots.
OpResult scheduleReportLines(ProjectDatabase& db, const QString& title, const QString& headingWord,
                             QStringList* lines);
