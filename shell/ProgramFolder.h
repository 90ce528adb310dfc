#pragma once
#include <QString>

// The program folder: where the executable and everything it ships with live
// (language files, help, templates, the settings file, the logs).
QString programFolder();
// Tests point the program at a temporary copy; "" goes back to the executable's folder.
void setProgramFolderForTests(const QString& folder);

// Full path of the program settings file.
QString settingsFilePath();

// The command line as the program was started with it (arguments after the
// program name joined by blanks), handed over by main().
QString commandLine();
void setCommandLine(const QString& text);
