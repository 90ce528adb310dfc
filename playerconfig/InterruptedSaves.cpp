#include "playerconfig/InterruptedSaves.h"

#include "playlists/PlaylistSave.h"
#include "schedules/ScheduleSave.h"

OpResult finishInterruptedSaves(const QString& projectFolder, int playerType, int playerMode)
{
    if (OpResult r = finishInterruptedPlaylistSave(projectFolder, playerType, playerMode); !r)
        return r;
    return finishInterruptedScheduleSave(projectFolder);
}
