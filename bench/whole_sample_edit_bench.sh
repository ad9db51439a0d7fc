#!/usr/bin/env bash
# Whole-sample edits through the effects studio against sox file to file:
# the program headless on a copy of the demo installation, a 10-minute 16-bit
# stereo WAV dropped on the studio's editor, then fade-out, normalise and
# silence of the whole sample, and silence of a range (27 to 67 % of it,
# dragged with the mouse: sox silences the whole file, its one pass over it),
# each from the click on its button to the redrawn wave. The headless clock is virtual, so a run's wall time is the
# work it does: each edit is timed as (a run that makes EDITS of it - the
# same run without them) / EDITS, on the clock and in processor time (which
# a busy machine disturbs less). sox makes the same edit on the same file in
# the same round, and the rounds take their turns, so both see the machine
# alike. Medians over the rounds, with the load.
# A day's work is timed the same way: normalise, fade in and fade out of the
# whole sample and Ctrl+S (saved as the name dialog proposes), beside sox
# making the three edits file to file one after the other.
# With BACKEND=sdl the program runs on the SDL backend under Xvfb, in real
# time, as a person waits. There a long edit's progress window takes no
# click, so the script leaves each edit WAIT_MS (default 500 ms a minute of
# sound, at least 3 s) and times it by the program's own figures
# (QUELBO_STARTUP_FIGURES' input_answered: from the click to the end of the
# pass that made the edit and redrew the wave); a run whose figures do not
# tell every edit, or whose save is missing or lacks an edit (the day's
# file is looked at with sox), ends the bench with the run's figures.
# Beside the times, headless and under SDL: each run's peak memory over a
# run that only opens the studio, against the WAV's size and the sample's
# overview, which merely opening it holds (the lowest and highest sample of
# every 256 frames: a 256th of the WAV): an edit takes no second copy of the
# sample (its undo waits on disk); and sox's own peak. Under SDL also the
# longest held pass ("quelbo: the screen was held ...") and the resident
# memory as the run ends.
# The day is checked so headless too.
# EDIT_NAMES chooses some of the edits (default all: fade-out normalise
# silence silence-range day); EDITS the clicks of each single edit (default 5).
# RUN_WITH is put before each run of the program and of sox (e.g.
# "flock /tmp/cores67.lock taskset -c 6-7").
# Usage: [BACKEND=sdl] bench/whole_sample_edit_bench.sh [BUILD_DIR] [ROUNDS] [MINUTES]
# (defaults build-bench, 5, 10). BUILD_DIR is best built without the
# sanitizers (see bench/startup_bench.sh); run it pinned, e.g. taskset -c 6,7.
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT_DIR/build-bench}" && pwd)"
ROUNDS="${2:-5}"
MINUTES="${3:-10}"
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
EDITS="${EDITS:-5}"
# shellcheck disable=SC2206
RUN_WITH=(${RUN_WITH:-})
QUELBO="$BUILD/quelbo"
for f in "$QUELBO" "$BUILD/demo-root/c"; do
  [ -e "$f" ] || { echo "missing $f" >&2; exit 1; }
done

# What this bench needs beside the build's own packages.
BENCH_PACKAGES=(sox)
missing=()
for p in "${BENCH_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" != 0 ] && sudo="sudo"
  $sudo apt-get update && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}" ||
    { echo "cannot install ${missing[*]}" >&2; exit 1; }
fi

WORK="$(mktemp -d)"
XVFB_PID=""
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$WORK"' EXIT
BACKEND="${BACKEND:-headless}"
if [ "$BACKEND" = sdl ]; then
  start_xvfb
  export SDL_AUDIODRIVER=dummy
fi
WAV="$WORK/long.wav"
sox -q -n -r 44100 -c 2 -b 16 "$WAV" synth "$((MINUTES * 60))" sine 300 vol 0.4

# Screen points at 1024x768: the studio's scene button, the middle and both
# ends of its editor, its Silence, Normalize and Fade out buttons.
STUDIO="236 104"
EDITOR="264 228"
SELECT_ALL="move 17 228\ndown left\nmove 600 228\nup left\nwait 100\n"
declare -A BUTTON=([fade-out]="222 362" [normalise]="54 362" [silence]="390 330" [fade-in]="138 362")
declare -A SOX=([fade-out]="fade t 0 $((MINUTES * 60)) $((MINUTES * 60))" [normalise]="norm" [silence]="vol 0"
  [fade-in]="fade t $((MINUTES * 60))" [silence-range]="vol 0")
# 27 % to 67 % of the sample, on the editor from x 17 (its first frame) to 511 (its last).
SELECT_RANGE="move 150 228\ndown left\nmove 348 228\nup left\nwait 100\n"
BUTTON[silence-range]="${BUTTON[silence]}"
read -ra EDIT_NAMES <<<"${EDIT_NAMES:-fade-out normalise silence silence-range day}"
# The name dialog's OK.
OK="375 486"
# The wait after each edit: headless, a long edit's progress window takes a
# step a pass and takes no click meanwhile, so the script waits long enough
# for the edit to end (0.5 s a minute of sound); the run without the edits
# waits as long, so that the waits' own passes are not counted.
STEP=$((MINUTES * 500 > 100 ? MINUTES * 500 : 100))
[ "$BACKEND" = sdl ] && STEP=${WAIT_MS:-$((MINUTES * 500 > 3000 ? MINUTES * 500 : 3000))}
SAVE="key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\nwait 500\nclick $OK\nwait $STEP\n"

# run SCRIPT: "WALL CPU", the milliseconds one run of the script takes on
# the clock and of processor time.
run() {
  rm -rf "$WORK/root" && cp -a "$BUILD/demo-root/." "$WORK/root"
  printf '%b' "$1" >"$WORK/script"
  rm -f "$WORK/figs"
  # Timed inside RUN_WITH, which may wait for its turn first.
  "${RUN_WITH[@]}" env QUELBO_BACKEND="$BACKEND" QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" \
    QUELBO_STARTUP_FIGURES="$WORK/figs" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" \
    /usr/bin/time -f '%U %S %M %e' -o "$WORK/time" "$QUELBO" >"$WORK/out" 2>&1 || cat "$WORK/out" >&2
  tail -n1 "$WORK/time" | awk '{printf "%d %d\n", $4 * 1000, ($1 + $2) * 1000}'
}

# peak_kib: the last run's peak resident memory; end_kib: its resident memory as it ended.
peak_kib() { tail -n1 "$WORK/time" | awk '{print $3}'; }
end_kib() { awk '$1 == "end" {for (i = 2; i < NF; ++i) if ($i == "rss_kib") print $(i + 1)}' "$WORK/figs" 2>/dev/null | tail -n1 | grep . || echo 0; }
# answered: the milliseconds from each press, key or drop of the last run to
# the end of the work it started, one a line, in the script's order.
answered() { awk '$1 == "input_answered" {print $3}' "$WORK/figs" 2>/dev/null; }
# held: the longest pass of the last run that held the screen, 0 when none did.
held() { sed -n 's/^quelbo: the screen was held \([0-9]*\) ms.*$/\1/p' "$WORK/out" | sort -n | tail -n1 | grep . || echo 0; }
# saved: whether the last run left a WAV of the dropped one's size (the save).
saved() { [ -n "$(find "$WORK/root" -name '*.wav' -size "$(stat -c %s "$WAV")c" | head -n1)" ]; }
# edited: whether the last run's save holds the day's three edits: the sine
# normalised to full scale and faded in and out over its whole length peaks
# at a quarter of it in the middle, and its first and last tenth of a second
# are near silence (without the normalise it would peak at 0.1).
edited() {
  local f peak first last
  f=$(find "$WORK/root" -name '*.wav' -size "$(stat -c %s "$WAV")c" | head -n1)
  amplitude() { sox -V1 "$f" -n "$@" stat 2>&1 | awk '/^Maximum amplitude/ {print $3}'; }
  peak=$(amplitude) first=$(amplitude trim 0 0.1) last=$(amplitude trim "$((MINUTES * 60 - 1)).9")
  echo "the save's peak $peak, first and last tenth of a second $first, $last"
  awk -v p="$peak" -v a="$first" -v b="$last" 'BEGIN { exit !(p > 0.2 && p < 0.3 && a < 0.01 && b < 0.01) }'
}
# broken WHY: the bench ends, showing what the last run's figures told.
broken() {
  echo "$1; the run's figures:" >&2
  grep -E '^(input_answered|progress_shown)' "$WORK/figs" >&2
  grep '^quelbo:' "$WORK/out" >&2
  exit 1
}

# sox_ms EDIT: the milliseconds sox takes for the edit; its peak resident memory in $WORK/soxpeak.
sox_ms() {
  if [ "$1" = day ]; then
    # shellcheck disable=SC2016
    "${RUN_WITH[@]}" /usr/bin/time -f '%e %M' -o "$WORK/soxtime" sh -c 'sox -q -V1 -D "$1" "$2/out1.wav" $3 &&
      sox -q -V1 -D "$2/out1.wav" "$2/out2.wav" $4 && sox -q -V1 -D "$2/out2.wav" "$2/out.wav" $5' \
      sox "$WAV" "$WORK" "${SOX[normalise]}" "${SOX[fade-in]}" "${SOX[fade-out]}"
  else
    # shellcheck disable=SC2086
    "${RUN_WITH[@]}" /usr/bin/time -f '%e %M' -o "$WORK/soxtime" sox -q -V1 -D "$WAV" "$WORK/out.wav" ${SOX[$1]}
  fi
  rm -f "$WORK/out.wav" "$WORK/out1.wav" "$WORK/out2.wav"
  tail -n1 "$WORK/soxtime" | awk '{print $2}' >"$WORK/soxpeak"
  tail -n1 "$WORK/soxtime" | awk '{printf "%d\n", $1 * 1000}'
}

echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$WORK/times"
base="click $STUDIO\nwait 1000\ndrop $EDITOR $WAV\nwait 3000\n"
# Under SDL the drop of a long sample is read in real time too.
[ "$BACKEND" = sdl ] && base="click $STUDIO\nwait 1000\ndrop $EDITOR $WAV\nwait $((2 * STEP))\n"
wav_kib=$(($(stat -c %s "$WAV") / 1024))
goal_kib=$((wav_kib + wav_kib / 256))
for round in $(seq "$ROUNDS"); do
  run "click $STUDIO\nwait 3000\nquit\n" >/dev/null
  idle_kib=$(peak_kib) idle_end_kib=$(end_kib)
  for e in "${EDIT_NAMES[@]}"; do
    prefix="$base"
    # The presses before the edits: the studio's button, the drop (and the selection's).
    first=2
    [ "$e" = silence ] && prefix="$base$SELECT_ALL" first=3
    [ "$e" = silence-range ] && prefix="$base$SELECT_RANGE" first=3
    edits="" count=$EDITS clicks=$EDITS
    if [ "$e" = day ]; then
      edits="click ${BUTTON[normalise]}\nwait $STEP\nclick ${BUTTON[fade-in]}\nwait $STEP\nclick ${BUTTON[fade-out]}\nwait $STEP\n$SAVE"
      count=1 clicks=3
    else
      for _ in $(seq "$EDITS"); do edits="${edits}click ${BUTTON[$e]}\nwait $STEP\n"; done
    fi
    if [ "$BACKEND" = sdl ]; then
      read -r wall1 cpu1 <<<"$(run "${prefix}${edits}quit\n")"
      mapfile -t got < <(answered)
      ((${#got[@]})) || broken "$e: the build tells no input_answered figures, so its edits cannot be timed"
      # The day's Ctrl+S and the name dialog's OK are told once or twice (the dialog's own loop or the main one).
      want=$((first + clicks))
      if [ "$e" = day ]; then
        ((${#got[@]} == want + 1 || ${#got[@]} == want + 2)) ||
          broken "$e: ${#got[@]} presses told, not $((want + 1)) or $((want + 2)): an edit or the save never ran (WAIT_MS $STEP too short?)"
        saved || broken "$e: the save was not written"
        edited >"$WORK/edited" || broken "$e: the save lacks an edit ($(cat "$WORK/edited"))"
      else
        ((${#got[@]} == want)) || broken "$e: ${#got[@]} presses told, not $want: an edit never ran (WAIT_MS $STEP too short?)"
      fi
      sum=0
      for ((i = first; i < want; ++i)); do sum=$((sum + got[i])); done
      [ "$e" = day ] && sum=$((sum + got[${#got[@]} - 1]))
      wall=$((sum / count)) cpu=-
      peak=$(peak_kib) end=$(end_kib) h=$(held)
      s=$(sox_ms "$e")
      echo "round $round $e: studio $wall ms (each: ${got[*]:first}), sox $s ms, held $h ms," \
        "over idle: peak $(((peak - idle_kib) / 1024)) MiB, at the end $(((end - idle_end_kib) / 1024)) MiB" \
        "(load $(cut -d' ' -f1 /proc/loadavg))"
      echo "$e $wall 0 $s $h $((peak - idle_kib)) $((end - idle_end_kib)) $(cat "$WORK/soxpeak")" >>"$WORK/times"
      continue
    fi
    waits=$(printf '%b' "$edits" | grep '^wait' | sed 's/$/\\n/' | tr -d '\n')
    read -r wall0 cpu0 <<<"$(run "${prefix}${waits}quit\n")"
    read -r wall1 cpu1 <<<"$(run "${prefix}${edits}quit\n")"
    mapfile -t got < <(answered)
    # A build that tells its presses shows whether every edit ran.
    ((${#got[@]} == 0 || ${#got[@]} >= first + clicks)) || broken "$e: ${#got[@]} presses told: an edit never ran"
    if [ "$e" = day ]; then
      saved || broken "$e: the save was not written"
      edited >"$WORK/edited" || broken "$e: the save lacks an edit ($(cat "$WORK/edited"))"
    fi
    over=$(($(peak_kib) - idle_kib))
    s=$(sox_ms "$e")
    wall=$(((wall1 - wall0) / count)) cpu=$(((cpu1 - cpu0) / count))
    echo "round $round $e: studio $wall ms, processor $cpu ms (runs $wall0 / $wall1 ms), sox $s ms," \
      "peak over idle $((over / 1024)) MiB, sox's peak $(($(cat "$WORK/soxpeak") / 1024)) MiB" \
      "(load $(cut -d' ' -f1 /proc/loadavg))"
    echo "$e $wall $cpu $s 0 $over 0 $(cat "$WORK/soxpeak")" >>"$WORK/times"
  done
done

echo "WAV: $((wav_kib / 1024)) MiB; the memory goal: the WAV and its overview over idle ($((goal_kib / 1024)) MiB)"
if [ "$BACKEND" = sdl ]; then
  printf '%-13s %10s %10s %8s %9s %9s %12s %s\n' edit studio_ms sox_ms held_ms peak_mib end_mib sox_peak_mib met
  for e in "${EDIT_NAMES[@]}"; do
    st=$(median_of "$WORK/times" "$e" 2) sx=$(median_of "$WORK/times" "$e" 4)
    h=$(median_of "$WORK/times" "$e" 5) over=$(median_of "$WORK/times" "$e" 6) end=$(median_of "$WORK/times" "$e" 7)
    met=yes
    [ "$st" -le "$sx" ] || met="no (slower than sox)"
    [ "$h" = 0 ] || met="no (held)"
    [ "$over" -le "$goal_kib" ] || met="no (memory)"
    printf '%-13s %10d %10d %8d %9d %9d %12d %s\n' "$e" "$st" "$sx" "$h" $((over / 1024)) $((end / 1024)) \
      $(($(median_of "$WORK/times" "$e" 8) / 1024)) "$met"
  done
else
  printf '%-13s %10s %12s %10s %9s %12s %s\n' edit studio_ms processor_ms sox_ms peak_mib sox_peak_mib met
  for e in "${EDIT_NAMES[@]}"; do
    st=$(median_of "$WORK/times" "$e" 2) cpu=$(median_of "$WORK/times" "$e" 3) sx=$(median_of "$WORK/times" "$e" 4)
    over=$(median_of "$WORK/times" "$e" 6)
    met=yes
    [ "$st" -le "$sx" ] || met="no (slower than sox)"
    [ "$over" -le "$goal_kib" ] || met="no (memory)"
    printf '%-13s %10d %12d %10d %9d %12d %s\n' "$e" "$st" "$cpu" "$sx" $((over / 1024)) \
      $(($(median_of "$WORK/times" "$e" 8) / 1024)) "$met"
  done
fi
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
