#!/bin/sh
# Fails when a file under src/ includes a header of a library that comes
# later in the layer order than its own. The order is the order of the
# quelbo_library lines in CMakeLists.txt, so it cannot drift from the build.
# A program library may include any library listed before it, and those it
# links; a platform library (plat_*) only platform libraries listed before it,
# and those it links. Whatever the layer order allows, only the engine proxy
# (src/engine) and the platform may include the audio engine stand-in
# (src/platform/audioengine and its sub-folders): everything else reaches it
# through the proxy. No two libraries may include each other, even where each
# links the other (the feature folders, say, each their own library).
# Nor may program code reach a feature controller by its class
# (`find<qb_…>()`): it reaches a feature through the view that one publishes.
# The main module (src/app) includes no feature header but in its feature
# table (src/app/FeatureTable.cpp), which is where it learns the features.
# A feature writes a file only through the platform's files layer
# (plat::files: writeAll, FileWriter, copyFile, placeFile, renameFile) or the
# engine: never by a stream, the C library (a rename too), a system call,
# std::filesystem, libsndfile or libav's own file opening, whose
# failed writes would pass unseen and whose half-written files would stand
# in place of the person's own.
# Nor may a feature cast away a result the compiler makes it look at (a
# function marked [[nodiscard]], or one returning a type so marked: a file
# that could not be read, written, converted or put in place) by `(void)`,
# `static_cast<void>` or `std::ignore =`: it tells the person, or the layer
# below says why that failure may pass.
# A feature does its buttons' work by calling its own members and shows a
# press with the skin's ShowButtonPushed or a silent state setter: it never
# presses a button through the skin (PushButton) nor sets one that sends its
# command (SetButtonStateAndSend, or a SetButtonState of another object),
# which would hide who calls whom. Nor do the views the features publish
# (src/control), the scenes (src/skin/scenes) or the main module (src/app):
# they call the member of the feature that does the button's work.
# Usage: check_layers.sh [ROOT]   (ROOT holds CMakeLists.txt and src/)
set -eu
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cmake="$root/CMakeLists.txt"
[ -f "$cmake" ] || { echo "check_layers: no $cmake" >&2; exit 2; }
[ -d "$root/src" ] || { echo "check_layers: no $root/src" >&2; exit 2; }

cd "$root"
# The functions whose result may not be dropped: those marked [[nodiscard]],
# and those returning a type so marked, by their last name.
sources() { find src -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort; }
keptTypes=$(sources | xargs awk '
  match($0, /(struct|class)[ \t]+\[\[nodiscard[^]]*\]\][ \t]+[A-Za-z_][A-Za-z0-9_]*/) {
    t = substr($0, RSTART, RLENGTH); sub(/.*[ \t]/, "", t); print t
  }' | LC_ALL=C sort -u | tr '\n' ' ')
keptCalls=$(sources | xargs awk -v types="$keptTypes" '
  BEGIN { n = split(types, t, " "); for (i = 1; i <= n; i++) kept[t[i]] = 1 }
  function nameBefore(text) { sub(/[ \t]*\(.*/, "", text); sub(/.*[^A-Za-z0-9_~]/, "", text); return text }
  /\[\[nodiscard[^]]*\]\]/ && !/(struct|class)[ \t]+\[\[nodiscard/ {
    text = $0; sub(/.*\[\[nodiscard[^]]*\]\]/, "", text)
    if (text ~ /\(/) print nameBefore(text)
    next
  }
  /^[ \t]*((static|virtual|inline|constexpr)[ \t]+)*([A-Za-z_][A-Za-z0-9_]*::)*[A-Za-z_][A-Za-z0-9_]*[ \t]+([A-Za-z_][A-Za-z0-9_]*::)*[A-Za-z_][A-Za-z0-9_]*[ \t]*\(/ {
    text = $0; sub(/^[ \t]*((static|virtual|inline|constexpr)[ \t]+)*/, "", text)
    type = text; sub(/[ \t].*/, "", type); sub(/.*::/, "", type)
    if (type in kept) print nameBefore(text)
  }' | LC_ALL=C sort -u | tr '\n' ' ')

sources | xargs awk -v keptCalls="$keptCalls" '
  BEGIN { keptCount = split(keptCalls, keptCall, " ") }
  # ---- the libraries, in order, from the quelbo_library calls
  FILENAME == "CMakeLists.txt" {
    if (!inCall && $0 ~ /^[ \t]*quelbo_library[ \t]*\(/) { inCall = 1; call = "" }
    if (inCall) {
      line = $0; sub(/#.*/, "", line); call = call " " line
      if (line ~ /\)/) { inCall = 0; addLibrary(call) }
    }
    next
  }
  function addLibrary(text,    n, f, i) {
    sub(/^[ \t]*quelbo_library[ \t]*\(/, "", text); sub(/\).*/, "", text)
    n = split(text, f, /[ \t]+/)
    i = 1; while (i <= n && f[i] == "") i++
    name = f[i]; dir = f[i + 1]
    sub(/^src\//, "", dir); sub(/\/$/, "", dir)
    count++; libName[count] = name; libDir[count] = dir; rank[name] = count
    for (i = i + 2; i <= n; i++) if (f[i] != "") links[name, f[i]] = 1
  }
  # The library whose folder holds the path (the longest folder that does).
  function libraryOf(path,    i, best, bestLen) {
    best = ""; bestLen = 0
    for (i = 1; i <= count; i++)
      if (index(path, libDir[i] "/") == 1 && length(libDir[i]) > bestLen) { best = libName[i]; bestLen = length(libDir[i]) }
    return best
  }
  function allowed(from, to) {
    if (from == to || (from, to) in links) return 1
    if (rank[to] > rank[from]) return 0
    return from !~ /^plat_/ || to ~ /^plat_/
  }
  # ---- the includes of every source file
  FNR == 1 { sub(/^src\//, "", FILENAME); own = libraryOf(FILENAME) }
  /find<[ \t]*q[bB]_/ {
    printf "src/%s:%d: reaches a feature by its class: reach it through the view it publishes\n", FILENAME, FNR
    bad++
  }
  FILENAME ~ /^features\// && /ofstream|std::fstream[^a-zA-Z_]|FILE[ \t]*\*|[^a-zA-Z_.>](fopen|freopen|fdopen|fwrite|fputs|fprintf|creat|ftruncate|truncate|rename|renameat|renameat2|link|linkat|sendfile|copy_file_range|sf_open|sf_open_fd|sf_open_virtual|avio_open|avio_open2)[ \t]*\(|(^|[^a-zA-Z0-9_])::(write|pwrite|writev)[ \t]*\(|O_(WRONLY|RDWR|CREAT)|(filesystem|fs)::(copy|copy_file|rename|resize_file|create_symlink|create_hard_link)[ \t]*\(/ {
    printf "src/%s:%d: writes a file past the files layer: write it with plat::files (writeAll, FileWriter)\n", FILENAME, FNR
    bad++
  }
  FILENAME ~ /^features\// && /\(void\)|static_cast[ \t]*<[ \t]*void[ \t]*>|std::ignore[ \t]*=/ {
    for (i = 1; i <= keptCount; i++)
      if (match($0, "(\\(void\\)|static_cast[ \t]*<[ \t]*void[ \t]*>|std::ignore[ \t]*=).*(^|[^A-Za-z0-9_])" keptCall[i] "[ \t]*\\(")) {
        printf "src/%s:%d: casts away what %s() answers: tell the person, or say in the layer below why it may pass\n", FILENAME, FNR, keptCall[i]
        bad++
        break
      }
  }
  FILENAME ~ /^(features|control|skin\/scenes|app)\// && /[^a-zA-Z_]PushButton[ \t]*\(/ {
    printf "src/%s:%d: presses a button through the skin: call the member that does its work (ShowButtonPushed shows the press)\n", FILENAME, FNR
    bad++
  }
  FILENAME ~ /^(features|control|skin\/scenes|app)\// && /[^a-zA-Z_]SetButtonState(AndSend)?[ \t]*\(/ {
    printf "src/%s:%d: sets a button that sends its command: set it with SetButtonStateSilent and call the member that does its work\n", FILENAME, FNR
    bad++
  }
  /^[ \t]*#[ \t]*include[ \t]*"platform\/audioengine\// && FILENAME !~ /^(engine|platform)\// {
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    printf "src/%s:%d: includes %s: only the engine proxy (src/engine) calls the audio engine\n", FILENAME, FNR, target
    bad++
    next
  }
  /^[ \t]*#[ \t]*include[ \t]*"features\// && FILENAME ~ /^app\// && FILENAME != "app/FeatureTable.cpp" {
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    printf "src/%s:%d: includes %s: the main module reaches the features through its feature table\n", FILENAME, FNR, target
    bad++
    next
  }
  own != "" && /^[ \t]*#[ \t]*include[ \t]*"/ {
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    to = libraryOf(target)
    if (to != "" && to != own && !((own, to) in uses)) uses[own, to] = "src/" FILENAME ":" FNR
    if (to != "" && !allowed(own, to)) {
      why = rank[to] > rank[own] ? to " comes after " own " in the layer order (CMakeLists.txt)" \
                                         : "the platform library " own " neither links nor precedes " to
      printf "src/%s:%d: includes %s: %s\n", FILENAME, FNR, target, why
      bad++
    }
  }
  # Two libraries that include each other are one piece in two folders,
  # whatever their links allow: each such pair once, with an include each way.
  END {
    for (pair in uses) {
      split(pair, p, SUBSEP)
      if (p[1] < p[2] && (p[2], p[1]) in uses) {
        printf "%s: %s and %s include each other (%s includes %s at %s)\n", uses[pair], p[1], p[2], p[2], p[1], uses[p[2], p[1]]
        bad++
      }
    }
    exit bad > 0
  }
' CMakeLists.txt && exit 0
echo "check_layers: includes or lookups break the layering (see above)" >&2
exit 1
