// The list of samples a mix carries inside, as a mix file from anyone holds it.
#include "engine/ImportSamplesList.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<importlist::Entry> entries = importlist::read(fuzz::bytesOf(data, size));
  fuzz::require(importlist::read(importlist::write(entries)) == entries,
                "the samples read from a list are written as a list that reads the same");
  return 0;
}
