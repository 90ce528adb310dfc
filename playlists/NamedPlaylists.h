#pragma once
#include "projects/ProjectDatabase.h"
#include "shell/Result.h"

#include <QList>
#include <QString>

// Named playlists: one HEAD row each (name in Descript, playlist number in
// NScheduler); their entries are the List rows of that number.

struct NamedPlaylist {
    QString name;
    int number = 0;
};

// At most this many characters: the name becomes the file name of the
// playlist's device list on the card.
inline constexpr int kMaxPlaylistNameLength = 8;

// The name dialog's verdict on what was typed (trimmed), one reason each.
enum class PlaylistNameCheck {
    Ok,
    Empty,            // nothing but blanks
    ForbiddenChar,    // one of \ / : ? " < > | (as for project names) or *: no list on the card can carry it
    ControlChar,      // a tab, a line break, ...
    FolderName,       // "." or "..", which name folders
    LocalSuffix,      // ends in "_LOCAL_", letter case ignored
    TooLong,          // more than kMaxPlaylistNameLength characters
};
PlaylistNameCheck checkPlaylistName(const QString& typed);
// What is wrong with a name of that verdict, in the language in use ("" for Ok).
QString playlistNameRefusal(PlaylistNameCheck check);

// The named playlists in ascending name order (letters without regard to
// case), one per distinct name and number (CaricaElencoPlaylist).
OpResult CaricaElencoPlaylist(ProjectDatabase& db, QList<NamedPlaylist>* playlists);
// The number of the playlist called `name` (trimmed, compared without regard
// to case); -1 for a blank name, no such playlist, or a failed read.
int CercaPlaylist(ProjectDatabase& db, const QString& name);
// The number a new playlist takes: the highest number plus 1; 1 for none.
int ProssimoNumeroPlaylist(ProjectDatabase& db);
// Stores the playlist `name` under `number`.
OpResult InserisciPlaylist(ProjectDatabase& db, const QString& name, int number);
// Removes the playlist `number` with all its entries, in one transaction.
OpResult EliminaPlaylist(ProjectDatabase& db, int number);

// Adds a playlist named `typed` (trimmed) under the next number. Refuses,
// without writing, a name that fails checkPlaylistName (Failed, with its
// refusal) or that is already taken (Ok with `taken` set).
OpResult addNamedPlaylist(ProjectDatabase& db, const QString& typed, bool* taken, int* number);
