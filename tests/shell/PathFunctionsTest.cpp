/*
 * Checks the shell's path, number and name helpers against fixed inputs and the exact strings they
 * must return, including empty strings, lone separators and zero or negative widths.
 */
#include "shell/PathFunctions.h"
#include "shell/Settings.h"

#include <gtest/gtest.h>

namespace {

// The Windows examples with "\" written as "/" and "C:\" as "/".
TEST(PathFunctions, Examples)
{
    EXPECT_EQ(AggiungiBackslash(QStringLiteral("/Music")), QStringLiteral("/Music/"));
    EXPECT_EQ(AggiungiBackslash(QStringLiteral("/Music/")), QStringLiteral("/Music/"));
    // An empty path still yields a lone separator, so the result always ends in "/".
    EXPECT_EQ(AggiungiBackslash(QString()), QStringLiteral("/"));

    EXPECT_EQ(withoutTrailingSeparator(QStringLiteral("/Music//")), QStringLiteral("/Music"));
    EXPECT_EQ(withoutTrailingSeparator(QStringLiteral("/Music")), QStringLiteral("/Music"));
    // Trailing separators are stripped repeatedly, but the root keeps one: "//" gives "/", not an
    // empty string.
    EXPECT_EQ(withoutTrailingSeparator(QStringLiteral("//")), QStringLiteral("/"));
    EXPECT_EQ(withoutTrailingSeparator(QString()), QString());

    EXPECT_EQ(EstraiPercorso(QStringLiteral("/Music/a.mp3")), QStringLiteral("/Music/"));
    EXPECT_EQ(EstraiPercorso(QStringLiteral("/")), QStringLiteral("/"));
    // A bare name with no separator yields an empty folder part.
    EXPECT_EQ(EstraiPercorso(QStringLiteral("a.mp3")), QString());

    EXPECT_EQ(EstraiNomeFile(QStringLiteral("/Music/a.mp3")), QStringLiteral("a.mp3"));
    EXPECT_EQ(EstraiNomeFile(QStringLiteral("a.mp3")), QStringLiteral("a.mp3"));
    // For "/" the folder part is the whole string, so the file part is empty.
    EXPECT_EQ(EstraiNomeFile(QStringLiteral("/")), QString());
    EXPECT_EQ(EstraiNomeFile(QString()), QString());

    EXPECT_EQ(TogliEstensione(QStringLiteral("English.lan")), QStringLiteral("English"));
    EXPECT_EQ(TogliEstensione(QStringLiteral("a.b.mp3")), QStringLiteral("a.b"));
    EXPECT_EQ(TogliEstensione(QStringLiteral(".lan")), QString());
    // A name with no dot yields an empty string rather than the name unchanged.
    EXPECT_EQ(TogliEstensione(QStringLiteral("noext")), QString());
    // The last dot is searched over the whole path, not just the final component, so "/a.b/file"
    // is cut to "/a".
    EXPECT_EQ(TogliEstensione(QStringLiteral("/a.b/file")), QStringLiteral("/a"));

    EXPECT_EQ(AggiungiZeriIniziali(QStringLiteral("7"), 3), QStringLiteral("007"));
    EXPECT_EQ(AggiungiZeriIniziali(QStringLiteral("1234"), 3), QStringLiteral("1234"));
    // A width of zero or less leaves the text as it is, and a longer text is never shortened.
    EXPECT_EQ(AggiungiZeriIniziali(QStringLiteral("7"), 0), QStringLiteral("7"));
    EXPECT_EQ(AggiungiZeriIniziali(QStringLiteral("7"), -2), QStringLiteral("7"));
}

TEST(PathFunctions, FormattaSecondi)
{
    // Each case splits the seconds into hours, minutes and seconds: 3725 is 1*3600 + 2*60 + 5,
    // giving "01.02.05", and hours do not wrap at 24, so 90061 gives "25.01.01".
    const std::pair<int, const char*> cases[] = {
        {3725, "01.02.05"}, {59, "00.00.59"}, {3599, "00.59.59"}, {36000, "10.00.00"}, {90061, "25.01.01"}, {0, "00.00.00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormattaSecondi(seconds), QLatin1String(text)) << seconds;
}

TEST(PathFunctions, PlainFileNames)
{
    // Dots are allowed before, inside or after a name as long as the whole name is not "." or
    // "..".
    for (const char* plain : {"a.mp3", "5.mp3", "..a", "Vol..2", "a b", "..."})
        EXPECT_TRUE(isPlainFileName(QLatin1String(plain))) << plain;
    // Empty names, the dot names, any "/" and control characters such as tab or newline are
    // refused.
    for (const char* not_plain : {"", ".", "..", "../x.mp3", "a/b", "/abs", "a\tb", "a\nb"})
        EXPECT_FALSE(isPlainFileName(QLatin1String(not_plain))) << not_plain;
    // The NUL is joined in explicitly, since a C string literal would end at it.
    EXPECT_FALSE(isPlainFileName(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
}

TEST(PathFunctions, NomePlayerDaTipo)
{
    EXPECT_EQ(NomePlayerDaTipo(1), QStringLiteral("Brenno"));
    EXPECT_EQ(NomePlayerDaTipo(2), QStringLiteral("Oska"));
    EXPECT_EQ(NomePlayerDaTipo(3), QStringLiteral("Talvo"));
    EXPECT_EQ(NomePlayerDaTipo(4), QStringLiteral("Tirk"));
    // Types outside 1 to 4 give an empty name.
    EXPECT_EQ(NomePlayerDaTipo(0), QString());
    EXPECT_EQ(NomePlayerDaTipo(5), QString());
}

} // namespace
