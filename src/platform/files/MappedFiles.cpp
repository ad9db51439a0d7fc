#include "platform/files/MappedFiles.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

namespace plat::files {
namespace {

// Enough for every picture of a skin and every font held at once; a mapping
// past them is simply not noted.
constexpr int kSlots = 16384;

// What the signal handler reads: plain atomics, no lock.
struct Range {
  std::atomic<uintptr_t> begin{0};
  std::atomic<uintptr_t> end{0};
  std::atomic<uint64_t> fileOffset{0};
  std::atomic<bool> cut{false};
};
std::array<Range, kSlots> g_ranges;
std::atomic<bool> g_anyCut{false};

struct Book {
  std::mutex mutex;
  std::array<std::string, kSlots> hosts;
  std::vector<std::string> cut;  // files cut short whose mapping is gone
  int next = 0;
};
// Never destroyed: mappings held by other objects that live until the
// process ends (the fonts) go after any static would.
Book& book() {
  static Book* const b = new Book;
  return *b;
}

struct sigaction g_before {};

void onBusError(int signo, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (std::size_t i = 0; i < g_ranges.size(); ++i) {
    Range& r = g_ranges[i];
    const uintptr_t begin = r.begin.load(std::memory_order_acquire);
    if (begin == 0 || at < begin || at >= r.end.load(std::memory_order_acquire)) continue;
    // The pages past the file's end become zeros and the read goes on; the
    // page holding the end and those before it keep the file's bytes.
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t end = r.end.load();
    uintptr_t from = begin;
    struct stat now {};
    // The slot's name stays as it is while its range is noted: asked by
    // stat, which a signal handler may call.
    if (const uint64_t offset = r.fileOffset.load();
        ::stat(book().hosts[i].c_str(), &now) == 0 && uint64_t(now.st_size) > offset) {
      const uint64_t inside = uint64_t(now.st_size) - offset;
      from = inside >= end - begin ? end : begin + uintptr_t((inside + page - 1) / page * page);
    }
    // A fault the size does not explain (the file grew again since, or could
    // not be asked): at least the page read, or the read would fault forever.
    from = std::min(from, at - at % page);
    void* zeros =
        ::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) break;
    r.cut.store(true);
    g_anyCut.store(true);
    return;
  }
  // Not a file of ours: as it would have been without this handler.
  if (g_before.sa_flags & SA_SIGINFO) {
    if (g_before.sa_sigaction != nullptr) return g_before.sa_sigaction(signo, info, context);
  } else if (g_before.sa_handler != SIG_DFL && g_before.sa_handler != SIG_IGN && g_before.sa_handler != nullptr) {
    return g_before.sa_handler(signo);
  }
  ::signal(SIGBUS, SIG_DFL);
}

void installHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &g_before);
  });
}

}  // namespace

MappedRange::MappedRange(const void* base, std::size_t length, std::string host, uint64_t fileOffset) {
  if (base == nullptr || length == 0) return;
  installHandler();
  Book& b = book();
  const std::lock_guard lock(b.mutex);
  for (int n = 0; n < kSlots; ++n) {
    const int i = (b.next + n) % kSlots;
    if (g_ranges[std::size_t(i)].begin.load() != 0) continue;
    b.hosts[std::size_t(i)] = std::move(host);
    Range& r = g_ranges[std::size_t(i)];
    r.cut.store(false);
    r.fileOffset.store(fileOffset);
    r.end.store(reinterpret_cast<uintptr_t>(base) + length);
    r.begin.store(reinterpret_cast<uintptr_t>(base), std::memory_order_release);
    slot_ = i;
    b.next = (i + 1) % kSlots;
    return;
  }
}

MappedRange::~MappedRange() {
  if (slot_ < 0) return;
  Book& b = book();
  const std::lock_guard lock(b.mutex);
  Range& r = g_ranges[std::size_t(slot_)];
  r.begin.store(0, std::memory_order_release);
  r.end.store(0);
  if (r.cut.exchange(false)) b.cut.push_back(std::move(b.hosts[std::size_t(slot_)]));
  b.hosts[std::size_t(slot_)].clear();
}

void noteMappedFileCutShort(const std::string& host) {
  Book& b = book();
  const std::lock_guard lock(b.mutex);
  b.cut.push_back(host);
  g_anyCut.store(true);
}

std::vector<std::string> takeMappedFilesCutShort() {
  if (!g_anyCut.exchange(false)) return {};
  Book& b = book();
  const std::lock_guard lock(b.mutex);
  std::vector<std::string> out = std::exchange(b.cut, {});
  for (int i = 0; i < kSlots; ++i)
    if (g_ranges[std::size_t(i)].begin.load() != 0 && g_ranges[std::size_t(i)].cut.exchange(false))
      out.push_back(b.hosts[std::size_t(i)]);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace plat::files
