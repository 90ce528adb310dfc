#pragma once
#include "shell/FileLookup.h"
#include "shell/Result.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct stat;

// Which file on this computer a List row (a logic input, a playlist entry, a
// schedule spot) stands for. The card write, the saves, the previews and the
// read-back after a card import all ask here, so they never disagree.
//
// A row names its file by FilePath & FileName. When FilePath is the project's
// own folder, the row stands for the project's copy of the file: a save that
// gathers or copies the MP3 files points its rows there. A project folder can
// be moved or copied while its rows keep the folder they were saved in, so
// the project keeps a list of the folders it was saved in (ProjectFolders.txt),
// each with an identity made when the folder joined the list, and a row naming
// one of them stands for the file of that name in the project folder as it is
// now - unless that folder holds the project that was saved there. The list
// travels with a copy, so the original's folder is on the copy's list, with
// the identity the original's own list gives it: while the original is still
// there its rows stand for the original's files (a row may name them on
// purpose, chosen there). A project made in that folder since (it lists the
// folder under another identity, or not at all) is a stranger: the rows stand
// for the project's own files. Every other row stands for its own file.

inline const QString kProjectFoldersFile = QStringLiteral("ProjectFolders.txt");

// The columns of a row that say where its file is.
struct RowColumns {
    QString fileName;
    QString filePath; // the folder, with its trailing separator as stored
    QString alias;    // the card name
};

struct RowFile {
    QString path;           // the file the row stands for; "" when there is none
    QString shown;          // the file a notice names (also when `path` is ""); for a row whose
                            // FileName is no plain file name, that name as the row holds it
    bool inProject = false; // `path` or `shown` is a file of the project folder
    bool byCardName = false; // `path` is the project file of the row's card name, its own file being missing
};

class ProjectFiles {
public:
    // Lists the project folder once: files it gets later are not seen. Rows
    // of the editors' working copies count as the project's unless
    // `withWorkingCopies` is false: before an editor opens, a working copy
    // still there is no editor's (the opening makes it anew).
    explicit ProjectFiles(const QString& projectFolder, bool withWorkingCopies = true);

    const QString& folder() const { return m_index.folder(); }
    const FolderIndex& index() const { return m_index; }
    // True when the project lists the folders it was saved in (ProjectFolders.txt).
    bool listsFolders() const { return !m_identityOf.isEmpty(); }

    // True when `filePath` is this project's folder: the same folder (any
    // spelling or link), or a folder the project was saved in before it was
    // moved or copied here and that does not hold the project saved there.
    bool isProjectFolder(const QString& filePath) const;

    // The file the row stands for. A row whose FileName is no plain file name
    // stands for none. A row of a project that came from a card and whose rows
    // were never read back (no folder list yet) falls back to the project file
    // named by its card name when its own file is missing - unless a row of
    // the project names that file as its own: it is that row's audio, and the
    // row without its file is missing. Such a project is read back before
    // anything changes its rows (CardNamedFiles.h).
    RowFile fileOf(const RowColumns& row) const;
    // The project file a row of card name `alias` whose own file is missing
    // falls back to, as fileOf gives it; "" when there is none.
    QString cardNamedFile(const QString& alias) const;

private:
    FolderIndex m_index;
    // Listed folder, with its separator -> its identity ("" when listed by an older version).
    QHash<QString, QString> m_identityOf;
    QString m_canonical;   // of the project folder
    mutable QHash<QString, bool> m_known; // FilePath -> isProjectFolder
    // Entries of the project folder that rows of the project's databases name
    // as their own file; read at the first card-name fallback.
    mutable std::optional<QSet<QString>> m_namedByRows;
    mutable bool m_rowsUnreadable = false; // a database could not be read: no file is known to be free
    bool m_withWorkingCopies = true;

    bool isNamedByARow(const QString& entry) const;
};

// A folder of ProjectFolders.txt and the identity it was listed with: made
// afresh when the folder joined the list and never changed after, so a copy
// of the project lists it alike and a project saved there later does not. A
// line listed by an older version has none ("").
struct ListedFolder {
    QString folder; // with its separator
    QString identity;
};

// The folders listed in the project's ProjectFolders.txt, in the order they
// were saved in; empty when the file is missing.
QList<ListedFolder> projectFolderList(const QString& projectFolder);
// The same folders alone.
QStringList projectFoldersSavedIn(const QString& projectFolder);
// The bytes of a list that holds `folder` alone, under a new identity.
QByteArray newProjectFolderList(const QString& folder);

// Adds the project folder to its ProjectFolders.txt (a whole-file write), or
// starts the list afresh with it alone (after a card import: the folders of
// the computer that wrote the card mean nothing here). Called before a save
// points rows at the project folder. `added` tells whether the list changed.
// With `flushedByCaller` a list that named no folder yet is written without
// flushes of its own: the caller flushes the file system before its commit
// makes rows name the folder (a list lost to a crash before then is one that
// names no folder, as it was).
OpResult recordProjectFolder(const QString& projectFolder, bool afresh = false, bool* added = nullptr,
                             bool flushedByCaller = false);
// Takes the project folder off the list again (a save that failed after it
// listed it); the list goes when nothing else is on it.
OpResult forgetProjectFolder(const QString& projectFolder);

// True when `path` is a regular file whose name ends in ".mp3" (any letter
// case) and the MP3 reader finds MPEG audio in it: the only kind of file the
// program copies into a project or onto a card.
bool isMp3AudioFile(const QString& path);
// The same, looking at the file once: `status` receives what it is (its
// fstat; st_mode 0 when it could not be opened).
bool isMp3AudioFile(const QString& path, struct stat* status);
