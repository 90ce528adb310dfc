#pragma once
#include "shell/Result.h"

#include <QString>
#include <functional>

class ProjectDatabase;

// Where a schedule save stands: its stage (1 report, 2 renumbering, 3 card
// names, 4 PALIN.TXT, 5 copy question, gathering and commit) and, in the
// stages that walk the spots, the spot counter.
struct ScheduleSaveProgress {
    int stage = 0;
    int fileIndex = 0; // spots of the stage done; 0 when a stage begins
    int fileCount = 0; // spots the stage walks; 0 for a stage without a counter
};
// Called at each stage and after each spot; returning false asks to stop
// (see saveSchedule for where a stop is honoured).
using ScheduleSaveProgressFn = std::function<bool(const ScheduleSaveProgress&)>;

// Gives every spot of every schedule in `db` its card name (ScheduleFiles.h),
// rows taken in (schedule, segment ID, position) order, in one transaction.
OpResult giveSpotCardNames(ProjectDatabase& db, const ScheduleSaveProgressFn& progress = {});

// Writes PALIN.TXT into `projectFolder` afresh from the spots of `db` with
// their card names; an empty file when there are none. `spots` receives the
// number of spots listed. A failed write keeps the old file.
OpResult writePalinFile(ProjectDatabase& db, const QString& projectFolder, int* spots = nullptr,
                        const ScheduleSaveProgressFn& progress = {});
