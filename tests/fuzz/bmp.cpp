// A BMP picture from anyone (a skin's pictures, a dropped file).
#include "fuzz/FuzzSupport.h"
#include "platform/gfx/Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto picture = plat::loadBmp(fuzz::bytesOf(data, size));
  if (!picture || picture->empty()) return 0;
  // 32 bits keep every pixel, alpha included.
  const auto written = plat::saveBmp(*picture, 32);
  fuzz::require(written.has_value(), "a picture read is written");
  const auto again = plat::loadBmp(*written);
  fuzz::require(again && *again == *picture, "a picture written back reads again the same");
  return 0;
}
