#!/bin/sh
# The layer check on a small tree of its own: each case plants one include
# and expects the check to pass (0) or to fail (1).
set -u
check="${1:?usage: check_layers_test.sh CHECK_SCRIPT}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

makeTree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/src/platform/a" "$work/tree/src/platform/b" "$work/tree/src/platform/c" \
           "$work/tree/src/platform/late" "$work/tree/src/platform/audioengine/song" "$work/tree/src/engine" \
           "$work/tree/src/low" "$work/tree/src/high/sub" "$work/tree/src/features/a/sub" "$work/tree/src/features/b" \
           "$work/tree/src/app" "$work/tree/src/control" "$work/tree/src/skin/scenes"
  cat > "$work/tree/CMakeLists.txt" <<'CMAKE'
quelbo_library(plat_a    src/platform/a)
quelbo_library(plat_audioengine src/platform/audioengine)
quelbo_library(plat_b    src/platform/b    plat_a)
quelbo_library(low       src/low           plat_a)
quelbo_library(plat_c    src/platform/c    plat_a
                                           plat_late)  # links a platform library listed later
quelbo_library(engine    src/engine        plat_audioengine)
quelbo_library(high      src/high          low)
quelbo_library(plat_late src/platform/late)
quelbo_library(feat_a    src/features/a    low feat_b)  # two features that link each other
quelbo_library(feat_b    src/features/b    low feat_a)
quelbo_library(app       src/app           high feat_a feat_b)
CMAKE
  for f in platform/a/A.h platform/b/B.h platform/c/C.h platform/late/T.h platform/audioengine/E.h platform/audioengine/song/S.h \
           engine/P.cpp low/L.h low/L.cpp high/H.h high/sub/Deep.h features/a/A.h features/a/sub/S.cpp \
           features/b/B.h features/b/B.cpp app/FeatureTable.cpp app/Startup.cpp main.cpp; do
    echo '#pragma once' > "$work/tree/src/$f"
  done
  echo '#include "low/L.h"' >> "$work/tree/src/high/H.h"
  cat >> "$work/tree/src/platform/a/A.h" <<'HEADER'
[[nodiscard]] bool writeAll(std::string_view winPath, std::string_view bytes);
class FileWriter {
 public:
  [[nodiscard]] static std::unique_ptr<FileWriter> create(std::string_view winPath);
  [[nodiscard]] bool commit();
};
struct [[nodiscard]] TakeSaved { bool written = false; };
TakeSaved keepTake(std::string_view path);
bool refreshList();
HEADER
  echo '#include "features/a/A.h"' >> "$work/tree/src/features/b/B.cpp"
}

failures=0
# file under src/ | line planted | expected exit code | case
while IFS='|' read -r file line expected name; do
  makeTree
  [ -n "$file" ] && printf '%s\n' "$line" >> "$work/tree/src/$file"
  sh "$check" "$work/tree" > "$work/out" 2>&1
  got=$?
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $name: exit $got, expected $expected"; cat "$work/out"; failures=$((failures + 1))
  fi
done <<'CASES'
||0|a clean tree passes
low/L.cpp|#include "high/H.h"|1|a program library including a later one
low/L.h|#  include "high/H.h"|1|spaces inside the directive
high/sub/Deep.h|#include "low/L.h"|0|a sub-folder belongs to its library
platform/a/A.h|#include "platform/b/B.h"|1|a platform library including a later platform library
platform/b/B.h|#include "platform/a/A.h"|0|a platform library including an earlier one it links
platform/c/C.h|#include "low/L.h"|1|a platform library including program code listed before it
platform/c/C.h|#include "platform/late/T.h"|0|a later platform library it links (its link list spans two lines)
low/L.h|#include <vector>|0|system headers are not checked
low/L.h|#include "unknown/U.h"|0|a folder of no library is not checked
main.cpp|#include "high/H.h"|0|the program entry belongs to no library
engine/P.cpp|#include "platform/audioengine/E.h"|0|the engine proxy calls the audio engine
platform/c/C.h|#include "platform/audioengine/E.h"|0|a platform library calls the audio engine
high/sub/Deep.h|#include "platform/audioengine/E.h"|1|program code calls the audio engine past the proxy, though it comes later
main.cpp|#  include "platform/audioengine/E.h"|1|the program entry calls the audio engine past the proxy
engine/P.cpp|#include "platform/audioengine/song/S.h"|0|the engine proxy reaches into a sub-folder of the audio engine
platform/audioengine/song/S.h|#include "platform/audioengine/E.h"|0|a sub-folder of the audio engine belongs to its library
low/L.cpp|#include "platform/audioengine/song/S.h"|1|program code reaches into a sub-folder of the audio engine
features/a/A.h|#include "features/b/B.h"|1|two features that include each other, though each links the other
features/a/sub/S.cpp|#include "features/b/B.h"|1|a sub-folder of a feature including a feature that includes it
features/b/B.h|#include "features/a/A.h"|0|a second include the same way
features/b/B.cpp|  if (auto* pads = app_.features.find<qb_DrumPads>()) pads->SetDrumPads();|1|a feature reaching another by its class
high/H.h|  auto* voice = features.find< qB_VoiceGenerator>();|1|program code reaching a feature by its class, either spelling
features/b/B.cpp|  if (auto* pads = app_.features.published<DrumPadsView>()) pads->SetDrumPads();|0|a feature reaching another through its view
app/FeatureTable.cpp|#include "features/a/A.h"|0|the feature table includes a feature
app/Startup.cpp|#include "features/a/A.h"|1|the main module includes a feature past its table
app/Startup.cpp|#include "high/H.h"|0|the main module includes a library below it
features/b/B.cpp|  std::ofstream out(path, std::ios::binary);|1|a feature writing a file by a stream
features/a/sub/S.cpp|  FILE* f = fopen(path.c_str(), "wb");|1|a feature writing a file by the C library
features/b/B.cpp|  const int fd = ::open(host.c_str(), O_WRONLY, 0644);|1|a feature writing a file by a system call
features/b/B.cpp|  std::filesystem::rename(temp, target);|1|a feature renaming a file over another past the files layer
features/b/B.cpp|  fs::copy_file(from, to);|1|a feature copying a file past the files layer
features/b/B.cpp|  SNDFILE* sf = sf_open(path, SFM_WRITE, &info);|1|a feature writing a wave past the files layer
features/b/B.cpp|  if (std::rename(temp.c_str(), target.c_str()) != 0) return false;|1|a feature renaming by the C library
features/b/B.cpp|  ::rename(temp.c_str(), target.c_str());|1|a feature renaming by a system call
features/b/B.cpp|  ::write(fd, bytes.data(), bytes.size());|1|a feature writing to a descriptor it was handed
features/b/B.cpp|  std::filesystem::copy(from, to, std::filesystem::copy_options::overwrite_existing);|1|a feature copying a folder past the files layer
features/b/B.cpp|  avio_open(&pb, host.c_str(), AVIO_FLAG_WRITE);|1|a feature writing a video past the files layer
features/b/B.cpp|  if (!plat::files::placeFile(joined, finalPath)) tellFailure();|0|a feature putting a working file in place through the files layer
features/b/B.cpp|  out->write(bytes);|0|a feature writing through the files layer's writer
features/b/B.cpp|  return catalogue::write(header, table, put);|0|a function of a feature's own called write
features/b/B.cpp|  plat::files::writeAll(path, bytes);|0|a feature writing through the files layer
features/b/B.cpp|  if (!plat::files::renameFile(take, savePath)) tellFailure();|0|a feature renaming through the files layer
high/H.h|  std::ofstream out(path);|0|below the features a stream is the platform's own business
features/b/B.cpp|  std::ifstream in(file, std::ios::binary);|0|a feature reading a file by a stream
features/b/B.cpp|  (void)plat::files::writeAll(path, bytes);|1|a feature casting away a failed write
features/a/sub/S.cpp|  static_cast<void>(out->commit());|1|a feature casting away a failed rename over the target, by a cast
features/b/B.cpp|  std::ignore = FileWriter::create(path);|1|a feature casting away a writer it could not have
features/b/B.cpp|  (void) keepTake(savePath);|1|a feature casting away a result whose type must be looked at
features/b/B.cpp|  (void)listIndex, (void)comboIndex;|0|a feature naming a parameter it does not use
features/b/B.cpp|  (void)refreshList();|0|a feature casting away a result that may pass
features/b/B.cpp|  if (!plat::files::writeAll(path, bytes)) tellFailure(path);|0|a feature telling a failed write
low/L.cpp|  (void)writeAll(path, bytes);  // a lost log line is no loss|0|below the features the layer says why a failure may pass
features/b/B.cpp|  if (playing) guarded([&] { facade().PushButton(STOP_I); });|1|a feature pressing a button through the skin
features/a/sub/S.cpp|  skin.PushButton (COPY_I);|1|a feature pressing a button, spaced
features/b/B.cpp|  guarded([&] { facade().ShowButtonPushed(STOP_I); });|0|a feature showing a press it does itself
high/H.h|  skinEngine().PushButton(message.BUTTON1_I);|0|a library of no feature's views presses as it likes
control/V.h|    if (playing) steps.push_back(skin.PushButton(STOP_I));|1|a feature's published view pressing its button
skin/scenes/Leave.cpp|  auto push = [&](int32_t button) { guarded([&] { skin.PushButton(button); }); };|1|the scenes pressing a feature's button
app/Startup.cpp|  guarded([&] { skinEngine().PushButton(arranger->MAIN_I); });|1|the main module pressing a feature's button
app/Startup.cpp|  guarded([&] { arranger->showSceneOf(arranger->MAIN_I); });|0|the main module calling the feature's member
features/b/B.cpp|  guarded([&] { facade().SetButtonStateAndSend(arranger.STOP_I, "passive", true); });|1|a feature setting a button that sends its command
features/a/sub/S.cpp|  skin->SetButtonState (PLAY_I, "active");|1|a feature setting a button loudly by the old name, spaced
features/b/B.cpp|  guarded([&] { facade().SetButtonStateSilent(STOP_I, "passive", true); });|0|a feature setting a button's picture silently
high/H.h|  skinEngine().SetButtonStateAndSend(arranger->SAMPLEPOOL_I, "passive", true);|0|a library of no feature's views sets loudly as it likes
skin/scenes/Leave.cpp|  skin.SetButtonStateAndSend(METRO_I, "passive", true);|1|the scenes setting a feature's metronome loudly
app/UniMatrix.cpp|  master_->SetButtonStateAndSend(arranger->SAMPLEPOOL_I, "passive", true);|1|the main module setting a feature's button loudly
control/V.h|  skin->SetButtonState (A_I, "passive");|1|a published view setting a button loudly by the old name, spaced
app/UniMatrix.cpp|  skinEngine().SetButtonStateSilent(arranger->SAMPLEPOOL_I, "passive", true);|0|the main module showing a state silently
skin/scenes/Leave.cpp|  guarded([&] { skin.ShowButtonPushed(button); });|0|the scenes showing a press
CASES

[ "$failures" -eq 0 ] && echo "all layer-check cases passed"
[ "$failures" -eq 0 ]
