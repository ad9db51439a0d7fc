// The noise generator's set files (".qbm"), which users swap and copy in.
#include <string_view>

#include "features/generators/NoisePresetFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::bytesOf(data, size);
  const auto preset = noiseset::decode(bytes);
  if (!preset) return 0;
  for (int32_t pitch : preset->stepPitch)
    fuzz::require(pitch >= 0 && pitch <= noiseset::kMostPitch, "a step pitch is silence or one of the rows");
  for (double v : preset->knobs) fuzz::require(v >= 0.0 && v <= noiseset::kMostValue, "a knob is within its range");
  fuzz::require(preset->padTune >= 0.0 && preset->padTune <= noiseset::kMostValue && preset->padTime >= 0.0 &&
                    preset->padTime <= noiseset::kMostValue,
                "the pad is within its range");
  // A set that was read writes back as a set that reads the same.
  const bool withPattern = preset->patternFlag == 1;
  const std::string again = noiseset::encode(*preset, withPattern);
  const auto reread = noiseset::decode(again);
  fuzz::require(reread && noiseset::encode(*reread, withPattern) == again, "a read set writes back as it reads");
  return 0;
}
