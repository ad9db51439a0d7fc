/*
 * Turns file names into pool records and appends them to a list. threeDEntry and patternEntry fill
 * a record without touching disk; add then gives it its slot and unique display name.
 */
#include "features/samplepool/MixPatternLists.h"

#include <utility>

int32_t MixPatternList::add(SampleRecord entry, int32_t& counter) {
  // Grows just before a full block overflows: count 0 gives 501 slots, count 500 gives 1001, slot
  // 0 included.
  if (count % kGrowth == 0) entries.resize(static_cast<std::size_t>(count + kGrowth) + 1);
  ++count;
  entry.item = count;
  // An entry without a name stays out of the index, its display name empty.
  entry.displayName = entry.name.empty() ? RecordText() : nameIndex.addUnique(entry.name, count, counter);
  entries[static_cast<std::size_t>(count)] = std::move(entry);
  return count;
}

namespace {

SampleRecord listEntry(const std::string& source, const std::string& fileName, int32_t group) {
  SampleRecord e;
  e.sourceFile = source;
  e.taggedName = fileName;
  e.group = static_cast<int16_t>(group);
  return e;
}

}  // namespace

SampleRecord threeDEntry(const std::string& folder, const std::string& fileName, int32_t group) {
  SampleRecord e = listEntry(folder + fileName, fileName, group);
  const std::size_t dot = fileName.find('.');
  e.name = dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
  e.length = e.displayLength = 8.0f;
  return e;
}

SampleRecord patternEntry(const std::string& patternFolder, const std::string& fileName) {
  SampleRecord e = listEntry(patternFolder + fileName, fileName, 22);
  const std::size_t bar = fileName.find('_');
  e.name = bar == std::string::npos ? fileName : fileName.substr(0, bar);
  if (bar != std::string::npos && bar + 1 < fileName.size()) {
    const char digit = fileName[bar + 1];
    // Only one digit counts: "x_2" gives 8, "x_12" gives 4; a non-digit leaves the length
    // untouched.
    if (digit >= '0' && digit <= '9') e.length = 4.0f * static_cast<float>(digit - '0');
  }
  e.displayLength = 16.0f;  // four bars, whatever the pattern's length
  return e;
}
