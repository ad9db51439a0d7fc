#!/usr/bin/env bash
# Starts the smoke demo on the SDL backend under Xvfb, checks from outside
# that its window shows on the X screen, clicks its button through X and
# checks that the click arrived and the screen changed.
# Usage: sdl_smoke.sh DEMO XWD_PIXEL
set -uo pipefail
DEMO="$1"
XWD_PIXEL="$2"

source "$(dirname "$0")/xvfb.sh"

fail() {
  echo "FAILED: $*"
  [ -f "$WORK/demo.log" ] && sed 's/^/demo: /' "$WORK/demo.log"
  exit 1
}

start_xvfb -screen 0 640x480x24 -fbdir "$WORK"
SCREEN_DUMP="$WORK/Xvfb_screen0"

# The display libraries keep memory to the end of the process; that is no
# leak of ours.
ASAN_OPTIONS="detect_leaks=0" QUELBO_BACKEND=sdl QUELBO_SCREEN=400x300 "$DEMO" "$WORK/status" >"$WORK/demo.log" 2>&1 &
APP_PID=$!
for _ in $(seq 200); do
  grep -q ready "$WORK/status" 2>/dev/null && break
  kill -0 "$APP_PID" 2>/dev/null || fail "the demo ended before its window was up"
  sleep 0.1
done
grep -q ready "$WORK/status" 2>/dev/null || fail "the demo did not get ready"

WID=""
for _ in $(seq 50); do
  WID="$(xdotool search --name 'Quelbo smoke' 2>/dev/null | head -n1)"
  [ -n "$WID" ] && break
  sleep 0.1
done
[ -n "$WID" ] || fail "no window named 'Quelbo smoke' on $DISPLAY"
eval "$(xdotool getwindowgeometry --shell "$WID")"  # sets X, Y, WIDTH, HEIGHT

pixel() { "$XWD_PIXEL" "$SCREEN_DUMP" "$1" "$2"; }
# Waits until the screen shows a colour at a point (the window may be mapped
# before its first frame is drawn).
expect_pixel() {
  local want="$1" px="$2" py="$3" got=""
  for _ in $(seq 50); do
    got="$(pixel "$px" "$py")"
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "the X screen shows $got at $px,$py, expected $want"
}

expect_pixel 102040 $((X + 20)) $((Y + 20))    # the window's dark background
expect_pixel FF8000 $((X + 150)) $((Y + 130))  # the orange button

xdotool mousemove --sync $((X + 150)) $((Y + 130)) click 1
for _ in $(seq 100); do
  grep -q clicked "$WORK/status" && break
  sleep 0.1
done
grep -q "clicked 50 30" "$WORK/status" || fail "the click did not reach the button: $(cat "$WORK/status")"
expect_pixel 00C000 $((X + 150)) $((Y + 130))  # the button turned green
# Only the button was drawn anew: the rest of the window keeps what it showed.
expect_pixel 102040 $((X + 20)) $((Y + 20))
expect_pixel 102040 $((X + 380)) $((Y + 280))

# The close request a window manager or the session sends.
kill -TERM "$APP_PID"
wait "$APP_PID"
code=$?
APP_PID=""
[ "$code" = 0 ] || fail "the demo ended with $code"
echo "PASSED: the SDL window shows on the X screen and takes clicks"
