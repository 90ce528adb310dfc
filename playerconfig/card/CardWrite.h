#pragma once
#include "playerconfig/card/CardPlan.h"
#include "shell/Result.h"
#include "shell/WorkProgress.h"

#include <QString>
#include <functional>

// Carries out a checked card plan: stage by stage, deletions first, then the
// copies through the copy engine (each file written beside the old one and
// renamed over it), and at the end, whatever happened, every file written,
// the card root and the card's file system flushed to the device, so that
// what is on the card is really there when the write says it ended.

// Told, as the stage's position of kCardWriteStages and the file number over
// the whole plan (0 before the first file), at each stage, before each file
// and after every block, and at the end while the card is flushed
// (kCardFlushStage). False stops the write (at once: the file being written
// is dropped, the card keeps its old one).
constexpr int kCardWriteStages = 7;
inline const QString kCardFlushStage = QStringLiteral("0060014");

// Ok only when every deletion and copy and the final flush succeeded.
// Cancelled when the callback stopped it; Failed names what failed, and says
// whether the card was lost meanwhile: pulled, or its mount or device died
// (then the write stops at the next file, whatever the failing call said, and
// nothing is flushed).
struct CardWriteResult : WorkResult {
    bool cardRemoved = false;
    // A card file was deleted or put in place: a write that did not end well
    // left the card holding part of the project.
    bool cardChanged = false;
};

// The program's temporary files that a crash or a pulled card left in the
// card root are removed first.
CardWriteResult writeCardPlan(const CardPlan& plan, const WorkProgressFn& progress = {});
