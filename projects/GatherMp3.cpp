#include "projects/GatherMp3.h"

#include "projects/ProjectDatabase.h"
#include "projects/RowFile.h"
#include "projects/SaveMarker.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/SystemCalls.h"
#include "shell/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <climits>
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
    QString name;   // InPlace: the project file's name
};

struct Claim {
    QString source;
    QString target;
};

// `name` with the number `n` before its extension, "song (2).mp3"; what comes
// before the extension is shortened where the whole would not fit in a file
// name (NAME_MAX bytes).
QString numberedFileName(const QString& name, int n)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString base = dot >= 0 ? name.left(dot) : name;
    const QString ending = QStringLiteral(" (%1)").arg(n) + (dot >= 0 ? name.mid(dot) : QString());
    const auto fits = [&] { return QFile::encodeName(base + ending).size() <= NAME_MAX; };
    while (!base.isEmpty() && !fits()) {
        base.chop(1);
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return base + ending;
}

} // namespace

bool isAnalyzerName(const QString& name) { return name.compare(kAnalyzerFile, Qt::CaseInsensitive) == 0; }

bool sameMp3File(const QString& a, const QString& b)
{
    FileId x, y;
    return identify(a, &x) && identify(b, &y) && (x.sameFile(y) || sameFileBytes(a, b));
}

GatherPlan planGathering(const QString& projectFolder, const QList<Mp3Row>& rows, const GatherOptions& options)
{
    GatherPlan plan;
    const ProjectFiles files(projectFolder);
    const FolderIndex& project = files.index();
    plan.projectFolder = files.folder();
    QHash<QString, Outcome> bySource;  // the row's file, exactly
    QHash<QString, Claim> claimedNames; // names this gathering brings in, folded to lower case
    // The analyzer's name is the program's in every project folder, its tone
    // copied in over whatever has it; a caller that copies it names its source.
    claimedNames.insert(kAnalyzerFile.toLower(), {plan.projectFolder + kAnalyzerFile, plan.projectFolder + kAnalyzerFile});
    for (const CopyPair& pair : options.callerCopies)
        claimedNames.insert(EstraiNomeFile(pair.destination).toLower(), {pair.source, pair.destination});

    const auto decide = [&](const RowFile& file, const QString& name) -> Outcome {
        const auto problem = [&](GatherProblem::Kind kind, const QString& other = {}) {
            plan.problems.append({kind, file.path.isEmpty() ? file.shown : file.path, other});
            return Outcome{};
        };
        if (!isPlainFileName(name))
            return problem(GatherProblem::Kind::UnsafeName, name);
        FileId id;
        // A folder, a device or a pipe of the file's name is there: it is no MP3 audio file.
        if (file.path.isEmpty())
            return problem(isPresentButNoFile(file.shown) ? GatherProblem::Kind::NotMp3 : GatherProblem::Kind::Missing);
        if (file.inProject) {
            if (!identify(file.path, &id))
                return problem(GatherProblem::Kind::Missing);
            return {Decision::InPlace, {}, EstraiNomeFile(file.path)};
        }
        // A file to copy is opened once: what it is and its MP3 header. One
        // that cannot be opened is looked at by its name.
        struct stat st {};
        const bool mp3 = isMp3AudioFile(file.path, &st);
        if (st.st_mode == 0 ? !identify(file.path, &id) : !S_ISREG(st.st_mode))
            return problem(GatherProblem::Kind::Missing);
        if (!mp3)
            return problem(GatherProblem::Kind::NotMp3);

        // The row's own name first, then numbered ones, until a name is free
        // or holds this very file; a name held by another file is never taken.
        for (int n = 1;; ++n) {
            const QString candidate = n == 1 ? name : numberedFileName(name, n);
            const QString key = candidate.toLower();
            QString holder;
            if (const auto it = claimedNames.constFind(key); it != claimedNames.cend()) {
                if (sameMp3File(it->source, file.path))
                    return {Decision::Copy, it->target, {}};
                holder = it->source;
            } else if (const QStringList spelt = project.spellings(candidate); !spelt.isEmpty()) {
                // Any file of the name in any letters may hold these very bytes.
                for (const QString& entry : spelt)
                    if (sameMp3File(file.path, project.folder() + entry))
                        return {Decision::InPlace, {}, entry};
                holder = project.folder() + spelt.first();
            } else {
                const QString target = plan.projectFolder + candidate;
                claimedNames.insert(key, {file.path, target});
                plan.copies.append({file.path, target});
                plan.sourceSizes.append(static_cast<qint64>(st.st_size));
                return {Decision::Copy, target, {}};
            }
            if (!options.renameClashes)
                return problem(GatherProblem::Kind::NameInUse, holder);
        }
    };

    // A project that lists no folders cannot tell its own former folder from
    // any other: a row whose own file is gone takes the project file of its
    // name only when no row names that name in another folder.
    // Nor does a file of the name in other letters stand in for rows that
    // spell it in more than one way: two files of one folder, song.mp3 and
    // Song.mp3, never become one.
    const bool listsNoFolders = !files.listsFolders();
    QHash<QString, QSet<QString>> foldersOfName;   // file name, lower case -> the folders rows name it in
    QHash<QString, QSet<QString>> spellingsOfName; // file name, lower case -> the rows' spellings of it
    if (listsNoFolders)
        for (const Mp3Row& row : rows) {
            foldersOfName[row.fileName.toLower()].insert(AggiungiBackslash(row.filePath));
            spellingsOfName[row.fileName.toLower()].insert(row.fileName);
        }
    const auto fileOf = [&](const Mp3Row& row) {
        RowFile file = files.fileOf({row.fileName, row.filePath, {}});
        const QString key = row.fileName.toLower();
        if (listsNoFolders && file.path.isEmpty() && !file.inProject && isPlainFileName(row.fileName) &&
            project.hasFile(row.fileName) && foldersOfName.value(key).size() == 1 &&
            (project.entry(row.fileName) == row.fileName || spellingsOfName.value(key).size() == 1) &&
            isMp3AudioFile(project.path(row.fileName))) {
            file.path = project.path(row.fileName);
            file.inProject = true;
        }
        return file;
    };

    for (const Mp3Row& row : rows) {
        const RowFile file = fileOf(row);
        const QString key = file.path.isEmpty() ? file.shown : file.path;
        auto it = bySource.constFind(key);
        if (it == bySource.cend())
            it = bySource.insert(key, decide(file, row.fileName));
        switch (it->decision) {
        case Decision::InPlace: {
            // The row keeps its own spelling of a name the folder spells in
            // other letters, as long as that spelling finds this file.
            const QString name = project.entry(row.fileName) == it->name ? row.fileName : it->name;
            if (row.filePath != plan.projectFolder || name != row.fileName)
                plan.rowsToRepoint.append({row.id, name});
            break;
        }
        case Decision::Copy: plan.awaiting.append({row.id, it->target}); break;
        case Decision::LeftWhereItIs: break;
        }
    }
    return plan;
}

OpResult pointRowsAt(ProjectDatabase& db, const QList<RowInProject>& rows, const QString& folder)
{
    QList<QVariantList> updates;
    updates.reserve(rows.size());
    for (const RowInProject& row : rows)
        updates.append({folder, row.fileName, row.id});
    return updates.isEmpty()
               ? OpResult::ok()
               : db.executeForEach(QStringLiteral("UPDATE [List] SET [FilePath]=?, [FileName]=? WHERE [ID]=?"), updates);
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
                        const CopyProgressFn& progress, GatherReport* report, const GatherOptions& options)
{
    GatherReport local;
    GatherReport& out = report ? *report : local;
    out = {};
    if (projectFolder.isEmpty())
        return OpResult::failed(LeggiStringaLingua("9011130"), EINVAL);
    if (!QFileInfo(projectFolder).isDir())
        return OpResult::failed(LeggiStringaLingua("9011133", {projectFolder}), ENOENT);

    const GatherPlan plan = planGathering(projectFolder, rows, options);
    out.problems = plan.problems;
    if (OpResult r = refusedGathering(plan); !r)
        return r;
    if (options.journal && !plan.copies.isEmpty())
        if (OpResult r = options.journal->record(plan.copies, plan.sourceSizes); !r)
            return r;
    // The copies are written one after the other and reach the disk together
    // at the end: many small files cost little more than copying them does.
    // No row names them before then.
    const OpResult copied =
        plan.copies.isEmpty() ? OpResult::ok()
                              : copyPairs(plan.copies, plan.sourceSizes, progress,
                                          options.flushedByCaller ? CopyFlush::Later : CopyFlush::Together);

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
    QList<RowInProject> pointed = plan.rowsToRepoint;
    const QSet<QString> arrivedSet(arrived.cbegin(), arrived.cend()); // thousands of rows may wait on them
    for (const auto& [id, target] : plan.awaiting)
        if (arrivedSet.contains(target))
            pointed.append({id, EstraiNomeFile(target)});

    // The folder is listed before rows name it, so they keep finding their
    // files when the project folder is moved or copied (a new list reaches
    // the disk with the copies, when the caller flushes them).
    bool listed = false;
    if (!pointed.isEmpty())
        if (OpResult r = recordProjectFolder(projectFolder, false, &listed, options.flushedByCaller); !r) {
            removeCopies(arrived);
            return r;
        }

    const OpResult updated = pointRowsAt(db, pointed, plan.projectFolder);
    if (!updated) {
        removeCopies(arrived);
        if (listed)
            (void)forgetProjectFolder(projectFolder); // a list left names only this folder: harmless
        return updated;
    }
    if (listed)
        out.listedFolder = projectFolder;
    QHash<qint64, QString> nameOf;
    for (const Mp3Row& row : rows)
        nameOf.insert(row.id, row.fileName);
    out.copied = int(arrived.size());
    out.copiedFiles = arrived;
    for (const RowInProject& row : std::as_const(pointed)) {
        out.repointed.append(row.id);
        if (row.fileName != nameOf.value(row.id))
            out.renamed.insert(row.id, row.fileName);
    }
    return copied;
}

OpResult undoGathering(ProjectDatabase& db, const QList<Mp3Row>& rows, GatherReport* report)
{
    QHash<qint64, const Mp3Row*> given;
    for (const Mp3Row& row : rows)
        given.insert(row.id, &row);
    QList<QVariantList> updates;
    for (qint64 id : std::as_const(report->repointed))
        if (const Mp3Row* row = given.value(id))
            updates.append({row->filePath, row->fileName, id});
    if (!updates.isEmpty())
        if (OpResult r = db.executeForEach(QStringLiteral("UPDATE [List] SET [FilePath]=?, [FileName]=? WHERE [ID]=?"),
                                           updates);
            !r)
            return r;
    removeCopies(report->copiedFiles);
    if (!report->listedFolder.isEmpty())
        (void)forgetProjectFolder(report->listedFolder); // a list left names only this folder: harmless
    report->listedFolder.clear();
    report->repointed.clear();
    report->renamed.clear();
    report->copiedFiles.clear();
    report->copied = 0;
    return OpResult::ok();
}
