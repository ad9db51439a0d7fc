#!/usr/bin/env bash
# The program started as ./run starts it on a machine with no display: it
# goes headless, says where its screenshot goes, writes it and ends, with no
# error from the display libraries it tried on the way. A second
# start while a run holds the installation says that the program is already
# running, promises no screenshot and ends at once.
# Usage: headless_start.sh QUELBO DEMO_ROOT
set -uo pipefail
QUELBO="$1"
DEMO_ROOT="$2"

if [ ! -d "$DEMO_ROOT/c" ]; then
  echo "SKIPPED: the demo installation is not assembled"
  exit 0
fi

WORK="$(mktemp -d)"
# The program's working folders go with the work folder, not into the system's.
mkdir -p "$WORK/tmp"
export TMPDIR="$WORK/tmp"
trap 'rm -rf "$WORK"' EXIT
cp -r "$DEMO_ROOT" "$WORK/root"
SHOT="$WORK/root/screenshot.png"

fail() {
  echo "FAILED: $*"
  for f in "$WORK"/*.out "$WORK"/*.err; do [ -f "$f" ] && sed "s|^|$(basename "$f"): |" "$f"; done
  exit 1
}

# No display of any kind; SDL is left to pick its drivers itself. The display
# libraries keep memory to the end of the process; that is no leak of ours.
start() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER -u QUELBO_BACKEND \
    -u QUELBO_INPUT -u QUELBO_SCREEN \
    ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16:allocator_release_to_os_interval_ms=-1 QUELBO_ROOT="$WORK/root" timeout 300 "$QUELBO" >"$WORK/$1.out" 2>"$WORK/$1.err"
}

start first
code=$?
[ "$code" = 124 ] && fail "the program did not end without a display"
[ "$code" = 0 ] || fail "the program ended with $code"
grep -qF "goes to $SHOT" "$WORK/first.out" || fail "the program does not say where its screenshot goes"
[ -s "$SHOT" ] || fail "no screenshot at $SHOT"
grep -qi "error" "$WORK/first.err" && fail "a start without a display printed an error"
rm -f "$SHOT"

# A running program holds this lock for its life.
exec 9>"$WORK/root/quelbo.lock"
flock -n 9 || fail "cannot take the instance lock"
start second
code=$?
exec 9>&-
[ "$code" = 0 ] || fail "the second start ended with $code"
grep -qF "screenshot" "$WORK/second.out" && fail "the second start promises a screenshot"
grep -qF "already running" "$WORK/second.err" || fail "the second start does not say that the program is running"
[ -e "$SHOT" ] && fail "the second start wrote a screenshot"
echo "PASSED: headless without a display, and a second start ends saying why"
