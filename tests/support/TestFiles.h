#pragma once
// File helpers for every kind of test, the plain ones included, and for the
// benchmarks.
#include <QByteArray>
#include <QFile>
#include <QString>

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
