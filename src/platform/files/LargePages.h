#pragma once
// Large pages for long runs of memory that are about to be written whole: a
// 100 MiB sample or a table of a million records then costs a few hundred
// page faults instead of one for every 4 KiB, which on a virtual machine
// took longer than the work done in that memory.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace plat::files {

// Advice only, for memory allocated but not yet touched; where the system
// has no large pages, or for runs of a few megabytes, nothing changes.
void preferLargePages(const void* data, std::size_t bytes);

// The memory the process holds resident.
std::size_t residentBytes();

// The bytes of the heap's blocks in use, every thread's heap together (in a
// build with the sanitizers, as its allocator counts them).
std::size_t heapInUseBytes();

// The heap's rules, which the program sets as it starts: a heap keeps what
// is freed at its top up to the reserve, and hands back only past the
// trim threshold.
inline constexpr std::size_t kHeapReserve = std::size_t(32) << 20;
inline constexpr std::size_t kHeapTrimThreshold = std::size_t(16) << 20;

// Hands the system back the pages the heap keeps free: big work (an export's
// pictures and its encoders' threads, a long read or save) leaves tens of
// megabytes freed between the blocks still used, and in the heaps of
// threads that have ended, which the heap never gives back by itself (the
// unused top of such a heap only where its thread marked it, below).
// Returns the bytes of resident memory that went.
std::size_t giveBackFreedMemory();

// Each thread that works on the heap gets a heap of its own, which keeps
// the unused top the heap's rules let it keep after the thread has ended
// (tens of megabytes for an export's encoder), until a later thread takes
// it over; nothing else reaches that top. A worker thread whose work is
// done marks its heap as the last it does; letGoOfEndedThreadsHeaps then
// makes each heap marked hand its unused top back to the system.
void markThreadHeap();
void letGoOfEndedThreadsHeaps();

// Fresh memory a long read fills from its start a block at a time on the
// interface's thread, its pages faulted in by a thread of its own a stretch
// ahead of the reader. The system may take seconds to give one fresh page
// (compacting memory for a large one first, or just busy): a block waiting
// for that would hold the screen, where the reader can instead ask again
// between passes of the loop (on the real clock). Runs of a few megabytes
// are ready at once.
class RoomAhead {
 public:
  // How far ahead of what the reader asked for pages are faulted in: enough
  // for the reader never to catch up while the system is quick, little
  // enough that a read given up took no more memory than it had read.
  static constexpr std::size_t kLead = std::size_t(64) << 20;

  // Asks the system to fault in `from`..`to` for writing, changing nothing
  // in them; false where it cannot be asked (the pages are then written).
  using Populate = std::function<bool(char* from, char* to)>;

  RoomAhead(void* data, std::size_t bytes, Populate populate = {});
  // Returns at once: a stretch the system is still giving is left to it.
  ~RoomAhead();
  RoomAhead(const RoomAhead&) = delete;
  RoomAhead& operator=(const RoomAhead&) = delete;

  // Whether the first `bytes` of the room (past its end: all of it) are
  // faulted in, waiting at most `wait` for them; on the fake clock it waits
  // until they are, counted as a pause of the calling thread.
  bool ready(std::size_t bytes, std::chrono::milliseconds wait);

 private:
  // Shared with the faulting thread, which may outlast the room.
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t ready = 0;
    std::size_t wanted = 0;
    bool stop = false;
    std::atomic<bool> stopping{false};
    // Asking the system for a stretch, which needs nothing of the room
    // when it is given up.
    bool populating = false;
    bool finished = true;
  };
  static void faultIn(const std::shared_ptr<State>& state, char* data, std::size_t bytes, const Populate& populate);

  std::size_t bytes_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::thread thread_;
};

}  // namespace plat::files
