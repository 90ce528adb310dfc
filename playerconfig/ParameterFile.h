#pragma once
#include "shell/Result.h"

#include <QList>
#include <QPair>
#include <QString>

class FileSet;

// The access of the player configuration window and its parameter dialogs to
// Config.txt: through the INI layer, section "Config" of
// configTxtPath(projectFolder).

// One key's text, "" when absent or without a project folder. A missing file meets the INI layer's rule
// (a message, then a file holding "[Config]").
QString readParameterText(const QString& projectFolder, const QString& key);
// Writes the keys of one Save in the order given, each replaced in place or
// appended to the section, in one whole-file write: the file takes all of
// them or none. Never creates the file; a failure comes back naming the file.
// An empty project folder is refused. With `files` the file is added to that
// set (FileSet, SafeWrite.h) instead of written on its own.
OpResult writeParameterTexts(const QString& projectFolder, const QList<QPair<QString, QString>>& keys,
                             FileSet* files = nullptr);
