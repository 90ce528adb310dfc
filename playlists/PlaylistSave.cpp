#include "playlists/PlaylistSave.h"

#include "playlists/CardNames.h"
#include "playlists/DeviceLists.h"
#include "playlists/PlaylistKinds.h"
#include "playlists/PlaylistReport.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowFile.h"
#include "projects/RowSet.h"
#include "projects/SaveMarker.h"
#include "projects/WorkingCopy.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/SafeWrite.h"
#include "shell/report/HtmlReport.h"

#include <QSet>

#include <cerrno>

namespace {

using Step = PlaylistSaveResult::Step;

OpResult writeCardNames(ProjectDatabase& db, const QList<PlaylistRow>& rows, bool namedPlaylists)
{
    if (namedPlaylists)
        return db.execute(QStringLiteral("UPDATE [List] SET [Alias]=[FileName]"));
    const QHash<qint64, QString> names = playlistCardNames(rows, false);
    QList<QVariantList> updates;
    updates.reserve(rows.size());
    for (const PlaylistRow& row : rows)
        updates.append({names.value(row.id), row.id});
    return db.transaction([&] {
        if (OpResult r = db.execute(QStringLiteral("UPDATE [List] SET [Alias]=NULL")); !r)
            return r;
        return updates.isEmpty() ? OpResult::ok()
                                 : db.executeForEach(QStringLiteral("UPDATE [List] SET [Alias]=? WHERE [ID]=?"), updates);
    });
}

// Why the rows cannot be saved as they are: an entry of a playlist the kind
// does not have (its number would name a device list), or, for named
// playlists, two different files (not merely other spellings or copies with
// the same bytes) that would land on one card file under their one name.
OpResult refusedRows(const QList<PlaylistRow>& rows, const QString& projectFolder, const PlaylistExportKind& kind)
{
    const ProjectFiles files(projectFolder);
    const auto fileOf = [&files](const PlaylistRow& row) {
        const RowFile file = files.fileOf({row.fileName, row.filePath, {}});
        return file.path.isEmpty() ? file.shown : file.path;
    };
    for (const PlaylistRow& row : rows)
        if (kind.numbers.supported() && !isPlaylistNumberOf(kind.numbers, row.playlist))
            return OpResult::failed(
                LeggiStringaLingua("9011272", {QString::number(row.playlist), QDir::toNativeSeparators(fileOf(row))}),
                EINVAL);
    if (kind.playerMode != PlayerMode::NamedPlaylists)
        return OpResult::ok();
    QHash<QString, QString> fileOfName; // card name, lower case -> the first file of that name
    for (const PlaylistRow& row : rows) {
        const QString file = fileOf(row);
        const auto first = fileOfName.constFind(row.fileName.toLower());
        if (first == fileOfName.cend())
            fileOfName.insert(row.fileName.toLower(), file);
        else if (*first != file && !sameMp3File(*first, file))
            return OpResult::failed(LeggiStringaLingua("9011271", {row.fileName, QDir::toNativeSeparators(*first),
                                                                   QDir::toNativeSeparators(file)}),
                                    EEXIST);
    }
    return OpResult::ok();
}

// The rows the kind's lists are made of, in list order.
OpResult readExportedRows(ProjectDatabase& db, const PlaylistExportKind& kind, QList<PlaylistRow>* rows)
{
    if (kind.m3uPerPlaylist && kind.playerMode == PlayerMode::NamedPlaylists)
        return readNamedPlaylistRows(db, rows);
    return readAllPlaylistRows(db, rows);
}

// What the save writes after its commit: the device lists and the report.
struct PlaylistFiles {
    QList<DeviceList> lists;
    QStringList reportLines;
    QStringList unusableNames; // named playlists whose name cannot name a list
};

// The lists and the report of the playlists `db` holds, from the rows alone:
// the card names they carry, and in PLAYLIST_LOCAL_.M3U a file of the project
// folder by its bare name. The one writer of those files: the save makes them
// from the working copy it is about to commit, the rebuild after a save cut
// short from the saved playlist.mdb, so both write the same bytes.
OpResult readPlaylistFiles(ProjectDatabase& db, const QString& projectFolder, const PlaylistExportKind& kind,
                           PlaylistFiles* out)
{
    QList<PlaylistRow> reportRows, exported;
    if (OpResult r = readPlaylistReportRows(db, kind, &reportRows); !r)
        return failureAbout(reportFilePath(projectFolder, kPlaylistReportName), r);
    if (OpResult r = readExportedRows(db, kind, &exported); !r)
        return r;
    out->reportLines = playlistReportLines(reportRows, kind);
    if (kind.m3uPerPlaylist && kind.playerMode == PlayerMode::NamedPlaylists) {
        out->lists = namedDeviceLists(exported, &out->unusableNames);
        return OpResult::ok();
    }
    QHash<qint64, QString> cardNames;
    RowSet aliases;
    if (OpResult r = aliases.open(db, QStringLiteral("SELECT [ID],[Alias] FROM [List]")); !r)
        return r;
    for (int i = 0; i < aliases.rowCount(); ++i)
        cardNames.insert(aliases.value(i, 0).toLongLong(), aliases.value(i, 1).toString());
    if (kind.m3uPerPlaylist) {
        out->lists = numberedDeviceLists(exported, cardNames);
        return OpResult::ok();
    }
    const ProjectFiles files(projectFolder);
    QSet<qint64> beside;
    for (const PlaylistRow& row : std::as_const(exported))
        if (files.isProjectFolder(row.filePath))
            beside.insert(row.id);
    out->lists = singleDeviceLists(exported, cardNames, beside);
    return OpResult::ok();
}

// The lists and the report added to the files a save puts in place together.
OpResult addSavedFiles(FileSet& files, const QString& projectFolder, const PlaylistFiles& written, bool replaceAllM3u)
{
    if (OpResult r = addDeviceLists(files, projectFolder, written.lists, replaceAllM3u); !r)
        return r;
    if (OpResult r = addReportIn(files, projectFolder, kPlaylistReportName, written.reportLines); !r)
        return failureAbout(reportFilePath(projectFolder, kPlaylistReportName), r);
    return OpResult::ok();
}

} // namespace

PlaylistSaveResult savePlaylists(ProjectDatabase& db, const WorkingCopy& wc, const PlaylistSaveRequest& request,
                                 const EditorSaveHooks& hooks)
{
    const QString& projectFolder = request.projectFolder;
    const PlaylistExportKind& kind = request.kind;
    PlaylistSaveResult out;
    const auto fail = [&](Step step, const OpResult& r) {
        out.setOutcome(r.isOk() || r.isCancelled() ? OpResult::failed(r.message, r.errorNumber ? r.errorNumber : EIO) : r);
        out.failedStep = step;
        return out;
    };

    if (OpResult r = beginEditorSave(db, wc, projectFolder, "9011163"); !r)
        return fail(Step::Start, r);
    const bool named = kind.playerMode == PlayerMode::NamedPlaylists;

    // Everything is first worked out in the working copy and in memory; the
    // files the card write copies are written only once the database they are
    // made from is saved, so they never name what the saved playlists do not.
    hooks.report({kSaveStageStart, 1, 4});
    {
        QList<PlaylistRow> rows;
        if (OpResult r = readAllPlaylistRows(db, &rows); !r)
            return fail(Step::Start, r);
        if (OpResult r = refusedRows(rows, projectFolder, kind); !r)
            return fail(Step::Refused, r);
    }
    if (OpResult r = RinumeraPosizioni(db); !r)
        return fail(Step::Renumbering, r);

    // The report is made with the lists, from what the save commits.
    hooks.report({kSaveStageReport, 2, 4});

    hooks.report({kSaveStageCardNames, 3, 4});
    QList<PlaylistRow> all;
    if (OpResult r = readAllPlaylistRows(db, &all); !r)
        return fail(Step::CardNames, r);
    if (OpResult r = writeCardNames(db, all, named); !r)
        return fail(Step::CardNames, r);

    QList<PlaylistRow> exported;
    if (OpResult r = readExportedRows(db, kind, &exported); !r)
        return fail(Step::DeviceLists, r);

    hooks.report({kSaveStageExport, 0, int(exported.size())});
    SaveCopiesJournal journal(projectFolder, SaveMarker::Playlists); // goes when the save returns
    QList<Mp3Row> files;
    if (askToGather(!exported.isEmpty(), hooks, out)) {
        files.reserve(exported.size());
        for (const PlaylistRow& row : std::as_const(exported))
            files.append({row.id, row.fileName, row.filePath});
        // Named playlists' files are their card names: a clash keeps the file where it is.
        GatherOptions options;
        options.renameClashes = !named;
        options.journal = &journal;
        if (OpResult r = gatherForSave(db, projectFolder, files,
                                       [&](const CopyProgress& p) {
                                           return hooks.report({kSaveStageExport, p.fileNumber, p.fileCount,
                                                                p.fileNumber, p.fileCount});
                                       },
                                       out, options);
            !r)
            return fail(Step::Gathering, r);
    }

    // The lists and the report of the rows as they are committed (their files
    // gathered), made as a rebuild makes them from the saved playlists.
    PlaylistFiles written;
    if (OpResult r = readPlaylistFiles(db, projectFolder, kind, &written); !r) {
        (void)undoGathering(db, files, &out.gather);
        return fail(Step::DeviceLists, r);
    }
    out.unusableNames = written.unusableNames;

    hooks.report({kSaveStageExport, int(exported.size()), int(exported.size())});
    if (OpResult r = commitEditorSaveAndWrite(
            db, wc, SaveMarker::Playlists, files,
            [&](FileSet& saved) { return addSavedFiles(saved, projectFolder, written, kind.m3uPerPlaylist); }, out);
        !r)
        return fail(Step::Commit, r);
    return out;
}

OpResult rebuildPlaylistFiles(const QString& projectFolder, int playerType, int playerMode)
{
    const PlaylistKind kind = playlistKind(playerType, playerMode);
    if (!kind.supported())
        return OpResult::failed(
            LeggiStringaLingua("9011160", {QString::number(playerType), QString::number(playerMode)}), EINVAL);
    const PlaylistExportKind exportKind{playerMode, kind.m3uPerPlaylist, PlaylistKind::kSinglePlaylist, kind};
    ProjectDatabase db;
    if (OpResult r = db.open(WorkingCopy(projectFolder, EditorDatabase::Playlist).masterPath(),
                             ProjectDatabase::Access::ReadOnly);
        !r)
        return r;
    PlaylistFiles written;
    if (OpResult r = readPlaylistFiles(db, projectFolder, exportKind, &written); !r)
        return r;
    if (OpResult r = db.close(); !r)
        return r;
    FileSet files;
    if (OpResult r = addSavedFiles(files, projectFolder, written, exportKind.m3uPerPlaylist); !r)
        return r;
    if (OpResult r = files.commit(); !r)
        return r;
    return unmarkSave(projectFolder, SaveMarker::Playlists);
}

OpResult finishInterruptedPlaylistSave(const QString& projectFolder, int playerType, int playerMode)
{
    return finishInterruptedSave(projectFolder, SaveMarker::Playlists,
                                 [&] { return rebuildPlaylistFiles(projectFolder, playerType, playerMode); });
}
