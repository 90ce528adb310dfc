#pragma once
#include <QString>
#include <cstdint>

// The process-wide values through which the windows hand work to each other.
// Everything starts empty, 0 or false and lives until the process ends.
struct ProgramState {
    // settings
    bool UseExternalPlayer = false;
    QString ProjectsDir;
    QString FileLingua;
    bool DebugAbilitato = false;
    // current project
    QString PercorsoProgetto; // without a trailing separator
    QString ProjectName;
    QString PlayerName;
    int16_t PlayerType = 0;
    int16_t PlayerConfig = 0;
    QString PlayerConfigDesc;
    int16_t PlayerMode = 0;
    int16_t Analyzer = 0;
    bool Use485 = false;
    // memory card
    QString PercorsoMemoryCard; // with a trailing separator; "" = no card chosen
    bool AnnullaSelezioneFlash = false;
    // dialog results
    uint8_t RispostaSiNo = 0;
    QString NomePlaylist;
    bool SaveMp3Inputs = false;
    // long operations
    bool AnnullaOperazione = false;
    // start-up and reports
    bool AvvioEseguito = false;
    QString FileReport;
    int16_t NumFileReport = 0;
    bool ReportAperto = false;
};

ProgramState& state();
// Puts every value back to its start value (tests only).
void resetStateForTests();
