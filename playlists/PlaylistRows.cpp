/*
 * Reads entries of the List table into PlaylistRow values through one shared reader. The three
 * queries differ only in filter, join and order. RinumeraPosizioni reads every row in stored
 * order, computes positions 1..n per playlist, and writes only the rows that differ, in one
 * executeForEach call.
 */
#include "playlists/PlaylistRows.h"

#include "projects/ProjectDatabase.h"
#include "projects/RowSet.h"

namespace {

OpResult readRows(ProjectDatabase& db, const QString& select, const QVariantList& values, QList<PlaylistRow>* out)
{
    // The output is cleared first, so a failed open leaves an empty list rather than stale rows.
    out->clear();
    RowSet rows;
    if (OpResult r = rows.open(db, select, values); !r)
        return r;
    // Columns are found by name so the same mapping serves the join's qualified columns. Only the
    // named query selects Descript, and the name < 0 check below leaves name empty otherwise.
    const int id = rows.columnIndex(QStringLiteral("ID"));
    const int playlist = rows.columnIndex(QStringLiteral("NPlaylist"));
    const int pos = rows.columnIndex(QStringLiteral("Pos"));
    const int fileName = rows.columnIndex(QStringLiteral("FileName"));
    const int filePath = rows.columnIndex(QStringLiteral("FilePath"));
    const int name = rows.columnIndex(QStringLiteral("Descript"));
    out->reserve(rows.rowCount());
    for (int i = 0; i < rows.rowCount(); ++i) {
        // The brace order follows PlaylistRow's fields: id, playlist, pos, fileName, filePath,
        // name.
        out->append({rows.value(i, id).toLongLong(), rows.value(i, playlist).toLongLong(), rows.value(i, pos).toInt(),
                     rows.value(i, fileName).toString(), rows.value(i, filePath).toString(),
                     name < 0 ? QString() : rows.value(i, name).toString()});
    }
    return OpResult::ok();
}

} // namespace

OpResult readAllPlaylistRows(ProjectDatabase& db, QList<PlaylistRow>* rows)
{
    // ID as the last key gives rows that share a Pos a fixed order, which RinumeraPosizioni keeps.
    return readRows(db,
                    QStringLiteral("SELECT [ID],[NPlaylist],[Pos],[FileName],[FilePath] FROM [List] "
                                   "ORDER BY [NPlaylist],[Pos],[ID]"),
                    {}, rows);
}

OpResult readPlaylistRows(ProjectDatabase& db, int playlist, QList<PlaylistRow>* rows)
{
    return readRows(db,
                    QStringLiteral("SELECT [ID],[NPlaylist],[Pos],[FileName],[FilePath] FROM [List] "
                                   "WHERE [NPlaylist]=? ORDER BY [Pos],[ID]"),
                    {playlist}, rows);
}

OpResult readNamedPlaylistRows(ProjectDatabase& db, QList<PlaylistRow>* rows)
{
    // The INNER JOIN drops entries whose number no HEAD row names. Ordering by NPlaylist after
    // Descript keeps two playlists of one name apart.
    return readRows(db,
                    QStringLiteral("SELECT [List].[ID],[List].[NPlaylist],[List].[Pos],[List].[FileName],"
                                   "[List].[FilePath],[HEAD].[Descript] FROM [List] "
                                   "INNER JOIN [HEAD] ON [HEAD].[NScheduler]=[List].[NPlaylist] "
                                   "ORDER BY [HEAD].[Descript],[List].[NPlaylist],[List].[Pos],[List].[ID]"),
                    {}, rows);
}

OpResult RinumeraPosizioni(ProjectDatabase& db)
{
    QList<PlaylistRow> rows;
    if (OpResult r = readAllPlaylistRows(db, &rows); !r)
        return r;
    QList<QVariantList> changes;
    int counter = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The counter restarts at 1 on a new playlist and otherwise counts up. Rows (1, pos 1),
        // (1, pos 3), (2, pos 5) get 1, 2, 1, so only the last two are queued as {2,id} and
        // {1,id}.
        counter = (i > 0 && rows[i].playlist == rows[i - 1].playlist) ? counter + 1 : 1;
        if (rows[i].pos != counter)
            changes.append({counter, rows[i].id});
    }
    // When every position is already right, no database call is made.
    if (changes.isEmpty())
        return OpResult::ok();
    return db.executeForEach(QStringLiteral("UPDATE [List] SET [Pos]=? WHERE [ID]=?"), changes);
}
