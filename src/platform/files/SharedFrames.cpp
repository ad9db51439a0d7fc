#include "platform/files/SharedFrames.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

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
  auto shared = std::make_shared<const Frames16>(std::move(frames));
  if (known) {
    const std::lock_guard lock(guard());
    // Entries whose frames nobody holds any more go as new ones come.
    for (auto it = kept().begin(); it != kept().end();) it = it->second.frames.expired() ? kept().erase(it) : ++it;
    kept()[host.string()] = Kept{size, time, shared};
  }
  return shared;
}

namespace {

// One at a time, the last waited for at the end of the program.
struct LetGo {
  std::thread thread;
  ~LetGo() {
    if (thread.joinable()) thread.join();
  }
};

std::atomic<std::size_t>& beingLetGo() {
  static std::atomic<std::size_t> bytes{0};
  return bytes;
}

}  // namespace

void letGoAside(Frames16 frames) {
  const std::size_t bytes = frames.capacity() * sizeof(int16_t);
  if (bytes == 0) return;
  static LetGo last;
  if (last.thread.joinable()) last.thread.join();
  beingLetGo() += bytes;
  last.thread = std::thread([kept = std::move(frames), bytes]() mutable {
    Frames16().swap(kept);
    beingLetGo() -= bytes;
  });
}

std::size_t bytesBeingLetGo() { return beingLetGo().load(); }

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
