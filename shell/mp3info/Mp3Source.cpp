/*
 * Serves bytes from an in-memory image that may claim to be longer than the bytes it holds: a read
 * inside the length but past the held bytes comes back as zeros, and a read at or past the length
 * returns 0.
 */
#include "shell/mp3info/Mp3Source.h"

#include <algorithm>
#include <cstring>

namespace mp3info {

MemorySource::MemorySource(std::span<const std::uint8_t> data, std::int64_t length)
    : data_(data), length_(std::max<std::int64_t>(length, static_cast<std::int64_t>(data.size())))
{
}

std::int64_t MemorySource::readAt(std::int64_t offset, std::span<std::uint8_t> out)
{
    if (offset < 0)
        return -1;
    if (offset >= length_)
        return 0;
    const auto n = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(out.size()), length_ - offset));
    const auto held = static_cast<std::int64_t>(data_.size());
    // With 10 bytes held and length 100, a 16-byte read at offset 5 copies 5 bytes and zeroes the
    // other 11.
    const auto fromData =
        offset < held ? static_cast<std::size_t>(std::min(static_cast<std::int64_t>(n), held - offset)) : 0;
    if (fromData > 0)
        std::memcpy(out.data(), data_.data() + offset, fromData);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(fromData),
              out.begin() + static_cast<std::ptrdiff_t>(n), std::uint8_t{0});
    return static_cast<std::int64_t>(n);
}

}  // namespace mp3info
