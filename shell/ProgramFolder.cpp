/*
 * Holds the command line and a test override of the program folder; programFolder prefers that
 * override to the executable's folder, and settingsFilePath builds on programFolder.
 */
#include "shell/ProgramFolder.h"
#include "shell/PathFunctions.h"

#include <QCoreApplication>

namespace {
QString g_folderOverride;
QString g_commandLine;
}

QString programFolder()
{
    if (!g_folderOverride.isEmpty())
        return g_folderOverride;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolderForTests(const QString& folder) { g_folderOverride = folder; }

QString settingsFilePath() { return AggiungiBackslash(programFolder()) + QStringLiteral("TirkSoftware.ini"); }

QString commandLine() { return g_commandLine; }
void setCommandLine(const QString& text) { g_commandLine = text; }
