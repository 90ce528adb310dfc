/*
 * Lists the mount points of removable block devices: a mounted, ready volume counts when its
 * resolved kernel name is an mmcblk card, its sysfs path runs through USB, or it or its parent
 * reports removable.
 */
#include "shell/RemovableVolumes.h"
#include "shell/PathFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

bool isRemovableDevice(const QString& devicePath)
{
    // Sources outside /dev, such as virtual or network file systems, are never counted as
    // removable.
    if (!devicePath.startsWith(QLatin1String("/dev/")))
        return false;
    // Links under /dev are resolved first, so the name is the kernel's block name.
    const QString name = QFileInfo(QFileInfo(devicePath).canonicalFilePath()).fileName();
    if (name.startsWith(QLatin1String("mmcblk")))
        return true;
    // /sys/class/block/<name> links into the device tree; a partition's parent holds "removable".
    const QString sys = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (sys.isEmpty())
        return false;
    if (sys.contains(QLatin1String("/usb")))
        return true;
    for (const QString& dir : {sys, QFileInfo(sys).path()}) {
        QFile f(dir + QStringLiteral("/removable"));
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "1")
            return true;
    }
    return false;
}

} // namespace

QStringList findRemovableVolumes()
{
    QStringList roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && isRemovableDevice(QString::fromLocal8Bit(v.device())))
            roots << AggiungiBackslash(v.rootPath());
    return roots;
}
