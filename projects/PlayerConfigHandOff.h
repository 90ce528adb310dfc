#pragma once
#include <cstdint>

// The one place where a created or opened project is handed to the player
// configuration window frmPlayerConfig. That window is not part of the
// program yet: until it is, the hand-off records what it would have been
// told and shows the main menu again. When frmPlayerConfig arrives, these
// two functions set its public Funzione and show it, and the record goes.

// How the project reached the window (frmPlayerConfig.Funzione).
enum FunzionePlayerConfig : int16_t {
    kProgettoNuovo = 0,   // made by the wizard
    kProgettoDaDisco = 1, // opened from the list or the folder browse
    kProgettoDaCard = 2,  // imported from a memory card
};

// frmPlayerConfig.Funzione := funzione.
void impostaFunzionePlayerConfig(int16_t funzione);
// Shows frmPlayerConfig not modal; its load reads the project from the
// program state and the folder.
void mostraPlayerConfig();

// What the hand-off has been given so far (until frmPlayerConfig exists).
struct RegistroPlayerConfig {
    int16_t Funzione = -1;
    int mostrato = 0; // how many times the window would have been shown
};
RegistroPlayerConfig& registroPlayerConfig();
