#pragma once
#include "shell/Result.h"

#include <QString>
#include <cstdint>

// Filling a new project folder from the program folder's templates: the
// identity file, the player picture, the parameter template of the player
// mode and the one database the mode needs.

// The database a new project of this player mode gets: inputcfg.mdb (1),
// scheduler.mdb (2), playlist.mdb (any other mode).
QString nomeDatabaseNuovoProgetto(int16_t playerMode);
// "Defaults/4<mode>Config.txt" in the program folder.
QString percorsoModelloConfig(int16_t playerMode);

struct EsitoCreazione {
    enum class Passo { Completato, ConfigCfg, ConfigTxt, Database };
    Passo fallito = Passo::Completato;
    OpResult dettaglio; // the failure's errno and description
    bool ok() const { return fallito == Passo::Completato; }
};

// Fills the folder PercorsoProgetto, which the caller has just created, for
// the project in the program state (PlayerName, PlayerMode...): Analyzer := 0,
// Config.cfg, the picture PlayerName.gif (its failure is ignored), Config.txt
// from the mode's template, then the database copied from source.mdb. Every
// file is written through a temporary file and a rename. When a step fails,
// the files made so far and the folder are removed again, so the name stays
// free for another try.
EsitoCreazione riempiNuovoProgetto();
