/*
 * Turns a TXT or M3U list into files to add. The bytes are decoded and split into candidate lines,
 * and each line is resolved against the list's folder with letter case ignored. Only lines that
 * name an existing regular file become entries, split into folder and file name.
 */
#include "playlists/PlaylistImport.h"

#include "shell/FileLookup.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"
#include "shell/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>

namespace {

// The file a line names, or "" when there is none.
QString existingFile(const QString& listFolder, const QString& line)
{
    const QString path = QDir::isAbsolutePath(line) ? line : AggiungiBackslash(listFolder) + line;
    // cleanPath removes "." and ".." parts before the case-insensitive lookup resolves the real
    // name.
    const QString real = resolveNoCase(QDir::cleanPath(path));
    return QFileInfo(real).isFile() ? real : QString();
}

} // namespace

QStringList importListLines(const QByteArray& bytes)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList lines;
    for (const QString& raw : decodeFile(bytes).split(lineEnd)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("#EXT")))
            continue;
        lines << line;
    }
    return lines;
}

OpResult importCandidates(const QString& listFile, QList<FileToAdd>* files)
{
    files->clear();
    QFile list(listFile);
    // A missing list reports ENOENT. Any other open failure reports EACCES with Qt's message.
    if (!QFileInfo(listFile).isFile())
        return OpResult::failed(systemErrorText(ENOENT), ENOENT);
    if (!list.open(QIODevice::ReadOnly))
        return OpResult::failed(list.errorString(), EACCES);
    const QByteArray bytes = list.readAll();
    const QString listFolder = QFileInfo(listFile).absolutePath();
    for (const QString& line : importListLines(bytes)) {
        QString file = existingFile(listFolder, line);
        // Only when the line as written names no file are its backslashes replaced by kSep and the
        // line tried again.
        if (file.isEmpty() && line.contains(QLatin1Char('\\')))
            file = existingFile(listFolder, QString(line).replace(QLatin1Char('\\'), kSep));
        if (!file.isEmpty())
            files->append({EstraiPercorso(file), EstraiNomeFile(file)});
    }
    return OpResult::ok();
}
