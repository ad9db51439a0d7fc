#!/usr/bin/env bash
# The program started as a person starts it, on a machine that stands in its
# way: a file-size limit (ulimit -f), a full file system, an installation it
# cannot write, a screen size it has no skin for. It neither dies nor locks
# the person out; what it cannot write is told and the person's files stay
# byte for byte as they were, with no temporary file left behind.
# Usage: constrained_machine.sh QUELBO DEMO_ROOT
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
chmod 755 "$WORK"
MOUNTED=""
cleanup() {
  [ -n "$MOUNTED" ] && umount "$MOUNTED" 2>/dev/null
  chmod -R u+w "$WORK" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  for f in "$WORK"/*.out "$WORK"/*.err; do [ -f "$f" ] && sed "s|^|$(basename "$f"): |" "$f"; done
  exit 1
}

# A fresh copy of the installation at $1.
install_at() {
  rm -rf "$1"
  mkdir -p "$1"
  cp -r "$DEMO_ROOT/." "$1"
}

# Every file of the installation with its checksum, the lock left out.
fingerprint() { (cd "$1" && find . -type f ! -name quelbo.lock -print0 | sort -z | xargs -0 sha256sum); }

leftovers() { find "$1" \( -name '*.tmp~*' -o -name '*.new' \) -print; }

# run NAME ROOT [VAR=VALUE ...]: the program on ROOT with an input script (or
# none), no display, its status in $code.
run() {
  local name="$1" root="$2"
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u QUELBO_INPUT -u QUELBO_SCREEN \
    ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16:allocator_release_to_os_interval_ms=-1 QUELBO_BACKEND=headless QUELBO_ROOT="$root" "$@" \
    timeout 300 "$QUELBO" >"$WORK/$name.out" 2>"$WORK/$name.err"
  code=$?
}

# Saves the song under its own name through the track window's menu.
cat >"$WORK/save.txt" <<'EOF'
wait 2000
move 600 500
down right
up right
wait 200
click 620 521
wait 300
type start
key down RETURN
key up RETURN
wait 500
key down RETURN
key up RETURN
wait 500
screenshot SHOT
wait 200
EOF
sed -i "s|SHOT|$WORK/saved.png|" "$WORK/save.txt"

# 1. A file-size limit at start-up and on "Save mix": writes past it fail
# like any other failed write; the program goes on and ends as asked.
ROOT="$WORK/limit"
install_at "$ROOT"
before="$(fingerprint "$ROOT/c/Quelbo/Mix")"
# (The screenshot, larger than the limit, cannot be written either.)
(ulimit -f 4 && run limit-save "$ROOT" QUELBO_INPUT="$WORK/save.txt" && exit "$code")
code=$?
[ "$code" = 0 ] || fail "under a 4 KiB size limit the start or \"Save mix\" ended the program with $code"
grep -qF "cannot write $WORK/saved.png" "$WORK/limit-save.err" || fail "the program did not live to the end of the script"
[ "$(fingerprint "$ROOT/c/Quelbo/Mix")" = "$before" ] || fail "a failed save changed the mixes"
[ -z "$(leftovers "$ROOT")" ] || fail "a failed save left $(leftovers "$ROOT")"

# 2. A really full file system: a small tmpfs, where the system lets us mount one.
FULL="$WORK/full"
mkdir -p "$FULL"
# Room for the installation as it is (a started one holds its picture block too), then filled.
FULL_MB=$(($(du -sm "$DEMO_ROOT" | cut -f1) + 16))
if mount -t tmpfs -o size=${FULL_MB}m tmpfs "$FULL" 2>/dev/null; then
  MOUNTED="$FULL"
  install_at "$FULL/root"
  before="$(fingerprint "$FULL/root/c/Quelbo/Mix")"
  # Not a byte left.
  dd if=/dev/zero of="$FULL/filler" bs=64k 2>/dev/null
  rm -f "$WORK/saved.png"
  run full-save "$FULL/root" QUELBO_INPUT="$WORK/save.txt"
  [ "$code" = 0 ] || fail "on a full file system \"Save mix\" ended the program with $code"
  [ -s "$WORK/saved.png" ] || fail "on a full file system the program did not live to the end of the script"
  [ "$(fingerprint "$FULL/root/c/Quelbo/Mix")" = "$before" ] || fail "a save on a full disk changed the mixes"
  [ -z "$(leftovers "$FULL/root")" ] || fail "a full disk left $(leftovers "$FULL/root")"
  umount "$FULL" && MOUNTED=""
  full_note="a full tmpfs"
else
  full_note="no full file system (mounting a tmpfs is not allowed here)"
fi

# 3. An installation the program cannot write. As the superuser nothing is
# read-only, so the lock file is made impossible (a folder stands in its
# place); as an ordinary user (where one can be taken) the whole
# installation is made read-only.
ROOT="$WORK/readonly"
install_at "$ROOT"
mkdir "$ROOT/quelbo.lock"
printf 'wait 2000\nscreenshot %s\nwait 100\n' "$WORK/ro.png" >"$WORK/ro.txt"
run readonly "$ROOT" QUELBO_INPUT="$WORK/ro.txt"
[ "$code" = 0 ] || fail "with a lock that cannot be made the start ended with $code"
grep -qF "already running" "$WORK/readonly.err" && fail "a lock that cannot be made is taken for another instance"
[ -s "$WORK/ro.png" ] || fail "with a lock that cannot be made the program did not start"
ro_note="a lock that cannot be made"
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups \
  test -x "$QUELBO" 2>/dev/null; then
  rmdir "$ROOT/quelbo.lock"
  chmod -R a-w "$ROOT"
  before="$(fingerprint "$ROOT")"
  rm -f "$WORK/ro.png"
  chmod 777 "$WORK"
  # The start song is read as on any machine: Play plays it.
  printf 'wait 2000\nclick 195 687\nwait 1500\nscreenshot %s\nwait 100\n' "$WORK/ro.png" >"$WORK/ro-play.txt"
  run readonly-user "$ROOT" QUELBO_INPUT="$WORK/ro-play.txt" HOME="$WORK" QUELBO_AUDIO_OUT="$WORK/ro.wav" \
    setpriv --reuid=65534 --regid=65534 --clear-groups
  chmod 755 "$WORK"
  [ "$code" = 0 ] || fail "a read-only installation ended with $code"
  grep -qF "already running" "$WORK/readonly-user.err" && fail "a read-only installation is taken for another instance"
  [ -s "$WORK/ro.png" ] || fail "a read-only installation did not start"
  grep -qF "could not be written" "$WORK/readonly-user.err" || fail "the settings that cannot be written are not told"
  [ "$(tail -c +45 "$WORK/ro.wav" 2>/dev/null | tr -d '\000' | head -c 1 | wc -c)" = 1 ] ||
    fail "a read-only installation plays its start song as silence"
  [ "$(fingerprint "$ROOT")" = "$before" ] || fail "a read-only installation was changed"
  ro_note="$ro_note, and a read-only installation as an ordinary user"
fi

# 4. A screen size the installation has no skin for, or one its skin does
# not fit (too narrow or too low either way), is refused before any window
# opens, naming the sizes that work.
ROOT="$WORK/screen"
install_at "$ROOT"
for size in 800x600 1280x720 1000x768 1024x700; do
  run screen "$ROOT" QUELBO_SCREEN=$size
  [ "$code" != 0 ] || fail "a $size screen the skin does not fit ended with status 0"
  grep -qF "$size" "$WORK/screen.err" || fail "the refused size $size is not named"
  grep -qF "1024x768" "$WORK/screen.err" || fail "the sizes that work are not named for $size"
  [ -e "$ROOT/screenshot.png" ] && fail "a $size screen still showed the program"
done

echo "PASSED: a size limit, $full_note, $ro_note, and a screen without a skin"
