#!/usr/bin/env bash
# The real program left alone: on the SDL backend under Xvfb (1024x768), on a
# warmed copy of the demo installation, the processor time it takes between 10 and
# 20 seconds after its start (percent of one core) and its peak resident
# memory, each start's figures on one line, then the medians.
# Usage: bench/idle_bench.sh [BUILD_DIR] [RUNS]
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh); a sanitizer build gives figures only to compare
# with another sanitizer build.
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT_DIR/build-bench}" && pwd)"
RUNS="${2:-3}"
QUELBO="$BUILD/quelbo"
for f in "$QUELBO" "$BUILD/demo-root/c"; do
  [ -e "$f" ] || { echo "missing $f" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }

WORK="$(mktemp -d)"
XVFB_PID=""
APP_PID=""
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do
  [ -s "$WORK/display" ] && break
  sleep 0.1
done
[ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$WORK/display")"

# Processor time of a process so far, in clock ticks (user and system).
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
HZ="$(getconf CLK_TCK)"

: >"$WORK/cpu"
: >"$WORK/rss"
# One start first warms the installation (record caches, graphics block), as
# a person's installation is after its first start; every timed start then
# begins from a copy of that warmed installation.
mkdir "$WORK/warm" && cp -a "$BUILD/demo-root/." "$WORK/warm/"
env -u QUELBO_INPUT -u QUELBO_SCREEN DISPLAY="$DISPLAY" QUELBO_BACKEND=sdl QUELBO_ROOT="$WORK/warm" \
  ASAN_OPTIONS=detect_leaks=0 "$QUELBO" >"$WORK/warm.log" 2>&1 &
APP_PID=$!
sleep 10
kill "$APP_PID" 2>/dev/null
wait "$APP_PID" 2>/dev/null
APP_PID=""

for run in $(seq "$RUNS"); do
  rm -rf "$WORK/root" && mkdir "$WORK/root" && cp -a "$WORK/warm/." "$WORK/root/"
  env -u QUELBO_INPUT -u QUELBO_SCREEN DISPLAY="$DISPLAY" QUELBO_BACKEND=sdl QUELBO_ROOT="$WORK/root" \
    ASAN_OPTIONS=detect_leaks=0 "$QUELBO" >"$WORK/out.log" 2>&1 &
  APP_PID=$!
  sleep 10
  t0="$(ticks "$APP_PID")"
  sleep 10
  t1="$(ticks "$APP_PID")"
  rss="$(awk '/VmHWM/ { print $2 }' "/proc/$APP_PID/status")"
  kill "$APP_PID" 2>/dev/null
  wait "$APP_PID" 2>/dev/null
  APP_PID=""
  cpu="$(awk -v a="$t0" -v b="$t1" -v hz="$HZ" 'BEGIN { printf "%.2f", (b - a) * 100 / hz / 10 }')"
  echo "run $run: idle ${cpu} % of a core, peak RSS $((rss / 1024)) MiB"
  echo "$cpu" >>"$WORK/cpu"
  echo "$((rss / 1024))" >>"$WORK/rss"
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "median: idle $(median "$WORK/cpu") % of a core, peak RSS $(median "$WORK/rss") MiB (load: $(cut -d' ' -f1-3 /proc/loadavg))"
