#!/usr/bin/env bash
# Pre-listening a long sample in the pool: the program on a copy of the demo
# installation and a WAV of MINUTES minutes (16-bit stereo 44.1 kHz noise,
# named so that it comes first), heard from each place a click plays it:
#   list        dropped on the pool's list, which takes it into the category
#               shown, and then its row clicked;
#   explorer    lying in the sound library's folder, and its row clicked in
#               the pool's explorer.
#   idle_mib    peak resident memory of a headless run that does all but the click;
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

# Screen points at 1024x768: the main scene's pool button, the pool's list
# and its first row, its explorer button and the explorer's first file (below
# the way up and the library's two folders).
POOL="972 104"
LIST="850 400"
ROW="848 283"
EXPLORER="779 245"
FILE="740 324"
LIBRARY="c/Quelbo/Morvel4/QSB"

# script PLACE WAV CLICK: open the pool, bring the WAV to PLACE, and (CLICK
# 1) click its row between two screens, then let it sound.
script() {
  local click="" row="$ROW" bring
  if [ "$1" = list ]; then
    bring="drop $LIST $2\nwait 2000\n"
  else
    bring="click $EXPLORER\nwait 1000\n"
    row="$FILE"
  fi
  [ "$3" = 1 ] && click="screenshot $WORK/before.png\nclick $row\nscreenshot $WORK/after.png\n"
  printf 'wait 1000\nclick %s\nwait 1000\n%b%bwait 3000\nquit\n' "$POOL" "$bring" "$click"
}

# fresh_root PLACE WAV: a copy of the demo installation, with the WAV in its
# library folder for the explorer (a link: the program only reads it).
fresh_root() {
  rm -rf "$WORK/root" && cp -a "$BUILD/demo-root/." "$WORK/root"
  [ "$1" = explorer ] && { ln -f "$2" "$WORK/root/$LIBRARY/" 2>/dev/null || cp "$2" "$WORK/root/$LIBRARY/"; }
  script "$1" "$2" "$3" >"$WORK/script"
}

# peak_kib PLACE WAV CLICK: the peak resident memory (KiB) of a headless run.
peak_kib() {
  fresh_root "$1" "$2" "$3"
  env QUELBO_BACKEND=headless QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" \
    /usr/bin/time -f '%M' -o "$WORK/time" "$QUELBO" >"$WORK/out" 2>&1 || cat "$WORK/out" >&2
  tail -n1 "$WORK/time"
}

# held_ms PLACE WAV: the milliseconds between the screens around the click, under SDL.
held_ms() {
  rm -f "$WORK/before.png" "$WORK/after.png"
  fresh_root "$1" "$2" 1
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
declare -A base
for place in list explorer; do
  base[$place]=$(for _ in $(seq "$ROUNDS"); do held_ms "$place" "$short"; done | median)
done
printf '%-8s %-9s %8s %9s %9s %9s %8s %s\n' minutes place wav_mib idle_mib heard_mib goal_mib held_ms met
for m in "${COUNTS[@]}"; do
  wav="$WORK/000 long $m.wav"
  write_wave $((m * 60)) "$wav"
  size_kib=$(($(stat -c %s "$wav") / 1024))
  for place in list explorer; do
    idle=$(peak_kib "$place" "$wav" 0)
    heard=$(peak_kib "$place" "$wav" 1)
    held=$(for _ in $(seq "$ROUNDS"); do held_ms "$place" "$wav"; done | median)
    held=$((held - base[$place]))
    goal=$((idle + 12 * size_kib / 10))
    met=yes
    [ "$heard" -le "$goal" ] && [ "$held" -le 200 ] || met=no
    printf '%-8s %-9s' "$m" "$place"
    for kib in "$size_kib" "$idle" "$heard" "$goal"; do printf ' %8.1f' "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')"; done
    printf ' %8d %s\n' "$held" "$met"
  done
  rm -f "$wav"
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
