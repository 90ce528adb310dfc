#pragma once
#include "shell/Result.h"

#include <QString>

// One key of any INI-style file (settings, Config.cfg, Config.txt), read and
// written the way the profile-string functions do.

// The key's value, or `def` when the value is empty and `def` is not.
// A missing file is created holding "[Config]" after a message; when the
// settings file itself cannot be created the program ends.
QString LeggiIni(const QString& file, const QString& section, const QString& key, const QString& def);

// Writes key=value into the section of an existing file (the key replaced in
// place, a new key appended to its section, a missing section appended).
// Never creates a file. Tells the caller whether the write happened. A name or
// value holding CR or LF is refused (EINVAL) and the file left as it was; a
// Windows-1252 file that cannot hold a character of the new line is
// rewritten in UTF-8 rather than given a "?".
OpResult ScriviIni(const QString& file, const QString& section, const QString& key, const QString& value);

// Reads a file's bytes; false when it cannot be read.
bool readWholeFile(const QString& path, QByteArray* bytes);
