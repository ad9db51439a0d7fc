// A graphics block: every picture of a skin in one index file and its
// companions. The input holds the index and two companions, cut at
// fuzz::kPartBreak.
#include "fuzz/FuzzSupport.h"
#include "platform/loadimage/LoadImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshRoot();
  const auto files = fuzz::parts(fuzz::bytesOf(data, size), 3);
  fuzz::put("C:\\G\\data00.bin", files[0]);
  fuzz::put("C:\\G\\data01.bin", files[1]);
  fuzz::put("C:\\G\\data02.bin", files[2]);
  plat::loadimage::ImageLibrary pictures;
  pictures.Load_Information("C:\\G", "data");
  return 0;
}
