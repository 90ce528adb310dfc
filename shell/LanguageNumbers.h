#pragma once
#include <QLocale>
#include <QString>

// Numbers as the language in use writes them. The language file names the
// locale whose decimal separator and digit grouping its texts go with
// (key 9011039, "it_IT"), so an Italian window shows "4,9 MB" whatever the
// computer's own locale; a language file without it leaves the computer's.
// Numbers written into files (Config.txt, the reports' data) never pass here.

// The locale of the language in use.
QLocale languageLocale();

// A size in bytes as the language writes it, in SI units with one decimal:
// "4.9 MB" in English, "4,9 MB" in Italian.
QString shownDataSize(qint64 bytes);

// `text` with each '.' that stands between two digits written as the
// language's decimal separator: "+0.5 dB" shows as "+0,5 dB" in Italian.
QString shownDecimals(const QString& text);
