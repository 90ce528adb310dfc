#include "projects/PlayerConfigHandOff.h"
#include "shell/windows/AppHooks.h"

RegistroPlayerConfig& registroPlayerConfig()
{
    static RegistroPlayerConfig r;
    return r;
}

void impostaFunzionePlayerConfig(int16_t funzione) { registroPlayerConfig().Funzione = funzione; }

void mostraPlayerConfig()
{
    ++registroPlayerConfig().mostrato;
    // Until the configuration window exists the user goes back to the main
    // menu, so the program never ends or keeps running without a window.
    showMainMenu();
}
