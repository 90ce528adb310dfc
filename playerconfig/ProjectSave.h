#pragma once
#include "playerconfig/ProjectReport.h"
#include "projects/GatherMp3.h"
#include "shell/FileCopy.h"
#include "shell/Result.h"
#include "shell/WorkProgress.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The project save: Config.cfg, the window's parameters in Config.txt, the
// project page, then on request the inputs' MP3 files and, when the analyzer
// option is on, the program's Analyzer.mp3 copied into the project folder.
//
// The three files are put in place together, under the save's marker
// (SaveMarker::Project), once everything else the save does has been done:
// all of them are written beside their places first, then the MP3 files are
// copied and the input rows pointed at their copies, and only then do the
// three take their places. A failure on the way (a full disk at the copy)
// leaves the three as they were and takes the copies back. Once they are
// whole on the disk the marker records which temporary file takes which
// name (commitUnderMarker): a kill while they take their places leaves the
// others whole, and the next opening of the project, save or card write puts
// them in place first (finishPlacing), so the three are all old or all new.
// A Cancel that leaves Config.cfg alone new leaves the marker too, and the
// page is made again from what is saved (finishInterruptedProjectSave), as
// the save makes it.

// Where the save stands, told to the progress callback: position 1 of 2
// before Config.cfg and Config.txt are written, 2 of 2 before the project
// page; then the MP3 step, whose copy shows in a window of its own, reported
// `inOwnWindow` (WorkProgress::shownInOwnWindow): position 0 as it begins,
// then the input rows it looked at.
inline const QString kProjectSaveStageFiles = QStringLiteral("0070002");
inline const QString kProjectSaveStageReport = QStringLiteral("0070003");

struct ProjectSaveRequest {
    ProjectSnapshot project;
    bool copyInputMp3 = false; // the save dialog's choice
    bool analyzerOn = false;   // copy Analyzer.mp3 from the program folder
};

struct ProjectSaveSteps {
    // Add Config.cfg, and Config.txt with the window's parameters, to the
    // save's files (FileSet, SafeWrite.h); a failure names its file.
    std::function<OpResult(FileSet&)> writeConfigCfg;
    std::function<OpResult(FileSet&)> writeConfigTxt;
    // Copies the MP3 files, flushed together at the end (CopyFlush::Together,
    // so the input rows never name a copy before it is on the disk); copyPairs
    // when empty. The window passes the copy with its progress window and Cancel.
    std::function<OpResult(const QList<CopyPair>&)> copy;
    // Sets FilePath of these input rows to the project folder (with its
    // separator) and FileName to their names there: their files are now the
    // project's copies.
    std::function<OpResult(const QList<RowInProject>& rows, const QString& folder)> pointInputsAt;
    // Called at each stage; false asks to stop. The save stops at its next
    // stopping point: after Config.cfg, after the page, after each input row.
    WorkProgressFn progress;
};

// Failed when anything in `failures` failed: the first one's number, every
// message on its own line; else Cancelled when the user stopped the save
// (what was done before the stop stays); else Ok.
struct ProjectSaveResult : WorkResult {
    // Every project database that cannot be read (see
    // unreadableProjectDatabases) and every write or copy that failed, each
    // message naming its file.
    QList<OpResult> failures;
    // The file name of an input row whose MP3 file no longer exists: the save
    // stopped before copying any MP3 file.
    std::optional<QString> missingFile;
    // The names of the save's own files (Config.cfg, Config.txt, the page)
    // that took their new bytes, and of those that did not (as they were, or,
    // the page, made again from what is saved before anything reads it).
    QStringList saved;
    QStringList notSaved;
};

// What a save that did not complete did with its own files, for the user:
// every file named, as saved or not.
QString savedFilesAccount(const ProjectSaveResult& result);

// The copies the MP3 step makes.
struct Mp3CopyPlan {
    QList<CopyPair> pairs;
    std::optional<QString> missingFile; // the plan stopped at this row's missing file
    // Failed: a row whose file name cannot stand in the project folder, or
    // whose file is no MP3 file; Cancelled: `rowDone` asked to stop.
    OpResult outcome;
    QList<RowInProject> inputsInPlace;            // rows whose file the project folder holds already
    QList<QPair<qint64, QString>> inputsAwaiting; // rows and the copy they wait for
};

// The MP3 step's plan: the gathering of the input rows' files (when
// `copyInputMp3`; see planGathering: a file already in the project folder is
// not copied, a file whose name another file holds comes in under a name of
// its own, a file that is no MP3 file refuses the step), then Analyzer.mp3
// when the analyzer is on, whose name no input's file takes.
// `rowDone` is called after each row; false stops the plan (cancelled).
Mp3CopyPlan planMp3Copies(const ProjectSaveRequest& request, const std::function<bool()>& rowDone = {});

// The save: a project name that cannot name the project's files is refused
// before anything is written (refusedProjectName); the program's temporary
// files a crash left in the project folder go first; then Config.cfg,
// Config.txt and the page are written beside their places, the MP3 files
// copied, the input rows pointed at their copies, and the three put in place.
// A write, copy or row change that fails puts none of the three in place and
// takes back the copies it brought to names that were free; a copy the user
// stops keeps what arrived, and the three take their places. `saved` and
// `notSaved` tell which of the three the save renewed.
ProjectSaveResult saveProject(const ProjectSaveRequest& request, const ProjectSaveSteps& steps);

// The project page of `projectFolder` written afresh from what is saved: the
// identity in Config.cfg, the lines of Config.txt, the rows of inputcfg.mdb
// (and Playlist.htm, Scheduler.htm), as the save writes it; then the save's
// marker goes. A failure names what failed; the marker then stays.
OpResult rebuildProjectPage(const QString& projectFolder);

// What a killed save left first (finishPlacing, removeUncommittedCopies,
// SaveMarker.h), then rebuildProjectPage when a project save of
// `projectFolder` was cut short (its marker is there); Ok otherwise. A file
// the save recorded that cannot take its place now fails it, naming the
// file, and is tried again at the next opening or card write.
OpResult finishInterruptedProjectSave(const QString& projectFolder);
