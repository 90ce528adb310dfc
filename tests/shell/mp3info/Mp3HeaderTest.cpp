// The frame header's fields and the figures the tables give for them.

#include "shell/mp3info/Mp3Header.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

using namespace mp3info;

namespace {

// Decodes a header the test expects to be valid. A refusal is recorded as a failure and a default
// HeaderFrame is returned, so the later checks fail one by one instead of stopping on an empty
// optional.
HeaderFrame Decoded(std::array<std::uint8_t, 4> bytes)
{
    const auto h = DecodificaHeaderFrame(bytes);
    EXPECT_TRUE(h.has_value());
    return h.value_or(HeaderFrame{});
}

// One expected decoding: layer number, bitrate in bit/s, sampling rate in Hz, samples per frame,
// the rounded frame length and the truncated length the stream really takes.
struct TableRow {
    std::array<std::uint8_t, 4> bytes;
    int layer;
    std::int32_t bitrate;
    std::int32_t samplingRate;
    int samplesPerFrame;
    std::int32_t frameLength;
    std::int32_t streamFrameLength;
};

// One or two entries of every bitrate and sampling-rate table, with the
// frame length they give (to the nearest byte; +4 for a padded Layer I
// frame, +1 otherwise) and the bytes the frame really takes (truncated, as
// encoders lay frames out).
TEST(Mp3Header, TablesAndFrameLength)
{
    const TableRow rows[] = {
        // MPEG 1
        {{0xFF, 0xFB, 0x90, 0x00}, 3, 128000, 44100, 1152, 418, 417},  // 417.96: rounded, not truncated
        {{0xFF, 0xFB, 0x92, 0x00}, 3, 128000, 44100, 1152, 419, 418},
        {{0xFF, 0xFB, 0xE4, 0x00}, 3, 320000, 48000, 1152, 960, 960},
        {{0xFF, 0xFB, 0x18, 0x00}, 3, 32000, 32000, 1152, 144, 144},
        {{0xFF, 0xFD, 0xE0, 0x00}, 2, 384000, 44100, 1152, 1254, 1253},
        {{0xFF, 0xFD, 0x20, 0x00}, 2, 48000, 44100, 1152, 157, 156},
        {{0xFF, 0xFF, 0xD8, 0x00}, 1, 416000, 32000, 384, 624, 624},
        {{0xFF, 0xFF, 0xDA, 0x00}, 1, 416000, 32000, 384, 628, 628},
        {{0xFF, 0xFF, 0x90, 0x00}, 1, 288000, 44100, 384, 313, 312},
        // MPEG 2
        {{0xFF, 0xF3, 0x80, 0x00}, 3, 64000, 22050, 576, 209, 208},
        {{0xFF, 0xF3, 0xE4, 0x00}, 3, 160000, 24000, 576, 480, 480},
        {{0xFF, 0xF5, 0x10, 0x00}, 2, 8000, 22050, 1152, 52, 52},
        {{0xFF, 0xF7, 0x98, 0x00}, 1, 144000, 16000, 384, 432, 432},
        {{0xFF, 0xF7, 0xE2, 0x00}, 1, 256000, 22050, 384, 561, 560},
        // MPEG 2.5 shares the MPEG 2 bitrates
        {{0xFF, 0xE3, 0x80, 0x00}, 3, 64000, 11025, 576, 418, 417},
        {{0xFF, 0xE3, 0x14, 0x00}, 3, 8000, 12000, 576, 48, 48},
        {{0xFF, 0xE3, 0xE8, 0x00}, 3, 160000, 8000, 576, 1440, 1440},
        {{0xFF, 0xE7, 0xE8, 0x00}, 1, 256000, 8000, 384, 1536, 1536},
        // free format
        {{0xFF, 0xFB, 0x00, 0x00}, 3, 0, 44100, 1152, 0, 0},
        {{0xFF, 0xFB, 0x02, 0x00}, 3, 0, 44100, 1152, 0, 0},
    };
    for (const auto& row : rows) {
        // Bytes 0 and 3 are the same in every row, so only bytes 1 and 2 are traced to tell a
        // failing row apart.
        SCOPED_TRACE(testing::Message() << std::hex << int{row.bytes[1]} << " " << int{row.bytes[2]});
        const HeaderFrame h = Decoded(row.bytes);
        EXPECT_EQ(NumeroLayer(h), row.layer);
        EXPECT_EQ(CalcolaBitrate(h), row.bitrate);
        EXPECT_EQ(CalcolaFrequenza(h), row.samplingRate);
        EXPECT_EQ(CampioniPerFrame(h), row.samplesPerFrame);
        EXPECT_EQ(LunghezzaFrame(h), row.frameLength);
        EXPECT_EQ(StreamFrameLength(h), row.streamFrameLength);
    }
}

TEST(Mp3Header, FieldsOfEveryByte)
{
    // One header whose bytes set every field at once, padding, private, original and emphasis
    // included, so a misplaced shift or mask shows up in some field.
    const HeaderFrame h = Decoded({0xFF, 0xFA, 0x97, 0x8F});
    EXPECT_EQ(h.versionCode, 3);
    EXPECT_EQ(h.layerCode, 1);
    EXPECT_EQ(h.bitrateIndex, 9);
    EXPECT_EQ(h.samplingRateIndex, 1);
    EXPECT_TRUE(h.padding);
    EXPECT_TRUE(h.privateBit);
    EXPECT_EQ(h.channelMode, 2);
    EXPECT_TRUE(h.originalBit);
    EXPECT_EQ(h.emphasis, 3);
    EXPECT_EQ(NumeroCanali(h), 2);
    // Channel mode 3 is single channel, the one mode giving one channel; dual channel above still
    // counts as two.
    EXPECT_EQ(NumeroCanali(Decoded({0xFF, 0xFB, 0x90, 0xC0})), 1);
}

TEST(Mp3Header, RefusedHeaders)
{
    // Each of these must be refused outright; a labelled row names the one field that makes it
    // invalid.
    const std::array<std::uint8_t, 4> refused[] = {
        {0xFF, 0xEB, 0x90, 0x00},  // version code 1 (reserved)
        {0xFF, 0xFB, 0xF0, 0x00},  // bitrate index 15
        {0xFF, 0xFB, 0x9C, 0x00},  // sampling-rate index 3
        {0xFF, 0xF9, 0x90, 0x00},  // layer code 0
        {0xFE, 0xFB, 0x90, 0x00},  // no sync
        {0xFF, 0xDB, 0x90, 0x00},
    };
    for (const auto& bytes : refused)
        EXPECT_FALSE(DecodificaHeaderFrame(bytes).has_value()) << std::hex << int{bytes[0]} << " " << int{bytes[1]}
                                                               << " " << int{bytes[2]};
}

TEST(Mp3Header, NearestInt32RoundsHalvesToEvenAndRefusesOutOfRange)
{
    // Ties go to the even neighbour: 122.5 to 122, 123.5 to 124, -2.5 to -2.
    EXPECT_EQ(NearestInt32(122.5), 122);
    EXPECT_EQ(NearestInt32(123.5), 124);
    EXPECT_EQ(NearestInt32(-2.5), -2);
    EXPECT_EQ(NearestInt32(15312.5), 15312);
    EXPECT_EQ(NearestInt32(2147483647.4), 2147483647);
    EXPECT_EQ(NearestInt32(-2147483648.0), std::numeric_limits<std::int32_t>::min());
    // 2147483647.5 ties to the even 2147483648, one past the int32 maximum, so no value is given;
    // 2147483647.4 above rounds down and fits.
    EXPECT_FALSE(NearestInt32(2147483647.5));
    EXPECT_FALSE(NearestInt32(-2147483649.0));
    // Infinity and NaN have no nearest integer, so they give no value either.
    EXPECT_FALSE(NearestInt32(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(NearestInt32(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace
