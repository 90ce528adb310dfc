/*
 * Judges frame-header records against bitrate and sampling-rate bounds; inputsAcceptMp3 is
 * editorsAcceptMp3 with an MPEG 1 test added.
 */
#include "shell/Mp3Acceptance.h"

#include "shell/NumberText.h"

namespace {

constexpr int kMinKbit = 60;
constexpr int kMaxKbit = 320;
constexpr int kMinRate = 22050;
constexpr int kMaxRate = 44100;
constexpr int kMpeg1 = 3; // the reader's version code

} // namespace

int wholeKbit(const Mp3InfoRecord& info)
{
    return static_cast<int>(numbertext::roundHalfToEven(info.Bitrate / 1000.0));
}

bool editorsAcceptMp3(const Mp3InfoRecord& info)
{
    if (!info.Valid || info.Layer != 3)
        return false;
    // The bounds test the rounded value: 320400 bit/s rounds to 320 and passes, while 320600
    // rounds to 321 and fails.
    const int kbit = wholeKbit(info);
    return kbit >= kMinKbit && kbit <= kMaxKbit && info.SamplingRate >= kMinRate && info.SamplingRate <= kMaxRate;
}

bool inputsAcceptMp3(const Mp3InfoRecord& info)
{
    return info.MpegVersion == kMpeg1 && editorsAcceptMp3(info);
}
