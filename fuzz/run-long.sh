#!/usr/bin/env bash
# Long random fuzz session, run by hand. Every finding is saved to the
# findings folder and becomes a row of the reader's test table (and a fix).
# Usage: fuzz/run-long.sh [seconds (default 3600)] [build folder (default /tmp/tirk-fuzz-build)]
# The corpus it grows is kept in <build folder>/long-corpus between sessions.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seconds="${1:-3600}"
build="${2:-/tmp/tirk-fuzz-build}"
"$here/build.sh" "$build"

findings="$build/findings"
mkdir -p "$build/long-corpus" "$findings"
echo "mp3info: fuzzing for $seconds s; findings go to $findings"
exec "$build/fuzz_mp3info" -max_total_time="$seconds" -max_len=24000 -print_final_stats=1 \
  -artifact_prefix="$findings/" "$build/long-corpus" "$here/corpus/mp3info" \
  "$(dirname "$here")/tests/shell/mp3info/fixtures"
