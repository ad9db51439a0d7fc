#!/usr/bin/env bash
# A headless run gives the same result at any machine load: one input script
# (a WAV dropped on the effects studio, an edit, Ctrl+S on a full disk, a
# video export, the song played) run once as it comes and once with the
# program held to one processor beside busy loops that take most of it.
# Its screenshots, engine log and sound must be the same byte for byte.
# Usage: headless_repeatable.sh QUELBO DEMO_ROOT
set -uo pipefail
QUELBO="$1"
DEMO_ROOT="$2"

if [ ! -d "$DEMO_ROOT/c" ]; then
  echo "SKIPPED: the demo installation is not assembled"
  exit 0
fi

WORK="$(mktemp -d)"
MOUNTS=()
HOGS=()
cleanup() {
  for p in "${HOGS[@]}"; do kill "$p" 2>/dev/null; done
  for m in "${MOUNTS[@]}"; do [ -n "$m" ] && umount "$m" 2>/dev/null; done
  [ -n "${KEEP:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  exit 1
}

WAV="$(find "$DEMO_ROOT/c" -iname '*.wav' -size +100k | sort | head -n1)"
[ -n "$WAV" ] || fail "the demo installation holds no sound to drop"

# run NAME [PREFIX...]: the script on a fresh installation, its disk full
# where a small file system can be mounted.
run() {
  local name="$1"
  shift
  local out="$WORK/$name" disk="$WORK/$name-disk"
  mkdir -p "$out" "$disk" "$WORK/$name-tmp"
  local full=""
  if mount -t tmpfs -o size=$(($(du -sm "$DEMO_ROOT" | cut -f1) + 16))m tmpfs "$disk" 2>/dev/null; then
    MOUNTS+=("$disk")
    full=yes
  fi
  cp -r "$DEMO_ROOT/." "$disk/root"
  [ -n "$full" ] && dd if=/dev/zero of="$disk/filler" bs=64k 2>/dev/null
  sed "s|OUT|$out|g; s|WAV|$WAV|g" "$WORK/script.txt" >"$out/script.txt"
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u QUELBO_SCREEN \
    ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16:allocator_release_to_os_interval_ms=-1 QUELBO_BACKEND=headless QUELBO_ROOT="$disk/root" TMPDIR="$WORK/$name-tmp" \
    QUELBO_INPUT="$out/script.txt" QUELBO_ENGINE_LOG="$out/engine.log" QUELBO_AUDIO_OUT="$out/sound.wav" \
    "$@" timeout 900 "$QUELBO" >"$out/stdout" 2>"$out/stderr" || fail "$name: the program ended with $?"
  # Working files carry the process id.
  sed -i "s|$disk|DISK|g; s|$out|OUT|g; s|$WORK/$name-tmp|TMP|g; s|tmp~[0-9]*|tmp~PID|g" "$out/engine.log" "$out/stderr"
  [ -n "$full" ] && umount "$disk" && MOUNTS=("${MOUNTS[@]/$disk/}")
  return 0
}

cat >"$WORK/script.txt" <<'EOF'
wait 2000
click 236 104
wait 1000
drop 264 228 WAV
wait 500
click 222 362
wait 500
key down CONTROL
key down S
key up S
key up CONTROL
wait 500
key down RETURN
key up RETURN
wait 500
screenshot OUT/studio.png
key down RETURN
key up RETURN
wait 300
key down RETURN
key up RETURN
wait 300
click 52 104
wait 500
move 600 500
down right
up right
wait 200
click 620 549
wait 500
click 680 458
wait 700
screenshot OUT/exporting.png
wait 3000
screenshot OUT/exported.png
key down RETURN
key up RETURN
wait 300
click 195 687
wait 1500
screenshot OUT/playing.png
EOF

run plain

# Busy loops on the processor the program is held to.
cpu="$(taskset -pc $$ 2>/dev/null | sed 's/.*: //; s/[-,].*//')"
slow=()
if [ -n "$cpu" ] && command -v taskset >/dev/null; then
  for _ in 1 2; do
    taskset -c "$cpu" sh -c 'while :; do :; done' &
    HOGS+=($!)
  done
  slow=(taskset -c "$cpu")
fi
run loaded "${slow[@]}"
for p in "${HOGS[@]}"; do kill "$p" 2>/dev/null; done
HOGS=()

for f in studio.png exporting.png exported.png playing.png engine.log sound.wav; do
  [ -e "$WORK/plain/$f" ] || fail "the script made no $f"
  cmp -s "$WORK/plain/$f" "$WORK/loaded/$f" || fail "$f differs between a run as it comes and one under load"
done
echo "PASSED: the same screens, engine calls and sound under load"
