// Sound files from anyone, as the engine reads them for the clips that name
// them: what is held is 44.1 kHz stereo, within the longest sound the program
// keeps, and costs no more than the file really gives, whatever its header
// claims of its length and channels.
#include "fuzz/FuzzSupport.h"
#include "platform/audioengine/song/Sound.h"
#include "platform/files/SoundFrames.h"
#include "support/AllocationWatch.h"

namespace ae = plat::audioengine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshRoot();
  fuzz::put("C:\\in.wav", fuzz::bytesOf(data, size));
  ae::SoundData sound;
  testsupport::AllocationWatch watch;
  const bool read = ae::readWave("C:\\in.wav", sound);
  fuzz::require(fuzz::costsWhatItHolds(watch.largest(), size, sound.samples.size() * sizeof(float)),
                "a file costs no more than it holds");
  if (!read) return 0;
  fuzz::require(sound.samples.size() % 2 == 0, "whole stereo frames");
  fuzz::require(sound.frames() <= plat::files::kMostSoundFrames + 1, "no longer than the program holds");
  // A stretch of it, as a library sample is read from its block.
  ae::SoundData part;
  if (ae::readWave("C:\\in.wav", part, sound.frames() / 3, sound.frames() / 3))
    fuzz::require(part.frames() <= sound.frames() / 3 + 1, "a stretch holds no more than was asked for");
  return 0;
}
