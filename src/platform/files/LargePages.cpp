#include "platform/files/LargePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace plat::files {

namespace {

// Below a few large pages the ordinary pages serve as well.
constexpr std::size_t kLargeEnough = std::size_t(8) << 20;

std::uintptr_t pageSize() { return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)); }

// Faults in the pages of `from`..`to` for writing. Where the system cannot
// be asked to (before Linux 5.14), a byte of each page is written: the
// memory is not yet the caller's to read, and what it writes comes later.
void faultPages(char* from, char* to) {
  const std::uintptr_t page = pageSize();
  const auto at = reinterpret_cast<std::uintptr_t>(from), end = reinterpret_cast<std::uintptr_t>(to);
  const std::uintptr_t first = at / page * page, last = (end + page - 1) / page * page;
#ifdef MADV_POPULATE_WRITE
  if (madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) == 0) return;
#endif
  for (std::uintptr_t p = std::max(at, first); p < end; p = (p / page + 1) * page)
    *reinterpret_cast<volatile char*>(p) = 0;
}

}  // namespace

void preferLargePages(const void* data, std::size_t bytes) {
  if (data == nullptr || bytes < kLargeEnough) return;
  const std::uintptr_t page = pageSize();
  const auto at = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (at + page - 1) / page * page, end = (at + bytes) / page * page;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

RoomAhead::RoomAhead(void* data, std::size_t bytes) : data_(static_cast<char*>(data)), bytes_(bytes) {
  if (data_ == nullptr || bytes_ < kLargeEnough) {
    ready_ = bytes_;
    return;
  }
  thread_ = std::thread([this] { faultIn(); });
}

RoomAhead::~RoomAhead() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool RoomAhead::ready(std::size_t bytes, std::chrono::milliseconds wait) {
  bytes = std::min(bytes, bytes_);
  std::unique_lock lock(mutex_);
  if (bytes > wanted_) {
    wanted_ = bytes;
    changed_.notify_all();
  }
  return changed_.wait_for(lock, wait, [&] { return ready_ >= bytes; });
}

void RoomAhead::faultIn() {
  // A large page at a time: one fault each where they are given.
  constexpr std::size_t kStretch = std::size_t(2) << 20;
  std::unique_lock lock(mutex_);
  while (!stop_ && ready_ < bytes_) {
    if (ready_ >= wanted_ + kLead) {
      changed_.wait(lock);
      continue;
    }
    const std::size_t from = ready_, to = std::min(bytes_, from + kStretch);
    lock.unlock();
    faultPages(data_ + from, data_ + to);
    lock.lock();
    ready_ = to;
    changed_.notify_all();
  }
}

}  // namespace plat::files
