#pragma once
#include <QString>
#include <QStringList>

// File names compare without regard to case: a card formatted elsewhere may hold
// CONFIG.TXT where the program writes Config.txt.

// The existing path whose components match `path` without regard to case; the
// path itself when it exists as written or when nothing matches.
QString resolveNoCase(const QString& path);
// True when a file or folder matching `path` without regard to case exists.
bool existsNoCase(const QString& path);
bool fileExistsNoCase(const QString& path);
bool folderExistsNoCase(const QString& path);
// Names of the entries of `folder` matching a wildcard pattern ("*.mp3", "*.*")
// without regard to case, sorted by name. filesOnly skips folders.
QStringList listMatching(const QString& folder, const QString& pattern, bool filesOnly = true);

// True when `a` and `b` are readable files holding the same bytes.
bool sameFileBytes(const QString& a, const QString& b);
