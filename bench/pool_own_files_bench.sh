#!/usr/bin/env bash
# What a pool of many own samples costs its fills: the program headless on a
# copy of the demo installation whose catalogue gets COUNT more own samples
# under "My Sounds", each with a small wave file of its own (a bar and a
# half, so no length the catalogue keeps in whole bars is the file's).
# Each fill of the pool's list looks at the own samples' files for ones
# written since. Three starts are measured for each count, ROUNDS times each
# (default 3; the least of each figure is kept, as other work on the machine
# only adds to them; /usr/bin/time: processor time user + system):
#   closed  the program started and ended, the pool never opened;
#   shown   the same with the pool opened once (its first fill);
#   again   the same with the pool, once opened, taken along to the effects
#           studio and back (two more fills).
# show_cpu is shown minus closed, again_cpu is again minus shown; show_real
# and again_real the same in real time (headless the program never sleeps,
# so that is its work and what it waited for the disk).
# Usage: [ROUNDS=n] bench/pool_own_files_bench.sh [BUILD_DIR] [COUNT...]
#   (default: 2000 10000 30000)
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh).
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
bench_program "2000 10000 30000" "$@"
CATALOGUE="c/Quelbo/Morvel4/QSB/Morvel40.inf"
OWN="c/Quelbo/WEBWAVES/Own"
ROUNDS="${ROUNDS:-3}"

# run SCRIPT: the least processor time and the least real time of ROUNDS runs (timed_run).
run() { least_of '%.2f %.2f\n' timed_run "$1"; }

closed="$POOL_CLOSED"
shown="$POOL_SHOWN"
again="$POOL_AGAIN"

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
diff() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a - b }'; }
printf '%-9s %10s %10s %10s %10s %10s %10s\n' samples closed_cpu shown_cpu show_cpu again_cpu show_real again_real
for n in "${COUNTS[@]}"; do
  rm -rf "$WORK/base" && cp -a "$BUILD/demo-root/." "$WORK/base"
  own_samples "$n"
  read -r closed_cpu closed_real <<<"$(run "$closed")"
  read -r shown_cpu shown_real <<<"$(run "$shown")"
  read -r again_cpu again_real <<<"$(run "$again")"
  printf '%-9s %10s %10s %10s %10s %10s %10s\n' "$n" "$closed_cpu" "$shown_cpu" "$(diff "$shown_cpu" "$closed_cpu")" \
    "$(diff "$again_cpu" "$shown_cpu")" "$(diff "$shown_real" "$closed_real")" "$(diff "$again_real" "$shown_real")"
done
