/*
 * Saves the schedule editor's working copy and writes the files the player reads from it.
 * saveSchedule checks every spot's schedule number and calls ScheduleStore::renumber. It then
 * gives each spot its card name as Alias, builds PALIN.TXT in memory, may gather the spot files,
 * builds the report lines, and commits the database with both files through
 * commitEditorSaveAndWrite. rebuildScheduleFiles rewrites the two files from the saved database
 * alone, and finishInterruptedScheduleSave uses it to complete a save left marked.
 */
#include "schedules/ScheduleSave.h"

#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowFile.h"
#include "projects/RowSet.h"
#include "projects/SaveMarker.h"
#include "projects/WorkingCopy.h"
#include "schedules/ScheduleFiles.h"
#include "schedules/ScheduleReport.h"
#include "schedules/ScheduleStore.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"
#include "shell/report/HtmlReport.h"

#include <QDir>
#include <QFile>
#include <cerrno>

namespace {

using Stage = ScheduleSaveStage;

// Stage `stage` of the save, spot `index` of `count` done.
WorkProgress atStage(Stage stage, int index = 0, int count = 0)
{
    // Stage::Gathering keeps this default key, the save's own text.
    const QString* key = &kScheduleStageSave;
    switch (stage) {
    case Stage::Report: key = &kScheduleStageReport; break;
    case Stage::Renumbering: key = &kScheduleStageRenumbering; break;
    case Stage::CardNames: key = &kScheduleStageCardNames; break;
    case Stage::Palin: key = &kScheduleStagePalin; break;
    case Stage::Gathering: break;
    }
    // The stage's number serves as its step out of kScheduleSaveStages.
    return {*key, int(stage), kScheduleSaveStages, index, count};
}

void report(const WorkProgressFn& progress, Stage stage, int index, int count)
{
    if (progress)
        (void)progress(atStage(stage, index, count)); // a stop is honoured only while files are copied
}

} // namespace

OpResult giveSpotCardNames(ProjectDatabase& db, const WorkProgressFn& progress)
{
    RowSet rows;
    // Rows come in the order spotCardNames needs, with ID settling ties, so names[i] belongs to
    // row i.
    OpResult r = rows.open(db, QStringLiteral("SELECT [ID],[NPlaylist],[IDSched],[Pos] FROM [List] "
                                              "ORDER BY [NPlaylist],[IDSched],[Pos],[ID]"));
    if (!r)
        return r;
    QList<SpotKey> keys;
    for (int i = 0; i < rows.rowCount(); ++i)
        keys.append({rows.value(i, 1).toInt(), rows.value(i, 2).toLongLong(), rows.value(i, 3).toInt()});
    const QStringList names = spotCardNames(keys);
    QList<QVariantList> changes;
    for (int i = 0; i < rows.rowCount(); ++i) {
        // Each change binds the name first and then the row ID, the order of the UPDATE's two
        // placeholders.
        changes.append({names[i], rows.value(i, 0)});
        report(progress, Stage::CardNames, i + 1, int(rows.rowCount()));
    }
    return db.executeForEach(QStringLiteral("UPDATE [List] SET [Alias]=? WHERE [ID]=?"), changes);
}

OpResult readPalinFile(ProjectDatabase& db, QByteArray* bytes, int* spots, const WorkProgressFn& progress)
{
    // The spot count is optional and reads 0 unless the bytes are built.
    if (spots)
        *spots = 0;
    RowSet rows;
    // Each spot is joined to its segment for the start time. With the card-name order, the spots
    // of one segment are consecutive, as palinLines needs. The aliases read are those
    // giveSpotCardNames wrote, which is why a save names the spots first.
    OpResult r = rows.open(db, QStringLiteral("SELECT [HEAD].[StartTime],[List].[IDSched],[List].[Alias] FROM [List] "
                                              "INNER JOIN [HEAD] ON [HEAD].[ID]=[List].[IDSched] "
                                              "ORDER BY [List].[NPlaylist],[List].[IDSched],[List].[Pos],[List].[ID]"));
    if (!r)
        return r;
    QList<PalinSpot> list;
    for (int i = 0; i < rows.rowCount(); ++i) {
        list.append({rows.value(i, 1).toLongLong(), startTimeFromText(rows.value(i, 0).toString()),
                     rows.value(i, 2).toString()});
        report(progress, Stage::Palin, i + 1, int(rows.rowCount()));
    }
    *bytes = palinFileBytes(palinLines(list));
    if (spots)
        *spots = int(list.size());
    return OpResult::ok();
}

namespace {

// One schedule file only: once ours is in place, a copy under another letter
// case (from a card) goes.
QStringList otherPalinSpellings(const QString& projectFolder)
{
    QStringList out;
    // Names equal to PALIN.TXT when letter case is ignored are kept, except the exact spelling, so
    // palin.txt or Palin.Txt would be listed.
    for (const QString& name : folderEntryNames(projectFolder, true))
        if (name != kPalinFile && name.compare(kPalinFile, Qt::CaseInsensitive) == 0)
            out << AggiungiBackslash(projectFolder) + name;
    return out;
}

} // namespace

OpResult writePalinBytes(const QString& projectFolder, const QByteArray& bytes)
{
    // An empty folder is refused with ENOENT before any path is built from it.
    if (projectFolder.isEmpty())
        return OpResult::failed(LeggiStringaLingua("9011130"), ENOENT);
    if (OpResult r = writeFileSafely(AggiungiBackslash(projectFolder) + kPalinFile, bytes); !r)
        return r;
    // Other spellings are removed only after our file is written, and a failed removal is not
    // reported.
    for (const QString& other : otherPalinSpellings(projectFolder))
        QFile::remove(other);
    return OpResult::ok();
}

OpResult writePalinFile(ProjectDatabase& db, const QString& projectFolder, int* spots,
                        const WorkProgressFn& progress)
{
    if (spots)
        *spots = 0;
    // The same check is made here so the database is not read for a folder that cannot take the
    // file.
    if (projectFolder.isEmpty())
        return OpResult::failed(LeggiStringaLingua("9011130"), ENOENT);
    QByteArray bytes;
    int listed = 0;
    if (OpResult r = readPalinFile(db, &bytes, &listed, progress); !r)
        return r;
    if (OpResult r = writePalinBytes(projectFolder, bytes); !r)
        return r;
    // The count is set only after both the reading and the writing succeeded.
    if (spots)
        *spots = listed;
    return OpResult::ok();
}

namespace {

OpResult spotFiles(ProjectDatabase& db, QList<Mp3Row>* rows)
{
    RowSet set;
    // Rows in the save order with ID, file name and path, for the gathering and the commit.
    OpResult r = set.open(db, QStringLiteral("SELECT [ID],[FileName],[FilePath] FROM [List] "
                                             "ORDER BY [NPlaylist],[IDSched],[Pos],[ID]"));
    if (!r)
        return r;
    for (int i = 0; i < set.rowCount(); ++i)
        rows->append({set.value(i, 0).toLongLong(), set.value(i, 1).toString(), set.value(i, 2).toString()});
    return OpResult::ok();
}

// A spot of a schedule the project cannot have: its number would name a
// schedule file and a card name.
OpResult refusedScheduleNumbers(ProjectDatabase& db, const ScheduleSaveRequest& request)
{
    const QString& projectFolder = request.projectFolder;
    RowSet set;
    // Rows go in ID order, so the refused spot reported is the one with the lowest ID.
    if (OpResult r = set.open(db, QStringLiteral("SELECT [NPlaylist],[FileName],[FilePath] FROM [List] ORDER BY [ID]")); !r)
        return r;
    for (int i = 0; i < set.rowCount(); ++i) {
        const qint64 number = set.value(i, 0).toLongLong();
        if (isScheduleNumberOf(request.playerType, request.playerMode, number))
            continue;
        // The message shows the spot's number and its file as ProjectFiles resolves it, with
        // native separators; the refusal carries EINVAL.
        const RowFile file = ProjectFiles(projectFolder).fileOf({set.value(i, 1).toString(), set.value(i, 2).toString(), {}});
        return OpResult::failed(
            LeggiStringaLingua("9011273", {QString::number(number), QDir::toNativeSeparators(file.shown)}), EINVAL);
    }
    return OpResult::ok();
}

} // namespace

namespace {

// PALIN.TXT and the report added to the files a save puts in place together.
OpResult addSavedFiles(FileSet& files, const QString& projectFolder, const QByteArray& palin,
                       const QStringList& reportLines)
{
    const QString palinFile = AggiungiBackslash(projectFolder) + kPalinFile;
    // Each failure is tied to the file concerned through failureAbout.
    if (OpResult r = files.add(palinFile, palin); !r)
        return failureAbout(palinFile, r);
    if (OpResult r = addReportIn(files, projectFolder, kScheduleReportName, reportLines); !r)
        return failureAbout(reportFilePath(projectFolder, kScheduleReportName), r);
    // Other spellings are handed to the file set to go at commit, together with the files added.
    for (const QString& other : otherPalinSpellings(projectFolder))
        files.removeOnCommit(other);
    return OpResult::ok();
}

} // namespace

EditorSaveResult saveSchedule(ProjectDatabase& db, const WorkingCopy& wc, const ScheduleSaveRequest& request,
                              const EditorSaveHooks& hooks)
{
    EditorSaveResult out;
    // Every exit records its result in out before returning it.
    const auto end = [&out](const OpResult& r) {
        out.setOutcome(r);
        return out;
    };
    // If beginEditorSave fails, the save stops before anything else runs.
    if (OpResult r = beginEditorSave(db, wc, request.projectFolder, "9011170"); !r)
        return end(r);
    // Schedule numbers are checked before renumbering or naming, so a refused spot stops the save
    // before those steps change anything.
    if (OpResult r = refusedScheduleNumbers(db, request); !r)
        return end(r);

    // Everything is first worked out in the working copy and in memory;
    // PALIN.TXT and the report are written only once the schedule they are
    // made from is saved, from what is saved, as a rebuild writes them.
    hooks.report(atStage(Stage::Report));
    hooks.report(atStage(Stage::Renumbering));
    if (OpResult r = ScheduleStore::renumber(db, -1); !r)
        return end(r);

    hooks.report(atStage(Stage::CardNames));
    if (OpResult r = giveSpotCardNames(db, hooks.progress); !r)
        return end(r);

    hooks.report(atStage(Stage::Palin));
    int spots = 0;
    QByteArray palin;
    // PALIN.TXT is built from the aliases just written and is kept in memory until the commit.
    if (OpResult r = readPalinFile(db, &palin, &spots, hooks.progress); !r)
        return end(r);

    hooks.report(atStage(Stage::Gathering));
    QList<Mp3Row> rows;
    SaveCopiesJournal journal(request.projectFolder, SaveMarker::Schedule); // goes when the save returns
    // The spot count from PALIN.TXT goes to askToGather, and the spot files are read and gathered
    // only when it agrees.
    if (askToGather(spots > 0, hooks, out)) {
        if (OpResult r = spotFiles(db, &rows); !r)
            return end(r);
        GatherOptions options;
        options.journal = &journal;
        if (OpResult r = gatherForSave(
                db, request.projectFolder, rows,
                [&hooks](const CopyProgress& p) {
                    // Copy progress is reported as the Gathering stage with the file number and
                    // count, and the hook's answer is returned to gatherForSave.
                    return hooks.report(atStage(Stage::Gathering, p.fileNumber, p.fileCount));
                },
                out,
                options);
            !r)
            return end(r);
    }
    // The report names the spots' files as the rows committed name them (a
    // file gathered under a name of its own by that name).
    QStringList reportLines;
    // If the report cannot be built, the gathering is undone before returning; rows stays empty
    // when nothing was gathered.
    if (OpResult r = scheduleReportLines(db, request.reportTitle, request.headingWord, &reportLines); !r) {
        (void)undoGathering(db, rows, &out.gather);
        return end(r);
    }

    // The database commit and the writing of PALIN.TXT and the report go through one call, with
    // addSavedFiles adding both files to its file set.
    return end(commitEditorSaveAndWrite(
        db, wc, SaveMarker::Schedule, rows,
        [&](FileSet& files) { return addSavedFiles(files, request.projectFolder, palin, reportLines); }, out));
}

OpResult rebuildScheduleFiles(const QString& projectFolder)
{
    ProjectDatabase db;
    // The saved master is opened read-only, not the working copy.
    if (OpResult r = db.open(WorkingCopy(projectFolder, EditorDatabase::Scheduler).masterPath(),
                             ProjectDatabase::Access::ReadOnly);
        !r)
        return r;
    QByteArray palin;
    QStringList reportLines;
    // Neither progress nor the spot count is asked for here.
    if (OpResult r = readPalinFile(db, &palin); !r)
        return r;
    // The report texts come from the language strings rather than from a request.
    if (OpResult r = scheduleReportLines(db, LeggiStringaLingua("0140029"), LeggiStringaLingua("0140023"), &reportLines); !r)
        return r;
    // The database is closed before any file is committed.
    if (OpResult r = db.close(); !r)
        return r;
    FileSet files;
    if (OpResult r = addSavedFiles(files, projectFolder, palin, reportLines); !r)
        return r;
    if (OpResult r = files.commit(); !r)
        return r;
    // The save marker is cleared only after both files are committed, so an interruption before
    // that point leaves the save to be finished again.
    return unmarkSave(projectFolder, SaveMarker::Schedule);
}

OpResult finishInterruptedScheduleSave(const QString& projectFolder)
{
    // The rebuild is the step finishInterruptedSave runs to finish a Schedule save.
    return finishInterruptedSave(projectFolder, SaveMarker::Schedule, [&] { return rebuildScheduleFiles(projectFolder); });
}
