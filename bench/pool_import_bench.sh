#!/usr/bin/env bash
# What taking one sound into a large pool costs: the program headless on a
# copy of the demo installation whose catalogue gets COUNT more library
# samples, the pool opened on its first category, and a two-second WAV
# dropped on the pool's list. The sample is measured and stored, the pool
# sorted again and the catalogue written back. Two starts are measured for
# each count, ROUNDS times each (default 3; /usr/bin/time: processor time
# user + system), and the least of each kept, as a start's own time varies:
#   open     the pool opened, nothing dropped;
#   dropped  the same with the sound dropped on the list.
# drop_cpu is dropped minus open: the taking in and everything after it.
# Usage: [ROUNDS=n] bench/pool_import_bench.sh [BUILD_DIR] [COUNT...]
#   (default: 30000 300000 1000000)
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh).
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
# shellcheck source=bench/wave.sh
. "$ROOT_DIR/bench/wave.sh"
ROUNDS="${ROUNDS:-3}"
bench_program "30000 300000 1000000" "$@"
CATALOGUE="c/Quelbo/Morvel4/QSB/Morvel40.inf"
write_wave 2 "$WORK/Neuer Klang.wav"


# Screen points at 1024x768: the main scene's pool button, and the pool's list.
POOL="972 104"
LIST="850 400"

# run SCRIPT: "user+system seconds" of one run on the prepared root.
run() {
  rm -rf "$WORK/root" && cp -a "$WORK/base" "$WORK/root"
  printf '%b' "$1" >"$WORK/script"
  env QUELBO_BACKEND=headless QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" \
    /usr/bin/time -f '%U %S' -o "$WORK/time" "$QUELBO" >"$WORK/out" 2>&1 || { cat "$WORK/out" >&2; }
  tail -n1 "$WORK/time" | awk '{ printf "%.2f\n", $1 + $2 }'
}

# least SCRIPT: the least of ROUNDS runs.
least() {
  for ((r = 0; r < ROUNDS; ++r)); do run "$1"; done | sort -n | head -n1
}

open="wait 1000\nclick $POOL\nwait 2500\nquit\n"
dropped="wait 1000\nclick $POOL\nwait 1000\ndrop $LIST $WORK/Neuer Klang.wav\nwait 1500\nquit\n"

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-9s %10s %12s %10s\n' records open_cpu dropped_cpu drop_cpu
for n in "${COUNTS[@]}"; do
  rm -rf "$WORK/base" && cp -a "$BUILD/demo-root/." "$WORK/base"
  records "$n" >>"$WORK/base/$CATALOGUE"
  open_cpu="$(least "$open")"
  dropped_cpu="$(least "$dropped")"
  printf '%-9s %10s %12s %10.2f\n' "$n" "$open_cpu" "$dropped_cpu" \
    "$(awk -v a="$dropped_cpu" -v b="$open_cpu" 'BEGIN { print a - b }')"
done
