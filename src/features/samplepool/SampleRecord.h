#pragma once
// One entry of the sample pool: a catalogue sample, an entry of the 3D-mix or
// pattern list, or a slot of the row being packed for the engine's list.
#include <cstdint>
#include <string>
#include <string_view>

#include "features/samplepool/RecordText.h"

struct SampleRecord {
  int32_t item = 0;       // own slot in its table; 0 marks a deleted record
  int32_t number = 0;     // sample number
  RecordText taggedName;  // "$" + letter: harmony key, "(L)": looped
  RecordText name;
  RecordText suffix;           // " " + text, or empty
  float length = 0.0f;         // quarter bars
  float displayLength = 0.0f;  // width of the entry in the sample list, quarter bars
  int16_t group = 0;
  int32_t blockStart = 0;
  RecordText file;        // own wave file; empty for library samples
  RecordText sourceFile;  // the mix or pattern file a 3D-mix or pattern entry stands for
  int16_t block = 0;
  int32_t blockLength = 0;
  int16_t spareNumber = 0;  // eleventh and twelfth file items, kept as read
  RecordText spareText;
  RecordText displayName;  // unique: name + suffix, " (n)" added when taken
  float rowX = 0.0f;       // x in the row being packed
  RecordText key;          // harmony key
  int32_t loopFlag = 0;    // 1: the loop part is the next record's stretch
};

// Block numbers with a meaning of their own.
namespace sampleblock {
constexpr int16_t kRawFileLine = 10;  // an own file whose path is a raw line of the catalogue
constexpr int16_t kOwnImport = 99;
}  // namespace sampleblock

// The harmony key and loop flag a tagged name carries ("kick$C(L)": "C", 1).
std::string keyOfTaggedName(std::string_view taggedName);
int32_t loopFlagOfTaggedName(std::string_view taggedName);
