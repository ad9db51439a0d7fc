#!/usr/bin/env bash
# Peak resident memory with a long sample in the effects studio: the program
# headless on a copy of the demo installation, driven by an input script.
# For each length (minutes) a 16-bit stereo 44.1 kHz WAV of noise is written,
# then three starts are measured (peak RSS of the whole run, /usr/bin/time):
#   idle   the studio opened, nothing dropped;
#   drop   the WAV dropped on the studio's editor;
#   edit   dropped, then one whole-sample fade-out.
# The goal the figures are held to: edit <= idle + 2 x the WAV's size (the
# sample once, shared by engine and editor, and one undo copy).
# Usage: bench/long_sample_bench.sh [BUILD_DIR] [MINUTES...]   (default: 10 60)
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh).
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT_DIR/build-bench}" && pwd)"
shift || true
MINUTES=("$@")
((${#MINUTES[@]})) || MINUTES=(10 60)
QUELBO="$BUILD/quelbo"
for f in "$QUELBO" "$BUILD/demo-root/c"; do
  [ -e "$f" ] || { echo "missing $f" >&2; exit 1; }
done

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# shellcheck source=bench/wave.sh
source "$(dirname "$0")/wave.sh"

# Screen points at 1024x768: the studio's scene button, the middle of its
# editor, its fade-out button.
STUDIO="236 104"
EDITOR="264 228"
FADEOUT="222 362"

# peak_kib SCRIPT: the run's peak resident memory in KiB.
peak_kib() {
  rm -rf "$WORK/root" && cp -a "$BUILD/demo-root" "$WORK/root"
  printf '%b' "$1" >"$WORK/script"
  env QUELBO_BACKEND=headless QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" \
    /usr/bin/time -f '%M' -o "$WORK/time" "$QUELBO" >"$WORK/out" 2>&1 || { cat "$WORK/out" >&2; }
  tail -n1 "$WORK/time"
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %10s %10s %10s %10s %10s %s\n' minutes wav_mib idle_mib drop_mib edit_mib goal_mib met
for m in "${MINUTES[@]}"; do
  wav="$WORK/long $m.wav"
  write_wave $((m * 60)) "$wav"
  size_kib=$(($(stat -c %s "$wav") / 1024))
  open="click $STUDIO\nwait 1000\n"
  drop="drop $EDITOR $wav\nwait 3000\n"
  idle=$(peak_kib "${open}wait 3000\nquit\n")
  dropped=$(peak_kib "${open}${drop}quit\n")
  edited=$(peak_kib "${open}${drop}click $FADEOUT\nwait 2000\nquit\n")
  goal=$((idle + 2 * size_kib))
  printf '%-8s %10d %10d %10d %10d %10d %s\n' "$m" $((size_kib / 1024)) $((idle / 1024)) $((dropped / 1024)) \
    $((edited / 1024)) $((goal / 1024)) "$([ "$edited" -le "$goal" ] && echo yes || echo no)"
  rm -f "$wav"
done
