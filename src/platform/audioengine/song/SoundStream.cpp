#include "platform/audioengine/song/SoundStream.h"

#include <algorithm>
#include <chrono>

#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"

namespace plat::audioengine {

namespace {
// What the maker makes at a time: a block's worth of a file read.
constexpr int64_t kMakeBlock = 4096;
// The player on the real clock waits no longer for a maker stalled by the
// disk: the frames missed are silent rather than the whole output held. On
// the fake clock it waits for them, so that a run plays alike every time.
constexpr auto kLongestWait = std::chrono::milliseconds(200);
}  // namespace

SoundStream::SoundStream(int64_t frames, Fill fill, bool repeats)
    : frames_(std::max<int64_t>(0, frames)),
      end_(repeats && frames_ > 0 ? INT64_MAX : frames_),
      fill_(std::move(fill)),
      ring_(std::size_t(kAhead) * 2) {
  maker_ = std::thread([this] { make(); });
}

SoundStream::~SoundStream() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  maker_.join();
}

void SoundStream::make() {
  std::vector<float> block(std::size_t(kMakeBlock) * 2);
  while (true) {
    int64_t at = 0, room = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || made_ - given_up_ < kAhead; });
      if (stopping_) return;
      at = made_;
      room = std::min({kMakeBlock, kAhead - (made_ - given_up_), end_ - made_});
    }
    int64_t got = 0;
    if (room > 0) {
      std::fill(block.begin(), block.end(), 0.0f);
      got = std::clamp<int64_t>(fill_(block.data(), room), 0, room);
      for (int64_t i = 0; i < got; ++i) {
        const std::size_t slot = std::size_t((at + i) % kAhead) * 2;
        ring_[slot] = block[std::size_t(i) * 2];
        ring_[slot + 1] = block[std::size_t(i) * 2 + 1];
      }
    }
    {
      std::lock_guard lock(mutex_);
      made_ += got;
      if (got < room || made_ >= end_) ended_ = true;
    }
    changed_.notify_all();
    if (ended_) return;
  }
}

void SoundStream::mixInto(int64_t from, float* out, int64_t count, float gainL, float gainR) {
  count = std::min(count, end_ - from);
  while (count > 0) {
    const int64_t run = std::min(count, kAhead / 2);
    int64_t got = 0;
    {
      std::unique_lock lock(mutex_);
      given_up_ = std::max(given_up_, from);
      changed_.notify_all();
      const auto ready = [&] { return ended_ || made_ >= from + run; };
      if (plat::clock::isFake()) {
        // A wait the real clock's player makes on its own thread, if at all:
        // the clock's, not the screen's.
        const uint64_t waitFrom = plat::clock::realMicros();
        changed_.wait(lock, ready);
        plat::clock::countAsPause(plat::clock::realMicros() - waitFrom);
      } else
        changed_.wait_for(lock, kLongestWait, ready);
      got = std::clamp<int64_t>(made_ - from, 0, run);
    }
    for (int64_t i = 0; i < got; ++i) {
      const std::size_t slot = std::size_t((from + i) % kAhead) * 2;
      out[i * 2] += ring_[slot] * gainL;
      out[i * 2 + 1] += ring_[slot + 1] * gainR;
    }
    {
      std::lock_guard lock(mutex_);
      given_up_ = std::max(given_up_, from + run);
    }
    changed_.notify_all();
    out += run * 2;
    from += run;
    count -= run;
  }
}

}  // namespace plat::audioengine
