#!/usr/bin/env bash
# A long sample laid on the tracks: the program on the SDL backend under
# Xvfb, in real time, on a copy of the demo installation, with a 16-bit
# stereo 44.1 kHz WAV of noise MINUTES long (default 10 60), by each door:
#   explorer  lying in the sound library's folder, dragged from the pool's
#             explorer onto the track window;
#   list      dropped on the pool's list first (taken into the category
#             shown), then dragged from its row onto the track window;
#   outside   dropped on the track window from outside the program.
# For each, the median of ROUNDS runs (default 3) of
#   held_ms   the longest pass the program's own watch reports ("quelbo: the
#             screen was held MS ms by WHAT" on standard error: a pass of the
#             message loop that worked over half a second while no progress
#             window showed), 0 when none did;
#   peak_mib  the run's peak resident memory (the sound read for playing
#             is in it once the clip is laid);
#   cpu_ms    the run's processor time.
# The goal: held_ms 0, the read shown by the progress window instead.
# With RATE (default 44100) the WAV is at that rate: a drop from outside
# then converts it into the program's form first.
# Usage: [ROUNDS=n] [RATE=hz] bench/drop_track_bench.sh [BUILD_DIR] [MINUTES...]
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh).
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
# shellcheck source=bench/wave.sh
. "$ROOT_DIR/bench/wave.sh"
ROUNDS="${ROUNDS:-3}"
RATE="${RATE:-44100}"
bench_program "10 60" "$@"
XVFB_PID=""
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$WORK"' EXIT

# Screen points at 1024x768: the main scene's pool button, its explorer
# button and the explorer's first file (below the way up and the library's
# two folders), the pool's list and its first row, a free place of the
# track window left of the pool.
POOL="972 104"
EXPLORER="779 245"
FILE="740 324"
LIST="850 400"
ROW="848 283"
TRACKS="300 400"
LIBRARY="c/Quelbo/Morvel4/QSB"

# drag FROM: the mouse pressed there, moved in steps to the tracks, let go.
drag() {
  local fx fy tx ty out
  read -r fx fy <<<"$1"
  read -r tx ty <<<"$TRACKS"
  out="move $fx $fy\ndown left\nwait 100\n"
  for step in 1 2 3 4 5 6 7 8; do
    out+="move $((fx + (tx - fx) * step / 8)) $((fy + (ty - fy) * step / 8))\nwait 50\n"
  done
  printf '%s' "${out}up left\n"
}

# run DOOR WAV SETTLE: one run under SDL; "HELD_MS PEAK_KIB CPU_MS".
run() {
  local bring
  rm -rf "$WORK/root" && cp -a "$BUILD/demo-root/." "$WORK/root"
  case "$1" in
    explorer)
      ln -f "$2" "$WORK/root/$LIBRARY/" 2>/dev/null || cp "$2" "$WORK/root/$LIBRARY/"
      bring="click $POOL\nwait 1000\nclick $EXPLORER\nwait 1000\n$(drag "$FILE")"
      ;;
    list) bring="click $POOL\nwait 1000\ndrop $LIST $2\nwait 2000\n$(drag "$ROW")" ;;
    outside) bring="drop $TRACKS $2\n" ;;
  esac
  printf 'wait 1000\n%bwait %s\nquit\n' "$bring" "$3" >"$WORK/script"
  env QUELBO_BACKEND=sdl SDL_AUDIODRIVER=dummy QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" \
    ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" /usr/bin/time -f '%M %U %S' -o "$WORK/time" "$QUELBO" \
    >"$WORK/out" 2>"$WORK/err" || cat "$WORK/err" >&2
  sed -n 's/^quelbo: the screen was held \([0-9]*\) ms by \(.*\)$/    \1 ms by \2/p' "$WORK/err" >&2
  local held
  held=$(sed -n 's/^quelbo: the screen was held \([0-9]*\) ms.*$/\1/p' "$WORK/err" | sort -n | tail -n1)
  tail -n1 "$WORK/time" | awk -v h="${held:-0}" '{printf "%d %d %d\n", h, $1, ($2 + $3) * 1000}'
}

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2 ? v[(NR+1)/2] : int((v[NR/2]+v[NR/2+1])/2))}'; }

start_xvfb
echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %-9s %8s %9s %8s %s\n' minutes door held_ms peak_mib cpu_ms met
for m in "${COUNTS[@]}"; do
  wav="$WORK/000 long $m.wav"
  write_wave $((m * 60)) "$wav" "$RATE"
  # Real milliseconds the script leaves the read: an hour takes seconds, and
  # many more on a busy machine.
  settle=$(((m + 10) * 1000))
  for door in explorer list outside; do
    : >"$WORK/figures"
    for _ in $(seq "$ROUNDS"); do run "$door" "$wav" "$settle" >>"$WORK/figures"; done
    held=$(awk '{print $1}' "$WORK/figures" | median)
    peak=$(awk '{print $2}' "$WORK/figures" | median)
    cpu=$(awk '{print $3}' "$WORK/figures" | median)
    met=yes
    [ "$held" -eq 0 ] || met=no
    printf '%-8s %-9s %8d %9.1f %8d %s\n' "$m" "$door" "$held" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$cpu" "$met"
  done
  rm -f "$wav"
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
