#pragma once
// The system's ordered collections: items at positions 1..count, each with an
// optional text key. Keys are found without regard to case; adding a key that
// is already present fails and leaves the collection as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text/Text.h"

template <class T>
class KeyedCollection {
 public:
  int32_t count() const { return static_cast<int32_t>(entries_.size()); }
  bool empty() const { return entries_.empty(); }

  // An item without a key; always succeeds.
  void add(T item) { entries_.push_back({std::string(), std::move(item)}); }
  // False when the key is taken. An empty key adds the item without a key.
  bool add(std::string_view key, T item) {
    if (key.empty()) {
      add(std::move(item));
      return true;
    }
    std::string folded = fold(key);
    if (byKey_.count(folded) != 0) return false;
    byKey_.emplace(std::move(folded), entries_.size());
    entries_.push_back({std::string(key), std::move(item)});
    return true;
  }

  bool contains(std::string_view key) const { return !key.empty() && byKey_.count(fold(key)) != 0; }
  const T* find(std::string_view key) const {
    const std::size_t offset = offsetOf(key);
    return offset == npos ? nullptr : &entries_[offset].item;
  }
  T* find(std::string_view key) {
    const std::size_t offset = offsetOf(key);
    return offset == npos ? nullptr : &entries_[offset].item;
  }
  // Position 1..count; nothing outside.
  const T* at(int32_t position) const {
    return position < 1 || position > count() ? nullptr : &entries_[static_cast<std::size_t>(position - 1)].item;
  }
  // The key of a position; "" for an item without a key or outside 1..count.
  std::string keyAt(int32_t position) const {
    return position < 1 || position > count() ? std::string() : entries_[static_cast<std::size_t>(position - 1)].key;
  }

  bool remove(std::string_view key) {
    const std::size_t offset = offsetOf(key);
    if (offset == npos) return false;
    removeOffset(offset);
    return true;
  }
  bool removeAt(int32_t position) {
    if (position < 1 || position > count()) return false;
    removeOffset(static_cast<std::size_t>(position - 1));
    return true;
  }
  void clear() {
    entries_.clear();
    byKey_.clear();
  }

 private:
  struct Entry {
    std::string key;
    T item;
  };
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  static std::string fold(std::string_view key) { return plat::text::toUpper(key); }

  std::size_t offsetOf(std::string_view key) const {
    if (key.empty()) return npos;
    const auto it = byKey_.find(fold(key));
    return it == byKey_.end() ? npos : it->second;
  }

  void removeOffset(std::size_t offset) {
    if (!entries_[offset].key.empty()) byKey_.erase(fold(entries_[offset].key));
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(offset));
    for (auto& kv : byKey_) {
      if (kv.second > offset) --kv.second;
    }
  }

  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> byKey_;
};
