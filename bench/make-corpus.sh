#!/usr/bin/env bash
# Makes the MP3 reader's benchmark corpus: about 1,000 ordinary lame outputs
# in a folder outside git. The plan is fixed (seeded), so two runs give the
# same mix of files:
#   - constant, variable and average bitrate (--cbr, -V, --abr);
#   - 8 to 48 kHz, so MPEG 1, 2 and 2.5; mono and joint stereo;
#   - 1 to 60 seconds;
#   - no tags, ID3v1 only, ID3v2 only or both; ID3v2 tags with an embedded
#     picture from 2 KB to about 200 KB, some with padding.
# Needs lame and sox. Takes a few minutes on four cores.
# Usage: bench/make-corpus.sh [folder] [files]
#   folder defaults to ${TMPDIR:-/tmp}/tirk-mp3-bench-corpus, files to 1000.
set -euo pipefail
out="${1:-${TMPDIR:-/tmp}/tirk-mp3-bench-corpus}"
count="${2:-1000}"
jobs="${TIRK_CORPUS_JOBS:-4}"
for tool in lame sox awk xargs; do
  command -v "$tool" >/dev/null || { echo "make-corpus: $tool is needed" >&2; exit 1; }
done

# One line per file: name, sampling rate, channel mode, encoder options,
# seconds, tag kind, picture bytes, padding bytes.
plan() {
  awk -v count="$count" 'BEGIN {
    srand(20240609)
    nr = split("8000 11025 12000 16000 22050 24000 32000 44100 48000", rates, " ")
    # Weights: most files are 44.1 kHz, as in a music collection.
    split("4 3 3 5 12 6 7 48 12", weight, " ")
    total = 0; for (k = 1; k <= nr; k++) total += weight[k]
    split("32 40 48 56 64 80 96 112 128 160 192 224 256 320", mpeg1, " ")
    split("8 16 24 32 40 48 56 64 80 96 112 128 144 160", mpeg2, " ")
    for (i = 1; i <= count; i++) {
      pick = rand() * total; rate = rates[nr]
      for (k = 1; k <= nr; k++) { pick -= weight[k]; if (pick < 0) { rate = rates[k]; break } }
      mode = (rand() < 0.35 || rate < 16000) ? "m" : "j"
      # Bitrates the version offers (MPEG 2.5 up to 64 kbit/s).
      if (rate >= 32000) { n = 14; for (k = 1; k <= n; k++) br[k] = mpeg1[k] }
      else { n = (rate >= 16000) ? 14 : 8; for (k = 1; k <= n; k++) br[k] = mpeg2[k] }
      b = br[1 + int(rand() * n)]
      r = rand()
      if (r < 0.45) { kind = "cbr"; enc = "-b " b " --cbr" }
      else if (r < 0.85) { q = int(rand() * 10); kind = "vbr" q; enc = "-V " q }
      else { kind = "abr" b; enc = "--abr " b }
      if (kind == "cbr") kind = "cbr" b
      seconds = 1 + int(rand() * 60)
      r = rand()
      if (r < 0.30) tag = "none"
      else if (r < 0.40) tag = "v1"
      else if (r < 0.55) tag = "v2"
      else if (r < 0.65) tag = "both"
      else if (r < 0.85) tag = "pic"
      else tag = "picv1"
      # Pictures: 2 KB to 195 KB, evenly spread on a log scale.
      pic = (tag ~ /^pic/) ? int(2000 * exp(rand() * log(97.5))) : 0
      pad = (tag != "none" && tag != "v1" && rand() < 0.3) ? 256 * int(1 + rand() * 16) : 0
      printf "%04d - Track %s %d%s\t%d\t%s\t%s\t%d\t%s\t%d\t%d\n", i, kind, rate, mode, rate, mode, enc, seconds, tag, pic, pad
    }
  }'
}

marker="$out/.complete"
planned="$(plan | cksum | cut -d' ' -f1)"
if [ -f "$marker" ] && [ "$(cat "$marker")" = "$planned" ]; then
  echo "make-corpus: $out is up to date"
  exit 0
fi
rm -rf "$out"
mkdir -p "$out/.src"

# One minute of sound per sampling rate: pink noise with a slow tremolo, so
# variable-bitrate frames really vary.
for rate in 8000 11025 12000 16000 22050 24000 32000 44100 48000; do
  sox -R -n -r "$rate" -c 2 -b 16 "$out/.src/$rate.wav" synth 60 pinknoise tremolo 3 70 vol 0.5
done

export out
encode() {
  IFS=$'\t' read -r name rate mode enc seconds tag pic pad <<<"$1"
  local file="$out/$name.mp3" tmp="$out/.src/$name"
  local khz
  khz=$(awk -v r="$rate" 'BEGIN { printf "%g", r / 1000 }')
  local tags=()
  case "$tag" in
    none) ;;
    v1) tags=(--id3v1-only) ;;
    v2 | pic) tags=(--id3v2-only) ;;
    both | picv1) tags=(--add-id3v2) ;;
  esac
  if [ "$tag" != none ]; then
    tags+=(--tt "Track ${name%% *}" --ta "Artist" --tl "Album" --ty 2024 --tc "Bench corpus")
  fi
  if [ "$pic" -gt 0 ]; then
    # A JPEG signature and filler: the tag's size is what matters here.
    { printf '\xFF\xD8\xFF\xE0\x00\x10JFIF\x00'; head -c "$pic" /dev/zero | tr '\0' 'P'; printf '\xFF\xD9'; } >"$tmp.jpg"
    tags+=(--ti "$tmp.jpg")
  fi
  [ "$pad" -gt 0 ] && tags+=(--pad-id3v2-size "$pad")
  # shellcheck disable=SC2086  # $enc holds several options
  sox "$out/.src/$rate.wav" -t wav - trim 0 "$seconds" 2>/dev/null |
    lame --quiet --resample "$khz" -m "$mode" $enc "${tags[@]}" - "$file"
  rm -f "$tmp.jpg"
}
export -f encode

echo "make-corpus: encoding $count files into $out ($jobs at a time)"
plan | tr '\n' '\0' | xargs -0 -P "$jobs" -I{} bash -c 'encode "$1"' _ {}
rm -rf "$out/.src"
made=$(find "$out" -maxdepth 1 -name '*.mp3' | wc -l)
if [ "$made" -ne "$count" ]; then
  echo "make-corpus: only $made of $count files were made" >&2
  exit 1
fi
echo "$planned" >"$marker"
du -sh "$out"
