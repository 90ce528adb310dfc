#pragma once
#include <QString>

// Appends "HH:mm:ss text" to the day's log file Logs/YYYYMMdd.log in the program folder.
void ScriviLog(const QString& text);
// Turns debug logging on when [Config] EnableDebug is "1" and the Logs folder exists or can be made.
void InizializzaLog();
QString logFolder();
