#!/usr/bin/env bash
# "Import all" of a folder of COUNT short sounds as a person waits for it:
# the program on the SDL backend under Xvfb (1024x768), on the real clock,
# on a copy of the demo installation. An input script opens the import
# dialog from the track window's menu and the folder in it; then the bench
# clicks "Import all" and presses Enter through the X server (xdotool), as a
# person does, and times from that click until the catalogue is written
# with the new samples, the end of the import (the progress window shows
# meanwhile). Real time per run and the median of RUNS (default 3).
# The goal: 5,000 files within 1.5 s.
# Usage: [RUNS=n] bench/import_all_bench.sh [BUILD_DIR] [COUNT...]
#   (default: 1000 5000)
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh).
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
# shellcheck source=bench/wave.sh
. "$ROOT_DIR/bench/wave.sh"
bench_program "1000 5000" "$@"
RUNS="${RUNS:-3}"
for tool in xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
CATALOGUE="c/Quelbo/Morvel4/QSB/Morvel40.inf"

# Screen points at 1024x768: the track window, the "Import samples..." entry
# of its menu opened there, and the import dialog's "Import all".
TRACKS="512 388"
IMPORT_ENTRY="560 450"
IMPORT_ALL="597 495"

XVFB_PID=""
APP_PID=""
stop_all() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap stop_all EXIT
start_xvfb

# one_run COUNT: the seconds from the click on "Import all" to the catalogue written.
one_run() {
  rm -rf "$WORK/root" && cp -a "$WORK/base" "$WORK/root"
  local folder="$WORK/root/c/Users/Many sounds"
  mkdir -p "$folder"
  for ((i = 0; i < $1; ++i)); do cp "$WORK/hit.wav" "$folder/hit $i.wav"; done
  # The script's screenshot, taken once the folder shows in the dialog, tells
  # the bench when to click: a loaded machine starts the program later.
  rm -f "$WORK/ready.png"
  printf 'wait 3000\nmove %s\ndown right\nup right\nwait 500\nclick %s\nwait 1000\ntype C:\\Users\\Many sounds\\\nkey down RETURN\nkey up RETURN\nwait 1000\nscreenshot %s\nwait 120000\nquit\n' \
    "$TRACKS" "$IMPORT_ENTRY" "$WORK/ready.png" >"$WORK/script"
  env -u QUELBO_SCREEN QUELBO_BACKEND=sdl QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" \
    "$QUELBO" >"$WORK/out" 2>&1 &
  APP_PID=$!
  for _ in $(seq 1200); do
    [ -s "$WORK/ready.png" ] && break
    sleep 0.1
  done
  sleep 0.5
  python3 - "$WORK/root/$CATALOGUE" "$IMPORT_ALL" 2>"$WORK/driver.log" <<'PY'
import os, subprocess, sys, time
catalogue, point = sys.argv[1], sys.argv[2].split()
before = os.stat(catalogue).st_mtime_ns
subprocess.run(['xdotool', 'mousemove', point[0], point[1]], check=True)
time.sleep(0.3)
start = time.monotonic()
subprocess.run(['xdotool', 'click', '1', 'key', 'Return'], check=True)
while time.monotonic() - start < 120:
    try:
        if os.stat(catalogue).st_mtime_ns != before:
            break
    except FileNotFoundError:
        pass
    time.sleep(0.002)
print('%.2f' % (time.monotonic() - start))
PY
  kill "$APP_PID" 2>/dev/null
  wait "$APP_PID" 2>/dev/null
  APP_PID=""
}

rm -rf "$WORK/base" && cp -a "$BUILD/demo-root/." "$WORK/base"
write_wave 1 "$WORK/hit.wav"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-7s %s\n' files "seconds per run, then the median"
for n in "${COUNTS[@]}"; do
  times=()
  for ((r = 0; r < RUNS; ++r)); do times+=("$(one_run "$n")"); done
  printf '%-7s %s  median %s\n' "$n" "${times[*]}" "$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((RUNS + 1) / 2))p")"
done
