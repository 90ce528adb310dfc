#pragma once
#include "playlists/PlaylistRows.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The name a playlist entry's MP3 file gets on the memory card (Alias).

// "P", the playlist number in at least two digits, "-", the position in at
// least three digits, ".mp3": playlist 1, position 1 gives P01-001.mp3.
QString playlistCardName(int playlist, int pos);

// Card names by row ID for rows in (playlist, position) order. One name per
// distinct file: every row with the same FileName and FilePath (exactly)
// carries the name made from the first of them. With named playlists
// (player mode 9) the card name is the row's FileName.
QHash<qint64, QString> playlistCardNames(const QList<PlaylistRow>& rowsInOrder, bool namedPlaylists);

// Named playlists give a file its own name on the card, so different files of
// one name (letter case ignored, as on the card) would land on one card file.
// Each group lists the full paths sharing a name, in row order.
QList<QStringList> filesSharingACardName(const QList<PlaylistRow>& rows);
