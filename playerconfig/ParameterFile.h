#pragma once
#include "shell/Result.h"

#include <QList>
#include <QPair>
#include <QString>

// The parameter dialogs' access to Config.txt: one key at a time through the
// INI layer, section "Config" of configTxtPath(projectFolder).

// One key's text, "" when absent or without a project folder. A missing file meets the INI layer's rule
// (a message, then a file holding "[Config]").
QString readParameterText(const QString& projectFolder, const QString& key);
// Writes the keys in the order given: each replaced in place or appended to
// the section. Never creates the file; the first write that fails stops the
// writing and comes back, naming the file. An empty project folder is refused.
OpResult writeParameterTexts(const QString& projectFolder, const QList<QPair<QString, QString>>& keys);
