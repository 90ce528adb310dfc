#pragma once
#include <QString>
#include <cstdint>

// Loads [Path] ProjectsDir and [Config] UseExternalPlayer into the program
// state, writing the defaults back when they are missing.
void CaricaImpostazioni();

// "Brenno", "Oska", "Talvo", "Tirk" for types 1 to 4; "" for any other.
QString NomePlayerDaTipo(int16_t playerType);
