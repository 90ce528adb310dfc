#pragma once
#include <QHash>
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
// True when something that is no regular file is at `path` (reached through
// links): a folder, a device, a pipe. Such a thing is there, so it is not
// missing, but it holds no file to read. Nothing is opened to tell.
bool isPresentButNoFile(const QString& path);
bool folderExistsNoCase(const QString& path);
// The names in `folder` but "." and "..", unsorted, read straight from the
// folder: for looks through project folders of thousands of files. With
// `filesOnly` folders are left out (links are taken as they are).
QStringList folderEntryNames(const QString& folder, bool filesOnly = false);
// The entries of `folder` whose names are not valid UTF-8, and with
// `recurse` those of its sub-folders (not through links): no path here can
// spell them, and Qt's listings pass over them without a word. Each as a path
// relative to `folder`, what cannot be read shown as U+FFFD; sorted.
QStringList undecodableEntries(const QString& folder, bool recurse);
// Names of the entries of `folder` matching a wildcard pattern ("*.mp3", "*.*")
// without regard to case, sorted by name. filesOnly skips folders.
QStringList listMatching(const QString& folder, const QString& pattern, bool filesOnly = true);

// True when `a` and `b` are readable files holding the same bytes.
bool sameFileBytes(const QString& a, const QString& b);

// The entries of one folder by their name without regard to case, listed once:
// for work that looks up many names in one folder (a save's gathering, a card
// plan), where a lookup per name would list the folder again each time. Every
// spelling is kept: a Linux folder may hold song.mp3 and Song.mp3, two files,
// and a name finds the entry spelt exactly like it before any other.
class FolderIndex {
public:
    FolderIndex() = default;
    explicit FolderIndex(const QString& folder);
    // The folder with its trailing separator.
    const QString& folder() const { return m_folder; }
    // `name` when the folder holds an entry spelt so; else the entry spelt
    // like it in other letters (of several, always the same one, as
    // resolveNoCase finds it); "" when there is none.
    QString entry(const QString& name) const;
    // The path of entry(name), or of `name` itself when there is none.
    QString path(const QString& name) const;
    // True when an entry is spelt like `name` in any letter case.
    bool contains(const QString& name) const { return m_names.contains(name.toLower()); }
    // True when entry(name) is a regular file (reached through links).
    bool hasFile(const QString& name) const;
    // Every entry spelt like `name` in any letter case, entry(name) first.
    QStringList spellings(const QString& name) const;

private:
    QString m_folder;
    QHash<QString, QStringList> m_names; // lower case -> every spelling, sorted
};
