#!/usr/bin/env bash
# Makes the MP3 reader's encoder fixtures in tests/shell/mp3info/fixtures:
# real lame and ffmpeg outputs that the reader once misread. Only the start
# of each file is kept (its header frame, the VBR header and the next
# frames), and lengths.txt records each file's full length: the test lays
# the start into a file of that length (zeros after it), which is all the
# reader looks at (none of these files has an ID3v1 tag).
# Needs sox, lame and ffmpeg; the tests need none of them.
# Usage: tools/make-mp3-fixtures.sh
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/tests/shell/mp3info/fixtures"
for tool in sox lame ffmpeg; do
  command -v "$tool" >/dev/null || { echo "make-mp3-fixtures: $tool is needed" >&2; exit 1; }
done
keep=4096
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
rm -f "$out"/*.mp3 "$out/lengths.txt"

# tone SECONDS RATE FILE: two sines, repeatable (-R: no random dither).
tone() { sox -R -n -r "$2" -c 2 -b 16 "$3" synth "$1" sine 440 sine 660 vol 0.5; }
# noise SECONDS RATE FILE: pink noise, which variable bitrates follow.
noise() { sox -R -n -r "$2" -c 2 -b 16 "$3" synth "$1" pinknoise tremolo 3 70 vol 0.5; }
ff() { ffmpeg -nostdin -loglevel error -y -bitexact "$@"; }

tone 1 44100 "$tmp/tone1.wav"
tone 5 44100 "$tmp/tone5.wav"
tone 2 44100 "$tmp/tone2.wav"
noise 2 44100 "$tmp/noise2.wav"
noise 3 22050 "$tmp/noise3-22k.wav"

# Constant bitrate with lame's "Info" header, a few seconds or less.
lame --quiet -b 128 --cbr "$tmp/tone5.wav" "$tmp/lame-cbr128-5s.mp3"
lame --quiet -b 128 --cbr "$tmp/tone1.wav" "$tmp/lame-cbr128-1s.mp3"
lame --quiet -b 320 --cbr "$tmp/tone2.wav" "$tmp/lame-cbr320-2s.mp3"
# A short variable-bitrate file: still variable, at its average.
lame --quiet -V 2 "$tmp/noise2.wav" "$tmp/lame-vbr-2s.mp3"
# ffmpeg's header frame: stereo at a bitrate of its own, audio joint stereo.
ff -i "$tmp/tone5.wav" -c:a libmp3lame -b:a 48k "$tmp/ffmpeg-cbr48-5s.mp3"
# Averages 56.2 kbit/s, the header frame's own bitrate.
ff -i "$tmp/noise3-22k.wav" -c:a libmp3lame -q:a 3.8 "$tmp/ffmpeg-vbr-22k-3s.mp3"

for f in "$tmp"/*.mp3; do
  name="$(basename "$f")"
  head -c "$keep" "$f" >"$out/$name"
  printf '%s %s\n' "$name" "$(stat -c %s "$f")" >>"$out/lengths.txt"
done
ls -l "$out"
