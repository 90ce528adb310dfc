#include "projects/GatherMp3.h"

#include "projects/ProjectDatabase.h"
#include "projects/RowFile.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <sys/stat.h>

namespace {

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    bool sameFile(const FileId& o) const { return device == o.device && inode == o.inode; }
};

// A regular file, reached through any symbolic links.
bool identify(const QString& path, FileId* id)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *id = {st.st_dev, st.st_ino, static_cast<qint64>(st.st_size)};
    return true;
}

enum class Decision { InPlace, Copy, LeftWhereItIs };

struct Outcome {
    Decision decision = Decision::LeftWhereItIs;
    QString target; // Copy: the project file the row waits for
};

struct Claim {
    FileId id;
    QString source;
    QString target;
};

} // namespace

bool sameMp3File(const QString& a, const QString& b)
{
    FileId x, y;
    return identify(a, &x) && identify(b, &y) && (x.sameFile(y) || sameFileBytes(a, b));
}

GatherPlan planGathering(const QString& projectFolder, const QList<Mp3Row>& rows)
{
    GatherPlan plan;
    const ProjectFiles files(projectFolder);
    const FolderIndex& project = files.index();
    plan.projectFolder = files.folder();
    QHash<QString, Outcome> bySource;  // the row's file, exactly
    QHash<QString, Claim> claimedNames; // names this gathering brings in, folded to lower case

    const auto decide = [&](const RowFile& file, const QString& name) -> Outcome {
        const auto problem = [&](GatherProblem::Kind kind, const QString& other = {}) {
            plan.problems.append({kind, file.path.isEmpty() ? file.shown : file.path, other});
            return Outcome{};
        };
        if (!isPlainFileName(name))
            return problem(GatherProblem::Kind::UnsafeName);
        FileId id;
        if (file.path.isEmpty() || !identify(file.path, &id))
            return problem(GatherProblem::Kind::Missing);
        if (file.inProject)
            return {Decision::InPlace, {}};
        if (!isMp3AudioFile(file.path))
            return problem(GatherProblem::Kind::NotMp3);

        if (project.contains(name)) {
            const QString existing = project.path(name);
            if (sameMp3File(file.path, existing))
                return {Decision::InPlace, {}};
            return problem(GatherProblem::Kind::NameInUse, existing);
        }
        const QString key = name.toLower();
        if (const auto it = claimedNames.constFind(key); it != claimedNames.cend()) {
            if (it->id.sameFile(id))
                return {Decision::Copy, it->target};
            return problem(GatherProblem::Kind::NameInUse, it->source);
        }
        const QString target = plan.projectFolder + name;
        claimedNames.insert(key, {id, file.path, target});
        plan.copies.append({file.path, target});
        return {Decision::Copy, target};
    };

    for (const Mp3Row& row : rows) {
        const RowFile file = files.fileOf({row.fileName, row.filePath, {}});
        const QString key = file.path.isEmpty() ? file.shown : file.path;
        auto it = bySource.constFind(key);
        if (it == bySource.cend())
            it = bySource.insert(key, decide(file, row.fileName));
        switch (it->decision) {
        case Decision::InPlace:
            if (row.filePath != plan.projectFolder)
                plan.rowsToRepoint.append(row.id);
            break;
        case Decision::Copy: plan.awaiting.append({row.id, it->target}); break;
        case Decision::LeftWhereItIs: break;
        }
    }
    return plan;
}

OpResult refusedGathering(const GatherPlan& plan)
{
    for (const GatherProblem& problem : plan.problems)
        if (problem.kind == GatherProblem::Kind::NotMp3)
            return OpResult::failed(LeggiStringaLingua("9011270", {QDir::toNativeSeparators(problem.source)}), EINVAL);
    return OpResult::ok();
}

namespace {

// Removes the copies a gathering made; each name was free before it.
void removeCopies(const QStringList& copies)
{
    for (const QString& file : copies)
        sysUnlink(QFile::encodeName(file).constData());
}

} // namespace

OpResult gatherMp3Files(ProjectDatabase& db, const QString& projectFolder, const QList<Mp3Row>& rows,
                        const CopyProgressFn& progress, GatherReport* report)
{
    GatherReport local;
    GatherReport& out = report ? *report : local;
    out = {};
    if (projectFolder.isEmpty())
        return OpResult::failed(LeggiStringaLingua("9011130"), EINVAL);
    if (!QFileInfo(projectFolder).isDir())
        return OpResult::failed(LeggiStringaLingua("9011133", {projectFolder}), ENOENT);

    const GatherPlan plan = planGathering(projectFolder, rows);
    out.problems = plan.problems;
    if (OpResult r = refusedGathering(plan); !r)
        return r;
    const OpResult copied = plan.copies.isEmpty() ? OpResult::ok() : copyPairs(plan.copies, progress);

    // A destination exists only once its copy is complete (the engine renames
    // a finished file into place), and the plan copies to free names only.
    QStringList arrived;
    for (const CopyPair& pair : plan.copies)
        if (copied || QFileInfo(pair.destination).isFile())
            arrived << pair.destination;
    if (copied.isFailed()) {
        removeCopies(arrived);
        return copied;
    }
    QList<qint64> ids = plan.rowsToRepoint;
    const QSet<QString> arrivedSet(arrived.cbegin(), arrived.cend()); // thousands of rows may wait on them
    for (const auto& [id, target] : plan.awaiting)
        if (arrivedSet.contains(target))
            ids.append(id);

    // The folder is listed before rows name it, so they keep finding their
    // files when the project folder is moved or copied.
    bool listed = false;
    if (!ids.isEmpty())
        if (OpResult r = recordProjectFolder(projectFolder, false, &listed); !r) {
            removeCopies(arrived);
            return r;
        }

    QList<QVariantList> updates;
    updates.reserve(ids.size());
    for (qint64 id : std::as_const(ids))
        updates.append({plan.projectFolder, id});
    const OpResult updated = updates.isEmpty()
                                 ? OpResult::ok()
                                 : db.executeForEach(QStringLiteral("UPDATE [List] SET [FilePath]=? WHERE [ID]=?"), updates);
    if (!updated) {
        removeCopies(arrived);
        if (listed)
            (void)forgetProjectFolder(projectFolder); // a list left names only this folder: harmless
        return updated;
    }
    if (listed)
        out.listedFolder = projectFolder;
    out.copied = int(arrived.size());
    out.copiedFiles = arrived;
    out.repointed = ids;
    return copied;
}

OpResult undoGathering(ProjectDatabase& db, const QList<Mp3Row>& rows, GatherReport* report)
{
    QHash<qint64, QString> folderOf;
    for (const Mp3Row& row : rows)
        folderOf.insert(row.id, row.filePath);
    QList<QVariantList> updates;
    for (qint64 id : std::as_const(report->repointed))
        updates.append({folderOf.value(id), id});
    if (!updates.isEmpty())
        if (OpResult r = db.executeForEach(QStringLiteral("UPDATE [List] SET [FilePath]=? WHERE [ID]=?"), updates); !r)
            return r;
    removeCopies(report->copiedFiles);
    if (!report->listedFolder.isEmpty())
        (void)forgetProjectFolder(report->listedFolder); // a list left names only this folder: harmless
    report->listedFolder.clear();
    report->repointed.clear();
    report->copiedFiles.clear();
    report->copied = 0;
    return OpResult::ok();
}
