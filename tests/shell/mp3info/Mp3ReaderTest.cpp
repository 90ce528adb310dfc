// The reader on synthetic byte images: a frame header (and whatever the case
// needs) in a file of zeros. Each row is written to a real file and read
// through the public entry point.

#include "shell/mp3info/Mp3Info.h"
#include "shell/mp3info/Mp3Source.h"
#include "tests/shell/mp3info/Mp3TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <limits>

using namespace mp3test;

namespace {

Mp3InfoRecord Mpeg1Layer3At128(std::int32_t frames, std::int32_t audioBytes, std::int32_t seconds,
                               std::int32_t offset = 0)
{
    Mp3InfoRecord r;
    r.Valid = true;
    r.MpegVersion = 3;
    r.Layer = 3;
    r.Bitrate = 128000;
    r.SamplingRate = 44100;
    r.Channels = 2;
    r.FrameCount = frames;
    r.AudioBytes = audioBytes;
    r.DurationSeconds = seconds;
    r.FirstFrameOffset = offset;
    return r;
}

Mp3InfoRecord Changed(Mp3InfoRecord r, const std::function<void(Mp3InfoRecord&)>& change)
{
    change(r);
    return r;
}

// The 4,000,000-byte constant-bitrate file every VBR fallback ends in.
const Mp3InfoRecord kCbr4M = Mpeg1Layer3At128(9581, 3999999, 250);

// Where a VBR header stands in an MPEG 1 stereo frame (after the side info).
constexpr std::int64_t kXingAt = 36;

struct Row {
    const char* name;
    Image image;
    Mp3InfoRecord expected;
};

std::vector<Row> Rows()
{
    const auto cbr = [](std::int64_t length) { return Image(length).at(0, kHeader128); };
    return {
        {"ConstantBitrate", cbr(4000000), kCbr4M},
        // Averages 15312.5 bytes/s and 122.5 kbit/s go to the even neighbour.
        {"XingGivesAverageRoundedHalfToEven",
         cbr(4000000).at(kXingAt, XingBlock("Xing", 3, 10000, 4000000)),
         Changed(kCbr4M, [](auto& r) {
             r.IsVBR = true; r.Bitrate = 122000; r.FrameCount = 10000; r.AudioBytes = 4000000;
             r.DurationSeconds = 261;
         })},
        {"InfoAtTheHeaderBitrateGivesConstantFigures",
         cbr(4000000).at(kXingAt, XingBlock("Info", 3, 1000, 417959)), kCbr4M},
        {"XingAtTheHeaderBitrateGivesConstantFigures",
         cbr(4000000).at(kXingAt, XingBlock("Xing", 3, 1000, 417959)), kCbr4M},
        {"VbriAlwaysCountsAsVbr", cbr(4000000).at(kXingAt, VbriBlock(417959, 1000)),
         Changed(kCbr4M, [](auto& r) {
             r.IsVBR = true; r.FrameCount = 1000; r.AudioBytes = 417959; r.DurationSeconds = 26;
         })},
        // "Xing" is looked for first, wherever "Info" stands.
        {"XingWinsOverAnEarlierInfo",
         cbr(4000000).at(kXingAt, XingBlock("Info", 3, 1000, 417959)).at(200, XingBlock("Xing", 3, 10000, 4000000)),
         Changed(kCbr4M, [](auto& r) {
             r.IsVBR = true; r.Bitrate = 122000; r.FrameCount = 10000; r.AudioBytes = 4000000;
             r.DurationSeconds = 261;
         })},
        {"XingInMpeg2SingleChannelFrame",
         Image(4000000).at(0, {0xFF, 0xF3, 0x80, 0xC0}).at(13, XingBlock("Xing", 3, 5000, 1000000)),
         Mp3InfoRecord{.Valid = true, .MpegVersion = 2, .Layer = 3, .Bitrate = 61000, .SamplingRate = 22050,
                       .Channels = 1, .ChannelMode = 3, .IsVBR = true, .FrameCount = 5000,
                       .AudioBytes = 1000000, .DurationSeconds = 131}},
        {"XingWithoutByteCountTakesTheFileLength",
         cbr(4000000).at(kXingAt, XingBlock("Xing", 1, 10000, 0)),
         Changed(kCbr4M, [](auto& r) {
             r.IsVBR = true; r.Bitrate = 122000; r.FrameCount = 10000; r.AudioBytes = 4000000;
             r.DurationSeconds = 261;
         })},
        {"XingWithBothCountsZero", cbr(4000000).at(kXingAt, XingBlock("Xing", 3, 0, 0)), kCbr4M},
        {"XingWithBytesButNoFrames", cbr(4000000).at(kXingAt, XingBlock("Xing", 2, 0, 4000000)), kCbr4M},
        {"XingWithNegativeFrameCount", cbr(4000000).at(kXingAt, XingBlock("Xing", 3, 0xFFFFFFFF, 4000000)),
         kCbr4M},
        {"XingWithNegativeByteCount", cbr(4000000).at(kXingAt, XingBlock("Xing", 3, 10000, 0x80000000)), kCbr4M},
        {"VbriWithNegativeFrameCount", cbr(4000000).at(kXingAt, VbriBlock(4000000, 0x80000000)), kCbr4M},
        // 38 bytes/s, but 0 kbit/s: no usable average.
        {"XingAveragingZeroKbit", cbr(4000000).at(kXingAt, XingBlock("Xing", 3, 1000, 1000)), kCbr4M},
        // 2,000,000 frames of 1152 samples do not fit the 32-bit sample count.
        {"XingSampleCountBeyond32Bits", cbr(4000000).at(kXingAt, XingBlock("Xing", 3, 2000000, 4000000)),
         kCbr4M},
        // The window past the frame's 418 bytes reads as zeros, not as the
        // file's next bytes, so the counts here are 0.
        {"VbrWindowStopsAtTheFrameEnd",
         cbr(4000000).at(410, XingBlock("Xing", 3, 0, 0)).at(418, Join({BigEndian32(10000), BigEndian32(4000000)})),
         kCbr4M},
        // The frame runs past the end of this 60-byte file, whose length (the
        // byte count) does not even cover the frame holding the VBR header.
        {"FrameCutByTheEndOfTheFile", Image(60).at(0, kHeader128).at(kXingAt, XingBlock("Xing", 1, 10, 0)),
         Mpeg1Layer3At128(0, 59, 0)},
        // lame's 5-second constant-bitrate file: the byte count includes the
        // "Info" frame, the frame count does not. Averaged over the audio
        // frames alone it is 128 kbit/s, not 129.
        {"InfoOfAShortConstantFile", cbr(81083).at(kXingAt, XingBlock("Info", 3, 193, 81083)),
         Mpeg1Layer3At128(194, 81082, 5)},
        // ffmpeg's header frame: stereo at 64 kbit/s, while the audio frames
        // (the first one right after it) are joint stereo at 48 kbit/s.
        {"HeaderFrameWithItsOwnModeAndBitrate",
         Image(30503).at(45, {0xFF, 0xFB, 0x50, 0x00}).at(45 + kXingAt, XingBlock("Info", 3, 193, 30458))
             .at(45 + 208, {0xFF, 0xFB, 0x30, 0x40}),
         Mp3InfoRecord{.Valid = true, .MpegVersion = 3, .Layer = 3, .Bitrate = 48000, .SamplingRate = 44100,
                       .Channels = 2, .ChannelMode = 1, .FrameCount = 195, .AudioBytes = 30457,
                       .DurationSeconds = 5, .FirstFrameOffset = 45}},
        // An average of 56 kbit/s is the header frame's bitrate, but not the
        // audio frames' (96 kbit/s): variable bitrate all the same.
        {"HeaderFrameBitrateIsNotTheStreams",
         Image(21498).at(45, {0xFF, 0xF3, 0x70, 0x00}).at(45 + 21, XingBlock("Xing", 3, 117, 21453))
             .at(45 + 182, {0xFF, 0xF3, 0xA0, 0x40}),
         Mp3InfoRecord{.Valid = true, .MpegVersion = 2, .Layer = 3, .Bitrate = 56000, .SamplingRate = 22050,
                       .Channels = 2, .ChannelMode = 1, .IsVBR = true, .FrameCount = 117, .AudioBytes = 21453,
                       .DurationSeconds = 3, .FirstFrameOffset = 45}},
        // What follows the header frame is no frame of the same stream (here
        // another sampling rate): the header frame's own fields hold.
        {"NextFrameOfAnotherStreamIsIgnored",
         Image(30503).at(45, {0xFF, 0xFB, 0x50, 0x00}).at(45 + kXingAt, XingBlock("Info", 3, 193, 30458))
             .at(45 + 208, {0xFF, 0xFB, 0x34, 0x40}),
         Mp3InfoRecord{.Valid = true, .MpegVersion = 3, .Layer = 3, .Bitrate = 48000, .SamplingRate = 44100,
                       .Channels = 2, .IsVBR = true, .FrameCount = 193, .AudioBytes = 30458,
                       .DurationSeconds = 5, .FirstFrameOffset = 45}},
        // Layer I frames hold 384 samples, MPEG 2 Layer II frames 1152.
        {"XingInMpeg1LayerI", Image(4000000).at(0, {0xFF, 0xFF, 0x40, 0x00}).at(kXingAt, XingBlock("Xing", 3, 1000, 208980)),
         Mp3InfoRecord{.Valid = true, .MpegVersion = 3, .Layer = 1, .Bitrate = 192000, .SamplingRate = 44100,
                       .Channels = 2, .IsVBR = true, .FrameCount = 1000, .AudioBytes = 208980,
                       .DurationSeconds = 9}},
        {"XingInMpeg2LayerII", Image(4000000).at(0, {0xFF, 0xF5, 0x80, 0x00}).at(kXingAt, XingBlock("Xing", 3, 1000, 2000000)),
         Mp3InfoRecord{.Valid = true, .MpegVersion = 2, .Layer = 2, .Bitrate = 306000, .SamplingRate = 22050,
                       .Channels = 2, .IsVBR = true, .FrameCount = 1000, .AudioBytes = 2000000,
                       .DurationSeconds = 52}},
        // A free-format frame has no known size: no frame bytes, no counts.
        {"FreeFormat", Image(4000000).at(0, {0xFF, 0xFB, 0x00, 0x00}).at(kXingAt, XingBlock("Xing", 3, 10000, 4000000)),
         Mp3InfoRecord{.Valid = true, .MpegVersion = 3, .Layer = 3, .SamplingRate = 44100, .Channels = 2}},
        {"HeaderBitsReported", Image(10000).at(0, {0xFF, 0xFB, 0x91, 0xC6}),
         Changed(Mpeg1Layer3At128(24, 9999, 1), [](auto& r) {
             r.Channels = 1; r.ChannelMode = 3; r.Emphasis = 2; r.PrivateBit = true; r.OriginalBit = true;
         })},
        {"Mpeg25", Image(10000).at(0, {0xFF, 0xE3, 0x88, 0x00}),
         Mp3InfoRecord{.Valid = true, .MpegVersion = 0, .Layer = 3, .Bitrate = 64000, .SamplingRate = 8000,
                       .Channels = 2, .FrameCount = 17, .AudioBytes = 9999, .DurationSeconds = 1}},

        // Sync search.
        {"LookAheadTakesTheSecondByte", Image(10000).at(0, {0xFF, 0xFF, 0xE2, 0x80}),
         Mp3InfoRecord{.Valid = true, .MpegVersion = 0, .Layer = 3, .Bitrate = 64000, .SamplingRate = 11025,
                       .Channels = 2, .FrameCount = 24, .AudioBytes = 9998, .DurationSeconds = 1,
                       .FirstFrameOffset = 1}},
        {"HeaderAfterZeros", Image(100000).at(181, kHeader128), Mpeg1Layer3At128(239, 99818, 6, 181)},
        {"HeaderInTheWindowsLastByte", Image(100000).at(16383, kHeader128),
         Mpeg1Layer3At128(200, 83616, 5, 16383)},
        // The last two bytes of these headers lie past the window.
        {"HeaderTwoBytesBeforeTheWindowEnd", Image(100000).at(16382, kHeader128),
         Mpeg1Layer3At128(200, 83617, 5, 16382)},
        {"HeaderThreeBytesBeforeTheWindowEnd", Image(100000).at(16381, {0xFF, 0xFB, 0x90, 0xC4}),
         Changed(Mpeg1Layer3At128(200, 83618, 5, 16381),
                 [](auto& r) { r.Channels = 1; r.ChannelMode = 3; r.OriginalBit = true; })},
        {"HeaderPastTheWindow", Image(100000).at(16384, kHeader128), {}},
        {"LastByteSyncButNextByteNot", Image(100000).at(16383, {0xFF, 0x1B, 0x90, 0x00}), {}},
        {"LastByteSyncAtTheEndOfTheFile", Image(16384).at(16383, {0xFF}), {}},
        // The first refused pattern ends the search, whatever follows.
        {"ReservedVersionEndsTheSearch", Image(10000).at(0, {0xFF, 0xEB, 0x90, 0x00}).at(1000, kHeader128), {}},
        {"BitrateIndex15EndsTheSearch", Image(10000).at(0, {0xFF, 0xFB, 0xF0, 0x00}).at(1000, kHeader128), {}},
        {"ReservedSamplingRateEndsTheSearch", Image(10000).at(0, {0xFF, 0xFB, 0x9C, 0x00}).at(1000, kHeader128), {}},
        {"ReservedLayerEndsTheSearch", Image(10000).at(0, {0xFF, 0xF9, 0x90, 0x00}).at(1000, kHeader128), {}},

        // ID3 tags.
        {"Id3v2TagLongerThanTheWindowIsSkipped",
         Image(4000000).at(0, Id3v2Header(19990)).at(100, kHeader128).at(20000, kHeader128),
         Changed(Mpeg1Layer3At128(9533, 3979999, 249, 20000), [](auto& r) { r.HasID3v2 = true; })},
        {"Id3v2TagsInARowWithFooter",
         Image(100000).at(0, Id3v2Header(100)).at(110, Id3v2Header(50, 0x10)).at(180, kHeader128),
         Changed(Mpeg1Layer3At128(239, 99819, 6, 180), [](auto& r) { r.HasID3v2 = true; })},
        // The window after a tag is as long as one at the file's start.
        {"WindowCountsFromTheTagEnd", Image(100000).at(0, Id3v2Header(100)).at(110 + 16383, kHeader128),
         Changed(Mpeg1Layer3At128(200, 83506, 5, 110 + 16383), [](auto& r) { r.HasID3v2 = true; })},
        {"Id3v2SizeNotSynchsafeIsNotSkipped",
         Image(100000).at(0, Join({Text("ID3"), {0x04, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00}})).at(181, kHeader128),
         Changed(Mpeg1Layer3At128(239, 99818, 6, 181), [](auto& r) { r.HasID3v2 = true; })},
        {"Id3v2TagLongerThanTheFile", Image(100000).at(0, Id3v2Header(200000)).at(1000, kHeader128), {}},
        {"Id3v1Tag", Image(10000).at(0, kHeader128).at(10000 - 128, Text("TAG")),
         Changed(Mpeg1Layer3At128(24, 9999, 1), [](auto& r) { r.HasID3v1 = true; })},
        {"Id3v1TagInA128ByteFile", Image(128).at(0, Text("TAG")).at(3, kHeader128),
         Changed(Mpeg1Layer3At128(0, 124, 0, 3), [](auto& r) { r.HasID3v1 = true; })},
        {"NoId3v1TagInA100ByteFile", Image(100).at(0, kHeader128).at(0, Text("TAG")).at(3, kHeader128),
         Mpeg1Layer3At128(0, 96, 0, 3)},
        {"Id3MarkersAreCaseSensitive", Image(10000).at(0, Text("id3")).at(3, kHeader128).at(10000 - 128, Text("tag")),
         Mpeg1Layer3At128(24, 9996, 1, 3)},

        // Files too short to hold what they start.
        {"EmptyFile", Image(0), {}},
        {"HeaderCutAfterTwoBytes", Image(2).at(0, {0xFF, 0xFB}), {}},
        {"HeaderCutAfterThreeBytes", Image(3).at(0, {0xFF, 0xFB, 0x90}), {}},
        {"HeaderOnly", Image(4).at(0, kHeader128), Mpeg1Layer3At128(0, 3, 0)},
    };
}

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class ReaderTable : public testing::TestWithParam<Row> {
protected:
    TempDir dir;
};

TEST_P(ReaderTable, ReadsTheFile)
{
    const auto file = dir.path() / "image.mp3";
    GetParam().image.writeTo(file);
    EXPECT_EQ(LeggiInfoMp3(file), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Images, ReaderTable, testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// Files beyond 2 GiB, described in memory: every count is 32-bit.
TEST(Mp3ReaderLargeFile, FiguresBeyond32BitsStayZero)
{
    constexpr std::int64_t kThreeGiB = std::int64_t{3} << 30;
    const Bytes header = kHeader128;
    mp3info::MemorySource cbr(header, kThreeGiB);
    // The byte count (the last figure) does not fit; the ones before it do.
    EXPECT_EQ(mp3info::LeggiInfoMp3(cbr), Mpeg1Layer3At128(7715510, 0, 201327));

    // Without a byte count the VBR header would take the file's length,
    // which does not fit either: constant-bitrate figures instead.
    const Image xing = Image(kThreeGiB).at(0, kHeader128).at(kXingAt, XingBlock("Xing", 1, 10000, 0));
    mp3info::MemorySource vbr(xing.bytes(), xing.length());
    EXPECT_EQ(mp3info::LeggiInfoMp3(vbr), Mpeg1Layer3At128(7715510, 0, 201327));
}

// A source that counts what the reader asks of it, and can fail its n-th
// read or its length.
class CountingSource final : public mp3info::ByteSource {
public:
    explicit CountingSource(mp3info::ByteSource& inner, int failRead = -1, bool failSize = false)
        : inner_(inner), failRead_(failRead), failSize_(failSize)
    {
    }
    std::optional<std::int64_t> size() override
    {
        ++sizes_;
        return failSize_ ? std::nullopt : inner_.size();
    }
    std::int64_t readAt(std::int64_t offset, std::span<std::uint8_t> out) override
    {
        bytes_ += static_cast<std::int64_t>(out.size());
        return reads_++ == failRead_ ? -1 : inner_.readAt(offset, out);
    }
    int reads() const { return reads_; }
    std::int64_t bytes() const { return bytes_; } // asked for, over all reads
    int sizes() const { return sizes_; }

private:
    mp3info::ByteSource& inner_;
    int failRead_;
    bool failSize_;
    int reads_ = 0;
    int sizes_ = 0;
    std::int64_t bytes_ = 0;
};

TEST(Mp3ReaderErrors, AnyFailedReadGivesTheEmptyRecord)
{
    // A tagged file whose frame starts past the first read, so that the
    // start, the bytes after the tag and the ID3v1 marker each take a read,
    // and the length is asked for.
    const Image image = Image(100000)
                            .at(0, Id3v2Header(100))
                            .at(110 + 16382, kHeader128)
                            .at(110 + 16382 + kXingAt, XingBlock("Xing", 3, 100, 40000))
                            .at(100000 - 128, Text("TAG"));
    mp3info::MemorySource memory(image.bytes(), image.length());
    CountingSource counting(memory);
    ASSERT_TRUE(mp3info::LeggiInfoMp3(counting).Valid);
    ASSERT_EQ(counting.reads(), 3);
    ASSERT_EQ(counting.sizes(), 1);
    for (int n = 0; n < counting.reads(); ++n) {
        CountingSource failing(memory, n);
        EXPECT_EQ(mp3info::LeggiInfoMp3(failing), Mp3InfoRecord{}) << "read " << n << " failed";
    }
    CountingSource noLength(memory, -1, true);
    EXPECT_EQ(mp3info::LeggiInfoMp3(noLength), Mp3InfoRecord{});
}

// A folder scan costs about what opening and reading each file costs: one
// read at the start (a page), one more only where a tag pushes the first
// frame past it (the largest Layer III frame and the header after it, 1448
// bytes, not a page), and the length and the ID3v1 marker (3 bytes) asked
// for only of files longer than the first read.
TEST(Mp3ReaderCost, ReadsOnlyWhatTheFileNeeds)
{
    const Bytes xingFrame = Join({kHeader128, Bytes(kXingAt - 4, 0), XingBlock("Info", 3, 9000, 3762000)});
    const struct {
        const char* name;
        Image image;
        int reads;
        int sizes;
        std::int64_t bytes;
    } rows[] = {
        {"short file with ID3v1", Image(3000).at(0, kHeader128).at(3000 - 128, Text("TAG")), 1, 0, 4096},
        {"long file", Image(4000000).at(0, kHeader128), 2, 1, 4096 + 3},
        {"long file, VBR header and the frame after it", Image(4000000).at(0, xingFrame).at(417, kHeader128), 2, 1,
         4096 + 3},
        {"short ID3v2 tag", Image(4000000).at(0, Id3v2Header(3000)).at(3010, kHeader128), 2, 1, 4096 + 3},
        {"ID3v2 tag longer than the first read", Image(4000000).at(0, Id3v2Header(100000)).at(100010, kHeader128),
         3, 1, 4096 + 1448 + 3},
        {"header far into the window", Image(4000000).at(16000, kHeader128), 3, 1, 16384 + 1448 + 3},
    };
    for (const auto& row : rows) {
        mp3info::MemorySource memory(row.image.bytes(), row.image.length());
        CountingSource counting(memory);
        EXPECT_TRUE(mp3info::LeggiInfoMp3(counting).Valid) << row.name;
        EXPECT_EQ(counting.reads(), row.reads) << row.name;
        EXPECT_EQ(counting.sizes(), row.sizes) << row.name;
        EXPECT_EQ(counting.bytes(), row.bytes) << row.name;
    }
}

TEST(Mp3ReaderTags, ManySmallId3v2TagsCostAFewReads)
{
    // Tags with nothing in them follow one another; tags with something in
    // them leave gaps the walk jumps over.
    for (const int content : {0, 5, 300, 3000}) {
        SCOPED_TRACE(content);
        const int step = 10 + content;
        Image image(100000);
        for (int i = 0; i < 50000 / step; ++i)
            image.at(step * i, Id3v2Header(static_cast<std::uint32_t>(content)));
        const int end = 50000 / step * step;
        image.at(end, kHeader128);
        mp3info::MemorySource memory(image.bytes(), image.length());
        CountingSource counting(memory);
        const Mp3InfoRecord r = mp3info::LeggiInfoMp3(counting);
        EXPECT_TRUE(r.Valid && r.HasID3v2);
        EXPECT_EQ(r.FirstFrameOffset, end);
        EXPECT_LE(counting.reads(), 10);
    }
}

TEST(Mp3ReaderErrors, FileThatCannotBeReadGivesTheEmptyRecord)
{
    TempDir dir;
    EXPECT_EQ(LeggiInfoMp3(dir.path() / "missing.mp3"), Mp3InfoRecord{});
    EXPECT_EQ(LeggiInfoMp3(dir.path()), Mp3InfoRecord{});
    EXPECT_EQ(LeggiInfoMp3(std::filesystem::path{}), Mp3InfoRecord{});
    // A FIFO's open would wait for a writer; it must be refused unopened.
    const auto fifo = dir.path() / "pipe.mp3";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(LeggiInfoMp3(fifo), Mp3InfoRecord{});

    // Asked with the status, each tells what it is, and nothing is read.
    struct Case {
        std::filesystem::path path;
        mode_t type; // 0: could not be opened
    };
    for (const Case& c : {Case{dir.path() / "missing.mp3", 0}, Case{dir.path(), S_IFDIR}, Case{fifo, S_IFIFO}}) {
        struct stat st {};
        st.st_mode = S_IFREG;
        EXPECT_EQ(LeggiInfoMp3(c.path, &st), Mp3InfoRecord{}) << c.path;
        EXPECT_EQ(st.st_mode & S_IFMT, c.type) << c.path;
    }
}

TEST(Mp3ReaderPaths, Utf8PathAndSymbolicLink)
{
    TempDir dir;
    const std::string utf8Name = (dir.path() / "Canzone \xC3\xA8 \xE2\x99\xAA.mp3").string();
    Image(10000).at(0, kHeader128).writeTo(utf8Name);
    const auto expected = Mpeg1Layer3At128(24, 9999, 1);
    EXPECT_EQ(LeggiInfoMp3(utf8Name), expected);
    const auto link = dir.path() / "link.mp3";
    std::filesystem::create_symlink(utf8Name, link);
    EXPECT_EQ(LeggiInfoMp3(link), expected);
    struct stat st {};
    EXPECT_EQ(LeggiInfoMp3(link, &st), expected);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 10000);
}

TEST(Mp3Names, VersionAndChannelMode)
{
    const std::vector<std::pair<std::int32_t, std::string>> versions = {
        {0, "MPEG 2.5"}, {1, ""}, {2, "MPEG 2"}, {3, "MPEG 1"}, {4, ""}, {-1, ""}};
    for (const auto& [code, name] : versions)
        EXPECT_EQ(NomeVersioneMpeg(code), name) << code;
    const std::vector<std::pair<std::int32_t, std::string>> modes = {
        {0, "Stereo"}, {1, "Joint Stereo"}, {2, "Dual Channel"}, {3, "Single Channel"}, {4, ""}, {-1, ""}};
    for (const auto& [code, name] : modes)
        EXPECT_EQ(NomeModoCanali(code), name) << code;
}

}  // namespace
