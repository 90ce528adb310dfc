#pragma once

// What kind of MPEG audio file an MP3 file is, read from its first frame
// header, the VBR header inside that frame and the ID3 tag markers.
// Plain C++ and the standard library only, so every chooser (and the fuzzer)
// can use it without Qt.

#include <cstdint>
#include <filesystem>
#include <string>

struct stat;

struct Mp3InfoRecord {
    bool Valid = false;               // a frame header was found and accepted
    std::int32_t MpegVersion = 0;     // 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
    std::uint8_t Layer = 0;           // 1, 2 or 3
    std::int32_t Bitrate = 0;         // bit/s; the average bitrate when IsVBR
    std::int32_t SamplingRate = 0;    // Hz
    std::uint8_t Channels = 0;        // 1 for single channel, else 2
    std::int32_t ChannelMode = 0;     // 0 stereo, 1 joint, 2 dual, 3 single
    std::int32_t Emphasis = 0;        // 0..3 as in the header
    bool IsVBR = false;
    bool HasID3v1 = false;            // "TAG" 128 bytes before the end
    bool HasID3v2 = false;            // the file begins with "ID3"
    bool PrivateBit = false;
    bool OriginalBit = false;
    std::int32_t FrameCount = 0;
    std::int32_t AudioBytes = 0;
    std::int32_t DurationSeconds = 0;
    std::int32_t FirstFrameOffset = 0;  // absolute offset of the accepted header

    friend bool operator==(const Mp3InfoRecord&, const Mp3InfoRecord&) = default;
};

// Reads the header information of the file at `file` (a UTF-8 std::string
// converts implicitly). Never throws: a missing, unreadable, non-regular,
// empty or truncated file, or one without an accepted header in its search
// window, gives a record with every field 0 and Valid false.
// Calls may run concurrently; the reader keeps no state between calls.
Mp3InfoRecord LeggiInfoMp3(const std::filesystem::path& file) noexcept;

// The same for a file whose status is wanted too, with the same reads: the
// file is opened once and `status` receives its fstat (st_mode 0 when it
// could not be opened, errno then telling why). Only a regular file is read;
// its length comes from that status.
Mp3InfoRecord LeggiInfoMp3(const std::filesystem::path& file, struct stat* status) noexcept;

// Display names of the version and channel-mode codes; "" for other codes.
std::string NomeVersioneMpeg(std::int32_t code);
std::string NomeModoCanali(std::int32_t code);
