/*
 * Derives the card file names of playlist entries and finds the files whose names would collide on
 * the card. Both functions work in one pass over the rows, keyed by a hash.
 */
#include "playlists/CardNames.h"

#include "shell/PathFunctions.h"

#include <QPair>

QString playlistCardName(int playlist, int pos)
{
    return QStringLiteral("P%1-%2.mp3")
        .arg(AggiungiZeriIniziali(QString::number(playlist), 2), AggiungiZeriIniziali(QString::number(pos), 3));
}

QHash<qint64, QString> playlistCardNames(const QList<PlaylistRow>& rowsInOrder, bool namedPlaylists)
{
    QHash<qint64, QString> names;
    names.reserve(rowsInOrder.size());
    // The key is the exact FileName and FilePath. Rows at 1/1 and 2/3 naming one file both get
    // P01-001.mp3, while the same name in another folder gets its own card name.
    QHash<QPair<QString, QString>, QString> byFile;
    for (const PlaylistRow& row : rowsInOrder) {
        if (namedPlaylists) {
            names.insert(row.id, row.fileName);
            continue;
        }
        auto it = byFile.constFind({row.fileName, row.filePath});
        if (it == byFile.cend())
            it = byFile.insert({row.fileName, row.filePath}, playlistCardName(row.playlist, row.pos));
        names.insert(row.id, *it);
    }
    return names;
}

QList<QStringList> filesSharingACardName(const QList<PlaylistRow>& rows)
{
    QHash<QString, int> groupOf; // card name folded to lower case -> index in groups
    QList<QStringList> groups;
    for (const PlaylistRow& row : rows) {
        const QString path = AggiungiBackslash(row.filePath) + row.fileName;
        // Rows are grouped by FileName alone with letter case folded, so x.mp3 in one folder and
        // X.MP3 in another share a group; a full path already in its group is not listed again.
        const QString key = row.fileName.toLower();
        auto it = groupOf.constFind(key);
        if (it == groupOf.cend()) {
            groupOf.insert(key, int(groups.size()));
            groups.append({path});
        } else if (!groups[*it].contains(path)) {
            groups[*it].append(path);
        }
    }
    QList<QStringList> shared;
    // Only names reached by two or more different paths come back.
    for (const QStringList& g : std::as_const(groups))
        if (g.size() > 1)
            shared.append(g);
    return shared;
}
