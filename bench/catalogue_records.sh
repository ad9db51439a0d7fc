# Sourced by the bench scripts that run the program on a copy of the demo installation.

# records COUNT: COUNT library records of group 1 (the pool's first category),
# one bar each, with names of their own (12 items a record, CR LF), to be
# appended to the catalogue.
records() {
  awk -v n="$1" 'BEGIN {
    for (i = 0; i < n; ++i) {
      name = sprintf("Bench %07d", (i * 7919) % n)
      printf "%d\r\n0\r\n\"%s$C\"\r\n0\r\n75600\r\n\"%s\"\r\n\"\"\r\n1\r\n1\r\n\"\"\r\n0\r\n\"\"\r\n", 21500 + i % 15000, name, name
    }
  }'
}

# The input scripts of the pool benches, at 1024x768: the program started
# and ended with the pool never opened; opened once; and, once opened, taken
# along to the effects studio and back to the arranger.
POOL_CLOSED="wait 1000\nquit\n"
POOL_SHOWN="wait 1000\nclick 972 104\nwait 1000\nquit\n"
POOL_AGAIN="wait 1000\nclick 972 104\nwait 1000\nclick 236 104\nwait 1000\nclick 52 104\nwait 1000\nquit\n"

# median_of FILE KEY COLUMN: the median of column COLUMN of the lines of
# FILE whose first field is KEY (of two in the middle, their mean, whole).
median_of() {
  awk -v k="$2" -v c="$3" '$1 == k {print $c}' "$1" | sort -n |
    awk '{v[NR]=$1} END {print (NR % 2 ? v[(NR+1)/2] : int((v[NR/2]+v[NR/2+1])/2))}'
}

# bench_program "DEFAULT COUNTS" [BUILD_DIR] [COUNT...]: BUILD, the build
# folder (default build-bench beside bench/), COUNTS, the counts asked for
# or else the default ones, QUELBO, the program built there with its demo
# installation (the script ends when either is missing), and WORK, a folder
# removed when the script ends.
bench_program() {
  local defaults="$1"
  shift
  BUILD="$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/../build-bench}" && pwd)"
  shift || true
  COUNTS=("$@")
  ((${#COUNTS[@]})) || read -ra COUNTS <<<"$defaults"
  QUELBO="$BUILD/quelbo"
  for f in "$QUELBO" "$BUILD/demo-root/c"; do
    [ -e "$f" ] || { echo "missing $f" >&2; exit 1; }
  done
  WORK="$(mktemp -d)"
  trap 'rm -rf "$WORK"' EXIT
}

# start_xvfb: an X server with a 1024x768 screen for the program's SDL
# backend, DISPLAY exported for it and XVFB_PID its process (the caller stops
# it); the script ends when none starts. Needs WORK.
start_xvfb() {
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  # A loaded machine may take a while to start it.
  for _ in $(seq 300); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
  done
  [ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  DISPLAY=":$(head -n1 "$WORK/display")"
  export DISPLAY
}

# timed_run SCRIPT: "user+system seconds, real seconds, how it ended"
# (ended, stopped after TIMEOUT seconds, default 300, or failed) of one
# headless run of the input script on a copy of $WORK/base.
timed_run() {
  rm -rf "$WORK/root" && cp -a "$WORK/base" "$WORK/root"
  printf '%b' "$1" >"$WORK/script"
  env QUELBO_BACKEND=headless QUELBO_INPUT="$WORK/script" QUELBO_ROOT="$WORK/root" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" \
    /usr/bin/time -f '%U %S %e %x' -o "$WORK/time" timeout "${TIMEOUT:-300}" "$QUELBO" >"$WORK/out" 2>&1
  tail -n1 "$WORK/time" | awk '{ printf "%.2f %.2f %s\n", $1 + $2, $3, ($4 == 0 ? "ended" : ($4 == 124 ? "stopped" : "failed")) }'
}

# voice_settings: $WORK/base, the demo installation with the settings its
# first start wrote, INI their path in it and $WORK/settings a copy, the
# base of every voice text set by with_text. Needs bench_program.
voice_settings() {
  rm -rf "$WORK/base" && cp -a "$BUILD/demo-root/." "$WORK/base"
  touch "$WORK/before-first"
  timed_run "wait 500\nquit\n" >/dev/null
  cp -a "$WORK/root/." "$WORK/base/"
  INI="$(cd "$WORK/base" && find . -iname '*.ini' -newer "$WORK/before-first" | head -n1)"
  [ -n "$INI" ] || { echo "the first start wrote no settings" >&2; exit 1; }
  cp "$WORK/base/$INI" "$WORK/settings"
}

# with_text LETTERS PATTERN: the settings' second group (the voice's) starts
# with a text of LETTERS letters, PATTERN repeated.
with_text() {
  python3 - "$WORK/settings" "$WORK/base/$INI" "$1" "$2" <<'PY'
import sys
source, target, letters, pattern = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4].encode()
lines = open(source, 'rb').read().split(b'\r\n')
text = (pattern * (letters // len(pattern) + 1))[:letters]
entry = b'vgText#\xb0_#' + text + b'%\xb0_%'
line = lines[1]
if line.startswith(b'"'):
    lines[1] = b'"' + entry + line[1:]
else:
    lines[1] = b'"' + entry + b'"'
open(target, 'wb').write(b'\r\n'.join(lines))
PY
}

# least_of FORMAT RUN SCRIPT: the least of each of the two figures RUN SCRIPT
# prints, over ROUNDS runs, printed with FORMAT.
least_of() {
  local format="$1" run="$2" script="$3"
  for ((r = 0; r < ROUNDS; ++r)); do "$run" "$script"; done |
    awk -v f="$format" 'NR == 1 || $1 < a { a = $1 } NR == 1 || $2 < b { b = $2 } END { printf f, a, b }'
}

# own_samples COUNT: COUNT wave files in $WORK/base/$OWN and their records
# appended to the catalogue ($WORK/base/$CATALOGUE); the pool benchmarks' own
# samples.
own_samples() {
  mkdir -p "$WORK/base/$OWN"
  python3 - "$1" "$WORK/base/$OWN" >>"$WORK/base/$CATALOGUE" <<'EOF'
import struct, sys
count, folder = int(sys.argv[1]), sys.argv[2]
# Mono 8-bit at 44.1 kHz: a bar and a half is 113400 frames; the data is
# left sparse, only its header matters here.
frames = 113400
header = b"RIFF" + struct.pack("<I", frames + 36) + b"WAVEfmt " + struct.pack("<IHHIIHH", 16, 1, 1, 44100, 44100, 1, 8)
header += b"data" + struct.pack("<I", frames)
out = []
for i in range(count):
    name = "Own %06d" % i
    with open("%s/%s.wav" % (folder, name), "wb") as f:
        f.write(header)
        f.truncate(len(header) + frames)
    out.append('%d\r\n99\r\n"%s"\r\n0\r\n0\r\n"%s"\r\n""\r\n2\r\n12\r\n"C:\\Quelbo\\WEBWAVES\\Own\\%s.wav"\r\n0\r\n""\r\n'
               % (100000 + i, name, name, name))
sys.stdout.write("".join(out))
EOF
}

# busy_loops N CORES: N busy loops on CORES (a busy machine), the X server
# (XVFB_PID) pinned there too; each loop's process is added to LOOPS, which
# the caller stops.
busy_loops() {
  taskset -cp "$2" "$XVFB_PID" >/dev/null
  for _ in $(seq "$1"); do
    taskset -c "$2" bash -c 'while :; do :; done' &
    LOOPS+=($!)
  done
}
