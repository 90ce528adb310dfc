#pragma once
#include "shell/Result.h"

#include <QByteArray>
#include <QString>

#include "shell/ProgramState.h"

class FileSet;

// Config.cfg, the project's identity file: section [CONFIG] with the eight
// identity lines and, when the project had one, Use485 last.

// The project's two files under the spelling the program writes them with.
// Every reader asks for this spelling, so a file of exactly this name wins
// over a twin in other letters (a folder that tells case apart may hold both).
inline const QString kConfigCfgFile = QStringLiteral("Config.cfg");
inline const QString kConfigTxtFile = QStringLiteral("Config.txt");

// The file's bytes for the identity values of `s`: CR LF lines in a fixed
// order; the Use485 line only when `use485` is not empty.
QByteArray configCfgText(const ProgramState::Project& s, const QString& use485);

// Rewrites the current project's Config.cfg whole from the program state,
// keeping an existing Use485 value. An empty ProjectName is first set to the
// project folder's name. The file is replaced through a temporary file, so a
// failed write leaves the old file in place; the result tells the caller.
OpResult AggiornaFile_ConfigCFG();
// The same file added to `files` (FileSet, SafeWrite.h), to reach the disk
// with the other files of the project save.
OpResult addConfigCfg(FileSet& files);
