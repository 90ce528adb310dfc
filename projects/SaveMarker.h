#pragma once
#include "shell/Result.h"

#include <QString>

// A save puts its database (or its parameter files) in place first and writes
// the files made from them - the device lists and the report the card write
// copies - only afterwards. A marker in the project folder spans that stretch:
// it reaches the disk before the first thing is replaced and goes once the
// last file is written. Where a marker is found, a save was cut short in
// between, and those files are made again from what was saved before anything
// reads them (the editor's next opening, the next card write).
//
// A marker is a hidden file of its own name; it is not one of the program's
// temporary files (TempFiles.h), so removing those never removes it.

enum class SaveMarker {
    Playlists, // PLAYLIST.TXT, PLAYLIST.M3U, PLAYLIST_LOCAL_.M3U or the *.m3u lists, and Playlist.htm
    Schedule,  // PALIN.TXT and Scheduler.htm
    Project,   // the project page <ProjectName>.htm
};

// The marker's file in `projectFolder`.
QString saveMarkerPath(const QString& projectFolder, SaveMarker which);

// True when the marker is in `projectFolder`.
bool isSaveMarked(const QString& projectFolder, SaveMarker which);

// Puts the marker in place and on the disk (the file and its folder flushed),
// so that a crash right after it still leaves it. A marker already there stays.
OpResult markSave(const QString& projectFolder, SaveMarker which);

// Removes the marker (its absence is fine) and flushes the folder.
OpResult unmarkSave(const QString& projectFolder, SaveMarker which);
