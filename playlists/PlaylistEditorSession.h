#pragma once
#include "playlists/NamedPlaylists.h"
#include "playlists/PlaylistEditing.h"
#include "playlists/PlaylistKinds.h"
#include "playlists/PlaylistRows.h"
#include "projects/ProjectDatabase.h"
#include "projects/WorkingCopy.h"
#include "shell/FileCopy.h"
#include "shell/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// OpResult::errorNumber when the project's player type and mode have no
// playlists the editor knows (nothing was copied or opened).
inline constexpr int kUnsupportedPlaylistKind = 1301;

// The playlist editor's work on one project, without its window: the kind,
// the working copy and its connection, the selector's entries and the
// current playlist.
class PlaylistEditorSession {
public:
    PlaylistEditorSession();
    ~PlaylistEditorSession();
    PlaylistEditorSession(const PlaylistEditorSession&) = delete;
    PlaylistEditorSession& operator=(const PlaylistEditorSession&) = delete;

    // Makes the working copy of `projectFolder`'s playlist.mdb and opens it.
    // Refuses a kind the editor does not know, a missing or foreign master and
    // a copy that fails or is stopped: nothing is then open and no working copy
    // is left behind, so the editor never works on part of one. The current
    // playlist afterwards is the kind's first (none for named playlists while
    // there are none); entry texts come from `text`. Before the copy, the files
    // of a save that was cut short are written again from the master
    // (interruptedSave tells how that went).
    OpResult open(const QString& projectFolder, int playerType, int playerMode, const CopyProgressFn& progress = {},
                  const TextOfKey& text = {});
    // Closes the connection and removes the working copy: every edit is dropped.
    // Closing a closed session does nothing.
    void close();
    // Open and working on its copy. A save that could not open the working
    // copy again (EditorSaveResult::reopen) leaves the session shut for
    // every use but close(): nothing more is written.
    bool isOpen() const { return m_open && m_db.isOpen(); }
    // Of the last open: Ok, or why the lists and the report of a save that
    // was cut short could not be written again.
    const OpResult& interruptedSave() const { return m_interruptedSave; }
    // Of the last open: a working copy holding edits that an earlier run left
    // unsaved was replaced by the fresh copy.
    bool droppedUnsavedWork() const { return m_droppedUnsavedWork; }

    const PlaylistKind& kind() const { return m_kind; }
    int playerMode() const { return m_playerMode; }
    QString projectFolder() const { return m_projectFolder; }
    QString workingCopyPath() const;
    // The working copy; only while open.
    const WorkingCopy& workingCopy() const { return *m_copy; }
    // The connection to the working copy (cnPlaylist).
    ProjectDatabase& db() { return m_db; }
    // NumPlaylist and its rows (rsPlaylist).
    CurrentPlaylist& current() { return *m_current; }
    const CurrentPlaylist& current() const { return *m_current; }
    // What the save and the report need to know of the kind.
    PlaylistExportKind exportKind() const;

    // The selector's entries: the kind's fixed ones, or the named playlists.
    QStringList selectorEntries() const;
    const QList<NamedPlaylist>& namedPlaylists() const { return m_named; }
    // Reads the named playlists again (after an add or a removal).
    OpResult reloadNamedPlaylists();
    // The selection rule: entry `k` (-1 for none) of the selector becomes the
    // current playlist and its rows are read. Without a selector the playlist
    // stays the kind's single one.
    OpResult select(int k);
    int selectedEntry() const { return m_selected; }
    // The entry of the named playlist `number`; -1 when none carries it.
    int entryOfNumber(int number) const;

private:
    PlaylistKind m_kind;
    int m_playerMode = 0;
    QString m_projectFolder;
    std::unique_ptr<WorkingCopy> m_copy;
    ProjectDatabase m_db;
    std::unique_ptr<CurrentPlaylist> m_current;
    QList<NamedPlaylist> m_named;
    int m_selected = -1;
    bool m_open = false;
    OpResult m_interruptedSave;
    bool m_droppedUnsavedWork = false;
};

// The code of the three input boxes (box 1 is bit 0) and back.
int inputCode(bool box1, bool box2, bool box3);
bool inputBox(int code, int box);
