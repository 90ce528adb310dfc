#pragma once
#include "shell/Result.h"

#include <QString>
#include <QStringList>

// The memory card as a volume: is the chosen folder still the root of a
// mounted removable volume, how much room it has, and flushing it. Every
// write and erase asks these right before it touches the card, since a card
// can be pulled at any moment and its mount-point folder may stay behind.

// True when `root` is, right now, the root of one of the mounted removable
// volumes the platform lists (a trailing separator is not needed).
bool isMountedRemovableRoot(const QString& root);

// The card's room as the write plan needs it.
struct CardSpace {
    qint64 freeBytes = 0;
    qint64 blockSize = 512; // files take whole blocks (clusters on a FAT card)
};
// The room of the volume holding `root`; freeBytes 0 when it cannot be read.
CardSpace cardSpace(const QString& root);

// How the erase questions name the volume: its label (or device) and size,
// e.g. "SDCARD, 7.4 GB"; "" when nothing is known about it.
QString volumeDescription(const QString& root);

// The card as it stood when a write or an erase began, so that a failure
// because the card was pulled, or its mount died, is told apart from any
// other: the errno of the call that failed says little (a write into a card's
// file system cut off below it may fail with ENOENT, EIO or ENODEV, or not at
// all).
class CardPresence {
public:
    explicit CardPresence(const QString& root);
    // True when the card root is gone or cannot be reached, belongs to
    // another file system than at the start (the mount point left behind by
    // an unmount), no longer answers a fresh open (a FUSE mount whose driver
    // died answers a stat from its cache), or lies on a block device that is
    // gone or has lost its medium.
    bool removed() const;
    // The first look of removed(), one call: the card root gone or on another
    // file system. Enough to keep files out of a mount point left behind; the
    // rest asks the file system and the device, several calls and a read.
    bool rootMoved() const;
    // True when the write or erase that ended in `result` (a stop or a
    // failure) lost the card: it is removed(), or a call on a card file (the
    // failure names it) failed as calls on a card whose mount or device died
    // do (isCardLossError).
    bool lostBy(const OpResult& result) const;

private:
    QByteArray m_root;
    QString m_nativeRoot; // with its separator: the start of a card file's path in a failure
    quint64 m_device = 0;
    bool m_known = false;
};

// The errno values of calls on a card whose FUSE mount lost its driver
// (ENOTCONN, ECONNABORTED) or whose device is gone (ENODEV) or failing (EIO).
bool isCardLossError(int err);

// Makes what a write or an erase did on the card durable on it: each of
// `files` that is there and the card root are flushed, then the card's whole
// file system. A FUSE file system does not pass a flush on to its device (its
// driver's writes wait in the system's cache of that device), so for a FUSE
// card every file system is synced as well: the one call that reaches it.
// A failure names the file or the root that failed.
OpResult flushCard(const QString& root, const QStringList& files = {});

// Creates a file of a name not yet used in `root` (test.txt, else test1.txt,
// ...), writes a line into it and deletes it again: the card takes writes.
// Deletes only the file it made; a file already on the card is never touched.
OpResult probeCard(const QString& root);
