#!/usr/bin/env bash
# What the first opening of a pool category costs with a large catalogue:
# the program headless on a copy of the demo installation whose catalogue
# gets COUNT more library samples, all in the category the pool opens on.
# Two starts are measured for each count, ROUNDS times each (default 3; the
# least of each figure is kept, as other work on the machine only adds to
# them; /usr/bin/time: processor time user + system, peak RSS):
#   closed  the program started and ended, the pool never opened;
#   shown   the same with the pool opened once on its category;
#   again   the same with the pool, once opened, taken along to the effects
#           studio and back, where it shows the same category.
# show_cpu is shown minus closed: the first opening, the one a person waits
# for; again_cpu is again minus shown: the two scene switches, the list
# shown unchanged (the one the first opening made is kept).
# closed_bytes and shown_bytes are each start's peak above the demo's own,
# per record.
# The goals: the opening at 300,000 at most ten times the one at 30,000; at
# 1,000,000 within 1 s, the two switches within a tenth of that; at most
# 300 bytes a record with the pool open.
# Usage: bench/pool_category_bench.sh [BUILD_DIR] [COUNT...]
#   (default: 30000 300000 1000000)
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh).
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
bench_program "30000 300000 1000000" "$@"
CATALOGUE="c/Quelbo/Morvel4/QSB/Morvel40.inf"


ROUNDS="${ROUNDS:-3}"

# once SCRIPT: "user+system seconds, peak KiB" of one run on the prepared root.
once() {
  rm -rf "$WORK/root" && cp -a "$WORK/base" "$WORK/root"
  printf '%b' "$1" >"$WORK/script"
  env QUELBO_BACKEND=headless QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" \
    /usr/bin/time -f '%U %S %M' -o "$WORK/time" "$QUELBO" >"$WORK/out" 2>&1 || { cat "$WORK/out" >&2; }
  tail -n1 "$WORK/time" | awk '{ printf "%.2f %d\n", $1 + $2, $3 }'
}

# run SCRIPT: the least processor time and the least peak of ROUNDS runs.
run() { least_of '%.2f %d\n' once "$1"; }

closed="$POOL_CLOSED"
shown="$POOL_SHOWN"
again="$POOL_AGAIN"

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
rm -rf "$WORK/base" && cp -a "$BUILD/demo-root/." "$WORK/base"
read -r _ demo_kib <<<"$(run "$closed")"
printf '%-9s %10s %10s %10s %10s %12s %11s\n' records closed_cpu shown_cpu show_cpu again_cpu closed_bytes shown_bytes
for n in "${COUNTS[@]}"; do
  rm -rf "$WORK/base" && cp -a "$BUILD/demo-root/." "$WORK/base"
  records "$n" >>"$WORK/base/$CATALOGUE"
  read -r closed_cpu closed_kib <<<"$(run "$closed")"
  read -r shown_cpu shown_kib <<<"$(run "$shown")"
  read -r again_cpu _ <<<"$(run "$again")"
  printf '%-9s %10s %10s %10.2f %10.2f %12d %11d\n' "$n" "$closed_cpu" "$shown_cpu" \
    "$(awk -v a="$shown_cpu" -v b="$closed_cpu" 'BEGIN { print a - b }')" \
    "$(awk -v a="$again_cpu" -v b="$shown_cpu" 'BEGIN { print a - b }')" \
    $(((closed_kib - demo_kib) * 1024 / n)) $(((shown_kib - demo_kib) * 1024 / n))
done
