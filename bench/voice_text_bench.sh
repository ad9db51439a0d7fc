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

# The settings a first start wrote, kept as the base of every measured start.
rm -rf "$WORK/base" && cp -a "$BUILD/demo-root/." "$WORK/base"
touch "$WORK/before-first"
timed_run "wait 500\nquit\n" >/dev/null
cp -a "$WORK/root/." "$WORK/base/"
INI="$(cd "$WORK/base" && find . -iname '*.ini' -newer "$WORK/before-first" | head -n1)"
[ -n "$INI" ] || { echo "the first start wrote no settings" >&2; exit 1; }
cp "$WORK/base/$INI" "$WORK/settings"

# with_text LETTERS: the settings' second group (the voice's) starts with a text of that many letters.
with_text() {
  python3 - "$WORK/settings" "$WORK/base/$INI" "$1" <<'PY'
import sys
source, target, letters = sys.argv[1], sys.argv[2], int(sys.argv[3])
lines = open(source, 'rb').read().split(b'\r\n')
word = (b'abcdefghijklmnopqrstuvwxyz' * (letters // 26 + 1))[:letters]
entry = b'vgText#\xb0_#' + word + b'%\xb0_%'
line = lines[1]
if line.startswith(b'"'):
    lines[1] = b'"' + entry + line[1:]
else:
    lines[1] = b'"' + entry + b'"'
open(target, 'wb').write(b'\r\n'.join(lines))
PY
}

shown="wait 1000\nclick $VOICE\nwait 1000\nquit\n"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
read -r plain_cpu plain_real _ <<<"$(timed_run "$shown")"
printf '%-9s %8s %8s %9s %s\n' letters cpu_s real_s show_cpu run
printf '%-9s %8s %8s %9s %s\n' default "$plain_cpu" "$plain_real" 0 ended
for n in "${COUNTS[@]}"; do
  with_text "$n"
  read -r cpu real how <<<"$(timed_run "$shown")"
  printf '%-9s %8s %8s %9.2f %s\n' "$n" "$cpu" "$real" "$(awk -v a="$cpu" -v b="$plain_cpu" 'BEGIN { print a - b }')" "$how"
done
