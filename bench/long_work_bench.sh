#!/usr/bin/env bash
# Long work and the screen: the program on the SDL backend under Xvfb, in
# real time, on a copy of the demo installation, with a 16-bit stereo
# 44.1 kHz WAV of noise MINUTES long (default 60):
#   drop   the WAV dropped on the effects studio's editor;
#   save   dropped, then Ctrl+S and the name dialog's OK: the sample written.
# For each, the median of ROUNDS runs (default 3) of
#   held_ms  the longest pass the program's own watch reports, which names
#            every pass of the message loop that worked over half a second
#            while no progress window showed ("quelbo: the screen was held
#            MS ms by WHAT" on standard error), 0 when none did; the save's
#            run holds the drop's too (each line is listed);
#   cpu_ms   the processor time of the run; for the save less the drop's.
# The save's file is checked to be there, whole. The goal: held_ms 0, every
# long work showing its progress within half a second.
# Usage: [ROUNDS=n] bench/long_work_bench.sh [BUILD_DIR] [MINUTES]
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh).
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

# Screen points at 1024x768: the studio's scene button, the middle of its
# editor, the name dialog's OK.
STUDIO="236 104"
EDITOR="264 228"
OK="375 486"
# Real seconds the script leaves each work: an hour's read or write takes
# seconds, and many more on a busy machine.
SETTLE=$((MINUTES + 10))000

# run SCRIPT: one run under SDL; its standard error in $WORK/err and "CPU_MS".
run() {
  rm -rf "$WORK/root" && cp -a "$BUILD/demo-root/." "$WORK/root"
  printf '%b' "$1" >"$WORK/script"
  env QUELBO_BACKEND=sdl SDL_AUDIODRIVER=dummy QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" \
    ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" /usr/bin/time -f '%U %S' -o "$WORK/time" "$QUELBO" \
    >"$WORK/out" 2>"$WORK/err" || cat "$WORK/err" >&2
  tail -n1 "$WORK/time" | awk '{printf "%d\n", ($1 + $2) * 1000}'
}

# holds: "MS WHAT" for each held pass of the last run.
holds() { sed -n 's/^quelbo: the screen was held \([0-9]*\) ms by \(.*\)$/\1 \2/p' "$WORK/err"; }

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2 ? v[(NR+1)/2] : int((v[NR/2]+v[NR/2+1])/2))}'; }

start_xvfb
echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
wav="$WORK/long $MINUTES.wav"
write_wave $((MINUTES * 60)) "$wav"
drop="wait 1000\nclick $STUDIO\nwait 1000\ndrop $EDITOR $wav\nwait $SETTLE\n"
save="key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\nwait 1000\nclick $OK\nwait $SETTLE\n"
: >"$WORK/figures"
for round in $(seq "$ROUNDS"); do
  cpu_drop=$(run "${drop}quit\n")
  holds >"$WORK/drop_holds"
  held_drop=$(awk 'BEGIN {m = 0} $1 > m {m = $1} END {print m}' "$WORK/drop_holds")
  cpu_both=$(run "${drop}${save}quit\n")
  holds >"$WORK/save_holds"
  held_save=$(awk 'BEGIN {m = 0} $1 > m {m = $1} END {print m}' "$WORK/save_holds")
  # The save, where the name dialog proposed it: a WAV of the dropped one's size.
  whole=no
  [ -n "$(find "$WORK/root" -name '*.wav' -size "$(stat -c %s "$wav")c" | head -n1)" ] && whole=yes
  echo "round $round: drop held $held_drop ms, cpu $cpu_drop ms; save held $held_save ms," \
    "cpu $((cpu_both - cpu_drop)) ms, written whole: $whole"
  sed 's/^/  drop: /' "$WORK/drop_holds"
  sed 's/^/  save: /' "$WORK/save_holds"
  echo "$held_drop $cpu_drop $held_save $((cpu_both - cpu_drop)) $whole" >>"$WORK/figures"
done
printf '%-6s %8s %8s %s\n' work held_ms cpu_ms met
for w in drop save; do
  col=1
  [ "$w" = save ] && col=3
  held=$(awk -v c=$col '{print $c}' "$WORK/figures" | median)
  cpu=$(awk -v c=$((col + 1)) '{print $c}' "$WORK/figures" | median)
  met=yes
  [ "$held" -eq 0 ] || met=no
  [ "$w" = save ] && grep -q ' no$' "$WORK/figures" && met="no (not written whole)"
  printf '%-6s %8d %8d %s\n' "$w" "$held" "$cpu" "$met"
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
