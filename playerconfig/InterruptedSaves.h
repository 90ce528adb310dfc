#pragma once
#include "shell/Result.h"

#include <QString>

// Before anything reads the files a save writes from its database (the card
// write copies them): the device lists and reports of a playlist or schedule
// save that was cut short are written again from the saved databases. Ok when
// no save was cut short or all were written; else the first failure, naming
// what failed.
OpResult finishInterruptedSaves(const QString& projectFolder, int playerType, int playerMode);
