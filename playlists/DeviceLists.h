#pragma once
#include "playlists/PlaylistRows.h"
#include "shell/Result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class FileSet;

// The lists the player reads from the memory card, written into the project
// folder by the playlist save: plain text, one line per entry, no header, each
// line ended by CR LF, UTF-8.

// Line of PLAYLIST.TXT, PLAYLIST.M3U and <n>.m3u: the card name without ".mp3".
QString cardListLine(const QString& cardName);
// Line of the _LOCAL_ lists: the entry's file with its folder.
QString localListLine(const QString& filePath, const QString& fileName);
// Line of a named playlist's list: FileName with every ".mp3" taken out
// (exact letters, so SONG.MP3 stays as it is).
QString namedListLine(const QString& fileName);

// The single lists of the whole project.
inline const QString kPlaylistTxt = QStringLiteral("PLAYLIST.TXT");
inline const QString kPlaylistM3u = QStringLiteral("PLAYLIST.M3U");
inline const QString kPlaylistLocalM3u = QStringLiteral("PLAYLIST_LOCAL_.M3U");

struct DeviceList {
    QString fileName;
    QStringList lines;
    bool operator==(const DeviceList&) const = default;
};

// PLAYLIST.TXT, PLAYLIST.M3U and PLAYLIST_LOCAL_.M3U over every row (in
// playlist, position order), empty when there are none. A row in
// `barePaths` (its file lies beside the list) has its bare FileName in the
// local list.
QList<DeviceList> singleDeviceLists(const QList<PlaylistRow>& rows, const QHash<qint64, QString>& cardNames,
                                    const QSet<qint64>& barePaths);
// <n>.m3u and <n>_LOCAL_.m3u for each playlist that has rows.
QList<DeviceList> numberedDeviceLists(const QList<PlaylistRow>& rows, const QHash<qint64, QString>& cardNames);
// <name>.m3u for each named playlist that has rows (rows by name, then
// position). Names differing only in letter case share one list, as they
// would on the card. A name that cannot be a list's file name (see
// usableListName) gets no list; it is handed back in `unusableNames`.
QList<DeviceList> namedDeviceLists(const QList<PlaylistRow>& rows, QStringList* unusableNames);

// A named playlist's name can name its list: a plain file name, and not one
// ending in "_LOCAL_", whose lists the card write removes from the card.
bool usableListName(const QString& name);

// The bytes of a list: every line ended by CR LF.
QByteArray deviceListBytes(const DeviceList& list);

// Writes every list into `projectFolder` through the safe whole-file writes
// of a FileSet, so a list is never appended to and a failure keeps every old
// list. Then removes what would stand beside them on a card: the same names
// in other letter cases and, with `replaceAllM3u`, every other *.m3u of the
// folder. A failure comes back naming the file.
OpResult writeDeviceLists(const QString& projectFolder, const QList<DeviceList>& lists, bool replaceAllM3u);

// writeDeviceLists for a save that writes the lists together with other
// files: the lists added to `files` (FileSet, SafeWrite.h), what would stand
// beside them to go once they are in place.
OpResult addDeviceLists(FileSet& files, const QString& projectFolder, const QList<DeviceList>& lists,
                        bool replaceAllM3u);
