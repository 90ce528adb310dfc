#pragma once
#include "playerconfig/card/CardVolume.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// What a card write will do, worked out and checked before anything is
// written: the files each stage copies into the card root (flat, no
// sub-folders), the card files it deletes, and whether every source is there,
// every card name is a name the card can hold and the card has room. It reads
// the project folder and its databases (read only) and lists the card root;
// it writes nothing anywhere.

struct CardWriteInput {
    QString projectFolder; // the open project
    QString cardRoot;      // the card's root folder
    QString programFolder; // where Analyzer.mp3 lies
    int16_t playerType = 0;  // with the mode, the playlist and schedule numbers the project's kind allows
    int16_t playerMode = 0;
    bool analyzerOn = false; // the project's Analyzer option
    bool inputsUsed = false; // the project gives an MP3 file to each input combination
};

struct CardFile {
    QString source;         // full path
    QString destination;    // full path in the card root
    qint64 size = 0;        // of the source
    qint64 replacedSize = 0; // of the card file it replaces; 0 for a new one
};

// The stages of the write, in order, with the progress position and the
// language key of the text the progress window shows for each.
struct CardStage {
    int position = 0;
    QString textKey;
    QStringList deletions; // card files deleted at the start of the stage
    QList<CardFile> files;
};

struct CardPlanProblem {
    enum class Kind {
        None,
        MissingSource,      // subject: the file's whole path; inputCombination: an input row's combination
        NotMp3,             // subject: a row's file that is no MP3 audio file (or a folder, a device...)
        UnusableName,       // subject: a row's file name that names no file; file: the row's card name
        SharedCardName,     // subject and file: two different files a card name would both take
        BadListNumber,      // subject: the playlist number; file: the row's file
        BadScheduleNumber,  // subject: the schedule number; file: the row's file
        BadSpotSlot,        // subject: a spot's slot outside a segment's 1-8; file: the row's file
        BadCardName,        // subject: the card name; file: whose card name it is
        BadFileName,        // subject: a project file (list, report...) whose name the card cannot hold
        CaseTwinFileNames,  // subject and file: two project files whose names differ only in letter case
        UnreadableDatabase, // subject: the database's own message
        NoRoom,             // needed / available in bytes
    };
    Kind kind = Kind::None;
    QString subject;
    QString file;
    qint64 needed = 0;
    qint64 available = 0;
    qint64 inputCombination = 0; // the input combination whose file is missing; 0 for other rows
    // The entry a problem of a row concerns, with its database, as the notice
    // names it ("playlist 1, position 4 in .../playlist.mdb"); "" for others.
    QString row = QString();
};

struct CardPlan {
    QString cardRoot;
    QList<CardStage> stages; // databases, parameter files, lists, reports, then the MP3 files in three passes
    int fileCount = 0;
    qint64 roomNeeded = 0; // the most the card holds more than now at any moment of the write
    CardPlanProblem problem;
    bool ok() const { return problem.kind == CardPlanProblem::Kind::None; }
};

// The plan for `input` on a card with `space`. A plan with a problem must not
// be executed; the problem names the first thing found wrong.
CardPlan buildCardPlan(const CardWriteInput& input, const CardSpace& space);

// True when `name` can be a file of the card root: not empty, no separator,
// not "." or "..", nothing a FAT card or Windows refuses.
bool isPlainCardName(const QString& name);
