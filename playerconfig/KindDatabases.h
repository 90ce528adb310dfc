#pragma once
#include <QStringList>

#include <cstdint>

// The databases a project of a kind keeps its MP3 files in: inputcfg.mdb when
// it uses the logic inputs, playlist.mdb when its kind has playlists,
// scheduler.mdb when it plays a schedule. A project lacking one of them is
// incomplete: the configuration window says so, the save and the report never
// say they completed, and the card write refuses it.
QStringList databasesOfKind(bool inputsUsed, int16_t playerType, int16_t playerMode);
