#!/usr/bin/env bash
# The real program left alone: on the SDL backend under Xvfb (1024x768), on a
# warmed copy of the demo installation, the processor time it takes between 10 and
# 20 seconds after its start (percent of one core), its main thread's share
# and its peak resident memory, each start's figures on one line, then the
# medians. Beside every timed start runs a loop that only waits 10 ms at a
# time (bench/idle/idle_floor.cpp, when built): what the machine charges for
# the wake-ups alone, the floor under the main thread's figure.
# With "play" the program plays the demo song over and over instead (Loop
# and Play clicked as it starts), and the minute from 10 to 70 seconds after
# its start is timed.
# Usage: bench/idle_bench.sh [BUILD_DIR] [RUNS] [idle|play]
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh); a sanitizer build gives figures only to compare
# with another sanitizer build.
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
BUILD="$(cd "${1:-$ROOT_DIR/build-bench}" && pwd)"
RUNS="${2:-3}"
MODE="${3:-idle}"
case "$MODE" in
  idle) SPAN=10 ;;
  play) SPAN=60 ;;
  *) echo "unknown mode $MODE: idle or play" >&2; exit 1 ;;
esac
QUELBO="$BUILD/quelbo"
for f in "$QUELBO" "$BUILD/demo-root/c"; do
  [ -e "$f" ] || { echo "missing $f" >&2; exit 1; }
done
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
start_xvfb
# Loop, then Play; the script's last wait keeps it from ending the program.
printf 'click 347 687\nclick 195 687\nwait 86400000\n' >"$WORK/play.txt"
INPUT=()
[ "$MODE" = play ] && INPUT=(QUELBO_INPUT="$WORK/play.txt")

# Processor time of a process so far, in clock ticks (user and system).
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
HZ="$(getconf CLK_TCK)"
# Processor time of a process's main thread so far, in nanoseconds where the
# kernel keeps them, else from its ticks.
mainNs() {
  if [ -r "/proc/$1/task/$1/schedstat" ]; then
    awk '{ print $1 }' "/proc/$1/task/$1/schedstat"
  else
    awk -v hz="$HZ" '{ printf "%.0f\n", ($14 + $15) * 1e9 / hz }' "/proc/$1/task/$1/stat"
  fi
}
FLOOR="$BUILD/bench/idle_floor"

: >"$WORK/cpu"
: >"$WORK/main"
: >"$WORK/floor"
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
    ASAN_OPTIONS=detect_leaks=0 "${INPUT[@]}" "$QUELBO" >"$WORK/out.log" 2>&1 &
  APP_PID=$!
  sleep 10
  floor="-"
  [ -x "$FLOOR" ] && { "$FLOOR" "$SPAN" >"$WORK/floor.now" & FLOOR_PID=$!; }
  t0="$(ticks "$APP_PID")"
  m0="$(mainNs "$APP_PID")"
  sleep "$SPAN"
  t1="$(ticks "$APP_PID")"
  m1="$(mainNs "$APP_PID")"
  rss="$(awk '/VmHWM/ { print $2 }' "/proc/$APP_PID/status")"
  kill "$APP_PID" 2>/dev/null
  wait "$APP_PID" 2>/dev/null
  APP_PID=""
  if [ -x "$FLOOR" ]; then
    wait "$FLOOR_PID" 2>/dev/null
    floor="$(cat "$WORK/floor.now")"
    echo "$floor" >>"$WORK/floor"
  fi
  cpu="$(awk -v a="$t0" -v b="$t1" -v hz="$HZ" -v s="$SPAN" 'BEGIN { printf "%.2f", (b - a) * 100 / hz / s }')"
  main="$(awk -v a="$m0" -v b="$m1" -v s="$SPAN" 'BEGIN { printf "%.2f", (b - a) / 1e7 / s }')"
  echo "run $run: $MODE ${cpu} % of a core (main thread ${main} %, wake-up floor ${floor} %), peak RSS $((rss / 1024)) MiB"
  echo "$cpu" >>"$WORK/cpu"
  echo "$main" >>"$WORK/main"
  echo "$((rss / 1024))" >>"$WORK/rss"
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "-" }'; }
echo "median: $MODE $(median "$WORK/cpu") % of a core (main thread $(median "$WORK/main") %, wake-up floor" \
  "$(median "$WORK/floor") %), peak RSS $(median "$WORK/rss") MiB (load: $(cut -d' ' -f1-3 /proc/loadavg))"
