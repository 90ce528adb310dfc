#!/usr/bin/env bash
# Makes Analyzer.mp3, the reference tone a project can put on the card for the
# player's audio analyzer: three seconds of 1 kHz sine at -6 dBFS, mono,
# 44100 Hz, 64 kbit/s constant bitrate MPEG-1 Layer III (inside what every
# player model accepts), with 10 ms fades so it starts and ends without a
# click. No tags and no Info frame: the file is plain frames, small, and
# reads as constant bitrate. The MP3 file is committed; run this again only
# to change it (needs sox and lame).
set -euo pipefail
out=${1:-"$(dirname "$0")/../resources/Analyzer.mp3"}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sox -R -D -n -r 44100 -c 1 -b 16 "$tmp/tone.wav" synth 3 sine 1000 gain -6 fade t 0.01 3 0.01
lame --quiet -t --cbr -b 64 -m m --resample 44.1 "$tmp/tone.wav" "$out"
