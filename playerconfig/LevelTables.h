#pragma once
#include <QString>

#include <cstdint>

// The texts shown beside the level sliders of the player configuration (and
// the line-input faders of the fade dialog). The player's file stores the
// slider position 0..20; these texts are display only. Positions 1..20 map by
// the tables; every other value, 0 included, shows the text of position 0.

// Output volume and line-input levels: "OFF", "-55 dB" .. "+12 dB".
QString LivelloDb(int16_t position);
// Loudness: "0 dB", "+0.5 dB" .. "+17 dB".
QString LivelloDbLoudness(int16_t position);
// Treble and bass: "-12 dB" .. "+12 dB".
QString LivelloDbToni(int16_t position);

// The positions a level key accepts, and the sliders' design positions.
inline constexpr int kLevelMin = 0;
inline constexpr int kLevelMax = 20;
