#pragma once
#include <QString>
#include <QStringList>
#include <QTime>

// The layout every project database shares: its file names, its two tables
// and their columns, and how a time of day is stored.

// File names, written as the program writes them; existing files are found
// without regard to case (a card may hold PLAYLIST.MDB).
inline const QString kSourceDatabase = QStringLiteral("source.mdb");     // template, in the program folder
inline const QString kInputsDatabase = QStringLiteral("inputcfg.mdb");
inline const QString kPlaylistDatabase = QStringLiteral("playlist.mdb");
inline const QString kSchedulerDatabase = QStringLiteral("scheduler.mdb");
inline const QString kPlaylistWorkingCopy = QStringLiteral("tmpPlaylist.mdb");
inline const QString kSchedulerWorkingCopy = QStringLiteral("tmpScheduler.mdb");

// The project's database `fileName` in the current project folder; "" while no
// project folder is set (an empty folder would mean the root folder).
QString projectDatabasePath(const QString& fileName);
// The template source.mdb in the program folder.
QString sourceDatabasePath();

// The two tables. List: ID, Pos, FileName, FilePath, Alias, NPlaylist, IDSched.
// HEAD: ID, NScheduler, Descript, StartTime. ID is numbered by the database.
// Descript (a playlist name) compares and sorts without regard to case (ASCII
// letters); FileName and FilePath compare exactly, as files do here.
enum class DbTable { List, Head };

QString tableName(DbTable table);                 // "List", "HEAD"
const QStringList& tableColumns(DbTable table);   // ID first, as the schema spells them
// The schema's spelling of a column of `table` ("filename" gives "FileName");
// "" when the table has no such column.
QString canonicalColumn(DbTable table, const QString& name);

// StartTime holds a time of day as zero-padded "HH:MM" text (seconds dropped),
// so segments sort by it as text. An invalid time gives "".
QString startTimeText(const QTime& time);
// The time of a StartTime text; an invalid QTime unless the text is exactly "HH:MM".
QTime startTimeFromText(const QString& text);
