#pragma once
#include <QString>

// Appends "HH:mm:ss text" to the day's log file Logs/YYYYMMdd.log in the program folder.
void ScriviLog(const QString& text);
QString logFolder();
