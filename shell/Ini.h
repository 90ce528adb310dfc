#pragma once
#include "shell/Result.h"

#include <QList>
#include <QString>

class FileSet;

// One key of any INI-style file (settings, Config.cfg, Config.txt), read and
// written the way the profile-string functions do.

// The key's value, or `def` when the value is empty and `def` is not.
// A missing file is created holding "[Config]" after a message; when the
// settings file itself cannot be created the program ends.
QString LeggiIni(const QString& file, const QString& section, const QString& key, const QString& def);

// Writes key=value into the section of an existing file (the key replaced in
// place, a new key appended to its section, a missing section appended). A
// key that stands more than once in its section keeps its first line, which
// takes the value, and loses the others. Never creates a file. Tells the
// caller whether the write happened. A name or value holding CR or LF is
// refused (EINVAL) and the file left as it was; a Windows-1252 file that
// cannot hold a character of the new line is rewritten in UTF-8 rather than
// given a "?".
OpResult ScriviIni(const QString& file, const QString& section, const QString& key, const QString& value);

// One key=value of a batch.
struct IniEntry {
    QString section;
    QString key;
    QString value;
};

// The keys one after the other as ScriviIni would write them, giving the same
// bytes, but in one whole-file write: the file takes all of them or none.
OpResult writeIniKeys(const QString& file, const QList<IniEntry>& entries);
// The same file added to `files` (FileSet, SafeWrite.h), to reach the disk
// with the other files of one save.
OpResult addIniKeys(FileSet& files, const QString& file, const QList<IniEntry>& entries);

// Reads a file's bytes; false when it cannot be read.
bool readWholeFile(const QString& path, QByteArray* bytes);
