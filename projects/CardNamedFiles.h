#pragma once
#include "shell/Result.h"

#include <QString>

// A project imported from a card by an older version of the program lists no
// folders (no ProjectFolders.txt) and was never read back (CardReadBack.h):
// its rows still name folders of the computer that wrote the card, and the
// project folder keeps each row's audio under the row's card name. Such a row
// reaches its audio only because its card name finds it (ProjectFiles::fileOf).
// A card name is given by position, though: once a save gives the names out
// again (a reorder, a removal, an insertion) or a combination takes another
// file, that name would find another row's audio, or audio no row has any
// more.
//
// So before anything changes a row (the configuration window's opening, an
// editor's), such a project is read back as an import reads a card back
// now: every row that reaches its audio through its card name names that file
// of the project folder as its own from then on - under the row's own file
// name where that name is free (the file takes it), else under its card name -
// and the project then lists its folder, so no card name stands in for a
// missing file again. Rows whose own file is there keep it. What the player
// reads does not change: the card names stay, and each reaches the card with
// the same audio.
//
// Each step leaves the project whole, whenever the process ends: a file first
// gets its new name beside its card name (a second name of the same file, on
// the disk before any row names it), then the rows of each database take it
// (one transaction each), then the folder list is written, and only then does
// the card name go. A read-back cut short is finished by the next one. On a
// file system that cannot give a file a second name the rows take the card
// names.
//
// Ok, changing nothing, for a project that lists its folders, in which no
// card name stands in for a row, or one of whose databases cannot be read (no
// card name stands in then). Else Ok once every such row names its file, or
// the first failure, naming its file; what was done before it stands and the
// next read-back goes on from there.
OpResult readBackCardNamedFiles(const QString& projectFolder);
