#pragma once
#include "playlists/PlaylistEditing.h"
#include "shell/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Playlist import from text lists: one path per line (TXT) or an M3U playlist.

// The lines of a list that may name a file, in order: each trimmed of blanks,
// empty lines and "#EXT" lines (M3U header and track information) passed
// over. Lines end at CR LF, LF or CR; UTF-8 (with or without BOM) or, for a
// list made on Windows, Windows-1252.
QStringList importListLines(const QByteArray& bytes);

// The existing files the list `listFile` names, in list order, duplicates
// kept: absolute paths as they are, other lines relative to the list's own
// folder (a bare name is a file beside the list); backslashes of a list made
// on Windows count as separators when the line names no file as written.
// Fails, with nothing found, when the list cannot be read.
OpResult importCandidates(const QString& listFile, QList<FileToAdd>* files);
