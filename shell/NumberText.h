#pragma once
#include <QString>

#include <cstdint>
#include <optional>

// The one place that decides whether a text "reads as a number" and how such a
// number becomes a whole number. Every value read back from Config.txt,
// Config.cfg or a text box goes through here, so all windows agree.
//
// Accepted forms (the whole text must match, ASCII only, independent of the
// user's locale):
//   - optional white space before and after           "  14 "
//   - an optional sign, '+' or '-'                     "+3", "-1"
//   - decimal digits with an optional '.' and fraction: "7", "007", "2.5", "5.", ".5"
//     (at least one digit in total)
//   - an optional exponent: 'e' or 'E', an optional sign and at least one digit: "1e2", "2.5E-1"
// Refused: "" and blanks alone, a lone sign or '.', ',' as a decimal or thousands
// separator, inner blanks, hexadecimal ("&H10", "0x10"), "inf", "nan", non-ASCII
// digits, anything after the number, and magnitudes a double cannot hold
// (beyond about 1.8e308, or so close to zero that it underflows).

namespace numbertext {

// The value of the text, or nothing when the text does not read as a number.
std::optional<double> parse(const QString& text);

inline bool readsAsNumber(const QString& text) { return parse(text).has_value(); }

// The nearest whole number, an exact half going to the even neighbour
// (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2), whatever the floating-point rounding mode.
double roundHalfToEven(double value);

// The text as a 16-bit or 32-bit integer: parsed, rounded half to even, and
// nothing when it does not read as a number or the rounded value does not fit.
std::optional<int16_t> toInt16(const QString& text);
std::optional<int32_t> toInt32(const QString& text);

// toInt16, then nothing unless min <= value <= max.
std::optional<int> toInt16InRange(const QString& text, int min, int max);

// The rule of a text box holding a whole number within min..max, applied when
// the box is left and before its text is written: a text that is no number
// becomes `min`; a whole value (half to even) above `max` becomes `max`, below
// `min` becomes `min`; plain digits in range stay as typed ("05"); any other
// form of a number in range becomes its whole value ("2.5" -> "2", "+7" -> "7").
QString wholeNumberBoxText(const QString& text, int min, int max);

} // namespace numbertext
