#include "schedules/ScheduleSave.h"

#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowSet.h"
#include "schedules/ScheduleFiles.h"
#include "shell/FileLookup.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"

#include <QFile>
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
        return OpResult::failed(QStringLiteral("No project folder is set."), ENOENT);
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
