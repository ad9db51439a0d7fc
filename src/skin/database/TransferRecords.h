#pragma once
// Transfer objects: the copies of skin database records that the skin engine
// keeps and hands to scene windows, skin bitmaps and every element's
// CreateElement. Plain data plus their list members; the standard library and
// the element attribute table only, so that any layer above the foundation may
// include this header on its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/ElementAttributeTable.h"

namespace skin {

namespace transfer_detail {

// Case folding for ASCII and the Latin-1 letters of UTF-8 texts (U+00C0..U+00DE
// except the multiplication sign), enough for special and element names.
inline bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](std::string_view s, std::size_t i) -> unsigned {
    unsigned c = static_cast<unsigned char>(s[i]);
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (i > 0 && static_cast<unsigned char>(s[i - 1]) == 0xC3 && c >= 0x80 && c <= 0x9E && c != 0x97) return c + 0x20;
    return c;
  };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a, i) != fold(b, i)) return false;
  return true;
}

}  // namespace transfer_detail

// A list of texts with positions 1..n; position 0 exists and reads empty.
class TextList {
 public:
  int32_t count() const { return static_cast<int32_t>(items_.size()); }
  void add(std::string name) { items_.push_back(std::move(name)); }
  // "" for 0 and for any position outside 1..count.
  std::string get(int32_t index) const {
    if (index < 1 || index > count()) return {};
    return items_[static_cast<std::size_t>(index - 1)];
  }
  void clear() { items_.clear(); }
  const std::vector<std::string>& items() const { return items_; }

 private:
  std::vector<std::string> items_;
};

// An ordered list of (name, value) pairs with positions 1..n.
class PairList {
 public:
  int32_t count() const { return static_cast<int32_t>(pairs_.size()); }
  void add(std::string name, std::string value) { pairs_.emplace_back(std::move(name), std::move(value)); }
  // Position 0 reads as two empty texts; a position past the end leaves the
  // out arguments as they are.
  void get(int32_t index, std::string& name, std::string& value) const {
    if (index == 0) {
      name.clear();
      value.clear();
      return;
    }
    if (index < 1 || index > count()) return;
    const auto& p = pairs_[static_cast<std::size_t>(index - 1)];
    name = p.first;
    value = p.second;
  }
  // First pair whose name matches without regard to case; "" when none does.
  std::string valueOf(std::string_view key) const {
    for (const auto& p : pairs_)
      if (transfer_detail::equalsNoCase(p.first, key)) return p.second;
    return {};
  }
  void clear() { pairs_.clear(); }
  const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace skin

class MCTransferApplication {
 public:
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

  void AddSpecial(const std::string& name_, const std::string& value) { specials_.add(name_, value); }
  int32_t GetSpecialNumber() const { return specials_.count(); }
  std::string GetSpecialValue(const std::string& key) const { return specials_.valueOf(key); }
  void GetSpecial(int32_t specialIndex, std::string& name_, std::string& value) const {
    specials_.get(specialIndex, name_, value);
  }
  void UnloadAll() { specials_.clear(); }

 private:
  skin::PairList specials_;
};

class MCTransferScene {
 public:
  std::string Slide;
  std::string name;
  std::string XMLpath;
  std::string RawButtonsPath;
  std::string RawBitmapPath;
  int32_t state = 0;
  std::string windowName;
  std::string windowMask;
  int32_t windowWidth = 0;
  int32_t windowTop = 0;
  int32_t windowHeight = 0;
  int32_t windowLeft = 0;
  std::string TextFile;
  std::string iniFile;

  int32_t GetFirstElementNumber() const { return first_.count(); }
  std::string GetFirstElement(int32_t elementindex) const { return first_.get(elementindex); }
  std::string GetSecondElement(int32_t elementindex) const { return second_.get(elementindex); }
  std::string GetLastElement(int32_t elementindex) const { return last_.get(elementindex); }
  int32_t GetSecondElementNumber() const { return second_.count(); }
  int32_t GetLastElementNumber() const { return last_.count(); }
  void AddFirstElement(const std::string& name_) { first_.add(name_); }
  void AddSecondElement(const std::string& name_) { second_.add(name_); }
  void AddLastElement(const std::string& name_) { last_.add(name_); }
  void UnloadAll() {
    first_.clear();
    second_.clear();
    last_.clear();
    specials_.clear();
  }
  void AddSpecial(const std::string& name_, const std::string& value) { specials_.add(name_, value); }
  int32_t GetSpecialNumber() const { return specials_.count(); }
  std::string GetSpecialValue(const std::string& key) const { return specials_.valueOf(key); }
  void GetSpecial(int32_t specialIndex, std::string& name_, std::string& value) const {
    specials_.get(specialIndex, name_, value);
  }

 private:
  skin::TextList first_;
  skin::TextList second_;
  skin::TextList last_;
  skin::PairList specials_;
};

class MCTransferbutton {
 public:
  // QuickTip holds the quicktip text itself once handed out, not its key.
#define QUELBO_FIELD(slot, type, field, ...) type field{};
  QUELBO_ELEMENT_ATTRIBUTES(QUELBO_FIELD, QUELBO_ATTRIBUTE_SKIP, QUELBO_FIELD, QUELBO_FIELD, QUELBO_ATTRIBUTE_SKIP)
#undef QUELBO_FIELD

  int32_t GetShortcutNumber() const { return shortcuts_.count(); }
  // name = the message the element is sent, value = its key string.
  void GetShortcut(int32_t shortcutIndex, std::string& name_, std::string& value) const {
    shortcuts_.get(shortcutIndex, name_, value);
  }
  void AddShortCut(const std::string& name_, const std::string& value) { shortcuts_.add(name_, value); }
  void AddSpecial(const std::string& name_, const std::string& value) { specials_.add(name_, value); }
  int32_t GetSpecialNumber() const { return specials_.count(); }
  void GetSpecial(int32_t specialIndex, std::string& name_, std::string& value) const {
    specials_.get(specialIndex, name_, value);
  }
  void UnloadAll() {
    specials_.clear();
    shortcuts_.clear();
  }

 private:
  skin::PairList specials_;
  skin::PairList shortcuts_;
};

class MCTransferBitmap {
 public:
  std::string scene;
  std::string SubTyp;
  std::string name;
  std::string Font;
  int32_t Size = 0;
  std::string Color;
  std::string Alignment;
  std::string style;
  std::string orientation;
  std::string text;  // the text itself once handed out, not its key
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::string Path;
  int32_t loaded = 0;
  int32_t memdc = 0;
  int32_t data = 0;
  int32_t pitch = 0;
  int32_t memTop = 0;  // no record carries it; hand-outs leave it alone

  void UnloadAll() {}
};
