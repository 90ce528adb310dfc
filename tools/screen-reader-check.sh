#!/usr/bin/env bash
# What a screen reader finds in the program, through the real accessibility
# bridge (not run in CI): starts an X server, a session bus and the
# accessibility bus, then tools/screen_reader_check.py, which drives and reads
# the built program in English and Italian.
#   tools/screen-reader-check.sh [program folder, default build/program]
# Needs: apt-get install -y --no-install-recommends at-spi2-core python3-pyatspi dbus dbus-x11 xvfb
# With TIRK_A11Y_SHOTS=folder (and ImageMagick's import) it also saves a picture of each window.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "${1:-$here/../build/program}" && pwd)
[ -x "$program/TirkSoftware" ] || { echo "no built program in $program" >&2; exit 2; }
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher=$!
  sleep 1
  status=0
  /usr/bin/python3 "$1" "$2" || status=$?
  kill "$launcher" 2>/dev/null || true
  exit "$status"
' check "$here/screen_reader_check.py" "$program"
