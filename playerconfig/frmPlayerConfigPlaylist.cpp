#include "playerconfig/frmPlayerConfig.h"
#include "playlists/frmPlaylistEditor.h"

// The playlist button (picture and caption): opens the playlist editor with
// this window as its ProssimoFormDaMostrare and hides this window. When the
// project's playlists cannot be edited the editor says why and does not open,
// and this window stays. The editor makes its own working copy, so a copy an
// earlier run left behind is replaced there, not here.
void frmPlayerConfig::picPlaylist_Click()
{
    if (frmPlaylistEditor::openFor(this))
        hide();
}
