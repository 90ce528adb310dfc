/*
 * Wraps each file system call behind the hooks tests install. A call naming a path asks the hooks
 * with that path; a call on a descriptor asks with the path remembered when sysOpen or sysMkostemp
 * returned it. Every install or removal recomputes g_hooked, which gates both the checks and the
 * path table, so with no hook set a wrapper costs one flag test before the real call. A refusal
 * sets errno and returns -1 without making the call, so callers handle it as the call's own
 * failure. Paths are recorded only while a hook is set, so a descriptor opened before the first
 * install is seen with an empty path.
 */
#include "shell/SystemCalls.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One slot per HookOwner value (Test, WholeFileWrite, Copy), indexed by the enum's value, so the
// count must match the enumerators.
constexpr int kOwners = 3;
SystemCallHook g_hooks[kOwners];
ShortWriteHook g_shortWrite;
bool g_hooked = false; // any hook installed
// The path each descriptor was opened under, kept only while a hook is set.
QHash<int, QByteArray> g_paths;

// The hooks' verdict for a call: the first refusal; 0 when there is none.
int verdict(SystemCall call, const QByteArray& path)
{
    // Slots are asked in HookOwner order, and a later hook is not called for a call an earlier one
    // refused.
    if (!g_hooked)
        return 0;
    for (const SystemCallHook& hook : g_hooks)
        if (hook)
            if (const int err = hook(call, path))
                return err;
    return 0;
}

// An unknown descriptor, such as one opened by ::open directly, yields an empty path from value().
int verdictFor(SystemCall call, int fd) { return g_hooked ? verdict(call, g_paths.value(fd)) : 0; }

template <typename T>
T refuse(int err)
{
    // The -1 is converted to the wrapper's return type, int or ssize_t, as the real call would
    // return it.
    errno = err;
    return static_cast<T>(-1);
}

void remember(int fd, const char* path)
{
    // A failed open (fd -1) is not recorded, and nothing is kept without a hook, so the table
    // stays empty in normal runs.
    if (fd >= 0 && g_hooked)
        g_paths.insert(fd, QByteArray(path));
}

void hooksChanged()
{
    // The short-write hook alone also counts, because sysWrite needs the remembered path to pass
    // to it.
    g_hooked = g_shortWrite ||
               std::any_of(std::begin(g_hooks), std::end(g_hooks), [](const SystemCallHook& h) { return bool(h); });
    // Clearing drops the entries of descriptors still open; if a hook is installed again, their
    // later calls see an empty path.
    if (!g_hooked)
        g_paths.clear();
}

} // namespace

void setSystemCallHookForTests(SystemCallHook hook, HookOwner owner)
{
    g_hooks[static_cast<int>(owner)] = std::move(hook);
    hooksChanged();
}

void setShortWriteHookForTests(ShortWriteHook hook)
{
    g_shortWrite = std::move(hook);
    hooksChanged();
}

int sysOpen(const char* path, int flags, mode_t mode)
{
    if (const int err = verdict(SystemCall::Open, QByteArray(path)))
        return refuse<int>(err);
    const int fd = ::open(path, flags, mode);
    remember(fd, path);
    return fd;
}

int sysMkostemp(char* pathTemplate, int flags)
{
    // The hooks see the template still ending in XXXXXX, but mkostemp fills the name in place, so
    // remember stores the real name.
    if (const int err = verdict(SystemCall::Open, QByteArray(pathTemplate)))
        return refuse<int>(err);
    const int fd = ::mkostemp(pathTemplate, flags);
    remember(fd, pathTemplate);
    return fd;
}

int sysMkdir(const char* path, mode_t mode)
{
    if (const int err = verdict(SystemCall::Open, QByteArray(path)))
        return refuse<int>(err);
    return ::mkdir(path, mode);
}

ssize_t sysWrite(int fd, const void* data, size_t size)
{
    if (const int err = verdictFor(SystemCall::Write, fd))
        return refuse<ssize_t>(err);
    // std::min keeps the hook from enlarging a write: a hook returning 100 for a 4096-byte write
    // sends 100 bytes to write().
    if (g_shortWrite)
        size = std::min(size, g_shortWrite(g_paths.value(fd), size));
    return ::write(fd, data, size);
}

ssize_t sysCopyFileRange(int in, int out, size_t size)
{
    if (const int err = verdictFor(SystemCall::CopyRange, out))
        return refuse<ssize_t>(err);
    return ::copy_file_range(in, nullptr, out, nullptr, size, 0);
}

ssize_t sysSendfile(int out, int in, size_t size)
{
    if (const int err = verdictFor(SystemCall::CopyRange, out))
        return refuse<ssize_t>(err);
    return ::sendfile(out, in, nullptr, size);
}

int sysFsync(int fd)
{
    if (const int err = verdictFor(SystemCall::Fsync, fd))
        return refuse<int>(err);
    return ::fsync(fd);
}

int sysSyncfs(int fd)
{
    if (const int err = verdictFor(SystemCall::Fsync, fd))
        return refuse<int>(err);
    return ::syncfs(fd);
}

int sysFlushData(int fd)
{
    if (const int err = verdictFor(SystemCall::Fsync, fd))
        return refuse<int>(err);
    return ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
}

int sysClose(int fd)
{
    const int err = verdictFor(SystemCall::Close, fd);
    // Dropped whether or not the close is refused, so a reused descriptor number never inherits
    // the old path.
    g_paths.remove(fd);
    if (err) {
        // The descriptor goes all the same, as after a close that failed.
        ::close(fd);
        return refuse<int>(err);
    }
    return ::close(fd);
}

int sysRename(const char* from, const char* to)
{
    if (const int err = verdict(SystemCall::Rename, QByteArray(to)))
        return refuse<int>(err);
    return ::rename(from, to);
}

int sysRenameNoReplace(const char* from, const char* to)
{
    if (const int err = verdict(SystemCall::Rename, QByteArray(to)))
        return refuse<int>(err);
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    // Only errors meaning the flag is unsupported fall back; EEXIST and every other error are
    // returned as they are.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return -1;
    // No such promise here (some FUSE and network file systems): look first.
    if (::access(to, F_OK) == 0 || errno != ENOENT)
        return refuse<int>(EEXIST);
    return ::rename(from, to);
}

int sysLink(const char* from, const char* to)
{
    if (const int err = verdict(SystemCall::Rename, QByteArray(to)))
        return refuse<int>(err);
    return ::link(from, to);
}

int sysUnlink(const char* path)
{
    if (const int err = verdict(SystemCall::Unlink, QByteArray(path)))
        return refuse<int>(err);
    return ::unlink(path);
}

int sysUnlinkat(int dirFd, const char* name)
{
    if (g_hooked) {
        QByteArray path = g_paths.value(dirFd);
        // The folder's stored path and the name are joined with exactly one separator: "/music"
        // and "a.mp3" give "/music/a.mp3".
        if (!path.endsWith('/'))
            path += '/';
        if (const int err = verdict(SystemCall::Unlink, path + name))
            return refuse<int>(err);
    }
    return ::unlinkat(dirFd, name, 0);
}
