#include "playerconfig/frmPlayerConfig.h"

// The playlist button (picture and caption): opens the playlist editor with
// this window as its ProssimoFormDaMostrare and hides this window. The
// playlist editor's work fills it in.
void frmPlayerConfig::picPlaylist_Click() {}
