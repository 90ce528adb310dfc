#!/usr/bin/env bash
# Deterministic fuzz smoke run for CI: builds the fuzz target, replays the
# committed corpus, then fuzzes with a fixed seed and a fixed number of runs.
# Exits non-zero on any finding (crash, sanitizer report, failed record check).
# Usage: fuzz/run-ci.sh [build folder]   (default /tmp/tirk-fuzz-build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-/tmp/tirk-fuzz-build}"
"$here/build.sh" "$build"
# The target stops at the first sanitizer report (it is built with
# -fno-sanitize-recover=all); the report shows where it came from.
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

fuzzer="$build/fuzz_mp3info"
corpus="$here/corpus/mp3info"
# The reader's encoder fixtures (starts of real lame and ffmpeg files) seed
# the run too.
fixtures="$(dirname "$here")/tests/shell/mp3info/fixtures"
artifacts="$build/ci-findings"
rm -rf "$artifacts"
mkdir -p "$artifacts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "mp3info: replaying $(ls "$corpus" | wc -l) corpus files and $(ls "$fixtures"/*.mp3 | wc -l) fixtures"
"$fuzzer" -artifact_prefix="$artifacts/" "$corpus"/* "$fixtures"/*.mp3 >"$work/replay.log" 2>&1 || {
  cat "$work/replay.log"
  exit 1
}

# New inputs go to the scratch folder (first), never into the repo's corpus.
echo "mp3info: fuzzing, seed 1, 2000000 runs"
"$fuzzer" -seed=1 -runs=2000000 -max_len=24000 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$work" "$corpus" "$fixtures" >"$work/fuzz.log" 2>&1 || {
  tail -n 60 "$work/fuzz.log"
  echo "mp3info: finding saved in $artifacts" >&2
  exit 1
}
grep -E '^stat::number_of_executed_units|^Done' "$work/fuzz.log" || true
