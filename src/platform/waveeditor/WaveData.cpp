#include "platform/waveeditor/WaveData.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"
#include "platform/files/Files.h"
#include "platform/files/SoundFrames.h"

namespace plat::waveeditor {

namespace {

// A change of more frames than this (as many as the history waits to write
// before an edit takes them) keeps them for its undo on disk, not in memory,
// and changes them where they lie: an edit costs no more memory than the
// sample and a few such ranges.
constexpr std::size_t kChangeWhereItLiesAbove = std::size_t(16) << 20;
// Frames an edit works on a block at a time, and between two questions to
// its caller (about a twentieth of a second of work).
constexpr int64_t kEditStep = 16384;
constexpr int64_t kAskEvery = 16 * kEditStep;
// The part of a load's progress its read takes; the picture's summary the rest.
constexpr double kReadPart = 0.9;

// Nearest, halves away from zero, held to 16 bits; by hand and without
// branches, as the library's rounding call costs more than the rest of a
// whole-sample edit.
inline int16_t clip16(double v) {
  v = std::clamp(v, -40000.0, 40000.0);
  const auto whole = static_cast<int32_t>(v);  // toward zero, exact
  const double rest = v - whole;
  const int32_t r = whole + int32_t(rest >= 0.5) - int32_t(rest <= -0.5);
  return static_cast<int16_t>(std::clamp(r, -32768, 32767));
}

#if defined(__SSE2__)
// clip16 of two values at once, the same steps on each: two 32-bit results
// in the low half, each within 16 bits.
inline __m128i clip16x2(__m128d v) {
  v = _mm_min_pd(_mm_max_pd(v, _mm_set1_pd(-40000.0)), _mm_set1_pd(40000.0));
  const __m128i whole = _mm_cvttpd_epi32(v);
  const __m128d rest = _mm_sub_pd(v, _mm_cvtepi32_pd(whole));
  // All ones (-1) in each 64-bit lane where true; its low 32 bits to the low half.
  const auto low = [](__m128d mask) { return _mm_shuffle_epi32(_mm_castpd_si128(mask), _MM_SHUFFLE(3, 3, 2, 0)); };
  const __m128i up = low(_mm_cmpge_pd(rest, _mm_set1_pd(0.5))), down = low(_mm_cmple_pd(rest, _mm_set1_pd(-0.5)));
  return _mm_add_epi32(_mm_sub_epi32(whole, up), down);
}
#endif

// Gain from `first` at the first of `n` frames to `last` at the last,
// straight: frames [at, at + count) of them into `out`.
void ramp(const int16_t* in, int16_t* out, int64_t n, int64_t at, int64_t count, double first, double last) {
  int64_t i = at;
  const int64_t end = at + count;
  out -= at * 2;
#if defined(__SSE2__)
  // Two frames a step: the same operations in the same order as one at a
  // time below, so the very same samples, in a fraction of the time.
  if (n > 1) {
    const __m128d from = _mm_set1_pd(first), to = _mm_set1_pd(last), span = _mm_set1_pd(double(n - 1)),
                  two = _mm_set1_pd(2.0);
    // i and n - 1 - i for two frames
    __m128d done = _mm_set_pd(double(i + 1), double(i)), left = _mm_set_pd(double(n - 2 - i), double(n - 1 - i));
    for (; i + 2 <= end; i += 2) {
      const __m128d gain = _mm_div_pd(_mm_add_pd(_mm_mul_pd(from, left), _mm_mul_pd(to, done)), span);
      __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i * 2));
      s = _mm_srai_epi32(_mm_unpacklo_epi16(s, s), 16);  // four samples as 32-bit
      const __m128i a = clip16x2(_mm_mul_pd(_mm_cvtepi32_pd(s), _mm_unpacklo_pd(gain, gain)));
      const __m128i b = clip16x2(
          _mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(s, _MM_SHUFFLE(1, 0, 3, 2))), _mm_unpackhi_pd(gain, gain)));
      const __m128i both = _mm_unpacklo_epi64(a, b);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i * 2), _mm_packs_epi32(both, both));
      done = _mm_add_pd(done, two);
      left = _mm_sub_pd(left, two);
    }
  }
#endif
  for (; i < end; ++i) {
    const double gain = n > 1 ? (first * double(n - 1 - i) + last * double(i)) / double(n - 1) : last;
    out[i * 2] = clip16(in[i * 2] * gain);
    out[i * 2 + 1] = clip16(in[i * 2 + 1] * gain);
  }
}

namespace wave_data {

// A stretch of frames to join; `data` null for silence.
struct Run {
  const int16_t* data;
  std::size_t samples;
};

// `out` (empty, with room for them) becomes `runs` one after the other, made
// a piece at a time while its fresh memory is faulted in ahead on a thread
// of its own: the system takes seconds to give the room of an hour's copy,
// and `progress` is asked between the pieces. False (and `out` let go) when
// it stopped; where the sample has changed already it may not (`mayStop`).
bool joined(Frames& out, std::initializer_list<Run> runs, const std::function<bool(double)>& progress, bool mayStop) {
  std::size_t total = 0;
  for (const Run& r : runs) total += r.samples;
  files::RoomAhead room(out.data(), out.capacity() * sizeof(int16_t));
  // On the fake clock every question is a pass of its clock: asked as an edit asks.
  const std::size_t piece = std::size_t(plat::clock::isFake() ? kAskEvery : kEditStep) * 2;
  const auto goOn = [&](double done) { return !progress || progress(done) || !mayStop; };
  for (const Run& r : runs)
    for (std::size_t at = 0; at < r.samples; at += piece) {
      const std::size_t n = std::min(piece, r.samples - at);
      const double done = double(out.size()) / double(total);
      bool stopped = false;
      while (!stopped && !room.ready((out.size() + n) * sizeof(int16_t), std::chrono::milliseconds(5)))
        stopped = !goOn(done);
      if (stopped || (!out.empty() && !goOn(done))) {
        files::letGoAside(std::exchange(out, Frames()));
        return false;
      }
      if (r.data == nullptr)
        out.resize(out.size() + n, int16_t(0));
      else
        out.insert(out.end(), r.data + at, r.data + at + n);
    }
  return true;
}

}  // namespace wave_data

}  // namespace

// One public call's work on the sample. Long work asks its caller between
// its pieces, whose window passes its messages meanwhile: a second change
// taken there (a click on Insert again) would let go of the frames the
// first still reads, or write into them. While one runs, another is refused.
class WaveData::Working {
 public:
  explicit Working(const WaveData& w) : working_(w.working_), refused_(w.working_) { working_ = true; }
  ~Working() {
    if (!refused_) working_ = false;
  }
  Working(const Working&) = delete;
  Working& operator=(const Working&) = delete;
  bool refused() const { return refused_; }

 private:
  bool& working_;
  const bool refused_;
};

bool WaveData::load(std::string_view winPath) {
  const Working work(*this);
  if (work.refused()) return false;
  clearFrames();
  const std::filesystem::path host = files::toHost(winPath);
  SF_INFO info{};
  SNDFILE* sf = sf_open(host.c_str(), SFM_READ, &info);
  if (sf == nullptr) return false;
  // Refused before anything is read when longer than the program holds.
  const bool ok = info.channels > 0 && info.frames >= 0 && info.samplerate > 0 &&
                  info.frames <= files::mostSoundFramesAt(info.samplerate);
  files::SharedFrames frames;
  bool stopped = false;
  if (ok) {
    // Whoever read this file before (the engine) may still hold its frames.
    frames = files::sharedFrames(host, [&] {
      std::error_code ec;
      const auto bytes = static_cast<int64_t>(std::filesystem::file_size(host, ec));
      // Its room, as 16-bit stereo frames, is a sound held from the start of the read.
      const files::SoundBeingRead reading(progress_ ? std::size_t(info.frames) * 4 : 0);
      const files::FrameSource src{info.channels, 2, info.frames, info.frames, ec ? 0 : bytes};
      // An hour of sound takes seconds to read: the caller is asked between
      // the blocks, and a load it gives up keeps nothing of the file.
      // On the fake clock every question is a pass of its clock: asked as an edit asks.
      const int64_t every = plat::clock::isFake() ? kAskEvery : kEditStep;
      int64_t done = 0, asked = 0;
      const auto readFloats = [&](float* buffer, int64_t n) -> int64_t {
        if (progress_ && done - asked >= every) {
          asked = done;
          stopped = !progress_(kReadPart * double(done) / double(info.frames));
          if (stopped) return 0;
        }
        const int64_t got = sf_readf_float(sf, buffer, n);
        done += std::max<int64_t>(got, 0);
        return got;
      };
      // As floats, whatever the coding: a float file read straight as 16-bit would be cut to silence.
      // While the frames' next memory is still being faulted in, the caller is asked too.
      const auto pause = [&] {
        stopped = progress_ && !progress_(kReadPart * double(done) / double(info.frames));
        return !stopped;
      };
      Frames read = files::readFrames<int16_t>(src, files::heldSamples<int16_t>(info.channels, readFloats), pause);
      if (stopped) {
        files::letGoAside(std::move(read));
        return Frames();
      }
      return read;
    });
  }
  sf_close(sf);
  if (!ok || stopped) return false;
  assignFrames(Frames{}, info.samplerate, info.channels > 1 ? 2 : 1);
  if (!frames) return true;
  frames_ = std::move(frames);
  own_ = false;
  // The picture's summary reads every frame once more (read before by the
  // engine, all of them): the caller is asked between its pieces too.
  // The frames are the studio's from here but are counted as its sound only
  // once the load ends: till then they are still a sound being read.
  const files::SoundBeingRead summing(progress_ ? std::size_t(length()) * std::size_t(channels_) * 2 : 0);
  constexpr int64_t kSummaryStep = int64_t(1) << 20;
  for (int64_t at = 0; at < length(); at += kSummaryStep) {
    if (progress_ && at > 0 && !progress_(kReadPart + (1.0 - kReadPart) * double(at) / double(length()))) {
      clearFrames();
      return false;
    }
    rebuildSummary(at, at + kSummaryStep - 1);
  }
  return true;
}

bool WaveData::save(std::string_view winPath) const {
  const Working work(*this);
  if (work.refused()) return false;
  return writeWave(winPath, frames(), rate_, channels_, progress_);
}

bool writeWave(std::string_view winPath, const Frames& all, int32_t rate, int channels,
               const std::function<bool(double)>& goOn) {
  // 16-bit PCM behind the 44-byte header, through the one writer of the
  // files layer: the target is replaced only by a whole file.
  const int64_t length = static_cast<int64_t>(all.size() / 2);
  const uint64_t frameBytes = uint64_t(channels) * 2;
  const uint64_t dataBytes = uint64_t(length) * frameBytes;
  if (dataBytes + 36 > UINT32_MAX) return false;  // past what a WAV's sizes can say
  std::string header;
  const auto le = [&header](uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) header.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  header += "RIFF";
  le(36 + dataBytes, 4);
  header += "WAVEfmt ";
  le(16, 4);
  le(1, 2);  // PCM
  le(uint64_t(channels), 2);
  le(uint64_t(rate), 4);
  le(uint64_t(rate) * frameBytes, 4);
  le(frameBytes, 2);
  le(16, 2);
  header += "data";
  le(dataBytes, 4);
  const std::unique_ptr<files::FileWriter> out = files::FileWriter::create(winPath);
  if (out == nullptr || !out->write(header)) return false;
  constexpr int64_t kBlockFrames = 1 << 15;
  std::string block;
  for (int64_t first = 0; first < length; first += kBlockFrames) {
    // An hour of sound takes seconds to write: the caller is asked between the blocks.
    if (goOn && first > 0 && !goOn(double(first) / double(length))) return false;
    const int64_t count = std::min(kBlockFrames, length - first);
    block.clear();
    for (int64_t f = first; f < first + count; ++f)
      for (int c = 0; c < channels; ++c) {
        const auto v = static_cast<uint16_t>(all[std::size_t(f) * 2 + std::size_t(c)]);
        block.push_back(static_cast<char>(v & 0xFF));
        block.push_back(static_cast<char>(v >> 8));
      }
    if (!out->write(block)) return false;
  }
  return out->commit();
}

bool writeWaveAside(std::string_view winPath, std::shared_ptr<const Frames> all, int32_t rate, int channels,
                    const std::function<bool(double)>& goOn) {
  if (all == nullptr) return false;
  // The writer tells each part it reached and waits for the caller's answer to it.
  struct Relay {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<double> asked;
    std::optional<bool> answer;
    bool ended = false, written = false;
  } relay;
  std::thread writer([&relay, path = std::string(winPath), all, rate, channels, asks = bool(goOn)] {
    bool written = false;
    try {
      const auto ask = [&relay](double done) {
        std::unique_lock lock(relay.mutex);
        relay.asked = done;
        relay.changed.notify_all();
        relay.changed.wait(lock, [&] { return relay.answer.has_value(); });
        return *std::exchange(relay.answer, std::nullopt);
      };
      written = writeWave(path, *all, rate, channels, asks ? std::function<bool(double)>(ask) : nullptr);
    } catch (...) {
      written = false;
    }
    const std::lock_guard lock(relay.mutex);
    relay.written = written;
    relay.ended = true;
    relay.changed.notify_all();
  });
  constexpr auto kLookEvery = std::chrono::milliseconds(25);
  double told = 0.0;
  bool stop = false;
  std::unique_lock lock(relay.mutex);
  while (true) {
    const auto due = [&] { return relay.ended || relay.asked.has_value(); };
    if (plat::clock::isFake()) {
      const uint64_t from = plat::clock::realMicros();
      relay.changed.wait(lock, due);
      plat::clock::countAsPause(plat::clock::realMicros() - from);
    } else {
      // On the real clock the caller is asked again while it waits, with the part it was told last.
      relay.changed.wait_for(lock, kLookEvery, due);
    }
    if (relay.ended) break;
    if (!relay.asked.has_value()) {
      lock.unlock();
      if (goOn && !stop) stop = !goOn(told);
      lock.lock();
      continue;
    }
    const double done = *std::exchange(relay.asked, std::nullopt);
    lock.unlock();
    const bool goesOn = !stop && goOn(done);
    told = done;
    lock.lock();
    relay.answer = goesOn;
    relay.changed.notify_all();
  }
  const bool written = relay.written;
  lock.unlock();
  writer.join();
  return written;
}

void WaveData::assign(Frames frames, int32_t rate, int channels) {
  const Working work(*this);
  if (!work.refused()) assignFrames(std::move(frames), rate, channels);
}

void WaveData::assignFrames(Frames frames, int32_t rate, int channels) {
  if (frames.size() % 2 != 0) frames.pop_back();
  // The sound before and its history may be an hour's frames: handing their
  // memory back to the system takes a while, which the screen need not wait for.
  files::letGoAside(std::exchange(frames_, std::make_shared<Frames>(std::move(frames))));
  own_ = true;
  rate_ = rate > 0 ? rate : 44100;
  channels_ = channels == 1 ? 1 : 2;
  selStart_ = selEnd_ = 0;
  forgetHistory();
  ++revision_;
  rebuildSummary(0);
}

void WaveData::clear() { assign({}, 44100, 2); }

void WaveData::clearFrames() { assignFrames({}, 44100, 2); }

void WaveData::select(int64_t start, int64_t length) {
  const int64_t n = this->length();
  selStart_ = std::clamp<int64_t>(start, 0, n);
  selEnd_ = std::clamp<int64_t>(selStart_ + std::max<int64_t>(length, 0), selStart_, n);
}

void WaveData::adoptLastShare() {
  if (own_ || !frames_ || frames_.use_count() != 1) return;
  Frames taken = files::takeLastShare(frames_);
  if (frames_) return;  // another came to hold them meanwhile
  frames_ = std::make_shared<Frames>(std::move(taken));
  own_ = true;
}

Frames& WaveData::own() {
  if (!own_ || frames_.use_count() > 1) {
    auto copy = std::make_shared<Frames>(roomFor(frames_->size()));
    copy->assign(frames_->begin(), frames_->end());
    frames_ = std::move(copy);
    own_ = true;
  }
  // Made here as a changeable vector, and held by no one else.
  return const_cast<Frames&>(*frames_);
}

void WaveData::takeWhole(Edit& e, std::shared_ptr<Frames> frames) {
  e.swapsWhole = true;
  e.whole = std::move(frames_);
  e.wholeOwn = own_;
  frames_ = std::move(frames);
  own_ = true;
}

bool WaveData::apply(int64_t at, int64_t removeCount, const Frames& with, const std::function<bool(double)>& progress,
                     bool mayStop) {
  Frames& frames = own();
  const auto first = frames.begin() + at * 2;
  const std::size_t size = frames.size() - std::size_t(removeCount) * 2 + with.size();
  if (static_cast<int64_t>(with.size()) == removeCount * 2) {
    std::copy(with.begin(), with.end(), first);
  } else if (size > frames.capacity()) {
    // Beyond the frames' room: made anew a piece at a time, where the vector
    // would move an hour of them in one go into memory the system gives slowly.
    Frames next = roomFor(size);
    const std::size_t from = std::size_t(at) * 2, rest = from + std::size_t(removeCount) * 2;
    if (!wave_data::joined(
            next, {{frames.data(), from}, {with.data(), with.size()}, {frames.data() + rest, frames.size() - rest}},
            progress, mayStop))
      return false;
    files::letGoAside(std::exchange(frames, std::move(next)));
  } else {
    frames.erase(first, first + removeCount * 2);
    frames.insert(frames.begin() + at * 2, with.begin(), with.end());
  }
  ++revision_;
  rebuildSummary(at);
  return true;
}

std::size_t WaveData::replaceCopies(int64_t count, std::size_t withSamples) {
  // Read frames no one else holds are changed where they lie, not copied whole around the change.
  adoptLastShare();
  const std::size_t size = frames().size(), removed = std::size_t(count) * 2, next = size - removed + withSamples;
  if (!own_ || frames_.use_count() > 1) return next;
  // The frames replaced, then the sample anew where it outgrows its room.
  return removed + (withSamples != removed && next > frames().capacity() ? next : 0);
}

std::function<bool(double)> WaveData::partOfEdit(std::size_t before, std::size_t samples, std::size_t total) const {
  if (!progress_) return {};
  const double from = total > 0 ? double(before) / double(total) : 0.0;
  const double width = total > 0 ? double(samples) / double(total) : 1.0;
  return [this, from, width](double done) { return progress_(from + width * done); };
}

bool WaveData::replace(int64_t at, int64_t count, Frames with, int64_t selStart, int64_t selEnd,
                       std::size_t copiedBefore) {
  Edit e;
  e.at = at;
  e.selStartBefore = selStart_;
  e.selEndBefore = selEnd_;
  e.selStartAfter = selStart;
  e.selEndAfter = selEnd;
  // Nothing changes until the last copy is made: each may be stopped.
  const std::size_t copies = replaceCopies(count, with.size()), total = copiedBefore + copies;
  if (!own_ || frames_.use_count() > 1) {
    // Frames others hold stay as they are: the sample is made anew around the
    // change, and the old frames are the undo.
    const Frames& old = frames();
    makeRoom(old.size() * sizeof(int16_t));
    auto next = std::make_shared<Frames>(roomFor(old.size() - std::size_t(count) * 2 + with.size()));
    if (!wave_data::joined(*next,
                           {{old.data(), std::size_t(at) * 2},
                            {with.data(), with.size()},
                            {old.data() + (at + count) * 2, old.size() - std::size_t(at + count) * 2}},
                           partOfEdit(copiedBefore, copies, total), true))
      return false;
    files::letGoAside(std::move(with));
    takeWhole(e, std::move(next));
    ++revision_;
    rebuildSummary(at);
  } else {
    makeRoom((std::size_t(count) * 2 + with.size()) * sizeof(int16_t));
    const std::size_t removed = std::size_t(count) * 2;
    e.before = roomFor(removed);
    if (!wave_data::joined(e.before, {{frames().data() + at * 2, removed}}, partOfEdit(copiedBefore, removed, total),
                           true))
      return false;
    e.after = std::move(with);
    if (!apply(at, count, e.after, partOfEdit(copiedBefore + removed, copies - removed, total), true)) return false;
  }
  pushUndo(std::move(e));
  return true;
}

WaveData::Lies WaveData::changeWhereItLies(Edit& e, int64_t from, int64_t to, Reads reads, const Change& change) {
  const int64_t n = to - from;
  makeRoom(0);
  auto file = scratchFor(std::size_t(n) * 2 * sizeof(int16_t), {});
  if (!file) return Lies::No;
  int16_t* range = own().data() + from * 2;
  // Frames [0, done) of the range as they were, from the disk.
  const auto putBack = [&](int64_t done) { return file->readAt(0, range, std::size_t(done) * 2 * sizeof(int16_t)); };
  // Where even putting back fails the sample is no state the history knows,
  // and none of them can be reached.
  const auto lost = [&] {
    forgetHistory();
    ++revision_;
    rebuildSummary(from, to);
    return Lies::Changed;
  };
  // Turned end for end, a frame's mirror may already have changed when it is
  // read: the whole range goes to disk before anything changes, then the
  // frames trade places with their mirrors, half of the range's steps.
  const bool mirrored = reads == Reads::Mirrored;
  const double steps = double(mirrored ? n + n / 2 : n);
  bool mayStop = true;
  for (int64_t at = 0; at < n; at += kAskEvery) {
    if (mayStop && progress_ && at > 0 && !progress_(double(at) / steps)) {
      if (mirrored || putBack(at)) return Lies::Stopped;
      mayStop = false;  // what changed cannot be put back: the edit goes on to its end
    }
    const int64_t count = std::min(kAskEvery, n - at);
    int16_t* part = range + at * 2;
    if (!file->append(part, std::size_t(count) * 2 * sizeof(int16_t))) {
      // The disk took part of it: what changed goes back, and the edit
      // makes new frames instead.
      if (mirrored || putBack(at)) return Lies::No;
      return lost();
    }
    if (!mirrored) change(range, part, n, at, count);
  }
  for (int64_t at = 0; mirrored && at < n / 2; at += kAskEvery) {
    if (progress_ && !progress_(double(n + at) / steps)) {
      if (putBack(n)) return Lies::Stopped;
      return lost();
    }
    for (int64_t i = at, end = std::min(at + kAskEvery, n / 2); i < end; ++i) {
      std::swap(range[i * 2], range[(n - 1 - i) * 2]);
      std::swap(range[i * 2 + 1], range[(n - 1 - i) * 2 + 1]);
    }
  }
  e.file = std::move(file);
  e.fileBefore = std::size_t(n) * 2;
  ++revision_;
  rebuildSummary(from, to);
  pushUndo(std::move(e));
  return Lies::Changed;
}

bool WaveData::changeInPlace(int64_t from, int64_t to, Reads reads, const Change& change) {
  Edit e;
  e.at = from;
  e.inPlace = true;
  e.selStartBefore = e.selStartAfter = selStart_;
  e.selEndBefore = e.selEndAfter = selEnd_;
  // A range larger than a state the history writes to disk beside the
  // edit changes where it lies too: kept in memory, it would be a part of
  // a second copy of the sample on top of the sample.
  const bool large = std::size_t(to - from) * 2 * sizeof(int16_t) > std::min(historyMemory_, kChangeWhereItLiesAbove);
  // The sample as it was read, which no one else holds any more, is changed
  // where it lies, whatever the range: new frames for it would be a whole
  // second copy, an hour's fresh memory, which the system takes seconds to give.
  adoptLastShare();
  if (large && alone()) {
    // The sample as it was before the last whole edit, on its way to disk,
    // leaves its memory to this one: new frames written there cost no more
    // than the change where it lies, and nothing waits for the disk.
    settleAll(true);
  }
  if (large && alone() && !fits(spare_, frames_->size())) {
    // Beside frames someone else still holds (the engine, the sample as it
    // was loaded), a new copy would be the third.
    const Lies lies = changeWhereItLies(e, from, to, reads, change);
    if (lies != Lies::No) return lies == Lies::Changed;
  }
  if (!alone() || (from == 0 && to == length()) || large) {
    // Written into new frames in one pass from the old ones, which the undo
    // keeps: no copy is made first, frames others hold stay as they are,
    // and the old frames go to disk on a thread of their own, beside the
    // edit, when the history's memory cannot keep them.
    const Frames& old = frames();
    makeRoom(old.size() * sizeof(int16_t));
    auto next = std::make_shared<Frames>(roomFor(old.size()));
    next->insert(next->end(), old.begin(), old.begin() + from * 2);
    // A block at a time through a buffer the caches hold: the new frames are
    // written once, not zeroed first.
    Frames block(std::size_t(std::min(kEditStep, to - from)) * 2);
    for (int64_t at = 0; at < to - from; at += kEditStep) {
      if (progress_ && at > 0 && at % kAskEvery == 0 && !progress_(double(at) / double(to - from))) {
        // Stopped before anything changed: the frames made serve the next edit.
        spare_ = std::move(*next);
        return false;
      }
      const int64_t count = std::min(kEditStep, to - from - at);
      change(old.data() + from * 2, block.data(), to - from, at, count);
      next->insert(next->end(), block.begin(), block.begin() + count * 2);
    }
    next->insert(next->end(), old.begin() + to * 2, old.end());
    takeWhole(e, std::move(next));
  } else {
    makeRoom(std::size_t(to - from) * 2 * sizeof(int16_t));
    e.before = roomFor(std::size_t(to - from) * 2);
    e.before.assign(frames().begin() + from * 2, frames().begin() + to * 2);
    change(e.before.data(), own().data() + from * 2, to - from, 0, to - from);
  }
  ++revision_;
  rebuildSummary(from, to);
  pushUndo(std::move(e));
  return true;
}

bool WaveData::undo() {
  const Working work(*this);
  if (work.refused()) return false;
  return step(undo_, redo_, true);
}

bool WaveData::redo() {
  const Working work(*this);
  if (work.refused()) return false;
  return step(redo_, undo_, false);
}

bool WaveData::copy() {
  const Working work(*this);
  if (work.refused()) return false;
  if (!hasSelection()) return false;
  // The clipboard stays as it was when the copy is stopped.
  Frames copied = roomFor(std::size_t(selEnd_ - selStart_) * 2);
  if (wave_data::joined(copied, {{frames().data() + selStart_ * 2, std::size_t(selEnd_ - selStart_) * 2}}, progress_,
                        true))
    files::letGoAside(std::exchange(clipboard_, std::move(copied)));
  return false;  // the sample is unchanged
}

bool WaveData::cut() {
  const Working work(*this);
  if (work.refused()) return false;
  if (!hasSelection()) return false;
  // The clipboard takes the frames only once they have left the sample.
  const std::size_t samples = std::size_t(selEnd_ - selStart_) * 2;
  const std::size_t total = samples + replaceCopies(selEnd_ - selStart_, 0);
  Frames copied = roomFor(samples);
  if (!wave_data::joined(copied, {{frames().data() + selStart_ * 2, samples}}, partOfEdit(0, samples, total), true) ||
      !replace(selStart_, selEnd_ - selStart_, {}, selStart_, selStart_, samples))
    return false;
  files::letGoAside(std::exchange(clipboard_, std::move(copied)));
  return true;
}

bool WaveData::deleteSelection() {
  const Working work(*this);
  if (work.refused()) return false;
  if (!hasSelection()) return false;
  return replace(selStart_, selEnd_ - selStart_, {}, selStart_, selStart_, 0);
}

bool WaveData::replaceWithCopy(int64_t at, int64_t count, const int16_t* data, std::size_t samples, int64_t selStart,
                               int64_t selEnd) {
  const std::size_t total = samples + replaceCopies(count, samples);
  Frames with = roomFor(samples);
  if (!wave_data::joined(with, {{data, samples}}, partOfEdit(0, samples, total), true)) return false;
  return replace(at, count, std::move(with), selStart, selEnd, samples);
}

bool WaveData::paste() {
  const Working work(*this);
  if (work.refused()) return false;
  if (clipboard_.empty()) return false;
  const int64_t pasted = static_cast<int64_t>(clipboard_.size() / 2);
  return replaceWithCopy(selStart_, selEnd_ - selStart_, clipboard_.data(), clipboard_.size(), selStart_,
                         selStart_ + pasted);
}

bool WaveData::trim() {
  const Working work(*this);
  if (work.refused()) return false;
  if (!hasSelection() || (selStart_ == 0 && selEnd_ == length())) return false;
  const int64_t start = selStart_, end = selEnd_;
  return replaceWithCopy(0, length(), frames().data() + start * 2, std::size_t(end - start) * 2, 0, end - start);
}

bool WaveData::silence() {
  const Working work(*this);
  if (work.refused()) return false;
  if (!hasSelection()) return false;
  return changeInPlace(selStart_, selEnd_, Reads::FrameByFrame,
                       [](const int16_t*, int16_t* out, int64_t, int64_t, int64_t count) {
                         std::fill(out, out + count * 2, int16_t(0));
                       });
}

bool WaveData::insertSilence() {
  const Working work(*this);
  if (work.refused()) return false;
  if (empty()) return false;  // nothing loaded: nothing to insert into
  const int64_t count = hasSelection() ? selEnd_ - selStart_ : rate_;
  return replaceWithCopy(selStart_, 0, nullptr, std::size_t(count) * 2, selStart_, selStart_ + count);
}

void WaveData::workRange(int64_t& from, int64_t& to) const {
  from = hasSelection() ? selStart_ : 0;
  to = hasSelection() ? selEnd_ : length();
}

bool WaveData::normalize() {
  const Working work(*this);
  if (work.refused()) return false;
  int64_t from, to;
  workRange(from, to);
  // From the summary, which holds every block's lowest and highest sample.
  const Peak range = this->peak(from, to);
  const int peak = std::max(-int(range.low), int(range.high));
  if (peak == 0 || from >= to) return false;
  const double gain = 32767.0 / peak;
  // A sample has 65536 values: each is worked out once, and the frames look theirs up.
  std::vector<int16_t> scaled(65536);
  for (int v = -32768; v <= 32767; ++v) scaled[std::size_t(v + 32768)] = clip16(v * gain);
  return changeInPlace(from, to, Reads::FrameByFrame,
                       [&scaled](const int16_t* in, int16_t* out, int64_t, int64_t at, int64_t count) {
                         const int16_t* of = scaled.data() + 32768;
                         for (const int16_t *s = in + at * 2, *end = s + count * 2; s != end; ++s, ++out) *out = of[*s];
                       });
}

bool WaveData::fadeIn() {
  const Working work(*this);
  if (work.refused()) return false;
  int64_t from, to;
  workRange(from, to);
  if (to - from < 1) return false;
  return changeInPlace(from, to, Reads::FrameByFrame,
                       [](const int16_t* in, int16_t* out, int64_t n, int64_t at, int64_t count) {
                         ramp(in, out, n, at, count, 0.0, 1.0);
                       });
}

bool WaveData::fadeOut() {
  const Working work(*this);
  if (work.refused()) return false;
  int64_t from, to;
  workRange(from, to);
  if (to - from < 1) return false;
  return changeInPlace(from, to, Reads::FrameByFrame,
                       [](const int16_t* in, int16_t* out, int64_t n, int64_t at, int64_t count) {
                         ramp(in, out, n, at, count, 1.0, 0.0);
                       });
}

bool WaveData::reverse() {
  const Working work(*this);
  if (work.refused()) return false;
  int64_t from, to;
  workRange(from, to);
  if (to - from < 2) return false;
  return changeInPlace(from, to, Reads::Mirrored,
                       [](const int16_t* in, int16_t* out, int64_t n, int64_t at, int64_t count) {
                         for (int64_t i = 0; i < count; ++i) {
                           out[i * 2] = in[(n - 1 - at - i) * 2];
                           out[i * 2 + 1] = in[(n - 1 - at - i) * 2 + 1];
                         }
                       });
}

void WaveData::rebuildSummary(int64_t fromFrame, int64_t toFrame) {
  summary_.rebuild(frames().data(), length(), fromFrame, toFrame);
}

Peak WaveData::peak(int64_t from, int64_t to) const {
  return summary_.peak(from, to, [this](int64_t first, int64_t count, int16_t* out) {
    std::copy_n(frames().data() + first * 2, count * 2, out);
    return true;
  });
}

}  // namespace plat::waveeditor
