#!/usr/bin/env bash
# The passes of the main loop that answer a person's gestures, in real time:
# each build given runs under Xvfb (1024x768) on a copy of its demo
# installation with COUNT own samples in the pool (default 3000), and goes
# through the gestures below: a 10-minute WAV dropped on the tracks twice,
# "Recording" and the pool opened and left twice, every scene's button, Play
# and Stop. A marker screenshot before each gesture (its own pass is left
# out) tells the gestures apart. For each gesture it prints:
#   longest_ms  the longest pass after the gesture's input that kept the
#               screen waiting 100 ms or more (the program's screen_waited
#               figure; "<100" when none did);
#   pass_cpu    the interface thread's processor time in that pass;
#   cpu_ms      the interface thread's processor time from the gesture's
#               input to the next marker (sampled from /proc every 2 ms).
# With LOAD=n, n busy loops share the program's cores meanwhile; CORES
# (default all) pins the program, the X server and the loops.
# Usage: [LOAD=n] [CORES=list] [COUNT=n] bench/gesture_passes_bench.sh [BUILD_DIR...]
# BUILD_DIR (default build-bench) is best built without the sanitizers (see
# bench/startup_bench.sh).
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=bench/catalogue_records.sh
. "$ROOT_DIR/bench/catalogue_records.sh"
# shellcheck source=bench/wave.sh
. "$ROOT_DIR/bench/wave.sh"
BUILDS=("$@")
((${#BUILDS[@]})) || BUILDS=("$ROOT_DIR/build-bench")
LOAD="${LOAD:-0}"
CORES="${CORES:-0-$(($(nproc) - 1))}"
COUNT="${COUNT:-3000}"
WORK="$(mktemp -d)"
XVFB_PID=""
LOOPS=()
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; for p in "${LOOPS[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$WORK"' EXIT
CATALOGUE="c/Quelbo/Morvel4/QSB/Morvel40.inf"
OWN="c/Quelbo/WEBWAVES/Own"

WAV="$WORK/long 10.wav"
write_wave 600 "$WAV"
# Screen points at 1024x768: the scene buttons, the tracks, Play and Stop.
cat >"$WORK/gestures" <<EOF
= drop a long WAV on the tracks
drop 500 300 $WAV
wait 3000
= drop it again
drop 600 330 $WAV
wait 3000
= Recording
click 328 104
wait 1500
= Arranger
click 52 104
wait 1200
= Recording again
click 328 104
wait 1500
= Arranger again
click 52 104
wait 1200
= pool opened
click 972 104
wait 2000
= pool left
click 972 104
wait 1200
= pool opened again
click 972 104
wait 2000
= pool left again
click 972 104
wait 1200
= Mixer
click 144 104
wait 1200
= FX Studio
click 236 104
wait 1200
= 3D Studio
click 420 104
wait 1500
= Voice
click 512 104
wait 1200
= Hyper
click 604 104
wait 1200
= Bass
click 696 104
wait 1200
= Groove
click 788 104
wait 1200
= Noise
click 880 104
wait 1200
= Arranger at last
click 52 104
wait 1200
= Play
click 195 687
wait 1500
= Stop
click 271 687
wait 1200
EOF

# base BUILD: the build's demo installation with COUNT own samples.
base() {
  rm -rf "$WORK/base" && cp -a "$1/demo-root" "$WORK/base"
  own_samples "$COUNT"
}

start_xvfb
busy_loops "$LOAD" "$CORES"
echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg); $LOAD busy loops on cores $CORES"
for build in "${BUILDS[@]}"; do
  build="$(cd "$build" && pwd)"
  echo "== $build"
  base "$build"
  taskset -c "$CORES" python3 - "$build/quelbo" "$WORK/base" "$WORK/gestures" "$WORK/run" <<'EOF'
import bisect, os, shutil, subprocess, sys, time
program, base, gestures, out = sys.argv[1:5]
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)
shutil.copytree(base, out + "/root", symlinks=True)
names, lines = [], ["wait 3000"]
for raw in open(gestures).read().splitlines():
    if raw.startswith("= "):
        names.append(raw[2:])
        lines += ["wait 600", "screenshot g%02d.png" % len(names), "wait 900"]
    elif raw.strip():
        lines.append(raw)
lines += ["wait 1500", "screenshot g%02d.png" % (len(names) + 1), "wait 300"]
open(out + "/script", "w").write("\n".join(lines) + "\n")
env = dict(os.environ, QUELBO_BACKEND="sdl", SDL_AUDIODRIVER="dummy", QUELBO_INPUT=out + "/script",
           QUELBO_ROOT=out + "/root", QUELBO_STARTUP_FIGURES=out + "/figures")
p = subprocess.Popen([program], env=env, cwd=out, stdout=subprocess.DEVNULL, stderr=open(out + "/stderr", "w"))
stat = open("/proc/%d/stat" % p.pid).read()
# The program's since_start_ms counts from the start time /proc gives, on the boot-time clock.
start = int(stat[stat.rfind(")") + 2:].split()[19]) / os.sysconf("SC_CLK_TCK")
offset = time.time() - time.clock_gettime(time.CLOCK_BOOTTIME)
samples = []
while p.poll() is None:
    try:
        with open("/proc/%d/task/%d/schedstat" % (p.pid, p.pid)) as f:
            samples.append((time.clock_gettime(time.CLOCK_BOOTTIME), int(f.read().split()[0])))
    except OSError:
        break
    time.sleep(0.002)
p.wait()

def cpu_at(t):
    i = bisect.bisect_left(samples, (t, -1))
    if i <= 0 or i >= len(samples):
        return samples[min(max(i, 0), len(samples) - 1)][1]
    (t0, c0), (t1, c1) = samples[i - 1], samples[i]
    return c0 + (c1 - c0) * (t - t0) / (t1 - t0)

events = []  # (end on the boot-time clock, figure, ms)
for line in open(out + "/figures") if os.path.exists(out + "/figures") else []:
    w = line.split()
    if w and w[0] in ("screen_waited", "input_answered") and "since_start_ms" in w:
        events.append((start + int(w[w.index("since_start_ms") + 1]) / 1000, w[0], int(w[2])))
marks = []
for i in range(1, len(names) + 2):
    shot = out + "/g%02d.png" % i
    marks.append(os.path.getmtime(shot) - offset if os.path.exists(shot) else None)
print("%-32s %10s %8s %7s" % ("gesture", "longest_ms", "pass_cpu", "cpu_ms"))
for i, name in enumerate(names):
    a, b = marks[i], marks[i + 1]
    if a is None or b is None:
        print("%-32s not reached" % name)
        continue
    answered = [(t, ms) for t, k, ms in events if k == "input_answered" and a + 0.05 < t <= b]
    # The gesture's input: the first pass that took input after the marker, else the marker's wait.
    g = min(t - ms / 1000 for t, ms in answered) if answered else a + 0.9
    # Passes that ended after it: the one that took it (which began before it) and those after.
    waited = [(t, ms) for t, k, ms in events if k == "screen_waited" and g < t <= b]
    longest = max(waited, key=lambda e: e[1]) if waited else None
    pass_cpu = (cpu_at(longest[0]) - cpu_at(longest[0] - longest[1] / 1000)) / 1e6 if longest else 0
    print("%-32s %10s %8.0f %7.0f" % (name, longest[1] if longest else "<100", pass_cpu,
                                     (cpu_at(b - 0.6) - cpu_at(g - 0.005)) / 1e6))
# The watchdog's lines name every pass over its limit, the markers' screenshots included.
for line in open(out + "/stderr"):
    if "was held" in line:
        print("  " + line.rstrip())
EOF
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
