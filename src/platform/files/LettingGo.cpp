/*
 * Queues mappings and file descriptors for one detached thread, which makes the munmap and close
 * calls that could hold up a caller. Callers only append under a mutex and wake the thread; it
 * takes the queued batch and works on it unlocked. A count of unclosed files lets closedNow wait
 * for them. HeldUntilGone feeds the same queue: construct it before the name is replaced or
 * removed, and call nameGone afterwards.
 */
#include "platform/files/LettingGo.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace plat::files {

namespace fs = std::filesystem;

namespace {

class LaterLettingGo {
 public:
  static void unmap(void* base, std::size_t length) {
    static const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    LaterLettingGo& self = instance();
    {
      const std::lock_guard lock(self.mutex_);
      // Whole pages, so that neighbours meet.
      self.mappings_.emplace_back(static_cast<char*>(base), (length + page - 1) / page * page);
    }
    self.added_.notify_one();
  }

  static void close(int fd) {
    LaterLettingGo& self = instance();
    {
      const std::lock_guard lock(self.mutex_);
      self.files_.push_back(fd);
      ++self.closing_;
    }
    self.added_.notify_one();
  }

  // True says only that files were pending on entry; it is returned even when the wait times out.
  static bool closedNow() {
    LaterLettingGo& self = instance();
    std::unique_lock lock(self.mutex_);
    if (self.closing_ == 0) return false;
    // Bounded: a child forked while the thread closed files never sees them closed.
    self.closed_.wait_for(lock, std::chrono::seconds(5), [&] { return self.closing_ == 0; });
    return true;
  }

 private:
  static LaterLettingGo& instance() {
    // Never destroyed, since the detached thread uses its mutex and queues until the process ends.
    static LaterLettingGo* const self = new LaterLettingGo();
    return *self;
  }

  LaterLettingGo() {
    // A child forked from the program (a test's killed save) has no thread:
    // it gets one of its own, with what was handed over in its copy kept.
    ::pthread_atfork([] { instance().mutex_.lock(); }, [] { instance().mutex_.unlock(); },
                     [] {
                       // The parent's thread may have waited on them: made anew.
                       LaterLettingGo& self = instance();
                       new (&self.mutex_) std::mutex();
                       new (&self.added_) std::condition_variable();
                       new (&self.closed_) std::condition_variable();
                       // Counts only what is still queued: a batch the parent's thread had already
                       // taken is closed by no thread here and would keep the count above zero.
                       self.closing_ = self.files_.size();
                       std::thread([&self] { self.run(); }).detach();
                     });
    std::thread([this] { run(); }).detach();
  }

  [[noreturn]] void run() {
    std::vector<std::pair<char*, std::size_t>> mappings;
    std::vector<int> files;
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        added_.wait(lock, [&] { return !mappings_.empty() || !files_.empty(); });
        mappings.swap(mappings_);
        files.swap(files_);
      }
      // Sorted by address so neighbours merge: 0x1000 to 0x2000 and 0x2000 to 0x4000 go in one
      // call, while 0x5000 starts another.
      std::sort(mappings.begin(), mappings.end());
      for (std::size_t i = 0; i < mappings.size();) {
        char* const from = mappings[i].first;
        char* to = from + mappings[i].second;
        for (++i; i < mappings.size() && mappings[i].first == to; ++i) to += mappings[i].second;
        ::munmap(from, std::size_t(to - from));
      }
      for (const int fd : files) ::close(fd);
      mappings.clear();
      {
        const std::lock_guard lock(mutex_);
        // Subtracts this batch instead of zeroing, because more files may have been queued
        // meanwhile; the list must not be cleared before this.
        closing_ -= files.size();
      }
      closed_.notify_all();
      files.clear();
    }
  }

  std::mutex mutex_;
  std::condition_variable added_, closed_;
  std::vector<std::pair<char*, std::size_t>> mappings_;
  std::vector<int> files_;
  std::size_t closing_ = 0;  // files handed over and not closed yet
};

}  // namespace

void unmapLater(void* base, std::size_t length) { LaterLettingGo::unmap(base, length); }

void closeLater(int fd) { LaterLettingGo::close(fd); }

bool closedNow() { return LaterLettingGo::closedNow(); }

HeldUntilGone::HeldUntilGone(const fs::path& host) {
  // O_NONBLOCK keeps a FIFO from stalling the open, and O_NOFOLLOW avoids holding a link's target,
  // whose own name stays.
  fd_ = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) fd_ = ::open(host.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);  // one we may not read
  struct stat st {};
  if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd_);
    fd_ = -1;
  }
}

HeldUntilGone::~HeldUntilGone() {
  if (fd_ >= 0) ::close(fd_);
}

void HeldUntilGone::nameGone() {
  if (fd_ >= 0) closeLater(fd_);
  // The queue owns the descriptor now, so the destructor must not close it again.
  fd_ = -1;
}

}  // namespace plat::files
