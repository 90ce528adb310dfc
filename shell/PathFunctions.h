#pragma once
#include <QString>

// Path and text helpers shared by every window. Paths use the native separator.

inline constexpr QChar kSep = QLatin1Char('/');

// The path with a separator appended unless it already ends with one; "" gives the root.
QString AggiungiBackslash(const QString& path);
// The path without its trailing separators; the root "/" stays as it is.
QString withoutTrailingSeparator(QString path);
// Everything up to and including the last separator; "" when there is none.
QString EstraiPercorso(const QString& path);
// Everything after the last separator; the whole text when there is none.
QString EstraiNomeFile(const QString& path);
// The text before the last "."; "" when there is no ".".
QString TogliEstensione(const QString& fileName);
// The text padded on the left with "0" up to width; longer texts come back unchanged.
QString AggiungiZeriIniziali(const QString& text, int width);
// True when `name` can stand as a file name inside a folder without leaving
// it: not empty, no separator, not "." or "..", no control character. Names
// read from a card, a database or a list file are outside input.
bool isPlainFileName(const QString& name);
// Seconds as "HH.MM.SS" (hours may exceed two digits' worth of a day).
QString FormattaSecondi(int seconds);
