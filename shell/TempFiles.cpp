#include "shell/TempFiles.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

QLatin1String kindText(TemporaryKind kind)
{
    switch (kind) {
    case TemporaryKind::Copy: return QLatin1String(".part-");
    case TemporaryKind::Write: return QLatin1String(".tmp-");
    case TemporaryKind::Commit: return QLatin1String(".commit-");
    }
    return QLatin1String(".tmp-");
}

// What a temporary file's name of `kind` beside a file `name` starts with: a
// dot, the name and the kind. A name too long for the six letters after it
// to fit in a file name (NAME_MAX bytes) is shortened, never inside a
// character.
QString temporaryStem(const QString& name, TemporaryKind kind)
{
    QString kept = name;
    const auto fits = [&] {
        return QFile::encodeName(QLatin1Char('.') + kept + kindText(kind)).size() + 6 <= NAME_MAX;
    };
    while (!kept.isEmpty() && !fits()) {
        kept.chop(1);
        if (!kept.isEmpty() && kept.back().isHighSurrogate())
            kept.chop(1);
    }
    return QLatin1Char('.') + kept + kindText(kind);
}

} // namespace

QString temporaryTemplateFor(const QString& finalPath, TemporaryKind kind)
{
    const QFileInfo info(finalPath);
    return AggiungiBackslash(info.absolutePath()) + temporaryStem(info.fileName(), kind) + QStringLiteral("XXXXXX");
}

bool isProgramTemporaryName(const QString& name)
{
    // A Linux name may hold a line end anywhere: the dot takes it too.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\\..+\\.(part|tmp|commit)-[A-Za-z0-9]{6}")),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(name).hasMatch();
}

QList<QByteArray> temporariesIn(const QString& folder)
{
    // Folders of thousands of files: the names are read straight from the
    // folder and only a likely one is decoded.
    QList<QByteArray> names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] == '.' && std::strlen(entry->d_name) > 8 && isProgramTemporaryName(QFile::decodeName(entry->d_name)))
            names << QByteArray(entry->d_name);
    ::closedir(dir);
    return names;
}

void removeTemporariesOf(const QString& finalPath, TemporaryKind kind, QList<QByteArray>* listed)
{
    // Every write looks for its leftovers, in folders of thousands of files:
    // without a list taken earlier, the folder is read once now.
    QList<QByteArray> found;
    if (!listed) {
        found = temporariesIn(QFileInfo(finalPath).absolutePath());
        listed = &found;
    }
    const QFileInfo info(finalPath);
    const QByteArray prefix = QFile::encodeName(temporaryStem(info.fileName(), kind));
    const QByteArray folder = QFile::encodeName(AggiungiBackslash(info.absolutePath()));
    for (qsizetype i = listed->size() - 1; i >= 0; --i) {
        const QByteArray& name = listed->at(i);
        if (name.size() == prefix.size() + 6 && name.startsWith(prefix)) {
            sysUnlink((folder + name).constData());
            listed->removeAt(i);
        }
    }
}

QString finalPathOfTemporary(const QString& path, TemporaryKind kind)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype kindAt = name.size() - 6 - kindText(kind).size();
    if (!isProgramTemporaryName(name) || kindAt < 2 || name.mid(kindAt, kindText(kind).size()) != kindText(kind))
        return {};
    return AggiungiBackslash(info.path()) + name.mid(1, kindAt - 1);
}

OpResult removeProgramTemporaries(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return fileFailure(folder, ENOENT);
    OpResult result;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isProgramTemporaryName(name))
            continue;
        const QString path = AggiungiBackslash(folder) + name;
        if (sysUnlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT && result.isOk())
            result = fileFailure(path, errno);
    }
    return result;
}

QString newProjectFolderPrefix() { return QStringLiteral(".tirk-new-"); }

bool isNewProjectFolderName(const QString& name)
{
    // Anchored at the very end: "$" alone also takes a name ending in a line
    // end, which is a user's name, not ours.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\\.tirk-new-[A-Za-z0-9]{6}")));
    return pattern.match(name).hasMatch();
}

namespace {
const QString kMarkSuffix = QStringLiteral(".mark");
}

bool isNewProjectMarkName(const QString& name)
{
    return name.endsWith(kMarkSuffix) && isNewProjectFolderName(newProjectFolderOfMark(name));
}

QString newProjectMarkOf(const QString& folder) { return withoutTrailingSeparator(folder) + kMarkSuffix; }

QString newProjectFolderOfMark(const QString& mark) { return mark.chopped(kMarkSuffix.size()); }

bool isUnfinishedProjectFolder(const QString& folder)
{
    const QString path = withoutTrailingSeparator(folder);
    struct stat mark {};
    return isNewProjectFolderName(EstraiNomeFile(path)) &&
           ::lstat(QFile::encodeName(newProjectMarkOf(path)).constData(), &mark) == 0 && S_ISREG(mark.st_mode);
}
