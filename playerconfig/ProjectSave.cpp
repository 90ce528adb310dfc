#include "playerconfig/ProjectSave.h"
#include "playerconfig/KindDatabases.h"
#include "playerconfig/PlayerConfigLayout.h"
#include "projects/ConfigCfg.h"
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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>

namespace {

// The save's own files, in the order they are written. A name that cannot
// name the page is shown shortened.
QStringList projectFileNames(const ProjectSnapshot& project)
{
    const QString page = isUsableProjectFolderName(project.projectName)
                             ? EstraiNomeFile(projectReportPath(project))
                             : shortForMessage(project.projectName + QStringLiteral(".htm"));
    return {kConfigCfgFile, kConfigTxtFile, page};
}

// Puts the save's files in place under its marker, all or none whenever the
// process ends (commitUnderMarker): a kill while they take their names
// leaves the others whole beside them, and the next opening, save or card
// write puts them in place. With `withThePage` the page is among them and
// agrees with the others once they are in place, so the marker goes; else
// (or when a rename fails) it stays and the page is made again from what is
// saved before anything reads it.
OpResult placeProjectFiles(FileSet& files, const ProjectSnapshot& project, bool withThePage, int* placed)
{
    if (files.isEmpty())
        return OpResult::ok();
    if (OpResult r = commitUnderMarker(files, project.folder, SaveMarker::Project, placed); !r)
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
    const QString analyzer = AggiungiBackslash(programFolder()) + kAnalyzerFile;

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
            options.callerCopies = {{analyzer, destination + kAnalyzerFile}};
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
        plan.pairs.push_back({analyzer, destination + kAnalyzerFile});
    return plan;
}

namespace {

// One run of the save, in its steps. Config.cfg, Config.txt and the page are
// written beside their places first and take them together at the end, after
// the MP3 files arrived and the rows name them: a save that fails on the way
// (a full disk at the copy) leaves all three as they were and takes its
// copies back. Each step adds what failed to the result's failures; a stop
// the user asks through the progress callback ends the save at the step's
// next stopping point, with what was written up to there in place, and from
// then on every report says stop.
class ProjectSaveRun {
public:
    ProjectSaveRun(const ProjectSaveRequest& request, const ProjectSaveSteps& steps)
        : m_request(request), m_project(request.project), m_steps(steps)
    {
        m_out.notSaved = projectFileNames(m_project);
    }

    ProjectSaveResult run()
    {
        if (nameRefused())
            return finish();
        clearLeftovers();
        noteUnreadableParts();
        saveInSteps();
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

    // What a killed save was putting in place takes its place first (this
    // save starts from it); what a crash left of earlier writes here only
    // takes room, and the copies of a save that was killed are nobody's;
    // what cannot go now goes at the next save.
    void clearLeftovers() { (void)removeSaveLeftovers(m_project.folder); }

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

    // Adds a file to the save's files; false when it could not be written.
    bool add(const OpResult& r)
    {
        if (r.isFailed())
            fail(r);
        return !r.isFailed();
    }

    // The page, its input rows named as `renamed` gives (row id -> the name
    // of its file in the project folder), joins the save's files.
    bool addPage(FileSet& files, const QList<RowInProject>& renamed = {})
    {
        return add(writeProjectReport(withRowsNamed(renamed), &files)); // names the page already
    }

    ProjectSnapshot withRowsNamed(const QList<RowInProject>& renamed) const
    {
        ProjectSnapshot page = m_project;
        if (!page.inputs || renamed.isEmpty())
            return page;
        QHash<qint64, QString> newName;
        for (const RowInProject& row : renamed)
            newName.insert(row.id, row.fileName);
        for (InputRow& row : *page.inputs)
            if (const auto it = newName.constFind(row.id); it != newName.cend())
                row.fileName = *it;
        return page;
    }

    // Puts the files in place, noting which took their names. Without
    // `withThePage` a page among them is not this save's: it is made again
    // from what is saved before anything reads it.
    void place(FileSet& files, bool withThePage)
    {
        const QStringList paths = files.paths();
        const QString page = EstraiNomeFile(projectReportPath(m_project));
        int placed = 0;
        if (OpResult r = placeProjectFiles(files, m_project, withThePage, &placed); !r)
            fail(r);
        // The page's pictures, put in place with it, are no file of the save's own.
        for (int i = 0; i < placed; ++i)
            if (const QString name = EstraiNomeFile(paths[i]); (withThePage || name != page) && m_out.notSaved.removeOne(name))
                m_out.saved << name;
    }

    void saveInSteps()
    {
        FileSet files;
        const bool goingOn = goOn({kProjectSaveStageFiles, 1, 2});
        bool whole = true;
        if (m_steps.writeConfigCfg)
            if (const OpResult r = m_steps.writeConfigCfg(files); r.isFailed())
                whole = add(failureAbout(kConfigCfgFile, r));
        if (!goingOn) {
            // Stopped as it began: Config.cfg alone, as always, and the page
            // is made again to agree with it.
            if (whole)
                place(files, false);
            return;
        }
        if (m_steps.writeConfigTxt)
            whole = add(m_steps.writeConfigTxt(files)) && whole; // names Config.txt already
        (void)goOn({kProjectSaveStageReport, 2, 2}); // a stop here is seen once the page is in place
        if (!whole || m_stopped || !goOn(WorkProgress::shownInOwnWindow())) {
            // Also a page that cannot be written is told; nothing takes its place when one failed.
            if (addPage(files) && whole)
                place(files, true);
            return;
        }
        copyMp3Files(files);
    }

    // The MP3 step: the plan, the page as the rows will name their files, the
    // copy, the input rows pointed at their copies, then the save's files put
    // in place. A plan that stops at a missing file or at the user's stop
    // still puts them in place; a failure puts nothing in place and takes the
    // copies back.
    void copyMp3Files(FileSet& files)
    {
        int rowsLookedAt = 0;
        const Mp3CopyPlan plan =
            planMp3Copies(m_request, [&] { return goOn(WorkProgress::shownInOwnWindow(++rowsLookedAt)); });
        if (plan.outcome.isFailed())
            return fail(plan.outcome);
        if (!plan.outcome.isOk() || plan.missingFile) {
            m_out.missingFile = plan.missingFile;
            if (addPage(files))
                place(files, true);
            return;
        }
        const QList<RowInProject> planned = rowsInProject(plan, true);
        if (!addPage(files, planned))
            return;
        // A kill during the copy leaves none of its copies (removeUncommittedCopies).
        SaveCopiesJournal journal(m_project.folder, SaveMarker::Project); // goes when the save returns
        QList<CopyPair> fresh; // copies to names that are free now: a failure takes them back
        for (const CopyPair& pair : plan.pairs)
            if (!QFileInfo::exists(pair.destination))
                fresh << pair;
        const auto takeBack = [&] {
            for (const CopyPair& pair : std::as_const(fresh))
                sysUnlink(QFile::encodeName(pair.destination).constData());
        };
        if (!fresh.isEmpty())
            if (OpResult r = journal.record(fresh); !r)
                return fail(r);
        const OpResult copied = plan.pairs.isEmpty() ? OpResult::ok()
                                : m_steps.copy       ? m_steps.copy(plan.pairs)
                                                     : copyPairs(plan.pairs, {}, CopyFlush::Together);
        if (copied.isFailed()) {
            takeBack();
            return fail(copied); // the copy names the file
        }
        if (copied.isCancelled())
            m_stopped = true; // what arrived before the stop stays, as the user asked
        const QList<RowInProject> rows = copied.isOk() ? planned : rowsInProject(plan, false);
        if (!pointInputsAtCopies(rows)) {
            takeBack();
            return;
        }
        // After a stop the rows name only the copies that arrived, and the page says so.
        place(files, rows == planned || addPage(files, rows));
    }

    // The rows that name a file of the project folder once the copy is done:
    // those whose file is there already and, when `allCopied`, every row
    // awaiting a copy, else those whose copy arrived.
    static QList<RowInProject> rowsInProject(const Mp3CopyPlan& plan, bool allCopied)
    {
        QList<RowInProject> rows = plan.inputsInPlace;
        for (const auto& [id, target] : plan.inputsAwaiting)
            if (allCopied || QFileInfo(target).isFile())
                rows.append({id, EstraiNomeFile(target)});
        return rows;
    }

    // The rows whose file is now the project's copy name the project folder,
    // so they keep their audio when the original is moved or deleted. False
    // when they could not be changed.
    bool pointInputsAtCopies(const QList<RowInProject>& rows)
    {
        if (rows.isEmpty() || !m_steps.pointInputsAt)
            return true;
        // The folder is listed before rows name it, so they keep finding their
        // copies when the project folder is moved or copied.
        if (OpResult r = recordProjectFolder(m_project.folder); !r) {
            fail(failureAbout(kProjectFoldersFile, r));
            return false;
        }
        // A file that came in under a name of its own ("song (2).mp3") is
        // named so on the new page, which takes its place after the rows
        // change: the marker has the page made again from the saved rows
        // should the save end in between.
        bool renamed = false;
        if (m_project.inputs)
            for (const InputRow& row : *m_project.inputs)
                for (const RowInProject& to : rows)
                    renamed = renamed || (to.id == row.id && to.fileName != row.fileName);
        if (renamed)
            if (OpResult r = markSave(m_project.folder, SaveMarker::Project); !r) {
                fail(failureAbout(EstraiNomeFile(projectReportPath(m_project)), r));
                return false;
            }
        if (OpResult p = m_steps.pointInputsAt(rows, AggiungiBackslash(m_project.folder)); !p) {
            fail(failureAbout(kInputsDatabase, p));
            if (renamed)
                (void)unmarkSave(m_project.folder, SaveMarker::Project); // the rows keep their names, as the page does
            return false;
        }
        return true;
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

QString savedFilesAccount(const ProjectSaveResult& result)
{
    const QString separator = QStringLiteral(", ");
    if (result.saved.isEmpty())
        return LeggiStringaLingua("9011480", {result.notSaved.join(separator)});
    QString account = LeggiStringaLingua("9011481", {result.saved.join(separator)});
    if (!result.notSaved.isEmpty())
        account += QLatin1Char('\n') + LeggiStringaLingua("9011482", {result.notSaved.join(separator)});
    return account;
}

OpResult rebuildProjectPage(const QString& projectFolder)
{
    ProgramState::Project saved;
    if (!readProjectIdentity(projectFolder, &saved))
        return failureAbout(kConfigCfgFile, OpResult::failed(systemErrorText(EINVAL), EINVAL));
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
