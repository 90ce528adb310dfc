/*
 * Finds files and folders regardless of letter case, lists folder entries straight from readdir,
 * reports names that do not survive the file-name encoding, matches wildcard patterns and compares
 * files byte for byte. resolveNoCase walks a path part by part, keeps each part that exists as
 * spelt and otherwise takes findEntryNoCase's pick, the lowest of the matching spellings, so the
 * same spelling wins every time. FolderIndex reads a folder once into a map from lowered names to
 * sorted spellings and keeps that same lowest-first rule without listing the folder again.
 */
#include "shell/FileLookup.h"
#include "shell/PathFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// Of several spellings (a case-sensitive folder may hold two), always the same one.
QString findEntryNoCase(const QString& folder, const QString& name)
{
    QString found;
    // An empty folder is listed as the root. Plain QString comparison ranks by code unit, so of
    // "Abc" and "abc" the first is taken.
    for (const QString& e : folderEntryNames(folder.isEmpty() ? QStringLiteral("/") : folder))
        if (e.compare(name, Qt::CaseInsensitive) == 0 && (found.isEmpty() || e < found))
            found = e;
    return found;
}

} // namespace

QStringList folderEntryNames(const QString& folder, bool filesOnly)
{
    QStringList names;
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    // A folder that cannot be opened gives an empty list, the same as an empty folder; entries
    // come in readdir's order, unsorted.
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        if (filesOnly) {
            bool isFolder = entry->d_type == DT_DIR;
            // Some file systems leave d_type unknown; lstat then decides, so a symbolic link to a
            // folder stays in a files-only list, and so does an entry whose lstat fails.
            if (entry->d_type == DT_UNKNOWN) {
                struct stat st {};
                isFolder = ::lstat((path + '/' + n).constData(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            if (isFolder)
                continue;
        }
        names << QFile::decodeName(n);
    }
    ::closedir(dir);
    return names;
}

QStringList undecodableEntries(const QString& folder, bool recurse)
{
    QStringList found;
    // Folders to list, each with its path relative to `folder` ("" for itself).
    QList<QPair<QByteArray, QString>> pending{{QFile::encodeName(folder), QString()}};
    while (!pending.isEmpty()) {
        const auto [path, relative] = pending.takeFirst();
        DIR* dir = ::opendir(path.constData());
        if (!dir)
            continue;
        const QString prefix = relative.isEmpty() ? QString() : relative + QLatin1Char('/');
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            const QString decoded = QFile::decodeName(name);
            // A name whose bytes change after decoding and re-encoding is reported with its
            // decoded text and, even when it is a folder, not listed further.
            if (QFile::encodeName(decoded) != name) {
                found << prefix + decoded;
                continue;
            }
            if (!recurse)
                continue;
            bool isFolder = entry->d_type == DT_DIR;
            // lstat and DT_LNK keep symbolic links out of the recursion, so a link to a parent
            // folder cannot loop.
            if (entry->d_type == DT_UNKNOWN) {
                struct stat st {};
                isFolder = ::lstat((path + '/' + name).constData(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            if (isFolder)
                pending.append({path + '/' + name, prefix + decoded});
        }
        ::closedir(dir);
    }
    found.sort();
    return found;
}

QString resolveNoCase(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    // An absolute path starts the walk at the separator, a relative one empty and looked up in
    // ".". Example: with "/m/Card/music" on disk, "/m/Card/MUSIC/a.mp3" fails at "MUSIC", which
    // becomes "music".
    QString current = path.startsWith(kSep) ? QString(kSep) : QString();
    for (const QString& part : path.split(kSep, Qt::SkipEmptyParts)) {
        const QString prefix = current.isEmpty() ? QString() : AggiungiBackslash(current);
        QString next = prefix + part;
        if (!QFileInfo::exists(next)) {
            const QString found = findEntryNoCase(current.isEmpty() ? QStringLiteral(".") : current, part);
            if (found.isEmpty())
                return path;
            next = prefix + found;
        }
        current = next;
    }
    return path.endsWith(kSep) ? AggiungiBackslash(current) : current;
}

bool existsNoCase(const QString& path) { return QFileInfo::exists(resolveNoCase(path)); }

bool isPresentButNoFile(const QString& path)
{
    const QFileInfo info(path);
    // True for a folder, device or other entry that is not a regular file; a missing path or an
    // empty one gives false.
    return !path.isEmpty() && info.exists() && !info.isFile();
}
bool fileExistsNoCase(const QString& path) { return QFileInfo(resolveNoCase(path)).isFile(); }
bool folderExistsNoCase(const QString& path) { return QFileInfo(resolveNoCase(path)).isDir(); }

QStringList listMatching(const QString& folder, const QString& pattern, bool filesOnly)
{
    const QDir dir(resolveNoCase(folder));
    QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (!filesOnly)
        filters |= QDir::Dirs;
    // "*.*" and "*" take every entry, so "*.*" also takes a name with no dot such as "README".
    const bool all = pattern == QLatin1String("*.*") || pattern == QLatin1String("*");
    const QRegularExpression re(
        QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion),
        QRegularExpression::CaseInsensitiveOption);
    // The whole name must match: "*.mp3" takes "a.mp3" but not "a.mp3.bak".
    const QRegularExpression anchored(QRegularExpression::anchoredPattern(re.pattern()), re.patternOptions());
    QStringList out;
    for (const QString& e : dir.entryList(filters, QDir::Name | QDir::IgnoreCase))
        if (all || anchored.match(e).hasMatch())
            out << e;
    return out;
}

bool sameFileBytes(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    constexpr qint64 kChunk = 1 << 20;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(kChunk);
        // An empty read before the end counts as a difference; two empty files compare equal
        // without a read.
        if (x.isEmpty() || x != fb.read(kChunk))
            return false;
    }
    return true;
}

FolderIndex::FolderIndex(const QString& folder) : m_folder(AggiungiBackslash(folder))
{
    for (const QString& name : folderEntryNames(folder))
        m_names[name.toLower()].append(name);
    // Sorting makes first() the lowest spelling, the same one findEntryNoCase picks.
    for (QStringList& spelt : m_names)
        if (spelt.size() > 1)
            spelt.sort();
}

QString FolderIndex::entry(const QString& name) const
{
    const auto it = m_names.constFind(name.toLower());
    if (it == m_names.cend())
        return QString();
    // The exact spelling is preferred: with "Track.mp3" and "track.mp3" present, "track.mp3" gives
    // itself and "TRACK.MP3" gives "Track.mp3".
    return it->contains(name) ? name : it->first();
}

QString FolderIndex::path(const QString& name) const
{
    const QString spelt = entry(name);
    // A name the index lacks is appended as given, so the path can still be used to create it.
    return m_folder + (spelt.isEmpty() ? name : spelt);
}

// The file system is asked again, so an entry removed since the index was built, or a folder,
// gives false.
bool FolderIndex::hasFile(const QString& name) const { return contains(name) && QFileInfo(path(name)).isFile(); }

QStringList FolderIndex::spellings(const QString& name) const
{
    QStringList spelt = m_names.value(name.toLower());
    const QString first = entry(name);
    // The spelling entry() picks leads the list; an unknown name gives an empty list.
    if (spelt.size() > 1 && spelt.removeOne(first))
        spelt.prepend(first);
    return spelt;
}
