#pragma once
#include "shell/Result.h"

#include <QList>
#include <QString>
#include <functional>

// A project imported from a memory card holds every MP3 file under its card
// name (Alias), while its rows still name the files and folders of the
// computer that wrote the card. Those folders mean nothing here, and a file
// there that happens to exist may hold other audio, so after the import every
// row of inputcfg.mdb, playlist.mdb and scheduler.mdb names a file of the new
// project folder: its card file renamed back to the row's own file name where
// that name is free, else the card file under its card name (renames run in
// the databases' order, inputs first, so a name is taken by one file only).
// A row whose card file is missing names its card name there (the card write
// then says which file is missing); a row without a usable card name names
// nothing. The project's list of folders starts afresh with this folder.

struct CardReadBackFailure {
    QString database; // full path
    OpResult result;  // DbError::NotADatabase: a file that is not ours, left untouched
};

struct CardReadBackReport {
    int repointed = 0; // rows that now name a file of the project folder
    QList<CardReadBackFailure> failures;
    bool ok() const { return failures.isEmpty(); }
};

// One transaction per database, so a database is changed whole or not at
// all; a failure of one does not stop the others. `afterEachRow` lets window
// events run. An empty project folder does nothing.
CardReadBackReport readBackCardFiles(const QString& projectFolder, const std::function<void()>& afterEachRow = {});
