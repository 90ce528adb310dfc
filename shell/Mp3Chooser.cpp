/*
 * Holds the screen-free logic of the MP3 chooser. mp3FileNames lists the candidates. readChosenMp3
 * reads one chosen file and judges it with the rule it is handed. When lines are to be shown, it
 * has mp3InfoLines format them in the given locale. kbitText builds the bitrate text from
 * integers.
 */
#include "shell/Mp3Chooser.h"

#include "shell/FileLookup.h"
#include "shell/PathFunctions.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdlib>

namespace {

// Bitrate / 1000 with up to three decimals, computed in integers so that no
// binary fraction shows up as "59.499999".
QString kbitText(qint64 bitrate, const QLocale& locale)
{
    // Works on the magnitude, so / and % give non-negative parts, and the sign goes back on at the
    // end: -59500 becomes "-59.5".
    const qint64 magnitude = std::llabs(bitrate);
    QString text = QString::number(magnitude / 1000);
    // Padding the remainder to three digits keeps its place value. 59050 gives "050", trimmed to
    // "05", so the text is "59.05". 128000 gives "000", trimmed to nothing, so the text is just
    // "128".
    QString decimals = QStringLiteral("%1").arg(magnitude % 1000, 3, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (!decimals.isEmpty())
        text += locale.decimalPoint() + decimals;
    return bitrate < 0 ? locale.negativeSign() + text : text;
}

} // namespace

QStringList mp3FileNames(const QString& folder)
{
    QStringList names;
    for (const QString& name : listMatching(folder, QStringLiteral("*.mp3"), true))
        if (!name.startsWith(QLatin1Char('.')))
            names << name;
    return names;
}

Mp3InfoLines mp3InfoLines(const Mp3InfoRecord& info, qint64 fileSize, const QLocale& locale)
{
    Mp3InfoLines l;
    // The names come from the reader as std::string and are converted from UTF-8.
    l.version = QString::fromStdString(NomeVersioneMpeg(info.MpegVersion)) + QStringLiteral(" Layer ") +
                QString::number(info.Layer);
    l.bitrate = QStringLiteral("Bitrate: ") + kbitText(info.Bitrate, locale) + QStringLiteral("kbit") +
                (info.IsVBR ? QStringLiteral(" (VBR)") : QStringLiteral(" (CBR)"));
    l.frequency = QString::number(info.SamplingRate) + QStringLiteral(" - ") + QString::number(info.Channels) +
                  QStringLiteral(" Ch (") + QString::fromStdString(NomeModoCanali(info.ChannelMode)) +
                  QLatin1Char(')');
    // Kilobytes round halves away from zero (std::round), unlike the bitrate rules: 1536 bytes is
    // 1.5 and shows as 2.
    const auto kilobytes = static_cast<qlonglong>(std::round(static_cast<double>(fileSize) / 1024.0));
    l.duration = FormattaSecondi(info.DurationSeconds) + QStringLiteral("  ") + locale.toString(kilobytes) +
                 QStringLiteral(" Kb");
    return l;
}

Mp3Reading readChosenMp3(const QString& path, Mp3AcceptanceRule rule, InfoLinesShown shown, const QLocale& locale)
{
    Mp3Reading r;
    const QString file = resolveNoCase(path);
    // The resolved path serves both the read and the size below. QFile::encodeName gives the bytes
    // the file system expects for the name.
    const Mp3InfoRecord info = LeggiInfoMp3(QFile::encodeName(file).toStdString());
    r.validHeader = info.Valid;
    // A file that is invalid or not Layer 3 returns with accepted and showLines false. validHeader
    // still tells a readable Layer 1 or 2 file from an unreadable one.
    if (!info.Valid || info.Layer != 3)
        return r;
    r.accepted = rule(info);
    // With AnyLayer3 a refused Layer 3 file still gets lines: an MPEG 2 file at 22050 Hz fails the
    // inputs' rule yet shows them.
    r.showLines = r.accepted || shown == InfoLinesShown::AnyLayer3;
    if (r.showLines)
        r.lines = mp3InfoLines(info, QFileInfo(file).size(), locale);
    return r;
}
