// The reader on files made by lame from sox-made tones. Only properties that
// any lame version gives are checked: the header fields asked for on the
// command line, the presence of tags and VBR headers, and durations to the
// second.

#include "shell/mp3info/Mp3Info.h"
#include "tests/shell/mp3info/Mp3TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

using namespace mp3test;

namespace {

// As short as a radio spot: lame's "Info" header of a constant-bitrate file
// this short once averaged a kbit/s too high and made it VBR.
constexpr int kSeconds = 3;

bool HasTool(const char* name)
{
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

class EncodedFiles : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!HasTool("lame") || !HasTool("sox"))
            return;
        dir_ = std::make_unique<TempDir>();
        // Appended piece by piece: GCC 12 reports a false -Wrestrict on
        // "'" + std::string&& in optimised builds.
        const auto p = [](const char* name) {
            std::string quoted(1, '\'');
            quoted += (dir_->path() / name).string();
            quoted += '\'';
            return quoted;
        };
        const std::string tone = " synth " + std::to_string(kSeconds) + " sine 440";
        const std::string lame = "lame --quiet --noreplaygain ";
        const std::string commands[] = {
            "sox -n -r 44100 -c 2 -b 16 " + p("tone.wav") + tone,
            "sox -n -r 44100 -c 2 -b 16 " + p("noise.wav") + " synth " + std::to_string(kSeconds) + " whitenoise",
            "sox -n -r 22050 -c 1 -b 16 " + p("tone22.wav") + tone,
            lame + "-b 128 --cbr " + p("tone.wav") + " " + p("cbr.mp3"),
            lame + "-V 0 " + p("noise.wav") + " " + p("vbr.mp3"),
            lame + "-b 64 --cbr -m m " + p("tone22.wav") + " " + p("mpeg2mono.mp3"),
            lame + "-b 128 --cbr --add-id3v2 --pad-id3v2-size 20000 --tt Title " + p("tone.wav") + " " +
                p("tagged.mp3"),
        };
        for (const auto& command : commands) {
            if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
                failure_ = command;
                return;
            }
        }
    }
    static void TearDownTestSuite() { dir_.reset(); }

    void SetUp() override
    {
        if (!dir_)
            GTEST_SKIP() << "lame or sox is not installed";
        ASSERT_TRUE(failure_.empty()) << failure_;
    }

    static Mp3InfoRecord Read(const char* name) { return LeggiInfoMp3(dir_->path() / name); }
    static std::filesystem::path PathOf(const char* name) { return dir_->path() / name; }

    static inline std::unique_ptr<TempDir> dir_;
    static inline std::string failure_;
};

TEST_F(EncodedFiles, ConstantBitrate)
{
    const auto r = Read("cbr.mp3");
    EXPECT_TRUE(r.Valid);
    EXPECT_EQ(r.MpegVersion, 3);
    EXPECT_EQ(r.Layer, 3);
    EXPECT_EQ(r.Bitrate, 128000);
    EXPECT_EQ(r.SamplingRate, 44100);
    EXPECT_EQ(r.Channels, 2);
    EXPECT_FALSE(r.IsVBR);  // lame's "Info" header averages the header's bitrate
    EXPECT_FALSE(r.HasID3v1);
    EXPECT_FALSE(r.HasID3v2);
    EXPECT_EQ(r.FirstFrameOffset, 0);
    EXPECT_EQ(r.DurationSeconds, kSeconds);
    EXPECT_EQ(r.AudioBytes, std::filesystem::file_size(PathOf("cbr.mp3")) - 1);
}

TEST_F(EncodedFiles, VariableBitrateWithXingHeader)
{
    const auto r = Read("vbr.mp3");
    EXPECT_TRUE(r.Valid);
    EXPECT_EQ(r.MpegVersion, 3);
    EXPECT_EQ(r.SamplingRate, 44100);
    EXPECT_TRUE(r.IsVBR);
    // White noise at the highest quality averages far above any frame's
    // minimum, and the counts come from the Xing header.
    EXPECT_GT(r.Bitrate, 160000);
    EXPECT_LE(r.Bitrate, 320000);
    EXPECT_EQ(r.Bitrate % 1000, 0);
    EXPECT_NEAR(r.FrameCount, kSeconds * 44100 / 1152, 5);
    EXPECT_NEAR(r.AudioBytes, std::filesystem::file_size(PathOf("vbr.mp3")), 2000);
    EXPECT_EQ(r.DurationSeconds, kSeconds);
}

TEST_F(EncodedFiles, Mpeg2SingleChannel)
{
    const auto r = Read("mpeg2mono.mp3");
    EXPECT_TRUE(r.Valid);
    EXPECT_EQ(r.MpegVersion, 2);
    EXPECT_EQ(NomeVersioneMpeg(r.MpegVersion), "MPEG 2");
    EXPECT_EQ(r.Layer, 3);
    EXPECT_EQ(r.Bitrate, 64000);
    EXPECT_EQ(r.SamplingRate, 22050);
    EXPECT_EQ(r.Channels, 1);
    EXPECT_EQ(r.ChannelMode, 3);
    EXPECT_FALSE(r.IsVBR);
    EXPECT_EQ(r.DurationSeconds, kSeconds);
}

TEST_F(EncodedFiles, Id3v2TagIsSkippedAndId3v1Seen)
{
    std::array<unsigned char, 10> tag{};
    std::ifstream(PathOf("tagged.mp3"), std::ios::binary).read(reinterpret_cast<char*>(tag.data()), tag.size());
    ASSERT_EQ(std::string(tag.begin(), tag.begin() + 3), "ID3");
    const std::int32_t tagLength = 10 + ((tag[6] << 21) | (tag[7] << 14) | (tag[8] << 7) | tag[9]) +
                                   ((tag[5] & 0x10) ? 10 : 0);
    ASSERT_GT(tagLength, 16384);  // longer than the search window

    const auto r = Read("tagged.mp3");
    EXPECT_TRUE(r.Valid);
    EXPECT_TRUE(r.HasID3v2);
    EXPECT_TRUE(r.HasID3v1);
    EXPECT_EQ(r.FirstFrameOffset, tagLength);
    EXPECT_EQ(r.Bitrate, 128000);
    EXPECT_FALSE(r.IsVBR);
    EXPECT_EQ(r.DurationSeconds, kSeconds);
    // From the byte after the header's first to the end, ID3v1 included.
    EXPECT_EQ(r.AudioBytes, std::filesystem::file_size(PathOf("tagged.mp3")) - tagLength - 1);
}

}  // namespace

// The analyzer tone the program folder ships must pass the strictest rule a
// caller applies (the logic inputs also demand MPEG 1) and read as constant
// bitrate, since it goes onto cards like any assigned file.
TEST(ShippedAnalyzerTone, IsMpeg1LayerIIIWithinThePlayersLimits)
{
    const auto info = LeggiInfoMp3(std::filesystem::path(TIRK_SOURCE_DIR) / "resources" / "Analyzer.mp3");
    ASSERT_TRUE(info.Valid);
    EXPECT_EQ(info.MpegVersion, 3);
    EXPECT_EQ(info.Layer, 3);
    EXPECT_EQ(info.Bitrate, 64000);
    EXPECT_EQ(info.SamplingRate, 44100);
    EXPECT_FALSE(info.IsVBR);
    EXPECT_EQ(info.DurationSeconds, 3);
}
