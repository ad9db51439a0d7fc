#pragma once
// A keyed list from a name to a position: names compare without case (ASCII
// and Latin-1), adding a name that is already there fails, so the first entry
// of a name wins. Entries keep the order they were added in.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text/Text.h"

namespace skin {

class NameIndex {
 public:
  bool add(std::string_view name, int32_t position) {
    auto [it, inserted] = map_.emplace(plat::text::toUpper(name), position);
    if (inserted) order_.emplace_back(std::string(name), position);
    return inserted;
  }
  bool contains(std::string_view name) const { return map_.count(plat::text::toUpper(name)) != 0; }
  // 0 when the name is not there.
  int32_t find(std::string_view name) const {
    const auto it = map_.find(plat::text::toUpper(name));
    return it == map_.end() ? 0 : it->second;
  }
  std::size_t size() const { return order_.size(); }
  void reserve(std::size_t n) {
    map_.reserve(n);
    order_.reserve(n);
  }
  void clear() {
    map_.clear();
    order_.clear();
  }
  // (name as added, position) in the order of adding.
  const std::vector<std::pair<std::string, int32_t>>& entries() const { return order_; }

 private:
  std::unordered_map<std::string, int32_t> map_;
  std::vector<std::pair<std::string, int32_t>> order_;
};

}  // namespace skin
