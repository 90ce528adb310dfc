#pragma once
#include "shell/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// The serial-line dialog's keys of Config.txt (CMAD, CMCK, CMCL, CMBR, CMPR,
// CMSB, CMDB, CMDR on the first page, CMI3 and ORI3 on the second) and the
// project's Use485 switch in Config.cfg. In RS-232 mode CMAD is neither read
// nor written.

// One list of the dialog: its key, its number of items and what the stored
// value adds to the position (CMSB stores 1..2, CMDB 7..8).
struct SerialList {
    const char* key;
    int items;
    int offset;
};

// The lists in the dialog's design order, which is the order of reading and
// of writing: ORI3, CMI3, CMCK, CMCL, CMBR, CMPR, CMSB, CMDB, CMDR, CMAD.
const std::array<SerialList, 10>& serialLists();

struct SerialLineParameters {
    // Positions in the lists of serialLists() order; -1 nothing selected.
    std::array<int, 10> positions{};
    bool use485 = false; // the RS-485 check box (player type 4)

    // Position of the list `key` ("CMAD", ...); a reference for editing.
    int& at(const char* key);
    int at(const char* key) const;

    // The lists as the dialog's load leaves them before reading: CMAD on "31",
    // every other list on its first item.
    static SerialLineParameters design();
    // Defaults: CMAD 31, CMCK 1, CMCL 0, CMBR 3 (9600 bps), CMPR 0, CMSB 1
    // stop bit, CMDB 8 bits, CMDR 4 ms, CMI3 4, ORI3 0. use485 is kept.
    void defaults();
};

// The load: design(), then each list's key read (CMAD not in RS-232 mode).
// A stored value names a position by subtracting the list's offset; one below
// the first item selects nothing; missing, not a number or beyond the list
// leaves the list as it was. use485 stays false: see readUse485.
SerialLineParameters readSerialLine(const QString& projectFolder, bool rs232);

// The stored texts in the order written (position plus offset, so a list with
// nothing selected writes back the value one below its first); CMAD left out
// in RS-232 mode.
QList<QPair<QString, QString>> serialLineTexts(const SerialLineParameters& p, bool rs232);
OpResult writeSerialLine(const QString& projectFolder, const SerialLineParameters& p, bool rs232);

// Use485 of the project's Config.cfg: true when it reads as the number 1
// (a missing key reads as "0").
bool readUse485(const QString& projectFolder);
// Writes Use485 "1" or "0" into Config.cfg, appended when not there yet.
OpResult writeUse485(const QString& projectFolder, bool on);

// Items of the lists as the dialog shows them (texts of window 011), by key.
QStringList serialListItems(const char* key);
