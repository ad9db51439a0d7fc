#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <cerrno>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace plat::clock {
namespace {

std::atomic<bool> g_fake{false};
std::atomic<uint32_t> g_fakeNow{0};

std::atomic<uint32_t> g_pauseCalls{0};
std::atomic<uint64_t> g_pauseRequestedMs{0};
std::atomic<uint64_t> g_pauseSpentUs{0};

uint32_t realNow() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  // Start at an arbitrary non-zero value so code never relies on a small clock.
  return uint32_t(1000u + uint64_t(duration_cast<milliseconds>(steady_clock::now() - start).count()));
}

constexpr long kSecondNs = 1'000'000'000;

timespec plusNs(timespec t, long ns) {
  t.tv_sec += time_t(ns / kSecondNs);
  t.tv_nsec += ns % kSecondNs;
  if (t.tv_nsec >= kSecondNs) {
    t.tv_nsec -= kSecondNs;
    ++t.tv_sec;
  } else if (t.tv_nsec < 0) {
    t.tv_nsec += kSecondNs;
    --t.tv_sec;
  }
  return t;
}

thread_local uint64_t t_sleptUs = 0;

// The spans open on this thread and, by depth, the longest ended one.
struct Longest {
  std::string what;
  uint64_t micros = 0;
};
thread_local int t_spanDepth = 0;
thread_local std::vector<Longest> t_longest;

bool before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Sleeps `ms` from now, to a fixed deadline so that an interruption or a late
// start of the kernel's sleep does not lengthen it; the last `awakeNs` of it
// are spent awake watching the clock. Never returns early.
void sleepFor(uint32_t ms, long awakeNs) {
  if (g_fake) {
    g_fakeNow += ms;
    return;
  }
  const uint64_t sleepStart = realMicros();
  struct Counted {
    uint64_t from;
    ~Counted() { t_sleptUs += realMicros() - from; }
  } counted{sleepStart};
  // The program's pauses are short (1 and 10 ms, hundreds of them while it
  // starts): with the kernel's default slack each one wakes 50 us or more
  // late, and that adds up. Asked once per thread.
  thread_local const bool tightWakeups = ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
  (void)tightWakeups;
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  const timespec deadline = plusNs(start, long(ms) * 1'000'000);
  const timespec wake = plusNs(deadline, -awakeNs);
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
  }
  for (timespec t = wake; before(t, deadline) && ::clock_gettime(CLOCK_MONOTONIC, &t) == 0;) {
  }
}

}  // namespace

uint32_t now() { return g_fake ? g_fakeNow.load() : realNow(); }

void sleep(uint32_t ms) { sleepFor(ms, 0); }

void pause(uint32_t ms) {
  const auto start = std::chrono::steady_clock::now();
  // The last few microseconds are waited out awake: a busy machine wakes a
  // sleeper a good deal late, and the start-up makes hundreds of these.
  constexpr long kAwakeNs = 50'000;
  sleepFor(ms, g_fake ? 0 : kAwakeNs);
  ++g_pauseCalls;
  g_pauseRequestedMs += ms;
  if (!g_fake)
    g_pauseSpentUs += uint64_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
}

PauseTotals pauseTotals() { return {g_pauseCalls.load(), g_pauseRequestedMs.load(), g_pauseSpentUs.load()}; }

bool reached(uint32_t now, uint32_t deadline) { return int32_t(now - deadline) >= 0; }

int32_t elapsed(uint32_t from, uint32_t to) { return int32_t(to - from); }

void useFakeClock(uint32_t start) {
  g_fakeNow = start;
  g_fake = true;
}

void useRealClock() { g_fake = false; }

bool isFake() { return g_fake; }

void advance(uint32_t ms) {
  if (g_fake) g_fakeNow += ms;
}

uint64_t realMicros() {
  using namespace std::chrono;
  return uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t realMicrosSlept() { return t_sleptUs; }

void countAsPause(uint64_t micros) { t_sleptUs += micros; }

namespace {

// A thread's time on a run queue by the kernel's count in its schedstat
// file: its processor time, then that time, in nanoseconds.
uint64_t readyMicrosIn(int fd) {
  if (fd < 0) return 0;
  char text[96];
  const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  if (got <= 0) return 0;
  text[got] = '\0';
  unsigned long long running = 0, waiting = 0;
  if (std::sscanf(text, "%llu %llu", &running, &waiting) != 2) return 0;
  return uint64_t(waiting / 1000u);
}

thread_local uint64_t t_workersReadyUs = 0;

}  // namespace

uint64_t threadReadyMicros() {
  // The file stays open for the thread's life; a process forked from this
  // one (a test's run killed on purpose) opens its own, the one it was given
  // telling of the thread that forked it.
  struct Stat {
    pid_t pid = 0;
    int fd = -1;
    ~Stat() {
      if (fd >= 0) ::close(fd);
    }
  };
  thread_local Stat stat;
  if (const pid_t pid = ::getpid(); pid != stat.pid) {
    if (stat.fd >= 0) ::close(stat.fd);
    stat.fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    stat.pid = pid;
  }
  return readyMicrosIn(stat.fd) + t_workersReadyUs;
}

uint64_t threadOwnWaits() {
  rusage r{};
  if (::getrusage(RUSAGE_THREAD, &r) != 0) return 0;
  return uint64_t(r.ru_nvcsw);
}

int threadId() { return int(::gettid()); }

WorkerWait::WorkerWait(int tid) : from_(realMicros()) {
  if (tid <= 0) return;
  const std::string path = "/proc/self/task/" + std::to_string(tid) + "/schedstat";
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  readyFrom_ = readyMicrosIn(fd_);
}

WorkerWait::~WorkerWait() {
  if (fd_ < 0) return;
  const uint64_t ready = readyMicrosIn(fd_);
  ::close(fd_);
  if (ready > readyFrom_) t_workersReadyUs += std::min(ready - readyFrom_, realMicros() - from_);
}

uint64_t threadCpuMicros() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return uint64_t(t.tv_sec) * 1'000'000u + uint64_t(t.tv_nsec) / 1000u;
}

WorkSpan::WorkSpan(std::string_view what) : what_(what), start_(realMicros() - t_sleptUs) { ++t_spanDepth; }

WorkSpan::WorkSpan(std::string&& what) : owned_(std::move(what)), what_(owned_), start_(realMicros() - t_sleptUs) {
  ++t_spanDepth;
}

WorkSpan::~WorkSpan() {
  const uint64_t took = realMicros() - t_sleptUs - start_;
  const auto depth = std::size_t(--t_spanDepth);
  if (t_longest.size() <= depth) t_longest.resize(depth + 1);
  if (took >= t_longest[depth].micros) t_longest[depth] = {std::string(what_), took};
}

std::string takeLongestWork(uint64_t micros, double share) {
  std::string found;
  for (const Longest& l : t_longest)
    if (!l.what.empty() && double(l.micros) >= double(micros) * share) found = l.what;
  t_longest.clear();
  return found;
}

}  // namespace plat::clock
