#include "shell/mp3info/Mp3Info.h"

#include "shell/mp3info/Mp3Source.h"

#include <cstdio>
#include <memory>
#include <system_error>

namespace {

class FileSource final : public mp3info::ByteSource {
public:
    FileSource(std::FILE* file, std::int64_t size) : file_(file), size_(size) {}

    std::optional<std::int64_t> size() override { return size_; }

    std::int64_t readAt(std::int64_t offset, std::span<std::uint8_t> out) override
    {
        if (offset != position_) {
            if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0)
                return -1;
            position_ = offset;
        }
        const std::size_t n = std::fread(out.data(), 1, out.size(), file_);
        position_ += static_cast<std::int64_t>(n);
        if (n < out.size() && std::ferror(file_))
            return -1;
        return static_cast<std::int64_t>(n);
    }

private:
    std::FILE* file_;
    std::int64_t size_;
    std::int64_t position_ = 0;
};

}  // namespace

Mp3InfoRecord LeggiInfoMp3(const std::filesystem::path& file) noexcept
{
    try {
        // file_size fails for anything but a regular file (after symbolic
        // links): no folder, and no FIFO whose open would wait for a writer.
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        if (ec)
            return {};
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
        if (!f)
            return {};
        // The reader asks for exactly what it needs; stdio's own buffer
        // would only add a copy and read ahead at the end of the file.
        std::setvbuf(f.get(), nullptr, _IONBF, 0);
        FileSource source(f.get(), static_cast<std::int64_t>(size));
        return mp3info::LeggiInfoMp3(source);
    } catch (...) {
        return {};
    }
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
