/*
 * Appends timestamped lines to one log file per day under the program folder, and creates the Logs
 * folder when it is needed.
 */
#include "shell/Log.h"
#include "shell/PathFunctions.h"
#include "shell/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString logFolder() { return AggiungiBackslash(programFolder()) + QStringLiteral("Logs"); }

void ScriviLog(const QString& text)
{
    const QString folder = logFolder();
    // If mkdir fails, the open below fails too and the line is dropped without notice.
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    const QDateTime now = QDateTime::currentDateTime();
    QFile f(AggiungiBackslash(folder) + now.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log"));
    if (!f.open(QIODevice::Append))
        return;
    // Each line is written in UTF-8 and ends with CR LF on every platform.
    f.write((now.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + text).toUtf8() + "\r\n");
}
