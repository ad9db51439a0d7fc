# Sourced by the scripts that run a program under an Xvfb of their own: a
# work folder ($WORK), the check that Xvfb and xdotool exist (the test is
# skipped otherwise), start_xvfb [XVFB ARGS...] (sets DISPLAY and XVFB_PID)
# and a clean-up at exit that ends the program ($APP_PID) and the Xvfb.

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "SKIPPED: Xvfb or xdotool is not installed"
  exit 0
fi

WORK="$(mktemp -d)"
# The program's working folders go with the work folder, not into the system's.
mkdir -p "$WORK/tmp"
export TMPDIR="$WORK/tmp"
XVFB_PID=""
APP_PID=""
cleanup() {
  [ -n "$APP_PID" ] && kill -9 "$APP_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number when ready.
start_xvfb() {
  : >"$WORK/display"
  Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$WORK/display" ]; then
    echo "SKIPPED: Xvfb cannot run here"
    sed 's/^/xvfb: /' "$WORK/xvfb.log"
    exit 0
  fi
  export DISPLAY=":$(head -n1 "$WORK/display")"
}
