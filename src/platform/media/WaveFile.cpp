#include "platform/media/WaveFile.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "platform/files/SoundFrames.h"
#include "platform/media/PhaseResampler.h"

namespace plat::media {

namespace fs = std::filesystem;

namespace {

SNDFILE* openForReading(std::string_view winPath, SF_INFO& info) {
  if (!plat::files::fileExists(winPath)) return nullptr;
  info = SF_INFO{};
  return sf_open(plat::files::toHost(winPath).string().c_str(), SFM_READ, &info);
}

}  // namespace

bool waveFileInfo(std::string_view winPath, int64_t& frames, int32_t& rate, int32_t& channels) {
  SF_INFO info;
  SNDFILE* f = openForReading(winPath, info);
  if (f == nullptr) return false;
  sf_close(f);
  if (info.samplerate <= 0 || info.channels <= 0) return false;
  frames = info.frames;
  rate = info.samplerate;
  channels = info.channels;
  return true;
}

bool readWaveFile(std::string_view winPath, Pcm16& out) {
  SF_INFO info;
  SNDFILE* f = openForReading(winPath, info);
  if (f == nullptr) return false;
  bool ok = info.samplerate > 0 && info.channels > 0 && info.frames >= 0;
  Pcm16 pcm;
  if (ok) {
    pcm.rate = info.samplerate;
    pcm.channels = info.channels;
    // Held as the frames really come, whatever length and channel count the header claims.
    const plat::files::FrameSource src{info.channels, info.channels, info.frames, info.frames,
                                       plat::files::fileLength(winPath)};
    // As floats, whatever the coding: a float file read straight as 16-bit
    // would be cut to silence.
    pcm.samples = plat::files::readFrames<int16_t>(
        src, plat::files::heldSamples<int16_t>(info.channels,
                                               [&](float* buffer, int64_t n) { return sf_readf_float(f, buffer, n); }));
  }
  sf_close(f);
  if (ok) out = std::move(pcm);
  return ok;
}

bool resample(Pcm16& pcm, int32_t rate) {
  if (rate <= 0 || pcm.rate <= 0 || pcm.channels <= 0) return false;
  if (pcm.rate == rate || pcm.samples.empty()) {
    pcm.rate = rate;
    return true;
  }
  const double ratio = double(rate) / pcm.rate;
  std::vector<float> in(pcm.samples.size());
  src_short_to_float_array(pcm.samples.data(), in.data(), static_cast<int>(in.size()));
  const auto outFrames = static_cast<long>(std::ceil(double(pcm.frames()) * ratio)) + 16;
  std::vector<float> out(static_cast<std::size_t>(outFrames) * static_cast<std::size_t>(pcm.channels));
  SRC_DATA data{};
  data.data_in = in.data();
  data.input_frames = static_cast<long>(pcm.frames());
  data.data_out = out.data();
  data.output_frames = outFrames;
  data.src_ratio = ratio;
  if (src_simple(&data, SRC_SINC_MEDIUM_QUALITY, pcm.channels) != 0) return false;
  out.resize(static_cast<std::size_t>(data.output_frames_gen) * static_cast<std::size_t>(pcm.channels));
  pcm.samples.assign(out.size(), 0);
  src_float_to_short_array(out.data(), pcm.samples.data(), static_cast<int>(out.size()));
  pcm.rate = rate;
  return true;
}

WaveReader::~WaveReader() {
  if (file_ != nullptr) sf_close(file_);
}

bool WaveReader::open(std::string_view winPath) {
  if (file_ != nullptr) sf_close(file_);
  SF_INFO info;
  file_ = openForReading(winPath, info);
  if (file_ == nullptr) return false;
  if (info.samplerate <= 0 || info.channels <= 0 || info.frames < 0) {
    sf_close(file_);
    file_ = nullptr;
    return false;
  }
  rate_ = info.samplerate;
  channels_ = info.channels;
  frames_ = info.frames;
  left_ = info.frames;
  return true;
}

int64_t WaveReader::read(int16_t* out, int64_t frames) {
  if (file_ == nullptr) return 0;
  auto held = plat::files::heldSamples<int16_t>(
      channels_, [this](float* buffer, int64_t n) { return sf_readf_float(file_, buffer, n); });
  const int64_t got = std::clamp<int64_t>(held(out, std::min(frames, left_)), 0, std::min(frames, left_));
  left_ -= got;
  return got;
}

bool WaveReader::seek(int64_t frame) {
  if (file_ == nullptr || frame < 0) return false;
  const sf_count_t at = sf_seek(file_, frame, SEEK_SET);
  if (at != frame) return false;
  left_ = std::max<int64_t>(0, frames_ - at);
  return true;
}

struct Resampler::State {
  SRC_STATE* src = nullptr;
};

Resampler::~Resampler() {
  if (state_ != nullptr) src_delete(state_->src);
  delete state_;
}

bool Resampler::open(int32_t fromRate, int32_t toRate, int32_t channels) {
  if (fromRate <= 0 || toRate <= 0 || channels <= 0 || state_ != nullptr) return false;
  int error = 0;
  SRC_STATE* src = src_new(SRC_SINC_MEDIUM_QUALITY, channels, &error);
  if (src == nullptr) return false;
  state_ = new State{src};
  ratio_ = double(toRate) / fromRate;
  channels_ = channels;
  return true;
}

bool Resampler::convert(const int16_t* in, int64_t frames, bool last, std::vector<int16_t>& out) {
  if (state_ == nullptr || frames < 0) return false;
  const auto samples = static_cast<std::size_t>(frames * channels_);
  // Never a null block: the converter refuses one even with no frames in it.
  in_.resize(std::max<std::size_t>(samples, std::size_t(channels_)));
  if (samples > 0) src_short_to_float_array(in, in_.data(), static_cast<int>(samples));
  constexpr long kOutFrames = 8192;
  out_.resize(static_cast<std::size_t>(kOutFrames * channels_));
  long used = 0;
  while (true) {
    SRC_DATA data{};
    data.data_in = in_.data() + used * channels_;
    data.input_frames = static_cast<long>(frames) - used;
    data.data_out = out_.data();
    data.output_frames = kOutFrames;
    data.src_ratio = ratio_;
    data.end_of_input = last ? 1 : 0;
    if (src_process(state_->src, &data) != 0) return false;
    used += data.input_frames_used;
    const std::size_t at = out.size(), n = static_cast<std::size_t>(data.output_frames_gen * channels_);
    out.resize(at + n);
    if (n > 0) src_float_to_short_array(out_.data(), out.data() + at, static_cast<int>(n));
    // Done when the block is taken in and nothing more comes out of it.
    if (used >= frames && data.output_frames_gen == 0) return true;
  }
}

namespace {

template <class Converter>
int64_t copyThrough(WaveReader& in, Converter* convert, WaveWriter& out, const std::function<bool(double)>& goOn) {
  const int32_t channels = in.channels();
  constexpr int64_t kBlock = 16384;
  const double frames = double(std::max<int64_t>(1, in.frames()));
  std::vector<int16_t> block, converted;
  int64_t read = 0, written = 0;
  for (bool last = false; !last;) {
    if (goOn && !goOn(std::min(1.0, double(read) / frames))) return -1;
    block.resize(static_cast<std::size_t>(kBlock * channels));
    const int64_t got = in.read(block.data(), kBlock);
    read += got;
    last = got < kBlock;
    const int16_t* made = block.data();
    int64_t count = got;
    if (convert != nullptr) {
      converted.clear();
      if (!convert->convert(block.data(), got, last, converted)) return -1;
      made = converted.data();
      count = static_cast<int64_t>(converted.size()) / channels;
    }
    if (!out.write(made, count)) return -1;
    written += count;
  }
  return written;
}

}  // namespace

int64_t copyAtRate(WaveReader& in, int32_t fromRate, int32_t toRate, WaveWriter& out,
                   const std::function<bool(double)>& goOn, Kernel kernel) {
  const int32_t channels = in.channels();
  if (channels <= 0) return -1;
  if (fromRate == toRate) return copyThrough<Resampler>(in, nullptr, out, goOn);
  if (kernel == Kernel::PhaseTable) {
    PhaseResampler table;
    if (table.open(fromRate, toRate, channels)) return copyThrough(in, &table, out, goOn);
  }
  Resampler convert;
  if (!convert.open(fromRate, toRate, channels)) return -1;
  return copyThrough(in, &convert, out, goOn);
}

bool writeWaveFile(std::string_view winPath, const Pcm16& pcm) {
  WaveWriter w;
  return w.open(winPath, pcm.rate, pcm.channels) && w.write(pcm.samples.data(), pcm.frames()) && w.commit();
}

WaveWriter::~WaveWriter() { abandon(); }

namespace {

// The 44-byte header of a 16-bit PCM WAV holding `dataBytes` of samples.
std::string pcm16Header(int32_t rate, int32_t channels, uint64_t dataBytes) {
  std::string h;
  const auto le = [&h](uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) h.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto blockAlign = static_cast<uint64_t>(channels) * 2;
  h += "RIFF";
  le(36 + dataBytes, 4);
  h += "WAVEfmt ";
  le(16, 4);
  le(1, 2);  // PCM
  le(static_cast<uint64_t>(channels), 2);
  le(static_cast<uint64_t>(rate), 4);
  le(static_cast<uint64_t>(rate) * blockAlign, 4);
  le(blockAlign, 2);
  le(16, 2);
  h += "data";
  le(dataBytes, 4);
  return h;
}

}  // namespace

bool WaveWriter::open(std::string_view winPath, int32_t rate, int32_t channels) {
  abandon();
  if (rate <= 0 || channels <= 0 || channels > 0xFFFF) return false;
  rate_ = rate;
  channels_ = channels;
  dataBytes_ = 0;
  failed_ = false;
  // The sizes are filled in on commit(), once they are known.
  out_ = plat::files::FileWriter::create(winPath);
  if (out_ != nullptr && !out_->write(pcm16Header(rate, channels, 0))) out_.reset();
  return out_ != nullptr;
}

bool WaveWriter::write(const int16_t* interleaved, int64_t frames) {
  if (out_ == nullptr || failed_) return false;
  if (frames <= 0) return true;
  const auto count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
  std::string bytes(count * 2, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    const auto v = static_cast<uint16_t>(interleaved[i]);
    bytes[2 * i] = static_cast<char>(v & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(v >> 8);
  }
  dataBytes_ += bytes.size();
  // A WAV's sizes are 32-bit: more cannot be one file.
  failed_ = dataBytes_ + 36 > UINT32_MAX || !out_->write(bytes);
  return !failed_;
}

bool WaveWriter::commit() {
  if (out_ == nullptr) return false;
  const bool whole = !failed_ && out_->writeAt(0, pcm16Header(rate_, channels_, dataBytes_)) && out_->commit();
  out_.reset();
  return whole;
}

void WaveWriter::abandon() { out_.reset(); }

}  // namespace plat::media
