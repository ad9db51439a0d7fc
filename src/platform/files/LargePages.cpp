#include "platform/files/LargePages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUELBO_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUELBO_SANITIZER_HEAP 1
#endif
#endif
#if QUELBO_SANITIZER_HEAP
// The sanitizer's runtime has it whether or not the compiler ships its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace plat::files {

namespace {

// Below a few large pages the ordinary pages serve as well.
constexpr std::size_t kLargeEnough = std::size_t(8) << 20;

std::uintptr_t pageSize() { return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)); }

// Asks the system to fault in the pages of `from`..`to` for writing (Linux
// 5.14 on); false where it cannot be asked. Where it refuses them (short of
// memory) the reader's own writes fault them in later.
bool populatePages(char* from, char* to) {
#ifdef MADV_POPULATE_WRITE
  const std::uintptr_t page = pageSize();
  const auto at = reinterpret_cast<std::uintptr_t>(from), end = reinterpret_cast<std::uintptr_t>(to);
  const std::uintptr_t first = at / page * page, last = (end + page - 1) / page * page;
  return madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) == 0 || errno != EINVAL;
#else
  (void)from;
  (void)to;
  return false;
#endif
}

// Faults them in by writing a byte of each page: the memory is not yet the
// caller's to read, and what it writes comes later. Stops between pages.
void writePages(char* from, char* to, const std::atomic<bool>& stopping) {
  const std::uintptr_t page = pageSize();
  const auto at = reinterpret_cast<std::uintptr_t>(from), end = reinterpret_cast<std::uintptr_t>(to);
  for (std::uintptr_t p = at; p < end && !stopping.load(std::memory_order_relaxed); p = (p / page + 1) * page)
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

RoomAhead::RoomAhead(void* data, std::size_t bytes, Populate populate) : bytes_(bytes) {
  if (data == nullptr || bytes_ < kLargeEnough) {
    state_->ready = bytes_;
    return;
  }
  if (!populate) populate = populatePages;
  state_->finished = false;
  thread_ = std::thread([state = state_, at = static_cast<char*>(data), bytes, populate = std::move(populate)] {
    faultIn(state, at, bytes, populate);
  });
}

RoomAhead::~RoomAhead() {
  std::unique_lock lock(state_->mutex);
  state_->stop = true;
  state_->stopping = true;
  state_->changed.notify_all();
  // Pages written stop at the next; a stretch the system is asked for may
  // take it seconds, and is left to it: it changes nothing in the memory,
  // whoever has it by then.
  state_->changed.wait(lock, [this] { return state_->finished || state_->populating; });
  const bool finished = state_->finished;
  lock.unlock();
  if (!thread_.joinable()) return;
  if (finished)
    thread_.join();
  else
    thread_.detach();
}

bool RoomAhead::ready(std::size_t bytes, std::chrono::milliseconds wait) {
  bytes = std::min(bytes, bytes_);
  State& s = *state_;
  std::unique_lock lock(s.mutex);
  if (bytes > s.wanted) {
    s.wanted = bytes;
    s.changed.notify_all();
  }
  const auto given = [&] { return s.ready >= bytes; };
  if (!plat::clock::isFake()) return s.changed.wait_for(lock, wait, given);
  // The fake clock waits for the room: a reader that asked its caller between
  // the waits would pass as many passes of that clock as the system took,
  // which a busy machine makes more. What the wait takes is the clock's, not
  // the screen's.
  const uint64_t from = plat::clock::realMicros();
  s.changed.wait(lock, given);
  plat::clock::countAsPause(plat::clock::realMicros() - from);
  return true;
}

void RoomAhead::faultIn(const std::shared_ptr<State>& state, char* data, std::size_t bytes, const Populate& populate) {
  // A large page at a time: one fault each where they are given.
  constexpr std::size_t kStretch = std::size_t(2) << 20;
  State& s = *state;
  std::unique_lock lock(s.mutex);
  while (!s.stop && s.ready < bytes) {
    if (s.ready >= s.wanted + kLead) {
      s.changed.wait(lock);
      continue;
    }
    const std::size_t from = s.ready, to = std::min(bytes, from + kStretch);
    s.populating = true;
    s.changed.notify_all();
    lock.unlock();
    const bool populated = populate(data + from, data + to);
    lock.lock();
    s.populating = false;
    if (s.stop) break;
    if (!populated) {
      lock.unlock();
      writePages(data + from, data + to, s.stopping);
      lock.lock();
    }
    s.ready = to;
    s.changed.notify_all();
  }
  s.finished = true;
  s.changed.notify_all();
}

std::size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * std::size_t(pageSize());
}

std::size_t heapInUseBytes() {
#if QUELBO_SANITIZER_HEAP
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

namespace {

// A block freed looks at its heap's top once it is this large.
constexpr std::size_t kMarkBytes = std::size_t(256) << 10;

std::mutex& marksMutex() {
  static std::mutex m;
  return m;
}
std::vector<void*>& marks() {
  static std::vector<void*> m;
  return m;
}

}  // namespace

void markThreadHeap() {
  void* mark = std::malloc(kMarkBytes);
  if (mark == nullptr) return;
  std::lock_guard lock(marksMutex());
  marks().push_back(mark);
}

void letGoOfEndedThreadsHeaps() {
  std::vector<void*> taken;
  {
    std::lock_guard lock(marksMutex());
    taken.swap(marks());
  }
  if (taken.empty()) return;
  // Each mark freed goes back to its own heap, which, by these rules for a
  // moment, hands back its whole unused top.
  mallopt(M_TOP_PAD, 0);
  mallopt(M_TRIM_THRESHOLD, 0);
  for (void* mark : taken) std::free(mark);
  mallopt(M_TRIM_THRESHOLD, int(kHeapTrimThreshold));
  mallopt(M_TOP_PAD, int(kHeapReserve));
}

std::size_t giveBackFreedMemory() {
  const std::size_t before = residentBytes();
  letGoOfEndedThreadsHeaps();
  malloc_trim(0);
  const std::size_t after = residentBytes();
  return before > after ? before - after : 0;
}

}  // namespace plat::files
