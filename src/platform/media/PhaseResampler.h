#pragma once
// Resampler's conversion, for two rates whose ratio is of small whole numbers
// (a tempo's share of another). The converter works its kernel out anew for
// every frame it makes; here the kernel is laid out once, a row for each of
// the ratio's phases, so a frame costs one row's products. The kernel is the
// converter's own, taken from its answer to single clicks, so the frames are
// Resampler's to within float rounding.
#include <atomic>
#include <cstdint>
#include <vector>

namespace plat::media {

class PhaseResampler {
 public:
  // False when the ratio has too many phases for a table or there are more
  // than two channels: Resampler serves there.
  [[nodiscard]] bool open(int32_t fromRate, int32_t toRate, int32_t channels);
  // As Resampler::convert.
  [[nodiscard]] bool convert(const int16_t* in, int64_t frames, bool last, std::vector<int16_t>& out);
  // The same from the samples as floats, each a 16-bit sample times 1/32768
  // (WaveReader's floats): no conversion on the way in.
  [[nodiscard]] bool convert(const float* in, int64_t frames, bool last, std::vector<int16_t>& out);
  // Called on other threads, any number, while convert() is under way (a
  // thread waiting for it, or one kept to help): makes a share of the frames
  // at hand, the very frames convert() would make of them. Whether there was
  // a share to make.
  bool help();

 private:
  bool learnKernel(int32_t fromRate, int32_t toRate);
  template <class Sample>
  bool convertIn(const Sample* in, int64_t frames, bool last, std::vector<int16_t>& out);
  template <class Sample>
  void takeIn(const Sample* in, int64_t frames, bool last, std::vector<int16_t>& out);
  void makeUpTo(int64_t end, std::vector<int16_t>& out);
  void makeShare(int64_t share);
  // The input frame at or before frame `k` made.
  int64_t baseOf(int64_t k) const { return k * down_ / up_; }

  // `up_` frames come out for every `down_` that go in.
  int64_t up_ = 0, down_ = 0;
  int32_t channels_ = 0;
  // The first input frame a row reaches, from the one at or before the
  // frame made; the held floats a row spans (frames times channels, with
  // zeros after); the rows, a weight a frame (rowFloats_ / channels_ each).
  int64_t first_ = 0;
  int64_t rowFloats_ = 0;
  std::vector<float> table_;
  // The input frames still reached, from frame `heldFrom_` on.
  std::vector<float> held_;
  int64_t heldFrom_ = 0;
  int64_t received_ = 0;
  // The next frame to make.
  int64_t next_ = 0;
  bool ended_ = false;

  // The frames at hand, in shares of whole rounds of the phases: frames
  // `shareFrom_` to `shareTo_` into `shareOut_`, taken a share at a time from
  // `nextShare_` by convert() and by help(). `open_` says they may be taken;
  // `helping_` counts the helpers at work, who convert() waits for before the
  // held frames change.
  // The counters each have a line of the cache to themselves: what the
  // shares read is set once a round and stays in every core's cache.
  int64_t shareFrom_ = 0, shareTo_ = 0, shareFrames_ = 0;
  // Read by a helper's first look, before it is counted.
  std::atomic<int64_t> shares_ = 0;
  int16_t* shareOut_ = nullptr;
  std::atomic<bool> open_ = false;
  alignas(64) std::atomic<int64_t> nextShare_ = 0;
  alignas(64) std::atomic<int> helping_ = 0;
};

}  // namespace plat::media
