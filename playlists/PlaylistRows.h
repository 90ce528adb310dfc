#pragma once
#include "playlists/PlaylistKinds.h"
#include "shell/Result.h"

#include <QList>
#include <QString>

class ProjectDatabase;

// A playlist entry as the save, the report and the device lists read it from
// the editor's working copy.
struct PlaylistRow {
    qint64 id = 0;
    qint64 playlist = 0; // NPlaylist, as stored: a database from a card may hold any number
    int pos = 0;
    QString fileName;
    QString filePath;  // the folder, ending with the separator
    QString name;      // Descript of the row's named playlist (named-playlist rows only)
    bool operator==(const PlaylistRow&) const = default;
};

// What the editor's playlist kind tells the save and the report.
struct PlaylistExportKind {
    int playerMode = 0;          // 9: named playlists (card name = file name, lists by name)
    bool m3uPerPlaylist = false; // one device list per playlist; false: the project's single lists
    int currentPlaylist = 1;     // NumPlaylist: the single-list kinds' report shows this playlist
    PlaylistKind numbers;        // the playlist numbers rows may carry (isPlaylistNumberOf); Unsupported: any
};

// Every entry of every playlist, by playlist number, then position.
OpResult readAllPlaylistRows(ProjectDatabase& db, QList<PlaylistRow>* rows);
// The entries of one playlist, by position.
OpResult readPlaylistRows(ProjectDatabase& db, int playlist, QList<PlaylistRow>* rows);
// The entries of the named playlists (a HEAD row gives each its name), by
// name (without regard to case), then position. Entries of a number that no
// HEAD row names are left out. Two playlists of one name follow each other
// instead of mixing their positions.
OpResult readNamedPlaylistRows(ProjectDatabase& db, QList<PlaylistRow>* rows);

// Positions 1..n without gaps inside every playlist, in the present order
// (rows of one position by ID). Rows already right are not written; the rest
// change in one transaction.
OpResult RinumeraPosizioni(ProjectDatabase& db);
