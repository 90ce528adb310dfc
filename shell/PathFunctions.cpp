/*
 * Path and text helpers that work on kSep ('/') alone; none of them touches the file system.
 */
#include "shell/PathFunctions.h"

QString AggiungiBackslash(const QString& path)
{
    if (path.endsWith(kSep))
        return path;
    return path + kSep;
}

QString withoutTrailingSeparator(QString path)
{
    // size() > 1 keeps a lone "/", so the root survives. "//" becomes "/" and "a//" becomes "a".
    while (path.size() > 1 && path.endsWith(kSep))
        path.chop(1);
    return path;
}

QString EstraiPercorso(const QString& path)
{
    const qsizetype i = path.lastIndexOf(kSep);
    // The separator is kept: "a/b/c.mp3" gives "a/b/" and "/x" gives "/".
    return i < 0 ? QString() : path.left(i + 1);
}

QString EstraiNomeFile(const QString& path)
{
    const qsizetype i = path.lastIndexOf(kSep);
    return i < 0 ? path : path.mid(i + 1);
}

QString TogliEstensione(const QString& fileName)
{
    const qsizetype i = fileName.lastIndexOf(QLatin1Char('.'));
    // The cut is at the last '.', so "a.b.mp3" gives "a.b" and ".mp3" gives "".
    return i < 0 ? QString() : fileName.left(i);
}

QString AggiungiZeriIniziali(const QString& text, int width)
{
    if (width <= 0 || text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char('0')) + text;
}

QString FormattaSecondi(int seconds)
{
    // Hours have no cap: 90061 seconds shows as "25.01.01" and 360000 as "100.00.00".
    const int hours = seconds / 3600;
    const int rest = seconds % 3600;
    const auto two = [](int v) { return AggiungiZeriIniziali(QString::number(v), 2); };
    return two(hours) + QLatin1Char('.') + two(rest / 60) + QLatin1Char('.') + two(rest % 60);
}

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == kSep || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}
