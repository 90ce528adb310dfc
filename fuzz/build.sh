#!/usr/bin/env bash
# Configures and builds the fuzz targets with clang in their own build folder.
# Usage: fuzz/build.sh [build folder]   (default /tmp/tirk-fuzz-build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-/tmp/tirk-fuzz-build}"
# A build folder configured from another checkout is started afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$here" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
cmake -S "$here" -B "$build" -G "Unix Makefiles" -DCMAKE_CXX_COMPILER=clang++ -DTIRK_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build" --target fuzz_mp3info -j4 >/dev/null
