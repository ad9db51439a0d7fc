#!/usr/bin/env bash
# Whole-sample edits through the effects studio against sox file to file:
# the program headless on a copy of the demo installation, a 10-minute 16-bit
# stereo WAV dropped on the studio's editor, then fade-out, normalise and
# silence of the whole sample, each from the click on its button to the
# redrawn wave. The headless clock is virtual, so a run's wall time is the
# work it does: each edit is timed as (a run that makes EDITS of it - the
# same run without them) / EDITS, on the clock and in processor time (which
# a busy machine disturbs less). sox makes the same edit on the same file in
# the same round, and the rounds take their turns, so both see the machine
# alike. Medians over the rounds, with the load.
# A day's work is timed the same way: normalise, fade in and fade out of the
# whole sample and Ctrl+S (saved as the name dialog proposes), beside sox
# making the three edits file to file one after the other.
# With BACKEND=sdl the program runs on the SDL backend under Xvfb, in real
# time, as a person waits (the progress window of a long edit moves on its
# own clock there); the script's own waits are taken off the figures.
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
EDITS=5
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
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }
  display=":$((100 + RANDOM % 400))"
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  sleep 1
  export DISPLAY="$display" SDL_AUDIODRIVER=dummy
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
  [fade-in]="fade t $((MINUTES * 60))")
EDIT_NAMES=(fade-out normalise silence day)
# The name dialog's OK.
OK="375 486"
# The wait after each edit: headless, a long edit's progress window takes a
# step a pass and takes no click meanwhile, so the script waits long enough
# for the edit to end (0.5 s a minute of sound); the run without the edits
# waits as long, so that the waits' own passes are not counted.
STEP=$((MINUTES * 500 > 100 ? MINUTES * 500 : 100))
[ "$BACKEND" = sdl ] && STEP=100
SAVE="key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\nwait 500\nclick $OK\nwait $STEP\n"
# The script's own waits in a run of the edits, in milliseconds (SDL only).
declare -A WAITS=([fade-out]=$((EDITS * 100)) [normalise]=$((EDITS * 100)) [silence]=$((EDITS * 100)) [day]=900)

# run SCRIPT: "WALL CPU", the milliseconds one headless run of the script
# takes on the clock and of processor time.
run() {
  rm -rf "$WORK/root" && cp -a "$BUILD/demo-root/." "$WORK/root"
  printf '%b' "$1" >"$WORK/script"
  local start end
  start=$(date +%s%N)
  env QUELBO_BACKEND="$BACKEND" QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" \
    /usr/bin/time -f '%U %S' -o "$WORK/time" "$QUELBO" >"$WORK/out" 2>&1 || cat "$WORK/out" >&2
  end=$(date +%s%N)
  echo "$(((end - start) / 1000000)) $(tail -n1 "$WORK/time" | awk '{printf "%d", ($1 + $2) * 1000}')"
}

sox_ms() {
  local start end
  start=$(date +%s%N)
  if [ "$1" = day ]; then
    # shellcheck disable=SC2086
    sox -q -V1 -D "$WAV" "$WORK/out1.wav" ${SOX[normalise]} && sox -q -V1 -D "$WORK/out1.wav" "$WORK/out2.wav" ${SOX[fade-in]} &&
      sox -q -V1 -D "$WORK/out2.wav" "$WORK/out.wav" ${SOX[fade-out]}
  else
    # shellcheck disable=SC2086
    sox -q -V1 -D "$WAV" "$WORK/out.wav" ${SOX[$1]}
  fi
  end=$(date +%s%N)
  rm -f "$WORK/out.wav" "$WORK/out1.wav" "$WORK/out2.wav"
  echo $(((end - start) / 1000000))
}

echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$WORK/times"
base="click $STUDIO\nwait 1000\ndrop $EDITOR $WAV\nwait 3000\n"
for round in $(seq "$ROUNDS"); do
  for e in "${EDIT_NAMES[@]}"; do
    prefix="$base"
    [ "$e" = silence ] && prefix="$base$SELECT_ALL"
    edits="" count=$EDITS
    if [ "$e" = day ]; then
      edits="click ${BUTTON[normalise]}\nwait $STEP\nclick ${BUTTON[fade-in]}\nwait $STEP\nclick ${BUTTON[fade-out]}\nwait $STEP\n$SAVE"
      count=1
    else
      for _ in $(seq "$EDITS"); do edits="${edits}click ${BUTTON[$e]}\nwait $STEP\n"; done
    fi
    waits=""
    [ "$BACKEND" = sdl ] || waits=$(printf '%b' "$edits" | grep '^wait' | sed 's/$/\\n/' | tr -d '\n')
    read -r wall0 cpu0 <<<"$(run "${prefix}${waits}quit\n")"
    read -r wall1 cpu1 <<<"$(run "${prefix}${edits}quit\n")"
    s=$(sox_ms "$e")
    waited=0
    [ "$BACKEND" = sdl ] && waited=${WAITS[$e]}
    wall=$(((wall1 - wall0 - waited) / count)) cpu=$(((cpu1 - cpu0) / count))
    echo "round $round $e: studio $wall ms, processor $cpu ms (runs $wall0 / $wall1 ms), sox $s ms"
    echo "$e $wall $cpu $s" >>"$WORK/times"
  done
done

printf '%-10s %10s %12s %10s %s\n' edit studio_ms processor_ms sox_ms met
for e in "${EDIT_NAMES[@]}"; do
  st=$(median_of "$WORK/times" "$e" 2) cpu=$(median_of "$WORK/times" "$e" 3) sx=$(median_of "$WORK/times" "$e" 4)
  printf '%-10s %10d %12d %10d %s\n' "$e" "$st" "$cpu" "$sx" "$([ "$st" -le "$sx" ] && echo yes || echo no)"
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
