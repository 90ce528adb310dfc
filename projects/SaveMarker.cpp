#include "projects/SaveMarker.h"

#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>

namespace {

QString markerName(SaveMarker which)
{
    switch (which) {
    case SaveMarker::Playlists: return QStringLiteral(".playlist-files.pending");
    case SaveMarker::Schedule: return QStringLiteral(".schedule-files.pending");
    case SaveMarker::Project: return QStringLiteral(".project-page.pending");
    }
    return QStringLiteral(".files.pending");
}

OpResult syncFolder(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    const int fd = sysOpen(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fileFailure(folder, errno);
    const int synced = sysFsync(fd);
    const int err = errno;
    sysClose(fd);
    return synced == 0 ? OpResult::ok() : fileFailure(folder, err);
}

} // namespace

QString saveMarkerPath(const QString& projectFolder, SaveMarker which)
{
    if (projectFolder.isEmpty())
        return {};
    return AggiungiBackslash(projectFolder) + markerName(which);
}

bool isSaveMarked(const QString& projectFolder, SaveMarker which)
{
    const QString path = saveMarkerPath(projectFolder, which);
    return !path.isEmpty() && QFileInfo::exists(path);
}

OpResult markSave(const QString& projectFolder, SaveMarker which)
{
    if (projectFolder.isEmpty())
        return OpResult::failed(LeggiStringaLingua("9011130"), EINVAL);
    const QString path = saveMarkerPath(projectFolder, which);
    const int fd = sysOpen(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return fileFailure(path, errno);
    const int synced = sysFsync(fd);
    const int err = errno;
    if (sysClose(fd) != 0 && synced == 0)
        return fileFailure(path, errno);
    if (synced != 0)
        return fileFailure(path, err);
    return syncFolder(AggiungiBackslash(projectFolder));
}

OpResult unmarkSave(const QString& projectFolder, SaveMarker which)
{
    if (projectFolder.isEmpty())
        return OpResult::failed(LeggiStringaLingua("9011130"), EINVAL);
    const QString path = saveMarkerPath(projectFolder, which);
    if (sysUnlink(QFile::encodeName(path).constData()) != 0) {
        if (errno == ENOENT)
            return OpResult::ok();
        return fileFailure(path, errno);
    }
    return syncFolder(AggiungiBackslash(projectFolder));
}
