#pragma once
// The key ring: positions 1..size, written and read in turn and wrapping to 1;
// slot 0 is never used. Nothing compares the read position with the write
// position, so reading more often than was written returns old entries.
#include <cstdint>
#include <vector>

namespace skin::engine {

struct KeyStackEntry {
  int32_t keyCode = 0;
  int32_t shift = 0;
  int32_t direction = 0;  // -1 key pressed, 1 key released
  friend bool operator==(const KeyStackEntry&, const KeyStackEntry&) = default;
};

class KeyStack {
 public:
  explicit KeyStack(int32_t size = 50) { resize(size); }

  void push(KeyStackEntry entry);
  KeyStackEntry pop();
  // Keeps the entries that still fit.
  void resize(int32_t size);
  // Shrinks to slot 0 at shut-down.
  void release() { slots_.resize(1); }

  int32_t size() const { return size_; }
  int32_t writePosition() const { return write_; }
  const KeyStackEntry& at(int32_t position) const { return slots_.at(static_cast<std::size_t>(position)); }

 private:
  std::vector<KeyStackEntry> slots_;
  int32_t size_ = 0;
  int32_t write_ = 0;
  int32_t read_ = 0;
};

}  // namespace skin::engine
