#pragma once
// Tempo and pitch changes of a whole sound, each without the other (backed by
// the SoundTouch library; its header stays inside this layer).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

namespace plat::soundtouch {

// Interleaved stereo at `rate`: `tempo` 0.5 plays half as fast (twice as long),
// `semitones` moves the pitch. A tempo of 1 with no pitch change, a tempo that
// is not positive, or an empty sound gives the sound back unchanged.
std::vector<float> changeTempoAndPitch(const std::vector<float>& stereo, int rate, double tempo, double semitones);

// The same made a block at a time from a sound `frames` frames long that
// `source` gives in order, a block at each call: the blocks in their order
// are what changeTempoAndPitch makes of the whole sound, while what is held
// does not grow with its length.
class TempoPitchStream {
 public:
  using Source = std::function<void(float* block, int64_t count)>;
  TempoPitchStream(int64_t frames, int rate, double tempo, double semitones, Source source);
  ~TempoPitchStream();
  TempoPitchStream(const TempoPitchStream&) = delete;
  TempoPitchStream& operator=(const TempoPitchStream&) = delete;
  // The frames it gives in all, as many as changeTempoAndPitch's result has.
  int64_t frames() const { return length_; }
  // The next `count` frames (interleaved stereo); past the end silence.
  void next(float* out, int64_t count);

 private:
  void drain();

  std::unique_ptr<::soundtouch::SoundTouch> st_;  // none: the sound stays as it is
  Source source_;
  int64_t frames_, length_;
  int64_t fed_ = 0, given_ = 0;  // frames put in and given out
  bool flushed_ = false;
  std::vector<float> made_, in_;  // made and not yet given (from madeAt_); a block put in
  std::size_t madeAt_ = 0;
};

}  // namespace plat::soundtouch
