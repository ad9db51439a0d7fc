#pragma once
// The in-memory sample catalogue: the table of records by item, the index of
// display names, the per-group counters, the library folders of the sound
// library's blocks and the three sort stacks. One per run, owned by the
// sample pool; every feature finds a sample by its display name here.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "features/samplepool/SampleRecord.h"

// Display name to slot; names compare without case. An open-addressing table
// of small entries, each holding the name's text as the record holds it: a
// lookup reads one entry, and the name is kept no second time.
class SampleNameIndex {
 public:
  // 0 when the name is not there.
  int32_t find(std::string_view name) const;
  bool contains(std::string_view name) const { return at(keyOf(name)) != kNowhere; }
  // False when the name is there already (in any case).
  bool add(const RecordText& name, int32_t slot);
  void remove(std::string_view name);
  std::size_t size() const { return size_; }
  void reserve(std::size_t names);
  // Starts fetching the place where `name` would be looked for: a long
  // catalogue's index outgrows the processor's caches, and the fetch then
  // overlaps with other work until the name is added.
  void prefetch(std::string_view name) const;
  // Adds `base`, or when that is taken `base (n)` with n counted on from
  // `counter` (raised before each try), and gives the name taken.
  RecordText addUnique(const RecordText& base, int32_t slot, int32_t& counter);
  // Adds `base`, or when that is taken `base (n)` with the lowest n free.
  RecordText addUnique(const RecordText& base, int32_t slot);

 private:
  // Marks a free place; the empty name is a name like any other.
  static constexpr int32_t kFree = INT32_MIN;
  struct Entry {
    uint32_t hash = 0;
    int32_t slot = kFree;
    RecordText name;
  };
  static constexpr std::size_t kNowhere = ~std::size_t{0};
  static std::string keyOf(std::string_view name);
  static uint32_t hashOf(std::string_view key);
  static bool holds(const Entry& e, uint32_t hash, std::string_view key);
  // The place holding `key`; kNowhere when it is not there.
  std::size_t at(std::string_view key) const;
  void grow(std::size_t places);
  std::vector<Entry> entries_;  // a power of two places, at most three in four taken
  std::size_t size_ = 0;
  // For a name taken three times or more (its key): every `name (n)` up to
  // the count given is taken, so a catalogue of many records of one name
  // numbers each without trying all the numbers before it again.
  std::unordered_map<std::string, int32_t> numbersTaken_;
};

// One entry of a sort stack: the item it stands for and what it is sorted by.
// The texts are the record's as they were when the entry was made: they stay
// so, whatever later becomes of the record.
struct SampleSortEntry {
  int32_t item = 0;
  float length = 0.0f;     // size stack only
  RecordText displayName;  // all three stacks
  RecordText key;          // harmony stack only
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
  // The start-up's order: by name, length and key, then names inside equal
  // lengths and keys. Entries put in since the last sort are merged in when
  // each has a place of its own; the stacks change only through putInStacks
  // and the sorts.
  void sortStacks();
  void AlphaSort(int32_t low, int32_t high);
  void SizeSort(int32_t low, int32_t high);
  void HarmonySort(int32_t low, int32_t high);
  static void AlphaSortRange(int32_t low, int32_t high, SortStack& stack);
  // "size" or "harmony" (any case): each run of equal length or key in name order.
  void AlphaSortNow(std::string_view mode);

  // The file's bytes as they are to be written back.
  std::string fileBytes() const;
  // The same bytes handed to `put` a piece at a time; false as soon as `put` is.
  [[nodiscard]] bool writeFile(const std::function<bool(std::string_view)>& put) const;

 private:
  // Merges the entries put in since the last sort into the sorted ones; false,
  // with nothing moved, when they need a whole sort.
  bool mergeNewEntries();

  int32_t count_ = 0;
  // Slots 1 to this stand in the order of the last sort; those after it are new.
  int32_t sortedSlots_ = 0;
  // No length that orders with nothing (not a number) stood in the last sort.
  bool lengthsOrdered_ = false;
};
