#include "shell/mp3info/Mp3Header.h"

#include <array>
#include <cmath>
#include <limits>

namespace mp3info {
namespace {

constexpr std::uint8_t kReservedVersion = 1;
constexpr std::uint8_t kVersionMpeg1 = 3;
constexpr std::uint8_t kLayerI = 3;  // layer codes count down: 3 is Layer I
constexpr std::uint8_t kForbiddenBitrateIndex = 15;
constexpr std::uint8_t kReservedSamplingRateIndex = 3;
constexpr std::uint8_t kReservedLayer = 0;

// kbit/s by bitrate index 0..14 (index 0 is free format). ISO/IEC 11172-3
// has one table per layer for MPEG 1; ISO/IEC 13818-3 has one for Layer I and
// one shared by Layers II and III for the lower sampling rates, which
// MPEG 2.5 uses as well.
enum BitrateTable { Mpeg1LayerI, Mpeg1LayerII, Mpeg1LayerIII, Mpeg2LayerI, Mpeg2LayerIIandIII };
constexpr std::array<std::array<std::int16_t, 15>, 5> kBitrateKbit = {{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
}};

// Hz by version code (0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1) and
// sampling-rate index 0..2.
constexpr std::array<std::array<std::int32_t, 3>, 4> kSamplingRateHz = {{
    {11025, 12000, 8000},
    {0, 0, 0},
    {22050, 24000, 16000},
    {44100, 48000, 32000},
}};

BitrateTable bitrateTable(const HeaderFrame& h)
{
    const int layer = NumeroLayer(h);
    if (h.versionCode == kVersionMpeg1)
        return layer == 1 ? Mpeg1LayerI : layer == 2 ? Mpeg1LayerII : Mpeg1LayerIII;
    return layer == 1 ? Mpeg2LayerI : Mpeg2LayerIIandIII;
}

}  // namespace

std::optional<HeaderFrame> DecodificaHeaderFrame(std::span<const std::uint8_t, 4> b)
{
    if (!IsSyncPattern(b[0], b[1]))
        return std::nullopt;
    HeaderFrame h;
    h.versionCode = (b[1] >> 3) & 0x03;
    h.layerCode = (b[1] >> 1) & 0x03;
    h.bitrateIndex = (b[2] >> 4) & 0x0F;
    h.samplingRateIndex = (b[2] >> 2) & 0x03;
    h.padding = (b[2] & 0x02) != 0;
    h.privateBit = (b[2] & 0x01) != 0;
    h.channelMode = (b[3] >> 6) & 0x03;
    h.originalBit = (b[3] & 0x04) != 0;
    h.emphasis = b[3] & 0x03;

    if (h.versionCode == kReservedVersion)
        return std::nullopt;
    if (h.bitrateIndex == kForbiddenBitrateIndex)
        return std::nullopt;
    if (h.samplingRateIndex == kReservedSamplingRateIndex)
        return std::nullopt;
    if (h.layerCode == kReservedLayer)
        return std::nullopt;
    return h;
}

int NumeroLayer(const HeaderFrame& h)
{
    return 4 - h.layerCode;
}

std::int32_t CalcolaBitrate(const HeaderFrame& h)
{
    return std::int32_t{kBitrateKbit[bitrateTable(h)][h.bitrateIndex]} * 1000;
}

std::int32_t CalcolaFrequenza(const HeaderFrame& h)
{
    return kSamplingRateHz[h.versionCode][h.samplingRateIndex];
}

int CampioniPerFrame(const HeaderFrame& h)
{
    switch (NumeroLayer(h)) {
    case 1:
        return 384;
    case 2:
        return 1152;
    default:
        return h.versionCode == kVersionMpeg1 ? 1152 : 576;
    }
}

int NumeroCanali(const HeaderFrame& h)
{
    return h.channelMode == 3 ? 1 : 2;
}

std::int32_t LunghezzaFrame(const HeaderFrame& h)
{
    const std::int32_t bitrate = CalcolaBitrate(h);
    const std::int32_t samplingRate = CalcolaFrequenza(h);
    if (bitrate == 0 || samplingRate == 0)
        return 0;
    const double bytesWithoutPadding = CampioniPerFrame(h) / 8.0 * bitrate / samplingRate;
    // Small by construction (at most a few thousand bytes), so never nullopt.
    std::int32_t length = NearestInt32(bytesWithoutPadding).value_or(0);
    if (h.padding)
        length += h.layerCode == kLayerI ? 4 : 1;
    return length;
}

std::int32_t StreamFrameLength(const HeaderFrame& h)
{
    const std::int32_t bitrate = CalcolaBitrate(h);
    const std::int32_t samplingRate = CalcolaFrequenza(h);
    if (bitrate == 0 || samplingRate == 0)
        return 0;
    // Layer I counts in slots of 4 bytes; the others in bytes.
    if (h.layerCode == kLayerI)
        return (12 * bitrate / samplingRate + (h.padding ? 1 : 0)) * 4;
    return CampioniPerFrame(h) / 8 * bitrate / samplingRate + (h.padding ? 1 : 0);
}

std::optional<std::int32_t> NearestInt32(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // nearbyint rounds in the current mode, which is to-nearest-even unless
    // someone changed it; std::round would send halves away from zero.
    const double nearest = std::nearbyint(value);
    if (nearest < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        nearest > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(nearest);
}

}  // namespace mp3info
