#pragma once
// A long sound that is made while it plays: a thread of its own makes it a
// block at a time (read from a file, say) a few seconds ahead of what has
// been played, so it sounds at once and never holds more than those seconds.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::audioengine {

class SoundStream {
 public:
  // Makes up to `count` frames of 44100 Hz stereo into `block` and answers how
  // many it made; fewer only at the end (the rest of the sound is silent then).
  using Fill = std::function<int64_t(float* block, int64_t count)>;
  // About three seconds of sound ahead of the player.
  static constexpr int64_t kAhead = int64_t(1) << 17;

  // A repeating stream plays its `frames` frames over and over: `fill` goes
  // on past the end with the next time round, and the player never runs out.
  SoundStream(int64_t frames, Fill fill, bool repeats = false);
  ~SoundStream();
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  int64_t frames() const { return frames_; }
  // Adds frames [from, from + count) into an interleaved stereo block, as
  // mixRepeated adds a sound held whole. The frames go forward only: what
  // lies before `from` is given up. Waits for the maker while it is behind.
  void mixInto(int64_t from, float* out, int64_t count, float gainL, float gainR);

 private:
  void make();

  const int64_t frames_;
  const int64_t end_;  // where the frames made end: past frames_ when they repeat
  Fill fill_;
  std::vector<float> ring_;  // kAhead frames, interleaved
  std::mutex mutex_;
  std::condition_variable changed_;
  int64_t made_ = 0;      // frames made so far
  int64_t given_up_ = 0;  // frames before it are played and may be written over
  bool ended_ = false;    // the maker has nothing more
  bool stopping_ = false;
  std::thread maker_;
};

}  // namespace plat::audioengine
