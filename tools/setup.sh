#!/usr/bin/env bash
# Installs the Debian packages that are missing, builds, and then either runs
# the program from its installed program folder ("run") or runs every test ("test").
#   run   what building and running the program needs
#   test  that, plus what the tests, benchmarks and fuzzing need; warnings fail the build
set -euo pipefail
mode=${1:-test}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TIRK_BUILD_DIR:-$here/build}
jobs=$(nproc 2>/dev/null || echo 4)

run_packages=(cmake g++ make qt6-base-dev qt6-multimedia-dev libsqlite3-dev
              gstreamer1.0-plugins-base gstreamer1.0-plugins-good)
test_packages=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev lame sox dosfstools fusefat fuse3)
case "$mode" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# apt-get ARGS..., waiting up to 15 minutes while another run of the package
# manager holds one of its locks rather than failing. DPkg::Lock::Timeout
# covers dpkg's own lock only: "update" gives up at once on the lock of the
# package lists, so a lock failure is tried again until the time is up.
apt_get_waiting() {
  local deadline=$((SECONDS + 900)) log rc
  log=$(mktemp)
  while :; do
    set +e
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 "$@" 2>&1 | tee "$log"
    rc=${PIPESTATUS[0]}
    set -e
    if ((rc == 0)) || ! grep -q 'Could not get lock' "$log" || ((SECONDS >= deadline)); then
      rm -f "$log"
      return "$rc"
    fi
    echo "setup: another package manager run holds its lock; waiting" >&2
    sleep 5
  done
}

if ((${#missing[@]})); then
  sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  apt_get_waiting update
  apt_get_waiting install -y --no-install-recommends "${missing[@]}"
fi

case "$mode" in
  run)
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTIRK_BUILD_TESTS=OFF -DTIRK_BUILD_BENCH=OFF -DTIRK_WARNINGS_AS_ERRORS=OFF >/dev/null
    cmake --build "$build" -j"$jobs" --target TirkSoftware
    prefix=${TIRK_PROGRAM_DIR:-$HOME/TirkSoftware}
    cmake --install "$build" --prefix "$prefix" >/dev/null
    shift || true
    exec "$prefix/TirkSoftware" "$@"
    ;;
  test)
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTIRK_BUILD_TESTS=ON -DTIRK_BUILD_BENCH=ON -DTIRK_WARNINGS_AS_ERRORS=ON >/dev/null
    cmake --build "$build" -j"$jobs"
    ctest --test-dir "$build" -j"$jobs" --output-on-failure
    ;;
esac
