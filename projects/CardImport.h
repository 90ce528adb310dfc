#pragma once
#include "projects/CardReadBack.h"
#include "projects/ImportedDatabases.h"
#include "projects/ProjectCreation.h"
#include "shell/FileCopy.h"
#include "shell/Result.h"

#include <QList>
#include <QString>
#include <functional>

// The logic of importing a project from a memory card: what the card says
// its project is called, whether that name can name the new project folder,
// and the making of the project from the card. Nothing here writes to the
// card.

struct CardIdentity {
    enum class Kind {
        NoConfigCfg,   // the card root holds no config.cfg (any letter case)
        NoProjectName, // config.cfg names no project
        Link,          // config.cfg is a symbolic link, which the import does not follow
        Found,
    };
    Kind kind = Kind::NoConfigCfg;
    QString projectName;
};

// Reads ProjectName of [CONFIG] in the card root's config.cfg. A missing file
// is not created and a link is not followed: the card is only read.
CardIdentity readCardIdentity(const QString& cardRoot);

// How the import's copy runs: the window passes the copy with its progress
// window; tests and other callers the copy engine itself. The import flushes
// the whole project once it is made, so the copy need not flush each file.
using CopyRunner = std::function<OpResult(const QList<CopyPair>& pairs)>;

// Ok when the project was made; Cancelled when its copy was; else Failed
// with what failed (a name refused as the import began: EINVAL), and `made`
// tells at which step.
struct CardImport : WorkResult {
    ProjectCreation made;
    // The card holds no project that would open here (see importCardProject):
    // nothing was made, and the result says why, naming the card's file.
    bool refused = false;
    // What the user must hear besides: the card's databases that were not
    // taken (each result names its file), the links of the card that were
    // not followed (as paths within the card) and the rows without their audio.
    QList<OpResult> refusedDatabases;
    QStringList links;
    QList<LeftOutRow> leftOutRows; // rows whose data no project can use (rebuildDatabaseFrom)
    QList<MissingCardFile> missingFiles;
    // Files of the card root not taken, sorted: a twin in other letters of a
    // file the project takes, the list of a named playlist left out.
    QStringList notTaken;
    // Names on the card that are no valid UTF-8 (undecodableEntries), not taken.
    QStringList unreadableNames;
};

// Makes the project `name` of the projects folder from the card, whole or not
// at all (createProject builds it in a hidden folder that takes the name once
// it is complete): everything in the card root (files and sub-folders; a
// symbolic link is never followed, and is told) is copied, but for what belongs to the program and not to the card
// (its temporary files, save markers, the editors' working copies, the list
// of folders the project was saved in); each of the card's inputcfg.mdb,
// playlist.mdb and scheduler.mdb is made afresh from its rows
// (rebuildDatabaseFrom); the rows are read back so they name files of the new
// project (readBackCardFiles); Config.cfg names the project `name`; the new
// project's folder list holds its folder alone. Of the program's own files
// (Config.cfg, Config.txt, the databases, the lists, schedule files, reports
// and images the card write copies), where the card holds one in several
// letter cases the program's spelling is taken (else the one the readers find
// first) and the others are not; nor are the lists of named playlists left
// out, nor names that are no valid UTF-8: each is told. A copy that is
// cancelled or fails, and any failure after it, leaves nothing. A card whose
// project would not open here, or would lack a database its kind keeps its
// files in, is `refused` and leaves nothing either: no Config.txt, no
// Config.cfg giving as numbers a player type and mode this program knows
// (isKnownPlayerKind), a database of its kind missing, a link, not one of
// ours, or entries none of which a project can use. A database its kind does
// not use (left by another project on a card written over without erasing)
// is not taken, and is told. A name from the card that
// checkNewProjectName does not find usable ("../x", "CON", an existing
// folder's) is refused, so the window asks for another; nothing is written to
// the card.
CardImport importCardProject(const QString& cardRoot, const QString& projectsDir, const QString& name,
                             const CopyRunner& copy = {});

// What the user hears after an import besides its end, "" when nothing: that
// the card's project name `cardName` could not name a folder and the project
// is called as its folder is, the databases not taken, the links not
// followed, the files not taken, the rows left out, and every row without its
// audio with the name it had (of each list the first few dozen, then how many
// more). For a refused card, what it tells besides the refusal.
QString cardImportNotice(const CardImport& imported, const QString& cardName);
