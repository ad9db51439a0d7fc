#!/usr/bin/env bash
# What saving a long voice text as a sample costs: the program headless on a
# copy of the demo installation whose settings hold a voice text of LETTERS
# letters (words of the alphabet's letters), the Voice scene opened from the
# main scene, its text saved with Ctrl+S and the proposed name taken, and
# the program ended once the sample is written (/usr/bin/time: processor
# time user + system, the real time and the peak resident memory). The same
# run without the save is measured first. Beside the figures, the saved
# sample's size and checksum: two builds that write the same file print the
# same one.
# Usage: bench/voice_save_bench.sh [BUILD_DIR] [LETTERS...]   (default: 2000 20000)
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh).
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
bench_program "2000 20000" "$@"

# Screen point at 1024x768: the main scene's Voice button.
VOICE="512 104"

voice_settings

# run SCRIPT: "cpu real peak_mib" of one headless run on a copy of $WORK/base.
run() {
  rm -rf "$WORK/root" && cp -a "$WORK/base" "$WORK/root"
  printf '%b' "$1" >"$WORK/script"
  env QUELBO_BACKEND=headless QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" \
    /usr/bin/time -f '%U %S %e %M' -o "$WORK/time" timeout "${TIMEOUT:-600}" "$QUELBO" >"$WORK/out" 2>&1
  tail -n1 "$WORK/time" | awk '{ printf "%.2f %.2f %.1f\n", $1 + $2, $3, $4 / 1024 }'
}

open="wait 1000\nclick $VOICE\nwait 1000\n"
save="key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\nwait 300\nkey down RETURN\nkey up RETURN\nwait 1000\n"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %8s %8s %9s %9s %10s %s\n' letters cpu_s real_s peak_mib save_cpu wav_mib md5
for n in "${COUNTS[@]}"; do
  with_text "$n" "abcdefg hijklmn opqrstu vwxyz "
  read -r cpu0 _ _ <<<"$(run "${open}quit\n")"
  read -r cpu real peak <<<"$(run "${open}${save}quit\n")"
  wav="$(find "$WORK/root" -iname 'voice_001.wav' | head -n1)"
  size=0 sum=none
  [ -n "$wav" ] && size=$(stat -c %s "$wav") && sum=$(md5sum <"$wav" | cut -c1-12)
  printf '%-8s %8s %8s %9s %9.2f %10.1f %s\n' "$n" "$cpu" "$real" "$peak" \
    "$(awk -v a="$cpu" -v b="$cpu0" 'BEGIN { print a - b }')" "$(awk -v s="$size" 'BEGIN { print s / 1048576 }')" "$sum"
done
