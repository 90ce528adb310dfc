#include "playerconfig/card/CardWrite.h"
#include "shell/FileCopy.h"
#include "shell/Language.h"
#include "shell/SafeWrite.h"

#include <QFile>
#include <cerrno>
#include <unistd.h>

namespace {

OpResult runStages(const CardPlan& plan, CardWriteProgress& state, const CardWriteProgressFn& progress)
{
    const auto report = [&] { return !progress || progress(state); };
    for (const CardStage& stage : plan.stages) {
        state.position = stage.position;
        state.textKey = stage.textKey;
        if (!report())
            return OpResult::cancelled();
        for (const QString& file : stage.deletions) {
            if (::unlink(QFile::encodeName(file).constData()) != 0 && errno != ENOENT) {
                const int err = errno;
                return OpResult::failed(QStringLiteral("%1: %2").arg(file, systemErrorText(err)), err);
            }
        }
        if (stage.files.isEmpty())
            continue;
        QList<CopyPair> pairs;
        for (const CardFile& file : stage.files)
            pairs.append({file.source, file.destination});
        const int filesBefore = state.fileNumber;
        const qint64 bytesBefore = state.bytesDone;
        const OpResult r = copyPairs(pairs, [&](const CopyProgress& p) {
            state.fileNumber = filesBefore + p.fileNumber;
            state.bytesDone = bytesBefore + p.bytesDone;
            state.file = p.destination;
            return report();
        }, CopyFlush::ByCaller); // one flush of the whole card at the end
        if (!r)
            return r;
        state.fileNumber = filesBefore + static_cast<int>(stage.files.size());
    }
    return OpResult::ok();
}

} // namespace

OpResult writeCardPlan(const CardPlan& plan, const CardWriteProgressFn& progress)
{
    if (!plan.ok())
        return OpResult::failed(languageText("9011154"), EINVAL);
    CardWriteProgress state;
    state.fileCount = plan.fileCount;
    state.bytesTotal = plan.bytesToCopy;
    const OpResult result = runStages(plan, state, progress);

    // Flushed also after a stop or a failure: what was written must be whole
    // when the card is pulled.
    state.flushing = true;
    state.textKey = QStringLiteral("0060014");
    state.file.clear();
    if (progress)
        progress(state);
    const OpResult flushed = syncCard(plan.cardRoot);
    if (!result)
        return result;
    return flushed;
}
