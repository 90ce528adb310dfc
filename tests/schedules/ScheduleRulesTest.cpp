/*
 * Checks the pure schedule rules on literal cases: how the hour and minute boxes clean, filter and
 * combine their text, where a new segment starts, which slot buttons a spot count enables, and how
 * card file names and PALIN.TXT lines are formed from spots. Each test walks a table of inputs
 * with their expected results and names the failing input in the message.
 */
#include "schedules/ScheduleFiles.h"
#include "schedules/ScheduleTimes.h"
#include "schedules/SpotSlots.h"

#include <gtest/gtest.h>
#include <array>

namespace {

TEST(MinuteBox, LeavingTheBoxNormalisesItsText)
{
    // Text that is not a number from 0 to 59 ends as "00": "60" and "75" overflow to it, as do
    // empty, blank and partly non-digit text. A single digit gains a leading zero, so "7" becomes
    // "07".
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {{"7", "07"}, {"07", "07"}, {"0", "00"}, {"59", "59"}, {"60", "00"}, {"75", "00"},
                 {"", "00"},  {" ", "00"},  {"x", "00"}, {"5x", "00"}};
    // Streaming c.typed after the check names the input whose normalised text was wrong.
    for (const auto& c : cases)
        EXPECT_EQ(normalizedMinuteText(QString::fromLatin1(c.typed)), QString::fromLatin1(c.left)) << c.typed;
}

TEST(MinuteBox, OnlyDigitsAndControlKeysGetIn)
{
    // Every decimal digit must be let into the minute box.
    for (QChar c : QStringLiteral("0123456789"))
        EXPECT_TRUE(minuteKeyPasses(c));
    // Backspace (8), carriage return (13) and NUL (0) pass as well as digits.
    for (QChar c : {QChar(8), QChar(13), QChar(0)})
        EXPECT_TRUE(minuteKeyPasses(c)) << int(c.unicode());
    // Letters of both cases, a minus, a dot, a space, a colon and an accented letter are all kept
    // out.
    for (QChar c : QStringLiteral("a-. Z:\u00e8"))
        EXPECT_FALSE(minuteKeyPasses(c)) << int(c.unicode());
    // Only the digits survive, in their order: "a-4 .2" gives "42".
    EXPECT_EQ(minuteDigits(QStringLiteral("a-4 .2")), QStringLiteral("42"));
}

TEST(MinuteBox, BoxesMakeATimeOnlyFromNumbers)
{
    EXPECT_EQ(timeFromBoxes(QStringLiteral("00"), QStringLiteral("05")), QTime(0, 5));
    EXPECT_EQ(timeFromBoxes(QStringLiteral("23"), QStringLiteral("59")), QTime(23, 59));
    // An empty hour box, a minute with a letter in it, or hour 24 gives no time at all rather than
    // a clamped one.
    EXPECT_FALSE(timeFromBoxes(QString(), QStringLiteral("05")));
    EXPECT_FALSE(timeFromBoxes(QStringLiteral("00"), QStringLiteral("6a")));
    EXPECT_FALSE(timeFromBoxes(QStringLiteral("24"), QStringLiteral("00")));
    // Both boxes are zero-padded to two digits, so 8:05 shows as "08" and "05".
    EXPECT_EQ(hourBoxText(QTime(8, 5)) + minuteBoxText(QTime(8, 5)), QStringLiteral("0805"));
    // The dotted form pads like the boxes but joins hour and minute with a dot.
    EXPECT_EQ(dottedTime(QTime(0, 5)), QStringLiteral("00.05"));
}

TEST(NewSegmentStart, OneMinuteAfterTheLatestWithTheHourDropped)
{
    // With no segment yet the start is 00:00; otherwise one minute is added to the latest start.
    // Locked, the hour is then dropped: 08:30 gives 00:31, and 00:59 gives 01:00, which becomes
    // 00:00. Unlocked, 23:59 wraps to 00:00.
    const struct {
        std::optional<QTime> latest;
        bool hourLocked;
        QTime start;
    } cases[] = {
        {std::nullopt, true, QTime(0, 0)},  {QTime(0, 10), true, QTime(0, 11)}, {QTime(0, 30), true, QTime(0, 31)},
        {QTime(0, 59), true, QTime(0, 0)},  {QTime(0, 59), false, QTime(1, 0)}, {QTime(8, 30), false, QTime(8, 31)},
        {QTime(8, 30), true, QTime(0, 31)}, {QTime(23, 59), false, QTime(0, 0)},
    };
    for (const auto& c : cases) {
        // The message shows the latest start (or "none") and the lock, so a failing row can be
        // found.
        EXPECT_EQ(newSegmentStart(c.latest, c.hourLocked), c.start)
            << (c.latest ? c.latest->toString().toStdString() : "none") << " locked " << c.hourLocked;
    }
}

TEST(SpotSlots, ButtonsFollowTheNumberOfSpots)
{
    // Unnamed flags keep their defaults; `none` is a slot with no button enabled.
    const SlotButtons none;
    const SlotButtons addOnly{.put = true};
    const SlotButtons lone{.put = true, .remove = true, .play = true, .stop = true};
    const SlotButtons first{.put = true, .remove = true, .down = true, .play = true, .stop = true};
    const SlotButtons middle{.put = true, .remove = true, .up = true, .down = true, .play = true, .stop = true};
    const SlotButtons last{.put = true, .remove = true, .up = true, .play = true, .stop = true};
    // With n spots, slots 0..n-1 hold spots and get put, remove, play and stop, plus up except on
    // the first and down except on the last. Slot n is the one free slot and only takes a new
    // spot; slots past it get nothing. A lone spot has neither up nor down, and with all 8 slots
    // full no put-only slot is left.
    const struct {
        int spots;
        std::array<SlotButtons, 8> buttons;
    } cases[] = {
        {0, {addOnly, none, none, none, none, none, none, none}},
        {1, {lone, addOnly, none, none, none, none, none, none}},
        {3, {first, middle, last, addOnly, none, none, none, none}},
        {8, {first, middle, middle, middle, middle, middle, middle, last}},
    };
    for (const auto& c : cases) {
        for (int slot = 0; slot < 8; ++slot)
            EXPECT_EQ(slotButtons(slot, c.spots, false), c.buttons[slot]) << c.spots << " spots, slot " << slot;
    }
    // With the third argument true, slot 0 of three spots loses stop but keeps play.
    EXPECT_FALSE(slotButtons(0, 3, true).stop);
    EXPECT_TRUE(slotButtons(0, 3, true).play);
}

// Segments created in the order A (00:05, a1 a2), B (00:01, b1), C (00:03, no
// spot), D (00:02, a1 again): IDs 1..4.
TEST(ScheduleFiles, CardNamesNumberTheSegmentsThatOwnSpotsInCreationOrder)
{
    // Each key is schedule, segment ID and position. Segment 3 owns no spot, so segment 4 is the
    // third that does and its spot is named F0-0031.
    const QList<SpotKey> spots = {{0, 1, 1}, {0, 1, 2}, {0, 2, 1}, {0, 4, 1}};
    EXPECT_EQ(spotCardNames(spots),
              (QStringList{"F0-0011.mp3", "F0-0012.mp3", "F0-0021.mp3", "F0-0031.mp3"}));

    // The count restarts for each schedule; ordinals past 999 grow.
    EXPECT_EQ(spotCardNames({{0, 7, 1}, {3, 7, 2}, {3, 9, 1}}),
              (QStringList{"F0-0011.mp3", "F3-0012.mp3", "F3-0021.mp3"}));
    // The name is F, the schedule number, a dash, the segment ordinal padded to three digits, then
    // the position: (0, 12, 3) gives F0-0123.mp3.
    EXPECT_EQ(spotCardName(0, 12, 3), QStringLiteral("F0-0123.mp3"));
    // An ordinal of 1000 is printed in full, so the name grows to F0-10001.mp3.
    EXPECT_EQ(spotCardName(0, 1000, 1), QStringLiteral("F0-10001.mp3"));
}

TEST(ScheduleFiles, PalinLinesFollowCreationOrderNotStartTime)
{
    // Each entry is segment ID, start time and card name; segments 1, 2 and 4 start at 00:05,
    // 00:01 and 00:02.
    const QList<PalinSpot> spots = {{1, QTime(0, 5), "F0-0011.mp3"},
                                    {1, QTime(0, 5), "F0-0012.MP3"},
                                    {2, QTime(0, 1), "F0-0021.mp3"},
                                    {4, QTime(0, 2), "F0-0031.mp3"}};
    // One line per segment in ID order: the start time, then per spot a tab, the card name without
    // its extension and a tab. The upper-case ".MP3" is dropped just like ".mp3".
    EXPECT_EQ(palinLines(spots),
              (QStringList{"00:05\tF0-0011\t\tF0-0012\t", "00:01\tF0-0021\t", "00:02\tF0-0031\t"}));
    // The file bytes are the lines, each ended by CR LF.
    EXPECT_EQ(palinFileBytes(palinLines(spots)),
              QByteArray("00:05\tF0-0011\t\tF0-0012\t\r\n00:01\tF0-0021\t\r\n00:02\tF0-0031\t\r\n"));

    // Two segments at one time give two lines with that time; no spots, no bytes.
    EXPECT_EQ(palinLines({{5, QTime(8, 0), "F0-0011.mp3"}, {6, QTime(8, 0), "F0-0021.mp3"}}),
              (QStringList{"08:00\tF0-0011\t", "08:00\tF0-0021\t"}));
    // No lines give an empty file rather than a lone line break.
    EXPECT_TRUE(palinFileBytes(palinLines({})).isEmpty());
}

} // namespace
