#pragma once
#include "shell/Result.h"

#include <QString>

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
