#pragma once
#include "playlists/PlaylistSave.h"
#include "projects/EditorSaveMessages.h"

// What the playlist editor tells the user after a save, in the language in use.
using PlaylistSaveMessage = EditorSaveMessage;

// The save failed: what failed, "N°:" and the number, and the description
// (which names the file); when the editor's working copy could not be opened
// again, that too.
PlaylistSaveMessage playlistSaveFailureMessage(const PlaylistSaveResult& result);

// The save succeeded, but not everything went as asked: the lists or the
// report not written (an error), files left where they were, a gathering the
// user stopped, named playlists without a list, files sharing one card name.
// Empty text when all went as asked.
PlaylistSaveMessage playlistSaveNoticeMessage(const PlaylistSaveResult& result);
