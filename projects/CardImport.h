#pragma once
#include "shell/FileCopy.h"
#include "shell/Result.h"

#include <QString>

// The logic of importing a project from a memory card: what the card says
// its project is called, whether that name can name the new project folder,
// and the copy of the card root into that folder. Nothing here writes to the
// card.

struct CardIdentity {
    enum class Kind {
        NoConfigCfg,   // the card root holds no config.cfg (any letter case)
        NoProjectName, // config.cfg names no project
        Found,
    };
    Kind kind = Kind::NoConfigCfg;
    QString projectName;
};

// Reads ProjectName of [CONFIG] in the card root's config.cfg. A missing file
// is not created: the card is only read.
CardIdentity readCardIdentity(const QString& cardRoot);

// True when `name`, read from a card, can name a new folder of the projects
// folder as it stands: the project-name rules pass (no forbidden character,
// not empty, no such folder yet) and a card or Windows could hold it. A name
// such as "../x" or "CON" is not usable: the user is asked for another.
bool isUsableCardProjectName(const QString& name, const QString& projectsDir);

// Copies everything in the card root (files and sub-folders) into
// `projectFolder`, which the import has just created for it. A cancelled or
// failed copy removes that folder with what was copied into it, so no
// truncated project is ever left to open.
OpResult copyCardIntoProject(const QString& cardRoot, const QString& projectFolder,
                             const CopyProgressFn& progress = {});
