#pragma once
// The in-memory sample catalogue: the table of records by item, the index of
// display names, the per-group counters, the library folders of the sound
// library's blocks and the three sort stacks. One per run, owned by the
// sample pool; every feature finds a sample by its display name here.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "features/samplepool/SampleRecord.h"

// Texts that stay where they were stored until clear(): the long-lived
// copies the name index and the sort stacks refer to, packed one after
// another in a few large blocks instead of a heap block each.
class TextArena {
 public:
  std::string_view store(std::string_view text);
  void clear();

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t left_ = 0;  // bytes free at the end of the last block
  std::size_t stored_ = 0;
  char* free_ = nullptr;
};

// Display name to slot; names compare without case. An open-addressing table
// of small entries whose names lie packed in an arena: a lookup reads one
// entry, not a chain of nodes each with its own name.
class SampleNameIndex {
 public:
  // 0 when the name is not there.
  int32_t find(std::string_view name) const;
  bool contains(std::string_view name) const { return at(keyOf(name)) != kNowhere; }
  bool add(std::string_view name, int32_t slot);
  void remove(std::string_view name);
  std::size_t size() const { return size_; }
  void reserve(std::size_t names);
  // Starts fetching the place where `name` would be looked for: a long
  // catalogue's index outgrows the processor's caches, and the fetch then
  // overlaps with other work until the name is added.
  void prefetch(std::string_view name) const;
  // Adds `base`, or when that is taken `base (n)` with n counted on from
  // `counter` (raised before each try), and gives the name taken.
  std::string addUnique(const std::string& base, int32_t slot, int32_t& counter);
  std::string addUnique(const std::string& base, int32_t slot) {
    int32_t counter = 0;
    return addUnique(base, slot, counter);
  }

 private:
  struct Entry {
    const char* key = nullptr;  // nullptr: a free place
    uint32_t length = 0;
    uint32_t hash = 0;
    int32_t slot = 0;
  };
  static constexpr std::size_t kNowhere = ~std::size_t{0};
  static std::string keyOf(std::string_view name);
  static uint32_t hashOf(std::string_view key);
  // The place holding `key`; kNowhere when it is not there.
  std::size_t at(std::string_view key) const;
  void grow(std::size_t places);
  std::vector<Entry> entries_;  // a power of two places, at most half taken
  std::size_t size_ = 0;
  TextArena keys_;
};

// One entry of a sort stack: the item it stands for and copies of what it is sorted by.
// The texts are copies kept by the catalogue for its stacks: they stay as
// they were when the entry was made, whatever later becomes of the record.
struct SampleSortEntry {
  int32_t item = 0;
  float length = 0.0f;           // size stack only
  std::string_view displayName;  // all three stacks
  std::string_view key;          // harmony stack only
};
using SortStack = std::vector<SampleSortEntry>;

class SampleCatalogue {
 public:
  static constexpr int32_t kGrowth = 500;
  static constexpr int32_t kGroups = 100;

  std::string catalogueFile;  // the file read, and written back
  std::vector<std::string> catalogueHeader;
  // Slot 0 is never used; the table always reaches a multiple of 500.
  std::vector<SampleRecord> sampleTable{1};
  SampleNameIndex nameIndex;
  std::map<std::string, std::string> blockFolders;  // "1", "3", "4", "5", "7", "8" -> library path
  std::array<int32_t, kGroups> groupCounters{};
  int32_t firstOwnItem = 0;  // the first record read with a file of its own; set by load() only
  SortStack alphaStack{1}, sizeStack{1}, harmonyStack{1};

  // Records held: the highest item stored.
  int32_t count() const { return count_; }
  // The live record of an item; nullptr for a deleted one or one outside the table.
  const SampleRecord* record(int32_t item) const;
  SampleRecord* record(int32_t item);
  // The item of a display name; 0 when the catalogue does not hold it.
  int32_t find(std::string_view displayName) const { return nameIndex.find(displayName); }

  // Takes a catalogue file's header and records: block folders, items 1, 2,
  // 3 ..., counters, names. Gives why the file is not whole ("" when it is).
  std::string load(std::string_view fileBytes);
  // Stores a record as the next item, registering its display name and
  // counting its group; the sort stacks are the caller's.
  int32_t append(SampleRecord record);
  // A table slot for `item`, grown in steps of 500.
  void makeRoom(int32_t item);
  void countGroup(int32_t group, int32_t by);
  // Deleted: item 0, no display name, no file, its name out of the index, its group counted down.
  void retire(int32_t item);

  // The library path of each block the header names: block 1 is header item 7 followed by
  // "krumo20", blocks 3, 4, 5, 7, 8 items 8 to 12.
  void setBlockFolders();

  // Each stack holds items 1 to count() with the copies it sorts by.
  void buildStacks();
  // Each stack reaches slot `item` and holds there what it sorts the record by.
  void putInStacks(int32_t item, const SampleRecord& record);
  // The start-up's order: by name, length and key, then names inside equal lengths and keys.
  void sortStacks();
  void AlphaSort(int32_t low, int32_t high);
  void SizeSort(int32_t low, int32_t high);
  void HarmonySort(int32_t low, int32_t high);
  static void AlphaSortRange(int32_t low, int32_t high, SortStack& stack);
  // "size" or "harmony" (any case): each run of equal length or key in name order.
  void AlphaSortNow(std::string_view mode);

  // The file's bytes as they are to be written back.
  std::string fileBytes() const;

 private:
  int32_t count_ = 0;
  TextArena stackTexts_;  // what the stacks' entries refer to
};
