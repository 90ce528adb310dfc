#pragma once
#include "playerconfig/LogicInputs.h"
#include "shell/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class FileSet;

// The open project as the report and the save see it. The configuration
// window fills it from the program state and its own flags.
struct ProjectSnapshot {
    QString folder; // the project folder, without a trailing separator
    QString projectName;
    QString playerName;
    QString playerConfigDesc;
    bool usesInputs = false; // the project has logic inputs
    QStringList databases;   // the databases its kind keeps its MP3 files in (databasesOfKind)
    // The inputs' rows in Pos order; nullopt when the inputs database could
    // not be read (the page then has no inputs section at all).
    std::optional<QList<InputRow>> inputs;
};

// The project page: ProjectName.htm in the project folder.
QString projectReportPath(const ProjectSnapshot& project);

// The refusal of a project whose name cannot name its page (a Config.cfg
// made elsewhere may hold "../x" or a name too long for a file): EINVAL,
// naming Config.cfg (refusedProjectName); ok otherwise. The report checks it
// before it writes anything.
OpResult checkProjectPageName(const ProjectSnapshot& project);

// Writes the project page: the player's heading and picture, the identity,
// the inputs' card names and files, the lines of Config.txt and the bodies of
// Playlist.htm and Scheduler.htm. The player picture is copied from the
// program folder's Pictures when the project folder has none. Every name is
// HTML-escaped; a project or player name that could leave the project folder
// ("../x" from a card) never becomes a path: the page is then refused with
// EINVAL, naming Config.cfg (refusedProjectName). Failures to write the page
// come back with the file named. With `files` the page joins that set
// (FileSet, SafeWrite.h) instead of being written on its own, and the lines of
// a Config.txt the set holds are the ones the page shows.
OpResult writeProjectReport(const ProjectSnapshot& project, FileSet* files = nullptr);
