#pragma once
#include "shell/Result.h"

#include <QString>
#include <cstdint>

// Loads [Path] ProjectsDir and [Config] UseExternalPlayer into the program
// state, writing the defaults back when they are missing.
void CaricaImpostazioni();

// Removes the temporary file a settings save killed on its way left beside
// the settings file: nothing would ever finish it, and the settings file
// stays as it was before that save. The program's first start-up step.
void removeSettingsLeftovers();

// Turns debug logging on when [Config] EnableDebug is "1" and the Logs folder
// exists or can be made.
void InizializzaLog();

// "Brenno", "Oska", "Talvo", "Tirk" for types 1 to 4; "" for any other.
QString NomePlayerDaTipo(int16_t playerType);

// A projects folder as the user gave it: usable when, trimmed, it names an
// existing folder (never "", which would make the root the projects folder).
bool isUsableProjectsFolder(const QString& folder);

// Saves what the settings window edits into the settings file: [Path]
// ProjectsDir (with a trailing separator), [Config] UseExternalPlayer ("1" or
// "0") and, unless languageName is "", [Config] LanguageFile = languageName
// & ".lan". One whole-file write: the file takes all of them or none. A
// failure names the settings file.
OpResult saveProgramSettings(const QString& settingsFile, const QString& projectsDir, bool useExternalPlayer,
                             const QString& languageName);
