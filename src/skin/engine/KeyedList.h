#pragma once
// The application master's keyed lists: entries in insertion order, positions
// 1..count, keys compared without case. Adding a key that is present fails and
// leaves the list as it was, so the first entry of a name wins. Lists of
// element or scene indexes use the index written as decimal text as the key.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text/Text.h"

namespace skin::engine {

template <class T>
class KeyedList {
public:
    int32_t count() const { return static_cast<int32_t>(entries_.size()); }
    bool empty() const { return entries_.empty(); }

    // False when the key is taken.
    bool add(std::string_view key, T item) {
        std::string folded = plat::text::toLower(key);
        if (byKey_.count(folded)) return false;
        byKey_.emplace(folded, entries_.size());
        entries_.emplace_back(std::string(key), std::move(item));
        return true;
    }
    bool contains(std::string_view key) const { return byKey_.count(plat::text::toLower(key)) != 0; }
    // The item under the key, or nothing.
    const T* find(std::string_view key) const {
        auto it = byKey_.find(plat::text::toLower(key));
        return it == byKey_.end() ? nullptr : &entries_[it->second].second;
    }
    T* find(std::string_view key) {
        auto it = byKey_.find(plat::text::toLower(key));
        return it == byKey_.end() ? nullptr : &entries_[it->second].second;
    }
    bool remove(std::string_view key) {
        auto it = byKey_.find(plat::text::toLower(key));
        if (it == byKey_.end()) return false;
        removeAtOffset(it->second);
        return true;
    }
    // Position 1..count; false outside.
    bool removeAt(int32_t position) {
        if (position < 1 || position > count()) return false;
        removeAtOffset(static_cast<std::size_t>(position - 1));
        return true;
    }
    // Item at position 1..count; nothing outside.
    const T* at(int32_t position) const {
        if (position < 1 || position > count()) return nullptr;
        return &entries_[static_cast<std::size_t>(position - 1)].second;
    }
    const std::string* keyAt(int32_t position) const {
        if (position < 1 || position > count()) return nullptr;
        return &entries_[static_cast<std::size_t>(position - 1)].first;
    }
    void clear() {
        entries_.clear();
        byKey_.clear();
    }
    // A copy of the items, for walks during which the list may change.
    std::vector<T> items() const {
        std::vector<T> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_) out.push_back(e.second);
        return out;
    }

private:
    void removeAtOffset(std::size_t offset) {
        byKey_.erase(plat::text::toLower(entries_[offset].first));
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(offset));
        for (auto& kv : byKey_)
            if (kv.second > offset) --kv.second;
    }

    std::vector<std::pair<std::string, T>> entries_;
    std::unordered_map<std::string, std::size_t> byKey_;
};

// A list of element or scene indexes keyed by their decimal text.
class IndexList : public KeyedList<int32_t> {
public:
    bool addIndex(int32_t index) { return add(std::to_string(index), index); }
    bool containsIndex(int32_t index) const { return contains(std::to_string(index)); }
    bool removeIndex(int32_t index) { return remove(std::to_string(index)); }
    // The index at position 1..count, 0 outside.
    int32_t indexAt(int32_t position) const {
        const int32_t* v = at(position);
        return v ? *v : 0;
    }
};

}  // namespace skin::engine
