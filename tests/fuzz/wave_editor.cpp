// Sound files from anyone, opened in the wave editor: opening one costs no
// more than the file really holds, whatever its header claims; a file it takes
// has whole stereo frames, every edit keeps the selection inside the sample,
// undo gives the loaded sample back, and the waveform draws only into its
// picture.
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "support/AllocationWatch.h"
#include "platform/waveeditor/WaveDraw.h"
#include "platform/waveeditor/WaveData.h"

namespace we = plat::waveeditor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshRoot();
  fuzz::put("C:\\in.wav", fuzz::bytesOf(data, size));
  we::WaveData wave;
  testsupport::AllocationWatch watch;
  const bool taken = wave.load("C:\\in.wav");
  fuzz::require(fuzz::costsWhatItHolds(watch.largest(), size, wave.frames().size() * sizeof(int16_t)),
                "a file costs no more than it holds");
  if (!taken) {
    fuzz::require(wave.empty(), "a file that is not taken leaves the editor empty");
    return 0;
  }
  fuzz::require(wave.frames().size() % 2 == 0, "whole stereo frames");
  const we::Frames loaded = wave.frames();
  const int64_t n = wave.length();
  wave.select(n / 3, n / 3);
  wave.fadeOut();
  wave.normalize();
  wave.reverse();
  wave.cut();
  wave.select(n / 4, 0);
  wave.paste();
  fuzz::require(wave.selectionStart() <= wave.selectionEnd() && wave.selectionEnd() <= wave.length(),
                "the selection stays inside the sample");
  while (wave.undo()) {
  }
  fuzz::require(wave.frames() == loaded, "undo gives the loaded sample back");
  // A picture with a guard row above and below: drawing writes only its rows.
  constexpr int kWidth = 37, kHeight = 11, kPitch = 40;
  std::vector<plat::Pixel> pixels(std::size_t(kPitch) * (kHeight + 2), 0x12345678u);
  we::drawWaveform(wave, 0, wave.length(), pixels.data() + kPitch, kWidth, kHeight, kPitch, we::WaveLook{});
  for (int x = 0; x < kPitch; ++x)
    fuzz::require(
        pixels[std::size_t(x)] == 0x12345678u && pixels[std::size_t(kPitch) * (kHeight + 1) + x] == 0x12345678u,
        "nothing is drawn outside the picture");
  for (int y = 1; y <= kHeight; ++y)
    for (int x = kWidth; x < kPitch; ++x)
      fuzz::require(pixels[std::size_t(y) * kPitch + x] == 0x12345678u, "nothing is drawn past the width");
  return 0;
}
