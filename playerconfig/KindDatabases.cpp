#include "playerconfig/KindDatabases.h"

#include "playlists/PlaylistKinds.h"
#include "projects/DatabaseLayout.h"
#include "schedules/ScheduleFiles.h"

QStringList databasesOfKind(bool inputsUsed, int16_t playerType, int16_t playerMode)
{
    QStringList out;
    if (inputsUsed)
        out << kInputsDatabase;
    // The kind's numbers only; its texts are not needed.
    if (playlistKind(playerType, playerMode, [](const QString&) { return QString(); }).supported())
        out << kPlaylistDatabase;
    if (hasSchedules(playerType, playerMode))
        out << kSchedulerDatabase;
    return out;
}
