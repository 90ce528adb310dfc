#!/usr/bin/env bash
# Writes the seed corpus of the MP3 reader's fuzz target into
# fuzz/corpus/mp3info: small synthetic images (a frame header and what each
# case needs, in zeros) and a few tiny files made by lame from sox tones.
# The result is committed; run again only to change the seeds.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/corpus/mp3info"
rm -rf "$out"
mkdir -p "$out"

# image NAME LENGTH [OFFSET BYTES]...   BYTES in printf notation
image() {
  local file="$out/$1"
  : >"$file"
  truncate -s "$2" "$file"
  shift 2
  while [ $# -gt 0 ]; do
    printf "$2" | dd of="$file" bs=1 seek="$1" conv=notrunc status=none
    shift 2
  done
}

h128='\xFF\xFB\x90\x00'  # MPEG 1 Layer III, 128 kbit/s, 44100 Hz
xing='Xing\x00\x00\x00\x03\x00\x00\x00\x64\x00\x00\x9C\x40'  # 100 frames, 40000 bytes
image cbr 2000 0 "$h128"
image xing 2000 0 "$h128" 36 "$xing"
image xing-frames-only 2000 0 "$h128" 36 'Xing\x00\x00\x00\x01\x00\x00\x00\x64'
image info 2000 0 "$h128" 36 'Info\x00\x00\x00\x03\x00\x00\x03\xE8\x00\x06\x60\xA7'
image vbri 2000 0 "$h128" 36 'VBRI\x00\x01\x03\xE8\x00\x4B\x00\x00\x9C\x40\x00\x00\x00\x64'
image xing-mpeg2-mono 2000 0 '\xFF\xF3\x80\xC0' 13 "$xing"
image xing-layer1 2000 0 '\xFF\xFF\x40\x00' 36 "$xing"
image xing-mpeg2-layer2 2000 0 '\xFF\xF5\x80\x00' 36 "$xing"
image xing-at-frame-end 2000 0 "$h128" 410 "$xing"
image xing-zero-kbit 2000 0 "$h128" 36 'Xing\x00\x00\x00\x03\x00\x00\x03\xE8\x00\x00\x03\xE8'  # fuzz finding
image id3v2-tiny-tags 200 0 'ID3\x04\x00\x00\x00\x00\x00\x00ID3\x04\x00\x00\x00\x00\x00\x00' 20 "$h128"
image free-format 2000 0 '\xFF\xFB\x00\x00' 36 "$xing"
image mpeg25 2000 0 '\xFF\xE3\x88\x00'
image look-ahead 2000 0 '\xFF\xFF\xE2\x80'
image refused-first 2000 0 '\xFF\xFB\xF0\x00' 1000 "$h128"
image header-cut 3 0 '\xFF\xFB\x90'
image window-end-16381 16500 16381 "$h128"
image window-end-16382 16500 16382 "$h128"
image window-end-16383 16500 16383 "$h128"
image id3v2 1000 0 'ID3\x04\x00\x00\x00\x00\x00\x64' 110 "$h128"
image id3v2-twice-footer 1000 0 'ID3\x04\x00\x00\x00\x00\x00\x64' 110 'ID3\x04\x00\x10\x00\x00\x00\x32' 180 "$h128"
image id3v2-long 20500 0 'ID3\x04\x00\x00\x00\x01\x1C\x16' 100 "$h128" 20000 "$h128"
image id3v1 1000 0 "$h128" 872 'TAG'
# "Info" of a short constant-bitrate file: its byte count includes its frame.
image info-short-cbr 2000 0 "$h128" 36 'Info\x00\x00\x00\x03\x00\x00\x00\xC1\x00\x01\x3C\xBB'
# A header frame (stereo, 64 kbit/s) unlike the audio frame after it (joint
# stereo, 48 kbit/s), as ffmpeg writes them.
image header-frame-differs 2000 0 '\xFF\xFB\x50\x00' 36 'Info\x00\x00\x00\x03\x00\x00\x00\xC1\x00\x00\x76\xFA' 208 '\xFF\xFB\x30\x40'

# A few real frames: tiny, so the corpus stays small.
if command -v lame >/dev/null && command -v sox >/dev/null; then
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  sox -R -n -r 44100 -c 2 -b 16 "$tmp/tone.wav" synth 0.3 sine 440
  sox -R -n -r 8000 -c 1 -b 16 "$tmp/tone8k.wav" synth 0.3 sine 440
  lame --quiet -b 128 --cbr "$tmp/tone.wav" "$out/lame-cbr.mp3"
  lame --quiet -V 4 "$tmp/tone.wav" "$out/lame-vbr.mp3"
  lame --quiet -b 8 -m m "$tmp/tone8k.wav" "$out/lame-mpeg25-mono.mp3"
  lame --quiet -b 64 --add-id3v2 --tt Seed --ta Tirk "$tmp/tone.wav" "$out/lame-id3.mp3"
fi
du -sh "$out"
