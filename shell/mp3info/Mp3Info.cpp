#include "shell/mp3info/Mp3Info.h"

#include "shell/mp3info/Mp3Source.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileSource final : public mp3info::ByteSource {
public:
    FileSource(int fd, std::int64_t size) : fd_(fd), size_(size) {}

    std::optional<std::int64_t> size() override { return size_; }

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
    std::int64_t size_;
};

class Descrittore {
public:
    explicit Descrittore(int fd) : fd_(fd) {}
    ~Descrittore()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descrittore(const Descrittore&) = delete;
    Descrittore& operator=(const Descrittore&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

Mp3InfoRecord LeggiInfoMp3(const std::filesystem::path& file) noexcept
{
    // Opened without waiting (a FIFO would wait for a writer), then asked
    // what it is: only a regular file is read. Plain POSIX calls rather than
    // stdio: the open needs O_NONBLOCK anyway, and pread spares a seek per
    // read, which keeps a folder scan close to the cost of merely opening
    // and reading each file.
    const Descrittore d(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (d.fd() < 0 || ::fstat(d.fd(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    FileSource source(d.fd(), static_cast<std::int64_t>(st.st_size));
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
