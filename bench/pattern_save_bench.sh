#!/usr/bin/env bash
# What Ctrl+S on a one-bar hyper pattern costs when its Sample is long: the
# program headless on a copy of the demo installation, driven by an input
# script. For each length (seconds) a 16-bit stereo 44.1 kHz WAV of noise is
# written and dropped on the hyper matrix, a step is set, then two starts are
# measured (/usr/bin/time: processor time user + system, peak RSS):
#   set    the Sample dropped and the step set, nothing saved;
#   saved  the same, then Ctrl+S and OK (the bar written as a new sample).
# save_cpu is saved minus set: the save's own processor time.
# The goals the figures are held to: a long Sample's save_cpu within one
# second of the shortest one's, and its saved peak at most 1.2 times the WAV
# above the shortest one's.
# Usage: bench/pattern_save_bench.sh [BUILD_DIR] [SECONDS...]   (default: 2 600)
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh).
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
bench_program "2 600" "$@"
LENGTHS=("${COUNTS[@]}")

# shellcheck source=bench/wave.sh
source "$(dirname "$0")/wave.sh"

# Screen points at 1024x768: the hyper scene's button, its matrix (where the
# Sample is dropped), a step of the middle key, the save dialog's OK.
HYPER="604 104"
MATRIX="560 400"
STEP="114 334"
OK="375 486"

# run SCRIPT: "user+system seconds, peak KiB" of one run.
run() {
  rm -rf "$WORK/root" && cp -a "$BUILD/demo-root/." "$WORK/root"
  printf '%b' "$1" >"$WORK/script"
  env QUELBO_BACKEND=headless QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" \
    /usr/bin/time -f '%U %S %M' -o "$WORK/time" "$QUELBO" >"$WORK/out" 2>&1 || { cat "$WORK/out" >&2; }
  tail -n1 "$WORK/time" | awk '{ printf "%.2f %d\n", $1 + $2, $3 }'
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %8s %8s %10s %10s %10s\n' seconds wav_mib set_cpu saved_cpu save_cpu saved_mib
for n in "${LENGTHS[@]}"; do
  wav="$WORK/long $n.wav"
  write_wave "$n" "$wav"
  size_kib=$(($(stat -c %s "$wav") / 1024))
  set="click $HYPER\nwait 600\ndrop $MATRIX $wav\nwait 2000\nclick $STEP\nwait 300\n"
  save="key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\nwait 500\nclick $OK\nwait 2000\n"
  read -r set_cpu _ <<<"$(run "${set}quit\n")"
  read -r saved_cpu saved_kib <<<"$(run "${set}${save}quit\n")"
  printf '%-8s %8d %8s %10s %10.2f %10d\n' "$n" $((size_kib / 1024)) "$set_cpu" "$saved_cpu" \
    "$(awk -v a="$saved_cpu" -v b="$set_cpu" 'BEGIN { print a - b }')" $((saved_kib / 1024))
  rm -f "$wav"
done
