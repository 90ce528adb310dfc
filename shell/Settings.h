#pragma once
#include <QString>
#include <cstdint>

// Loads [Path] ProjectsDir and [Config] UseExternalPlayer into the program
// state, writing the defaults back when they are missing.
void CaricaImpostazioni();

// Turns debug logging on when [Config] EnableDebug is "1" and the Logs folder
// exists or can be made.
void InizializzaLog();

// "Brenno", "Oska", "Talvo", "Tirk" for types 1 to 4; "" for any other.
QString NomePlayerDaTipo(int16_t playerType);
