/*
 * Moves the write and read positions through the slots independently; with only slot 0 left,
 * pushes are dropped and pops return a default entry.
 */
#include "skin/engine/KeyStack.h"

#include <algorithm>

namespace skin::engine {

void KeyStack::push(KeyStackEntry entry) {
  const int32_t upper = static_cast<int32_t>(slots_.size()) - 1;
  if (upper < 1) return;
  write_ += 1;
  if (write_ > upper) write_ -= upper;
  // After a shrink one subtraction may not suffice: 40 with upper 10 becomes 41, then 31, so
  // writing restarts at 1.
  if (write_ < 1 || write_ > upper) write_ = 1;
  slots_[static_cast<std::size_t>(write_)] = entry;
}

KeyStackEntry KeyStack::pop() {
  const int32_t upper = static_cast<int32_t>(slots_.size()) - 1;
  if (upper < 1 || size_ < 1) return {};
  read_ += 1;
  if (read_ > size_) read_ -= size_;
  if (read_ < 1 || read_ > upper) read_ = 1;
  return slots_[static_cast<std::size_t>(read_)];
}

void KeyStack::resize(int32_t size) {
  size_ = std::max<int32_t>(0, size);
  slots_.resize(static_cast<std::size_t>(size_) + 1);
}

}  // namespace skin::engine
