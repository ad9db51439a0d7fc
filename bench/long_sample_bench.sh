#!/usr/bin/env bash
# Peak resident memory with a long sample in the effects studio: the program
# headless on a copy of the demo installation, driven by an input script.
# For each length (minutes) a 16-bit stereo 44.1 kHz WAV of noise is written,
# then five starts are measured (peak RSS of the whole run, /usr/bin/time):
#   idle   the studio opened, nothing dropped;
#   drop   the WAV dropped on the studio's editor;
#   edit   dropped, then one whole-sample fade-out;
#   day    dropped, then Normalize, Fade in, Fade out and Ctrl+S (saved as
#          the name dialog proposes);
#   many   dropped, then five whole-sample edits, Ctrl+S, five undos and
#          five redos.
# The goals the figures are held to: drop <= idle + 1.1 x the WAV's size (the
# sample once, shared by engine and editor); edit, day and many <= idle + 2 x
# the WAV's size (the sample and one more copy, however many edits are kept
# for undo: the older ones wait on disk). Headless, a long load or edit shows
# its progress window a step a pass and takes no click meanwhile, so the
# script waits for each to end (0.5 s of its clock a minute of sound); the
# day's and the many's saves must be there, whole, for the goal to be met.
# Usage: bench/long_sample_bench.sh [BUILD_DIR] [MINUTES...]   (default: 10 60)
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh).
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
bench_program "10 60" "$@"
MINUTES=("${COUNTS[@]}")

# shellcheck source=bench/wave.sh
source "$(dirname "$0")/wave.sh"

# Screen points at 1024x768: the studio's scene button, the middle of its
# editor, its Normalize, Fade in, Fade out, Undo and Redo buttons, the name
# dialog's OK.
STUDIO="236 104"
EDITOR="264 228"
NORMALIZE="54 362"
FADEIN="138 362"
FADEOUT="222 362"
UNDO="390 362"
REDO="474 362"
OK="375 486"

# peak_kib SCRIPT: the run's peak resident memory in KiB.
peak_kib() {
  rm -rf "$WORK/root" && cp -a "$BUILD/demo-root/." "$WORK/root"
  printf '%b' "$1" >"$WORK/script"
  env QUELBO_BACKEND=headless QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" \
    /usr/bin/time -f '%M' -o "$WORK/time" "$QUELBO" >"$WORK/out" 2>&1 || { cat "$WORK/out" >&2; }
  tail -n1 "$WORK/time"
}

# clicks POINT N: N clicks on a point, each followed by the wait for its work.
clicks() {
  local i
  for ((i = 0; i < $2; i++)); do printf 'click %s\\nwait %s\\n' "$1" "$STEP"; done
}

# saved: whether the last run left a WAV of the dropped one's size (its save).
saved() { [ -n "$(find "$WORK/root" -name '*.wav' -size "$(stat -c %s "$wav")c" | head -n1)" ]; }

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %8s %8s %8s %8s %8s %8s %8s %8s %s\n' minutes wav_mib idle_mib drop_mib edit_mib day_mib many_mib \
  drop_gl edits_gl met
for m in "${MINUTES[@]}"; do
  wav="$WORK/long $m.wav"
  write_wave $((m * 60)) "$wav"
  size_kib=$(($(stat -c %s "$wav") / 1024))
  STEP=$((m * 500 > 1000 ? m * 500 : 1000))
  open="click $STUDIO\nwait 1000\n"
  drop="drop $EDITOR $wav\nwait $((STEP + 2000))\n"
  save="key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\nwait 500\nclick $OK\nwait $((STEP + 1000))\n"
  five="$(clicks "$NORMALIZE" 1)$(clicks "$FADEIN" 1)$(clicks "$FADEOUT" 1)$(clicks "$NORMALIZE" 1)$(clicks "$FADEOUT" 1)"
  idle=$(peak_kib "${open}wait 3000\nquit\n")
  dropped=$(peak_kib "${open}${drop}quit\n")
  edited=$(peak_kib "${open}${drop}$(clicks "$FADEOUT" 1)quit\n")
  day=$(peak_kib "${open}${drop}$(clicks "$NORMALIZE" 1)$(clicks "$FADEIN" 1)$(clicks "$FADEOUT" 1)${save}quit\n")
  day_saved=yes
  saved || day_saved=no
  many=$(peak_kib "${open}${drop}${five}${save}$(clicks "$UNDO" 5)$(clicks "$REDO" 5)quit\n")
  many_saved=yes
  saved || many_saved=no
  drop_goal=$((idle + 11 * size_kib / 10))
  goal=$((idle + 2 * size_kib))
  met=yes
  [ "$dropped" -le "$drop_goal" ] || met=no
  for kib in "$edited" "$day" "$many"; do [ "$kib" -le "$goal" ] || met=no; done
  [ "$day_saved$many_saved" = yesyes ] || met="no (saved: day $day_saved, many $many_saved)"
  printf '%-8s' "$m"
  for kib in "$size_kib" "$idle" "$dropped" "$edited" "$day" "$many" "$drop_goal" "$goal"; do
    printf ' %8.1f' "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')"
  done
  printf ' %s\n' "$met"
  rm -f "$wav"
done
