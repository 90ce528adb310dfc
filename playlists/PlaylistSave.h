#pragma once
#include "playlists/PlaylistRows.h"
#include "projects/EditorSave.h"
#include "shell/Result.h"

#include <QString>
#include <QStringList>

class ProjectDatabase;
class WorkingCopy;

// The playlist editor's Save: refuses rows of playlists the kind does not
// have and, for named playlists, two different files of one name (their one
// card file could hold only one of them); then renumbers the positions, gives
// every entry its card name, asks whether to gather the MP3 files into the
// project folder (only when there are entries), gathers them, commits the
// working copy over playlist.mdb and then writes the device lists and
// Playlist.htm afresh from what it saved. A marker (SaveMarker.h) spans the
// commit and those writes: a save cut short there has its files written again
// from the saved playlist.mdb (finishInterruptedPlaylistSave) before anything
// reads them.

struct PlaylistSaveResult : EditorSaveResult {
    enum class Step { None, Start, Refused, Renumbering, Report, CardNames, Gathering, DeviceLists, Commit };
    Step failedStep = Step::None;
    QStringList unusableNames; // named playlists whose name cannot name a list: no list written
};

// Stage keys, in the order the save shows them: the first three as
// positions 1 to 3 of 4, then the lists' stage, whose position is the file
// being gathered, of the files the lists name.
inline const QString kSaveStageStart = QStringLiteral("0070011");
inline const QString kSaveStageReport = QStringLiteral("0070003");
inline const QString kSaveStageCardNames = QStringLiteral("0070012");
inline const QString kSaveStageExport = QStringLiteral("0070002");

// What the save needs besides the working copy and the window's hooks.
struct PlaylistSaveRequest {
    QString projectFolder;
    PlaylistExportKind kind;
};

// `db` is the editor's connection to its working copy `wc` in the project
// folder. The program's temporary files a crash left in the folder go first. On
// success the working copy is committed and `db` is closed: the editor
// unloads. On failure nothing was committed, the old playlist.mdb, the lists
// and the report are intact, the MP3 files copied for this save are gone
// again, `db` is open again on the working copy (see `reopen`), and the result
// says which step failed and why, so the editor stays open and can try again.
PlaylistSaveResult savePlaylists(ProjectDatabase& db, const WorkingCopy& wc, const PlaylistSaveRequest& request,
                                 const EditorSaveHooks& hooks);

// Writes the device lists and Playlist.htm of `projectFolder` afresh from its
// saved playlist.mdb, as a save of the project's kind writes them (the card
// names the rows carry; a file in the project folder listed bare in
// PLAYLIST_LOCAL_.M3U), then removes the save's marker. A failure names what
// failed; the marker then stays.
OpResult rebuildPlaylistFiles(const QString& projectFolder, int playerType, int playerMode);

// What a killed save left first (removeUncommittedCopies, SaveMarker.h), then
// rebuildPlaylistFiles when a playlist save of `projectFolder` was cut short
// (its marker is there); Ok otherwise.
OpResult finishInterruptedPlaylistSave(const QString& projectFolder, int playerType, int playerMode);
