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

constexpr std::size_t kFinestra = 16384;
constexpr std::size_t kFinestraVbr = 121;
constexpr std::int64_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();

// The longest frame any header describes (MPEG 2.5 Layer II, 160 kbit/s at
// 8000 Hz, padded). The buffer holds a whole window, a frame that begins at
// its last byte and the header after that frame.
constexpr std::size_t kFrameMassimo = 2881;
constexpr std::size_t kCapienza = 20480;
static_assert(kCapienza >= kFinestra + kFrameMassimo + 4);
// Reads go on to the end of a page of the file and take at least a page.
// So the first read holds an ordinary file's header, first frame and the
// header after it (and the whole of a very short file, its ID3v1 marker
// included), and one read after an ID3v2 tag does the same. Each byte read
// beyond what is needed costs time (copying the window whole made the
// reader half as slow again as opening the file), so nothing more is read
// until the search needs it.
constexpr std::int64_t kPagina = 4096;

struct ErroreLettura {};

// The file's bytes as the reader needs them, read on demand into one
// buffer: the first read, and another only when a tag or a late header
// pushes what is needed past it. Bytes past the end of the file read as 0.
class Lettore {
public:
    explicit Lettore(ByteSource& sorgente) : sorgente_(sorgente) {}

    // The bytes from `offset` on, at least n of them (n <= kCapienza); more
    // when they are already at hand. Valid until the next call.
    std::span<const std::uint8_t> almeno(std::int64_t offset, std::size_t n)
    {
        const std::int64_t fine = offset + static_cast<std::int64_t>(n);
        const std::int64_t aMano = base_ + static_cast<std::int64_t>(pronti_);
        // A jump of a page or more past what is at hand (over a tag) is not
        // read through.
        if (offset < base_ || fine > base_ + static_cast<std::int64_t>(kCapienza) || offset >= aMano + kPagina)
            spostaA(offset);
        if (fine > base_ + static_cast<std::int64_t>(pronti_))
            carica(fine);
        const auto da = static_cast<std::size_t>(offset - base_);
        return std::span<const std::uint8_t>(buffer_).subspan(da, pronti_ - da);
    }

    // Whether the bytes before `fine` are all in the file; to be asked only
    // after almeno() has covered them (their reads tell where the file ends).
    bool nelFile(std::int64_t fine) const { return !lunghezza_ || fine <= *lunghezza_; }

    // The length, asked of the source only when no read has met the end.
    std::optional<std::int64_t> lunghezza()
    {
        if (!lunghezza_)
            lunghezza_ = sorgente_.size();
        return lunghezza_;
    }

    // n bytes at `offset`, from the buffer when it holds them, else read
    // apart so the buffer stays as it is. The caller keeps them in the file.
    void copia(std::int64_t offset, std::span<std::uint8_t> out)
    {
        if (offset >= base_ && offset + static_cast<std::int64_t>(out.size()) <= base_ + static_cast<std::int64_t>(pronti_)) {
            std::memcpy(out.data(), buffer_.data() + (offset - base_), out.size());
            return;
        }
        if (sorgente_.readAt(offset, out) != static_cast<std::int64_t>(out.size()))
            throw ErroreLettura{};
    }

private:
    // Makes `offset` the buffer's first byte, keeping what is at hand after it.
    void spostaA(std::int64_t offset)
    {
        std::size_t tenuti = 0;
        if (offset > base_ && offset < base_ + static_cast<std::int64_t>(pronti_)) {
            tenuti = pronti_ - static_cast<std::size_t>(offset - base_);
            std::memmove(buffer_.data(), buffer_.data() + (offset - base_), tenuti);
        }
        base_ = offset;
        pronti_ = tenuti;
    }

    // Reads on from what is at hand to at least `fine` (see kPagina). A
    // walk that keeps reading on (a file of many small ID3v2 tags) reads
    // twice as far each time from its third read on, so it costs a few
    // reads and not one per page.
    void carica(std::int64_t fine)
    {
        const std::int64_t da = base_ + static_cast<std::int64_t>(pronti_);
        if (da == fineUltimaLettura_) {
            if (++lettureDiSeguito_ >= 2)
                passo_ = std::min(2 * passo_, static_cast<std::int64_t>(kCapienza));
        } else {
            lettureDiSeguito_ = 0;
            passo_ = kPagina;
        }
        const std::int64_t fineLettura = (std::max(fine, da + passo_) + kPagina - 1) / kPagina * kPagina;
        std::size_t voglio = std::min(static_cast<std::size_t>(fineLettura - da), kCapienza - pronti_);
        if (lunghezza_)
            voglio = static_cast<std::size_t>(std::clamp<std::int64_t>(*lunghezza_ - da, 0, static_cast<std::int64_t>(voglio)));
        std::size_t letti = 0;
        if (voglio > 0) {
            const auto n = sorgente_.readAt(da, std::span(buffer_).subspan(pronti_, voglio));
            if (n < 0)
                throw ErroreLettura{};
            letti = static_cast<std::size_t>(n);
            if (letti < voglio && !lunghezza_) {
                // A short read ends the file, unless it began past the end
                // (after a tag claiming more bytes than the file has): then
                // only the source knows the length.
                if (letti > 0 || da <= finoA_)
                    lunghezza_ = da + static_cast<std::int64_t>(letti);
                else if (!(lunghezza_ = sorgente_.size()))
                    throw ErroreLettura{};
            }
            finoA_ = std::max(finoA_, da + static_cast<std::int64_t>(letti));
            fineUltimaLettura_ = da + static_cast<std::int64_t>(letti);
        }
        pronti_ += letti;
        // Past the end of the file: zeros, only as far as asked.
        const auto richiesti = static_cast<std::size_t>(fine - base_);
        if (pronti_ < richiesti) {
            std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(pronti_),
                      buffer_.begin() + static_cast<std::ptrdiff_t>(richiesti), std::uint8_t{0});
            pronti_ = richiesti;
        }
    }

    ByteSource& sorgente_;
    std::optional<std::int64_t> lunghezza_;
    std::int64_t finoA_ = 0;  // the file holds at least this many bytes
    std::int64_t base_ = 0;   // file offset of buffer_[0]
    std::size_t pronti_ = 0;  // bytes of buffer_ at hand (read, or zeros past the end)
    std::int64_t fineUltimaLettura_ = -1;
    int lettureDiSeguito_ = 0;
    std::int64_t passo_ = kPagina;
    // Not cleared: only bytes a read or the zero fill wrote are looked at.
    alignas(64) std::array<std::uint8_t, kCapienza> buffer_;
};

bool InizioCon(std::span<const std::uint8_t> bytes, std::string_view text)
{
    return bytes.size() >= text.size() && std::memcmp(bytes.data(), text.data(), text.size()) == 0;
}

// Offset just past the leading ID3v2 tags ("ID3", ten header bytes, a
// synchsafe size, ten more for a footer), which may follow one another.
// Without this a tag longer than the search window hid every frame.
std::int64_t SaltaTagId3v2(Lettore& lettore)
{
    constexpr std::size_t kIntestazione = 10;
    constexpr std::uint8_t kFlagFooter = 0x10;
    std::int64_t pos = 0;
    for (;;) {
        const auto h = lettore.almeno(pos, kIntestazione);
        if (!lettore.nelFile(pos + std::int64_t{kIntestazione}) || !InizioCon(h, "ID3"))
            break;
        if ((h[6] | h[7] | h[8] | h[9]) & 0x80)
            break;  // not a synchsafe size: not a tag we can measure
        const std::int64_t dimensione = (std::int64_t{h[6]} << 21) | (h[7] << 14) | (h[8] << 7) | h[9];
        pos += std::int64_t{kIntestazione} * ((h[5] & kFlagFooter) ? 2 : 1) + dimensione;
    }
    return pos;
}

// Absolute offset of the header candidate in the window that begins at
// `inizio`, or nullopt. The second byte is looked at before the first (a
// header is taken at 1 when both 0 and 1 begin a sync pattern); after that
// offsets go up in order. A 0xFF in the window's last byte is a candidate
// when the file's next byte completes the pattern. The window is read only
// as far as the search goes.
std::optional<std::int64_t> CercaSyncFrame(Lettore& lettore, std::int64_t inizio)
{
    auto b = lettore.almeno(inizio, 3);
    const auto candidato = [&b](std::size_t i) { return IsSyncPattern(b[i], b[i + 1]); };
    if (candidato(1))
        return inizio + 1;
    if (candidato(0))
        return inizio;

    constexpr std::size_t kFineRicerca = kFinestra - 1;  // past the last index whose second byte is in the window
    std::size_t i = 2;
    for (;;) {
        const std::size_t fine = std::min(kFineRicerca, b.size() - 1);
        while (i < fine) {
            const void* ff = std::memchr(b.data() + i, 0xFF, fine - i);
            if (ff == nullptr) {
                i = fine;
                break;
            }
            i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - b.data());
            if (candidato(i))
                return inizio + static_cast<std::int64_t>(i);
            ++i;
        }
        if (fine == kFineRicerca)
            break;
        b = lettore.almeno(inizio, kFinestra + 1);  // the rest of the window in one read
    }

    if (b[kFinestra - 1] == 0xFF) {
        b = lettore.almeno(inizio, kFinestra + 1);
        if (IsSyncPattern(0xFF, b[kFinestra]))
            return inizio + static_cast<std::int64_t>(kFinestra - 1);
    }
    return std::nullopt;
}

std::int32_t LeggiBigEndian32(std::span<const std::uint8_t> b)
{
    const std::uint32_t v = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                            (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
    return static_cast<std::int32_t>(v);
}

enum class TipoVbr { Xing, Info, Vbri };

// What a VBR header says, as written.
struct HeaderVbr {
    TipoVbr tipo = TipoVbr::Xing;
    std::int32_t frameCount = 0;
    std::int32_t audioBytes = 0;
};

struct Cifre {
    std::int32_t frameCount = 0;
    std::int32_t audioBytes = 0;
    std::int32_t durata = 0;
    std::int32_t bitrate = 0;
};

// The VBR header in the first frame's bytes, if any. The first name found
// anywhere in the frame wins, in this order of names, whatever their
// positions; its fields are read from a 121-byte window that is zero past
// the frame.
std::optional<HeaderVbr> TrovaHeaderVbr(std::span<const std::uint8_t> frame)
{
    const std::string_view text(reinterpret_cast<const char*>(frame.data()), frame.size());
    constexpr std::array<std::pair<std::string_view, TipoVbr>, 3> kNomi = {
        {{"Xing", TipoVbr::Xing}, {"Info", TipoVbr::Info}, {"VBRI", TipoVbr::Vbri}}};
    std::size_t p = std::string_view::npos;
    HeaderVbr v;
    for (const auto& [nome, t] : kNomi) {
        p = text.find(nome);
        if (p != std::string_view::npos) {
            v.tipo = t;
            break;
        }
    }
    if (p == std::string_view::npos)
        return std::nullopt;

    std::array<std::uint8_t, kFinestraVbr> w{};
    std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(p), std::min(kFinestraVbr, frame.size() - p),
                w.begin());
    const std::span<const std::uint8_t> finestra(w);
    if (v.tipo == TipoVbr::Vbri) {
        // version, delay and quality (16 bits each) come first
        v.audioBytes = LeggiBigEndian32(finestra.subspan(10, 4));
        v.frameCount = LeggiBigEndian32(finestra.subspan(14, 4));
    } else {
        const std::int32_t flag = LeggiBigEndian32(finestra.subspan(4, 4));
        std::size_t campo = 8;
        if (flag & 0x1) {
            v.frameCount = LeggiBigEndian32(finestra.subspan(campo, 4));
            campo += 4;
        }
        if (flag & 0x2)
            v.audioBytes = LeggiBigEndian32(finestra.subspan(campo, 4));
    }
    return v;
}

// The header of the frame that follows the one at `offset`, when a header
// of the same stream (version, layer, sampling rate, a known bitrate)
// stands there in the file.
std::optional<HeaderFrame> HeaderSeguente(Lettore& lettore, std::int64_t offset, const HeaderFrame& h)
{
    const std::int32_t lunghezza = StreamFrameLength(h);
    if (lunghezza == 0)
        return std::nullopt;
    const std::int64_t dopo = offset + lunghezza;
    const auto b = lettore.almeno(dopo, 4);
    if (!lettore.nelFile(dopo + 4))
        return std::nullopt;
    const auto s = DecodificaHeaderFrame(b.first<4>());
    if (!s || s->versione != h.versione || s->codiceLayer != h.codiceLayer ||
        s->indiceFrequenza != h.indiceFrequenza || s->indiceBitrate == 0)
        return std::nullopt;
    return s;
}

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
// bitrate; nullopt when it is unusable or its average bitrate is the
// stream's own (then the constant-bitrate figures hold). `h` is the header
// of the frame holding the VBR header, `flusso` the header of the audio
// frames.
std::optional<Cifre> LeggiHeaderVbr(const HeaderVbr& v, const HeaderFrame& h, const HeaderFrame& flusso,
                                    std::int64_t lunghezzaFile)
{
    // Counts no encoder writes would give negative frame counts and
    // bitrates; such a header is as good as none.
    if (v.frameCount <= 0 || v.audioBytes < 0)
        return std::nullopt;
    Cifre c;
    c.frameCount = v.frameCount;
    c.audioBytes = v.audioBytes;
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

    // An "Xing"/"Info" byte count includes the frame that holds it, while
    // its frame count leaves that frame out: the average is taken over the
    // audio frames alone, or a constant-bitrate file of a few seconds would
    // average a kbit/s above its bitrate and pass for VBR.
    double byteAudio = c.audioBytes;
    if (v.tipo != TipoVbr::Vbri)
        byteAudio -= StreamFrameLength(h);
    // Bytes per frame against the frame's own size at 1 kbit/s
    // (samples / 8 * 1000), so every layer and version gets its true rate.
    const double byteAKbit = CampioniPerFrame(h) / 8.0 * 1000.0;
    const auto kbit = NearestInt32(byteAudio / c.frameCount * CalcolaFrequenza(h) / byteAKbit);
    // Under half a kbit/s on average is no audio stream at all: such counts
    // are as unusable as negative ones.
    if (!kbit || *kbit <= 0 || *kbit > kMaxInt32 / 1000)
        return std::nullopt;
    c.bitrate = *kbit * 1000;

    // An "Info" header (or an "Xing" one) whose average is the audio frames'
    // bitrate marks a constant-bitrate file; "VBRI" is only ever written by
    // VBR encoders.
    if (c.bitrate == CalcolaBitrate(flusso) && v.tipo != TipoVbr::Vbri)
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
    Lettore lettore(sorgente);

    const bool hasId3v2 = InizioCon(lettore.almeno(0, 3), "ID3");
    const std::int64_t inizio = hasId3v2 ? SaltaTagId3v2(lettore) : 0;

    const auto offset = CercaSyncFrame(lettore, inizio);
    if (!offset || *offset > kMaxInt32)
        return {};
    // A header cut short by the end of the file is no header.
    const auto byteHeader = lettore.almeno(*offset, 4);
    if (!lettore.nelFile(*offset + 4))
        return {};
    const auto header = DecodificaHeaderFrame(byteHeader.first<4>());
    if (!header)
        return {};
    const HeaderFrame& h = *header;

    const auto vbr = TrovaHeaderVbr(lettore.almeno(*offset, static_cast<std::size_t>(LunghezzaFrame(h)))
                                        .first(static_cast<std::size_t>(LunghezzaFrame(h))));
    // The frame holding an "Xing" or "Info" header carries no audio; the
    // stream's channel mode and bitrate are those of the frame after it.
    HeaderFrame flusso = h;
    if (vbr && vbr->tipo != TipoVbr::Vbri) {
        if (const auto seguente = HeaderSeguente(lettore, *offset, h))
            flusso = *seguente;
    }

    const auto lunghezza = lettore.lunghezza();
    if (!lunghezza)
        return {};
    bool hasId3v1 = false;
    if (*lunghezza >= 128) {
        std::array<std::uint8_t, 3> tag;
        lettore.copia(*lunghezza - 128, tag);
        hasId3v1 = InizioCon(tag, "TAG");
    }

    const auto cifreVbr = vbr ? LeggiHeaderVbr(*vbr, h, flusso, *lunghezza) : std::nullopt;
    const Cifre c = cifreVbr ? *cifreVbr : CalcolaValoriCbr(flusso, *lunghezza, *offset);

    Mp3InfoRecord r;
    r.Valid = true;
    r.MpegVersion = h.versione;
    r.Layer = static_cast<std::uint8_t>(NumeroLayer(h));
    r.Bitrate = c.bitrate;
    r.SamplingRate = CalcolaFrequenza(h);
    r.Channels = static_cast<std::uint8_t>(NumeroCanali(flusso));
    r.ChannelMode = flusso.channelMode;
    r.Emphasis = h.enfasi;
    r.IsVBR = cifreVbr.has_value();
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
        // A read error: the file tells nothing.
        return {};
    }
}

}  // namespace mp3info
