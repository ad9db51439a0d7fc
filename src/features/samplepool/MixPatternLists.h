#pragma once
// The pool's lists of sound-library files that are not catalogue samples:
// the 3D mixes of the 3D studio (groups 25 to 32) and the patterns (group
// 22). Built once at start from the file names alone.
#include <cstdint>
#include <string>
#include <vector>

#include "features/samplepool/SampleCatalogue.h"
#include "features/samplepool/SampleRecord.h"

struct MixPatternList {
  static constexpr int32_t kGrowth = 500;

  // Slot 0 blank, entries from slot 1 in the order they were found; the
  // slots reach a multiple of 500.
  std::vector<SampleRecord> entries{1};
  int32_t count = 0;
  SampleNameIndex nameIndex;

  // Stores an entry in the next slot under its name made unique with `counter`
  // (the counter of the scan it belongs to); gives the slot.
  int32_t add(SampleRecord entry, int32_t& counter);
};

// A 3D-mix entry of a file found in a folder: named up to the file name's
// first "." (a name beginning with "." stays whole), two bars long.
SampleRecord threeDEntry(const std::string& folder, const std::string& fileName, int32_t group);
// A pattern entry: named up to the first "_", as many bars as the digit after
// it, four bars wide in the list. A name without "_" stays whole, length 0.
SampleRecord patternEntry(const std::string& patternFolder, const std::string& fileName);
