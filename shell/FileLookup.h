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
// Names of the entries of `folder` matching a wildcard pattern ("*.mp3", "*.*")
// without regard to case, sorted by name. filesOnly skips folders.
QStringList listMatching(const QString& folder, const QString& pattern, bool filesOnly = true);

// True when `a` and `b` are readable files holding the same bytes.
bool sameFileBytes(const QString& a, const QString& b);

// The entries of one folder by their name without regard to case, listed once:
// for work that looks up many names in one folder (a save's gathering, a card
// plan), where a lookup per name would list the folder again each time.
class FolderIndex {
public:
    FolderIndex() = default;
    explicit FolderIndex(const QString& folder);
    // The folder with its trailing separator.
    const QString& folder() const { return m_folder; }
    // The entry's name as spelt in the folder, or "" when there is none.
    QString entry(const QString& name) const { return m_names.value(name.toLower()); }
    // The path of the entry spelt like `name` in any case, or of `name` itself.
    QString path(const QString& name) const;
    bool contains(const QString& name) const { return m_names.contains(name.toLower()); }
    // True when the entry is a regular file (reached through links).
    bool hasFile(const QString& name) const;
    // Entries added or renamed after the listing.
    void add(const QString& name) { m_names.insert(name.toLower(), name); }
    void remove(const QString& name) { m_names.remove(name.toLower()); }

private:
    QString m_folder;
    QHash<QString, QString> m_names; // lower case -> as spelt
};
