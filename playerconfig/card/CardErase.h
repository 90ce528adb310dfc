#pragma once
#include <QString>

// Deletes the files of a card's root folder. Sub-folders and everything in
// them stay. So do hidden files (names beginning with "."): they belong to
// the file system or to other computers (indexes, trash folders' companions),
// never to a project, and the player does not read them; the program's own
// temporary files, which a crash or a pulled card left, are the exception and
// go. Only regular files are deleted; a link would be a name for something
// else.

struct EraseOutcome {
    enum class Kind {
        Erased,   // every file of the root was deleted
        NoFiles,  // there was nothing to delete
        Failed,   // some file did not delete, or the root could not be read
    };
    Kind kind = Kind::NoFiles;
    int deleted = 0;
    int errorNumber = 0;
    QString failedPath; // the first file (or the root) that failed; the root when the card was pulled
    QString message;    // the system's description of that failure
    bool cardRemoved = false; // it failed because the card was pulled meanwhile
};

// Goes on past a file that does not delete, so as much is erased as can be,
// and reports the first failure.
EraseOutcome eraseCardRoot(const QString& root);
