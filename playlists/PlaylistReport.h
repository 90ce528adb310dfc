#pragma once
#include "playlists/PlaylistRows.h"
#include "shell/Result.h"

#include <QString>
#include <QStringList>

class ProjectDatabase;

// The playlist report Playlist.htm: a title, then each playlist under a
// heading naming its device list, with its files in play order. The editor's
// Report button and the save write it from the working copy.

inline const QString kPlaylistReportName = QStringLiteral("Playlist");

// The rows the report shows for the kind: the current playlist alone in the
// single-list kinds, the named playlists by name in player mode 9, else every
// playlist by number.
OpResult readPlaylistReportRows(ProjectDatabase& db, const PlaylistExportKind& kind, QList<PlaylistRow>* rows);

// The page's lines after the template's head: the title, then for each
// playlist "<BR>", its heading and one line per file. Names are HTML-escaped.
QStringList playlistReportLines(const QList<PlaylistRow>& rows, const PlaylistExportKind& kind,
                                const QString& reportName = kPlaylistReportName);

// Writes `reportName`.htm into `projectFolder` afresh. Without rows the page
// holds the title alone, so an old page never outlives the playlists it showed.
OpResult CreaReportPlaylist(ProjectDatabase& db, const QString& projectFolder, const PlaylistExportKind& kind,
                            const QString& reportName = kPlaylistReportName);
