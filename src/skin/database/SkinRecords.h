#pragma once
// The records the skin database master keeps: one application record, one per
// scene, one per element (called a button throughout the database) and one per
// bitmap. forEachField walks a record's fields in the byte order of the record
// caches: the declared order, and for element records the order of their slots
// in the attribute table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "foundation/ElementAttributeTable.h"

namespace skin {

// A list of texts with positions 0..n; position 0 stays empty. A list that was
// never sized (the empty record at position 0 of each table) is kept apart from
// a sized empty list, because the caches store the two differently.
struct RecordTextList {
  bool sized = false;
  std::vector<std::string> entries;  // positions 0..n once sized

  int32_t count() const { return sized && !entries.empty() ? int32_t(entries.size()) - 1 : 0; }
  void makeEmpty() {
    sized = true;
    entries.assign(1, std::string());
  }
  void append(std::string name) {
    if (!sized || entries.empty()) makeEmpty();
    entries.push_back(std::move(name));
  }
  // "" outside 1..count.
  const std::string& at(int32_t i) const {
    static const std::string none;
    return (i >= 1 && i <= count()) ? entries[std::size_t(i)] : none;
  }
  friend bool operator==(const RecordTextList&, const RecordTextList&) = default;
};

// Ordered (name, value) pairs at positions 0..n; each position holds three
// texts: [0] unused, [1] name, [2] value.
struct RecordPairList {
  bool sized = false;
  std::vector<std::array<std::string, 3>> entries;  // positions 0..n once sized

  int32_t count() const { return sized && !entries.empty() ? int32_t(entries.size()) - 1 : 0; }
  void makeEmpty() {
    sized = true;
    entries.assign(1, {});
  }
  void append(std::string name, std::string value) {
    if (!sized || entries.empty()) makeEmpty();
    entries.push_back({std::string(), std::move(name), std::move(value)});
  }
  const std::string& name(int32_t i) const { return entries[std::size_t(i)][1]; }
  const std::string& value(int32_t i) const { return entries[std::size_t(i)][2]; }
  friend bool operator==(const RecordPairList&, const RecordPairList&) = default;
};

struct SkinApplicationRecord {
  std::string name;
  std::string TextPath;
  std::string Mypath;
  std::string quicktipFont;
  int32_t quicktipfontsize = 0;
  std::string QuicktipBackColor;
  std::string QuicktipForeColor;
  std::string RawPath;
  std::string PersistancePath;
  std::string Helppath;
  int32_t BPM = 0;
  RecordPairList Specials;

  template <class R, class F>
  static void forEachField(R& r, F&& f) {
    f(r.name), f(r.TextPath), f(r.Mypath), f(r.quicktipFont), f(r.quicktipfontsize), f(r.QuicktipBackColor),
        f(r.QuicktipForeColor), f(r.RawPath), f(r.PersistancePath), f(r.Helppath), f(r.BPM), f(r.Specials);
  }
  friend bool operator==(const SkinApplicationRecord&, const SkinApplicationRecord&) = default;
};

struct SkinSceneRecord {
  std::string name;
  std::string XMLpath;
  std::string RawButtonsPath;
  std::string RawBitmapPath;
  int32_t state = 0;
  RecordTextList FirstElements;
  RecordTextList SecondElements;
  RecordTextList LastElements;
  std::string windowName;
  std::string windowMask;
  int32_t windowWidth = 0;
  int32_t windowTop = 0;
  int32_t windowHeight = 0;
  int32_t windowLeft = 0;
  std::string TextFile;
  std::string iniFile;
  std::string Slide;
  RecordPairList Specials;

  template <class R, class F>
  static void forEachField(R& r, F&& f) {
    f(r.name), f(r.XMLpath), f(r.RawButtonsPath), f(r.RawBitmapPath), f(r.state), f(r.FirstElements),
        f(r.SecondElements), f(r.LastElements), f(r.windowName), f(r.windowMask), f(r.windowWidth), f(r.windowTop),
        f(r.windowHeight), f(r.windowLeft), f(r.TextFile), f(r.iniFile), f(r.Slide), f(r.Specials);
  }
  friend bool operator==(const SkinSceneRecord&, const SkinSceneRecord&) = default;
};

struct SkinButtonRecord {
#define QUELBO_FIELD(slot, type, field, ...) type field{};
#define QUELBO_PAIRS(slot, field, place) RecordPairList field;
  QUELBO_ELEMENT_ATTRIBUTES(QUELBO_FIELD, QUELBO_ATTRIBUTE_SKIP, QUELBO_FIELD, QUELBO_FIELD, QUELBO_PAIRS)
#undef QUELBO_FIELD
#undef QUELBO_PAIRS

  // In the order of the fields' cache slots.
  template <class R, class F>
  static void forEachField(R& r, F&& f);
  friend bool operator==(const SkinButtonRecord&, const SkinButtonRecord&) = default;
};

namespace button_slots {

using Member = std::variant<std::string SkinButtonRecord::*, int32_t SkinButtonRecord::*, float SkinButtonRecord::*,
                            RecordPairList SkinButtonRecord::*>;
struct Slot {
  int32_t slot;
  Member member;
};

#define QUELBO_SLOT(slot, type, field, ...) Slot{slot, &SkinButtonRecord::field},
#define QUELBO_PAIRS_SLOT(slot, field, place) Slot{slot, &SkinButtonRecord::field},
inline constexpr Slot kSlots[] = {
    QUELBO_ELEMENT_ATTRIBUTES(QUELBO_SLOT, QUELBO_ATTRIBUTE_SKIP, QUELBO_SLOT, QUELBO_SLOT, QUELBO_PAIRS_SLOT)};
#undef QUELBO_SLOT
#undef QUELBO_PAIRS_SLOT
constexpr std::size_t kCount = std::size(kSlots);

constexpr bool slotsAreOneToCount() {
  std::array<bool, kCount> taken{};
  for (const Slot& s : kSlots) {
    if (s.slot < 1 || std::size_t(s.slot) > kCount || taken[std::size_t(s.slot - 1)]) return false;
    taken[std::size_t(s.slot - 1)] = true;
  }
  return true;
}
static_assert(slotsAreOneToCount(), "the cache slots of the element attributes must be 1..n, each once");

// The positions in kSlots in the order of their slots.
inline constexpr std::array<std::size_t, kCount> kCacheOrder = [] {
  std::array<std::size_t, kCount> order{};
  for (std::size_t i = 0; i < kCount; ++i) order[std::size_t(kSlots[i].slot - 1)] = i;
  return order;
}();

}  // namespace button_slots

template <class R, class F>
void SkinButtonRecord::forEachField(R& r, F&& f) {
  for (const std::size_t i : button_slots::kCacheOrder)
    std::visit([&](auto member) { f(r.*member); }, button_slots::kSlots[i].member);
}

struct SkinBitmapRecord {
  std::string scene;
  std::string SubTyp;
  std::string name;
  std::string Font;
  int32_t Size = 0;
  std::string Color;
  std::string Alignment;
  std::string style;
  std::string orientation;
  std::string text;  // a text key
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::string Path;
  int32_t loaded = 0;
  int32_t memdc = 0;
  int32_t data = 0;
  int32_t pitch = 0;

  template <class R, class F>
  static void forEachField(R& r, F&& f) {
    f(r.scene), f(r.SubTyp), f(r.name), f(r.Font), f(r.Size), f(r.Color), f(r.Alignment), f(r.style), f(r.orientation),
        f(r.text), f(r.left), f(r.top), f(r.width), f(r.height), f(r.Path), f(r.loaded), f(r.memdc), f(r.data),
        f(r.pitch);
  }
  friend bool operator==(const SkinBitmapRecord&, const SkinBitmapRecord&) = default;
};

}  // namespace skin
