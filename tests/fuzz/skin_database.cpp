// The skin database file (application and scenes) of a skin from anyone.
#include "fuzz/SkinLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshRoot();
  fuzz::putSkinIni();
  fuzz::put(fuzz::kSkinDatabase, fuzz::bytesOf(data, size));
  fuzz::loadSkinTwice();
  return 0;
}
