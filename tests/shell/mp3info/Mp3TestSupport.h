/*
 * Builds byte images of MP3 files for the reader tests, plus a scratch folder to write them into.
 * Text, BigEndian32 and Join make byte runs, and XingBlock, VbriBlock and Id3v2Header assemble
 * from them the blocks the reader looks for. Image places those runs at offsets over zeros and
 * writes a file of its declared length; TempDir supplies a fresh folder that its destructor
 * removes. PrintTo lets gtest show a whole Mp3InfoRecord when a comparison fails.
 */
#pragma once

// Byte images of MP3 files for the reader's tests, and a temporary folder.

#include "shell/mp3info/Mp3Info.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Layer and Channels pass through int{} so they print as numbers even when held in a character
// type.
inline void PrintTo(const Mp3InfoRecord& r, std::ostream* os)
{
    *os << "{Valid " << r.Valid << ", MpegVersion " << r.MpegVersion << ", Layer " << int{r.Layer}
        << ", Bitrate " << r.Bitrate << ", SamplingRate " << r.SamplingRate << ", Channels "
        << int{r.Channels} << ", ChannelMode " << r.ChannelMode << ", Emphasis " << r.Emphasis
        << ", IsVBR " << r.IsVBR << ", HasID3v1 " << r.HasID3v1 << ", HasID3v2 " << r.HasID3v2
        << ", PrivateBit " << r.PrivateBit << ", OriginalBit " << r.OriginalBit << ", FrameCount "
        << r.FrameCount << ", AudioBytes " << r.AudioBytes << ", DurationSeconds " << r.DurationSeconds
        << ", FirstFrameOffset " << r.FirstFrameOffset << "}";
}

namespace mp3test {

using Bytes = std::vector<std::uint8_t>;

// MPEG 1 Layer III, 128 kbit/s, 44100 Hz, stereo: frames of 418 bytes.
inline const Bytes kHeader128 = {0xFF, 0xFB, 0x90, 0x00};

inline Bytes Text(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

// Most significant byte first: 10000 gives 00 00 27 10.
inline Bytes BigEndian32(std::uint32_t v)
{
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

inline Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// "Xing"/"Info" block: name, flags, then the counts the flags announce.
inline Bytes XingBlock(std::string_view name, std::uint32_t flags, std::uint32_t frames, std::uint32_t bytes)
{
    // Flag bit 1 adds the frame count and bit 2 the byte count, in that order. A count whose flag
    // is clear is left out, so flags 1 writes no byte count whatever `bytes` holds.
    Bytes b = Join({Text(name), BigEndian32(flags)});
    if (flags & 1)
        b = Join({b, BigEndian32(frames)});
    if (flags & 2)
        b = Join({b, BigEndian32(bytes)});
    return b;
}

inline Bytes VbriBlock(std::uint32_t bytes, std::uint32_t frames)
{
    return Join({Text("VBRI"), {0x00, 0x01, 0x03, 0xE8, 0x00, 0x4B}, BigEndian32(bytes), BigEndian32(frames)});
}

// ID3v2 tag header announcing `size` bytes after it (synchsafe).
inline Bytes Id3v2Header(std::uint32_t size, std::uint8_t flags = 0)
{
    // Each size byte holds 7 bits with its top bit clear: 19990 = 1 × 16384 + 28 × 128 + 22 gives
    // 00 01 1C 16. Sizes from 2^28 up lose their high bits.
    return {'I', 'D', '3', 0x04, 0x00, flags, static_cast<std::uint8_t>((size >> 21) & 0x7F),
            static_cast<std::uint8_t>((size >> 14) & 0x7F), static_cast<std::uint8_t>((size >> 7) & 0x7F),
            static_cast<std::uint8_t>(size & 0x7F)};
}

// A file image: bytes placed at offsets, zeros everywhere else, `length`
// bytes in all.
class Image {
public:
    explicit Image(std::int64_t length) : length_(length) {}

    // Later placements overwrite earlier ones where they overlap, and a run placed past the
    // declared length lengthens the image.
    Image& at(std::int64_t offset, const Bytes& bytes)
    {
        const auto end = static_cast<std::size_t>(offset) + bytes.size();
        if (bytes_.size() < end)
            bytes_.resize(end, 0);
        std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
        length_ = std::max(length_, static_cast<std::int64_t>(end));
        return *this;
    }

    // Holds bytes only up to the last placed one, so it can be shorter than length(); callers pass
    // both.
    const Bytes& bytes() const { return bytes_; }
    std::int64_t length() const { return length_; }

    // Written sparse: the zeros after the last placed byte cost no disk.
    void writeTo(const std::filesystem::path& file) const
    {
        {
            // The inner scope closes the stream, flushing it, before resize_file pads the file
            // with zeros up to length_.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
        }
        std::filesystem::resize_file(file, static_cast<std::uintmax_t>(length_));
    }

private:
    Bytes bytes_;
    std::int64_t length_;
};

class TempDir {
public:
    TempDir()
    {
        std::random_device rd;
        // Two random draws in the name keep concurrent tests from sharing a folder.
        path_ = std::filesystem::temp_directory_path() /
                ("tirk-mp3info-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // Copying is deleted because every copy would remove the same folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace mp3test
