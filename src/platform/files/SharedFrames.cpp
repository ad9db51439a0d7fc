#include "platform/files/SharedFrames.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <variant>

#include "platform/files/LargePages.h"

namespace plat::files {

namespace {

struct Kept {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type time;
  std::weak_ptr<const Frames16> frames;
};

std::mutex& guard() {
  static std::mutex m;
  return m;
}

std::map<std::string, Kept>& kept() {
  static std::map<std::string, Kept> k;
  return k;
}

}  // namespace

SharedFrames sharedFrames(const std::filesystem::path& host, const std::function<Frames16()>& read) {
  std::error_code sizeError, timeError;
  const std::uintmax_t size = std::filesystem::file_size(host, sizeError);
  const auto time = std::filesystem::last_write_time(host, timeError);
  const bool known = !sizeError && !timeError;
  if (known) {
    const std::lock_guard lock(guard());
    const auto it = kept().find(host.string());
    if (it != kept().end() && it->second.size == size && it->second.time == time)
      if (SharedFrames frames = it->second.frames.lock()) return frames;
  }
  // Read outside the lock: a long file takes a while, and a reader on another
  // thread reading another file need not wait for it.
  Frames16 frames = read();
  if (frames.empty()) return nullptr;
  // Not made const: the last holder may take them as its own (takeLastShare).
  SharedFrames shared = std::make_shared<Frames16>(std::move(frames));
  if (known) {
    const std::lock_guard lock(guard());
    // Entries whose frames nobody holds any more go as new ones come.
    for (auto it = kept().begin(); it != kept().end();) it = it->second.frames.expired() ? kept().erase(it) : ++it;
    kept()[host.string()] = Kept{size, time, shared};
  }
  return shared;
}

Frames16 takeLastShare(SharedFrames& frames) {
  // Under the lock no reader can be handed them from here meanwhile, and no
  // one else holds a share to copy.
  const std::lock_guard lock(guard());
  if (!frames || frames.use_count() != 1) return {};
  for (auto it = kept().begin(); it != kept().end();) {
    const std::weak_ptr<const Frames16>& k = it->second.frames;
    it = !k.owner_before(frames) && !frames.owner_before(k) ? kept().erase(it) : ++it;
  }
  // Whoever let go of them last is done reading them.
  std::atomic_thread_fence(std::memory_order_acquire);
  Frames16 taken = std::move(const_cast<Frames16&>(*frames));
  frames.reset();
  return taken;
}

namespace {

// Frames let go one after the other by a thread of its own, started at the
// first and waited for, with all it was given, at the end of the program.
class LetGo {
 public:
  ~LetGo() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_one();
    if (thread_.joinable()) thread_.join();
  }
  void add(std::variant<Frames16, SharedFrames, std::vector<float>> frames, std::size_t bytes) {
    {
      const std::lock_guard lock(mutex_);
      bytes_ += bytes;
      waiting_.push_back({std::move(frames), bytes});
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    changed_.notify_one();
  }
  std::size_t bytes() const { return bytes_.load(); }

 private:
  struct Job {
    std::variant<Frames16, SharedFrames, std::vector<float>> frames;
    std::size_t bytes = 0;
  };
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      Job job = std::move(waiting_.front());
      waiting_.pop_front();
      lock.unlock();
      job.frames = Frames16();
      bytes_ -= job.bytes;
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> waiting_;
  std::atomic<std::size_t> bytes_{0};
  bool stop_ = false;
  std::thread thread_;
};

LetGo& letGo() {
  static LetGo l;
  return l;
}

}  // namespace

void letGoAside(Frames16 frames) {
  const std::size_t bytes = frames.capacity() * sizeof(int16_t);
  if (bytes != 0) letGo().add(std::move(frames), bytes);
}

void letGoAside(std::vector<float> samples) {
  const std::size_t bytes = samples.capacity() * sizeof(float);
  if (bytes != 0) letGo().add(std::move(samples), bytes);
}

void letGoAside(SharedFrames frames) {
  if (!frames) return;
  // Not the last share: it goes at once, nothing is freed, and the holder
  // left knows the frames its own from now (to change them, or reuse them).
  if (frames.use_count() > 1) {
    frames.reset();
    return;
  }
  const std::size_t bytes = frames->capacity() * sizeof(int16_t);
  letGo().add(std::move(frames), bytes);
}

std::size_t bytesBeingLetGo() { return letGo().bytes(); }

void HeldFrames::add(const Frames16& frames) {
  if (frames.capacity() != 0 && seen_.insert(&frames).second) bytes_ += frames.capacity() * sizeof(int16_t);
}

namespace {
std::atomic<std::size_t> g_beingRead{0};
}  // namespace

SoundBeingRead::SoundBeingRead(std::size_t bytes) : bytes_(bytes) { g_beingRead += bytes; }

SoundBeingRead::~SoundBeingRead() { g_beingRead -= bytes_; }

std::size_t bytesBeingRead() { return g_beingRead.load(); }

Frames16 withRoomFor(std::size_t samples) {
  Frames16 frames;
  frames.reserve(samples);
  preferLargePages(frames.data(), samples * sizeof(int16_t));
  return frames;
}

}  // namespace plat::files
