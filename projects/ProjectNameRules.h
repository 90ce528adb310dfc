#pragma once
#include "shell/Result.h"

#include <QString>

// Names of new project folders. The new-project wizard and the card import's
// name prompt apply the same rules, so they live here once.

// The eight characters refused without a word: \ / : ? " < > |
// (the asterisk is not among them: erroreNomeCartella refuses it, with a notice).
bool contieneCarattereVietato(const QString& nome);
// The characters as the name notes show them after their text, the eight and
// the asterisk, since no project or playlist name may hold any of them:
// " \ / : ? " < > | *".
QString elencoCaratteriVietati();

// True when a name read from a file (a card's Config.cfg, a project database)
// may become a file name inside the project folder: it passes the name rules
// (at least one character, at most 255, none of the characters above, so no
// separator) and is not "." or "..".
bool isUsableProjectName(const QString& nome);

// True when `nome` can be a project's name as it stands in Config.cfg: it
// could name the project folder (isUsableProjectName and erroreNomeCartella),
// so it never leaves the folder when it names the project's page.
bool isUsableProjectFolderName(const QString& nome);
// The refusal of a project whose Config.cfg in `projectFolder` holds a name
// that is not usable: names that file and shows the name shortened.
OpResult refusedProjectName(const QString& projectFolder, const QString& nome);

// The checks before a folder is made, in the order the windows apply them.
enum class VerificaNome {
    Valido,
    CarattereVietato,  // refused without a message: the note lists the characters
    Vuoto,             // blanks count as characters, so "   " is not empty
    CartellaEsistente, // a folder of that name (any letter case) is in the projects folder
};
VerificaNome verificaNomeProgetto(const QString& nome, const QString& projectsDir);

// The folder of a new project: the projects folder and the name.
QString percorsoNuovoProgetto(const QString& projectsDir, const QString& nome);

// 0 when a memory card's file system and Windows can both hold `nome` as a
// folder name; otherwise the errno value the creation reports: EINVAL for an
// asterisk, a control character, a trailing blank or dot, or a reserved
// device name (CON, NUL, COM1...); ENAMETOOLONG beyond 255 bytes.
int erroreNomeCartella(const QString& nome);

// What the windows tell of a name erroreNomeCartella refuses: for one too
// long, the disk's limit of 255 bytes and the bytes it takes; else the
// card's rule.
QString nameRefusedText(const QString& nome);

// Creates the project folder, one level. Refuses a name the card could not
// hold and a name that exists in another letter case, as Windows would.
OpResult creaCartellaProgetto(const QString& percorso);
