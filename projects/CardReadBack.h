#pragma once
#include "shell/Result.h"

#include <QList>
#include <QString>

// A card holds every MP3 file under its card name (Alias), while the rows of
// its databases still name the files and folders of the computer that wrote
// it. Those folders mean nothing here, and a file there that happens to exist
// may hold other audio, so the import makes every row of inputcfg.mdb,
// playlist.mdb and scheduler.mdb name a file of the new project folder: its
// card file renamed back to the row's own file name where that name is free,
// else the card file under its card name. A name is free when no file of the
// card holds it, no row has it as its card name and no row took it before
// (inputs first, then playlists, then the schedule), so a row never names
// another row's audio.
//
// A row whose card file is missing, or is no MP3 audio, names its own file
// name where that is free (else its card name, else nothing) in the project
// folder, where no file holds it: it names no audio, and the import tells it.
// A card file of an MP3 name that is no MP3 audio does not stay in the project.

// A row the import found without its audio: the row as the user knows it
// ("input combination 5", "playlist 1, position 3", ...) and the name of the
// file it had, both as a message shows them.
struct MissingCardFile {
    QString row;
    QString name;
};

struct CardReadBackReport {
    QList<MissingCardFile> missing;
    OpResult result; // a database that could not be read or written, named
};

// Reads back the rows of the databases in `building` (the project as the
// import builds it, holding the card's files and the databases made from the
// card's rows) so that they name files of `projectFolder`, the folder the
// project will stand in. One transaction per database; every row read is
// written, or the result says which database failed.
CardReadBackReport readBackCardFiles(const QString& building, const QString& projectFolder);
