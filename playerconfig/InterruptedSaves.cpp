#include "playerconfig/InterruptedSaves.h"

#include "playerconfig/ProjectSave.h"
#include "playlists/PlaylistSave.h"
#include "schedules/ScheduleSave.h"

OpResult finishInterruptedSaves(const QString& projectFolder, int playerType, int playerMode)
{
    if (OpResult r = finishInterruptedPlaylistSave(projectFolder, playerType, playerMode); !r)
        return r;
    if (OpResult r = finishInterruptedScheduleSave(projectFolder); !r)
        return r;
    // Last: the page holds the bodies of the playlists' and the schedule's reports.
    return finishInterruptedProjectSave(projectFolder);
}
