#!/usr/bin/env bash
# Builds the program and its tests under AddressSanitizer (with its leak
# check) and UndefinedBehaviorSanitizer in a build folder of their own, then
# runs every test there. The first report ends the test that made it, which
# then fails. Run after ./tools/setup.sh test, which installs what is needed.
# Usage: tools/test-sanitized.sh [build folder]   (default build-asan)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-asan}
jobs=$(nproc 2>/dev/null || echo 4)

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Unoptimised with line tables only: the instrumented build takes a third of
# the time it takes optimised with full debug information, and the reports
# still name file and line.
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTIRK_SANITIZE=ON \
  -DTIRK_BUILD_TESTS=ON -DTIRK_BUILD_BENCH=OFF -DTIRK_WARNINGS_AS_ERRORS=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$jobs"

export ASAN_OPTIONS=halt_on_error=1:print_stacktrace=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir "$build" -j"$jobs" --output-on-failure
