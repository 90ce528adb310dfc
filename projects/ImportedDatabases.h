#pragma once
#include "shell/Result.h"

#include <QString>

// A database from a memory card is data, never code: its rows are taken, not
// its schema. The import makes each of the project's databases afresh from
// the template source.mdb and copies into it the card database's rows, the
// known columns of List and HEAD only, each with its ID (a spot names its
// segment by it) and each value as the column holds it (a whole number, a
// text) or Null. Triggers, views, checks, defaults, extra tables or columns of
// the card's database do not come along.

struct RebuiltDatabase {
    // The card's database cannot be read as one of ours (another program's
    // file, damaged, a view in place of a table) or its rows do not fit ours:
    // it is not taken, and `result` says why, naming the card's file.
    bool refused = false;
    OpResult result;
};

// Makes `target` from the template with the rows of `source`, a copy of the
// card's database `cardFile` (read from a copy of the file alone: a journal
// beside it on the card is no part of its data, and nothing is written to the
// card). A refusal names `cardFile`. A failure to make `target` (a full disk)
// is a failure that is not `refused`; `target` is then removed.
RebuiltDatabase rebuildDatabaseFrom(const QString& source, const QString& target, const QString& cardFile);
