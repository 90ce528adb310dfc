#pragma once
#include "shell/FileCopy.h"
#include "shell/Result.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class ProjectDatabase;
class SaveCopiesJournal;

// Gathering brings the MP3 files that an editor's rows name into the project
// folder, each under its own file name, and then points those rows at the
// project folder. Two different files of one name both come in: the second
// under a name of its own ("song (2).mp3"), and its rows take that name. Rows
// are List rows of the editor's working copy.

// The program's tone in a project folder: a project save with the analyzer on
// copies it in under this name, over whatever holds it, and the card write
// takes it from the program folder under the same name.
inline const QString kAnalyzerFile = QStringLiteral("Analyzer.mp3");
// Whether `name` is that name, in any letter case: no row's audio may be kept
// under it in a project folder.
bool isAnalyzerName(const QString& name);

struct Mp3Row {
    qint64 id = 0;
    QString fileName; // without folder
    QString filePath; // the folder, ending with the separator
};

// A row that is to name a file of the project folder, by that file's name
// there: the row's own name, or the name its file came in under.
struct RowInProject {
    qint64 id = 0;
    QString fileName;
    bool operator==(const RowInProject&) const = default;
};

// A row's file that stays where it is, and why. Its row keeps its folder.
struct GatherProblem {
    enum class Kind {
        Missing,    // the file does not exist
        NameInUse,  // renaming is off and the project folder holds, or another row brings, a different file of that name
        UnsafeName, // the name is no plain file name (a separator, ".", "..", empty)
        NotMp3,     // the file is no MP3 audio file (also a folder, a device or a pipe of its name):
                    // nothing is gathered at all
    };
    Kind kind = Kind::Missing;
    QString source; // the row's file
    QString other;  // NameInUse: the file that holds the name in the project folder;
                    // UnsafeName: the name as the row holds it
    bool operator==(const GatherProblem&) const = default;
};

// Points the rows at files of the project folder `folder` (with its
// separator): FilePath := folder and FileName := the row's name there, in one
// transaction with bound values.
OpResult pointRowsAt(ProjectDatabase& db, const QList<RowInProject>& rows, const QString& folder);

// What gathering would do, decided before anything is copied.
struct GatherPlan {
    QString projectFolder;                  // with its trailing separator
    QList<CopyPair> copies;                 // each source once, into the project folder
    QList<qint64> sourceSizes;              // of each copy's source, as the plan found it
    QList<RowInProject> rowsToRepoint;      // rows whose file already lies there under another folder or name
    QList<QPair<qint64, QString>> awaiting; // rows and the project file they wait for (a copy's destination)
    QList<GatherProblem> problems;          // one per distinct source left where it is
};

struct GatherOptions {
    // A different file already holding a row's name in the project folder
    // sends the row's file in under a name of its own. Off for named
    // playlists, whose file names are their card names: the file then stays
    // where it is (NameInUse).
    bool renameClashes = true;
    // Files the caller copies into the project folder itself under their own
    // names (the project save's Analyzer.mp3): their names are taken.
    QList<CopyPair> callerCopies;
    // Where the copies are recorded before they are made (SaveMarker.h), so
    // that a kill leaves none of them behind; none: not recorded.
    SaveCopiesJournal* journal = nullptr;
    // The copies reach the disk with the caller's own flush of the file
    // system, before its commit makes rows name them (CopyFlush::Later); else
    // before gatherMp3Files returns.
    bool flushedByCaller = false;
};

// Plans the gathering of `rows` into `projectFolder`, listing the folder once:
// - a row that stands for a file of the project folder (ProjectFiles: its
//   folder is the project's, now or before a move) is not copied;
// - a source is copied once however many rows name it (same path, exactly);
// - a project file with the very same bytes as the row's file counts as the
//   row's file being there already;
// - the analyzer's name (kAnalyzerFile) is never a row's, as if taken;
// - a name already taken in the project folder (any letter case) by a
//   different file, or by another source of this gathering, goes to the next
//   free name "name (2).mp3", "name (3).mp3", ... (or to one that holds the
//   very same bytes); nothing is ever overwritten or merged;
// - a project that lists no folders (made by an older version, or whose
//   folder list is lost) and whose row's own file is missing: the project
//   file of the row's name is the row's, when every row of that name names
//   one folder (so two files of one name never become one);
// - a file that is no MP3 audio file is a NotMp3 problem.
GatherPlan planGathering(const QString& projectFolder, const QList<Mp3Row>& rows, const GatherOptions& options = {});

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
    QHash<qint64, QString> renamed; // those of them whose FileName changed, and to what
    QList<GatherProblem> problems;  // files left where they are (see GatherProblem)
    QString listedFolder;           // the project folder this gathering added to its folder list, or ""
};

// Plans, copies every planned file in one run of the copy engine, then sets
// FilePath to the project folder, and FileName to the file's name there (one
// transaction, bound values), for the rows whose file now lies there. After a cancel the files that arrived before it
// stay and their rows point at them; after a failure (of the copy or of the
// update) no copy stays and no row changes. Returns the copy's Cancelled or
// Failed, or the update's failure; problems are reported, not failures,
// except NotMp3, which fails the gathering before anything is copied. Before any row is pointed at the
// project folder, the folder is added to the project's folder list.
OpResult gatherMp3Files(ProjectDatabase& db, const QString& projectFolder, const QList<Mp3Row>& rows,
                        const CopyProgressFn& progress, GatherReport* report, const GatherOptions& options = {});

// Takes back a gathering whose save failed later: the repointed rows get their
// folders and names of `rows` (the rows the gathering was given) again, then the copies
// go, and `report` tells of no copy any more. When the rows cannot be changed
// the copies stay, so no row names a file that is gone.
OpResult undoGathering(ProjectDatabase& db, const QList<Mp3Row>& rows, GatherReport* report);
