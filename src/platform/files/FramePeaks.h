#pragma once
// The lowest and highest sample of each block of a sound's 16-bit stereo
// frames, so that a long sound's picture is drawn from a few thousand
// numbers instead of every frame. They can be kept as the frames come (a
// take as it is recorded): the picture of an hour's take is there the
// moment it ends, without its frames being read again.
#include <cstdint>
#include <functional>
#include <vector>

namespace plat::files {

struct Peak {
  int16_t low = 0, high = 0;
};

class FramePeaks {
 public:
  // Frames per block.
  static constexpr int64_t kBlock = 256;

  // The frames the blocks stand for.
  int64_t frames() const { return frames_; }
  std::size_t bytes() const { return blocks_.capacity() * sizeof(Peak); }
  void clear();
  // `count` more interleaved stereo frames after those there.
  void append(const int16_t* frames, int64_t count);
  // The blocks holding frames [from, to) of `all` (its `length` frames)
  // made again, and those past its end dropped.
  void rebuild(const int16_t* all, int64_t length, int64_t from, int64_t to);

  // Writes `count` frames from frame `first` into `out`; false when it cannot.
  using LooseFrames = std::function<bool(int64_t first, int64_t count, int16_t* out)>;
  // The lowest and highest sample of both channels over frames [from, to)
  // (held to the frames there; 0 and 0 when none): the blocks it covers
  // whole from here, the frames of blocks it takes a part of from `loose`.
  Peak peak(int64_t from, int64_t to, const LooseFrames& loose) const;

 private:
  std::vector<Peak> blocks_;
  int64_t frames_ = 0;
};

}  // namespace plat::files
