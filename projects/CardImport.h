#pragma once
#include "projects/ProjectCreation.h"
#include "shell/FileCopy.h"
#include "shell/Result.h"

#include <QList>
#include <QString>
#include <functional>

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

// How the import's copy runs: the window passes the copy with its progress
// window; tests and other callers the copy engine itself.
using CopyRunner = std::function<OpResult(const QList<CopyPair>& pairs)>;

// Makes the project folder `name` in the projects folder and copies
// everything in the card root (files and sub-folders) into it. A copy that
// is cancelled or fails removes the new folder with what was copied into it,
// so no truncated project is ever left to open. The name must have passed
// isUsableCardProjectName; nothing is written to the card.
ProjectCreation importCardProject(const QString& cardRoot, const QString& projectsDir, const QString& name,
                                  const CopyRunner& copy = {});
