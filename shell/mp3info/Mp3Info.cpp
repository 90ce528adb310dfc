#include "shell/mp3info/Mp3Info.h"

#include "shell/mp3info/Mp3Source.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileSource final : public mp3info::ByteSource {
public:
    explicit FileSource(int fd, std::optional<std::int64_t> length = std::nullopt) : fd_(fd), length_(length) {}

    // Asked only when the reads have not met the end of the file. Told by
    // the file's end offset, not by its status (fstat), which costs a tenth
    // of the whole read of a header. A character device tells none (or 0,
    // which the reader refuses as shorter than what it read); a FIFO and a
    // folder never get this far, as their reads fail. A block device tells
    // its size: the callers hand over only what a folder lists as a file.
    std::optional<std::int64_t> size() override
    {
        if (length_)
            return length_;
        const off_t end = ::lseek(fd_, 0, SEEK_END);
        if (end < 0)
            return std::nullopt;
        return static_cast<std::int64_t>(end);
    }

    std::int64_t readAt(std::int64_t offset, std::span<std::uint8_t> out) override
    {
        for (;;) {
            const ssize_t n = ::pread(fd_, out.data(), out.size(), static_cast<off_t>(offset));
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }

private:
    int fd_;
    std::optional<std::int64_t> length_; // told by the caller's fstat
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Looking at a file's header is no use of the file worth an access time,
// and each read spared that bookkeeping makes a folder scan cheaper. The
// system allows it only for the owner's files: after the first refusal the
// files are opened the plain way, as the rest are likely another's too.
int openForReading(const std::filesystem::path& file)
{
    static std::atomic<bool> withoutAccessTime{true};
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    if (withoutAccessTime.load(std::memory_order_relaxed)) {
        const int fd = ::open(file.c_str(), kFlags | O_NOATIME);
        if (fd >= 0 || errno != EPERM)
            return fd;
        withoutAccessTime.store(false, std::memory_order_relaxed);
    }
    return ::open(file.c_str(), kFlags);
}

}  // namespace

Mp3InfoRecord LeggiInfoMp3(const std::filesystem::path& file) noexcept
{
    // Plain POSIX calls, and only those the file needs: a folder scan then
    // costs no more than opening and reading each file. Opened without
    // waiting, so a FIFO cannot block; pread refuses it and a folder alike,
    // and the length is asked only of a file longer than the first read.
    const FileDescriptor d(openForReading(file));
    if (d.fd() < 0)
        return {};
    FileSource source(d.fd());
    return mp3info::LeggiInfoMp3(source);
}

Mp3InfoRecord LeggiInfoMp3(const std::filesystem::path& file, struct stat* status) noexcept
{
    *status = {};
    const FileDescriptor d(openForReading(file));
    if (d.fd() < 0)
        return {};
    if (::fstat(d.fd(), status) != 0) {
        *status = {};
        return {};
    }
    if (!S_ISREG(status->st_mode))
        return {};
    FileSource source(d.fd(), static_cast<std::int64_t>(status->st_size));
    return mp3info::LeggiInfoMp3(source);
}

std::string NomeVersioneMpeg(std::int32_t code)
{
    switch (code) {
    case 0:
        return "MPEG 2.5";
    case 2:
        return "MPEG 2";
    case 3:
        return "MPEG 1";
    default:
        return "";
    }
}

std::string NomeModoCanali(std::int32_t code)
{
    switch (code) {
    case 0:
        return "Stereo";
    case 1:
        return "Joint Stereo";
    case 2:
        return "Dual Channel";
    case 3:
        return "Single Channel";
    default:
        return "";
    }
}
