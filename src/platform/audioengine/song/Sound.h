#pragma once
// Sound data for the engine: wave files read and written through libsndfile
// (by Windows path, through the files layer), and the sounds clips name,
// resolved and kept decoded. Everything runs at 44100 Hz in stereo float.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audioengine/song/SongModel.h"
#include "platform/audioengine/song/SoundStream.h"
#include "platform/files/SharedFrames.h"

namespace plat::audioengine {

constexpr int kRate = 44100;
// One beat at the base tempo (140 per minute): a bar is 75600 frames.
constexpr double kFramesPerBeatAtBase = 18900.0;

struct SoundData {
  std::vector<float> samples;  // interleaved left, right
  // Or, for a 16-bit file at 44100 Hz, its frames as read, shared with the
  // wave editor: sample i is pcm[i] / 32768, the float libsndfile gives.
  files::SharedFrames pcm;
  // Or frames made while they play (a long file heard from the disk), which
  // only the player reads: at() has none of them.
  std::shared_ptr<SoundStream> stream;
  int64_t frames() const {
    return stream ? stream->frames() : static_cast<int64_t>((pcm ? pcm->size() : samples.size()) / 2);
  }
  float at(std::size_t i) const { return pcm ? float((*pcm)[i]) * kPcmScale : samples[i]; }
  std::size_t bytes() const {
    return stream ? std::size_t(SoundStream::kAhead) * 2 * sizeof(float)
           : pcm  ? pcm->size() * sizeof(int16_t)
                  : samples.size() * sizeof(float);
  }
  // Its memory, frames shared with others counted once among them.
  void countHeld(files::HeldFrames& held) const {
    if (pcm && !stream)
      held.add(pcm);
    else
      held.addBytes(bytes());
  }
  static constexpr float kPcmScale = 1.0f / 32768.0f;
};
using SoundPtr = std::shared_ptr<const SoundData>;

// Interleaved samples of any channel count and rate as 44100 Hz stereo.
std::vector<float> toStereo44k(const std::vector<float>& in, int channels, int rate);
// The frames a sound of `frames` frames at `rate` has at 44100 Hz.
int64_t framesAt44k(int64_t frames, int rate);
// Frames [first, first + count) of a stereo sound `frames` frames long at
// `rate`, whose interleaved sample i is `at(i)`, at 44100 Hz into `out`: a
// part of what toStereo44k makes of the whole.
template <class At>
void stereo44kPart(const At& at, int64_t frames, int rate, int64_t first, int64_t count, float* out) {
  if (rate == kRate || rate <= 0) {
    for (int64_t i = 0; i < count * 2; ++i) out[i] = at(first * 2 + i);
    return;
  }
  const double step = double(rate) / kRate;
  for (int64_t i = 0; i < count; ++i) {
    const double src = double(first + i) * step;
    const auto a = static_cast<int64_t>(src);
    const int64_t b = std::min(a + 1, frames - 1);
    const auto t = static_cast<float>(src - double(a));
    for (int ch = 0; ch < 2; ++ch) out[i * 2 + ch] = at(a * 2 + ch) * (1 - t) + at(b * 2 + ch) * t;
  }
}
// A wave file of any rate and channel count, as 44100 Hz stereo (linear
// interpolation when the rate differs, mono doubled, channels past two dropped);
// or `count` frames of it from frame `first` (both at 44100 Hz). False, with
// nothing read, when it is longer than the program holds.
[[nodiscard]] bool readWave(std::string_view winPath, SoundData& out, int64_t first = 0, int64_t count = -1);
// Samples as 16-bit values on the scale they are read with (a 16-bit value v
// reads as v / 32768), so a sample read and written unchanged keeps every bit
// (libsndfile's own conversion scales by 32767 and moves every value above
// half scale one step nearer zero); beyond full scale a value is held at the end.
void toPcm16(const float* in, int16_t* out, std::size_t count);
// 16-bit PCM stereo WAV at 44100 Hz, written through a temporary file.
[[nodiscard]] bool writeWave(std::string_view winPath, const std::vector<float>& interleavedStereo);
// The same, `frames` frames long, made a block at a time by `fill(block,
// count)` and written as they come: the memory it takes does not grow with
// the length. The file is the one writeWave writes of the same frames.
bool writeWaveBlocks(std::string_view winPath, int64_t frames,
                     const std::function<void(float* block, int64_t count)>& fill);

// What writeWaveBlocks does, a block at each call, for a caller that does
// other things between the blocks or stops before the end. The file takes
// the place of the old one only at finish(); until then, and when the writer
// goes without it, a file of that name stays as it was and nothing of the
// new one is left.
class WaveBlockWriter {
 public:
  // About a third of a second of sound: short enough to keep a window answering between blocks.
  static constexpr int64_t kBlock = 16384;
  // nullptr when the file cannot be written there, or `frames` is more than a WAV holds.
  static std::unique_ptr<WaveBlockWriter> create(std::string_view winPath, int64_t frames);
  ~WaveBlockWriter();
  WaveBlockWriter(const WaveBlockWriter&) = delete;
  WaveBlockWriter& operator=(const WaveBlockWriter&) = delete;

  // Makes the next block (at most kBlock frames, zeroed first) by `fill`
  // and writes it; false when the write failed, and the file is no use then.
  bool next(const std::function<void(float* block, int64_t count)>& fill);
  int64_t written() const { return done_; }
  int64_t frames() const { return frames_; }
  bool complete() const { return done_ == frames_; }
  // After the last block: true when the file is in its place.
  bool finish();

 private:
  struct Parts;
  explicit WaveBlockWriter(std::unique_ptr<Parts> parts, int64_t frames);
  std::unique_ptr<Parts> parts_;
  int64_t frames_, done_ = 0;
  bool failed_ = false;
};
// The same for a buffer of 16-bit interleaved stereo frames.
[[nodiscard]] bool writeWave16(std::string_view winPath, const int16_t* frames, int64_t frameCount);

// A whole wave file as readWave reads it, except that a 16-bit file at 44100 Hz
// is kept as its frames, shared with whoever else holds that file's frames.
// An hour of such frames takes seconds to read: `goOn`, when given, is asked
// between the blocks with the part read (0 to 1), and its false gives the
// read up (false, nothing kept).
bool readSound(std::string_view winPath, SoundData& out, const std::function<bool(double)>& goOn = {});

// The sounds clips, pads and generators name, decoded once and kept.
class SoundLibrary {
 public:
  // The folder of a sound-library block type 1..8.
  void setBlockFolder(int32_t blockType, std::string folder);
  const std::string& blockFolder(int32_t blockType) const;
  // The sound, or an empty one when its file cannot be read; null when
  // `goOn` (asked as readSound asks it) gave the read up.
  SoundPtr load(const SoundRef& ref, const std::function<bool(double)>& goOn = {});
  // The Windows path a sound is read from ("" when it names none).
  std::string pathOf(const SoundRef& ref) const;
  void forget() {
    cache_.clear();
    ++generation_;
  }
  // Only what was read from the file a path names (in any case of its letters).
  void forget(std::string_view winPath);
  // Changes whenever what a SoundRef reads from may have changed.
  uint64_t generation() const { return generation_; }
  // The sounds kept and their samples' bytes.
  std::size_t soundCount() const { return cache_.size(); }
  std::size_t heldBytes() const {
    std::size_t bytes = 0;
    for (const auto& [path, sound] : cache_)
      if (sound) bytes += sound->bytes();
    return bytes;
  }
  void countHeld(files::HeldFrames& held) const {
    for (const auto& [path, sound] : cache_)
      if (sound) sound->countHeld(held);
  }

 private:
  std::array<std::string, 9> folders_;
  uint64_t generation_ = 0;
  std::map<std::string, SoundPtr> cache_;
};

}  // namespace plat::audioengine
