#include "playerconfig/card/CardErase.h"
#include "playerconfig/card/CardVolume.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"
#include "shell/TempFiles.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void noteFailure(EraseOutcome& outcome, int err, const QString& path)
{
    if (outcome.kind == EraseOutcome::Kind::Failed)
        return;
    outcome.kind = EraseOutcome::Kind::Failed;
    outcome.errorNumber = err ? err : EIO;
    outcome.failedPath = path;
    outcome.message = systemErrorText(outcome.errorNumber);
}

// Deletes the files of `folder`, noting the first failure in `outcome`.
void deleteRootFiles(const QString& folder, EraseOutcome& outcome)
{
    // The names are read first and deleted relative to the folder's own
    // descriptor, so a root replaced meanwhile is never the one erased.
    const int dirFd = sysOpen(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        noteFailure(outcome, errno, folder);
        return;
    }
    DIR* dir = ::fdopendir(::dup(dirFd));
    if (!dir) {
        noteFailure(outcome, errno, folder);
        sysClose(dirFd);
        return;
    }
    QList<QByteArray> names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.' || isProgramTemporaryName(QFile::decodeName(entry->d_name)))
            names << QByteArray(entry->d_name);
        errno = 0;
    }
    if (errno != 0)
        noteFailure(outcome, errno, folder);
    ::closedir(dir);

    for (const QByteArray& name : names) {
        struct stat st {};
        if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                noteFailure(outcome, errno, folder + QFile::decodeName(name));
            continue;
        }
        if (!S_ISREG(st.st_mode))
            continue;
        if (sysUnlinkat(dirFd, name.constData()) != 0) {
            noteFailure(outcome, errno, folder + QFile::decodeName(name));
            continue;
        }
        ++outcome.deleted;
    }
    sysClose(dirFd);
}

} // namespace

EraseOutcome eraseCardRoot(const QString& root)
{
    EraseOutcome outcome;
    const QString folder = AggiungiBackslash(root);
    const CardPresence card(folder);
    deleteRootFiles(folder, outcome);
    // What was deleted stays deleted when the card is pulled right after.
    if (const OpResult flushed = flushCard(folder); !flushed)
        noteFailure(outcome, flushed.errorNumber, folder);
    // Every call here is on the card: an error of a card whose mount or
    // device died tells it as well as a root that is gone.
    if (outcome.kind == EraseOutcome::Kind::Failed &&
        (isCardLossError(outcome.errorNumber) || card.removed())) {
        outcome.cardRemoved = true;
        outcome.failedPath = folder;
    }
    if (outcome.kind != EraseOutcome::Kind::Failed)
        outcome.kind = outcome.deleted > 0 ? EraseOutcome::Kind::Erased : EraseOutcome::Kind::NoFiles;
    return outcome;
}
