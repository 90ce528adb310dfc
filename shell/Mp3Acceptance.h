#pragma once
#include "shell/mp3info/Mp3Info.h"

// What the player accepts of an MP3 file, judged on the record the frame-header
// reader returns. Two rules exist because the logic inputs are stricter than
// the playlist and schedule editors. Both are pure functions of the record.

// The record's bitrate in whole kbit/s: Bitrate / 1000 taken to the nearest
// whole number, a half going to the even neighbour (59500 -> 60, 58500 -> 58,
// 320500 -> 320, 321500 -> 322).
int wholeKbit(const Mp3InfoRecord& info);

// The logic inputs' rule (player configuration window): a valid record of
// MPEG version 1, Layer 3, 60..320 kbit/s and 22050..44100 Hz, bounds included.
// MPEG 1 carries only 32000, 44100 and 48000 Hz, so in practice: MPEG 1 Layer 3
// at 32000 or 44100 Hz.
bool inputsAcceptMp3(const Mp3InfoRecord& info);

// The editors' rule (playlist and schedule editors): a valid record, Layer 3,
// 60..320 kbit/s and 22050..44100 Hz, bounds included; no version test, so
// MPEG 1 and MPEG 2 files pass and MPEG 2.5 files (below 22050 Hz) never do.
bool editorsAcceptMp3(const Mp3InfoRecord& info);

// Either rule, for code that is handed the rule to apply (the chooser panel).
using Mp3AcceptanceRule = bool (*)(const Mp3InfoRecord&);
