#pragma once
#include "shell/Result.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// The fade times and levels dialog's keys of Config.txt: three faders, the
// reaction time of the automatic volume control and three times in seconds.

struct FadeParameters {
    int16_t mp3Level = 14;       // LMP3, fader position 0..20
    int16_t lineLevel = 14;      // LLIN
    int16_t mixedLineLevel = 14; // LLI2
    int reactionItem = 0;        // TAVC, item 0..4 of the list; -1 nothing selected
    QString fadeBeforeSpot = QStringLiteral("1"); // TFOU, the box's text (seconds)
    QString fadeAfterSpot = QStringLiteral("1");  // TFIN
    QString spotAdvance = QStringLiteral("1");    // TADU

    friend bool operator==(const FadeParameters&, const FadeParameters&) = default;
};

inline constexpr int kReactionItems = 5;

// The dialog's load: the design values above changed by what the file holds.
// A level that is not a number in 0..20 keeps 14; TAVC selects its item when
// 0..4, nothing for -1 and item 0 otherwise; each time goes through
// fadeSecondsRule, so a missing one shows "1".
FadeParameters readFadeParameters(const QString& projectFolder);

// Save: LMP3, LLIN, LLI2, TAVC, TFOU, TFIN, TADU in this order (missing keys
// appended in it), the three times passed through fadeSecondsRule first. The
// first write that fails stops and comes back.
OpResult writeFadeParameters(const QString& projectFolder, const FadeParameters& p);

// A time box's own rule (on leaving it, on Enter, on load and before Save):
// a non-number (empty included) becomes "1", a value above 30 "30", below 1
// "1"; plain digits within 1..30 stay as typed ("05"); any other form of a
// number in range becomes its whole value ("2.5" -> "2", "+7" -> "7").
QString fadeSecondsRule(const QString& text);

// The MP3 level as the dialog shows it: "OFF", "2%" .. "200%" (position 14 is
// "100%"); every value outside 1..20 shows "OFF".
QString LivelloPercento(int16_t position);

// The five items of the reaction-time list: 0, 0.2, 2, 4 and 8 seconds.
QStringList reactionTimeItems();
