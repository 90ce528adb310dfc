#pragma once
#include <QString>

#include <cstdint>

// Which parts of the player configuration window a project shows, decided by
// the player type and mode alone, so the whole table can be tested without a
// screen. The window applies the result to its frames.
struct PlayerConfigLayout {
    bool inputsUnused = false; // no logic inputs: inputcfg.mdb is not opened
    bool inputs = false;           // inputs panel, MP3 chooser, file information, folder picker; folder list enabled
    bool monitor = false;          // fraMonitor
    bool imod = false;             // fraIMOD
    bool micpMirs = false;         // fraMICP and fraMirs
    bool tpcm = false;             // fraTPCM
    bool playlistButton = false;   // picPlaylist and lblPlaylist
    bool scheduleButton = false;   // picPalinsesto and lblPalinsesto (in the playlist button's place)
    bool extraFrame = false;       // fraExtra (in the monitor frame's place)
    bool playerPanel = false;      // picPanel with the mode label
    bool stopButtons = true;       // cmdStopMp3, cmdMp3Preview_Stop; hidden with the external player

    friend bool operator==(const PlayerConfigLayout&, const PlayerConfigLayout&) = default;
};

// Type 1 (Brenno): monitor, inputs and the four option frames, no editor button.
// Type 4 (Tirk): mode 1 inputs and the option frames; mode 2 the schedule button
// and the player panel only; other modes TPCM, the playlist button and the
// panel; the extra frame always.
// Any other type (2 Oska, 3 Talvo, unknown): the option frames and the playlist
// button; inputs exactly when the project loader requires inputcfg.mdb for the
// project (type 2 with PlayerConfig <= 2, type 3 in mode 1, unknown types), so a
// project never shows inputs without the database the loader checked for.
// With the external player the stop buttons are hidden (it cannot be stopped).
PlayerConfigLayout layoutFor(int16_t playerType, int16_t playerMode, int16_t playerConfig, bool useExternalPlayer);

// The kind shown in the player panel, taken from the project description:
// the text between the first "(" and the first ")" (none when ")" is missing
// or comes first); without "(", the text after "Oska Player" (any letter case);
// otherwise "". Blanks around it are dropped.
QString modeTextFromDescription(const QString& description);

// Config.cfg's Use485 value: the serial line is in use when the value reads as
// the number 1 ("1", " 1", "1.0"); anything else, a non-number included, is off.
bool use485FromText(const QString& value);
