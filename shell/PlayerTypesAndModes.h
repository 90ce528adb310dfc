#pragma once
#include <cstdint>

// The player type and the player mode of a project, by name. The program
// state, Config.cfg and the code that passes them on keep them as the 16-bit
// numbers they are stored as: a project from a card may carry a number none of
// these names, which must survive a load and a save unchanged, and some rules
// compare ranges ("mode 4 or more"). So these are plain constants that compare
// with and assign to those numbers, not a type of their own.

namespace PlayerType {
inline constexpr int16_t None = 0;
inline constexpr int16_t Brenno = 1;
inline constexpr int16_t Oska = 2;
inline constexpr int16_t Talvo = 3;
inline constexpr int16_t Tirk = 4;
} // namespace PlayerType

namespace PlayerMode {
inline constexpr int16_t LogicInputs = 1;       // an MP3 file for each combination of the inputs
inline constexpr int16_t DailySchedule = 2;
inline constexpr int16_t WeeklySchedule = 3;
inline constexpr int16_t SinglePlaylist = 4;    // the first of the playlist modes (4 to 9)
inline constexpr int16_t PlaylistsByInput = 5;  // the three kinds of playlist sets, 5 to 7
inline constexpr int16_t PlaylistsByWeekday = 6;
inline constexpr int16_t PlaylistsByInputCode = 7;
inline constexpr int16_t DefaultAndSixPlaylists = 8; // playlist 0 the default, then 1 to 6
inline constexpr int16_t NamedPlaylists = 9;
} // namespace PlayerMode
