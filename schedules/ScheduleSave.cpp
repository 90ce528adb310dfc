#include "schedules/ScheduleSave.h"

#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowSet.h"
#include "projects/WorkingCopy.h"
#include "schedules/ScheduleFiles.h"
#include "schedules/ScheduleReport.h"
#include "schedules/ScheduleStore.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {

void report(const ScheduleSaveProgressFn& progress, int stage, int index, int count)
{
    if (progress)
        progress({stage, index, count});
}

} // namespace

OpResult giveSpotCardNames(ProjectDatabase& db, const ScheduleSaveProgressFn& progress)
{
    RowSet rows;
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
        changes.append({names[i], rows.value(i, 0)});
        report(progress, 3, i + 1, int(rows.rowCount()));
    }
    return db.executeForEach(QStringLiteral("UPDATE [List] SET [Alias]=? WHERE [ID]=?"), changes);
}

OpResult writePalinFile(ProjectDatabase& db, const QString& projectFolder, int* spots,
                        const ScheduleSaveProgressFn& progress)
{
    if (spots)
        *spots = 0;
    if (projectFolder.isEmpty())
        return OpResult::failed(languageText("9011130"), ENOENT);
    RowSet rows;
    OpResult r = rows.open(db, QStringLiteral("SELECT [HEAD].[StartTime],[List].[IDSched],[List].[Alias] FROM [List] "
                                              "INNER JOIN [HEAD] ON [HEAD].[ID]=[List].[IDSched] "
                                              "ORDER BY [List].[NPlaylist],[List].[IDSched],[List].[Pos],[List].[ID]"));
    if (!r)
        return r;
    QList<PalinSpot> list;
    for (int i = 0; i < rows.rowCount(); ++i) {
        list.append({rows.value(i, 1).toLongLong(), startTimeFromText(rows.value(i, 0).toString()),
                     rows.value(i, 2).toString()});
        report(progress, 4, i + 1, int(rows.rowCount()));
    }
    const QString target = AggiungiBackslash(projectFolder) + kPalinFile;
    const QString existing = resolveNoCase(target);
    r = writeFileSafely(target, palinFileBytes(palinLines(list)));
    if (!r)
        return r;
    // One schedule file only: a copy under another letter case (from a card) goes.
    if (existing != target)
        QFile::remove(existing);
    if (spots)
        *spots = int(list.size());
    return r;
}

namespace {

OpResult spotFiles(ProjectDatabase& db, QList<Mp3Row>* rows)
{
    RowSet set;
    OpResult r = set.open(db, QStringLiteral("SELECT [ID],[FileName],[FilePath] FROM [List] "
                                             "ORDER BY [NPlaylist],[IDSched],[Pos],[ID]"));
    if (!r)
        return r;
    for (int i = 0; i < set.rowCount(); ++i)
        rows->append({set.value(i, 0).toLongLong(), set.value(i, 1).toString(), set.value(i, 2).toString()});
    return OpResult::ok();
}

} // namespace

OpResult saveSchedule(ProjectDatabase& db, const WorkingCopy& wc, const ScheduleSaveRequest& request,
                      const ScheduleSaveProgressFn& progress, ScheduleSaveOutcome* outcome)
{
    ScheduleSaveOutcome local;
    ScheduleSaveOutcome& out = outcome ? *outcome : local;
    out = {};
    if (request.projectFolder.isEmpty() || !QFileInfo(request.projectFolder).isDir())
        return OpResult::failed(languageText("9011162"), ENOENT);
    if (!db.isOpen() || QFileInfo(db.filePath()).canonicalFilePath() != QFileInfo(wc.path()).canonicalFilePath())
        return OpResult::failed(languageText("9011170"), EBADF);

    report(progress, 1, 0, 0);
    if (OpResult r = CreaReportPalinsesto(db, kScheduleReportName, request.reportTitle, request.headingWord); !r)
        return r;

    report(progress, 2, 0, 0);
    if (OpResult r = ScheduleStore::renumber(db, -1); !r)
        return r;

    report(progress, 3, 0, 0);
    if (OpResult r = giveSpotCardNames(db, progress); !r)
        return r;

    report(progress, 4, 0, 0);
    int spots = 0;
    if (OpResult r = writePalinFile(db, request.projectFolder, &spots, progress); !r)
        return r;

    report(progress, 5, 0, 0);
    if (spots > 0) {
        out.gatherAsked = true;
        out.gatherAnswer = request.askGather && request.askGather();
    }
    if (out.gatherAnswer) {
        QList<Mp3Row> rows;
        if (OpResult r = spotFiles(db, &rows); !r)
            return r;
        const OpResult r = gatherMp3Files(
            db, request.projectFolder, rows,
            [&progress](const CopyProgress& p) { return !progress || progress({5, p.fileNumber, p.fileCount}); },
            &out.gathering);
        if (r.isFailed())
            return r;
        out.gatherStopped = r.isCancelled();
    }

    if (OpResult r = db.close(); !r)
        return r;
    if (OpResult r = wc.commit(); !r) {
        db.open(wc.path());
        return r;
    }
    return OpResult::ok();
}
