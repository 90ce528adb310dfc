#include "playlists/NamedPlaylists.h"

#include "projects/ProjectNameRules.h"
#include "projects/RowSet.h"
#include "shell/Language.h"

namespace {

// The card write deletes every "*_LOCAL_.m3u" of the card in this kind: a
// playlist whose list ended so would be deleted from the card.
const QString kLocalSuffix = QStringLiteral("_LOCAL_");

} // namespace

PlaylistNameCheck checkPlaylistName(const QString& typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return PlaylistNameCheck::Empty;
    if (hasForbiddenCharacter(name))
        return PlaylistNameCheck::ForbiddenChar;
    // "." and ".." name folders, never a list.
    if (name.size() > kMaxPlaylistNameLength || name.endsWith(kLocalSuffix, Qt::CaseInsensitive) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return PlaylistNameCheck::NotForTheCard;
    for (const QChar c : name) {
        if (c == QLatin1Char('*') || c.category() == QChar::Other_Control)
            return PlaylistNameCheck::NotForTheCard;
    }
    return PlaylistNameCheck::Ok;
}

OpResult CaricaElencoPlaylist(ProjectDatabase& db, QList<NamedPlaylist>* playlists)
{
    playlists->clear();
    RowSet rows;
    if (OpResult r = rows.open(db, QStringLiteral("SELECT DISTINCT [Descript],[NScheduler] FROM [HEAD] "
                                                  "ORDER BY [Descript] ASC, [NScheduler] ASC"));
        !r)
        return r;
    for (int row = 0; row < rows.rowCount(); ++row)
        playlists->append({rows.value(row, 0).toString(), int(rows.value(row, 1).toLongLong())});
    return OpResult::ok();
}

int CercaPlaylist(ProjectDatabase& db, const QString& name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return -1;
    // Compared here rather than in SQL: the card's file system folds the case
    // of every letter, SQLite's NOCASE only that of A to Z.
    QList<NamedPlaylist> playlists;
    if (!CaricaElencoPlaylist(db, &playlists))
        return -1;
    for (const NamedPlaylist& p : playlists) {
        if (p.name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return p.number;
    }
    return -1;
}

int ProssimoNumeroPlaylist(ProjectDatabase& db)
{
    QVariant highest;
    if (!db.lookup(QStringLiteral("SELECT MAX([NScheduler]) FROM [HEAD]"), {}, &highest) || !highest.isValid())
        return 1;
    return int(highest.toLongLong()) + 1;
}

OpResult InserisciPlaylist(ProjectDatabase& db, const QString& name, int number)
{
    return db.insertRow(DbTable::Head, {{QStringLiteral("Descript"), name}, {QStringLiteral("NScheduler"), number}});
}

OpResult EliminaPlaylist(ProjectDatabase& db, int number)
{
    return db.transaction([&] {
        if (OpResult r = db.execute(QStringLiteral("DELETE FROM [List] WHERE [NPlaylist]=?"), {number}); !r)
            return r;
        return db.execute(QStringLiteral("DELETE FROM [HEAD] WHERE [NScheduler]=?"), {number});
    });
}

OpResult addNamedPlaylist(ProjectDatabase& db, const QString& typed, bool* taken, int* number)
{
    *taken = false;
    *number = 0;
    if (checkPlaylistName(typed) != PlaylistNameCheck::Ok)
        return OpResult::failed(LeggiStringaLingua("9011164"), DbError::Constraint);
    const QString name = typed.trimmed();
    // Looked up and stored in one transaction: no other writer slips a twin in between.
    return db.transaction([&] {
        if (CercaPlaylist(db, name) >= 0) {
            *taken = true;
            return OpResult::ok();
        }
        *number = ProssimoNumeroPlaylist(db);
        return InserisciPlaylist(db, name, *number);
    });
}
