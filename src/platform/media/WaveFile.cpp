#include "platform/media/WaveFile.h"

#include <samplerate.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>

#include "platform/clock/RealTime.h"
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

bool WaveReader::open(std::string_view winPath, int32_t mostChannels) {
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
  kept_ = mostChannels > 0 ? std::min(mostChannels, channels_) : channels_;
  frames_ = info.frames;
  left_ = info.frames;
  sixteenBits_ = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
  return true;
}

int64_t WaveReader::readFloats(float* out, int64_t frames) {
  if (kept_ == channels_) return sf_readf_float(file_, out, frames);
  all_.resize(static_cast<std::size_t>(std::max<int64_t>(0, frames) * channels_));
  const int64_t got = std::clamp<int64_t>(sf_readf_float(file_, all_.data(), frames), 0, frames);
  for (int64_t f = 0; f < got; ++f)
    for (int32_t c = 0; c < kept_; ++c) out[f * kept_ + c] = all_[std::size_t(f * channels_ + c)];
  return got;
}

int64_t WaveReader::read(int16_t* out, int64_t frames) {
  if (file_ == nullptr) return 0;
  if (storedAs16()) {
    // The file's own samples, read straight into `out`: by way of floats
    // they come back the same, a few times slower and in smaller reads.
    const int64_t asked = std::clamp<int64_t>(frames, 0, left_);
    const int64_t got = std::clamp<int64_t>(sf_readf_short(file_, out, asked), 0, asked);
    left_ -= got;
    return got;
  }
  auto held =
      plat::files::heldSamples<int16_t>(kept_, [this](float* buffer, int64_t n) { return readFloats(buffer, n); });
  const int64_t got = std::clamp<int64_t>(held(out, std::min(frames, left_)), 0, std::min(frames, left_));
  left_ -= got;
  return got;
}

int64_t WaveReader::read(float* out, int64_t frames) {
  if (file_ == nullptr) return 0;
  const int64_t asked = std::clamp<int64_t>(frames, 0, left_);
  const int64_t got = std::clamp<int64_t>(readFloats(out, asked), 0, asked);
  left_ -= got;
  if (!sixteenBits_)
    for (std::size_t i = 0; i < static_cast<std::size_t>(got * kept_); ++i)
      out[i] = static_cast<float>(plat::files::heldSample16(out[i])) * (1.0f / 32768.0f);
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
  if (src_is_valid_ratio(double(toRate) / fromRate) == 0) return false;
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

constexpr int64_t kCopyBlock = 16384;

// The blocks of a copy converted on a thread of their own: a ring of two,
// each read, converted and written in turn, so that a block is converted
// while the one before it is written and the next is read. More blocks in
// the ring cost memory the save at the same rate does not need.
template <class Converter, class Sample>
class ConvertingRing {
 public:
  struct Slot {
    std::vector<Sample> block;
    std::vector<int16_t> made;
    int64_t frames = 0;
    bool last = false;
  };

  // Each slot's room is taken here, on the caller's thread, where the heap
  // may give memory the converter's set-up has just let go; the converting
  // thread's own heap would hold it apart.
  ConvertingRing(Converter& convert, std::size_t blockSamples, std::size_t madeSamples) : convert_(convert) {
    for (Slot& slot : slots_) {
      slot.block.reserve(blockSamples);
      slot.made.reserve(madeSamples);
    }
    // The hands start first, so the converting thread sees how many there
    // are; fewer when the system gives fewer threads.
    try {
      for (const int wanted = kLends ? handsToLend() : 0; hands_ < wanted; ++hands_)
        lending_[hands_] = std::thread([this] { lendHands(); });
    } catch (const std::system_error&) {
    }
    try {
      thread_ = std::thread([this] { convertAll(); });
    } catch (...) {
      letGo();
      throw;
    }
  }
  ~ConvertingRing() {
    letGo();
    thread_.join();
  }
  ConvertingRing(const ConvertingRing&) = delete;
  ConvertingRing& operator=(const ConvertingRing&) = delete;

  // The caller's side: read into toRead() while there is room, then give it
  // with read(); write nextMade() once it is converted, then written().
  bool hasRoom() const { return read_ - written_ < kSlots; }
  bool pending() const { return read_ > written_; }
  Slot& toRead() { return slots_[read_ % kSlots]; }
  void read() { tell(read_, read_ + 1, toConverter_); }
  bool madeReady() const { return converted_.load() > written_; }
  // Null when a conversion failed.
  const Slot* nextMade() {
    awaitUntil(
        toCaller_, [this] { return failed_.load() || converted_.load() > written_; }, true, &converterId_);
    return converted_.load() > written_ ? &slots_[written_ % kSlots] : nullptr;
  }
  void written() { ++written_; }

 private:
  static constexpr int64_t kSlots = 2;

  // A block takes the other side some tens of microseconds, and waking a
  // sleeping thread can take as long: a side that waits looks again for
  // about that long, then sleeps until the other side rings its bell, so a
  // thread with nothing to do does not hold a core for the whole save. The
  // caller, with `lend`, makes frames of the block under way meanwhile,
  // where the converter shares them.
  // The caller names the converting thread it waits for (`worker`): on a
  // busy machine that thread's wait for a processor is not the caller's work.
  template <class Ready>
  void awaitUntil(std::atomic<uint32_t>& bell, Ready ready, bool lend = false,
                  const std::atomic<int>* worker = nullptr) {
    for (auto until = Clock::now() + kLook;;) {
      if (ready()) return;
      if (lend && lendAHand())
        until = Clock::now() + kLook;
      else if (!lookedAWhile(until))
        break;
    }
    std::optional<plat::clock::WorkerWait> waited;
    if (worker != nullptr) waited.emplace(worker->load());
    while (true) {
      // Rung after what it tells is set: a change after this look wakes the wait at once.
      const uint32_t rung = bell.load();
      if (ready()) return;
      bell.wait(rung);
    }
  }
  using Clock = std::chrono::steady_clock;
  // A few pauses of the core, now and then a yield, so that a thread
  // sharing the core runs; false once `until` has passed.
  static bool lookedAWhile(Clock::time_point until) {
    thread_local unsigned looks = 0;
    if (++looks % kLooksAYield == 0)
      std::this_thread::yield();
    else
      for (unsigned i = 0; i < kPausesALook; ++i) __builtin_ia32_pause();
    return Clock::now() < until;
  }
  // Sets `what`, then wakes the side that sleeps on `bell`.
  template <class T, class V>
  static void tell(std::atomic<T>& what, V value, std::atomic<uint32_t>& bell) {
    what.store(value);
    bell.fetch_add(1);
    bell.notify_all();
  }

  // Ends the threads' waits; the hands are gone once it returns.
  void letGo() {
    for (auto* bell : {&toConverter_, &toCaller_, &toHands_}) tell(quit_, true, *bell);
    for (int i = 0; i < hands_; ++i) lending_[i].join();
  }

  // Whether the converter shares a block's frames with threads that wait.
  static constexpr bool kLends = requires(Converter & c) { c.help(); };

  bool lendAHand() {
    if constexpr (kLends)
      return convert_.help();
    else
      return false;
  }

  // Threads that only make shares of the block under way, beside the
  // converting thread and the caller: one for each core this process may
  // run on but theirs, a few at most. They hold no frames of their own.
  static int handsToLend() {
    cpu_set_t cpus;
    const int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0
                          ? CPU_COUNT(&cpus)
                          : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - kHandsAside, 0, kMostHands);
  }

  // A block's shares are taken as they come; once a hand has made some and
  // finds none left, or finds none for a while, it sleeps until
  // the next block begins.
  void lendHands() {
    for (int64_t served = 0;;) {
      awaitUntil(toHands_, [&] { return quit_.load() || begun_.load() > served; });
      if (quit_.load()) return;
      served = begun_.load();
      bool made = false;
      for (const auto until = Clock::now() + kLook; !quit_.load();)
        if (lendAHand())
          made = true;
        else if (made || converted_.load() >= served || !lookedAWhile(until))
          break;
    }
  }

  void convertAll() {
    converterId_ = plat::clock::threadId();
    while (true) {
      awaitUntil(toConverter_, [this] { return quit_.load() || read_.load() > converted_.load(); });
      if (quit_.load()) return;
      Slot& slot = slots_[converted_.load() % kSlots];
      slot.made.clear();
      if (hands_ > 0) tell(begun_, begun_.load() + 1, toHands_);
      const bool converted = convert_.convert(slot.block.data(), slot.frames, slot.last, slot.made);
      if (!converted) {
        tell(failed_, true, toCaller_);
        // Nothing more is converted: wait to be let go.
        awaitUntil(toConverter_, [this] { return quit_.load(); });
        return;
      }
      tell(converted_, converted_.load() + 1, toCaller_);
    }
  }

  // How long a side looks before it sleeps.
  static constexpr auto kLook = std::chrono::microseconds(30);
  static constexpr unsigned kPausesALook = 8, kLooksAYield = 8;
  static constexpr int kHandsAside = 2, kMostHands = 4;
  Converter& convert_;
  Slot slots_[kSlots];
  // Rung when what a side waits for may have changed: the converting
  // thread's, the caller's and the hands'.
  std::atomic<uint32_t> toConverter_ = 0, toCaller_ = 0, toHands_ = 0;
  // Blocks read, converted and written so far: the caller alone moves
  // `read_` and `written_`, the converting thread `converted_`.
  std::atomic<int64_t> read_ = 0, converted_ = 0;
  int64_t written_ = 0;
  std::atomic<bool> failed_ = false, quit_ = false;
  // Blocks the converting thread has begun to convert, told to the hands.
  std::atomic<int64_t> begun_ = 0;
  // The converting thread's id, for the caller's watch of its waits.
  std::atomic<int> converterId_ = 0;
  std::thread thread_;
  std::thread lending_[kMostHands];
  int hands_ = 0;
};

// Reads the next block of `kFrames` frames into `block` and says whether it
// was the last; false when the copy is to stop.
struct BlockReader {
  WaveReader& in;
  const std::function<bool(double)>& goOn;
  double frames = double(std::max<int64_t>(1, in.frames()));
  int64_t read = 0;

  template <int64_t kFrames, class Sample>
  bool next(std::vector<Sample>& block, int64_t& got, bool& last) {
    if (goOn && !goOn(std::min(1.0, double(read) / frames))) return false;
    block.resize(static_cast<std::size_t>(kFrames * in.channels()));
    got = in.read(block.data(), kFrames);
    read += got;
    last = got < kFrames;
    return true;
  }
};

// A converted copy's blocks: its ring holds two of them and what each
// makes, so they are smaller than a copy's as it is, 32 KiB of stereo
// whatever the samples; the converter's table and held floats go beside them.
template <class Sample>
constexpr int64_t kConvertedBlock = std::is_same_v<Sample, float> ? kCopyBlock / 4 : kCopyBlock / 2;

int64_t copyAsIs(WaveReader& in, WaveWriter& out, const std::function<bool(double)>& goOn) {
  BlockReader reader{in, goOn};
  std::vector<int16_t> block;
  int64_t written = 0, got = 0;
  for (bool last = false; !last; written += got)
    if (!reader.next<kCopyBlock>(block, got, last) || !out.write(block.data(), got)) return -1;
  return written;
}

// Converters that take floats are given the file's floats.
template <class Sample, class Converter>
int64_t copyThrough(WaveReader& in, Converter& convert, double ratio, WaveWriter& out,
                    const std::function<bool(double)>& goOn) {
  BlockReader reader{in, goOn};
  // A block's frames at the new rate, and a few the converter holds back.
  constexpr int64_t kFrames = kConvertedBlock<Sample>;
  const auto made = static_cast<int64_t>(std::ceil(double(kFrames) * ratio)) + 64;
  ConvertingRing<Converter, Sample> ring(convert, static_cast<std::size_t>(kFrames * in.channels()),
                                         static_cast<std::size_t>(made * in.channels()));
  int64_t written = 0;
  for (bool last = false;;) {
    if (!last && ring.hasRoom() && !ring.madeReady()) {
      auto& slot = ring.toRead();
      if (!reader.next<kFrames>(slot.block, slot.frames, last)) return -1;
      slot.last = last;
      ring.read();
      continue;
    }
    if (!ring.pending()) return written;
    const auto* slot = ring.nextMade();
    if (slot == nullptr) return -1;
    const auto count = static_cast<int64_t>(slot->made.size()) / in.channels();
    if (!out.write(slot->made.data(), count)) return -1;
    written += count;
    ring.written();
  }
}

}  // namespace

int64_t copyAtRate(WaveReader& in, int32_t fromRate, int32_t toRate, WaveWriter& out,
                   const std::function<bool(double)>& goOn, Kernel kernel) {
  const int32_t channels = in.channels();
  if (channels <= 0) return -1;
  if (fromRate == toRate) return copyAsIs(in, out, goOn);
  const double ratio = double(toRate) / double(fromRate);
  if (kernel == Kernel::PhaseTable) {
    PhaseResampler table;
    // A 16-bit file's samples go as they are: the table takes them to floats as it holds them.
    if (table.open(fromRate, toRate, channels))
      return in.storedAs16() ? copyThrough<int16_t>(in, table, ratio, out, goOn)
                             : copyThrough<float>(in, table, ratio, out, goOn);
  }
  Resampler convert;
  if (!convert.open(fromRate, toRate, channels)) return -1;
  return copyThrough<int16_t>(in, convert, ratio, out, goOn);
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
  // A WAV's samples are little-endian: on such a machine they are written
  // from where they lie, elsewhere turned in a buffer kept for the next block.
  std::string_view bytes(reinterpret_cast<const char*>(interleaved), count * 2);
  if constexpr (std::endian::native != std::endian::little) {
    turned_.resize(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
      const auto v = static_cast<uint16_t>(interleaved[i]);
      turned_[2 * i] = static_cast<char>(v & 0xFF);
      turned_[2 * i + 1] = static_cast<char>(v >> 8);
    }
    bytes = turned_;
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

int64_t mendWaveLengths(std::string_view winPath) {
  const int64_t size = plat::files::fileLength(winPath);
  // The chunks before the samples are looked for in the file's first bytes.
  constexpr std::size_t kFront = 4096;
  const std::string front = plat::files::readPart(winPath, 0, kFront);
  const auto le = [&front](std::size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(front[at + std::size_t(i)]);
    return v;
  };
  if (front.size() < 12 || front.compare(0, 4, "RIFF") != 0 || front.compare(8, 4, "WAVE") != 0) return -1;
  uint64_t blockAlign = 0;
  std::size_t at = 12;
  while (at + 8 <= front.size()) {
    const std::string_view id(front.data() + at, 4);
    const uint64_t length = le(at + 4, 4);
    if (id == "data") break;
    if (id == "fmt " && at + 8 + 16 <= front.size() && le(at + 8, 2) == 1) blockAlign = le(at + 8 + 12, 2);
    at += 8 + length + (length & 1);
  }
  if (blockAlign == 0 || at + 8 > front.size() || size < static_cast<int64_t>(at + 8)) return -1;
  const uint64_t start = at + 8;
  // A WAV's sizes are 32-bit: frames beyond them cannot be told of.
  const uint64_t most = (UINT32_MAX - (start - 8)) / blockAlign * blockAlign;
  const uint64_t data = std::min((static_cast<uint64_t>(size) - start) / blockAlign * blockAlign, most);
  std::string riff, chunk;
  for (int i = 0; i < 4; ++i) {
    riff.push_back(static_cast<char>(((start - 8 + data) >> (8 * i)) & 0xFF));
    chunk.push_back(static_cast<char>((data >> (8 * i)) & 0xFF));
  }
  const std::unique_ptr<plat::files::FileWriter> out = plat::files::FileWriter::update(winPath, start + data);
  if (out == nullptr || !out->writeAt(4, riff) || !out->writeAt(start - 4, chunk) || !out->commit()) return -1;
  return static_cast<int64_t>(data / blockAlign);
}

}  // namespace plat::media
