#pragma once
#include "shell/Result.h"

#include <QList>
#include <QString>
#include <functional>

// A project imported from a memory card holds the playlist and schedule MP3
// files under their card names (Alias), while its rows still name the files
// of the computer that wrote the card. A card name belongs to a position, not
// to a file: the next save of a reordered playlist or schedule gives the names
// again in the new order. So the rows must name the card-named files
// themselves before anything is edited, or the next card write would put one
// entry's audio under another's name.

// The file a List row names by its own columns, FilePath & FileName, when it
// is a regular file there; "" when the folder is missing or not absolute, the
// name is not a plain file name, or nothing is there.
QString rowOwnFile(const QString& filePath, const QString& fileName);

struct CardReadBackFailure {
    QString database; // full path
    OpResult result;  // DbError::NotADatabase: a file that is not ours, left untouched
};

struct CardReadBackReport {
    int repointed = 0; // rows that now name their card-named file
    QList<CardReadBackFailure> failures;
    bool ok() const { return failures.isEmpty(); }
};

// For playlist.mdb and scheduler.mdb of `projectFolder`, each when present:
// every row whose own file is missing and whose Alias is a plain file name of
// the project folder (any letter case) gets FileName = that file's name and
// FilePath = the project folder with its separator; rows whose own file
// exists are left as they are. One transaction per database, so a database
// is changed whole or not at all; a failure of one does not stop the other.
// `afterEachRow` lets window events run. An empty project folder does nothing.
CardReadBackReport pointRowsAtCardFiles(const QString& projectFolder, const std::function<void()>& afterEachRow = {});
