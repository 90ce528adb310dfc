#include "playerconfig/KindDatabases.h"

#include "playlists/PlaylistKinds.h"
#include "projects/DatabaseLayout.h"
#include "schedules/ScheduleFiles.h"
#include "shell/PlayerTypesAndModes.h"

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

bool isKnownPlayerKind(int16_t playerType, int16_t playerMode)
{
    if (playerType < PlayerType::Brenno || playerType > PlayerType::Tirk)
        return false;
    // These two players have one way of playing: nothing here reads their
    // mode, which a card carries as its writer left it (0 on some).
    if (playerType == PlayerType::Brenno || playerType == PlayerType::Oska)
        return true;
    const int16_t lastMode =
        playerType == PlayerType::Tirk ? PlayerMode::PlaylistsByInputCode : PlayerMode::NamedPlaylists;
    return playerMode >= PlayerMode::LogicInputs && playerMode <= lastMode;
}
