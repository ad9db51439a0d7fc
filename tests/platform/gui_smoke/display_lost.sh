#!/usr/bin/env bash
# A display that goes away makes a program on the SDL backend close promptly,
# in order (writing what it writes at a close), with a line on stderr and a
# non-zero status, whether it idles or is closing at that moment; Xlib's own
# way out used to end it unsaved or leave it spinning for ever.
# Every case runs under an Xvfb of its own, which it kills.
# Usage: display_lost.sh DEMO PROGRAM DEMO_ROOT
set -uo pipefail
DEMO="$1"
PROGRAM="$2"
DEMO_ROOT="$3"
# Long enough for the sanitizer build to close normally, far shorter than for ever.
LIMIT_S=15

source "$(dirname "$0")/xvfb.sh"

fail() {
  echo "FAILED ($CASE): $*"
  [ -f "$WORK/app.log" ] && sed 's/^/app: /' "$WORK/app.log" | tail -n 20
  exit 1
}

# Waits until a window of that name is on the screen.
wait_for_window() {
  for _ in $(seq 600); do
    xdotool search --name "$1" >/dev/null 2>&1 && return 0
    kill -0 "$APP_PID" 2>/dev/null || fail "it ended before its window was up"
    sleep 0.1
  done
  fail "no window named '$1' on $DISPLAY"
}

kill_xvfb() {
  kill -9 "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
}

# Waits for the program's end; sets STATUS.
expect_end() {
  for _ in $(seq $((LIMIT_S * 10))); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$APP_PID" 2>/dev/null && fail "still running ${LIMIT_S} s after the display went away"
  wait "$APP_PID"
  STATUS=$?
  APP_PID=""
}

# The small window idling when its display goes: it says why it ends.
CASE="demo, display gone while idle"
start_xvfb -screen 0 1024x768x24
ASAN_OPTIONS="detect_leaks=0" QUELBO_BACKEND=sdl QUELBO_SCREEN=400x300 "$DEMO" "$WORK/status" >"$WORK/app.log" 2>&1 &
APP_PID=$!
wait_for_window "Quelbo smoke"
kill_xvfb
expect_end
[ "$STATUS" != 0 ] || fail "ended with status 0"
grep -q "display connection was lost" "$WORK/app.log" || fail "no word on stderr that the display was lost"

# The whole program asked to close and its display gone right after, before
# it saw the request: it closes all the same, and its settings reach the disk.
CASE="program, display gone while it closes"
start_xvfb -screen 0 1024x768x24
ROOT="$WORK/root"
cp -a "$DEMO_ROOT/." "$ROOT/"
touch "$WORK/before-start"
ASAN_OPTIONS="detect_leaks=0" QUELBO_BACKEND=sdl QUELBO_ROOT="$ROOT" QUELBO_STARTUP_FIGURES="$WORK/figures" \
  "$PROGRAM" >"$WORK/app.log" 2>&1 &
APP_PID=$!
# The figures' "main_content" line comes when the main content is up.
for _ in $(seq 1200); do
  grep -qs '^main_content' "$WORK/figures" && break
  kill -0 "$APP_PID" 2>/dev/null || fail "it ended before its main content was up"
  sleep 0.1
done
grep -qs '^main_content' "$WORK/figures" || fail "its main content did not come up"
sleep 1
kill -TERM "$APP_PID"
kill_xvfb
expect_end
[ "$STATUS" != 0 ] || fail "ended with status 0"
grep -q "display connection was lost" "$WORK/app.log" || fail "no word on stderr that the display was lost"
SETTINGS="$ROOT/c/Quelbo/Morvel4/Program/Quelbo_Settings.ini"
[ "$SETTINGS" -nt "$WORK/before-start" ] || fail "the settings were not written at the close"

echo "PASSED: a lost display ends the program promptly"
