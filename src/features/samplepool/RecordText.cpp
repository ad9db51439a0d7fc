#include "features/samplepool/RecordText.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/files/LargePages.h"

namespace {

// One text: where its bytes lie, how many, and the handles that hold it. A
// free entry keeps the next free one in `length`.
struct Entry {
  const char* data = nullptr;
  uint32_t length = 0;
  uint32_t refs = 0;
};
constexpr uint32_t kCommon = 0x8000'0000u;  // in refs: a text common() hands out
constexpr uint32_t kRefs = kCommon - 1;

class Store {
 public:
  uint32_t add(std::string_view text) {
    const uint32_t id = newId();
    Entry& e = entry(id);
    e.data = place(text);
    e.length = static_cast<uint32_t>(text.size());
    e.refs = 1;
    ++live_;
    return id;
  }

  uint32_t common(std::string_view text) {
    if (const auto it = common_.find(text); it != common_.end()) {
      hold(it->second);
      return it->second;
    }
    const uint32_t id = add(text);
    Entry& e = entry(id);
    e.refs |= kCommon;
    common_.emplace(std::string_view(e.data, e.length), id);
    return id;
  }

  void hold(uint32_t id) { ++entry(id).refs; }

  void release(uint32_t id) {
    Entry& e = entry(id);
    if ((--e.refs & kRefs) != 0) return;
    if ((e.refs & kCommon) != 0) common_.erase(std::string_view(e.data, e.length));
    if (e.length <= kLongest) freeRoom_[e.length].push_back(e.data);
    ++freeTexts_;
    e = {nullptr, freeId_, 0};
    freeId_ = id;
    if (--live_ == 0 && blocks_.size() > 1) clear();
  }

  std::string_view view(uint32_t id) const {
    const Entry& e = pages_[id >> kPageBits][id & kPageMask];
    return {e.data, e.length};
  }

  RecordTextUse use() const { return {live_, pages_.size() * kPageSize * sizeof(Entry) + kept_}; }

 private:
  static constexpr unsigned kPageBits = 16;
  static constexpr uint32_t kPageSize = 1u << kPageBits, kPageMask = kPageSize - 1;
  // Freed room of longer texts is not looked for again: such texts are few.
  static constexpr uint32_t kLongest = 1024;

  Entry& entry(uint32_t id) { return pages_[id >> kPageBits][id & kPageMask]; }

  uint32_t newId() {
    if (freeId_ != 0) {
      const uint32_t id = freeId_;
      freeId_ = entry(id).length;
      return id;
    }
    if (used_ == UINT32_MAX) throw std::length_error("too many record texts");
    const uint32_t id = used_++;
    // Entries in pages that never move, so no table of them is copied as it grows.
    if ((id >> kPageBits) >= pages_.size()) pages_.push_back(std::make_unique<Entry[]>(kPageSize));
    return id;
  }

  const char* place(std::string_view text) {
    if (text.size() > UINT32_MAX) throw std::length_error("record text too long");
    if (freeTexts_ != 0 && text.size() <= kLongest) {
      const auto it = freeRoom_.find(static_cast<uint32_t>(text.size()));
      if (it != freeRoom_.end() && !it->second.empty()) {
        char* room = const_cast<char*>(it->second.back());
        it->second.pop_back();
        --freeTexts_;
        std::memcpy(room, text.data(), text.size());
        return room;
      }
    }
    if (text.size() > left_) {
      // Each block about as large as all kept before it: a few dozen blocks
      // for a million names, none of them moved once filled.
      constexpr std::size_t kFirst = std::size_t(64) << 10, kLargest = std::size_t(64) << 20;
      const std::size_t size = std::max({text.size(), kFirst, std::min(kept_, kLargest)});
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
      free_ = blocks_.back().get();
      plat::files::preferLargePages(free_, size);
      left_ = size;
      kept_ += size;
    }
    std::memcpy(free_, text.data(), text.size());
    const char* kept = free_;
    free_ += text.size();
    left_ -= text.size();
    return kept;
  }

  // No text is held any more: the blocks go back whole.
  void clear() {
    pages_.clear();
    used_ = 1;
    freeId_ = 0;
    blocks_.clear();
    free_ = nullptr;
    left_ = kept_ = 0;
    freeRoom_.clear();
    freeTexts_ = 0;
  }

  std::vector<std::unique_ptr<Entry[]>> pages_;
  uint32_t used_ = 1;  // ids below this have been handed out; 0 is the empty text
  uint32_t freeId_ = 0;
  std::size_t live_ = 0;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t left_ = 0;                                             // bytes free at the end of the last block
  std::size_t kept_ = 0;                                             // bytes of all blocks
  std::unordered_map<uint32_t, std::vector<const char*>> freeRoom_;  // by length
  std::size_t freeTexts_ = 0;
  std::unordered_map<std::string_view, uint32_t> common_;
};

// Never destroyed: records in static objects may let go of their texts after the end of main.
Store& store() {
  static Store* const s = new Store;
  return *s;
}

}  // namespace

RecordText::RecordText(std::string_view text) : id_(text.empty() ? 0 : store().add(text)) {}

RecordText RecordText::common(std::string_view text) {
  RecordText t;
  if (!text.empty()) t.id_ = store().common(text);
  return t;
}

RecordText::RecordText(const RecordText& other) : id_(other.id_) {
  if (id_ != 0) store().hold(id_);
}

RecordText& RecordText::operator=(const RecordText& other) {
  if (other.id_ != 0) store().hold(other.id_);
  release();
  id_ = other.id_;
  return *this;
}

RecordText& RecordText::operator=(RecordText&& other) noexcept {
  if (this != &other) {
    release();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void RecordText::release() {
  if (id_ != 0) store().release(std::exchange(id_, 0));
}

std::string_view RecordText::view() const { return id_ == 0 ? std::string_view() : store().view(id_); }

std::ostream& operator<<(std::ostream& out, const RecordText& t) { return out << t.view(); }

RecordTextUse recordTextUse() { return store().use(); }
