#pragma once

// The four-byte MPEG audio frame header and the figures its fields stand for.

#include <cstdint>
#include <optional>
#include <span>

namespace mp3info {

struct HeaderFrame {
    std::uint8_t versionCode = 0;        // 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
    std::uint8_t layerCode = 0;          // 1 Layer III, 2 Layer II, 3 Layer I
    std::uint8_t bitrateIndex = 0;       // 0 free format, 1..14
    std::uint8_t samplingRateIndex = 0;  // 0..2
    bool padding = false;                // one extra slot in this frame
    bool privateBit = false;
    std::uint8_t channelMode = 0;
    bool originalBit = false;
    std::uint8_t emphasis = 0;
};

// A sync pattern: 0xFF followed by a byte with its three top bits set.
constexpr bool IsSyncPattern(std::uint8_t first, std::uint8_t second)
{
    return first == 0xFF && (second & 0xE0) == 0xE0;
}

// Decodes the four header bytes; nullopt when a field holds a value no
// stream may carry (checked in a fixed order: version, bitrate, sampling
// rate, layer). Free format (bitrate index 0) is accepted.
std::optional<HeaderFrame> DecodificaHeaderFrame(std::span<const std::uint8_t, 4> bytes);

int NumeroLayer(const HeaderFrame& h);
std::int32_t CalcolaBitrate(const HeaderFrame& h);    // bit/s, 0 for free format
std::int32_t CalcolaFrequenza(const HeaderFrame& h);  // Hz
int CampioniPerFrame(const HeaderFrame& h);
int NumeroCanali(const HeaderFrame& h);
// Bytes of the frame, header included; 0 for free format. Taken to the
// nearest byte (halves to even) where the usual formula truncates, so 128
// kbit/s at 44100 Hz gives 418; the frame counts derived from it rely on that.
std::int32_t LunghezzaFrame(const HeaderFrame& h);
// Bytes the frame really takes in the stream, by the standard's truncating
// formula (417 or, padded, 418 at 128 kbit/s and 44100 Hz); 0 for free
// format. This, not LunghezzaFrame, tells where the next frame begins.
std::int32_t StreamFrameLength(const HeaderFrame& h);

// Every computed figure becomes an integer this way: nearest, halves to even.
// nullopt for a value that is not finite or lies outside the int32 range,
// which the callers treat as a figure that cannot be given.
std::optional<std::int32_t> NearestInt32(double value);

}  // namespace mp3info
