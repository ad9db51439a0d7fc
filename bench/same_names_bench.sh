#!/usr/bin/env bash
# Start-up with a catalogue of many records of one name: the program headless
# on a copy of the demo installation whose catalogue gets COUNT more library
# samples, started and ended (/usr/bin/time: processor time user + system,
# and the real time), for three catalogues of each count:
#   different  every record a name of its own;
#   same       every record named "Kick" (shown as "Kick", "Kick (1)", ...);
#   slid       COUNT different records with five of their lines missing
#              early on, so every record after them is read out of step
#              (its name from another item).
# The goal: "same" within a second of "different" at 40,000, and "slid"
# reaching the main scene (the run ends by itself) at 1,100,000.
# Usage: bench/same_names_bench.sh [BUILD_DIR] [COUNT...]
#   (default: 5000 10000 20000 40000 1100000)
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh). A run is stopped after TIMEOUT seconds (default
# 300), and its figures are then those of the stop.
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
bench_program "5000 10000 20000 40000 1100000" "$@"
CATALOGUE="c/Quelbo/Morvel4/QSB/Morvel40.inf"

prepare() {
  rm -rf "$WORK/base" && cp -a "$BUILD/demo-root/." "$WORK/base"
  case "$1" in
    different) records "$2" ;;
    same) records "$2" | sed 's/Bench [0-9]*/Kick/g' ;;
    slid) records "$2" | sed '25,29d' ;;
  esac >>"$WORK/base/$CATALOGUE"
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-9s %-10s %8s %8s %s\n' records catalogue cpu_s real_s run
for n in "${COUNTS[@]}"; do
  for kind in different same slid; do
    prepare "$kind" "$n"
    read -r cpu real how <<<"$(timed_run "wait 1000\nquit\n")"
    printf '%-9s %-10s %8s %8s %s\n' "$n" "$kind" "$cpu" "$real" "$how"
  done
done
