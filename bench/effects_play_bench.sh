#!/usr/bin/env bash
# Play with an effect on in the effects studio, with a long sample: the
# program headless on a copy of the demo installation, a 16-bit stereo
# 44.1 kHz WAV of noise dropped on the studio's editor, its equalizer
# switched on (its preset curve changes the sound), then two runs alike but
# for a click on Play and three seconds of playing:
#   peak    the run's peak resident memory with and without the Play;
#   held    what the Play adds to the run, on the clock and in processor
#           time: the headless clock is virtual, so that is the work the
#           Play does, most of it before the first frame sounds when the
#           sound is made whole first;
#   heard   the loudest sample of what the Play sent to QUELBO_AUDIO_OUT
#           (0: nothing was heard).
# Each build given takes its turn in every round, so that all see the
# machine alike; medians over the rounds, with the load.
# Usage: [ROUNDS=3] bench/effects_play_bench.sh [MINUTES] [BUILD_DIR...]
# (defaults 10, build-bench). The builds are best made without the
# sanitizers (see bench/startup_bench.sh).
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
MINUTES="${1:-10}"
shift || true
BUILDS=("$@")
((${#BUILDS[@]})) || BUILDS=("$ROOT_DIR/build-bench")
ROUNDS="${ROUNDS:-3}"
for b in "${BUILDS[@]}"; do
  for f in "$b/quelbo" "$b/demo-root/c"; do
    [ -e "$f" ] || { echo "missing $f" >&2; exit 1; }
  done
done
command -v sox >/dev/null || { echo "sox is not installed" >&2; exit 1; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
# shellcheck source=bench/wave.sh
. "$ROOT_DIR/bench/wave.sh"

# Screen points at 1024x768: the studio's scene button, the middle of its
# editor, its equalizer's switch and its Play.
STUDIO="236 104"
EDITOR="264 228"
EQ="51 434"
PLAY="603 183"

# run BUILD SCRIPT: "PEAK_KIB WALL_MS CPU_MS LOUDEST" of one headless run.
run() {
  rm -rf "$WORK/root" "$WORK/out.wav" && cp -a "$1/demo-root/." "$WORK/root"
  printf '%b' "$2" >"$WORK/script"
  local start end
  start=$(date +%s%N)
  env QUELBO_BACKEND=headless QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" QUELBO_AUDIO_OUT="$WORK/out.wav" \
    ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" \
    /usr/bin/time -f '%M %U %S' -o "$WORK/time" "$1/quelbo" >"$WORK/log" 2>&1 || cat "$WORK/log" >&2
  end=$(date +%s%N)
  local loudest
  loudest=$(sox "$WORK/out.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
  tail -n1 "$WORK/time" | awk -v wall=$(((end - start) / 1000000)) -v loud="${loudest:-0}" \
    '{printf "%d %d %d %s\n", $1, wall, ($2 + $3) * 1000, loud}'
}

wav="$WORK/long.wav"
write_wave $((MINUTES * 60)) "$wav"
size_mib=$(awk -v b="$(stat -c %s "$wav")" 'BEGIN { printf "%.1f", b / 1048576 }')
# A long open shows its progress a step a pass: wait for it (0.5 s of the clock a minute).
STEP=$((MINUTES * 500 > 1000 ? MINUTES * 500 : 1000))
prefix="click $STUDIO\nwait 1000\ndrop $EDITOR $wav\nwait $((STEP + 2000))\nclick $EQ\nwait 500\n"
echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg); WAV $MINUTES min, $size_mib MiB"
: >"$WORK/figures"
for round in $(seq "$ROUNDS"); do
  for b in "${BUILDS[@]}"; do
    read -r peak0 wall0 cpu0 _ <<<"$(run "$b" "${prefix}wait 3000\nquit\n")"
    read -r peak1 wall1 cpu1 loud <<<"$(run "$b" "${prefix}click $PLAY\nwait 3000\nquit\n")"
    echo "round $round $b: peak $((peak0 / 1024)) / $((peak1 / 1024)) MiB without / with Play," \
      "held $((wall1 - wall0)) ms, processor $((cpu1 - cpu0)) ms, heard $loud"
    echo "$b $((peak0 / 1024)) $((peak1 / 1024)) $((wall1 - wall0)) $((cpu1 - cpu0)) $loud" >>"$WORK/figures"
  done
done

printf '%-40s %10s %10s %10s %10s %7s\n' build peak_mib play_mib held_ms proc_ms heard
for b in "${BUILDS[@]}"; do
  printf '%-40s' "$b"
  for c in 2 3 4 5; do printf ' %10s' "$(median_of "$WORK/figures" "$b" "$c")"; done
  printf ' %7s\n' "$(median_of "$WORK/figures" "$b" 6)"
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
