// The mix container: a mix file from anyone, as the mix loader reads it.
#include <algorithm>

#include "engine/MixFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file = fuzz::bytesOf(data, size);
  // Author and title are read from the header area alone, before any check of the rest.
  const std::string_view area = file.substr(std::min(file.size(), mixfile::kHeaderAt), mixfile::kHeaderArea);
  mixfile::authorOf(area);
  mixfile::titleOf(area);
  fuzz::requireWritesBack<mixfile::Parts>(file, mixfile::parse, mixfile::compose,
                                          "a mix written back reads again the same");
  return 0;
}
