#include "playerconfig/ProjectSave.h"
#include "playerconfig/KindDatabases.h"
#include "playerconfig/PlayerConfigLayout.h"
#include "projects/ProjectLoader.h"
#include "projects/DatabaseLayout.h"
#include "projects/GatherMp3.h"
#include "projects/ProjectDatabase.h"
#include "projects/ProjectNameRules.h"
#include "projects/RowFile.h"
#include "projects/SaveMarker.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/ProgramFolder.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"
#include "shell/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {

const QString kAnalyzer = QStringLiteral("Analyzer.mp3");

// Puts the save's files in place under its marker. With `withThePage` the
// page is among them and agrees with the others once they are in place, so
// the marker goes; else (or when a rename fails) it stays and the page is
// made again from what is saved before anything reads it.
OpResult placeProjectFiles(FileSet& files, const ProjectSnapshot& project, bool withThePage)
{
    if (files.isEmpty())
        return OpResult::ok();
    const QString page = projectReportPath(project);
    if (OpResult r = markSave(project.folder, SaveMarker::Project); !r) {
        files.discard();
        return failureAbout(EstraiNomeFile(page), r); // the page could not be kept in agreement
    }
    if (OpResult r = files.commit(); !r)
        return r;
    if (withThePage)
        (void)unmarkSave(project.folder, SaveMarker::Project); // one left only has the page made again
    return OpResult::ok();
}

} // namespace

OpResult ProjectSaveResult::failure() const
{
    if (failures.isEmpty())
        return OpResult::ok();
    return OpResult::failed(messagesOf(failures), failures.first().errorNumber);
}

Mp3CopyPlan planMp3Copies(const ProjectSaveRequest& request, const std::function<bool()>& rowDone, bool* cancelled)
{
    Mp3CopyPlan plan;
    if (cancelled)
        *cancelled = false;
    const ProjectSnapshot& project = request.project;
    const QString destination = AggiungiBackslash(project.folder);
    const QString analyzer = AggiungiBackslash(programFolder()) + kAnalyzer;

    if (request.copyInputMp3 && project.usesInputs && project.inputs) {
        QList<Mp3Row> rows;
        for (const InputRow& row : *project.inputs) {
            // Told by the name as the row holds it, or by its combination when it has none.
            if (!isPlainFileName(row.fileName)) {
                plan.refused = failureAbout(row.fileName.isEmpty() ? row.alias : QLatin1Char('"') + row.fileName + QLatin1Char('"'),
                                            OpResult::failed(LeggiStringaLingua("9011275"), EINVAL));
                return plan;
            }
            rows.append({row.id, row.fileName, row.filePath});
            if (rowDone && !rowDone()) {
                if (cancelled)
                    *cancelled = true;
                return plan;
            }
        }
        // Analyzer.mp3 of the program folder keeps its name in the project.
        GatherOptions options;
        if (request.analyzerOn)
            options.callerCopies = {{analyzer, destination + kAnalyzer}};
        const GatherPlan gathering = planGathering(project.folder, rows, options);
        if (OpResult r = refusedGathering(gathering); !r) {
            plan.refused = r;
            return plan;
        }
        // A name held by another file never leaves a file out: what is left is a missing file.
        if (!gathering.problems.isEmpty()) {
            plan.missingFile = EstraiNomeFile(gathering.problems.first().source);
            return plan;
        }
        plan.pairs = gathering.copies;
        plan.inputsInPlace = gathering.rowsToRepoint;
        plan.inputsAwaiting = gathering.awaiting;
    }
    if (request.analyzerOn)
        plan.pairs.push_back({analyzer, destination + kAnalyzer});
    return plan;
}

ProjectSaveResult saveProject(const ProjectSaveRequest& request, const ProjectSaveSteps& steps)
{
    ProjectSaveResult result;
    bool stop = false;
    const auto tick = [&](const WorkProgress& stage) {
        if (steps.progress && !steps.progress(stage))
            stop = true;
        return !stop;
    };
    const ProjectSnapshot& project = request.project;
    // Config.cfg from elsewhere may hold any name: one that cannot name the
    // project's page stops the save before anything is written.
    if (!project.projectName.isEmpty() && !isUsableProjectFolderName(project.projectName)) {
        result.failures << refusedProjectName(project.folder, project.projectName);
        return result;
    }
    // What a crash left of earlier writes here only takes room, and the
    // copies of a save that was killed are nobody's; what cannot go now goes
    // at the next save.
    (void)removeUncommittedCopies(project.folder);
    (void)removeProgramTemporaries(project.folder);
    // A part of the project that cannot be read is missing from the page and
    // from the card: the save goes on, but never says it completed.
    result.failures << unreadableProjectDatabases(project.folder, project.databases);
    if (project.usesInputs && !project.inputs && result.failures.isEmpty())
        result.failures << OpResult::failed(
            LeggiStringaLingua("9011106",
                               {QDir::toNativeSeparators(AggiungiBackslash(project.folder) + kInputsDatabase)}),
            EIO);

    // Config.cfg, Config.txt and the page are written beside their places
    // first; only when all three are whole do they take them.
    FileSet files;
    bool whole = true;
    const auto add = [&](const OpResult& r) {
        if (r.isFailed()) {
            result.failures << r;
            whole = false;
        }
    };
    const auto putInPlace = [&](bool withThePage) {
        if (!whole)
            return;
        if (OpResult r = placeProjectFiles(files, project, withThePage); !r)
            result.failures << r;
    };

    tick({kProjectSaveStageFiles, 1, 2});
    if (steps.writeConfigCfg)
        if (const OpResult r = steps.writeConfigCfg(files); r.isFailed())
            add(failureAbout(QStringLiteral("Config.cfg"), r));
    if (stop) {
        // A Cancel as the save began: Config.cfg alone, as always, and the
        // page is made again to agree with it.
        putInPlace(false);
        result.cancelled = true;
        return result;
    }
    if (steps.writeConfigTxt)
        add(steps.writeConfigTxt(files)); // names Config.txt already

    tick({kProjectSaveStageReport, 2, 2});
    add(writeProjectReport(request.project, &files)); // names the page already
    putInPlace(true);
    if (!tick({})) {
        result.cancelled = true;
        return result;
    }

    bool cancelled = false;
    int rowsLookedAt = 0;
    const Mp3CopyPlan plan = planMp3Copies(request, [&] { return tick({QString(), ++rowsLookedAt}); }, &cancelled);
    if (cancelled) {
        result.cancelled = true;
        return result;
    }
    if (plan.refused.isFailed()) {
        result.failures << plan.refused;
        return result;
    }
    if (plan.missingFile) {
        result.missingFile = plan.missingFile;
        return result;
    }
    QList<CopyPair> fresh; // copies to names that are free now: a failed copy takes them back
    for (const CopyPair& pair : plan.pairs)
        if (!QFileInfo::exists(pair.destination))
            fresh << pair;
    // A kill during the copy leaves none of them (removeUncommittedCopies).
    SaveCopiesJournal journal(project.folder, SaveMarker::Project); // goes when the save returns
    if (!fresh.isEmpty())
        if (OpResult r = journal.record(fresh); !r) {
            result.failures << r;
            return result;
        }
    const OpResult copied = plan.pairs.isEmpty() ? OpResult::ok()
                            : steps.copy         ? steps.copy(plan.pairs)
                                                 : copyPairs(plan.pairs, {}, CopyFlush::Together);
    if (copied.isCancelled()) {
        result.cancelled = true; // what arrived before the stop stays, as the user asked
    } else if (copied.isFailed()) {
        for (const CopyPair& pair : std::as_const(fresh))
            sysUnlink(QFile::encodeName(pair.destination).constData());
        result.failures << copied; // the copy names the file
    }

    // The rows whose file is now the project's copy name the project folder,
    // so they keep their audio when the original is moved or deleted.
    QList<RowInProject> rows = plan.inputsInPlace;
    for (const auto& [id, target] : plan.inputsAwaiting)
        if (copied || QFileInfo(target).isFile())
            rows.append({id, EstraiNomeFile(target)});
    if (rows.isEmpty() || !steps.pointInputsAt)
        return result;
    // The folder is listed before rows name it, so they keep finding their
    // copies when the project folder is moved or copied.
    if (OpResult r = recordProjectFolder(request.project.folder); !r)
        result.failures << failureAbout(kProjectFoldersFile, r);
    else if (OpResult p = steps.pointInputsAt(rows, AggiungiBackslash(request.project.folder)); !p)
        result.failures << failureAbout(kInputsDatabase, p);
    return result;
}

OpResult rebuildProjectPage(const QString& projectFolder)
{
    ProgramState::Project saved;
    if (!readProjectIdentity(projectFolder, &saved))
        return failureAbout(QStringLiteral("Config.cfg"), OpResult::failed(systemErrorText(EINVAL), EINVAL));
    ProjectSnapshot page;
    page.folder = projectFolder;
    page.projectName = saved.ProjectName;
    page.playerName = saved.PlayerName;
    page.playerConfigDesc = saved.PlayerConfigDesc;
    page.usesInputs = !layoutFor(saved.PlayerType, saved.PlayerMode, saved.PlayerConfig, false).inputsUnused;
    page.databases = databasesOfKind(page.usesInputs, saved.PlayerType, saved.PlayerMode);
    if (page.usesInputs) {
        InputsDatabase inputs;
        QList<InputRow> rows;
        if (inputs.open(projectFolder) && inputs.rows(&rows))
            page.inputs = rows;
    }
    if (OpResult r = writeProjectReport(page); !r)
        return r;
    return unmarkSave(projectFolder, SaveMarker::Project);
}

OpResult finishInterruptedProjectSave(const QString& projectFolder)
{
    return finishInterruptedSave(projectFolder, SaveMarker::Project, [&] { return rebuildProjectPage(projectFolder); });
}
