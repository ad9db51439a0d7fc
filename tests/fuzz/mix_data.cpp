// The engine's mix data: the engine part of a mix file from anyone.
#include "fuzz/FuzzSupport.h"
#include "platform/audioengine/song/MixData.h"

namespace ae = plat::audioengine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::bytesOf(data, size);
  ae::mixSectionSize(bytes);
  fuzz::requireWritesBack<ae::MixDocument>(bytes, ae::parseMix, ae::serializeMix,
                                           "mix data written back reads again the same");
  return 0;
}
