#pragma once
#include "shell/Result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <sys/types.h>

// Replaces a whole file through a temporary file in the same folder and a
// rename, so a crash, a full disk or a removed card never leaves a truncated
// file where a good one was. Every step is checked (open, write, fsync,
// close, rename): a failure at any of them leaves the old file as it was,
// removes the temporary file and comes back with the errno of that step. The
// new file keeps the mode of the one it replaces (a new one gets 0666 less the
// umask); a symbolic link is written through to its target. Temporaries that
// an earlier write of the same file left behind (a crash, a pulled card) are
// removed first. After the rename the folder is synced too; a failure there
// is reported although the new file is already in place.
OpResult writeFileSafely(const QString& path, const QByteArray& data);

// As writeFileSafely, but without flushes of its own: the file takes its
// name whole (a kill never leaves a part of it there), and the caller's later
// flush of the file system takes it to the disk before anything relies on
// it. For a file whose loss to a crash before that flush costs nothing.
OpResult writeFileUnflushed(const QString& path, const QByteArray& data);

// Whole-file writes that belong together and reach the disk together: each
// file added is written to its temporary file beside it (the checks of
// writeFileSafely; nothing replaced yet); commit() then flushes them all at
// once (one syncfs for each file system they are on, a lone file its own
// fsync), renames each into place in the order added and syncs their folders. A failure while adding
// (a full disk) leaves every file as it was; the set then removes its
// temporary files when it goes, as it does when it is never committed. Many
// small files cost one flush instead of one each.
class FileSet {
public:
    FileSet() = default;
    ~FileSet();
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // Writes `bytes` for `path`; a path added again replaces what it had.
    OpResult add(const QString& path, const QByteArray& bytes);
    // The bytes added for `path` (any letter case), or nullptr: what a
    // reader of that file must see before the set is committed.
    const QByteArray* bytesOf(const QString& path) const;
    bool isEmpty() const { return m_files.isEmpty(); }
    // The paths added, as given, in the order they take their names.
    QStringList paths() const;
    // `path` goes once the files are in place (another spelling of one of
    // them, from a card); one that cannot go fails the commit, after the
    // files took their names.
    void removeOnCommit(const QString& path) { m_removals << path; }
    // The flush takes all that was written on the file systems of the set,
    // also one file alone: files a caller copied there without waiting for
    // the disk (CopyFlush::ByCaller) reach it before the set's files take
    // their names.
    void flushWholeFileSystems() { m_wholeFileSystems = true; }

    // The flush of commit() on its own: afterwards every temporary file is
    // whole on the disk, so a caller can record where each goes
    // (placements()) before any takes its name, and commit() does not flush
    // them again (a file added since is flushed then). A failure leaves every
    // file old, discards the set and names the folder.
    OpResult flush();
    // Each file added: its temporary file and the file it replaces (both
    // absolute; a link written through), in the order commit() renames them.
    struct Placement {
        QString path; // as given to add()
        QString target;
        QString temporary;
    };
    QList<Placement> placements() const;
    // What removeOnCommit() was given.
    QStringList removals() const { return m_removals; }

    // Flushes, renames and syncs as above. A failed flush leaves every file
    // old and names the folder; a rename that fails stops there: the files
    // renamed before it stay new, the others old, and the failure names the
    // file. `placed` receives how many files took their names. The set is
    // empty afterwards either way.
    OpResult commit(int* placed = nullptr);
    // Removes the temporary files; every file stays as it was.
    void discard();

private:
    struct File {
        QString path;         // as given
        QByteArray target;    // the file replaced (a link written through)
        QByteArray temporary; // written and closed, not yet flushed
        QByteArray bytes;
    };
    QList<File> m_files;
    QStringList m_removals;
    QHash<QString, QList<QByteArray>> m_leftovers; // by folder: what temporariesIn found there first
    bool m_wholeFileSystems = false;
    bool m_flushed = false; // every temporary file is on the disk
};

// The file a whole-file write of `path` replaces: `path` made absolute, or
// the target of the symbolic link it is (written through, as an editor would).
QString replacedFileOf(const QString& path);

// Whether `path` may be replaced, without touching anything: an existing
// entry must be a regular file we may write (EISDIR for a folder), and its
// folder must take new names. A read-only file system says EROFS, a missing
// folder ENOENT, a lack of permission EACCES.
OpResult checkReplaceable(const QString& path);

// A rename (or a new or removed name) in `folder` is durable only once the
// folder itself is synced: its fsync. 0 when done; a folder that cannot be
// opened, or a file system that has no such sync, is passed over (0); else
// the errno of the sync.
int syncFolderEntries(const QString& folder);

// The process's file mode creation mask, learnt once.
mode_t processUmask();

// Tests make whole-file writes fail: the hook gets the target path and returns
// an errno value (0 lets the write go on). It acts at the system calls, on
// the write (and fsync) of that target's temporary file, so the real failure
// path runs, as a system-call hook (shell/SystemCalls.h) of its own; an empty
// function removes it.
void setWriteFaultForTests(std::function<int(const QString& path)> hook);

// The system's description of an errno value.
QString systemErrorText(int errorNumber);

// A system call's failure on `path`: the file in front of the system's
// description ("file: description"), with `errorNumber` as its number.
OpResult fileFailure(const QString& path, int errorNumber);
