// A sample catalogue file from anyone: the reader keeps what it can and says
// when the file is not whole; a whole one writes back as bytes that read and
// write the same.
#include <string>

#include "features/samplepool/SampleCatalogue.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto read = [](std::string_view bytes, SampleCatalogue& cat) { return cat.load(bytes).empty(); };
  const auto write = [](const SampleCatalogue& cat) { return cat.fileBytes(); };

  SampleCatalogue cat;
  read(fuzz::bytesOf(data, size), cat);
  fuzz::require(cat.sampleTable.size() % SampleCatalogue::kGrowth == 1, "the table reaches a multiple of 500");
  for (int32_t item = 1; item <= cat.count(); ++item) {
    const SampleRecord* r = cat.record(item);
    fuzz::require(r != nullptr, "every record read is live");
    if (!r->displayName.empty()) fuzz::require(cat.find(r->displayName) == item, "the index finds every name");
  }
  fuzz::requireWritesBack<SampleCatalogue>(fuzz::bytesOf(data, size), read, write,
                                           "a whole catalogue writes back as it reads");
  return 0;
}
