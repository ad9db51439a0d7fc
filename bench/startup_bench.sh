#!/usr/bin/env bash
# Start-up of the real program as a person sees it: the program on the SDL
# backend under Xvfb (1024x768), on a copy of the demo installation with its
# start song, timed from the X server's screen by startup_probe. One start
# first warms the installation (record caches, graphics block, the file
# system's cache) and a second records the settled main scene; then RUNS
# starts are timed and the medians printed, with the peak memory of the
# first start, which built the graphics block from the picture files.
# Each timed start also reports, from the program's own clock, the pauses it
# makes on purpose before its main content (QUELBO_STARTUP_FIGURES), the time
# to the main content less those pauses ("everything else"; the process's CPU
# time up to then beside it), the same by stage of the start, its peak
# resident memory and what it holds by owner.
# When LMMS is installed (`lmms` on the PATH) it is started the same way in
# every round, after the program, with a fresh settings folder and its silent
# drivers, and its time to the main window and peak memory are printed beside
# the program's.
# Usage: bench/startup_bench.sh [BUILD_DIR] [RUNS] [BEFORE_DIR]
# BEFORE_DIR, a build folder of the program as it was before a change (its
# quelbo and demo-root), is started the same way in every round, right after
# the program, on an installation of its own, and its medians are printed
# beside the program's: both see the same X server and the same load.
# BUILD_DIR (default build-bench) is configured with -DQUELBO_BENCH=ON, best
# without the sanitizers: cmake -S . -B build-bench -G Ninja
#   -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELBO_TESTS=OFF -DQUELBO_BENCH=ON
set -uo pipefail
ROOT_DIR="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT_DIR/build-bench}" && pwd)"
RUNS="${2:-5}"
BEFORE=""
if [ -n "${3:-}" ]; then BEFORE="$(cd "$3" && pwd)" || exit 1; fi
QUELBO="$BUILD/quelbo"
PROBE="$BUILD/bench/startup_probe"
for f in "$QUELBO" "$PROBE" "$BUILD/demo-root/c"; do
  [ -e "$f" ] || { echo "missing $f: build $BUILD with -DQUELBO_BENCH=ON" >&2; exit 1; }
done
if [ -n "$BEFORE" ]; then
  for f in "$BEFORE/quelbo" "$BEFORE/demo-root/c"; do
    [ -e "$f" ] || { echo "missing $f in the build before" >&2; exit 1; }
  done
fi
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }

WORK="$(mktemp -d)"
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number when ready. A
# white root lets a window that is still black count as shown.
Xvfb -displayfd 3 -wr -screen 0 1024x768x24 -fbdir "$WORK" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do
  [ -s "$WORK/display" ] && break
  sleep 0.1
done
[ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$WORK/display")"

# Times kept as the files were built, so the record caches stay as fresh as their XML.
mkdir "$WORK/root" && cp -a "$BUILD/demo-root/." "$WORK/root/"
# probe MODE [REFERENCE PROGRAM ROOT LOG]: the program by default.
probe() {
  local log="${5:-$WORK/program.log}"
  env -u QUELBO_INPUT -u QUELBO_SCREEN QUELBO_BACKEND=sdl QUELBO_ROOT="${4:-$WORK/root}" ASAN_OPTIONS=detect_leaks=0 \
    "$PROBE" "$WORK/Xvfb_screen0" "$1" "${2:-$WORK/main-scene}" -- "${3:-$QUELBO}" 2>>"$log" >>"$log"
}
probe_before() {
  probe "$1" "$2" "$BEFORE/quelbo" "$WORK/root-before" "$WORK/before.log"
}

# The very first start, on the installation without its graphics block,
# builds the block from the picture files and the caches behind a still
# black screen, which on a busy machine can look settled; its peak memory is
# kept, and the main scene is recorded from a second, warmed start.
find "$WORK/root" -ipath '*grafike/data[0-9][0-9].bin' -delete
QUELBO_STARTUP_FIGURES="$WORK/first-figures" probe record
[ -n "$(find "$WORK/root" -ipath '*grafike/data00.bin')" ] || { echo "the first start built no graphics block" >&2; exit 1; }
probe record
tail -n1 "$WORK/program.log" | grep -q '^first_frame' || { echo "the warming start failed:" >&2; cat "$WORK/program.log" >&2; exit 1; }
if [ -n "$BEFORE" ]; then
  # Warmed as the program was; it is timed against the program's main scene.
  mkdir "$WORK/root-before" && cp -a "$BEFORE/demo-root/." "$WORK/root-before/"
  find "$WORK/root-before" -ipath '*grafike/data[0-9][0-9].bin' -delete
  probe_before record "$WORK/main-scene-before"
  probe_before record "$WORK/main-scene-before"
  tail -n1 "$WORK/before.log" | grep -q '^first_frame' || { echo "the build before failed to start:" >&2; cat "$WORK/before.log" >&2; exit 1; }
fi

LMMS="$(command -v lmms || true)"
LMMS_ARGS=()
[ "$(id -u)" = 0 ] && LMMS_ARGS=(--allowroot)
lmms_probe() {
  HOME="$WORK/lmms-home" "$PROBE" "$WORK/Xvfb_screen0" "$1" "$WORK/lmms-scene" -- "$LMMS" "${LMMS_ARGS[@]}" \
    2>>"$WORK/lmms.log" >>"$WORK/lmms.log"
}
if [ -n "$LMMS" ]; then
  # Its working folder there and its silent drivers chosen, so that it asks nothing.
  mkdir -p "$WORK/lmms-home/Documents/lmms"
  cat >"$WORK/lmms-home/.lmmsrc.xml" <<EOF
<?xml version="1.0"?>
<!DOCTYPE lmms-config-file>
<lmms version="1.2.2">
  <app configured="1" openlastproject="0" language="en"/>
  <mixer audiodev="Dummy (no sound output)" mididev="Dummy MIDI Driver" framesperaudiobuffer="256" hqaudio="0"/>
  <paths workingdir="$WORK/lmms-home/Documents/lmms/"/>
</lmms>
EOF
  lmms_probe record
  tail -n1 "$WORK/lmms.log" | grep -q '^first_frame' || { echo "LMMS's warming start failed; it is left out" >&2; LMMS=""; }
fi

value() {  # the value after the name $1 in the line $2
  echo "$2" | awk -v n="$1" '{for (i = 1; i < NF; i++) if ($i == n) {print $(i + 1); exit}}'
}

# measure RUN NAME LOG TIMES STAGES: the start just made, whose probe wrote
# its last line to LOG and whose figures are in $WORK/figures.
measure() {
  local run="$1" name="$2" line figures shown spent requested cpu rest
  line="$(tail -n1 "$3")"
  figures="$(grep '^main_content' "$WORK/figures" | tail -n1)"
  shown="$(value main_scene "$line")"
  spent="$(value pause_spent_ms "$figures")"
  requested="$(value pause_requested_ms "$figures")"
  cpu="$(value cpu_ms "$figures")"
  rest=-1
  [ -n "$spent" ] && [ "${shown:--1}" -ge 0 ] && rest=$((shown - spent))
  line="$line pauses ${spent:--1} requested ${requested:--1} else $rest cpu ${cpu:--1}"
  echo "$name $run: $line"
  echo "$line" >>"$4"
  # The start's stages from its own clock: each line's time, pauses and CPU
  # time since the moment before it.
  awk -v run="$run" '{
    for (i = 2; i < NF; i += 2) v[$i] = $(i + 1)
    if ($1 == "end") exit
    t = v["since_start_ms"]; p = v["pause_spent_ms"]; c = v["cpu_ms"]
    print run, $1, t - pt, p - pp, (t - pt) - (p - pp), c - pc
    pt = t; pp = p; pc = c
  }' "$WORK/figures" >>"$5"
  echo "  held at the main content: $(echo "$figures" | cut -d" " -f12-)"
  echo "  held at the end:          $(grep '^end' "$WORK/figures" | tail -n1 | cut -d" " -f12-)"
}

: >"$WORK/times"
: >"$WORK/stages"
: >"$WORK/before-times"
: >"$WORK/before-stages"
: >"$WORK/lmms-times"
for run in $(seq "$RUNS"); do
  : >"$WORK/figures"
  QUELBO_STARTUP_FIGURES="$WORK/figures" probe measure
  measure "$run" run "$WORK/program.log" "$WORK/times" "$WORK/stages"
  if [ -n "$BEFORE" ]; then
    : >"$WORK/figures"
    QUELBO_STARTUP_FIGURES="$WORK/figures" probe_before measure "$WORK/main-scene"
    measure "$run" before "$WORK/before.log" "$WORK/before-times" "$WORK/before-stages"
  fi
  if [ -n "$LMMS" ]; then
    lmms_probe measure
    echo "  LMMS: $(tail -n1 "$WORK/lmms.log")"
    tail -n1 "$WORK/lmms.log" >>"$WORK/lmms-times"
  fi
done

median() {  # the median of the values after the name $1 in the file $2
  awk -v n="$1" '{for (i = 1; i < NF; i++) if ($i == n) print $(i + 1)}' "$2" | sort -n |
    awk '{v[NR]=$1} END {if (NR) print (NR % 2 ? v[(NR+1)/2] : int((v[NR/2]+v[NR/2+1])/2)); else print "-"}'
}
mib() { [ "$1" = "-" ] && echo "-" || echo $(($1 / 1024)); }
# summary TIMES: the medians of a build's starts.
summary() {
  local T="$1"
  echo "median of $RUNS: first frame $(median first_frame "$T") ms, preloader $(median preloader "$T") ms, first picture $(median first_picture "$T") ms, main scene shown $(median scene_shown "$T") ms, main scene $(median main_scene "$T") ms"
  echo "  pauses $(median pauses "$T") ms (requested $(median requested "$T") ms), everything else $(median else "$T") ms (of it CPU time $(median cpu "$T") ms), peak RSS $(mib "$(median peak_rss_kib "$T")") MiB"
}
# stage_medians STAGES STAGE: time, pauses, everything else and CPU time.
stage_medians() {
  awk -v s="$2" '$2 == s {print "wall", $3, "pauses", $4, "else", $5, "cpu", $6}' "$1" >"$WORK/stage"
  printf '%5s %5s %5s %5s' "$(median wall "$WORK/stage")" "$(median pauses "$WORK/stage")" \
    "$(median else "$WORK/stage")" "$(median cpu "$WORK/stage")"
}
summary "$WORK/times"
if [ -n "$BEFORE" ]; then
  echo "the build before ($BEFORE), in the same rounds:"
  summary "$WORK/before-times"
fi
echo "  by stage (medians, ms: time, of it pauses, everything else, CPU time; the last one up to the program's own main content${BEFORE:+; the build before beside it}):"
for stage in $(awk '$1 == 1 {print $2}' "$WORK/stages"); do
  printf '    %-17s %s' "$stage" "$(stage_medians "$WORK/stages" "$stage")"
  [ -n "$BEFORE" ] && printf '   before %s' "$(stage_medians "$WORK/before-stages" "$stage")"
  echo
done
first_peak="$(value peak_rss_kib "$(tail -n1 "$WORK/first-figures" 2>/dev/null)")"
echo "  first start on a fresh installation (the graphics block built): peak RSS $(mib "${first_peak:--}") MiB"
if [ -n "$LMMS" ]; then
  L="$WORK/lmms-times"
  echo "LMMS median of $RUNS: first frame $(median first_frame "$L") ms, main window $(median main_scene "$L") ms, peak RSS $(mib "$(median peak_rss_kib "$L")") MiB"
fi
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
