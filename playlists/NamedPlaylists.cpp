/*
 * Checks and stores the named playlists of a project database. checkPlaylistName and
 * playlistNameRefusal turn a typed name into a verdict and its message, and the lookups read the
 * HEAD table. addNamedPlaylist chains them: it checks the name, then looks for a twin and numbers
 * and inserts inside one transaction. EliminaPlaylist removes a playlist's List rows and its HEAD
 * rows together.
 */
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
    // The checks run on the trimmed name in this order, and the first that fails is the answer: "
    // " is Empty and "a*" is ForbiddenChar.
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return PlaylistNameCheck::Empty;
    if (hasForbiddenCharacter(name) || name.contains(QLatin1Char('*')))
        return PlaylistNameCheck::ForbiddenChar;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return PlaylistNameCheck::ControlChar;
    }
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return PlaylistNameCheck::FolderName;
    // Letter case is ignored, so "Rock_local_" is refused as well.
    if (name.endsWith(kLocalSuffix, Qt::CaseInsensitive))
        return PlaylistNameCheck::LocalSuffix;
    // Length is counted after trimming, so surrounding blanks never make a name too long.
    if (name.size() > kMaxPlaylistNameLength)
        return PlaylistNameCheck::TooLong;
    return PlaylistNameCheck::Ok;
}

QString playlistNameRefusal(PlaylistNameCheck check)
{
    switch (check) {
    case PlaylistNameCheck::Ok:
        return QString();
    case PlaylistNameCheck::Empty:
        return LeggiStringaLingua("0150005");
    case PlaylistNameCheck::ForbiddenChar:
        return LeggiStringaLingua("0150006") + QLatin1Char('\n') + forbiddenCharactersText();
    case PlaylistNameCheck::ControlChar:
        return LeggiStringaLingua("9011520");
    case PlaylistNameCheck::FolderName:
        return LeggiStringaLingua("9011521");
    case PlaylistNameCheck::LocalSuffix:
        return LeggiStringaLingua("0150008");
    case PlaylistNameCheck::TooLong:
        return LeggiStringaLingua("9011522", {QString::number(kMaxPlaylistNameLength)});
    }
    // This return is reached only by a value outside the enumerators.
    return QString();
}

OpResult CaricaElencoPlaylist(ProjectDatabase& db, QList<NamedPlaylist>* playlists)
{
    // The list is cleared first, so a failed read leaves it empty.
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
    // The function returns -1 alike for a blank name, a failed read and no match.
    if (wanted.isEmpty())
        return -1;
    // Compared here rather than in SQL: the card's file system folds the case
    // of every letter, SQLite's NOCASE only that of A to Z.
    QList<NamedPlaylist> playlists;
    if (!CaricaElencoPlaylist(db, &playlists))
        return -1;
    for (const NamedPlaylist& p : playlists) {
        // Stored names are trimmed too, and the first match in name order wins.
        if (p.name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return p.number;
    }
    return -1;
}

int ProssimoNumeroPlaylist(ProjectDatabase& db)
{
    QVariant highest;
    // A failed lookup or an invalid maximum gives 1; otherwise the result is the highest number
    // plus one, so 7 gives 8 and numbers freed below the highest are not reused.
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
        // The entries are deleted before the head row, both in one transaction.
        if (OpResult r = db.execute(QStringLiteral("DELETE FROM [List] WHERE [NPlaylist]=?"), {number}); !r)
            return r;
        return db.execute(QStringLiteral("DELETE FROM [HEAD] WHERE [NScheduler]=?"), {number});
    });
}

// The outputs are reset first, so a refused name leaves taken false and number 0.
OpResult addNamedPlaylist(ProjectDatabase& db, const QString& typed, bool* taken, int* number)
{
    *taken = false;
    *number = 0;
    if (const PlaylistNameCheck check = checkPlaylistName(typed); check != PlaylistNameCheck::Ok)
        return OpResult::failed(playlistNameRefusal(check), DbError::Constraint);
    const QString name = typed.trimmed();
    // Looked up and stored in one transaction: no other writer slips a twin in between.
    return db.transaction([&] {
        if (CercaPlaylist(db, name) >= 0) {
            *taken = true;
            // A twin is not an error: ok comes back with taken set and nothing inserted.
            return OpResult::ok();
        }
        *number = ProssimoNumeroPlaylist(db);
        return InserisciPlaylist(db, name, *number);
    });
}
