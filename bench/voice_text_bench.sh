#!/usr/bin/env bash
# What showing a long voice text costs: the program headless on a copy of
# the demo installation whose settings hold a voice text of LETTERS letters
# in one word, started, the Voice scene opened from the main scene, and
# ended (/usr/bin/time: processor time user + system, and the real time).
# The same start with the scene's default text is measured first; the
# difference is the text's showing. The goal: 3,000,000 letters within a
# second. A run is stopped after TIMEOUT seconds (default 300).
# Usage: bench/voice_text_bench.sh [BUILD_DIR] [LETTERS...]
#   (default: 16000 64000 3000000)
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh).
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
bench_program "16000 64000 3000000" "$@"

# Screen point at 1024x768: the main scene's Voice button.
VOICE="512 104"

voice_settings

shown="wait 1000\nclick $VOICE\nwait 1000\nquit\n"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
read -r plain_cpu plain_real _ <<<"$(timed_run "$shown")"
printf '%-9s %8s %8s %9s %s\n' letters cpu_s real_s show_cpu run
printf '%-9s %8s %8s %9s %s\n' default "$plain_cpu" "$plain_real" 0 ended
for n in "${COUNTS[@]}"; do
  with_text "$n" "abcdefghijklmnopqrstuvwxyz"
  read -r cpu real how <<<"$(timed_run "$shown")"
  printf '%-9s %8s %8s %9.2f %s\n' "$n" "$cpu" "$real" "$(awk -v a="$cpu" -v b="$plain_cpu" 'BEGIN { print a - b }')" "$how"
done
