#include "projects/PlayerConfigHandOff.h"

RegistroPlayerConfig& registroPlayerConfig()
{
    static RegistroPlayerConfig r;
    return r;
}

void impostaFunzionePlayerConfig(int16_t funzione) { registroPlayerConfig().Funzione = funzione; }

void mostraPlayerConfig() { ++registroPlayerConfig().mostrato; }
