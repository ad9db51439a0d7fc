#pragma once
// Filling the engine's sample list: the entries of one pool group, in the
// order of a sort mode, packed into rows of at most ten that fit the list's
// width, each row centred and handed to the engine, the list padded to six
// rows. All positions and widths are in quarter bars.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "features/samplepool/SampleCatalogue.h"
#include "features/samplepool/SampleRecord.h"
#include "features/samplepool/MixPatternLists.h"

// The sample list's row geometry, measured once at start from the list element.
struct PoolRowGeometry {
  int32_t barPixels = 0;  // one bar in pixels
  int32_t listWidth = 0;  // a row's width, a multiple of 4
  float xDiv = 0.0f;      // the gap after every entry
  float xEdge = 0.0f;     // the margin left and right of a row
};

// The kind of clip the engine makes of an entry.
enum class ArchiveClipType : int32_t { Library = 3, OwnFile = 4, ThreeDMix = 5, Pattern = 6 };
ArchiveClipType clipTypeOf(const SampleRecord& entry);

// What the fill asks of the engine and of the pool scene.
class ArchiveCalls {
 public:
  virtual ~ArchiveCalls() = default;
  virtual void ClearArchive() {}
  virtual void CreateArchiveTrack() {}
  // The engine reads the clip from row-buffer slot sItem.
  virtual void CreateArchiveClip(int32_t sItem, int32_t sTyp, int32_t& barsInPool, float& sOffset) {
    (void)sItem, (void)sTyp, (void)barsInPool, (void)sOffset;
  }
  // The keyboard focus goes to the pool scene.
  virtual void FocusPool() {}
  // Between rows of a long fill, with the part of the entries placed (0 to
  // 1): a category of a million records is a second's work or more.
  virtual void BetweenRows(double done) { (void)done; }
};

class SampleListFill {
 public:
  static constexpr int32_t kRowSlots = 10;
  static constexpr int32_t kMinimumRows = 6;
  static constexpr int32_t kCountedGroups = 33;
  // Rows made between two calls of BetweenRows.
  static constexpr int32_t kRowsBetweenLooks = 64;

  PoolRowGeometry geometry;
  // Slot 0 stays blank; slots 1 to 10 hold the row being built.
  std::array<SampleRecord, kRowSlots + 1> rowBuffer;
  // Rows of entries the last fill of each group 0 to 32 made.
  std::array<int32_t, kCountedGroups> rowsPerGroup{};

  // The whole fill for a group and a sort mode ("NO", "ALPHA", "SIZE",
  // "HARMONY", any case; group 22 and 25 to 32 show their lists whatever the mode).
  void fill(ArchiveCalls& calls, std::string_view sortMode, int32_t group, const SampleCatalogue& catalogue,
            const MixPatternList& patterns, const MixPatternList& threeD);

  // Entries in the order of a stack's items (useOrder) or by index, up to the stack's last slot.
  void FillRowsSorted(ArchiveCalls& calls, const std::vector<SampleRecord>& entries, const SortStack& order,
                      bool useOrder, int32_t group, int32_t target);
  // A 3D-mix or pattern list in its own order.
  void FillRowsSpecial(ArchiveCalls& calls, const MixPatternList& list, int32_t group, int32_t target);
  // Own imports newest first (items `last` down to firstOwnItem), then the library in catalogue order.
  void FillRowsUnsorted(ArchiveCalls& calls, const std::vector<SampleRecord>& entries, int32_t last,
                        int32_t firstOwnItem, int32_t group, int32_t target);
  // Hands the row in the buffer to the engine.
  void AddArchiveRow(ArchiveCalls& calls, float& sOffset);

 private:
  // Packs the entries met along a scan of `count` places, row by row; a
  // place may hold no entry (nullptr). The scan is walked, not listed: a
  // list of a million entries would be as large as what it lists.
  void pack(ArchiveCalls& calls, std::size_t count, const std::function<const SampleRecord*(std::size_t)>& scan,
            int32_t group, int32_t target);
  int32_t* rowsOf(int32_t group);
};
