#pragma once
#include "shell/Result.h"

#include <QList>
#include <QString>
#include <functional>

// Copies files the way the program's long operations need it: one destination
// per source, destination folders created, existing files replaced without a
// question, never a file onto itself. A source is the file (or folder) of
// exactly that name, whatever characters it holds: "?", "*" and "[" are
// ordinary characters in a Linux name ("Who Are You?.mp3"). Only a pair that
// says so is a pattern ("*.*", "*.mp3"): it copies every matching entry of its
// folder into the destination folder under its own name; folders among them
// are copied with everything inside, without following symbolic links.

struct CopyPair {
    QString source;
    QString destination;
    // The source's file name is a wildcard pattern (any letter case), and the
    // destination the folder that receives what it matches.
    bool pattern = false;
    bool operator==(const CopyPair&) const = default;
};

struct CopyProgress {
    int fileNumber = 0;  // 1-based number of the file being copied; 0 before the first
    int fileCount = 0;
    qint64 bytesDone = 0; // over the whole operation
    qint64 bytesTotal = 0;
    QString source;       // the file being copied
    QString destination;
};

// Called before the first file and after every block; return false to stop.
using CopyProgressFn = std::function<bool(const CopyProgress&)>;

// When each copied file reaches the device.
enum class CopyFlush {
    // Each file is flushed (fsync) before it takes its name: a crash never
    // leaves a named file without its data.
    EachFile,
    // The device starts writing as the copy goes (every few MiB and at each
    // file's end), so progress follows the device and nothing piles up in
    // memory, but nothing is waited for: the caller flushes the whole volume
    // when the copy ends (the card write, whose one flush costs far less than
    // a flush per file).
    ByCaller,
    // Each file takes its name as soon as it is written (a file to a free
    // name is written under that name from the start); once the copy ends
    // (also when it is stopped) the file systems that received files are
    // flushed once each (syncfs) and the folders that name them after them,
    // before copyPairs returns. Many small files cost little more than
    // copying them does. A crash before then may leave named copies without
    // their data, and a kill a copy cut short under its name: nothing may
    // point at them until copyPairs has returned, and the caller records the
    // copies beforehand to find them again (the saves' journal, SaveMarker.h).
    Together,
    // As Together, but not flushed: the caller's own later flush of the
    // file system (FileSet's, with flushWholeFileSystems) must come before
    // anything names the copies. The editors' saves flush them with their
    // commit. Writeback is started every few MiB of a large file, not at each
    // file's end: the one flush writes thousands of small files in one run,
    // where starting each on its own costs about as much as copying it.
    Later,
};

// Ok, Cancelled (the callback asked to stop; files already copied stay), or
// Failed with the first failure's message and errno. A file cut short by a
// stop or a failure is removed; the file it was to replace stays as it was.
// With CopyFlush::Together a failed flush fails the whole copy: the files it
// placed may not be on the disk.
OpResult copyPairs(const QList<CopyPair>& pairs, const CopyProgressFn& progress = {},
                   CopyFlush flush = CopyFlush::EachFile);

// The same for pairs whose sources the caller has just looked at: regular
// files of the sizes `sourceSizes` holds (one a pair), not looked at again
// before the copy opens them.
OpResult copyPairs(const QList<CopyPair>& pairs, const QList<qint64>& sourceSizes, const CopyProgressFn& progress,
                   CopyFlush flush);

// The two "|"-separated lists of older callers paired by position. A leading
// "|" is dropped from both texts, also in the caller's variables. Fails when
// the lists differ in length. Every source is a name, never a pattern.
OpResult pairsFromLists(QString& sources, QString& destinations, QList<CopyPair>* pairs);

// Tests make a copy fail: the hook gets the destination and the bytes written
// so far before every write, copy_file_range or sendfile into the
// destination's temporary file and returns an errno value to fail that call
// with (0 lets the copy go on), as a system-call hook (shell/SystemCalls.h)
// of its own; an empty function removes it.
void setCopyFaultForTests(std::function<int(const QString& destination, qint64 written)> hook);
