#pragma once
#include "shell/Result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

class FileSet;

// The nine keys of the player's parameter file Config.txt that the player
// configuration window edits itself (levels and option groups), how the
// window's load turns stored texts into control states, and how they are
// written back. The other keys of the file belong to the parameter dialogs,
// and this code never touches them.

// The window's keys in the order they are written.
inline constexpr std::array<const char*, 9> kPlayerParameterKeys = {"LOUT", "LLOU", "LTRE", "LBAS", "MOMN",
                                                                   "IMOD", "TPCM", "MICP", "MIRS"};

// The controls' state. Default-constructed it is the window's design state.
struct PlayerParameters {
    int16_t volume = 14;          // LOUT, slider position 0..20
    int16_t loudness = 0;         // LLOU
    int16_t treble = 10;          // LTRE
    int16_t bass = 10;            // LBAS
    bool monitorOn = false;       // MOMN "1"
    bool activeLow = false;       // IMOD: false = "0 - active high"
    bool persistenceOn = false;   // TPCM option ON
    QString persistenceText = QStringLiteral("0"); // the TPCM box (milliseconds)
    bool continuousPlay = false;  // MICP "1"
    bool restart = false;         // MIRS "1"

    friend bool operator==(const PlayerParameters&, const PlayerParameters&) = default;
};

// The stored texts of the nine keys in kPlayerParameterKeys order; "" for an
// absent key or an empty value.
using StoredParameterTexts = std::array<QString, 9>;

// The project's parameter file: AggiungiBackslash(projectFolder) & "Config.txt".
QString configTxtPath(const QString& projectFolder);

// Reads the nine keys with LeggiIni (default ""). A missing file meets the
// INI layer's missing-file rule: a message, then a file holding "[Config]".
// An empty project folder reads nothing (every text "").
StoredParameterTexts readStoredParameters(const QString& projectFolder);

// The load rule: what the controls show after the stored texts are applied to
// `start` (the controls as they are before the load reads the file).
// - LOUT, LLOU, LTRE, LBAS: the value as a whole number (half to even) when it
//   reads as a number in 0..20; otherwise the slider keeps its position.
// - MOMN, MICP, MIRS: "1" selects ON / continuous play / restart, anything else the other choice.
// - IMOD: "0" selects active high; anything else (absent included) active low.
// - TPCM: "0" selects OFF with "0"; a number selects ON with the box rule
//   applied to its whole value ("007" shows "7", "300" shows "255"); "" or a
//   non-number selects ON and keeps the box text. The box's change rule then
//   picks the option its text names ("0" -> OFF).
PlayerParameters applyStoredParameters(const StoredParameterTexts& stored, PlayerParameters start = {});

// The nine texts written back, in key order: positions in decimal, "1"/"0"
// for the options (IMOD "0" = active high), TPCM through tpcmBoxRule so the
// file never receives an empty or out-of-range value.
StoredParameterTexts parameterTexts(const PlayerParameters& p);

// AggiornaFile_ConfigTXT's work: the nine keys in order into section "Config"
// of the project's Config.txt, through writeParameterTexts (each replaced in
// place or appended to the section; every other line kept byte for byte; all
// nine in one whole-file write or none). Never creates the file; an empty
// project folder is refused. With `files` the file is added to that set
// (FileSet, SafeWrite.h) instead, to reach the disk with the others of a save.
OpResult writePlayerParameters(const QString& projectFolder, const PlayerParameters& p, FileSet* files = nullptr);

// --- The persistence-time box (TPCM) -----------------------------------------

// What a key typed into the box does: digits and control codes 1..12
// (Backspace) pass; Enter (13) is swallowed and commits the box as leaving it
// would; every other character above 13 is swallowed.
enum class TpcmKey { Pass, Discard, DiscardAndCommit };
TpcmKey tpcmKeyPress(char16_t code);

// The change rule: a text that reads as a number selects OFF for 0 and ON for
// any other number; a non-number selects nothing (nullopt).
std::optional<bool> tpcmSelectsOn(const QString& text);

// The box's rule when it loses the focus, on load and before a write: a
// non-number (empty included) becomes "0", a value above 255 "255", below 0
// "0"; plain digits within 0..255 stay as typed ("05"); any other number form
// becomes its whole value in decimal ("2.5" -> "2", "+7" -> "7").
QString tpcmBoxRule(const QString& text);

// --- The active-low notice -----------------------------------------------------

// Choosing active low informs the user only for player type 1, and type 4 in
// mode 1 (logic inputs): the notice's two text keys, shown joined by a blank;
// empty for every other player.
QStringList activeLowNoticeKeys(int16_t playerType, int16_t playerMode);
