#pragma once
#include <QByteArray>
#include <functional>

#include <sys/types.h>

// The system calls through which the program writes, copies, renames and
// removes files. Each call goes to the kernel unchanged; tests reach under the
// writers here, not in front of them: a hook sees every call just before it is
// made and may make it fail with an errno value (the call is then not made) or
// end the process to stand for a crash at that very point; another may make a
// write short.

enum class SystemCall {
    Open,          // open, mkostemp, mkdir: `path` is the file opened or created, or the folder made
    Write,         // write, pwrite
    CopyRange,     // copy_file_range, sendfile: `path` is the destination
    Fsync,         // fsync, syncfs, and the data flush of sysFlushData
    Close,
    Rename,        // rename, link: `path` is the destination (the new name)
    Unlink,        // unlink, unlinkat
};

// What a hook sees: the call and the path of the file it concerns (for calls
// on a descriptor, the path it was opened under by sysOpen/sysMkostemp; empty
// for a descriptor opened elsewhere). Returns 0 to let the call go on, or an
// errno value to fail it with.
using SystemCallHook = std::function<int(SystemCall call, const QByteArray& path)>;

// Who installs a hook: a test itself, or one of the writers' fault helpers
// for tests (setWriteFaultForTests, setCopyFaultForTests), each in a place of
// its own, so one test can make a whole-file write and a copy fail at once.
// Every hook installed sees each call; the first that refuses it fails it.
enum class HookOwner { Test, WholeFileWrite, Copy };

// Installs the owner's hook; an empty function removes it.
void setSystemCallHookForTests(SystemCallHook hook, HookOwner owner = HookOwner::Test);

// Tests make writes short, as a file system that fills up or a signal does:
// the hook gets the path of the file written (as above) and the number of
// bytes asked for, and returns how many of them the write takes; the caller
// must send the rest again. Returning `size` lets the write go whole. It acts
// after the hooks above let the call go on. An empty function removes it.
using ShortWriteHook = std::function<size_t(const QByteArray& path, size_t size)>;
void setShortWriteHookForTests(ShortWriteHook hook);

// The wrappers. Each returns what the system call returns and sets errno as it
// does; EINTR is not retried here.
int sysOpen(const char* path, int flags, mode_t mode = 0);
int sysMkostemp(char* pathTemplate, int flags);
int sysMkdir(const char* path, mode_t mode);
ssize_t sysWrite(int fd, const void* data, size_t size);
ssize_t sysCopyFileRange(int in, int out, size_t size);
ssize_t sysSendfile(int out, int in, size_t size);
int sysFsync(int fd);
int sysSyncfs(int fd);
// Writes the file's data out and waits for it (sync_file_range over the whole
// file): no metadata and no flush of the device's cache.
int sysFlushData(int fd);
int sysClose(int fd);
int sysRename(const char* from, const char* to);
// rename that never replaces: EEXIST when `to` exists (a file system that
// cannot promise it is asked whether `to` exists first). Seen as a Rename.
int sysRenameNoReplace(const char* from, const char* to);
// A second name `to` for the file `from` (a hard link); never replaces. Seen
// as a Rename: a new name in a folder.
int sysLink(const char* from, const char* to);
int sysUnlink(const char* path);
// unlinkat of `name` in the folder `dirFd` (no flags); the hook sees the
// folder's path (as sysOpen opened it), a separator and the name.
int sysUnlinkat(int dirFd, const char* name);
