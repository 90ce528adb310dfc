// libFuzzer target for the MP3 reader. The input is the whole file, read in
// memory; it is read a second time as the start of a file longer than
// 2 GiB (zeros after the input), which drives every count past 32 bits.
// Besides the sanitizers, the record's own promises are checked, so a
// wrong record is a finding just like a crash.

#include "shell/mp3info/Mp3Info.h"
#include "shell/mp3info/Mp3Source.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

#define REQUIRE(condition)                                                        \
    do {                                                                          \
        if (!(condition)) {                                                       \
            std::fprintf(stderr, "record check failed: %s\n", #condition);        \
            std::abort();                                                         \
        }                                                                         \
    } while (false)

bool StartsWith(const std::uint8_t* data, std::size_t size, std::int64_t offset, const char* text)
{
    const auto n = static_cast<std::int64_t>(std::strlen(text));
    return offset >= 0 && offset + n <= static_cast<std::int64_t>(size) && std::memcmp(data + offset, text, static_cast<std::size_t>(n)) == 0;
}

bool Contains(const std::uint8_t* data, std::size_t size, std::string_view text)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    return bytes.find(text) != std::string_view::npos;
}

bool IsSamplingRate(std::int32_t hz)
{
    for (const std::int32_t r : {44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000})
        if (hz == r)
            return true;
    return false;
}

void Check(const Mp3InfoRecord& r, const std::uint8_t* data, std::size_t size, std::int64_t length)
{
    if (!r.Valid) {
        REQUIRE(r == Mp3InfoRecord{});
        return;
    }
    REQUIRE(r.MpegVersion == 0 || r.MpegVersion == 2 || r.MpegVersion == 3);
    REQUIRE(r.Layer >= 1 && r.Layer <= 3);
    REQUIRE(IsSamplingRate(r.SamplingRate));
    REQUIRE(r.ChannelMode >= 0 && r.ChannelMode <= 3);
    REQUIRE(r.Channels == (r.ChannelMode == 3 ? 1 : 2));
    REQUIRE(r.Emphasis >= 0 && r.Emphasis <= 3);
    REQUIRE(r.Bitrate >= 0 && r.Bitrate % 1000 == 0);
    REQUIRE(r.IsVBR || r.Bitrate <= 448000);
    REQUIRE(!r.IsVBR || r.Bitrate > 0);
    REQUIRE(r.FrameCount >= 0);
    REQUIRE(r.AudioBytes >= 0);
    REQUIRE(r.DurationSeconds >= 0);
    REQUIRE(r.FirstFrameOffset >= 0 && r.FirstFrameOffset + std::int64_t{4} <= length);
    // The header's first byte is always a sync byte of the file itself.
    REQUIRE(r.FirstFrameOffset < static_cast<std::int64_t>(size) && data[r.FirstFrameOffset] == 0xFF);
    REQUIRE(r.HasID3v2 == StartsWith(data, size, 0, "ID3"));
    REQUIRE(r.HasID3v1 == (length >= 128 && StartsWith(data, size, length - 128, "TAG")));
    if (!r.IsVBR && r.Bitrate > 0 && r.AudioBytes > 0)
        REQUIRE(r.AudioBytes == length - r.FirstFrameOffset - 1);
    // The channel mode is the first header's, unless that frame holds an
    // "Xing" or "Info" header and the next frame's is taken.
    const bool holdsXingOrInfo = Contains(data, size, "Xing") || Contains(data, size, "Info");
    if (r.FirstFrameOffset + 3 < static_cast<std::int64_t>(size) && !holdsXingOrInfo)
        REQUIRE(r.ChannelMode == data[r.FirstFrameOffset + 3] >> 6);
}

void ReadAndCheck(const std::uint8_t* data, std::size_t size, std::int64_t length)
{
    mp3info::MemorySource source({data, size}, length);
    const Mp3InfoRecord first = mp3info::LeggiInfoMp3(source);
    Check(first, data, size, source.size().value_or(0));
    // Nothing of one read may leak into the next.
    REQUIRE(mp3info::LeggiInfoMp3(source) == first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadAndCheck(data, size, 0);
    ReadAndCheck(data, size, std::int64_t{3} << 30);
    return 0;
}
