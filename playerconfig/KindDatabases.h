#pragma once
#include <QStringList>

#include <cstdint>

// The databases a project of a kind keeps its MP3 files in: inputcfg.mdb when
// it uses the logic inputs, playlist.mdb when its kind has playlists,
// scheduler.mdb when it plays a schedule. A project lacking one of them is
// incomplete: the configuration window says so, the save and the report never
// say they completed, and the card write refuses it.
QStringList databasesOfKind(bool inputsUsed, int16_t playerType, int16_t playerMode);

// Whether the program knows projects of this player type and mode: the types
// 1 to 4; for the Talvo player the modes 1 to 9 and for the Tirk player only
// the modes it has (1 to 7): a project of any other would open with no
// database for its files and reach a card without them. The Brenno and Oska
// players play one way whatever their mode, so any mode of theirs is known.
bool isKnownPlayerKind(int16_t playerType, int16_t playerMode);
