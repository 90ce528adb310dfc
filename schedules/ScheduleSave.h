#pragma once
#include "projects/EditorSave.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/Result.h"
#include "shell/WorkProgress.h"

#include <QByteArray>
#include <QString>
#include <functional>

class ProjectDatabase;
class WorkingCopy;

// The stages of a schedule save, in the order it shows them, each reported
// as its position of kScheduleSaveStages under its language key: the stages
// that walk the spots count them (the file number is the spot done, 0 when
// the stage begins), the gathering counts the files copied.
enum class ScheduleSaveStage {
    Report = 1,  // the report's lines
    Renumbering, // positions 1..n in every segment
    CardNames,
    Palin,       // PALIN.TXT's lines
    Gathering,   // the copy question, the gathering and the commit
};
constexpr int kScheduleSaveStages = 5;
inline const QString kScheduleStageReport = QStringLiteral("0140030");
inline const QString kScheduleStageRenumbering = QStringLiteral("0140031");
inline const QString kScheduleStageCardNames = QStringLiteral("0140032");
inline const QString kScheduleStagePalin = QStringLiteral("0140033");
inline const QString kScheduleStageSave = QStringLiteral("0140034");

// Gives every spot of every schedule in `db` its card name (ScheduleFiles.h),
// rows taken in (schedule, segment ID, position) order, in one transaction.
OpResult giveSpotCardNames(ProjectDatabase& db, const WorkProgressFn& progress = {});

// Writes PALIN.TXT into `projectFolder` afresh from the spots of `db` with
// their card names; an empty file when there are none. `spots` receives the
// number of spots listed. A failed write keeps the old file.
OpResult writePalinFile(ProjectDatabase& db, const QString& projectFolder, int* spots = nullptr,
                        const WorkProgressFn& progress = {});
// The two halves of writePalinFile: the file's bytes from `db`, and their
// write into `projectFolder` (a PALIN.TXT spelt otherwise goes).
OpResult readPalinFile(ProjectDatabase& db, QByteArray* bytes, int* spots = nullptr,
                       const WorkProgressFn& progress = {});
OpResult writePalinBytes(const QString& projectFolder, const QByteArray& bytes);

// What the save needs besides the working copy and the window's hooks.
struct ScheduleSaveRequest {
    QString projectFolder;
    QString reportTitle; // heads Scheduler.htm
    QString headingWord; // precedes each start time in Scheduler.htm
    // The project's kind: a spot of a schedule it does not have is refused.
    int16_t playerType = PlayerType::Tirk;
    int16_t playerMode = PlayerMode::DailySchedule;
};

// Saves the schedule edited in the working copy `wc`, open in `db`, in this
// order, after removing the program's temporary files a crash left in the
// project folder: positions 1..n in every segment and the report's lines,
// card names, PALIN.TXT's lines, the gathering question and, on Yes, the
// gathering (files first, then the rows that now have their
// file in the project folder point there), then the commit of the working copy
// over scheduler.mdb, and only then PALIN.TXT and Scheduler.htm written, from
// what was saved. A marker (SaveMarker.h) spans the commit and those writes: a
// save cut short there has them written again from the saved scheduler.mdb
// (finishInterruptedScheduleSave). On success `db` is closed and the working
// copy is gone.
//
// A stop asked through the progress hook is honoured only while the MP3 files are
// copied: the files copied before it stay, their rows point at them, and the
// save goes on to the commit; every other stage runs to its end. Any failure
// stops the save before the commit: scheduler.mdb, PALIN.TXT and the report
// are as they were, the MP3 files copied for this save are gone again, `db` is
// open on the working copy (see `reopen`), and the result says what failed,
// so the editor stays open and the user can try again. Files left where they
// are (missing, or a name taken in the project folder) are told in `gather`,
// not as failures. The copy question is asked only when the schedule has spots.
EditorSaveResult saveSchedule(ProjectDatabase& db, const WorkingCopy& wc, const ScheduleSaveRequest& request,
                              const EditorSaveHooks& hooks);

// Writes PALIN.TXT and Scheduler.htm of `projectFolder` afresh from its saved
// scheduler.mdb, as the save writes them, then removes the save's marker. A
// failure names what failed; the marker then stays.
OpResult rebuildScheduleFiles(const QString& projectFolder);

// What a killed save left first (removeUncommittedCopies, SaveMarker.h), then
// rebuildScheduleFiles when a schedule save of `projectFolder` was cut short
// (its marker is there); Ok otherwise.
OpResult finishInterruptedScheduleSave(const QString& projectFolder);
