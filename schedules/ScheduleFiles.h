#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

// What the player reads of a schedule: the card name of each spot and the
// lines of the device schedule file PALIN.TXT.

inline const QString kPalinFile = QStringLiteral("PALIN.TXT");

// Schedule numbers (NPlaylist of a spot): 0 the daily schedule (player mode
// 2, PALIN.TXT), 1..7 a weekday of the weekly schedule (mode 3, 1.pal to 7.pal).
inline constexpr int kLastScheduleNumber = 7;
// True when a project of this player type and mode plays a schedule: modes 2
// and 3 of the players that have them.
bool hasSchedules(int playerType, int playerMode);
// True when `number` is a schedule the kind has; never for a kind without
// schedules. Any other number must never name a card file or a schedule file.
bool isScheduleNumberOf(int playerType, int playerMode, qint64 number);

// "F", the schedule number, "-", the segment's ordinal in three digits (more
// past 999), the position and ".mp3": F0-0011.mp3.
QString spotCardName(int schedule, int segmentOrdinal, int pos);

// A spot as the save numbers it.
struct SpotKey {
    int schedule = 0;
    qint64 segmentId = 0;
    int pos = 0;
};

// The card names of spots given in (schedule, segment ID, position) order: the
// segments that own spots are numbered from 1 in that order, restarting for
// each schedule; every spot gets its own name, also when two play one file.
QStringList spotCardNames(const QList<SpotKey>& spots);

// A spot as PALIN.TXT lists it.
struct PalinSpot {
    qint64 segmentId = 0;
    QTime start;
    QString alias;
};

// The lines of PALIN.TXT for spots given in (schedule, segment ID, position)
// order: one per segment, its start as "HH:MM", then TAB, the card name
// without ".mp3", TAB for each spot. Segments without spots have no line.
QStringList palinLines(const QList<PalinSpot>& spots);

// The file's bytes: each line ended by CR LF; empty without lines.
QByteArray palinFileBytes(const QStringList& lines);
