#pragma once
#include <QByteArray>

// Small MP3 files for the choosers' tests: `count` constant-bitrate frames,
// each a four-byte header followed by zeros, joint stereo.
namespace mp3files {

inline QByteArray frames(int count, char versionLayer, char rateByte, int frameLength)
{
    QByteArray frame(frameLength, '\0');
    frame[0] = '\xFF';
    frame[1] = versionLayer;
    frame[2] = rateByte;
    frame[3] = '\x40';
    return frame.repeated(count);
}

// MPEG 1 Layer 3, 128 kbit/s, 44100 Hz: what every rule accepts.
inline QByteArray mpeg1(int count = 1000) { return frames(count, '\xFB', '\x90', 418); }
// MPEG 1 Layer 3, 128 kbit/s, 48000 Hz: refused by every rule.
inline QByteArray mpeg1At48k(int count = 1000) { return frames(count, '\xFB', '\x94', 384); }
// MPEG 2 Layer 3, 80 kbit/s, 22050 Hz: the editors take it, the logic inputs do not.
inline QByteArray mpeg2(int count = 1000) { return frames(count, '\xF3', '\x90', 261); }

// A small MP3 file every rule accepts, told apart from others by `tag`,
// which follows its frames.
inline QByteArray tagged(const QByteArray& tag) { return mpeg1(3) + tag; }
// The tag of a file made by tagged(); other bytes as they are.
inline QByteArray tagOf(const QByteArray& bytes)
{
    const QByteArray frames = tagged({});
    return bytes.startsWith(frames) ? bytes.mid(frames.size()) : bytes;
}

} // namespace mp3files
