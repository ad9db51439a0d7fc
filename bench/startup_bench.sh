#!/usr/bin/env bash
# Start-up of the real program as a person sees it: the program on the SDL
# backend under Xvfb (1024x768), on a copy of the demo installation with its
# start song, timed from the X server's screen by startup_probe. One start
# first warms the installation (record caches, graphics block, the file
# system's cache) and records the settled main scene; then RUNS starts are
# timed and the medians printed.
# Usage: bench/startup_bench.sh [BUILD_DIR] [RUNS]
# BUILD_DIR (default build-bench) is configured with -DQUELBO_BENCH=ON, best
# without the sanitizers: cmake -S . -B build-bench -G Ninja
#   -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELBO_TESTS=OFF -DQUELBO_BENCH=ON
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT_DIR/build-bench}" && pwd)"
RUNS="${2:-5}"
QUELBO="$BUILD/quelbo"
PROBE="$BUILD/bench/startup_probe"
for f in "$QUELBO" "$PROBE" "$BUILD/demo-root/c"; do
  [ -e "$f" ] || { echo "missing $f: build $BUILD with -DQUELBO_BENCH=ON" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }

WORK="$(mktemp -d)"
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number when ready. A
# white root lets a window that is still black count as shown.
Xvfb -displayfd 3 -wr -screen 0 1024x768x24 -fbdir "$WORK" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do
  [ -s "$WORK/display" ] && break
  sleep 0.1
done
[ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$WORK/display")"

# Times kept as the files were built, so the record caches stay as fresh as their XML.
mkdir "$WORK/root" && cp -a "$BUILD/demo-root/." "$WORK/root/"
probe() {
  env -u QUELBO_INPUT -u QUELBO_SCREEN QUELBO_BACKEND=sdl QUELBO_ROOT="$WORK/root" ASAN_OPTIONS=detect_leaks=0 \
    "$PROBE" "$WORK/Xvfb_screen0" "$1" "$WORK/main-scene" -- "$QUELBO" 2>>"$WORK/program.log" >>"$WORK/program.log"
}

probe record
tail -n1 "$WORK/program.log" | grep -q '^first_frame' || { echo "the warming start failed:" >&2; cat "$WORK/program.log" >&2; exit 1; }
: >"$WORK/times"
for run in $(seq "$RUNS"); do
  probe measure
  line="$(tail -n1 "$WORK/program.log")"
  echo "run $run: $line"
  echo "$line" >>"$WORK/times"
done

median() {  # the median of column $1 of the times
  awk -v c="$1" '{print $c}' "$WORK/times" | sort -n | awk '{v[NR]=$1} END {if (NR) print (NR % 2 ? v[(NR+1)/2] : int((v[NR/2]+v[NR/2+1])/2)); else print "-"}'
}
echo "median of $RUNS: first frame $(median 2) ms, preloader $(median 4) ms, first picture $(median 6) ms, main scene shown $(median 8) ms, main scene $(median 10) ms"
