#!/usr/bin/env bash
# Long work and the screen: the program on the SDL backend under Xvfb, in
# real time, on a copy of the demo installation, with a 16-bit stereo
# 44.1 kHz WAV of noise MINUTES long (default 60):
#   drop   the WAV dropped on the effects studio's editor;
#   save   dropped, then Ctrl+S and the name dialog's OK: the sample written;
#   open   a mix saved with the WAV inside it (made once, headless: the WAV
#          dropped on the arranger, "Save mix..." with its samples inside)
#          opened from the arranger's "Load mix..." while the WAV is where
#          the mix lists it;
#   unpack the same where the WAV has gone: the sample is taken out of the
#          mix into a file of its own.
# For each, the median of ROUNDS runs (default 3) of
#   held_ms  the longest pass the program's own watch reports, which names
#            every pass of the message loop that worked over half a second
#            while no progress window showed ("quelbo: the screen was held
#            MS ms by WHAT" on standard error), 0 when none did; the save's
#            run holds the drop's too, and every run the start's (each line
#            is listed);
#   cpu_ms   the processor time of the run; for the save less the drop's.
# The save's file is checked to be there, whole, and the opened mix to be
# the song the program ends with. The goal: held_ms 0, every long work
# showing its progress within half a second.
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
# The arranger: a free row of its track window, a spot for its menu, the
# menu's "Load mix..." and "Save mix...", the save dialog's switch for the
# samples inside.
TRACKS="500 300"
MENU="600 450"
LOAD="640 457"
SAVE="640 471"
INSIDE="319 520"
MIX='C:\\Quelbo\\Mix\\long.mix'
# Real seconds the script leaves each work: an hour's read or write takes
# seconds, and many more on a busy machine.
SETTLE=$((MINUTES + 10))000

# run SCRIPT: one run under SDL; its standard error in $WORK/err and "CPU_MS".
run() {
  rm -rf "$WORK/root" && cp -a "${BASE:-$BUILD/demo-root}/." "$WORK/root"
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
menu="move $MENU\ndown right\nup right\nwait 300\n"
# The mix with the WAV inside, made once; the program starts on its own start song.
printf '%b' "wait 1000\ndrop $TRACKS $wav\nwait $SETTLE\n${menu}click $SAVE\nwait 500\nclick $INSIDE\nwait 200\ntype $MIX\nkey down RETURN\nkey up RETURN\nwait $SETTLE\n" >"$WORK/script"
cp -a "$BUILD/demo-root" "$WORK/mixbase"
env QUELBO_BACKEND=headless QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/mixbase" \
  ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" "$QUELBO" >/dev/null 2>&1
rm -f "$WORK/mixbase/c/Quelbo/Morvel4/Program/Quelbo_Settings.ini"
mixfile="$WORK/mixbase/c/Quelbo/Mix/long.mix"
[ "$(stat -c %s "$mixfile" 2>/dev/null || echo 0)" -gt "$(stat -c %s "$wav")" ] ||
  { echo "the mix with the WAV inside was not made" >&2; exit 1; }
open="wait 1000\n${menu}click $LOAD\nwait 500\ntype $MIX\nkey down RETURN\nkey up RETURN\nwait $SETTLE\n"
# opened: whether the last run ended with the mix as its song.
opened() { LC_ALL=C grep -aq 'StartMix#[^#]*#C:\\Quelbo\\Mix\\long.mix' "$WORK/root/c/Quelbo/Morvel4/Program/Quelbo_Settings.ini"; }
# held: the longest held pass of the last run's list.
held() { awk 'BEGIN {m = 0} $1 > m {m = $1} END {print m}' "$1"; }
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
  cpu_open=$(BASE="$WORK/mixbase" run "${open}quit\n")
  holds >"$WORK/open_holds"
  open_ok=no
  opened && open_ok=yes
  mv "$wav" "$wav.away"
  cpu_unpack=$(BASE="$WORK/mixbase" run "${open}quit\n")
  mv "$wav.away" "$wav"
  holds >"$WORK/unpack_holds"
  unpack_ok=no
  opened && unpack_ok=yes
  echo "round $round: open held $(held "$WORK/open_holds") ms, cpu $cpu_open ms, opened: $open_ok;" \
    "unpack held $(held "$WORK/unpack_holds") ms, cpu $cpu_unpack ms, opened: $unpack_ok"
  sed 's/^/  open: /' "$WORK/open_holds"
  sed 's/^/  unpack: /' "$WORK/unpack_holds"
  echo "$held_drop $cpu_drop $held_save $((cpu_both - cpu_drop)) $whole $(held "$WORK/open_holds") $cpu_open" \
    "$(held "$WORK/unpack_holds") $cpu_unpack $open_ok $unpack_ok" >>"$WORK/figures"
done
printf '%-6s %8s %8s %s\n' work held_ms cpu_ms met
for w in drop save open unpack; do
  col=1
  [ "$w" = save ] && col=3
  [ "$w" = open ] && col=6
  [ "$w" = unpack ] && col=8
  held=$(awk -v c=$col '{print $c}' "$WORK/figures" | median)
  cpu=$(awk -v c=$((col + 1)) '{print $c}' "$WORK/figures" | median)
  met=yes
  [ "$held" -eq 0 ] || met=no
  [ "$w" = save ] && awk '$5 == "no" {f = 1} END {exit !f}' "$WORK/figures" && met="no (not written whole)"
  [ "$w" = open ] && awk '$10 == "no" {f = 1} END {exit !f}' "$WORK/figures" && met="no (not opened)"
  [ "$w" = unpack ] && awk '$11 == "no" {f = 1} END {exit !f}' "$WORK/figures" && met="no (not opened)"
  printf '%-6s %8d %8d %s\n' "$w" "$held" "$cpu" "$met"
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
