/*
 * Pure helpers that turn spot lists into the names and text the player reads: card names numbered
 * per schedule and segment, and PALIN.TXT lines grouped per segment. Both helpers start a new
 * group only when the key changes from the previous spot, so the lists must come sorted.
 */
#include "schedules/ScheduleFiles.h"

#include "schedules/ScheduleTimes.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/TextCodec.h"

bool hasSchedules(int playerType, int playerMode)
{
    return (playerType == PlayerType::Talvo || playerType == PlayerType::Tirk) &&
           (playerMode == PlayerMode::DailySchedule || playerMode == PlayerMode::WeeklySchedule);
}

bool isScheduleNumberOf(int playerType, int playerMode, qint64 number)
{
    if (!hasSchedules(playerType, playerMode))
        return false;
    if (playerMode == PlayerMode::DailySchedule)
        return number == 0;
    return number >= 1 && number <= kLastScheduleNumber;
}

QString spotCardName(int schedule, int segmentOrdinal, int pos)
{
    // The ordinal is padded to three digits and the position is not: schedule 3, ordinal 12,
    // position 4 gives F3-0124.mp3.
    return QStringLiteral("F%1-%2%3.mp3").arg(schedule).arg(segmentOrdinal, 3, 10, QLatin1Char('0')).arg(pos);
}

QStringList spotCardNames(const QList<SpotKey>& spots)
{
    QStringList names;
    int schedule = 0;
    qint64 segment = 0;
    int ordinal = 0;
    for (const SpotKey& spot : spots) {
        // A new schedule restarts the ordinal. Resetting segment to 0 makes the schedule's first
        // spot count as a new segment, so it gets ordinal 1 even when its segment ID equals the
        // previous schedule's last.
        if (spot.schedule != schedule) {
            schedule = spot.schedule;
            ordinal = 0;
            segment = 0;
        }
        if (spot.segmentId != segment) {
            segment = spot.segmentId;
            ++ordinal;
        }
        names << spotCardName(spot.schedule, ordinal, spot.pos);
    }
    return names;
}

QStringList palinLines(const QList<PalinSpot>& spots)
{
    static const QString extension = QStringLiteral(".mp3");
    QStringList lines;
    QString line;
    qint64 segment = 0;
    bool first = true;
    for (const PalinSpot& spot : spots) {
        // The flag first forces a line for the first spot even when its segment ID is 0.
        if (first || spot.segmentId != segment) {
            if (!line.isEmpty())
                lines << line;
            line = colonTime(spot.start);
            segment = spot.segmentId;
            first = false;
        }
        QString name = spot.alias;
        // A ".mp3" ending is dropped in any letter case. Every name is followed by a TAB, so a
        // line ends with one, as in "08:30\tF0-0011\tF0-0012\t".
        if (name.endsWith(extension, Qt::CaseInsensitive))
            name.chop(extension.size());
        line += QLatin1Char('\t') + name + QLatin1Char('\t');
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QByteArray palinFileBytes(const QStringList& lines) { return textFileBytes(lines); }
