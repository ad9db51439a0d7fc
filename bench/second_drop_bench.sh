#!/usr/bin/env bash
# A second long sample dropped on the effects studio: the program on the SDL
# backend under Xvfb, in real time, on a copy of the demo installation, with
# two 16-bit stereo 44.1 kHz WAVs of noise MINUTES long (default 60):
#   one  the first WAV dropped on the studio's editor;
#   two  the same, then the second dropped in its place.
# For each, the median of ROUNDS runs (default 3) of the run's peak resident
# memory over that of a run that only starts and waits (over_mib), its
# processor time (cpu_ms) and the longest pass the program's own watch
# reports as holding the screen (held_ms, 0 when none did). The goal: "two"
# peaks about as "one" does, the first sample let go before the second is
# read, not both held at once.
# Usage: [ROUNDS=n] bench/second_drop_bench.sh [BUILD_DIR] [MINUTES]
# WAVE_DIR keeps the WAVs (made there when missing) for the next runs.
# BUILD_DIR (default build-bench) is best built without the sanitizers.
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
# shellcheck source=bench/wave.sh
. "$ROOT_DIR/bench/wave.sh"
ROUNDS="${ROUNDS:-3}"
bench_program "60" "$@"
MINUTES="${COUNTS[0]}"
XVFB_PID=""
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$WORK"' EXIT

# The studio's scene button and the middle of its editor, at 1024x768.
STUDIO="236 104"
EDITOR="264 228"
SETTLE=$((MINUTES + 10))000

run() {
  rm -rf "$WORK/root" && cp -a "$BUILD/demo-root/." "$WORK/root"
  printf '%b' "$1" >"$WORK/script"
  env QUELBO_BACKEND=sdl SDL_AUDIODRIVER=dummy QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" \
    ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" \
    /usr/bin/time -f '%U %S %M' -o "$WORK/time" "$QUELBO" >"$WORK/out" 2>"$WORK/err" || cat "$WORK/err" >&2
  tail -n1 "$WORK/time" | awk '{printf "%d %d\n", ($1 + $2) * 1000, $3}'
}
held() {
  sed -n 's/^quelbo: the screen was held \([0-9]*\) ms by .*$/\1/p' "$WORK/err" |
    awk 'BEGIN {m = 0} $1 > m {m = $1} END {print m}'
}
median() { sort -n | awk '{v[NR]=$1} END {if (!NR) print "-"; else print (NR % 2 ? v[(NR+1)/2] : int((v[NR/2]+v[NR/2+1])/2))}'; }

start_xvfb
echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
first="${WAVE_DIR:-$WORK}/first $MINUTES.wav"
second="${WAVE_DIR:-$WORK}/second $MINUTES.wav"
[ -s "$first" ] || write_wave $((MINUTES * 60)) "$first"
[ -s "$second" ] || write_wave $((MINUTES * 60)) "$second"
one="wait 1000\nclick $STUDIO\nwait 1000\ndrop $EDITOR $first\nwait $SETTLE\n"
two="${one}drop $EDITOR $second\nwait $SETTLE\n"
: >"$WORK/figures"
for round in $(seq "$ROUNDS"); do
  read -r cpu peak <<<"$(run "wait 3000\nquit\n")"
  idle_peak=$peak
  for w in one two; do
    script=$one
    [ "$w" = two ] && script=$two
    read -r cpu peak <<<"$(run "${script}quit\n")"
    over=$(((peak - idle_peak) / 1024))
    echo "$w $round $over $cpu $(held)" >>"$WORK/figures"
    echo "round $round: $w over idle $over MiB, cpu $cpu ms, held $(held) ms (load $(cut -d' ' -f1 /proc/loadavg))"
  done
done
echo "sound: $(($(stat -c %s "$first") / 1048576)) MiB a WAV; idle peak: $((idle_peak / 1024)) MiB"
printf '%-6s %8s %8s %8s\n' drops over_mib cpu_ms held_ms
for w in one two; do
  col() { awk -v w="$w" -v c="$1" '$1 == w {print $c}' "$WORK/figures" | median; }
  printf '%-6s %8s %8s %8s\n' "$w" "$(col 3)" "$(col 4)" "$(col 5)"
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
