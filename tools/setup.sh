#!/usr/bin/env bash
# Installs the Debian packages that are missing, builds, and then either runs
# the program from its installed program folder ("run") or runs every test ("test").
set -euo pipefail
mode=${1:-test}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TIRK_BUILD_DIR:-$here/build}
jobs=$(nproc 2>/dev/null || echo 4)

packages=(cmake g++ make qt6-base-dev qt6-multimedia-dev libsqlite3-dev libgtest-dev libbenchmark-dev
          clang libclang-rt-14-dev lame sox gstreamer1.0-plugins-base gstreamer1.0-plugins-good)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs"

case "$mode" in
  run)
    prefix=${TIRK_PROGRAM_DIR:-$HOME/TirkSoftware}
    cmake --install "$build" --prefix "$prefix" >/dev/null
    shift || true
    exec "$prefix/TirkSoftware" "$@"
    ;;
  test)
    ctest --test-dir "$build" -j"$jobs" --output-on-failure
    ;;
  *)
    echo "usage: $0 run|test" >&2; exit 2;;
esac
