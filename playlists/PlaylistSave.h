#pragma once
#include "playlists/PlaylistRows.h"
#include "projects/GatherMp3.h"
#include "shell/Result.h"
#include "shell/WorkProgress.h"

#include <QString>
#include <QStringList>
#include <functional>

class ProjectDatabase;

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

struct PlaylistSaveHooks {
    // Told of every stage and every gathered file. Returning false stops the
    // gathering of MP3 files; the save itself goes on and commits (the other
    // stages are short and are not cut in half).
    // While files are gathered the position is the file being copied.
    WorkProgressFn progress;
    // The copy question, asked once and only when there are entries to export:
    // true gathers the files into the project folder.
    std::function<bool()> askGather;
};

struct PlaylistSaveResult {
    enum class Step { None, Start, Refused, Renumbering, Report, CardNames, Gathering, DeviceLists, Commit };
    OpResult result;              // Ok (saved), or Failed with what failed (never Cancelled)
    Step failedStep = Step::None;
    // Saved, but the lists or the report could not be written: why. They are
    // written again from the saved playlists at the editor's next opening or
    // the next card write.
    OpResult files;
    // After a failed commit: why the working copy could not be opened again
    // (the editor cannot go on), else Ok.
    OpResult reopen;
    bool gatherAsked = false;
    bool gatherAnswer = false;
    bool gatherStopped = false;   // the user stopped the gathering; files copied before it are used
    GatherReport gather;          // files left where they were, rows repointed
    QStringList unusableNames;    // named playlists whose name cannot name a list: no list written
    bool isOk() const { return result.isOk(); }
};

// Stage keys, in the order the save shows them.
inline const QString kSaveStageStart = QStringLiteral("0070011");
inline const QString kSaveStageReport = QStringLiteral("0070003");
inline const QString kSaveStageCardNames = QStringLiteral("0070012");
inline const QString kSaveStageExport = QStringLiteral("0070002");

// `db` is the editor's connection to its working copy in `projectFolder`.
// The program's temporary files a crash left in the folder go first. On
// success the working copy is committed and `db` is closed: the editor
// unloads. On failure nothing was committed, the old playlist.mdb, the lists
// and the report are intact, the MP3 files copied for this save are gone
// again, `db` is open again on the working copy (see `reopen`), and the result
// says which step failed and why, so the editor stays open and can try again.
PlaylistSaveResult savePlaylists(ProjectDatabase& db, const QString& projectFolder, const PlaylistExportKind& kind,
                                 const PlaylistSaveHooks& hooks);

// Writes the device lists and Playlist.htm of `projectFolder` afresh from its
// saved playlist.mdb, as a save of the project's kind writes them (the card
// names the rows carry; a file in the project folder listed bare in
// PLAYLIST_LOCAL_.M3U), then removes the save's marker. A failure names what
// failed; the marker then stays.
OpResult rebuildPlaylistFiles(const QString& projectFolder, int playerType, int playerMode);

// rebuildPlaylistFiles when a playlist save of `projectFolder` was cut short
// (its marker is there); Ok at once otherwise.
OpResult finishInterruptedPlaylistSave(const QString& projectFolder, int playerType, int playerMode);
