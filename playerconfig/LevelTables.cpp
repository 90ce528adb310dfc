/*
 * Turns a stored slider position into the text shown beside its slider. Each of the three tables
 * holds 21 texts indexed by position, and lookUp is the only way into them.
 */
#include "playerconfig/LevelTables.h"

#include <array>

namespace {

using LevelTable = std::array<const char*, 21>;

// Row 0 serves two purposes: it is the text of position 0 and the fallback for every position
// outside 1..kLevelMax.
constexpr LevelTable kVolume = {"OFF",    "-55 dB", "-35 dB", "-28 dB", "-23 dB", "-20 dB", "-17 dB",
                                "-14 dB", "-12 dB", "-10 dB", "-8 dB",  "-6 dB",  "-4 dB",  "-2 dB",
                                "0 dB",   "+2 dB",  "+4 dB",  "+6 dB",  "+8 dB",  "+10 dB", "+12 dB"};

constexpr LevelTable kLoudness = {"0 dB",   "+0.5 dB", "+1 dB",  "+1.5 dB", "+2 dB",  "+2.5 dB", "+3 dB",
                                  "+4 dB",  "+5 dB",   "+6 dB",  "+7 dB",   "+8 dB",  "+9 dB",   "+10 dB",
                                  "+11 dB", "+12 dB",  "+13 dB", "+14 dB",  "+15 dB", "+16 dB",  "+17 dB"};

// Steps of 2 dB at both ends, 1 dB between -8 and +8.
constexpr LevelTable kTones = {"-12 dB", "-10 dB", "-8 dB", "-7 dB", "-6 dB", "-5 dB", "-4 dB",
                               "-3 dB",  "-2 dB",  "-1 dB", "0 dB",  "+1 dB", "+2 dB", "+3 dB",
                               "+4 dB",  "+5 dB",  "+6 dB", "+7 dB", "+8 dB", "+10 dB", "+12 dB"};

QString lookUp(const LevelTable& table, int16_t position)
{
    // Example: position 14 reads row 14, "0 dB" in kVolume, while -3 or 21 read row 0, "OFF". The
    // tables hold kLevelMax + 1 entries, so this bound keeps every index inside them.
    const int row = (position >= 1 && position <= kLevelMax) ? position : 0;
    return QLatin1String(table[static_cast<size_t>(row)]);
}

} // namespace

QString LivelloDb(int16_t position) { return lookUp(kVolume, position); }
QString LivelloDbLoudness(int16_t position) { return lookUp(kLoudness, position); }
QString LivelloDbToni(int16_t position) { return lookUp(kTones, position); }
