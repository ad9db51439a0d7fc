// A region mask cache file (".msk") beside a skin's mask picture.
#include "fuzz/FuzzSupport.h"
#include "platform/wndrgn/WndRgn.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace wndrgn = plat::wndrgn;
  const auto mask = wndrgn::parseMaskFile(fuzz::bytesOf(data, size));
  if (!mask) return 0;
  // A window's shape, at a window's size, whatever size the mask claims.
  wndrgn::regionOf(*mask, 120, 90);
  wndrgn::regionOf(*mask, 3, 700);
  const std::string written = wndrgn::maskFileBytes(*mask);
  const auto again = wndrgn::parseMaskFile(written);
  fuzz::require(again && *again == *mask, "a mask written back reads again the same");
  return 0;
}
