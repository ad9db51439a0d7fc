#!/usr/bin/env bash
# Long work and the screen: the program on the SDL backend under Xvfb, in
# real time, on a copy of the demo installation, with a 16-bit stereo
# 44.1 kHz WAV of noise MINUTES long (default 60):
#   drop    the WAV dropped on the effects studio's editor;
#   save    dropped, then Ctrl+S and the name dialog's OK: the sample written;
#   mixsave the WAV dropped on the arranger and the song saved ("Save mix...")
#           with its samples inside;
#   open    that mix opened from the arranger's "Load mix..." while the WAV
#           is where the mix lists it;
#   unpack  the same where the WAV has gone: the sample is taken out of the
#           mix into a file of its own;
#   export  the WAV dropped on the arranger and the song exported ("Export
#           song as WAV...");
#   video   the same song's "Export video...", its Export, and the progress
#           window's Cancel three seconds later;
#   voice   the voice scene's text of LETTERS letters (default 20000) saved
#           as a sample (Ctrl+S, the proposed name);
#   import  "Import all" of a folder of FILES one-second WAVs (default 5000);
#   longimport the WAV itself imported (its path typed in the same dialog);
#   takeBPM a take recorded in the recording studio from the WAV (the sound
#           input) for its MINUTES in real time, the song's tempo set to BPM
#           (60 to 200) first, then stopped and saved (Ctrl+S, the name
#           dialog's OK), re-pitched to the base tempo 140: take97, take140.
# WORKS (default all of them but the takes, in this order) chooses some.
# For each, the median of ROUNDS runs (default 3) of
#   held_ms  the longest pass the program's own watch reports, which names
#            every pass of the message loop that worked over half a second
#            while no progress window showed ("quelbo: the screen was held
#            MS ms by WHAT" on standard error), 0 when none did; the runs
#            hold the start's too, and what comes before the work (the save's
#            run the drop's; each line is listed);
#   wait_ms  the same below half a second too: the longest pass that kept
#            the screen waiting 100 ms or more, from the program's own
#            figures (0 when none did);
#   shown_ms how long after the person's last press, key or drop the last
#            progress window came ("-" when none did), from the program's
#            own figures (QUELBO_STARTUP_FIGURES);
#   done_ms  how long after it the last long work that showed one was done
#            ("-" when none did): for open and unpack, the mix's open;
#   cpu_ms   the processor time of the run;
#   over_mib the run's peak resident memory over that of a run that only
#            starts and waits ("idle" in the table).
# The save's file is checked to be there, whole, the exported one to be as
# long as the song, the cancelled video to be gone, and the opened mix to be
# the song the program ends with. The goal: held_ms 0, every long work
# showing its progress within half a second, and memory in proportion to
# the sound.
# RUN_WITH is put before each run of the program (e.g. "flock
# /tmp/cores67.lock taskset -c 6-7"). With LOAD=n, n busy loops share the
# program's cores meanwhile (a busy machine); CORES (default all) pins the
# program, the X server and the loops.
# Usage: [ROUNDS=n] [WORKS="..."] [SETTLE=ms] [LETTERS=n] [FILES=n] bench/long_work_bench.sh [BUILD_DIR] [MINUTES]
# WAVE_DIR keeps the WAV (made there when missing) for the next runs.
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh).
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
# shellcheck source=bench/wave.sh
. "$ROOT_DIR/bench/wave.sh"
ROUNDS="${ROUNDS:-3}"
LOAD="${LOAD:-0}"
CORES="${CORES:-0-$(($(nproc) - 1))}"
LOOPS=()
# shellcheck disable=SC2206
RUN_WITH=(${RUN_WITH:-})
bench_program "60" "$@"
MINUTES="${COUNTS[0]}"
XVFB_PID=""
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; for p in "${LOOPS[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$WORK"' EXIT

WORKS="${WORKS:-drop save mixsave open unpack export video voice import longimport}"
LETTERS="${LETTERS:-20000}"
FILES="${FILES:-5000}"

# Screen points at 1024x768: the studio's scene button, the middle of its
# editor, the name dialog's OK; the voice scene's button.
STUDIO="236 104"
EDITOR="264 228"
OK="375 486"
VOICE="512 104"
# The recording studio's scene button, its Record and Stop; the Tempo
# button, whose pop-up moves a beat a minute a pixel.
RECORDING="327 104"
RECORD="63 199"
STOP="167 199"
TEMPO="716 688"
# The arranger: a free row of its track window, a spot for its menu, the
# menu's "Load mix...", "Save mix...", "Export song as WAV...", "Export
# video..." and "Import samples...", the save dialog's switch for the
# samples inside; the video export's Export and its progress window's
# Cancel; the import dialog's "Import all".
TRACKS="500 300"
MENU="600 450"
LOAD_MIX="640 457"
SAVE="640 471"
EXPORT="640 485"
VIDEO="640 499"
IMPORT="640 513"
INSIDE="319 520"
VIDEO_EXPORT="679 457"
VIDEO_CANCEL="510 480"
IMPORT_ALL="597 495"
MIX='C:\\Quelbo\\Mix\\long.mix'
SONG='C:\\Quelbo\\MIXWAVES\\long song.wav'
# Real milliseconds the script leaves each work (SETTLE): an hour's read or
# write takes seconds, and many more on a busy machine.
SETTLE="${SETTLE:-$((MINUTES + 10))000}"

# run SCRIPT: one run under SDL on a copy of BASE (default the demo
# installation): its standard error in $WORK/err, its figures in $WORK/figs
# and "CPU_MS PEAK_KIB".
run() {
  rm -rf "$WORK/root" && cp -a "${BASE:-$BUILD/demo-root}/." "$WORK/root"
  printf '%b' "$1" >"$WORK/script"
  rm -f "$WORK/figs"
  "${RUN_WITH[@]}" taskset -c "$CORES" env QUELBO_BACKEND=sdl SDL_AUDIODRIVER=dummy QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" \
    QUELBO_STARTUP_FIGURES="$WORK/figs" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" \
    QUELBO_RECORD_INPUT="$wav" /usr/bin/time -f '%U %S %M' -o "$WORK/time" "$QUELBO" >"$WORK/out" 2>"$WORK/err" ||
    cat "$WORK/err" >&2
  tail -n1 "$WORK/time" | awk '{printf "%d %d\n", ($1 + $2) * 1000, $3}'
}

# holds: "MS WHAT" for each held pass of the last run.
holds() { sed -n 's/^quelbo: the screen was held \([0-9]*\) ms by \(.*\)$/\1 \2/p' "$WORK/err"; }
# held: the longest held pass of the last run.
held() { holds | awk 'BEGIN {m = 0} $1 > m {m = $1} END {print m}'; }
# waited: the longest pass of the last run that kept the screen waiting 100 ms or more, as the
# program's watch measures it, 0 when none did.
waited() { awk 'BEGIN {m = 0} $1 == "screen_waited" && $3 > m {m = $3} END {print m}' "$WORK/figs" 2>/dev/null || echo 0; }
# shown: the milliseconds from the input to the last run's first progress window, "-" for none.
shown() { awk '$1 == "progress_shown" {v = $3} END {print (v == "" ? "-" : v)}' "$WORK/figs" 2>/dev/null || echo -; }
# done_after: the milliseconds from the input to the end of the last run's last long work under a window, "-" for none.
done_after() { awk '$1 == "progress_gone" {v = $3} END {print (v == "" ? "-" : v)}' "$WORK/figs" 2>/dev/null || echo -; }

median() { sort -n | awk '{v[NR]=$1} END {if (!NR) print "-"; else print (NR % 2 ? v[(NR+1)/2] : int((v[NR/2]+v[NR/2+1])/2))}'; }

start_xvfb
busy_loops "$LOAD" "$CORES"
echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg); $LOAD busy loops on cores $CORES"
wav="${WAVE_DIR:-$WORK}/long $MINUTES.wav"
[ -s "$wav" ] || write_wave $((MINUTES * 60)) "$wav"
drop="wait 1000\nclick $STUDIO\nwait 1000\ndrop $EDITOR $wav\nwait $SETTLE\n"
save="key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\nwait 1000\nclick $OK\nwait $SETTLE\n"
menu="move $MENU\ndown right\nup right\nwait 300\n"
song="wait 1000\ndrop $TRACKS $wav\nwait $SETTLE\n"
enter="key down RETURN\nkey up RETURN\n"
mixsave="${song}${menu}click $SAVE\nwait 500\nclick $INSIDE\nwait 200\ntype $MIX\n${enter}wait $SETTLE\n"
export="${song}${menu}click $EXPORT\nwait 500\ntype $SONG\n${enter}wait $SETTLE\n"
video="${song}${menu}click $VIDEO\nwait 1000\nclick $VIDEO_EXPORT\nwait 3000\nclick $VIDEO_CANCEL\nwait 3000\n"
voice="wait 1000\nclick $VOICE\nwait 1000\nkey down CONTROL\nkey down S\nkey up S\nkey up CONTROL\nwait 300\n${enter}wait 20000\n"
import="wait 1000\nmove 512 388\ndown right\nup right\nwait 500\nclick 560 450\nwait 1000\ntype C:\\\\Users\\\\Many sounds\\\\\n${enter}wait 1000\nclick $IMPORT_ALL\n${enter}wait 20000\n"
longimport="wait 1000\nmove 512 388\ndown right\nup right\nwait 500\nclick 560 450\nwait 1000\ntype $wav\n${enter}wait $SETTLE\n"
# take SCRIPT for a tempo: set on the main scene, then the take recorded, stopped and saved.
take() {
  local x=${TEMPO% *} y=${TEMPO#* }
  printf '%s' "wait 1000\nmove $TEMPO\ndown left\nwait 100\nmove $x $((y + 1))\nmove $x $((y + 140 - $1))\n"
  printf '%s' "wait 100\nup left\nwait 500\nclick $RECORDING\nwait 1000\nclick $RECORD\nwait $((MINUTES * 60000))\n"
  printf '%s' "click $STOP\nwait 3000\n${save}"
}
# The mix with the WAV inside, made once, headless; the program starts on its own start song.
printf '%b' "${mixsave}quit\n" >"$WORK/script"
cp -a "$BUILD/demo-root" "$WORK/mixbase"
env QUELBO_BACKEND=headless QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/mixbase" \
  ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" "$QUELBO" >/dev/null 2>&1
rm -f "$WORK/mixbase/c/Quelbo/Morvel4/Program/Quelbo_Settings.ini"
mixfile="$WORK/mixbase/c/Quelbo/Mix/long.mix"
[ "$(stat -c %s "$mixfile" 2>/dev/null || echo 0)" -gt "$(stat -c %s "$wav")" ] ||
  { echo "the mix with the WAV inside was not made" >&2; exit 1; }
open="wait 1000\n${menu}click $LOAD_MIX\nwait 500\ntype $MIX\n${enter}wait $SETTLE\n"
# The voice's text in the settings of an installation started once.
if [[ " $WORKS " == *" voice "* ]]; then
  voice_settings
  with_text "$LETTERS" "abcdefg hijklmn opqrstu vwxyz "
  mv "$WORK/base" "$WORK/voicebase"
fi
# The folder of many short sounds.
if [[ " $WORKS " == *" import "* ]]; then
  cp -a "$BUILD/demo-root" "$WORK/importbase"
  write_wave 1 "$WORK/hit.wav"
  mkdir -p "$WORK/importbase/c/Users/Many sounds"
  for ((i = 0; i < FILES; ++i)); do cp "$WORK/hit.wav" "$WORK/importbase/c/Users/Many sounds/hit $i.wav"; done
fi
# opened: whether the last run ended with the mix as its song.
opened() { LC_ALL=C grep -aq 'StartMix#[^#]*#C:\\Quelbo\\Mix\\long.mix' "$WORK/root/c/Quelbo/Morvel4/Program/Quelbo_Settings.ini"; }
catalogue="$WORK/importbase/c/Quelbo/Morvel4/QSB/Morvel40.inf"
# done_well WORK: whether the last run's work did what it was asked.
done_well() {
  case "$1" in
    save) [ -n "$(find "$WORK/root" -name '*.wav' -size "$(stat -c %s "$wav")c" | head -n1)" ] ;;
    mixsave) [ "$(stat -c %s "$WORK/root/c/Quelbo/Mix/long.mix" 2>/dev/null || echo 0)" -gt "$(stat -c %s "$wav")" ] ;;
    open | unpack) opened ;;
    export) [ "$(stat -c %s "$WORK/root/c/Quelbo/MIXWAVES/long song.wav" 2>/dev/null || echo 0)" -gt "$(stat -c %s "$wav")" ] ;;
    video) [ -z "$(find "$WORK/root/c/Quelbo" -iname '*.avi' | head -n1)" ] ;;
    voice) [ -n "$(find "$WORK/root" -iname 'voice_001.wav' | head -n1)" ] ;;
    # As long as the take at the base tempo, led and filled up to whole bars
    # (on a busy machine the script's clicks come late: the take may be up
    # to a minute shorter than its wait).
    take*)
      local got want
      got=$(($(stat -c %s "$(find "$WORK/root" -iname 'record_001.wav' | head -n1)" 2>/dev/null || echo 0) / 4))
      want=$((MINUTES * 60 * 44100 * ${1#take} / 140))
      [ $((got - want)) -gt $((-60 * 44100)) ] && [ $((got - want)) -lt $((10 * 44100)) ]
      ;;
    import) [ "$(LC_ALL=C grep -ac 'hit [0-9]*' "$WORK/root/c/Quelbo/Morvel4/QSB/Morvel40.inf")" -ge "$FILES" ] ;;
    longimport) LC_ALL=C grep -aq "long $MINUTES" "$WORK/root/c/Quelbo/Morvel4/QSB/Morvel40.inf" ;;
    *) true ;;
  esac
}
: >"$WORK/figures"
for round in $(seq "$ROUNDS"); do
  read -r cpu peak <<<"$(run "wait 3000\nquit\n")"
  echo "idle $round 0 - $cpu $peak yes" >>"$WORK/figures"
  idle_peak=$peak
  for w in $WORKS; do
    base="" script=""
    case "$w" in
      drop) script="$drop" ;;
      save) script="${drop}${save}" ;;
      mixsave) script="$mixsave" ;;
      open) script="$open" base="$WORK/mixbase" ;;
      unpack) script="$open" base="$WORK/mixbase" && mv "$wav" "$wav.away" ;;
      export) script="$export" ;;
      video) script="$video" ;;
      voice) script="$voice" base="$WORK/voicebase" ;;
      import) script="$import" base="$WORK/importbase" ;;
      longimport) script="$longimport" ;;
      take[0-9]*) script="$(take "${w#take}")" ;;
      *) echo "unknown work $w" >&2 && exit 1 ;;
    esac
    read -r cpu peak <<<"$(BASE="$base" run "${script}quit\n")"
    [ "$w" = unpack ] && mv "$wav.away" "$wav"
    ok=no
    done_well "$w" && ok=yes
    over=$(((peak - idle_peak) / 1024))
    echo "$w $round $(held) $(shown) $cpu $over $ok $(waited) $(done_after)" >>"$WORK/figures"
    echo "round $round: $w held $(held) ms, waited $(waited) ms, shown $(shown) ms, done $(done_after) ms, cpu $cpu ms," \
      "over idle $over MiB, done: $ok" \
      "(load $(cut -d' ' -f1 /proc/loadavg))"
    holds | sed "s/^/  $w: /"
  done
done
echo "sound: $(($(stat -c %s "$wav") / 1048576)) MiB; idle peak: $((idle_peak / 1024)) MiB"
printf '%-8s %8s %8s %8s %8s %8s %8s %s\n' work held_ms wait_ms shown_ms done_ms cpu_ms over_mib met
for w in $WORKS; do
  col() { awk -v w="$w" -v c="$1" '$1 == w && $c != "-" {print $c}' "$WORK/figures" | median; }
  held=$(col 3) shown=$(col 4)
  met=yes
  [ "$held" = 0 ] || met=no
  [ "$shown" = - ] || [ "$shown" -le 500 ] || met=no
  awk -v w="$w" '$1 == w && $7 == "no" {f = 1} END {exit !f}' "$WORK/figures" && met="no (not done)"
  printf '%-8s %8s %8s %8s %8s %8s %8s %s\n' "$w" "$held" "$(col 8)" "$shown" "$(col 9)" "$(col 5)" "$(col 6)" "$met"
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
