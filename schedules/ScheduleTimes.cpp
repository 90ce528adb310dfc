/*
 * Converts between the text of the editor's hour and minute boxes and times of day, and proposes
 * the start of a new segment. Each function is free and keeps no state.
 */
#include "schedules/ScheduleTimes.h"

// Codes below 14 pass, along with the ASCII digits.
bool minuteKeyPasses(QChar c) { return c.unicode() < 14 || (c >= QLatin1Char('0') && c <= QLatin1Char('9')); }

// Keeps the ASCII digits in order and drops everything else, so "1a:2" gives "12".
QString minuteDigits(const QString& text)
{
    QString digits;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

namespace {

// A box's text as a whole number; nullopt unless it is digits only (blanks around allowed).
std::optional<int> boxNumber(const QString& text)
{
    // Text longer than four characters is refused before toInt. A sign or a blank inside fails the
    // digits test, so "-3" and "1 2" give nullopt.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 4 || minuteDigits(t) != t)
        return std::nullopt;
    return t.toInt();
}

} // namespace

QString normalizedMinuteText(const QString& text)
{
    const std::optional<int> value = boxNumber(text);
    // "075" reads as 75, which is over 59, so it becomes "00".
    if (!value || *value > 59)
        return QStringLiteral("00");
    return QStringLiteral("%1").arg(*value, 2, 10, QLatin1Char('0'));
}

std::optional<QTime> timeFromBoxes(const QString& hourText, const QString& minuteText)
{
    const std::optional<int> hour = boxNumber(hourText);
    const std::optional<int> minute = boxNumber(minuteText);
    if (!hour || !minute || *hour > 23 || *minute > 59)
        return std::nullopt;
    return QTime(*hour, *minute);
}

QString hourBoxText(const QTime& time) { return time.isValid() ? time.toString(QStringLiteral("HH")) : QString(); }

QString minuteBoxText(const QTime& time) { return time.isValid() ? time.toString(QStringLiteral("mm")) : QString(); }

QString dottedTime(const QTime& time) { return time.isValid() ? time.toString(QStringLiteral("HH.mm")) : QString(); }

QString colonTime(const QTime& time) { return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString(); }

// Seconds are dropped before the minute is added. With the hour locked, the hour is dropped: a
// latest start of 05:20 gives 05:21, then 00:21.
QTime newSegmentStart(const std::optional<QTime>& latestStart, bool hourLocked)
{
    QTime start(0, 0);
    if (latestStart && latestStart->isValid())
        start = QTime(latestStart->hour(), latestStart->minute()).addSecs(60); // wraps to 00:00 after 23:59
    if (hourLocked && start.hour() > 0)
        start = QTime(0, start.minute());
    return start;
}
