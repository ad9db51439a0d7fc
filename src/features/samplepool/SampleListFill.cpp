/*
 * Lays one group's entries out in centred rows and hands them to an ArchiveCalls object. The
 * group, and after it the sort mode, picks a source, which a FillRows method wraps as a numbered
 * scan for pack. pack builds one row at a time in rowBuffer and AddArchiveRow announces it slot by
 * slot, so the buffer must hold still until those calls return. The row count kept on the way
 * tells fill how many blank tracks to add.
 */
#include "features/samplepool/SampleListFill.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Text.h"

namespace text = plat::text;

ArchiveClipType clipTypeOf(const SampleRecord& e) {
  // An own file outranks the group: a record of group 22 with a file is OwnFile, not Pattern.
  if (!e.file.empty()) return ArchiveClipType::OwnFile;
  if (e.group >= 25 && e.group <= 32) return ArchiveClipType::ThreeDMix;
  if (e.group == 22) return ArchiveClipType::Pattern;
  return ArchiveClipType::Library;
}

namespace {

bool isThreeDGroup(int32_t group) { return group >= 25 && group <= 32; }

int32_t targetCount(const SampleCatalogue& catalogue, int32_t group) {
  if (group < 0 || group >= SampleCatalogue::kGroups) return 0;
  return catalogue.groupCounters[static_cast<std::size_t>(group)];
}

const SampleRecord* entryAt(const std::vector<SampleRecord>& entries, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(entries.size())) return nullptr;
  return &entries[static_cast<std::size_t>(index)];
}

}  // namespace

int32_t* SampleListFill::rowsOf(int32_t group) {
  if (group < 0 || group >= kCountedGroups) return nullptr;
  return &rowsPerGroup[static_cast<std::size_t>(group)];
}

void SampleListFill::fill(ArchiveCalls& calls, std::string_view sortMode, int32_t group,
                          const SampleCatalogue& catalogue, const MixPatternList& patterns,
                          const MixPatternList& threeD) {
  calls.ClearArchive();
  const int32_t target = targetCount(catalogue, group);
  const SortStack* stack = nullptr;
  if (group == 22) {
    FillRowsSpecial(calls, patterns, group, target);
  } else if (isThreeDGroup(group)) {
    FillRowsSpecial(calls, threeD, group, target);
  } else if (text::equalsNoCase(sortMode, "NO")) {
    FillRowsUnsorted(calls, catalogue.sampleTable, static_cast<int32_t>(catalogue.alphaStack.size()) - 1,
                     catalogue.firstOwnItem, group, target);
  } else if (text::equalsNoCase(sortMode, "ALPHA")) {
    stack = &catalogue.alphaStack;
  } else if (text::equalsNoCase(sortMode, "SIZE")) {
    stack = &catalogue.sizeStack;
  } else if (text::equalsNoCase(sortMode, "HARMONY")) {
    stack = &catalogue.harmonyStack;
  }
  if (stack != nullptr) FillRowsSorted(calls, catalogue.sampleTable, *stack, true, group, target);
  // At least six rows, filler rows uncounted; an unknown sort mode leaves the group's last count.
  const int32_t* rows = rowsOf(group);
  for (int32_t n = rows != nullptr ? *rows : 0; n < kMinimumRows; ++n) calls.CreateArchiveTrack();
}

void SampleListFill::FillRowsSorted(ArchiveCalls& calls, const std::vector<SampleRecord>& entries,
                                    const SortStack& order, bool useOrder, int32_t group, int32_t target) {
  // Slot 0 is skipped, so place k reads slot k + 1. The empty test comes first because size() - 1
  // would wrap to a huge unsigned count.
  const std::size_t count = order.empty() ? 0 : order.size() - 1;
  const auto scan = [&](std::size_t k) {
    return entryAt(entries, useOrder ? order[k + 1].item : static_cast<int32_t>(k + 1));
  };
  pack(calls, count, scan, group, target);
}

void SampleListFill::FillRowsSpecial(ArchiveCalls& calls, const MixPatternList& list, int32_t group, int32_t target) {
  const std::size_t count = list.entries.empty() ? 0 : list.entries.size() - 1;
  const auto scan = [&](std::size_t k) { return &list.entries[k + 1]; };
  pack(calls, count, scan, group, target);
}

void SampleListFill::FillRowsUnsorted(ArchiveCalls& calls, const std::vector<SampleRecord>& entries, int32_t last,
                                      int32_t firstOwnItem, int32_t group, int32_t target) {
  // The two passes make one scan: a row may end the own imports and begin the library.
  const int32_t firstOwn = std::max(firstOwnItem, 1);
  // With last 10 and firstOwn 8, own is 3 and library 7: places 0 to 2 give items 10, 9, 8 and
  // places 3 to 9 give items 1 to 7.
  const auto own = static_cast<std::size_t>(std::max(0, last - firstOwn + 1));
  const auto library = static_cast<std::size_t>(firstOwn - 1);
  const auto scan = [&](std::size_t k) {
    const auto i = static_cast<int32_t>(k);
    return entryAt(entries, k < own ? last - i : i - static_cast<int32_t>(own) + 1);
  };
  pack(calls, own + library, scan, group, target);
}

// Walks the scan once, with resume carrying the position from row to row, and stops as soon as
// target entries are placed rather than at the end of the table.
void SampleListFill::pack(ArchiveCalls& calls, std::size_t count,
                          const std::function<const SampleRecord*(std::size_t)>& scan, int32_t group, int32_t target) {
  if (int32_t* rows = rowsOf(group)) *rows = 0;
  const std::size_t end = count;
  const float rightLimit = static_cast<float>(geometry.listWidth) - geometry.xEdge;
  std::size_t resume = 0;
  int32_t placed = 0;
  int32_t rows = 0;
  for (;;) {
    // AddArchiveRow goes on until a slot without a positive item, so entries left from a longer
    // row before would be handed over again.
    std::fill(rowBuffer.begin() + 1, rowBuffer.end(), rowBuffer[0]);
    float sOffset = 0.0f;
    float nextX = 0.0f;
    int32_t n = 0;
    bool closed = false;
    for (std::size_t k = resume; k < end && !closed; ++k) {
      const SampleRecord* e = scan(k);
      if (e != nullptr && e->group == group && !e->displayName.empty()) {
        ++placed;
        ++n;
        // Stays on this entry so that, if it is taken back, the next row meets it again.
        resume = k;
        SampleRecord& slot = rowBuffer[static_cast<std::size_t>(n)];
        slot = *e;
        slot.rowX = n == 1 ? geometry.xEdge : nextX;
        nextX = slot.rowX + slot.displayLength + geometry.xDiv;
        // The gap after the entry counts too. With listWidth 100, xEdge 2 and xDiv 1 the limit is
        // 98: entries 40 wide start at 2 and 43, and a third at 84 would take nextX to 125.
        const bool fits = nextX <= rightLimit;
        if (!fits && n == 1) {
          // Too wide even alone: it keeps this row to itself.
          resume = k + 1;
          closed = true;
        } else if (!fits) {
          // Taken back: it opens the next row.
          --placed;
          slot = rowBuffer[0];
          --n;
          closed = true;
        } else if (n == kRowSlots) {
          resume = k + 1;
          closed = true;
        }
      }
      if (!closed && placed == target) {
        resume = k + 1;
        closed = true;
      }
    }
    if (n >= 1) {
      const SampleRecord& lastInRow = rowBuffer[static_cast<std::size_t>(n)];
      // No gap is counted after the last entry. In the example above the row ends at 43 + 40 + 2 =
      // 85, so the offset is 7.5.
      const double right = static_cast<double>(lastInRow.rowX) + lastInRow.displayLength + geometry.xEdge;
      sOffset = static_cast<float>((geometry.listWidth - right) / 2.0);
    }
    if (!rowBuffer[1].displayName.empty()) AddArchiveRow(calls, sOffset);
    // A row still open here means the scan ran out before target was reached.
    if (placed == target || !closed || resume >= end) break;
    if (++rows % kRowsBetweenLooks == 0) calls.BetweenRows(target > 0 ? double(placed) / double(target) : 0.0);
  }
}

void SampleListFill::AddArchiveRow(ArchiveCalls& calls, float& sOffset) {
  SampleRecord& first = rowBuffer[1];
  if (int32_t* rows = rowsOf(first.group)) ++*rows;
  calls.CreateArchiveTrack();
  // Wider by one xDiv than what pack accepts: with the numbers there usable is 96, so an entry of
  // 95.5 gets a row alone yet keeps its offset of 0.25.
  const auto usable = static_cast<float>(geometry.listWidth - 2.0 * geometry.xEdge);
  // The entry's width in the list decides, as it did for the packing.
  const bool tooWide = first.displayLength > usable;
  if (tooWide) {
    first.rowX = geometry.xEdge;
    sOffset = 0.0f;
  }
  for (int32_t sItem = 1; sItem <= kRowSlots; ++sItem) {
    const SampleRecord& slot = rowBuffer[static_cast<std::size_t>(sItem)];
    if (slot.item <= 0) break;
    // Each entry is the kind of clip it is, whatever kind the row began with.
    const auto sTyp = static_cast<int32_t>(clipTypeOf(slot));
    int32_t barsInPool = tooWide ? static_cast<int32_t>(std::floor(usable)) : -1;
    calls.CreateArchiveClip(sItem, sTyp, barsInPool, sOffset);
  }
  calls.FocusPool();
}
