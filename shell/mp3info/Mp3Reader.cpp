// Finds the first frame header of an MP3 file and derives the record from it.
//
// The reader looks at one window of 16384 bytes only (after any leading
// ID3v2 tags) and never walks the frames, so adding every file of a big
// folder to a playlist stays cheap. The window's rules are kept exactly,
// since which files the choosers accept depends on them: the first sync
// pattern the decoder refuses ends the search, and a header that starts at
// the very end of the window takes its remaining bytes from the file.

#include "shell/mp3info/Mp3Header.h"
#include "shell/mp3info/Mp3Source.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace mp3info {
namespace {

constexpr std::size_t kFinestra = 16384;
constexpr std::size_t kFinestraVbr = 121;
constexpr std::int64_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();

struct ErroreLettura {};

// Reads the source with bytes past its end taken as zeros, and keeps the
// search window so that the header, the first frame and the ID3v1 marker of
// an ordinary file are served from memory without touching the file again.
class Lettore {
public:
    Lettore(ByteSource& sorgente, std::int64_t lunghezza) : sorgente_(sorgente), lunghezza_(lunghezza) {}

    std::int64_t lunghezza() const { return lunghezza_; }
    std::int64_t inizioFinestra() const { return base_; }
    const std::array<std::uint8_t, kFinestra>& finestra() const { return finestra_; }

    void caricaFinestra(std::int64_t base)
    {
        // Moving on past a short ID3v2 tag: keep what is already loaded.
        std::size_t tenuti = 0;
        if (caricata_ && base > base_ && base < base_ + static_cast<std::int64_t>(kFinestra)) {
            tenuti = kFinestra - static_cast<std::size_t>(base - base_);
            std::memmove(finestra_.data(), finestra_.data() + (kFinestra - tenuti), tenuti);
        }
        base_ = base;
        caricata_ = true;
        leggiDaSorgente(base + static_cast<std::int64_t>(tenuti), std::span(finestra_).subspan(tenuti));
    }

    bool nellaFinestra(std::int64_t offset, std::size_t n) const
    {
        return caricata_ && offset >= base_ &&
               offset + static_cast<std::int64_t>(n) <= base_ + static_cast<std::int64_t>(kFinestra);
    }

    void leggi(std::int64_t offset, std::span<std::uint8_t> out)
    {
        if (out.empty())
            return;  // a free-format frame: memcpy must not see its null pointer
        if (nellaFinestra(offset, out.size())) {
            std::memcpy(out.data(), finestra_.data() + (offset - base_), out.size());
            return;
        }
        leggiDaSorgente(offset, out);
    }

private:
    void leggiDaSorgente(std::int64_t offset, std::span<std::uint8_t> out)
    {
        std::size_t letti = 0;
        while (letti < out.size()) {
            const auto n = sorgente_.readAt(offset + static_cast<std::int64_t>(letti), out.subspan(letti));
            if (n < 0)
                throw ErroreLettura{};
            if (n == 0)
                break;
            letti += static_cast<std::size_t>(n);
        }
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(letti), out.end(), std::uint8_t{0});
    }

    ByteSource& sorgente_;
    std::int64_t lunghezza_;
    std::int64_t base_ = 0;
    bool caricata_ = false;
    std::array<std::uint8_t, kFinestra> finestra_{};
};

bool InizioCon(std::span<const std::uint8_t> bytes, std::string_view testo)
{
    return bytes.size() >= testo.size() && std::memcmp(bytes.data(), testo.data(), testo.size()) == 0;
}

// Offset just past the leading ID3v2 tags ("ID3", ten header bytes, a
// synchsafe size, ten more for a footer), which may follow one another.
// Without this a tag longer than the search window hid every frame.
std::int64_t SaltaTagId3v2(Lettore& lettore)
{
    constexpr std::size_t kIntestazione = 10;
    constexpr std::uint8_t kFlagFooter = 0x10;
    std::int64_t pos = 0;
    while (pos + std::int64_t{kIntestazione} <= lettore.lunghezza()) {
        // A file of many tiny tags costs one read per window, not per tag.
        if (!lettore.nellaFinestra(pos, kIntestazione))
            lettore.caricaFinestra(pos);
        std::array<std::uint8_t, kIntestazione> h;
        lettore.leggi(pos, h);
        if (!InizioCon(h, "ID3"))
            break;
        if ((h[6] | h[7] | h[8] | h[9]) & 0x80)
            break;  // not a synchsafe size: not a tag we can measure
        const std::int64_t dimensione = (std::int64_t{h[6]} << 21) | (h[7] << 14) | (h[8] << 7) | h[9];
        pos += std::int64_t{kIntestazione} * ((h[5] & kFlagFooter) ? 2 : 1) + dimensione;
    }
    return pos;
}

// Absolute offset of the header candidate in the loaded window, or nullopt.
// The second byte is looked at before the first (a header is taken at 1
// when both 0 and 1 begin a sync pattern); after that offsets go up in
// order. A 0xFF in the window's last byte is a candidate when the file's
// next byte completes the pattern.
std::optional<std::int64_t> CercaSyncFrame(Lettore& lettore)
{
    const auto& b = lettore.finestra();
    const auto base = lettore.inizioFinestra();
    const auto candidato = [&](std::size_t i) { return IsSyncPattern(b[i], b[i + 1]); };

    if (candidato(1))
        return base + 1;
    if (candidato(0))
        return base;
    constexpr std::size_t kUltimoNellaFinestra = kFinestra - 2;  // its second byte still in the window
    for (std::size_t i = 2; i <= kUltimoNellaFinestra; ++i) {
        const void* ff = std::memchr(b.data() + i, 0xFF, kUltimoNellaFinestra + 1 - i);
        if (ff == nullptr)
            break;
        i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - b.data());
        if (candidato(i))
            return base + static_cast<std::int64_t>(i);
    }

    if (b[kFinestra - 1] == 0xFF) {
        std::array<std::uint8_t, 1> dopo;
        lettore.leggi(base + static_cast<std::int64_t>(kFinestra), dopo);
        if (IsSyncPattern(0xFF, dopo[0]))
            return base + static_cast<std::int64_t>(kFinestra - 1);
    }
    return std::nullopt;
}

std::int32_t LeggiBigEndian32(std::span<const std::uint8_t> b)
{
    const std::uint32_t v = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                            (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
    return static_cast<std::int32_t>(v);
}

struct Cifre {
    std::int32_t frameCount = 0;
    std::int32_t audioBytes = 0;
    std::int32_t durata = 0;
    std::int32_t bitrate = 0;
};

enum class TipoVbr { Xing, Info, Vbri };

// Average bytes per second; nullopt when it cannot be given or is 0 (the
// duration divides by it). The sample count is held to 32 bits, as the
// figures are everywhere else.
std::optional<std::int32_t> CalcolaByteRateMedio(std::int32_t frame, std::int32_t byte, const HeaderFrame& h)
{
    const std::int64_t campioni = std::int64_t{CampioniPerFrame(h)} * frame;
    if (campioni > kMaxInt32)
        return std::nullopt;
    const auto rate = NearestInt32(byte / (static_cast<double>(campioni) / CalcolaFrequenza(h)));
    if (!rate || *rate == 0)
        return std::nullopt;
    return rate;
}

// The figures of a usable VBR header when the file counts as variable
// bitrate; nullopt when there is none, it is unusable, or its average
// bitrate is the header's own (then the constant-bitrate figures hold).
std::optional<Cifre> LeggiHeaderVbr(std::span<const std::uint8_t> frame, const HeaderFrame& h,
                                    std::int64_t lunghezzaFile)
{
    // The first name found anywhere in the frame wins, in this order of
    // names, whatever their positions.
    const std::string_view testo(reinterpret_cast<const char*>(frame.data()), frame.size());
    constexpr std::array<std::pair<std::string_view, TipoVbr>, 3> kNomi = {
        {{"Xing", TipoVbr::Xing}, {"Info", TipoVbr::Info}, {"VBRI", TipoVbr::Vbri}}};
    std::size_t p = std::string_view::npos;
    TipoVbr tipo = TipoVbr::Xing;
    for (const auto& [nome, t] : kNomi) {
        p = testo.find(nome);
        if (p != std::string_view::npos) {
            tipo = t;
            break;
        }
    }
    if (p == std::string_view::npos)
        return std::nullopt;

    std::array<std::uint8_t, kFinestraVbr> w{};
    std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(p), std::min(kFinestraVbr, frame.size() - p),
                w.begin());
    const std::span<const std::uint8_t> finestra(w);

    Cifre c;
    if (tipo == TipoVbr::Vbri) {
        // version, delay and quality (16 bits each) come first
        c.audioBytes = LeggiBigEndian32(finestra.subspan(10, 4));
        c.frameCount = LeggiBigEndian32(finestra.subspan(14, 4));
    } else {
        const std::int32_t flag = LeggiBigEndian32(finestra.subspan(4, 4));
        std::size_t campo = 8;
        if (flag & 0x1) {
            c.frameCount = LeggiBigEndian32(finestra.subspan(campo, 4));
            campo += 4;
        }
        if (flag & 0x2)
            c.audioBytes = LeggiBigEndian32(finestra.subspan(campo, 4));
    }

    // Counts no encoder writes would give negative frame counts and
    // bitrates; such a header is as good as none.
    if (c.frameCount <= 0 || c.audioBytes < 0)
        return std::nullopt;
    if (c.audioBytes == 0) {
        if (lunghezzaFile > kMaxInt32)
            return std::nullopt;
        c.audioBytes = static_cast<std::int32_t>(lunghezzaFile);
    }

    const auto byteRate = CalcolaByteRateMedio(c.frameCount, c.audioBytes, h);
    if (!byteRate)
        return std::nullopt;
    const auto durata = NearestInt32(c.audioBytes / static_cast<double>(*byteRate));
    if (!durata)
        return std::nullopt;
    c.durata = *durata;
    // Bytes per frame against the frame's own size at 1 kbit/s
    // (samples / 8 * 1000), so every layer and version gets its true rate.
    const double byteAKbit = CampioniPerFrame(h) / 8.0 * 1000.0;
    const auto kbit = NearestInt32(static_cast<double>(c.audioBytes) / c.frameCount * CalcolaFrequenza(h) /
                                   byteAKbit);
    // Under half a kbit/s on average is no audio stream at all: such counts
    // are as unusable as negative ones.
    if (!kbit || *kbit <= 0 || *kbit > kMaxInt32 / 1000)
        return std::nullopt;
    c.bitrate = *kbit * 1000;

    // An "Info" header (or an "Xing" one) whose average is the header's own
    // bitrate marks a constant-bitrate file; "VBRI" is only ever written by
    // VBR encoders.
    if (c.bitrate == CalcolaBitrate(h) && tipo != TipoVbr::Vbri)
        return std::nullopt;
    return c;
}

// Figures from the file's length and the header alone. The first figure
// that cannot be given stops the list; the later ones stay 0.
Cifre CalcolaValoriCbr(const HeaderFrame& h, std::int64_t lunghezzaFile, std::int64_t offsetHeader)
{
    Cifre c;
    const std::int32_t lunghezzaFrame = LunghezzaFrame(h);
    if (lunghezzaFrame == 0)
        return c;  // free format: the frame size, and with it every count, is unknown
    // From the byte after the header's first one: one byte short of the
    // audio, with any ID3v1 tag counted in.
    const auto byte = lunghezzaFile - (offsetHeader + 1);

    const auto frame = NearestInt32(static_cast<double>(byte) / (lunghezzaFrame - 0.5));
    if (!frame)
        return c;
    c.frameCount = *frame;
    const auto durata = NearestInt32(static_cast<double>(byte) / CalcolaBitrate(h) * 8.0);
    if (!durata)
        return c;
    c.durata = *durata;
    c.bitrate = CalcolaBitrate(h);
    if (byte > kMaxInt32)
        return c;
    c.audioBytes = static_cast<std::int32_t>(byte);
    return c;
}

Mp3InfoRecord Leggi(ByteSource& sorgente)
{
    const auto lunghezza = sorgente.size();
    if (!lunghezza || *lunghezza <= 0)
        return {};
    Lettore lettore(sorgente, *lunghezza);

    lettore.caricaFinestra(0);
    const bool hasId3v2 = InizioCon(lettore.finestra(), "ID3");
    if (hasId3v2) {
        const auto dopoTag = SaltaTagId3v2(lettore);
        if (dopoTag != lettore.inizioFinestra())
            lettore.caricaFinestra(dopoTag);
    }

    const auto offset = CercaSyncFrame(lettore);
    // A header cut short by the end of the file is no header.
    if (!offset || *offset > kMaxInt32 || *offset + 4 > *lunghezza)
        return {};
    std::array<std::uint8_t, 4> byteHeader;
    lettore.leggi(*offset, byteHeader);
    const auto header = DecodificaHeaderFrame(byteHeader);
    if (!header)
        return {};
    const HeaderFrame& h = *header;

    std::vector<std::uint8_t> frame(static_cast<std::size_t>(LunghezzaFrame(h)));
    lettore.leggi(*offset, frame);

    bool hasId3v1 = false;
    if (*lunghezza >= 128) {
        std::array<std::uint8_t, 3> tag;
        lettore.leggi(*lunghezza - 128, tag);
        hasId3v1 = InizioCon(tag, "TAG");
    }

    const auto vbr = LeggiHeaderVbr(frame, h, *lunghezza);
    const Cifre c = vbr ? *vbr : CalcolaValoriCbr(h, *lunghezza, *offset);

    Mp3InfoRecord r;
    r.Valid = true;
    r.MpegVersion = h.versione;
    r.Layer = static_cast<std::uint8_t>(NumeroLayer(h));
    r.Bitrate = c.bitrate;
    r.SamplingRate = CalcolaFrequenza(h);
    r.Channels = static_cast<std::uint8_t>(NumeroCanali(h));
    r.ChannelMode = h.modoCanali;
    r.Emphasis = h.enfasi;
    r.IsVBR = vbr.has_value();
    r.HasID3v1 = hasId3v1;
    r.HasID3v2 = hasId3v2;
    r.PrivateBit = h.bitPrivato;
    r.OriginalBit = h.bitOriginale;
    r.FrameCount = c.frameCount;
    r.AudioBytes = c.audioBytes;
    r.DurationSeconds = c.durata;
    r.FirstFrameOffset = static_cast<std::int32_t>(*offset);
    return r;
}

}  // namespace

Mp3InfoRecord LeggiInfoMp3(ByteSource& sorgente) noexcept
{
    try {
        return Leggi(sorgente);
    } catch (...) {
        // A read error, or no memory for one frame: the file tells nothing.
        return {};
    }
}

}  // namespace mp3info
