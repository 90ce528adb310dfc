#pragma once
#include "playlists/PlaylistRows.h"
#include "playlists/PlaylistSave.h"

#include <QString>

class Form;
class ProjectDatabase;

// The playlist editor's Save and Report, wired to the progress window, the
// copy question and the messages; the work itself is playlists/PlaylistSave.

// Runs the save of the playlists open in `db` (the editor's working copy `wc`).
// `editor` takes no input while it runs, and `busy` (the editor's own flag)
// is true, so its query-unload keeps the window. A click that arrives
// meanwhile starts no second save. After a failure the user is told what failed and
// the editor stays as it was, `db` open again; after a success the user is
// told what was left undone, if anything. True when the playlists were
// saved: the caller unloads the editor.
bool runPlaylistSave(Form& editor, bool& busy, ProjectDatabase& db, const WorkingCopy& wc,
                     const PlaylistSaveRequest& request);

// Writes Playlist.htm from the working copy and opens it with the desktop's
// program for web pages; tells the user when it could not be written.
void showPlaylistReport(ProjectDatabase& db, const QString& projectFolder, const PlaylistExportKind& kind);
