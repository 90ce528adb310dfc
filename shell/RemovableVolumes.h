#pragma once
#include <QStringList>

// Mount points (with a trailing separator) of mounted file systems whose block
// device is removable: sysfs "removable", a USB device, or an SD/MMC card.
QStringList findRemovableVolumes();
