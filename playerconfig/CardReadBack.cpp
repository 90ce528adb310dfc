#include "playerconfig/CardReadBack.h"

#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowSet.h"
#include "shell/FileLookup.h"
#include "shell/PathFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantList>

namespace {

OpResult repointDatabase(const QString& file, const QString& folder, const std::function<void()>& afterEachRow,
                         int* repointed)
{
    ProjectDatabase db;
    if (OpResult r = db.open(file); !r)
        return r;
    RowSet rows;
    if (OpResult r = rows.open(db, QStringLiteral("SELECT [ID],[FileName],[FilePath],[Alias] FROM [List] ORDER BY [ID]"));
        !r)
        return r;
    QList<QVariantList> updates;
    for (rows.moveFirst(); !rows.isEOF(); rows.moveNext()) {
        const QString alias = rows.value(QStringLiteral("Alias")).toString();
        const bool ownFileMissing = rowOwnFile(rows.value(QStringLiteral("FilePath")).toString(),
                                               rows.value(QStringLiteral("FileName")).toString())
                                        .isEmpty();
        if (ownFileMissing && isPlainFileName(alias)) {
            const QString cardFile = resolveNoCase(folder + alias);
            if (QFileInfo(cardFile).isFile())
                updates.append({EstraiNomeFile(cardFile), folder, rows.currentId()});
        }
        if (afterEachRow)
            afterEachRow();
    }
    rows.close();
    if (updates.isEmpty())
        return OpResult::ok();
    if (OpResult r = db.executeForEach(QStringLiteral("UPDATE [List] SET [FileName]=?, [FilePath]=? WHERE [ID]=?"),
                                       updates);
        !r)
        return r;
    *repointed += int(updates.size());
    return OpResult::ok();
}

} // namespace

QString rowOwnFile(const QString& filePath, const QString& fileName)
{
    // A relative folder would be looked up wherever the program was started.
    if (!QDir::isAbsolutePath(filePath) || !isPlainFileName(fileName))
        return {};
    const QString file = AggiungiBackslash(filePath) + fileName;
    return QFileInfo(file).isFile() ? file : QString();
}

CardReadBackReport pointRowsAtCardFiles(const QString& projectFolder, const std::function<void()>& afterEachRow)
{
    CardReadBackReport report;
    if (projectFolder.isEmpty())
        return report;
    const QString folder = AggiungiBackslash(projectFolder);
    for (const QString& name : {kPlaylistDatabase, kSchedulerDatabase}) {
        const QString file = resolveNoCase(folder + name);
        if (!QFileInfo(file).isFile())
            continue;
        if (OpResult r = repointDatabase(file, folder, afterEachRow, &report.repointed); !r)
            report.failures.append({file, r});
    }
    return report;
}
