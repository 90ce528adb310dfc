#include "playlists/PlaylistSave.h"

#include "playlists/CardNames.h"
#include "playlists/DeviceLists.h"
#include "playlists/PlaylistReport.h"
#include "projects/ProjectDatabase.h"
#include "projects/WorkingCopy.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/report/HtmlReport.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cerrno>

namespace {

using Step = PlaylistSaveResult::Step;

OpResult naming(const QString& file, const OpResult& r)
{
    return OpResult::failed(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), r.message), r.errorNumber);
}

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

// Groups of paths naming different files (not merely other spellings or
// copies with the same bytes) under one card name.
QList<QStringList> differentFilesSharingAName(const QList<QStringList>& groups)
{
    QList<QStringList> out;
    for (const QStringList& group : groups) {
        QStringList distinct;
        for (const QString& path : group) {
            bool known = false;
            for (const QString& kept : std::as_const(distinct))
                known = known || sameMp3File(path, kept);
            if (!known)
                distinct << path;
        }
        if (distinct.size() > 1)
            out << distinct;
    }
    return out;
}

} // namespace

PlaylistSaveResult savePlaylists(ProjectDatabase& db, const QString& projectFolder, const PlaylistExportKind& kind,
                                 const PlaylistSaveHooks& hooks)
{
    PlaylistSaveResult out;
    const auto fail = [&](Step step, const OpResult& r) {
        out.result = r.isOk() || r.isCancelled() ? OpResult::failed(r.message, r.errorNumber ? r.errorNumber : EIO) : r;
        out.failedStep = step;
        return out;
    };
    const auto tell = [&](const QString& key, int position, int maximum, int fileNumber = 0, int fileCount = 0) {
        return !hooks.progress || hooks.progress({key, position, maximum, fileNumber, fileCount});
    };

    const WorkingCopy working(projectFolder, EditorDatabase::Playlist);
    if (projectFolder.isEmpty() || !QFileInfo(projectFolder).isDir())
        return fail(Step::Start, OpResult::failed(languageText("9011162"), ENOENT));
    if (!db.isOpen() || QFileInfo(db.filePath()).canonicalFilePath() != QFileInfo(working.path()).canonicalFilePath())
        return fail(Step::Start, OpResult::failed(languageText("9011163"), EBADF));
    const bool named = kind.playerMode == PlayerMode::NamedPlaylists;
    const QString folder = AggiungiBackslash(projectFolder);

    tell(kSaveStageStart, 1, 4);
    if (OpResult r = RinumeraPosizioni(db); !r)
        return fail(Step::Renumbering, r);

    tell(kSaveStageReport, 2, 4);
    if (OpResult r = CreaReportPlaylist(db, projectFolder, kind); !r)
        return fail(Step::Report, naming(reportFilePath(projectFolder, kPlaylistReportName), r));

    tell(kSaveStageCardNames, 3, 4);
    QList<PlaylistRow> all;
    if (OpResult r = readAllPlaylistRows(db, &all); !r)
        return fail(Step::CardNames, r);
    if (OpResult r = writeCardNames(db, all, named); !r)
        return fail(Step::CardNames, r);
    const QHash<qint64, QString> cardNames = playlistCardNames(all, named);

    // The rows each kind exports, with the folders they had when the save began.
    QList<PlaylistRow> exported = all;
    if (kind.m3uPerPlaylist && named)
        if (OpResult r = readNamedPlaylistRows(db, &exported); !r)
            return fail(Step::DeviceLists, r);

    tell(kSaveStageExport, 0, int(exported.size()));
    QSet<qint64> inProjectFolder;
    if (!exported.isEmpty()) {
        out.gatherAsked = true;
        out.gatherAnswer = hooks.askGather && hooks.askGather();
    }
    if (out.gatherAnswer) {
        QList<Mp3Row> files;
        files.reserve(exported.size());
        for (const PlaylistRow& row : std::as_const(exported))
            files.append({row.id, row.fileName, row.filePath});
        const OpResult r = gatherMp3Files(db, projectFolder, files,
                                          [&](const CopyProgress& p) {
                                              return tell(kSaveStageExport, p.fileNumber, p.fileCount, p.fileNumber,
                                                          p.fileCount);
                                          },
                                          &out.gather);
        if (r.isFailed())
            return fail(Step::Gathering, r);
        out.gatherStopped = r.isCancelled();
        inProjectFolder = QSet<qint64>(out.gather.repointed.cbegin(), out.gather.repointed.cend());
        for (const PlaylistRow& row : std::as_const(exported))
            if (row.filePath == folder)
                inProjectFolder.insert(row.id);
    }

    QList<DeviceList> lists;
    if (!kind.m3uPerPlaylist)
        lists = singleDeviceLists(exported, cardNames, inProjectFolder);
    else if (named)
        lists = namedDeviceLists(exported, &out.unusableNames);
    else
        lists = numberedDeviceLists(exported, cardNames);
    if (OpResult r = writeDeviceLists(projectFolder, lists, kind.m3uPerPlaylist); !r)
        return fail(Step::DeviceLists, r);

    if (named) {
        QList<PlaylistRow> now = all;
        for (PlaylistRow& row : now)
            if (inProjectFolder.contains(row.id))
                row.filePath = folder;
        out.sharedCardNames = differentFilesSharingAName(filesSharingACardName(now));
    }

    tell(kSaveStageExport, int(exported.size()), int(exported.size()));
    if (OpResult r = db.close(); !r)
        return fail(Step::Commit, r);
    if (OpResult r = working.commit(); !r) {
        db.open(working.path());
        return fail(Step::Commit, r);
    }
    return out;
}
