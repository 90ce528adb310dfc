/*
 * Tests numbertext, which turns text into numbers. parse reads a plain decimal with optional sign,
 * fraction, exponent and surrounding blanks, and gives no value for anything else. roundHalfToEven
 * sends halves to the even neighbour whatever the floating-point rounding mode. toInt16, toInt32
 * and toInt16InRange round a parsed value that way before checking that it fits.
 */
#include "shell/NumberText.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <optional>

namespace {

using numbertext::parse;
using numbertext::roundHalfToEven;
using numbertext::toInt16;
using numbertext::toInt16InRange;
using numbertext::toInt32;

// Every accepted and refused form the header promises.
TEST(NumberText, AcceptedAndRefusedForms)
{
    // Tab and carriage return count as surrounding blanks. A comma, a blank inside the number,
    // hexadecimal forms, inf and nan are refused. Exponents a double cannot hold, 1e999 and
    // 1e-999, are refused too.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0", 0.0},          {"14", 14.0},         {"007", 7.0},        {"  14 ", 14.0},   {"\t20\r", 20.0},
        {"+3", 3.0},         {"-1", -1.0},         {"2.5", 2.5},        {"5.", 5.0},       {".5", 0.5},
        {"-.5", -0.5},       {"1e2", 100.0},       {"2.5E-1", 0.25},    {"1e+3", 1000.0},  {"-0", 0.0},
        {"", std::nullopt},  {"   ", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt},
        {"abc", std::nullopt}, {"1,5", std::nullopt}, {"1,000", std::nullopt}, {"1 000", std::nullopt},
        {"&H10", std::nullopt}, {"0x10", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
        {"12abc", std::nullopt}, {"1e", std::nullopt}, {"1e+", std::nullopt}, {"e5", std::nullopt},
        {"--1", std::nullopt}, {"1.2.3", std::nullopt}, {"1e999", std::nullopt}, {"1e-999", std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(parse(text), c.value) << c.text;
        // readsAsNumber must agree with parse on every case, giving true exactly when parse gives
        // a value.
        EXPECT_EQ(numbertext::readsAsNumber(text), c.value.has_value()) << c.text;
    }
    // Digits of other scripts are not ASCII digits.
    EXPECT_FALSE(parse(QStringLiteral("\u0661\u0662")));
    EXPECT_FALSE(parse(QStringLiteral("\uFF11")));
}

TEST(NumberText, RoundsHalfToEvenWhateverTheRoundingMode)
{
    const std::pair<double, double> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2},
                                               {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {59.5, 60},
                                               {58.5, 58}, {320.5, 320}, {321.5, 322}, {7, 7}};
    // The rounding mode is floating-point state shared by the whole process. It is saved and
    // restored so that the modes set in the loop do not leak into later tests.
    const int saved = std::fegetround();
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        for (const auto& [in, out] : cases)
            EXPECT_EQ(roundHalfToEven(in), out) << in << " mode " << mode;
    }
    std::fesetround(saved);
    // -0.4 must give a zero with a positive sign, not -0.0.
    EXPECT_FALSE(std::signbit(roundHalfToEven(-0.4)));
}

TEST(NumberText, WholeNumbersAndTheirRanges)
{
    const struct {
        const char* text;
        std::optional<int16_t> int16;
        std::optional<int32_t> int32;
    } cases[] = {
        {"007", 7, 7},
        {"2.5", 2, 2},
        {"20.5", 20, 20},
        {"-0.5", 0, 0},
        {"32767", 32767, 32767},
        {"32767.5", std::nullopt, 32768}, // rounds up past the 16-bit range
        {"-32768.5", -32768, -32768},
        {"-32769", std::nullopt, -32769},
        {"99999", std::nullopt, 99999},
        {"2147483647", std::nullopt, 2147483647},
        {"2147483648", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Rounding comes before the range check. -32768.5 goes to the even -32768, which still
        // fits 16 bits, while -32769 does not.
        EXPECT_EQ(toInt16(QLatin1String(c.text)), c.int16) << c.text;
        EXPECT_EQ(toInt32(QLatin1String(c.text)), c.int32) << c.text;
    }

    // toInt16InRange rounds first, then checks both bounds inclusively. 20.4 becomes 20 and
    // passes, and -0.4 becomes 0. 25 and -1 fall outside 0 to 20, and 99999 is refused as well.
    EXPECT_EQ(toInt16InRange(QStringLiteral("20"), 0, 20), 20);
    EXPECT_EQ(toInt16InRange(QStringLiteral("20.4"), 0, 20), 20);
    EXPECT_EQ(toInt16InRange(QStringLiteral("-0.4"), 0, 20), 0);
    EXPECT_FALSE(toInt16InRange(QStringLiteral("25"), 0, 20));
    EXPECT_FALSE(toInt16InRange(QStringLiteral("-1"), 0, 20));
    EXPECT_FALSE(toInt16InRange(QStringLiteral("99999"), 0, 20));
}

} // namespace
