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
#include <QHash>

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

Mp3CopyPlan planMp3Copies(const ProjectSaveRequest& request, const std::function<bool()>& rowDone)
{
    Mp3CopyPlan plan;
    const ProjectSnapshot& project = request.project;
    const QString destination = AggiungiBackslash(project.folder);
    const QString analyzer = AggiungiBackslash(programFolder()) + kAnalyzer;

    if (request.copyInputMp3 && project.usesInputs && project.inputs) {
        QList<Mp3Row> rows;
        for (const InputRow& row : *project.inputs) {
            // Told by the name as the row holds it, or by its combination when it has none.
            if (!isPlainFileName(row.fileName)) {
                plan.outcome = failureAbout(row.fileName.isEmpty() ? row.alias : QLatin1Char('"') + row.fileName + QLatin1Char('"'),
                                            OpResult::failed(LeggiStringaLingua("9011275"), EINVAL));
                return plan;
            }
            rows.append({row.id, row.fileName, row.filePath});
            if (rowDone && !rowDone()) {
                plan.outcome = OpResult::cancelled();
                return plan;
            }
        }
        // Analyzer.mp3 of the program folder keeps its name in the project.
        GatherOptions options;
        if (request.analyzerOn)
            options.callerCopies = {{analyzer, destination + kAnalyzer}};
        const GatherPlan gathering = planGathering(project.folder, rows, options);
        if (OpResult r = refusedGathering(gathering); !r) {
            plan.outcome = r;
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

namespace {

// One run of the save, in its steps. Each step adds what failed to the
// result's failures and goes on where the save can; a stop the user asks
// through the progress callback ends the save at the step's next stopping
// point, and from then on every report says stop.
class ProjectSaveRun {
public:
    ProjectSaveRun(const ProjectSaveRequest& request, const ProjectSaveSteps& steps)
        : m_request(request), m_project(request.project), m_steps(steps)
    {
    }

    ProjectSaveResult run()
    {
        if (nameRefused())
            return finish();
        clearLeftovers();
        noteUnreadableParts();
        if (writeProjectFiles() && goOn(WorkProgress::shownInOwnWindow()))
            copyMp3Files();
        return finish();
    }

private:
    // False once the user asked to stop, then and at every later report.
    bool goOn(const WorkProgress& stage)
    {
        if (m_steps.progress && !m_steps.progress(stage))
            m_stopped = true;
        return !m_stopped;
    }

    void fail(const OpResult& r) { m_out.failures << r; }

    // Config.cfg from elsewhere may hold any name: one that cannot name the
    // project's page stops the save before anything is written.
    bool nameRefused()
    {
        if (m_project.projectName.isEmpty() || isUsableProjectFolderName(m_project.projectName))
            return false;
        fail(refusedProjectName(m_project.folder, m_project.projectName));
        return true;
    }

    // What a crash left of earlier writes here only takes room, and the
    // copies of a save that was killed are nobody's; what cannot go now goes
    // at the next save.
    void clearLeftovers()
    {
        (void)removeUncommittedCopies(m_project.folder);
        (void)removeProgramTemporaries(m_project.folder);
    }

    // A part of the project that cannot be read is missing from the page and
    // from the card: the save goes on, but never says it completed.
    void noteUnreadableParts()
    {
        m_out.failures << unreadableProjectDatabases(m_project.folder, m_project.databases);
        if (m_project.usesInputs && !m_project.inputs && m_out.failures.isEmpty())
            fail(OpResult::failed(
                LeggiStringaLingua("9011106",
                                   {QDir::toNativeSeparators(AggiungiBackslash(m_project.folder) + kInputsDatabase)}),
                EIO));
    }

    // Config.cfg, Config.txt and the page, written beside their places first;
    // only when all three are whole do they take them. False when the user
    // stopped the save as it began: then Config.cfg alone, as always, and the
    // page is made again to agree with it.
    bool writeProjectFiles()
    {
        FileSet files;
        bool whole = true;
        const auto add = [&](const OpResult& r) {
            if (r.isFailed()) {
                fail(r);
                whole = false;
            }
        };
        const auto putInPlace = [&](bool withThePage) {
            if (whole)
                if (OpResult r = placeProjectFiles(files, m_project, withThePage); !r)
                    fail(r);
        };
        const bool goingOn = goOn({kProjectSaveStageFiles, 1, 2});
        if (m_steps.writeConfigCfg)
            if (const OpResult r = m_steps.writeConfigCfg(files); r.isFailed())
                add(failureAbout(QStringLiteral("Config.cfg"), r));
        if (!goingOn) {
            putInPlace(false);
            return false;
        }
        if (m_steps.writeConfigTxt)
            add(m_steps.writeConfigTxt(files)); // names Config.txt already
        (void)goOn({kProjectSaveStageReport, 2, 2}); // a stop here is seen once the page is in place
        add(writeProjectReport(m_project, &files)); // names the page already
        putInPlace(true);
        return true;
    }

    // The MP3 step: the plan, the copy, then the input rows pointed at their
    // copies.
    void copyMp3Files()
    {
        int rowsLookedAt = 0;
        const Mp3CopyPlan plan =
            planMp3Copies(m_request, [&] { return goOn(WorkProgress::shownInOwnWindow(++rowsLookedAt)); });
        if (plan.outcome.isFailed())
            fail(plan.outcome);
        if (!plan.outcome.isOk())
            return;
        if (plan.missingFile) {
            m_out.missingFile = plan.missingFile;
            return;
        }
        // A kill during the copy leaves none of its copies (removeUncommittedCopies).
        SaveCopiesJournal journal(m_project.folder, SaveMarker::Project); // goes when the save returns
        bool copied = false;
        if (copyFiles(plan.pairs, journal, &copied))
            pointInputsAtCopies(plan, copied);
    }

    // Copies `pairs`; `copied` tells whether all of them arrived. False when
    // the copy could not begin.
    bool copyFiles(const QList<CopyPair>& pairs, SaveCopiesJournal& journal, bool* copied)
    {
        QList<CopyPair> fresh; // copies to names that are free now: a failed copy takes them back
        for (const CopyPair& pair : pairs)
            if (!QFileInfo::exists(pair.destination))
                fresh << pair;
        if (!fresh.isEmpty())
            if (OpResult r = journal.record(fresh); !r) {
                fail(r);
                return false;
            }
        const OpResult r = pairs.isEmpty() ? OpResult::ok()
                           : m_steps.copy  ? m_steps.copy(pairs)
                                           : copyPairs(pairs, {}, CopyFlush::Together);
        if (r.isCancelled()) {
            m_stopped = true; // what arrived before the stop stays, as the user asked
        } else if (r.isFailed()) {
            for (const CopyPair& pair : std::as_const(fresh))
                sysUnlink(QFile::encodeName(pair.destination).constData());
            fail(r); // the copy names the file
        }
        *copied = r.isOk();
        return true;
    }

    // The rows whose file is now the project's copy name the project folder,
    // so they keep their audio when the original is moved or deleted.
    void pointInputsAtCopies(const Mp3CopyPlan& plan, bool copied)
    {
        QList<RowInProject> rows = plan.inputsInPlace;
        for (const auto& [id, target] : plan.inputsAwaiting)
            if (copied || QFileInfo(target).isFile())
                rows.append({id, EstraiNomeFile(target)});
        if (rows.isEmpty() || !m_steps.pointInputsAt)
            return;
        // The folder is listed before rows name it, so they keep finding their
        // copies when the project folder is moved or copied.
        if (OpResult r = recordProjectFolder(m_project.folder); !r) {
            fail(failureAbout(kProjectFoldersFile, r));
            return;
        }
        // A file that came in under a name of its own ("song (2).mp3") is named
        // so on the page too: the page, written before, is written again once
        // the rows name their copies, under the marker in case the save ends
        // in between.
        QHash<qint64, QString> newName;
        for (const RowInProject& row : std::as_const(rows))
            newName.insert(row.id, row.fileName);
        ProjectSnapshot page = m_project;
        bool renamed = false;
        if (page.inputs)
            for (InputRow& row : *page.inputs)
                if (const auto it = newName.constFind(row.id); it != newName.cend() && *it != row.fileName) {
                    row.fileName = *it;
                    renamed = true;
                }
        if (renamed)
            (void)markSave(m_project.folder, SaveMarker::Project); // without it only a kill in between leaves the page behind
        if (OpResult p = m_steps.pointInputsAt(rows, AggiungiBackslash(m_project.folder)); !p) {
            fail(failureAbout(kInputsDatabase, p));
            if (renamed)
                (void)unmarkSave(m_project.folder, SaveMarker::Project); // the rows keep their names, as the page does
            return;
        }
        if (renamed) {
            if (OpResult r = writeProjectReport(page); !r)
                fail(r); // names the page already
            else
                (void)unmarkSave(m_project.folder, SaveMarker::Project); // one left only has the page made again
        }
    }

    ProjectSaveResult finish()
    {
        if (!m_out.failures.isEmpty())
            m_out.setOutcome(OpResult::failed(messagesOf(m_out.failures), m_out.failures.first().errorNumber));
        else if (m_stopped)
            m_out.setOutcome(OpResult::cancelled());
        return m_out;
    }

    const ProjectSaveRequest& m_request;
    const ProjectSnapshot& m_project;
    const ProjectSaveSteps& m_steps;
    ProjectSaveResult m_out;
    bool m_stopped = false;
};

} // namespace

ProjectSaveResult saveProject(const ProjectSaveRequest& request, const ProjectSaveSteps& steps)
{
    return ProjectSaveRun(request, steps).run();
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
