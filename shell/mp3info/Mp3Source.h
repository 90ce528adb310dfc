#pragma once

// The bytes the MP3 reader works on. The public entry point reads a file;
// tests and the fuzzer hand the reader an in-memory image instead, which may
// claim to be longer than the bytes it holds (the rest reads as zeros, like a
// sparse file), so huge files cost nothing to describe.

#include "shell/mp3info/Mp3Info.h"

#include <cstdint>
#include <optional>
#include <span>

namespace mp3info {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Length of the file in bytes; nullopt when it cannot be told (or the
    // file is not a regular one). May cost a system call: the reader asks
    // only when its reads have not already met the end of the file.
    virtual std::optional<std::int64_t> size() = 0;
    // Reads up to out.size() bytes at `offset` (>= 0). Returns the number of
    // bytes read, fewer only at the end of the file (so a short read tells
    // the length), or -1 on a read error.
    virtual std::int64_t readAt(std::int64_t offset, std::span<std::uint8_t> out) = 0;
};

class MemorySource final : public ByteSource {
public:
    // `length` below data.size() is raised to data.size().
    explicit MemorySource(std::span<const std::uint8_t> data, std::int64_t length = 0);
    std::optional<std::int64_t> size() override { return length_; }
    std::int64_t readAt(std::int64_t offset, std::span<std::uint8_t> out) override;

private:
    std::span<const std::uint8_t> data_;
    std::int64_t length_;
};

// The reader proper; LeggiInfoMp3(path) opens the file and calls this.
Mp3InfoRecord LeggiInfoMp3(ByteSource& source) noexcept;

}  // namespace mp3info
