#include "shell/mp3info/Mp3Info.h"

#include "shell/mp3info/Mp3Source.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileSource final : public mp3info::ByteSource {
public:
    explicit FileSource(int fd) : fd_(fd) {}

    // Asked only when the reads have not met the end of the file; a file
    // that is not a regular one (a device, say) has no length to give.
    std::optional<std::int64_t> size() override
    {
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
        return static_cast<std::int64_t>(st.st_size);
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

}  // namespace

Mp3InfoRecord LeggiInfoMp3(const std::filesystem::path& file) noexcept
{
    // Plain POSIX calls, and only those the file needs: a folder scan then
    // costs little more than opening and reading each file. Opened without
    // waiting, so a FIFO cannot block; pread refuses it and a folder alike,
    // and the length is asked (fstat) only of a file longer than the first
    // read, which also refuses devices.
    const FileDescriptor d(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (d.fd() < 0)
        return {};
    FileSource source(d.fd());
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
