/*
 * Turns playlist rows into the text of the card's list files and writes them. Three builders make
 * DeviceList values (single, numbered per playlist, or named), and the line helpers shape each
 * entry. addDeviceLists queues the files and the removal of stale neighbours in a FileSet, and
 * only its commit, done alone in writeDeviceLists, puts them on disk.
 */
#include "playlists/DeviceLists.h"

#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"
#include "shell/TextCodec.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace {

const QLatin1String kMp3(".mp3");
const QLatin1String kM3u(".m3u");

} // namespace

QString cardListLine(const QString& cardName)
{
    // Only a final lower-case ".mp3" is removed: P01-001.mp3 gives P01-001, and a name without
    // that ending is kept whole.
    return cardName.endsWith(kMp3) ? cardName.chopped(kMp3.size()) : cardName;
}

QString localListLine(const QString& filePath, const QString& fileName)
{
    return AggiungiBackslash(filePath) + fileName;
}

QString namedListLine(const QString& fileName)
{
    QString line = fileName;
    return line.remove(kMp3, Qt::CaseSensitive);
}

QList<DeviceList> singleDeviceLists(const QList<PlaylistRow>& rows, const QHash<qint64, QString>& cardNames,
                                    const QSet<qint64>& barePaths)
{
    DeviceList txt{kPlaylistTxt, {}}, m3u{kPlaylistM3u, {}}, local{kPlaylistLocalM3u, {}};
    for (const PlaylistRow& row : rows) {
        // A row missing from cardNames gives an empty line in both card lists.
        const QString line = cardListLine(cardNames.value(row.id));
        txt.lines << line;
        m3u.lines << line;
        local.lines << (barePaths.contains(row.id) ? row.fileName : localListLine(row.filePath, row.fileName));
    }
    return {txt, m3u, local};
}

QList<DeviceList> numberedDeviceLists(const QList<PlaylistRow>& rows, const QHash<qint64, QString>& cardNames)
{
    QList<DeviceList> lists;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const PlaylistRow& row = rows[i];
        // A new pair of lists opens whenever the playlist number changes, so rows must come
        // grouped by playlist: 3, 3, 5 gives 3.m3u, 3_LOCAL_.m3u, 5.m3u, 5_LOCAL_.m3u.
        if (i == 0 || row.playlist != rows[i - 1].playlist) {
            const QString number = QString::number(row.playlist);
            lists << DeviceList{number + kM3u, {}} << DeviceList{number + QStringLiteral("_LOCAL_") + kM3u, {}};
        }
        // The pair just opened is the last two lists, the card list before its _LOCAL_ partner.
        lists[lists.size() - 2].lines << cardListLine(cardNames.value(row.id));
        lists.last().lines << localListLine(row.filePath, row.fileName);
    }
    return lists;
}

bool usableListName(const QString& name)
{
    return isPlainFileName(name) && !name.endsWith(QLatin1String("_LOCAL_"), Qt::CaseInsensitive);
}

QList<DeviceList> namedDeviceLists(const QList<PlaylistRow>& rows, QStringList* unusableNames)
{
    QList<DeviceList> lists;
    QHash<QString, qsizetype> listOf; // name folded to lower case -> index in lists
    for (const PlaylistRow& row : rows) {
        if (!usableListName(row.name)) {
            // Each refused name is reported once, however many rows carry it.
            if (unusableNames && !unusableNames->contains(row.name))
                unusableNames->append(row.name);
            continue;
        }
        const QString key = row.name.toLower();
        auto it = listOf.constFind(key);
        if (it == listOf.cend()) {
            it = listOf.insert(key, lists.size());
            // The list takes the spelling of the first row with its name.
            lists.append({row.name + kM3u, {}});
        }
        lists[*it].lines << namedListLine(row.fileName);
    }
    return lists;
}

QByteArray deviceListBytes(const DeviceList& list) { return textFileBytes(list.lines); }

OpResult addDeviceLists(FileSet& files, const QString& projectFolder, const QList<DeviceList>& lists,
                        bool replaceAllM3u)
{
    // An empty folder fails before anything is queued.
    if (projectFolder.isEmpty())
        return OpResult::failed(LeggiStringaLingua("9011130"), EINVAL);
    const QString folder = AggiungiBackslash(projectFolder);
    QSet<QString> written;
    QSet<QString> writtenFolded;
    for (const DeviceList& list : lists) {
        if (OpResult r = files.add(folder + list.fileName, deviceListBytes(list)); !r)
            return failureAbout(folder + list.fileName, r);
        written.insert(list.fileName);
        writtenFolded.insert(list.fileName.toLower());
    }
    // What would stand beside them on a card: the same names in other letter
    // cases and, with `replaceAllM3u`, every other *.m3u of the folder.
    for (const QString& name : folderEntryNames(folder, true)) {
        // The lists just queued stay. A name met again only in another letter case, such as
        // playlist.m3u beside PLAYLIST.M3U, is removed on commit.
        if (written.contains(name))
            continue;
        const bool otherSpelling = writtenFolded.contains(name.toLower());
        // With replaceAllM3u, any .m3u of the folder not written now, in any letter case, also
        // goes, such as a 7.m3u that no list of this save carries.
        const bool staleList = replaceAllM3u && name.endsWith(kM3u, Qt::CaseInsensitive);
        if (otherSpelling || staleList)
            files.removeOnCommit(folder + name);
    }
    return OpResult::ok();
}

OpResult writeDeviceLists(const QString& projectFolder, const QList<DeviceList>& lists, bool replaceAllM3u)
{
    FileSet files;
    if (OpResult r = addDeviceLists(files, projectFolder, lists, replaceAllM3u); !r)
        return r;
    // Nothing on disk changes before commit: when a list cannot be queued, the function returns
    // without touching the folder.
    return files.commit();
}
