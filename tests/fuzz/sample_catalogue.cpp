// A sample catalogue file from anyone: the reader keeps what it can and says
// when the file is not whole; a whole one writes back every record it read,
// as bytes that read and write the same.
#include <string>

#include "features/samplepool/SampleCatalogue.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The twelve items of the file and the name the record is known by.
bool sameRecord(const SampleRecord& a, const SampleRecord& b) {
  return a.number == b.number && a.block == b.block && a.taggedName == b.taggedName && a.blockStart == b.blockStart &&
         a.blockLength == b.blockLength && a.name == b.name && a.suffix == b.suffix && a.length == b.length &&
         a.group == b.group && a.file == b.file && a.spareNumber == b.spareNumber && a.spareText == b.spareText &&
         a.displayName == b.displayName;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto read = [](std::string_view bytes, SampleCatalogue& cat) { return cat.load(bytes).empty(); };
  const auto write = [](const SampleCatalogue& cat) { return cat.fileBytes(); };

  SampleCatalogue cat;
  const bool whole = read(fuzz::bytesOf(data, size), cat);
  fuzz::require(cat.sampleTable.size() % SampleCatalogue::kGrowth == 1, "the table reaches a multiple of 500");
  for (int32_t item = 1; item <= cat.count(); ++item) {
    const SampleRecord* r = cat.record(item);
    fuzz::require(r != nullptr, "every record read is live");
    if (!r->displayName.empty()) fuzz::require(cat.find(r->displayName) == item, "the index finds every name");
  }
  if (whole) {
    SampleCatalogue again;
    fuzz::require(read(write(cat), again), "a whole catalogue writes back whole");
    fuzz::require(again.count() == cat.count(), "every record read is written back");
    for (int32_t item = 1; item <= cat.count() && item <= again.count(); ++item)
      fuzz::require(sameRecord(*cat.record(item), *again.record(item)), "each record reads back as it was read");
  }
  fuzz::requireWritesBack<SampleCatalogue>(fuzz::bytesOf(data, size), read, write,
                                           "a whole catalogue writes back as it reads");
  return 0;
}
