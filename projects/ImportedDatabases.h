#pragma once
#include "shell/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A database from a memory card is data, never code: its rows are taken, not
// its schema. The import makes each of the project's databases afresh from
// the template source.mdb and copies into it the card database's rows, the
// known columns of List and HEAD only, each with its ID (a spot names its
// segment by it) and each value as the column holds it (a whole number, a
// text) or Null. Triggers, views, checks, defaults, extra tables or columns of
// the card's database do not come along.
//
// A row whose data no project can use is left out, alone, and named: a
// position or a number that is no whole number, an input combination outside
// 1 to 255, a playlist or schedule number the project's kind does not have, a
// segment whose start is no time of day (with its spots), a spot of no
// segment or in no slot of the eight, a row whose ID another row has. Of
// named playlists, one whose name the name dialog refuses, or that a playlist
// before it holds in other letters or under its number (the card would hold
// their lists as one file), is left out with its entries, and so is an entry
// of no named playlist. The windows could neither show nor remove such a
// row, and the card write would refuse it or put it where no editor reaches.

// A row of a card's database left out, as the notice names it: the database
// and the entry as the user knows it ("playlist.mdb, playlist 1, position
// 3"), and the file it had ("" for a segment).
struct LeftOutRow {
    QString row;
    QString name;
};

// The entry a row of the card's database `database` stands for, as the
// notices name it: "input combination 5", "playlist 1, position 3",
// "schedule 0, segment starting at 08:00, slot 1"; each value as the card
// has it ("?" for none).
QString cardEntryText(const QString& database, const QString& pos, const QString& number, const QString& segmentStart);

// Whether a playlist or schedule number is one of the project's kind.
using NumberOfKind = std::function<bool(qint64 number)>;

struct RebuiltDatabase {
    // The card's database cannot be read as one of ours (another program's
    // file, damaged, a view in place of a table): it is not taken, and
    // `result` says why, naming the card's file.
    bool refused = false;
    OpResult result;
    QList<LeftOutRow> leftOut; // the rows not taken, in the card's order
    // The entries the card's database held (List rows, and the segments or
    // named playlists of HEAD) and how many of them were taken.
    int entries = 0;
    int taken = 0;
    // Named playlists: the names taken and the names left out.
    QStringList playlistNames;
    QStringList leftOutPlaylistNames;
};

// Makes `target` from the template with the rows of `source`, a copy of the
// card's database `cardFile` (read from a copy of the file alone: a journal
// beside it on the card is no part of its data, and nothing is written to the
// card). Which database it is, and so which rows are its entries, goes by the
// file name of `target`; `numberOfKind` says which playlist numbers
// (playlist.mdb) or schedule numbers (scheduler.mdb) the project's kind has
// (every number when not given); with `namedPlaylists` the HEAD rows of
// playlist.mdb are the named playlists. A refusal names `cardFile`. A failure
// to make `target` (a full disk) is a failure that is not `refused`; `target`
// is then removed.
RebuiltDatabase rebuildDatabaseFrom(const QString& source, const QString& target, const QString& cardFile,
                                    const NumberOfKind& numberOfKind = {}, bool namedPlaylists = false);
