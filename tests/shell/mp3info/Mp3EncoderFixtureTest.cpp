// The reader on real encoder outputs that it once misread: short
// constant-bitrate files with an "Info" header, and ffmpeg files whose
// header frame has a channel mode and bitrate of its own. The fixtures hold
// each file's start; lengths.txt gives the full length, and the rest of the
// file (which the reader never looks at) is laid down as zeros.
// tools/make-mp3-fixtures.sh made them.

#include "shell/mp3info/Mp3Info.h"
#include "tests/shell/mp3info/Mp3TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace mp3test;

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(TIRK_SOURCE_DIR) / "tests/shell/mp3info/fixtures";

std::map<std::string, std::int64_t> Lengths()
{
    std::map<std::string, std::int64_t> lengths;
    std::ifstream in(kFixtures / "lengths.txt");
    std::string name;
    std::int64_t length = 0;
    while (in >> name >> length)
        lengths[name] = length;
    return lengths;
}

struct Fixture {
    const char* name;
    Mp3InfoRecord expected;
};

void PrintTo(const Fixture& f, std::ostream* os)
{
    *os << f.name;
}

constexpr Mp3InfoRecord Mpeg1Layer3(std::int32_t bitrate, std::int32_t frames, std::int32_t audioBytes,
                                    std::int32_t seconds)
{
    return {.Valid = true, .MpegVersion = 3, .Layer = 3, .Bitrate = bitrate, .SamplingRate = 44100, .Channels = 2,
            .ChannelMode = 1, .OriginalBit = true, .FrameCount = frames, .AudioBytes = audioBytes,
            .DurationSeconds = seconds};
}

const Fixture kFixtureRows[] = {
    // Constant bitrate at every length: lame's "Info" byte count includes
    // its own frame (these read 129, 131 and 324 kbit/s VBR before).
    {"lame-cbr128-5s.mp3", Mpeg1Layer3(128000, 194, 81082, 5)},
    {"lame-cbr128-1s.mp3", Mpeg1Layer3(128000, 41, 17134, 1)},
    {"lame-cbr320-2s.mp3", Mpeg1Layer3(320000, 79, 82545, 2)},
    // Really variable: the average of its audio frames.
    {"lame-vbr-2s.mp3", [] {
         auto r = Mpeg1Layer3(129000, 78, 33310, 2);
         r.IsVBR = true;
         return r;
     }()},
    // Header frame stereo at 64 kbit/s, audio joint stereo at 48 kbit/s
    // (read as a 48 kbit/s VBR "Stereo" file before).
    {"ffmpeg-cbr48-5s.mp3",
     {.Valid = true, .MpegVersion = 3, .Layer = 3, .Bitrate = 48000, .SamplingRate = 44100, .Channels = 2,
      .ChannelMode = 1, .HasID3v2 = true, .FrameCount = 195, .AudioBytes = 30457, .DurationSeconds = 5,
      .FirstFrameOffset = 45}},
    // Averages 56.2 kbit/s, the header frame's bitrate but not the audio's
    // (read as constant before).
    {"ffmpeg-vbr-22k-3s.mp3",
     {.Valid = true, .MpegVersion = 2, .Layer = 3, .Bitrate = 56000, .SamplingRate = 22050, .Channels = 2,
      .ChannelMode = 1, .IsVBR = true, .HasID3v2 = true, .FrameCount = 117, .AudioBytes = 21453,
      .DurationSeconds = 3, .FirstFrameOffset = 45}},
};

class EncoderFixtures : public testing::TestWithParam<Fixture> {
protected:
    TempDir dir;
};

TEST_P(EncoderFixtures, ReadsTheFile)
{
    const std::string name = GetParam().name;
    const auto lengths = Lengths();
    ASSERT_TRUE(lengths.contains(name)) << "no length for " << name;
    const auto file = dir.path() / name;
    std::filesystem::copy_file(kFixtures / name, file);
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(lengths.at(name)));
    EXPECT_EQ(LeggiInfoMp3(file), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, EncoderFixtures, testing::ValuesIn(kFixtureRows), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

}  // namespace
