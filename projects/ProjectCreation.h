#pragma once
#include "projects/ProjectNameRules.h"
#include "shell/Result.h"
#include "shell/PlayerTypesAndModes.h"

#include <QString>
#include <cstdint>
#include <functional>

// Making a new project: the name is checked against the projects folder,
// then the project is built in a hidden folder and takes its name only once
// whole. The wizard fills it from the program folder's templates; the card
// import fills it with the card's files through the generic form. Nothing
// here reads or writes the program state: the caller passes what the project
// is and takes over the result.

// What a new project from the templates is (the wizard makes player type 4, "Tirk").
struct NewProjectKind {
    int16_t playerMode = PlayerMode::LogicInputs; // or DailySchedule, or one of the playlist sets 5 to 7
    QString playerConfigDesc; // "Tirk (" & the kind's caption & ")"
    QString playerName = QStringLiteral("Tirk");
    int16_t playerType = PlayerType::Tirk;
};

struct ProjectCreation {
    enum class Step {
        Done,
        Name,               // refused by `name` before anything was touched
        Folder,             // the build folder could not be made (no rights, a read-only disk...)
        Write,              // a file of the fill from the templates could not be written (a full disk...)
        ConfigTxt,          // the parameter template of the program folder could not be read
        Database,           // the program folder's source.mdb could not be read
        Fill,               // the generic fill failed or was cancelled
        Commit,             // the filled project could not be flushed or take its name
    };
    Step failedAt = Step::Done;
    NewProjectName name = NewProjectName::Usable; // the check of the name (checkNewProjectName)
    OpResult result;  // the failure's errno and description, naming the file or folder (or cancelled)
    QString folder;   // the project folder, from the folder test on: projects folder & name
                      // (an existing folder of that name is left as it was)
    bool ok() const { return failedAt == Step::Done; }
};

// The database a new project of this player mode gets: inputcfg.mdb (1),
// scheduler.mdb (2), playlist.mdb (any other mode).
QString newProjectDatabaseName(int16_t playerMode);
// "Defaults/4<mode>Config.txt" in the program folder.
QString configTemplatePath(const QString& programFolder, int16_t playerMode);

// Name -> a hidden folder -> fill from the templates -> the name, as the
// generic form below: Config.cfg (ProjectName = the name, PlayerConfig 0,
// Analyzer 0), the player picture PlayerName.gif (a failed copy is ignored),
// Config.txt from the mode's template and the mode's database copied from
// source.mdb. A template that cannot be read is Step::ConfigTxt or
// Step::Database (a damaged installation), a file that cannot be written
// Step::Write (the disk's fault), its result naming the file in the project
// folder. Whatever fails, or a crash at any moment, leaves no folder under
// the name, so it stays free for another try.
ProjectCreation createProject(const QString& projectsDir, const QString& name, const NewProjectKind& kind,
                              const QString& programFolder);

// Name -> a hidden folder of the projects folder -> `fill` -> the name, for a
// project filled some other way (the card import copies the card's files; its
// fill may be long, report progress and come back cancelled). `fill` builds
// the project in `building` (a folder of shell/TempFiles' newProjectFolderPrefix,
// marked as the program's by a file beside it); `folder` is where it will
// stand, for what must name it. Once filled, the whole file system is flushed
// and the folder takes its name (never over an existing one, in any letter
// case), so the project list only ever sees it whole: a build cut short by a
// crash leaves a marked hidden folder that the next build removes
// (removeUnfinishedProjects). The build holds its mark (a lock the kernel
// drops when the process ends), so a build under way in another instance of
// the program is never taken for a leftover. A fill that does not succeed is
// Step::Fill with its result, a failure after it Step::Commit; the hidden
// folder then goes with everything in it.
using ProjectFill = std::function<OpResult(const QString& building, const QString& folder)>;
ProjectCreation createProject(const QString& projectsDir, const QString& name, const ProjectFill& fill);

// Removes the hidden folders that builds cut short left in the projects
// folder, each with its mark, and the marks a build left beside no folder; a
// build under way stays, and so does every folder without its mark, whatever
// its name. Best effort: what cannot go now goes next time.
void removeUnfinishedProjects(const QString& projectsDir);

// The fill from the templates alone, into an existing folder: what
// createProject does in its hidden folder. `failedAt` (optional) receives
// the step that failed. Files made before a failure stay; the caller decides.
OpResult fillNewProject(const QString& folder, const QString& name, const NewProjectKind& kind,
                        const QString& programFolder, ProjectCreation::Step* failedAt = nullptr);
