#pragma once
// File helpers for every kind of test, the plain ones included, and for the
// benchmarks.
#include "shell/IniDocument.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

// A project database at `file` made from the built template source.mdb, as
// the wizard makes one (the copy made writable); false when it could not be
// copied.
inline bool copyTemplateDatabase(const QString& file)
{
    if (!QFile::copy(QStringLiteral(TIRK_PROGRAM_DIR "/source.mdb"), file))
        return false;
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// The bytes of a file; "<missing>" when it cannot be read, so a missing file
// never passes for an empty one.
inline QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The keys of a language file's [Strings] section; none when it cannot be read.
inline QSet<QString> languageKeys(const QString& lan)
{
    QFile f(lan);
    QSet<QString> keys;
    if (!f.open(QIODevice::ReadOnly))
        return keys;
    for (const auto& kv : IniDocument::fromBytes(f.readAll()).keys(QStringLiteral("Strings")))
        keys.insert(kv.first);
    return keys;
}

// Every entry of a folder, hidden ones included, sorted by name: shows stray
// temporary files.
inline QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
