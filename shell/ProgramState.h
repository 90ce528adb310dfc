#pragma once
#include <QString>
#include <cstdint>

// The process-wide values through which the windows hand work to each other,
// grouped by concern: state().settings.ProjectsDir, state().project.PlayerMode,
// state().card.PercorsoMemoryCard, state().answers.RispostaSiNo,
// state().report.FileReport. Everything starts empty, 0 or false and lives
// until the process ends. New logic takes what it needs as parameters rather
// than reading these.
struct ProgramState {
    // The program settings as start-up loaded them.
    struct Settings {
        bool UseExternalPlayer = false;
        QString ProjectsDir; // with or without a trailing separator
        QString FileLingua;  // full path of the language file in use
        bool DebugAbilitato = false;
        bool AvvioEseguito = false; // start-up has run once; later runs ignore the command line
    } settings;

    // The project being worked on.
    struct Project {
        QString PercorsoProgetto; // without a trailing separator
        QString ProjectName;
        QString PlayerName;
        int16_t PlayerType = 0;
        int16_t PlayerConfig = 0;
        QString PlayerConfigDesc;
        int16_t PlayerMode = 0;
        int16_t Analyzer = 0;
        bool Use485 = false;
    } project;

    // The chosen memory card.
    struct Card {
        QString PercorsoMemoryCard; // with a trailing separator; "" = no card chosen
        bool AnnullaSelezioneFlash = false;
    } card;

    // What the user answered in a dialog, and the Cancel of long operations.
    struct Answers {
        uint8_t RispostaSiNo = 0;
        QString NomePlaylist;
        bool SaveMp3Inputs = false;
        bool AnnullaOperazione = false;
    } answers;

    // The HTML report being written.
    struct Report {
        QString FileReport;
        int16_t NumFileReport = 0;
        bool ReportAperto = false;
    } report;
};

ProgramState& state();
// Puts every value back to its start value (tests only).
void resetStateForTests();
