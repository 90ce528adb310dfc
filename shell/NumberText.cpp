/*
 * Reads number text in one fixed ASCII form and rounds it half to even. canonicalForm checks the
 * shape and drops a '+', and parse hands the result to std::from_chars. The integer helpers and
 * the text-box rule all go through parse and roundHalfToEven, so they agree on what counts as a
 * number and how it rounds.
 */
#include "shell/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace numbertext {

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Checks the accepted form and returns it as plain ASCII without a '+' sign,
// ready for std::from_chars (which knows no locale and no leading '+').
std::optional<std::string> canonicalForm(const QString& raw)
{
    // Only white space around the number is trimmed; a blank inside, as in "1 2", stops the scan
    // and fails the end check.
    const QString text = raw.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    std::string out;
    out.reserve(static_cast<size_t>(n));

    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-'))
            out.push_back('-');
        ++i;
    }
    int digits = 0;
    // The digits before and after the '.' share one counter, so ".5" and "5." pass, while "."
    // alone has no digits and fails.
    for (; i < n && isAsciiDigit(text[i]); ++i, ++digits)
        out.push_back(static_cast<char>(text[i].unicode()));
    if (i < n && text[i] == QLatin1Char('.')) {
        out.push_back('.');
        for (++i; i < n && isAsciiDigit(text[i]); ++i, ++digits)
            out.push_back(static_cast<char>(text[i].unicode()));
    }
    if (digits == 0)
        return std::nullopt;
    // The exponent is looked at only after the mantissa has digits, so "e5" already failed above.
    // A sign in the exponent is kept because from_chars accepts one there.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        out.push_back('e');
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            out.push_back(static_cast<char>(text[i].unicode()));
            ++i;
        }
        int expDigits = 0;
        for (; i < n && isAsciiDigit(text[i]); ++i, ++expDigits)
            out.push_back(static_cast<char>(text[i].unicode()));
        if (expDigits == 0)
            return std::nullopt;
    }
    // Anything left over fails the text: "1,5" stops at ',' and "12abc" stops at 'a'.
    if (i != n)
        return std::nullopt;
    return out;
}

template <typename Int> std::optional<Int> toInt(const QString& text)
{
    const auto value = parse(text);
    if (!value)
        return std::nullopt;
    // The range is checked on the rounded value: "32767.4" rounds to 32767 and fits int16, while
    // "32767.5" rounds to 32768 and is refused.
    const double r = roundHalfToEven(*value);
    if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
        r > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(r);
}

} // namespace

std::optional<double> parse(const QString& text)
{
    const auto form = canonicalForm(text);
    if (!form)
        return std::nullopt;
    double value = 0;
    const char* first = form->data();
    const char* last = first + form->size();
    // from_chars reports an error for a magnitude too large for a double, such as "1e400"; that
    // error, or any character left unread, gives nothing.
    const auto [end, ec] = std::from_chars(first, last, value);
    if (end != last || ec != std::errc())
        return std::nullopt;
    if (!std::isfinite(value))
        return std::nullopt;
    return value + 0.0; // no negative zero
}

double roundHalfToEven(double value)
{
    if (!std::isfinite(value))
        return value;
    // Works from the floor, so negative values round the same way. -2.5 has floor -3 and diff 0.5;
    // since -3 is odd, the result is -2. -2.6 has diff 0.4 and gives -3.
    const double down = std::floor(value);
    const double diff = value - down;
    double r;
    if (diff < 0.5)
        r = down;
    else if (diff > 0.5)
        r = down + 1;
    else
        r = std::fmod(down, 2.0) == 0.0 ? down : down + 1;
    return r + 0.0;
}

std::optional<int16_t> toInt16(const QString& text) { return toInt<int16_t>(text); }
std::optional<int32_t> toInt32(const QString& text) { return toInt<int32_t>(text); }

std::optional<int> toInt16InRange(const QString& text, int min, int max)
{
    const auto v = toInt16(text);
    // toInt16 has already refused anything outside int16, so wider bounds change nothing: "40000"
    // with max 50000 still gives nothing.
    if (!v || *v < min || *v > max)
        return std::nullopt;
    return *v;
}

QString wholeNumberBoxText(const QString& text, int min, int max)
{
    const auto v = parse(text);
    if (!v)
        return QString::number(min);
    const double whole = roundHalfToEven(*v);
    // The bounds are compared with the rounded value. With max 10, "10.5" rounds to 10 and is
    // written "10", while "11.5" rounds to 12 and becomes max.
    if (whole > max)
        return QString::number(max);
    if (whole < min)
        return QString::number(min);
    // Plain digits keep leading zeros, so "05" in 0..10 stays "05". Any other form is rewritten:
    // "5.5" becomes "6", "4.5" becomes "4", and " 7" becomes "7".
    const bool plainDigits =
        !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return isAsciiDigit(c); });
    return plainDigits ? text : QString::number(static_cast<int>(whole));
}

} // namespace numbertext
