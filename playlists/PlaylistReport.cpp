/*
 * Builds the playlist report's HTML lines and writes them. readPlaylistReportRows picks the rows
 * by export kind, and playlistReportLines turns the ordered rows into a title, a heading at each
 * change of playlist number, and escaped file names. CreaReportPlaylist chains the two and hands
 * the lines to writeReportIn. The headings follow the same kind: one fixed heading for single
 * lists, or one naming each playlist's .m3u file.
 */
#include "playlists/PlaylistReport.h"

#include "shell/Language.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/report/HtmlEscape.h"
#include "shell/report/HtmlReport.h"

namespace {

QString heading(const PlaylistRow& row, const PlaylistExportKind& kind)
{
    QString text;
    // The single-list kinds use one fixed heading whatever the row's playlist.
    if (!kind.m3uPerPlaylist) {
        text = htmlEscape(LeggiStringaLingua("0050018"));
    } else {
        const QString word = htmlEscape(LeggiStringaLingua("0050033"));
        if (kind.playerMode == PlayerMode::NamedPlaylists) {
            // row.name is filled only by readNamedPlaylistRows, which readPlaylistReportRows uses
            // in exactly this mode.
            text = word + QLatin1Char(' ') + htmlEscape(row.name) + QStringLiteral(".m3u");
        } else {
            // Playlists are named by number, so playlist 3 gives "<word> 3.m3u".
            const QString number = QString::number(row.playlist);
            text = word + QLatin1Char(' ') + number + QStringLiteral(".m3u");
            if (kind.playerMode == PlayerMode::PlaylistsByWeekday) // the playlists of the week: the day's name
                text += QStringLiteral(" - ") + htmlEscape(LeggiStringaLingua(languageKey(14, row.playlist)));
        }
    }
    return QStringLiteral("<B><FONT COLOR='Blue'>") + text + QStringLiteral("</FONT></B><BR>");
}

} // namespace

OpResult readPlaylistReportRows(ProjectDatabase& db, const PlaylistExportKind& kind, QList<PlaylistRow>* rows)
{
    if (!kind.m3uPerPlaylist)
        return readPlaylistRows(db, kind.currentPlaylist, rows);
    if (kind.playerMode == PlayerMode::NamedPlaylists)
        return readNamedPlaylistRows(db, rows);
    return readAllPlaylistRows(db, rows);
}

QStringList playlistReportLines(const QList<PlaylistRow>& rows, const PlaylistExportKind& kind,
                                const QString& reportName)
{
    QStringList lines;
    lines << QStringLiteral("<CENTER><P><B><FONT COLOR='Blue'><FONT SIZE=+2>") + htmlEscape(reportName) +
                 QStringLiteral("</FONT></FONT></FONT></B></P></CENTER>");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A heading goes before row 0 and wherever the number differs from the previous row's, so
        // playlists 1,1,2 get headings before rows 0 and 2. This relies on the readers' ORDER BY
        // keeping each playlist's rows together.
        if (i == 0 || rows[i].playlist != rows[i - 1].playlist)
            lines << QStringLiteral("<BR>") << heading(rows[i], kind);
        lines << htmlEscape(rows[i].fileName) + QStringLiteral("<BR>");
    }
    return lines;
}

OpResult CreaReportPlaylist(ProjectDatabase& db, const QString& projectFolder, const PlaylistExportKind& kind,
                            const QString& reportName)
{
    QList<PlaylistRow> rows;
    // A failed read returns before anything is written; an empty but successful read still writes
    // the title-only page.
    if (OpResult r = readPlaylistReportRows(db, kind, &rows); !r)
        return r;
    return writeReportIn(projectFolder, reportName, playlistReportLines(rows, kind, reportName));
}
