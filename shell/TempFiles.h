#pragma once
#include "shell/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The program's own temporary files: a file on its way to its name is written
// beside it under a hidden name, a dot, the final name, a kind (".part-" for a
// copy, ".tmp-" for a whole-file write, ".commit-" for a database commit) and
// six random letters or digits, e.g. ".Config.txt.tmp-a1B2c3". A crash or a
// pulled card can leave one behind; nothing else the user keeps is named so.

enum class TemporaryKind { Copy, Write, Commit };

// The mkostemp template for a temporary file of `kind` beside `finalPath`:
// the folder, a dot, the name, the kind and "XXXXXX". A name too long for the
// whole to fit in a file name (NAME_MAX bytes) is shortened from its end.
QString temporaryTemplateFor(const QString& finalPath, TemporaryKind kind);

// True when `name` (a name, not a path) is one of the program's temporary files.
bool isProgramTemporaryName(const QString& name);

// Removes the temporary files of `kind` that earlier, unfinished writes of
// `finalPath` left beside it; the others stay. Best effort: what cannot go
// now goes at a later write. With `listed` (temporariesIn of its folder,
// taken earlier) the folder is not read again: the names found there go from
// the list too.
void removeTemporariesOf(const QString& finalPath, TemporaryKind kind, QList<QByteArray>* listed = nullptr);

// The names of the program's temporary files in `folder` now, of every kind.
QList<QByteArray> temporariesIn(const QString& folder);

// The final path that the temporary file `path` of `kind` stands for (for a
// name shortened to fit, the path it was shortened to); "" when `path` names
// no temporary file of that kind.
QString finalPathOfTemporary(const QString& path, TemporaryKind kind);

// Removes the program's temporary files left in `folder` (not in its
// sub-folders). A folder that cannot be listed or a file that cannot go is
// a failure naming it; the others are removed all the same.
OpResult removeProgramTemporaries(const QString& folder);

// A new project is built in a hidden folder of the projects folder and takes
// its name only when it is whole: ".tirk-new-" and six letters or digits. The
// import marks the folder as its own with a file beside it, the folder's name
// and ".mark", made before the folder and removed only once the folder is
// gone or has taken its name. A marked folder is a build cut short (or under
// way): the project list never shows it and nothing opens it. A folder of
// that name without its mark is not the program's (no project name may begin
// so, but one made elsewhere may).
QString newProjectFolderPrefix();
bool isNewProjectFolderName(const QString& name);
bool isNewProjectMarkName(const QString& name);
// The mark of the build folder `folder` (a path), and the folder of the mark `mark`.
QString newProjectMarkOf(const QString& folder);
QString newProjectFolderOfMark(const QString& mark);
// True when `folder` (a path) is a build folder with its mark beside it.
bool isUnfinishedProjectFolder(const QString& folder);
