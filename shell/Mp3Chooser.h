#pragma once
#include "shell/Mp3Acceptance.h"

#include <QLocale>
#include <QString>
#include <QStringList>

// The screen-free part of the MP3 chooser panel shared by the player
// configuration window and the two editors: what the file list holds, how a
// chosen file is read and judged, and the four information lines.

// The ordinary files of `folder` matching "*.mp3" in any letter case, sorted
// by name without regard to case. Folders and hidden files (names beginning
// with ".", such as the "._x.mp3" companions another system leaves on a card)
// are left out. A missing folder gives an empty list.
QStringList mp3FileNames(const QString& folder);

// The four information lines of a file.
struct Mp3InfoLines {
    QString version;   // "MPEG 1 Layer 3"
    QString bitrate;   // "Bitrate: 128kbit (CBR)", "Bitrate: 59,5kbit (VBR)" in Italian
    QString frequency; // "44100 - 2 Ch (Joint Stereo)"
    QString duration;  // "00.03.45  3,521 Kb"

    friend bool operator==(const Mp3InfoLines&, const Mp3InfoLines&) = default;
};

// The lines for `info` of a file of `fileSize` bytes. Whole numbers carry no
// separators except the size (kilobytes, rounded, with the locale's thousands
// separator); the bitrate is Bitrate / 1000 with up to three decimals, trailing
// zeros dropped, and the locale's decimal separator.
Mp3InfoLines mp3InfoLines(const Mp3InfoRecord& info, qint64 fileSize, const QLocale& locale);

// Which files show their information lines.
enum class InfoLinesShown {
    AcceptedOnly, // the editors: a refused file shows the refusal notice alone
    AnyLayer3,    // the player configuration: every valid Layer 3 file shows them, refused or not
};

// The outcome of reading one chosen file.
struct Mp3Reading {
    bool validHeader = false; // the reader found a usable frame header
    bool accepted = false;    // the rule accepts the file
    bool showLines = false;   // `lines` are to be shown
    Mp3InfoLines lines;
};

// Reads `path` with LeggiInfoMp3 and judges it with `rule`.
Mp3Reading readChosenMp3(const QString& path, Mp3AcceptanceRule rule, InfoLinesShown shown, const QLocale& locale);
