#pragma once
#include "shell/ProgramState.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Opening an existing project folder: the tests of the folder and the reading
// of its Config.cfg into the program state. Every way of opening a project
// (project list, folder browse, card import) goes through here; the window
// that asked then hands the project to the player configuration window.

struct ProjectLoad {
    enum class Outcome {
        NoFolder, // empty path or no such folder: nothing is said
        Refused,  // missingFile is missing or damaged
        Loaded,   // the program state holds the project
    };
    Outcome outcome = Outcome::NoFolder;
    QString missingFile; // as the message names it: "Config.txt", "config.cfg", "inputcfg.mdb"
    bool loaded() const { return outcome == Outcome::Loaded; }
};

// Tests the folder, reads its identity and tests the inputs database, in that
// order, and stops at the first missing or damaged file. Files a killed
// project save was putting in place take their places first (finishPlacing,
// SaveMarker.h). A project still being
// built (a marked hidden folder, shell/TempFiles' isUnfinishedProjectFolder)
// is no folder to open. PercorsoProgetto is
// set from the folder test on, as given (not trimmed). Before Config.cfg is
// read the identity of the project opened before is cleared; a Config.cfg
// without a numeric PlayerType or PlayerMode is refused as damaged.
ProjectLoad loadProjectIdentity(const QString& folderToLoad);

// The identity the loader reads from the Config.cfg of `folder`, into
// `identity` instead of the program state (for what is made again from a
// saved project); false when the file is missing or names no numeric
// PlayerType or PlayerMode.
bool readProjectIdentity(const QString& folder, ProgramState::Project* identity);

// The loader's message: the texts of "0090018", the file in quotes and
// "0090019", under the title "0090017".
void tellMissingProjectFile(const QString& fileName);

// Whether a project of this kind keeps its MP3 files by logic input, and so
// cannot open without inputcfg.mdb.
bool needsInputsDatabase(int16_t playerType, int16_t playerConfig, int16_t playerMode);

// True when `folder` holds a project: both config.txt and config.cfg (any
// letter case), as the open-project list and the loader test it.
bool holdsProject(const QString& folder);

// The projects of the projects folder: names of its sub-folders that hold
// a project (holdsProject), sorted by name; never one still being built.
QStringList listProjects(const QString& projectsDir);
