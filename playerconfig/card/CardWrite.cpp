#include "playerconfig/card/CardWrite.h"
#include "playerconfig/card/CardVolume.h"
#include "shell/FileCopy.h"
#include "shell/Language.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"
#include "shell/TempFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>

namespace {

// Runs the stages; `changed` tells whether a card file was deleted or put in
// place before the write ended, however it ended.
OpResult runStages(const CardPlan& plan, WorkProgress& state, const WorkProgressFn& progress,
                   const CardPresence& card, bool& changed)
{
    const auto report = [&] { return !progress || progress(state); };
    for (const CardStage& stage : plan.stages) {
        state.position = stage.position;
        state.stageKey = stage.textKey;
        if (!report())
            return OpResult::cancelled();
        for (const QString& file : stage.deletions) {
            if (sysUnlink(QFile::encodeName(file).constData()) == 0)
                changed = true;
            else if (errno != ENOENT)
                return fileFailure(file, errno);
        }
        if (stage.files.isEmpty())
            continue;
        QList<CopyPair> pairs;
        QList<qint64> sizes; // as the plan measured them: the copy need not look again
        for (const CardFile& file : stage.files) {
            pairs.append({file.source, file.destination});
            sizes.append(file.size);
        }
        const int filesBefore = state.fileNumber;
        QElapsedTimer sinceAsked;
        sinceAsked.start();
        const OpResult r = copyPairs(pairs, sizes, [&](const CopyProgress& p) {
            if (filesBefore + p.fileNumber != state.fileNumber) {
                // The file before this one is in place.
                if (p.fileNumber > 1)
                    changed = true;
                // A card pulled meanwhile leaves its mount-point folder
                // behind: the next file must not go there. Looked at once a
                // file; the file system and the device, whose answers cost
                // as much as copying a small file, every 100 ms.
                if (card.rootMoved())
                    return false;
                if (sinceAsked.hasExpired(100)) {
                    sinceAsked.start();
                    if (card.removed())
                        return false;
                }
            }
            state.fileNumber = filesBefore + p.fileNumber;
            return report();
        }, CopyFlush::ByCaller); // flushed together at the end
        if (!r)
            return r;
        changed = true;
        state.fileNumber = filesBefore + static_cast<int>(stage.files.size());
    }
    return OpResult::ok();
}

QStringList destinations(const CardPlan& plan)
{
    QStringList files;
    for (const CardStage& stage : plan.stages)
        for (const CardFile& file : stage.files)
            files << file.destination;
    return files;
}

} // namespace

CardWriteResult writeCardPlan(const CardPlan& plan, const WorkProgressFn& progress)
{
    CardWriteResult out;
    if (!plan.ok()) {
        out.setOutcome(OpResult::failed(LeggiStringaLingua("9011154"), EINVAL));
        return out;
    }
    const CardPresence card(plan.cardRoot);
    WorkProgress state;
    state.maximum = kCardWriteStages;
    state.fileCount = plan.fileCount;
    // What a crash or a pulled card left of an earlier write goes first.
    OpResult result = removeProgramTemporaries(plan.cardRoot);
    if (result)
        result = runStages(plan, state, progress, card, out.cardChanged);
    if (!result && card.lostBy(result)) {
        out.cardRemoved = true;
        out.setOutcome(result.isCancelled() ? fileFailure(plan.cardRoot, ENODEV) : result);
        return out;
    }

    // Flushed also after a stop or a failure: what was written must be whole
    // when the card is pulled.
    state.stageKey = kCardFlushStage;
    if (progress)
        progress(state);
    const OpResult flushed = flushCard(plan.cardRoot, destinations(plan));
    out.setOutcome(result ? flushed : result);
    out.cardRemoved = card.lostBy(flushed);
    return out;
}
