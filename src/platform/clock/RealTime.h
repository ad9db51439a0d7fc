#pragma once
// Real time, whichever clock plat::clock::now() follows: what the program's
// own work takes, also where the input script's clock is virtual; and names
// for that work, so that a watch over the interface thread can say what took
// its time.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat::clock {

uint64_t realMicros();
// The processor time this thread has taken, in microseconds: its own work,
// whatever else the machine does meanwhile.
uint64_t threadCpuMicros();
// Real microseconds this thread has been ready to run but waited for a
// processor the machine gave to other work (0 where the system does not say),
// and those its workers waited so while it waited for them (WorkerWait):
// time the program did not spend.
uint64_t threadReadyMicros();
// How many times this thread has given up its processor to wait (a lock,
// another thread, the disk, a sleep). While the count stays, the thread
// either ran or was ready to run: whatever time it did not run, the machine
// gave its processor to other work, whether or not the system told it as a
// wait (threadReadyMicros can miss it).
uint64_t threadOwnWaits();
// Real microseconds this thread has spent in sleep and pause so far: waiting
// is no work (a fake clock sleeps none).
uint64_t realMicrosSlept();
// Counts `micros` this thread waited for other threads as a pause: on the
// test clock, work whose steps would depend on how fast those threads run
// waits for them in one step, where the real clock takes steps that show
// their progress.
void countAsPause(uint64_t micros);

// The kernel's id of the calling thread, by which another thread may watch
// it wait for a processor (WorkerWait).
int threadId();

// A wait of this thread, blocked, for a worker thread of the process (`tid`,
// 0 for none) while it lives: the time the worker spent meanwhile ready to
// run, waiting for a processor the machine gave to other work, counts as
// this thread's own wait for a processor (threadReadyMicros), up to the
// length of the wait (a worker gone by the wait's end counts nothing). On a
// busy machine the worker's work takes longer than it is; the wait for that
// work as it is still counts.
class WorkerWait {
 public:
  explicit WorkerWait(int tid);
  ~WorkerWait();
  WorkerWait(const WorkerWait&) = delete;
  WorkerWait& operator=(const WorkerWait&) = delete;

 private:
  int fd_ = -1;
  uint64_t from_ = 0, readyFrom_ = 0;
};

// Names the work done while it lives (a command, a key, a step of the main
// loop's pass). Spans nest; each depth keeps its longest span since the last
// takeLongestWork.
class WorkSpan {
 public:
  // A name that lives longer than the span (a literal), or one of its own.
  explicit WorkSpan(std::string_view what);
  explicit WorkSpan(const char* what) : WorkSpan(std::string_view(what)) {}
  explicit WorkSpan(std::string&& what);
  ~WorkSpan();
  WorkSpan(const WorkSpan&) = delete;
  WorkSpan& operator=(const WorkSpan&) = delete;

 private:
  std::string owned_;
  std::string_view what_;
  uint64_t start_;
};
// The innermost span on this thread that took at least `share` of `micros`
// since the last call ("" when none did); all of them are forgotten.
std::string takeLongestWork(uint64_t micros, double share = 0.5);

}  // namespace plat::clock
