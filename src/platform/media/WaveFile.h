#pragma once
// Wave files for the media stand-ins, by Windows path through the files layer:
// any file libsndfile reads, as 16-bit samples; 16-bit PCM WAV written into a
// temporary file beside the target and renamed over it once complete, so a
// failed or abandoned write never leaves a half file behind.
#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/Files.h"

namespace plat::media {

struct Pcm16 {
  int32_t rate = 0;
  int32_t channels = 0;
  std::vector<int16_t> samples;  // interleaved
  int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

[[nodiscard]] bool readWaveFile(std::string_view winPath, Pcm16& out);
// Frames and rate of a wave file without reading its samples; false when it cannot be read.
[[nodiscard]] bool waveFileInfo(std::string_view winPath, int64_t& frames, int32_t& rate, int32_t& channels);
// Brings the samples to another rate (libsamplerate); false when the conversion fails.
[[nodiscard]] bool resample(Pcm16& pcm, int32_t rate);

// The same conversion a block at a time, for a sound too long to hold: the
// frames that come out, all blocks together, are the very ones resample()
// makes of the whole.
class Resampler {
 public:
  Resampler() = default;
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  // False when the conversion cannot be made.
  [[nodiscard]] bool open(int32_t fromRate, int32_t toRate, int32_t channels);
  // Converts `frames` more frames (the last block with `last` set, however
  // short) and appends what comes out to `out`; false when the conversion fails.
  [[nodiscard]] bool convert(const int16_t* in, int64_t frames, bool last, std::vector<int16_t>& out);

 private:
  struct State;
  State* state_ = nullptr;
  double ratio_ = 1.0;
  int32_t channels_ = 0;
  std::vector<float> in_, out_;
};
[[nodiscard]] bool writeWaveFile(std::string_view winPath, const Pcm16& pcm);

// A sound file read in pieces, its samples held as readWaveFile holds them.
class WaveReader {
 public:
  WaveReader() = default;
  ~WaveReader();
  WaveReader(const WaveReader&) = delete;
  WaveReader& operator=(const WaveReader&) = delete;

  // False when the file cannot be read (as readWaveFile). With
  // `mostChannels`, frames come with at most that many channels, the first
  // of the file's, the rest dropped.
  [[nodiscard]] bool open(std::string_view winPath, int32_t mostChannels = 0);
  int32_t rate() const { return rate_; }
  int32_t channels() const { return kept_; }
  // The frames the header claims.
  int64_t frames() const { return frames_; }
  // Up to `frames` frames into `out` (room for frames x channels samples),
  // never past the frames the header claims; the frames read, 0 at the end.
  [[nodiscard]] int64_t read(int16_t* out, int64_t frames);
  // The same samples as floats, each read()'s sample times 1/32768: for a
  // converter working in floats, with no trip through 16 bits and back.
  [[nodiscard]] int64_t read(float* out, int64_t frames);
  // Whether the file's samples are 16-bit, every channel kept: read() then
  // gives them as they are stored, with no trip through floats.
  bool storedAs16() const { return sixteenBits_ && kept_ == channels_; }
  // Goes to frame `frame` of the file (0 the first); false when it cannot.
  [[nodiscard]] bool seek(int64_t frame);

 private:
  int64_t readFloats(float* out, int64_t frames);

  SNDFILE* file_ = nullptr;
  int32_t rate_ = 0;
  int32_t channels_ = 0;
  int32_t kept_ = 0;
  int64_t frames_ = 0;
  int64_t left_ = 0;
  // A frame's samples with every channel, for a reader keeping fewer.
  std::vector<float> all_;
  // A 16-bit file's floats are its samples already (a power of two apart).
  bool sixteenBits_ = false;
};

class WaveWriter;

// Reads `in` to its end a block at a time, its frames taken as at `fromRate`
// and brought to `toRate` as resample() brings them, and writes them to
// `out`; `goOn(done)`, when given, is told the part read (0 to 1) before each
// block, and an answer of false stops it. The frames written, or -1 when it
// was stopped or failed. With Kernel::PhaseTable the frames are those to
// within float rounding, made many times faster where the ratio is of small
// whole numbers (PhaseResampler).
enum class Kernel { Converter, PhaseTable };
int64_t copyAtRate(WaveReader& in, int32_t fromRate, int32_t toRate, WaveWriter& out,
                   const std::function<bool(double)>& goOn = {}, Kernel kernel = Kernel::Converter);

// A WAV whose writer was killed before it put the lengths into its header:
// they are made those of the whole frames on disk (a frame cut short is cut
// off), in place, so that it reads and plays as far as it was written. The
// frames it holds, or -1 when it is no PCM WAV or cannot be written.
[[nodiscard]] int64_t mendWaveLengths(std::string_view winPath);

// A 16-bit PCM WAV file written in pieces through the files layer's writer:
// the target appears only on commit(), whole, or stays as it was.
class WaveWriter {
 public:
  WaveWriter() = default;
  ~WaveWriter();
  WaveWriter(const WaveWriter&) = delete;
  WaveWriter& operator=(const WaveWriter&) = delete;

  [[nodiscard]] bool open(std::string_view winPath, int32_t rate, int32_t channels);
  [[nodiscard]] bool write(const int16_t* interleaved, int64_t frames);
  // Whether a write failed: the file is no use then.
  bool failed() const { return failed_; }
  // Closes and renames the temporary file over the target; false when that fails.
  [[nodiscard]] bool commit();
  // Closes and removes the temporary file.
  void abandon();
  bool isOpen() const { return out_ != nullptr; }

 private:
  std::unique_ptr<plat::files::FileWriter> out_;
  int32_t rate_ = 0;
  int32_t channels_ = 0;
  uint64_t dataBytes_ = 0;
  bool failed_ = false;
  // A block's bytes turned little-endian, where the machine keeps them otherwise.
  std::string turned_;
};

}  // namespace plat::media
