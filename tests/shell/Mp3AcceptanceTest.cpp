/*
 * Checks the two MP3 acceptance rules against a table of header records, one rule for the logic
 * inputs and one for the editors. Each case is built by record() and passed to both
 * inputsAcceptMp3 and editorsAcceptMp3. In the table, MPEG 2 Layer 3 at 22050 or 24000 Hz is taken
 * only by the editors. Both rules refuse 48000 Hz, Layer 2, invalid or empty records and bitrates
 * such as 56 or 321 kbit/s. wholeKbit's rounding is then checked on its own.
 */
#include "shell/Mp3Acceptance.h"

#include <gtest/gtest.h>

namespace {

// Sets only the fields these cases vary; every other field keeps the default of Mp3InfoRecord.
Mp3InfoRecord record(int version, int layer, int bitrate, int rate, bool valid = true)
{
    Mp3InfoRecord r;
    r.Valid = valid;
    r.MpegVersion = version;
    r.Layer = static_cast<std::uint8_t>(layer);
    r.Bitrate = bitrate;
    r.SamplingRate = rate;
    return r;
}

// MpegVersion holds these codes rather than the version number, so MPEG 2.5 is 0, not 25 or 2.5.
constexpr int kMpeg1 = 3, kMpeg2 = 2, kMpeg25 = 0;

TEST(Mp3Acceptance, InputsAndEditorsRules)
{
    const struct {
        const char* name;
        Mp3InfoRecord info;
        bool inputs, editors;
    } cases[] = {
        {"MPEG 1 L3 128k 44100", record(kMpeg1, 3, 128000, 44100), true, true},
        {"MPEG 1 L3 32000 Hz", record(kMpeg1, 3, 128000, 32000), true, true},
        {"MPEG 1 L3 48000 Hz", record(kMpeg1, 3, 128000, 48000), false, false},
        {"MPEG 2 L3 128k 22050", record(kMpeg2, 3, 128000, 22050), false, true},
        {"MPEG 2 L3 64k 24000", record(kMpeg2, 3, 64000, 24000), false, true},
        {"MPEG 2 L3 16000 Hz", record(kMpeg2, 3, 64000, 16000), false, false},
        {"MPEG 2.5 L3 11025 Hz", record(kMpeg25, 3, 64000, 11025), false, false},
        {"layer 2", record(kMpeg1, 2, 128000, 44100), false, false},
        {"invalid record", record(kMpeg1, 3, 128000, 44100, false), false, false},
        {"empty record", Mp3InfoRecord{}, false, false},
        {"56 kbit", record(kMpeg1, 3, 56000, 44100), false, false},
        {"64 kbit", record(kMpeg1, 3, 64000, 44100), true, true},
        {"320 kbit", record(kMpeg1, 3, 320000, 44100), true, true},
        // Averages of VBR files, taken to whole kbit/s with halves to even.
        {"VBR 59.5 -> 60", record(kMpeg1, 3, 59500, 44100), true, true},
        {"VBR 58.5 -> 58", record(kMpeg1, 3, 58500, 44100), false, false},
        {"VBR 320.5 -> 320", record(kMpeg1, 3, 320500, 44100), true, true},
        {"VBR 320.501 -> 321", record(kMpeg1, 3, 320501, 44100), false, false},
        {"VBR 321.5 -> 322", record(kMpeg1, 3, 321500, 44100), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inputsAcceptMp3(c.info), c.inputs) << c.name;
        EXPECT_EQ(editorsAcceptMp3(c.info), c.editors) << c.name;
    }
    // 59500 bit/s is 59.5 kbit/s, a half that goes to the even 60, which the table accepts. 321500
    // is 321.5 and goes to 322, which is refused.
    EXPECT_EQ(wholeKbit(record(kMpeg1, 3, 59500, 44100)), 60);
    EXPECT_EQ(wholeKbit(record(kMpeg1, 3, 321500, 44100)), 322);
}

} // namespace
