#pragma once
#include "shell/Result.h"

#include <QString>

// Before anything reads what the saves write (the configuration window's
// opening, the card write): the copies and temporary files of a save that
// was killed go, the device lists and reports of a playlist or schedule save
// that was cut short are written again from the saved databases, and then
// the project page of a project save cut short from the saved Config.cfg,
// Config.txt and inputcfg.mdb. Ok when no save was cut short or all were
// written; else the first failure, naming what failed.
OpResult finishInterruptedSaves(const QString& projectFolder, int playerType, int playerMode);
