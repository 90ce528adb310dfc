#pragma once
#include "playlists/PlaylistRows.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowSet.h"
#include "shell/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <random>

// The entries of the playlists in the editor's working copy, and the
// commands that change them. Each command is one transaction, so positions
// stay 1..n without gaps and two rows never share a position.

// No playlist holds more entries than this.
inline constexpr int kMaxPlaylistEntries = 500;

// Called after each file a long add has looked at (done of total); returning
// false stops the add, which then changes nothing.
using AddProgressFn = std::function<bool(int done, int total)>;

// The position a new entry of playlist `numPlaylist` takes: its entries that
// have a position, plus 1 (1 for an empty playlist, or when the count fails).
int ProssimaPosizione(ProjectDatabase& db, int numPlaylist);

// A file to add: its folder (with or without a trailing separator) and name.
struct FileToAdd {
    QString folder;
    QString fileName;
};

// How an add ended, beside Ok / Failed / Cancelled.
struct AddOutcome {
    int added = 0;
    bool noPlaylist = false;   // nothing chosen (named playlists while none exists): nothing added
    bool limitReached = false; // the playlist reached kMaxPlaylistEntries before the last file
};

// The current playlist of the editor: its number (NumPlaylist) and its rows in
// ascending position (rsPlaylist), whose current row is the grid's.
class CurrentPlaylist {
public:
    explicit CurrentPlaylist(ProjectDatabase& db);

    // Shows playlist `number`, standing on its first row (CaricaPlaylist).
    OpResult load(int number);
    // No playlist is chosen (a named-playlist project without any): no rows,
    // and every add is refused.
    void loadNone();
    // Reads the rows again, standing on the first row.
    OpResult reload();

    bool hasPlaylist() const { return m_hasPlaylist; }
    int number() const { return m_number; }
    RowSet& rows() { return m_rows; }
    const RowSet& rows() const { return m_rows; }
    int count() const { return m_rows.isOpen() ? m_rows.rowCount() : 0; }
    bool isFull() const { return count() >= kMaxPlaylistEntries; }

    // Adds one file at the end; the new entry becomes current. Refused (Ok with
    // `noPlaylist` or `limitReached` set) without a playlist or when it is full.
    // The file itself is not tested: the chooser offers only accepted files.
    OpResult addFile(const FileToAdd& file, AddOutcome* outcome);
    // Adds, in order, every file that the editors' acceptance rule accepts,
    // stopping at the limit; the limit is tested before each file is read.
    // All rows go in one transaction. `progress` false stops the add: the
    // files accepted before it are added, and Cancelled comes back. The rows
    // are reloaded afterwards: the first row current, or the last when the
    // limit stopped the add.
    OpResult addFiles(const QList<FileToAdd>& files, const AddProgressFn& progress, AddOutcome* outcome);

    // Removes the current entry and renumbers; the first row becomes current.
    OpResult removeCurrent();
    // Removes every entry of the playlist.
    OpResult clear();
    // Swaps the current entry with the next or previous one; it stays current.
    OpResult moveDown();
    OpResult moveUp();
    // Gives the entries a random order (every order equally likely); the first
    // row becomes current.
    OpResult shuffle(std::mt19937& random);
    OpResult shuffle();

private:
    OpResult moveBy(int step);
    int storedCount(bool* ok) const;

    ProjectDatabase& m_db;
    RowSet m_rows;
    int m_number = 0;
    bool m_hasPlaylist = false;
};
