#pragma once
#include "shell/Result.h"

#include <QString>

// Names of new project folders. The new-project wizard and the card import's
// name prompt apply the same rules, so they live here once.

// The eight characters refused without a word: \ / : ? " < > |
// (the asterisk is not among them: folderNameError refuses it, with a notice).
bool hasForbiddenCharacter(const QString& name);
// The characters as the name notes show them after their text, the eight and
// the asterisk, since no project or playlist name may hold any of them:
// " \ / : ? " < > | *".
QString forbiddenCharactersText();

// True when a name read from a file (a card's Config.cfg, a project database)
// may become a file name inside the project folder: it passes the name rules
// (at least one character, at most 255, none of the characters above, so no
// separator) and is not "." or "..".
bool isUsableProjectName(const QString& name);

// True when `name` can be a project's name as it stands in Config.cfg: it
// could name the project folder (isUsableProjectName and folderNameError),
// so it never leaves the folder when it names the project's page.
bool isUsableProjectFolderName(const QString& name);
// The refusal of a project whose Config.cfg in `projectFolder` holds a name
// that is not usable: names that file and shows the name shortened.
OpResult refusedProjectName(const QString& projectFolder, const QString& name);

// Whether `name` can name a new project of the projects folder, by the checks
// the wizard, the name prompt and the card import make, in the order the
// windows tell them (the first that fails is the answer).
enum class NewProjectName {
    Usable,
    ForbiddenCharacter, // refused without a message: the note lists the characters
    Empty,              // blanks count as characters, so "   " is not empty
    Dots,               // "." or "..": the projects folder itself or the one above it, never a new folder
    Reserved,           // begins as the hidden folders an import builds in (any letter case)
    FolderExists,       // a folder of that name (any letter case) is in the projects folder
    NotForTheCard,      // a memory card or Windows cannot hold it as a folder name (folderNameError)
};
NewProjectName checkNewProjectName(const QString& name, const QString& projectsDir);

// The folder of a new project: the projects folder and the name.
QString newProjectFolder(const QString& projectsDir, const QString& name);

// 0 when a memory card's file system and Windows can both hold `name` as a
// folder name; otherwise the errno value the creation reports: EINVAL for an
// asterisk, a control character, a trailing blank or dot, or a reserved
// device name (CON, NUL, COM1...); ENAMETOOLONG beyond 255 bytes.
int folderNameError(const QString& name);

// What the windows tell of a name folderNameError refuses: for one too
// long, the disk's limit of 255 bytes and the bytes it takes; else the
// card's rule.
QString nameRefusedText(const QString& name);
