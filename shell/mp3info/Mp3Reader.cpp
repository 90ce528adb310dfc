// Finds the first frame header of an MP3 file and derives the record from it.
//
// The reader looks at one window of 16384 bytes only (after any leading
// ID3v2 tags) and never walks the frames, so adding every file of a big
// folder to a playlist stays cheap. The window's rules are kept exactly,
// since which files the choosers accept depends on them: the first sync
// pattern the decoder refuses ends the search, and a header that starts at
// the very end of the window takes its remaining bytes from the file.
//
// Only two looks past the first frame's header: the header of the frame
// after a VBR header's frame (that frame is no audio, and some encoders give
// it its own channel mode and bitrate), and the ID3v1 marker.

#include "shell/mp3info/Mp3Header.h"
#include "shell/mp3info/Mp3Source.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

namespace mp3info {
namespace {

constexpr std::size_t kWindow = 16384;
constexpr std::size_t kVbrWindow = 121;
constexpr std::int64_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();

// The longest frame any header describes (MPEG 2.5 Layer II, 160 kbit/s at
// 8000 Hz, padded). The buffer holds a whole window, a frame that begins at
// its last byte and the header after that frame.
constexpr std::size_t kLongestFrame = 2881;
constexpr std::size_t kCapacity = 20480;
static_assert(kCapacity >= kWindow + kLongestFrame + 4);
// The first read takes the file's first page: an ordinary file's header,
// first frame and the header after it (and the whole of a very short file,
// its ID3v1 marker included). A later read, past an ID3v2 tag or a frame
// that crosses the page, takes what was asked and at least kAfterJump bytes
// from where it was asked: the largest Layer III frame and the header after
// it, so one read does there too. Each byte read beyond what is needed costs
// time (copying the window whole made the reader half as slow again as
// opening the file, and reading a page past a tag a tenth slower than the
// reads the file needs), so nothing more is read until the search needs it.
constexpr std::int64_t kPage = 4096;
constexpr std::int64_t kAfterJump = 1448;

struct ReadError {};

// The file's bytes as the reader needs them, read on demand into one
// buffer: the first read, and another only when a tag or a late header
// pushes what is needed past it. Bytes past the end of the file read as 0.
class Reader {
public:
    explicit Reader(ByteSource& source) : source_(source) {}

    // The bytes from `offset` on, at least n of them (n <= kCapacity); more
    // when they are already at hand. Valid until the next call.
    std::span<const std::uint8_t> atLeast(std::int64_t offset, std::size_t n)
    {
        const std::int64_t end = offset + static_cast<std::int64_t>(n);
        const std::int64_t atHand = base_ + static_cast<std::int64_t>(ready_);
        // A jump past what is at hand (over a tag) is not read through.
        if (offset < base_ || end > base_ + static_cast<std::int64_t>(kCapacity) || offset > atHand)
            moveTo(offset);
        if (end > base_ + static_cast<std::int64_t>(ready_))
            readOn(offset, end);
        const auto from = static_cast<std::size_t>(offset - base_);
        return std::span<const std::uint8_t>(buffer_).subspan(from, ready_ - from);
    }

    // Whether the bytes before `end` are all in the file; to be asked only
    // after atLeast() has covered them (their reads tell where the file ends).
    bool inFile(std::int64_t end) const { return !length_ || end <= *length_; }

    // The length, asked of the source only when no read has met the end.
    std::optional<std::int64_t> length()
    {
        if (!length_)
            length_ = askedLength();
        return length_;
    }

    // n bytes at `offset`, from the buffer when it holds them, else read
    // apart so the buffer stays as it is. The caller keeps them in the file.
    void copy(std::int64_t offset, std::span<std::uint8_t> out)
    {
        if (offset >= base_ && offset + static_cast<std::int64_t>(out.size()) <= base_ + static_cast<std::int64_t>(ready_)) {
            std::memcpy(out.data(), buffer_.data() + (offset - base_), out.size());
            return;
        }
        if (source_.readAt(offset, out) != static_cast<std::int64_t>(out.size()))
            throw ReadError{};
    }

private:
    // The source's length; a length short of the bytes already read is none
    // (a device that reads on and on but has no end to tell).
    std::optional<std::int64_t> askedLength()
    {
        const auto n = source_.size();
        return n && *n >= minLength_ ? n : std::nullopt;
    }

    // Makes `offset` the buffer's first byte, keeping what is at hand after it.
    void moveTo(std::int64_t offset)
    {
        std::size_t kept = 0;
        if (offset > base_ && offset < base_ + static_cast<std::int64_t>(ready_)) {
            kept = ready_ - static_cast<std::size_t>(offset - base_);
            std::memmove(buffer_.data(), buffer_.data() + (offset - base_), kept);
        }
        base_ = offset;
        ready_ = kept;
    }

    // Reads on from what is at hand to at least `end`, asked for the bytes
    // from `offset` on (see kPage and kAfterJump). A walk of reads each of
    // which starts where the last ended or less than a page after it (over
    // a file of many small ID3v2 tags) reads whole pages, twice as far each
    // time from its third read on, so it costs a few reads and not one per
    // tag.
    void readOn(std::int64_t offset, std::int64_t end)
    {
        const std::int64_t from = base_ + static_cast<std::int64_t>(ready_);
        if (lastReadEnd_ >= 0 && from >= lastReadEnd_ && from - lastReadEnd_ < kPage) {
            if (++readsInARow_ >= 2)
                step_ = std::min(2 * step_, static_cast<std::int64_t>(kCapacity));
        } else {
            readsInARow_ = 0;
            step_ = kPage;
        }
        const auto wholePages = [](std::int64_t until) { return (until + kPage - 1) / kPage * kPage; };
        std::int64_t readEnd = std::max(end, offset + kAfterJump);
        if (lastReadEnd_ < 0)
            readEnd = wholePages(std::max(end, from + kPage));
        else if (readsInARow_ >= 2)
            readEnd = wholePages(std::max(end, from + step_));
        std::size_t wanted = std::min(static_cast<std::size_t>(readEnd - from), kCapacity - ready_);
        if (length_)
            wanted = static_cast<std::size_t>(std::clamp<std::int64_t>(*length_ - from, 0, static_cast<std::int64_t>(wanted)));
        std::size_t got = 0;
        if (wanted > 0) {
            const auto n = source_.readAt(from, std::span(buffer_).subspan(ready_, wanted));
            if (n < 0)
                throw ReadError{};
            got = static_cast<std::size_t>(n);
            if (got < wanted && !length_) {
                // A short read ends the file, unless it began past the end
                // (after a tag claiming more bytes than the file has): then
                // only the source knows the length.
                if (got > 0 || from <= minLength_)
                    length_ = from + static_cast<std::int64_t>(got);
                else if (!(length_ = askedLength()))
                    throw ReadError{};
            }
            minLength_ = std::max(minLength_, from + static_cast<std::int64_t>(got));
            lastReadEnd_ = from + static_cast<std::int64_t>(got);
        }
        ready_ += got;
        // Past the end of the file: zeros, only as far as asked.
        const auto asked = static_cast<std::size_t>(end - base_);
        if (ready_ < asked) {
            std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(ready_),
                      buffer_.begin() + static_cast<std::ptrdiff_t>(asked), std::uint8_t{0});
            ready_ = asked;
        }
    }

    ByteSource& source_;
    std::optional<std::int64_t> length_;
    std::int64_t minLength_ = 0;  // the file holds at least this many bytes
    std::int64_t base_ = 0;       // file offset of buffer_[0]
    std::size_t ready_ = 0;       // bytes of buffer_ at hand (read, or zeros past the end)
    std::int64_t lastReadEnd_ = -1;
    int readsInARow_ = 0;
    std::int64_t step_ = kPage;
    // Not cleared: only bytes a read or the zero fill wrote are looked at.
    alignas(64) std::array<std::uint8_t, kCapacity> buffer_;
};

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view text)
{
    return bytes.size() >= text.size() && std::memcmp(bytes.data(), text.data(), text.size()) == 0;
}

// Offset just past the leading ID3v2 tags ("ID3", ten header bytes, a
// synchsafe size, ten more for a footer), which may follow one another.
// Without this a tag longer than the search window hid every frame.
std::int64_t SkipId3v2Tags(Reader& reader)
{
    constexpr std::size_t kTagHeader = 10;
    constexpr std::uint8_t kFooterFlag = 0x10;
    std::int64_t pos = 0;
    for (;;) {
        const auto h = reader.atLeast(pos, kTagHeader);
        if (!reader.inFile(pos + std::int64_t{kTagHeader}) || !StartsWith(h, "ID3"))
            break;
        if ((h[6] | h[7] | h[8] | h[9]) & 0x80)
            break;  // not a synchsafe size: not a tag we can measure
        const std::int64_t size = (std::int64_t{h[6]} << 21) | (h[7] << 14) | (h[8] << 7) | h[9];
        pos += std::int64_t{kTagHeader} * ((h[5] & kFooterFlag) ? 2 : 1) + size;
    }
    return pos;
}

// Absolute offset of the header candidate in the window that begins at
// `start`, or nullopt. The second byte is looked at before the first (a
// header is taken at 1 when both 0 and 1 begin a sync pattern); after that
// offsets go up in order. A 0xFF in the window's last byte is a candidate
// when the file's next byte completes the pattern. The window is read only
// as far as the search goes.
std::optional<std::int64_t> CercaSyncFrame(Reader& reader, std::int64_t start)
{
    auto b = reader.atLeast(start, 3);
    const auto candidate = [&b](std::size_t i) { return IsSyncPattern(b[i], b[i + 1]); };
    if (candidate(1))
        return start + 1;
    if (candidate(0))
        return start;

    constexpr std::size_t kSearchEnd = kWindow - 1;  // past the last index whose second byte is in the window
    std::size_t i = 2;
    for (;;) {
        const std::size_t end = std::min(kSearchEnd, b.size() - 1);
        while (i < end) {
            const void* ff = std::memchr(b.data() + i, 0xFF, end - i);
            if (ff == nullptr) {
                i = end;
                break;
            }
            i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - b.data());
            if (candidate(i))
                return start + static_cast<std::int64_t>(i);
            ++i;
        }
        if (end == kSearchEnd)
            break;
        // The rest of the window in one read, with room for a frame that
        // begins at its end and the header after it.
        b = reader.atLeast(start, kWindow + static_cast<std::size_t>(kAfterJump));
    }

    if (b[kWindow - 1] == 0xFF) {
        b = reader.atLeast(start, kWindow + 1);
        if (IsSyncPattern(0xFF, b[kWindow]))
            return start + static_cast<std::int64_t>(kWindow - 1);
    }
    return std::nullopt;
}

std::int32_t ReadBigEndian32(std::span<const std::uint8_t> b)
{
    const std::uint32_t v = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                            (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
    return static_cast<std::int32_t>(v);
}

enum class VbrKind { Xing, Info, Vbri };

// What a VBR header says, as written.
struct VbrHeader {
    VbrKind kind = VbrKind::Xing;
    std::int32_t frameCount = 0;
    std::int32_t audioBytes = 0;
};

struct Figures {
    std::int32_t frameCount = 0;
    std::int32_t audioBytes = 0;
    std::int32_t duration = 0;
    std::int32_t bitrate = 0;
};

// The VBR header in the first frame's bytes, if any. The first name found
// anywhere in the frame wins, in this order of names, whatever their
// positions; its fields are read from a 121-byte window that is zero past
// the frame.
std::optional<VbrHeader> FindVbrHeader(std::span<const std::uint8_t> frame)
{
    const std::string_view text(reinterpret_cast<const char*>(frame.data()), frame.size());
    constexpr std::array<std::pair<std::string_view, VbrKind>, 3> kNames = {
        {{"Xing", VbrKind::Xing}, {"Info", VbrKind::Info}, {"VBRI", VbrKind::Vbri}}};
    std::size_t p = std::string_view::npos;
    VbrHeader v;
    for (const auto& [name, t] : kNames) {
        p = text.find(name);
        if (p != std::string_view::npos) {
            v.kind = t;
            break;
        }
    }
    if (p == std::string_view::npos)
        return std::nullopt;

    std::array<std::uint8_t, kVbrWindow> w{};
    std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(p), std::min(kVbrWindow, frame.size() - p),
                w.begin());
    const std::span<const std::uint8_t> window(w);
    if (v.kind == VbrKind::Vbri) {
        // version, delay and quality (16 bits each) come first
        v.audioBytes = ReadBigEndian32(window.subspan(10, 4));
        v.frameCount = ReadBigEndian32(window.subspan(14, 4));
    } else {
        const std::int32_t flag = ReadBigEndian32(window.subspan(4, 4));
        std::size_t field = 8;
        if (flag & 0x1) {
            v.frameCount = ReadBigEndian32(window.subspan(field, 4));
            field += 4;
        }
        if (flag & 0x2)
            v.audioBytes = ReadBigEndian32(window.subspan(field, 4));
    }
    return v;
}

// The header of the frame that follows the one at `offset`, when a header
// of the same stream (version, layer, sampling rate, a known bitrate)
// stands there in the file.
std::optional<HeaderFrame> NextHeader(Reader& reader, std::int64_t offset, const HeaderFrame& h)
{
    const std::int32_t length = StreamFrameLength(h);
    if (length == 0)
        return std::nullopt;
    const std::int64_t after = offset + length;
    const auto b = reader.atLeast(after, 4);
    if (!reader.inFile(after + 4))
        return std::nullopt;
    const auto s = DecodificaHeaderFrame(b.first<4>());
    if (!s || s->versionCode != h.versionCode || s->layerCode != h.layerCode ||
        s->samplingRateIndex != h.samplingRateIndex || s->bitrateIndex == 0)
        return std::nullopt;
    return s;
}

// Average bytes per second; nullopt when it cannot be given or is 0 (the
// duration divides by it). The sample count is held to 32 bits, as the
// figures are everywhere else.
std::optional<std::int32_t> CalcolaByteRateMedio(std::int32_t frames, std::int32_t bytes, const HeaderFrame& h)
{
    const std::int64_t samples = std::int64_t{CampioniPerFrame(h)} * frames;
    if (samples > kMaxInt32)
        return std::nullopt;
    const auto rate = NearestInt32(bytes / (static_cast<double>(samples) / CalcolaFrequenza(h)));
    if (!rate || *rate == 0)
        return std::nullopt;
    return rate;
}

// The figures of a usable VBR header when the file counts as variable
// bitrate; nullopt when it is unusable or its average bitrate is the
// stream's own (then the constant-bitrate figures hold). `h` is the header
// of the frame holding the VBR header, `stream` the header of the audio
// frames.
std::optional<Figures> LeggiHeaderVbr(const VbrHeader& v, const HeaderFrame& h, const HeaderFrame& stream,
                                      std::int64_t fileLength)
{
    // Counts no encoder writes would give negative frame counts and
    // bitrates; such a header is as good as none.
    if (v.frameCount <= 0 || v.audioBytes < 0)
        return std::nullopt;
    Figures c;
    c.frameCount = v.frameCount;
    c.audioBytes = v.audioBytes;
    if (c.audioBytes == 0) {
        if (fileLength > kMaxInt32)
            return std::nullopt;
        c.audioBytes = static_cast<std::int32_t>(fileLength);
    }

    const auto byteRate = CalcolaByteRateMedio(c.frameCount, c.audioBytes, h);
    if (!byteRate)
        return std::nullopt;
    const auto duration = NearestInt32(c.audioBytes / static_cast<double>(*byteRate));
    if (!duration)
        return std::nullopt;
    c.duration = *duration;

    // An "Xing"/"Info" byte count includes the frame that holds it, while
    // its frame count leaves that frame out: the average is taken over the
    // audio frames alone, or a constant-bitrate file of a few seconds would
    // average a kbit/s above its bitrate and pass for VBR.
    double audioFrameBytes = c.audioBytes;
    if (v.kind != VbrKind::Vbri)
        audioFrameBytes -= StreamFrameLength(h);
    // Bytes per frame against the frame's own size at 1 kbit/s
    // (samples / 8 * 1000), so every layer and version gets its true rate.
    const double bytesAtOneKbit = CampioniPerFrame(h) / 8.0 * 1000.0;
    const auto kbit = NearestInt32(audioFrameBytes / c.frameCount * CalcolaFrequenza(h) / bytesAtOneKbit);
    // Under half a kbit/s on average is no audio stream at all: such counts
    // are as unusable as negative ones.
    if (!kbit || *kbit <= 0 || *kbit > kMaxInt32 / 1000)
        return std::nullopt;
    c.bitrate = *kbit * 1000;

    // An "Info" header (or an "Xing" one) whose average is the audio frames'
    // bitrate marks a constant-bitrate file; "VBRI" is only ever written by
    // VBR encoders.
    if (c.bitrate == CalcolaBitrate(stream) && v.kind != VbrKind::Vbri)
        return std::nullopt;
    return c;
}

// Figures from the file's length and the header alone. The first figure
// that cannot be given stops the list; the later ones stay 0.
Figures CalcolaValoriCbr(const HeaderFrame& h, std::int64_t fileLength, std::int64_t headerOffset)
{
    Figures c;
    const std::int32_t frameLength = LunghezzaFrame(h);
    if (frameLength == 0)
        return c;  // free format: the frame size, and with it every count, is unknown
    // From the byte after the header's first one: one byte short of the
    // audio, with any ID3v1 tag counted in.
    const auto bytes = fileLength - (headerOffset + 1);

    const auto frames = NearestInt32(static_cast<double>(bytes) / (frameLength - 0.5));
    if (!frames)
        return c;
    c.frameCount = *frames;
    const auto duration = NearestInt32(static_cast<double>(bytes) / CalcolaBitrate(h) * 8.0);
    if (!duration)
        return c;
    c.duration = *duration;
    c.bitrate = CalcolaBitrate(h);
    if (bytes > kMaxInt32)
        return c;
    c.audioBytes = static_cast<std::int32_t>(bytes);
    return c;
}

Mp3InfoRecord ReadRecord(ByteSource& source)
{
    Reader reader(source);

    const bool hasId3v2 = StartsWith(reader.atLeast(0, 3), "ID3");
    const std::int64_t start = hasId3v2 ? SkipId3v2Tags(reader) : 0;

    const auto offset = CercaSyncFrame(reader, start);
    if (!offset || *offset > kMaxInt32)
        return {};
    // A header cut short by the end of the file is no header.
    const auto headerBytes = reader.atLeast(*offset, 4);
    if (!reader.inFile(*offset + 4))
        return {};
    const auto header = DecodificaHeaderFrame(headerBytes.first<4>());
    if (!header)
        return {};
    const HeaderFrame& h = *header;

    const auto frameBytes = static_cast<std::size_t>(LunghezzaFrame(h));
    const auto vbr = FindVbrHeader(reader.atLeast(*offset, frameBytes).first(frameBytes));
    // The frame holding an "Xing" or "Info" header carries no audio; the
    // stream's channel mode and bitrate are those of the frame after it.
    HeaderFrame stream = h;
    if (vbr && vbr->kind != VbrKind::Vbri) {
        if (const auto next = NextHeader(reader, *offset, h))
            stream = *next;
    }

    const auto length = reader.length();
    if (!length)
        return {};
    bool hasId3v1 = false;
    if (*length >= 128) {
        std::array<std::uint8_t, 3> tag;
        reader.copy(*length - 128, tag);
        hasId3v1 = StartsWith(tag, "TAG");
    }

    const auto vbrFigures = vbr ? LeggiHeaderVbr(*vbr, h, stream, *length) : std::nullopt;
    const Figures c = vbrFigures ? *vbrFigures : CalcolaValoriCbr(stream, *length, *offset);

    Mp3InfoRecord r;
    r.Valid = true;
    r.MpegVersion = h.versionCode;
    r.Layer = static_cast<std::uint8_t>(NumeroLayer(h));
    r.Bitrate = c.bitrate;
    r.SamplingRate = CalcolaFrequenza(h);
    r.Channels = static_cast<std::uint8_t>(NumeroCanali(stream));
    r.ChannelMode = stream.channelMode;
    r.Emphasis = h.emphasis;
    r.IsVBR = vbrFigures.has_value();
    r.HasID3v1 = hasId3v1;
    r.HasID3v2 = hasId3v2;
    r.PrivateBit = h.privateBit;
    r.OriginalBit = h.originalBit;
    r.FrameCount = c.frameCount;
    r.AudioBytes = c.audioBytes;
    r.DurationSeconds = c.duration;
    r.FirstFrameOffset = static_cast<std::int32_t>(*offset);
    return r;
}

}  // namespace

Mp3InfoRecord LeggiInfoMp3(ByteSource& source) noexcept
{
    try {
        return ReadRecord(source);
    } catch (...) {
        // A read error: the file tells nothing.
        return {};
    }
}

}  // namespace mp3info
