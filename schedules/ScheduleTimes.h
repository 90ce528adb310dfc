#pragma once
#include <QChar>
#include <QString>
#include <QTime>
#include <optional>

// Start times of schedule segments as the editor's two boxes show them and as
// the notices, the report and PALIN.TXT write them. The database keeps them as
// "HH:MM" text (DatabaseLayout.h); a time of day here is a QTime in whole minutes.

// The minute box takes digits only; control keys (Backspace, Enter, ...) pass.
bool minuteKeyPasses(QChar c);
// What is left of text pasted or typed into the minute box: its digits.
QString minuteDigits(const QString& text);

// The minute box's text once it loses the focus: a number 0..59 in two digits,
// anything else (empty, not a number, 60 or more) "00". "7" gives "07".
QString normalizedMinuteText(const QString& text);

// The time the two boxes hold, when both hold a number that makes a time of
// day (hour 0..23, minute 0..59).
std::optional<QTime> timeFromBoxes(const QString& hourText, const QString& minuteText);

// The boxes' texts for a stored time: two-digit hour and two-digit minute.
QString hourBoxText(const QTime& time);
QString minuteBoxText(const QTime& time);

// "HH.mm" (08.05): the form of the clash notice, the removal question and the report.
QString dottedTime(const QTime& time);
// "HH:mm" (08:05): the form of PALIN.TXT and of the segment grid.
QString colonTime(const QTime& time);

// The start proposed for a new segment: one minute after the schedule's latest
// start (00:00 without segments, and after 23:59). With the hour box locked the
// hour is dropped, so after 00:59 a new segment starts at 00:00 again.
QTime newSegmentStart(const std::optional<QTime>& latestStart, bool hourLocked);
