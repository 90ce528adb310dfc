#pragma once
#include "shell/FileCopy.h"
#include "shell/Result.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class ProjectDatabase;

// Gathering brings the MP3 files that an editor's rows name into the project
// folder, each under its own file name, and then points those rows at the
// project folder. Rows are List rows of the editor's working copy.

struct Mp3Row {
    qint64 id = 0;
    QString fileName; // without folder
    QString filePath; // the folder, ending with the separator
};

// A row's file that stays where it is, and why. Its row keeps its folder.
struct GatherProblem {
    enum class Kind {
        Missing,    // the file does not exist (or is no plain file)
        NameInUse,  // the project folder holds, or another row brings, a different file of that name
        UnsafeName, // the name is no plain file name (a separator, ".", "..", empty)
        NotMp3,     // the file is no MP3 audio file: nothing is gathered at all
    };
    Kind kind = Kind::Missing;
    QString source; // the row's file
    QString other;  // NameInUse: the file that holds the name in the project folder
    bool operator==(const GatherProblem&) const = default;
};

// What gathering would do, decided before anything is copied.
struct GatherPlan {
    QString projectFolder;                  // with its trailing separator
    QList<CopyPair> copies;                 // each source once, into the project folder
    QList<qint64> rowsToRepoint;            // rows whose file already lies there under another folder name
    QList<QPair<qint64, QString>> awaiting; // rows and the project file they wait for (a copy's destination)
    QList<GatherProblem> problems;          // one per distinct source left where it is
};

// Plans the gathering of `rows` into `projectFolder`, listing the folder once:
// - a row that stands for a file of the project folder (ProjectFiles: its
//   folder is the project's, now or before a move or copy) is not copied;
// - a source is copied once however many rows name it (same path, exactly);
// - a name already taken in the project folder (any letter case) by a
//   different file, or by another source of this gathering, is a NameInUse
//   problem: both files stay as they are, nothing is merged. A project file
//   with the very same bytes counts as the row's file being there already;
// - a file that is no MP3 audio file is a NotMp3 problem.
GatherPlan planGathering(const QString& projectFolder, const QList<Mp3Row>& rows);

// Failed, naming the file, when the plan holds a NotMp3 problem: then nothing
// may be copied.
OpResult refusedGathering(const GatherPlan& plan);

// True when the two paths reach one file (links, other spellings) or two
// regular files holding the same bytes.
bool sameMp3File(const QString& a, const QString& b);

struct GatherReport {
    int copied = 0;                 // files copied into the project folder
    QStringList copiedFiles;        // those files (each name was free before)
    QList<qint64> repointed;        // rows whose FilePath now names the project folder
    QList<GatherProblem> problems;  // files left where they are (see GatherProblem)
    QString listedFolder;           // the project folder this gathering added to its folder list, or ""
};

// Plans, copies every planned file in one run of the copy engine, then sets
// FilePath to the project folder (one transaction, bound values) for the rows
// whose file now lies there. After a cancel the files that arrived before it
// stay and their rows point at them; after a failure (of the copy or of the
// update) no copy stays and no row changes. Returns the copy's Cancelled or
// Failed, or the update's failure; problems are reported, not failures,
// except NotMp3, which fails the gathering before anything is copied. Before any row is pointed at the
// project folder, the folder is added to the project's folder list.
OpResult gatherMp3Files(ProjectDatabase& db, const QString& projectFolder, const QList<Mp3Row>& rows,
                        const CopyProgressFn& progress, GatherReport* report);

// Takes back a gathering whose save failed later: the repointed rows get their
// folders of `rows` (the rows the gathering was given) again, then the copies
// go, and `report` tells of no copy any more. When the rows cannot be changed
// the copies stay, so no row names a file that is gone.
OpResult undoGathering(ProjectDatabase& db, const QList<Mp3Row>& rows, GatherReport* report);
