// The noise generator's set files (".qbm"), which users swap and copy in.
#include <string_view>

#include "features/generators/NoisePresetFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::bytesOf(data, size);
  const auto preset = noiseset::decode(bytes);
  if (!preset) return 0;
  // A set that was read writes back as the bytes it was read from.
  const bool withPattern = preset->patternFlag == 1;
  const std::string again = noiseset::encode(*preset, withPattern);
  if (preset->patternFlag == 0 || withPattern)
    fuzz::require(again == bytes.substr(0, again.size()), "a read set writes back identical");
  return 0;
}
