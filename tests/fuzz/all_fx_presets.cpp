// The all-effects preset file ("AllFXPresets.bin"), which a user may copy in
// from anywhere.
#include <string_view>

#include "features/fxstudio/AllFxPresetFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::bytesOf(data, size);
  const auto table = fxstudio::readAllFxTable(bytes);
  if (!table) return 0;
  // A table that was read is written back byte for byte.
  fuzz::require(fxstudio::writeAllFxTable(*table) == bytes, "a read table writes back identical");
  return 0;
}
