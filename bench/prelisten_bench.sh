#!/usr/bin/env bash
# Pre-listening a long sample in the pool: the program on a copy of the demo
# installation, a WAV of MINUTES minutes (16-bit stereo 44.1 kHz noise, named
# so that it comes first) dropped on the pool's list, which takes it into the
# category shown, and then its row clicked, which plays it.
#   idle_mib    peak resident memory of a headless run that drops it only;
#   heard_mib   the same run with the click, and the sound heard for 3 s;
#   held_ms     under SDL on Xvfb, in real time: from the screen taken just
#               before the click to the one taken just after it (an input
#               script's next line waits until the click is handled, and the
#               sound starts when it is), less the same for a 2-second sample,
#               the median of ROUNDS (default 3).
# The goals: heard <= idle + 1.2 x the WAV, held within 200 ms.
# Usage: [ROUNDS=n] bench/prelisten_bench.sh [BUILD_DIR] [MINUTES...]   (default: 10 30 60)
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh).
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
# shellcheck source=bench/wave.sh
. "$ROOT_DIR/bench/wave.sh"
ROUNDS="${ROUNDS:-3}"
bench_program "10 30 60" "$@"
XVFB_PID=""
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$WORK"' EXIT

# Screen points at 1024x768: the main scene's pool button, the pool's list,
# and its first row.
POOL="972 104"
LIST="850 400"
ROW="848 283"

# script WAV CLICK: open the pool, drop the WAV on its list, and (CLICK 1)
# click its row between two screens, then let it sound.
script() {
  local click=""
  [ "$2" = 1 ] && click="screenshot $WORK/before.png\nclick $ROW\nscreenshot $WORK/after.png\n"
  printf 'wait 1000\nclick %s\nwait 1000\ndrop %s %s\nwait 2000\n%bwait 3000\nquit\n' "$POOL" "$LIST" "$1" "$click"
}

# peak_kib WAV CLICK: the peak resident memory (KiB) of a headless run.
peak_kib() {
  rm -rf "$WORK/root" && cp -a "$BUILD/demo-root/." "$WORK/root"
  script "$1" "$2" >"$WORK/script"
  env QUELBO_BACKEND=headless QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" \
    /usr/bin/time -f '%M' -o "$WORK/time" "$QUELBO" >"$WORK/out" 2>&1 || cat "$WORK/out" >&2
  tail -n1 "$WORK/time"
}

# held_ms WAV: the milliseconds between the screens around the click, under SDL.
held_ms() {
  rm -rf "$WORK/root" "$WORK/before.png" "$WORK/after.png" && cp -a "$BUILD/demo-root/." "$WORK/root"
  script "$1" 1 >"$WORK/script"
  env QUELBO_BACKEND=sdl SDL_AUDIODRIVER=dummy QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" \
    ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" "$QUELBO" >"$WORK/out" 2>&1 || cat "$WORK/out" >&2
  [ -f "$WORK/before.png" ] && [ -f "$WORK/after.png" ] || { echo "no screens taken" >&2; echo 0; return; }
  echo $((($(date -r "$WORK/after.png" +%s%N) - $(date -r "$WORK/before.png" +%s%N)) / 1000000))
}

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2 ? v[(NR+1)/2] : int((v[NR/2]+v[NR/2+1])/2))}'; }

start_xvfb
echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
short="$WORK/000 short.wav"
write_wave 2 "$short"
base=$(for _ in $(seq "$ROUNDS"); do held_ms "$short"; done | median)
printf '%-8s %8s %9s %9s %9s %8s %s\n' minutes wav_mib idle_mib heard_mib goal_mib held_ms met
for m in "${COUNTS[@]}"; do
  wav="$WORK/000 long $m.wav"
  write_wave $((m * 60)) "$wav"
  size_kib=$(($(stat -c %s "$wav") / 1024))
  idle=$(peak_kib "$wav" 0)
  heard=$(peak_kib "$wav" 1)
  held=$(for _ in $(seq "$ROUNDS"); do held_ms "$wav"; done | median)
  held=$((held - base))
  goal=$((idle + 12 * size_kib / 10))
  met=yes
  [ "$heard" -le "$goal" ] && [ "$held" -le 200 ] || met=no
  printf '%-8s' "$m"
  for kib in "$size_kib" "$idle" "$heard" "$goal"; do printf ' %9.1f' "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')"; done
  printf ' %8d %s\n' "$held" "$met"
  rm -f "$wav"
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
