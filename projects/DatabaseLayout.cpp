/*
 * Turns the shared database layout into concrete values: paths in the project and program folders,
 * the schema's table and column names, and the stored text of a time of day. Nothing here opens a
 * database.
 */
#include "projects/DatabaseLayout.h"

#include "shell/PathFunctions.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"

QString projectDatabasePath(const QString& fileName)
{
    // The folder is read from the shared state on each call, so the path always follows the
    // current project.
    const QString folder = state().project.PercorsoProgetto;
    if (folder.isEmpty())
        return {};
    return AggiungiBackslash(folder) + fileName;
}

QString sourceDatabasePath() { return AggiungiBackslash(programFolder()) + kSourceDatabase; }

QString tableName(DbTable table) { return table == DbTable::List ? QStringLiteral("List") : QStringLiteral("HEAD"); }

const QStringList& tableColumns(DbTable table)
{
    static const QStringList list = {QStringLiteral("ID"),       QStringLiteral("Pos"),
                                      QStringLiteral("FileName"), QStringLiteral("FilePath"),
                                      QStringLiteral("Alias"),    QStringLiteral("NPlaylist"),
                                      QStringLiteral("IDSched")};
    static const QStringList head = {QStringLiteral("ID"), QStringLiteral("NScheduler"), QStringLiteral("Descript"),
                                     QStringLiteral("StartTime")};
    return table == DbTable::List ? list : head;
}

// A linear search without regard to case. It serves as the list of allowed names: for example,
// "filename" gives "FileName", and "Title" gives "", which callers treat as no such column.
QString canonicalColumn(DbTable table, const QString& name)
{
    for (const QString& column : tableColumns(table)) {
        if (column.compare(name, Qt::CaseInsensitive) == 0)
            return column;
    }
    return {};
}

QString startTimeText(const QTime& time)
{
    // Seconds are dropped, and single digits are padded: 9:05:59 gives "09:05".
    return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString();
}

QTime startTimeFromText(const QString& text)
{
    // QTime::fromString accepts single digits for "H"; the stored form is always two.
    if (text.size() != 5 || text.at(2) != QLatin1Char(':'))
        return {};
    // "9:05" (four characters) is already refused above; "25:00" passes the shape check, but
    // fromString then returns an invalid time.
    return QTime::fromString(text, QStringLiteral("HH:mm"));
}
