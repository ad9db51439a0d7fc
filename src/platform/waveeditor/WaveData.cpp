#include "platform/waveeditor/WaveData.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/files/Files.h"
#include "platform/files/SoundFrames.h"

namespace plat::waveeditor {

namespace {

// Undo history kept at most, in edits and in bytes of kept frames.
constexpr std::size_t kMaxUndo = 32;
constexpr std::size_t kMaxUndoBytes = std::size_t(256) << 20;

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

}  // namespace

bool WaveData::load(std::string_view winPath) {
  clear();
  const std::filesystem::path host = files::toHost(winPath);
  SF_INFO info{};
  SNDFILE* sf = sf_open(host.c_str(), SFM_READ, &info);
  if (sf == nullptr) return false;
  // Refused before anything is read when longer than the program holds.
  const bool ok = info.channels > 0 && info.frames >= 0 && info.samplerate > 0 &&
                  info.frames <= files::mostSoundFramesAt(info.samplerate);
  files::SharedFrames frames;
  if (ok) {
    // Whoever read this file before (the engine) may still hold its frames.
    frames = files::sharedFrames(host, [&] {
      std::error_code ec;
      const auto bytes = static_cast<int64_t>(std::filesystem::file_size(host, ec));
      const files::FrameSource src{info.channels, 2, info.frames, info.frames, ec ? 0 : bytes};
      // As floats, whatever the coding: a float file read straight as 16-bit would be cut to silence.
      return files::readFrames<int16_t>(src, files::heldSamples<int16_t>(info.channels, [&](float* buffer, int64_t n) {
                                          return sf_readf_float(sf, buffer, n);
                                        }));
    });
  }
  sf_close(sf);
  if (!ok) return false;
  assign(Frames{}, info.samplerate, info.channels > 1 ? 2 : 1);
  if (frames) {
    frames_ = std::move(frames);
    own_ = false;
    rebuildSummary(0);
  }
  return true;
}

bool WaveData::save(std::string_view winPath) const {
  const std::filesystem::path host = files::toHost(winPath);
  std::filesystem::path temp = host;
  temp += ".part";
  SF_INFO info{};
  info.samplerate = rate_;
  info.channels = channels_;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* sf = sf_open(temp.c_str(), SFM_WRITE, &info);
  if (sf == nullptr) return false;
  bool ok = true;
  if (channels_ == 2) {
    ok = sf_writef_short(sf, frames().data(), length()) == length();
  } else {
    std::vector<short> mono(static_cast<std::size_t>(length()));
    for (int64_t i = 0; i < length(); ++i) mono[std::size_t(i)] = frames()[std::size_t(i) * 2];
    ok = sf_writef_short(sf, mono.data(), length()) == length();
  }
  sf_close(sf);
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, host, ec);
  if (!ok || ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  files::noteChanged(host);
  return true;
}

void WaveData::assign(Frames frames, int32_t rate, int channels) {
  if (frames.size() % 2 != 0) frames.pop_back();
  frames_ = std::make_shared<Frames>(std::move(frames));
  own_ = true;
  rate_ = rate > 0 ? rate : 44100;
  channels_ = channels == 1 ? 1 : 2;
  selStart_ = selEnd_ = 0;
  undo_.clear();
  redo_.clear();
  ++revision_;
  rebuildSummary(0);
}

void WaveData::clear() { assign({}, 44100, 2); }

void WaveData::select(int64_t start, int64_t length) {
  const int64_t n = this->length();
  selStart_ = std::clamp<int64_t>(start, 0, n);
  selEnd_ = std::clamp<int64_t>(selStart_ + std::max<int64_t>(length, 0), selStart_, n);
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
  e.whole = std::move(frames_);
  e.wholeOwn = own_;
  frames_ = std::move(frames);
  own_ = true;
}

Frames WaveData::roomFor(std::size_t samples) {
  Frames frames = std::exchange(spare_, Frames());
  // Not one far larger than needed: its memory would stay taken.
  if (frames.capacity() >= samples && frames.capacity() / 2 <= samples) {
    frames.clear();
    return frames;
  }
  frames = Frames();  // let go before the new ones are taken
  return files::withRoomFor(samples);
}

std::size_t WaveData::keptBytes(const Edit& e) {
  return (e.before.size() + e.after.size() + (e.whole ? e.whole->size() : 0)) * sizeof(int16_t);
}

void WaveData::makeRoom(std::size_t bytes) {
  const auto keep = [this](Frames& frames) {
    if (frames.capacity() > spare_.capacity()) spare_ = std::move(frames);
  };
  const auto letGo = [&](Edit& e) {
    keep(e.before);
    keep(e.after);
    // Whole frames only when made here, once no one else holds them (the
    // engine lets go of frames it played when it is handed others).
    if (e.whole && e.wholeOwn && e.whole.use_count() == 1) {
      // Whoever let go of them last is done reading them.
      std::atomic_thread_fence(std::memory_order_acquire);
      keep(const_cast<Frames&>(*e.whole));
    }
  };
  for (Edit& e : redo_) letGo(e);
  redo_.clear();
  std::size_t kept = bytes;
  for (const Edit& e : undo_) kept += keptBytes(e);
  while (!undo_.empty() && (undo_.size() + 1 > kMaxUndo || kept > kMaxUndoBytes)) {
    kept -= keptBytes(undo_.front());
    letGo(undo_.front());
    undo_.erase(undo_.begin());
  }
}

void WaveData::apply(int64_t at, int64_t removeCount, const Frames& with) {
  Frames& frames = own();
  const auto first = frames.begin() + at * 2;
  if (static_cast<int64_t>(with.size()) == removeCount * 2) {
    std::copy(with.begin(), with.end(), first);
  } else {
    frames.erase(first, first + removeCount * 2);
    frames.insert(frames.begin() + at * 2, with.begin(), with.end());
  }
  ++revision_;
  rebuildSummary(at);
}

void WaveData::replace(int64_t at, int64_t count, Frames with, int64_t selStart, int64_t selEnd) {
  Edit e;
  e.at = at;
  e.selStartBefore = selStart_;
  e.selEndBefore = selEnd_;
  e.selStartAfter = selStart;
  e.selEndAfter = selEnd;
  if (!own_ || frames_.use_count() > 1) {
    // Frames others hold stay as they are: the sample is made anew around the
    // change, and the old frames are the undo.
    const Frames& old = frames();
    makeRoom(old.size() * sizeof(int16_t));
    auto next = std::make_shared<Frames>(roomFor(old.size() - std::size_t(count) * 2 + with.size()));
    next->insert(next->end(), old.begin(), old.begin() + at * 2);
    next->insert(next->end(), with.begin(), with.end());
    next->insert(next->end(), old.begin() + (at + count) * 2, old.end());
    takeWhole(e, std::move(next));
    ++revision_;
    rebuildSummary(at);
  } else {
    makeRoom((std::size_t(count) * 2 + with.size()) * sizeof(int16_t));
    e.before = roomFor(std::size_t(count) * 2);
    e.before.assign(frames().begin() + at * 2, frames().begin() + (at + count) * 2);
    e.after = std::move(with);
    apply(at, count, e.after);
  }
  pushUndo(std::move(e));
}

void WaveData::changeInPlace(int64_t from, int64_t to, const Change& change) {
  Edit e;
  e.at = from;
  e.inPlace = true;
  e.selStartBefore = e.selStartAfter = selStart_;
  e.selEndBefore = e.selEndAfter = selEnd_;
  if (!own_ || frames_.use_count() > 1 || (from == 0 && to == length())) {
    // Written into new frames in one pass from the old ones, which the undo
    // keeps: no copy is made first, and frames others hold stay as they are.
    const Frames& old = frames();
    makeRoom(old.size() * sizeof(int16_t));
    auto next = std::make_shared<Frames>(roomFor(old.size()));
    next->insert(next->end(), old.begin(), old.begin() + from * 2);
    // A block at a time through a buffer the caches hold: the new frames are
    // written once, not zeroed first.
    constexpr int64_t kStep = 16384;
    Frames block(std::size_t(std::min(kStep, to - from)) * 2);
    for (int64_t at = 0; at < to - from; at += kStep) {
      const int64_t count = std::min(kStep, to - from - at);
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
}

void WaveData::swapKept(Edit& e) {
  if (e.whole) {
    std::swap(frames_, e.whole);
    std::swap(own_, e.wholeOwn);
    ++revision_;
    rebuildSummary(0);
    return;
  }
  Frames& frames = own();
  std::swap_ranges(e.before.begin(), e.before.end(), frames.begin() + e.at * 2);
  ++revision_;
  rebuildSummary(e.at, e.at + static_cast<int64_t>(e.before.size() / 2));
}

void WaveData::pushUndo(Edit e) {
  makeRoom(keptBytes(e));
  spare_ = Frames();  // what the edit did not write goes
  selStart_ = e.selStartAfter;
  selEnd_ = e.selEndAfter;
  undo_.push_back(std::move(e));
}

bool WaveData::undo() {
  if (undo_.empty()) return false;
  Edit e = std::move(undo_.back());
  undo_.pop_back();
  if (e.inPlace || e.whole)
    swapKept(e);
  else
    apply(e.at, static_cast<int64_t>(e.after.size() / 2), e.before);
  selStart_ = e.selStartBefore;
  selEnd_ = e.selEndBefore;
  redo_.push_back(std::move(e));
  return true;
}

bool WaveData::redo() {
  if (redo_.empty()) return false;
  Edit e = std::move(redo_.back());
  redo_.pop_back();
  if (e.inPlace || e.whole)
    swapKept(e);
  else
    apply(e.at, static_cast<int64_t>(e.before.size() / 2), e.after);
  selStart_ = e.selStartAfter;
  selEnd_ = e.selEndAfter;
  undo_.push_back(std::move(e));
  return true;
}

bool WaveData::copy() {
  if (!hasSelection()) return false;
  clipboard_.assign(frames().begin() + selStart_ * 2, frames().begin() + selEnd_ * 2);
  return false;  // the sample is unchanged
}

bool WaveData::cut() {
  if (!hasSelection()) return false;
  copy();
  return deleteSelection();
}

bool WaveData::deleteSelection() {
  if (!hasSelection()) return false;
  replace(selStart_, selEnd_ - selStart_, {}, selStart_, selStart_);
  return true;
}

bool WaveData::paste() {
  if (clipboard_.empty()) return false;
  const int64_t pasted = static_cast<int64_t>(clipboard_.size() / 2);
  replace(selStart_, selEnd_ - selStart_, clipboard_, selStart_, selStart_ + pasted);
  return true;
}

bool WaveData::trim() {
  if (!hasSelection() || (selStart_ == 0 && selEnd_ == length())) return false;
  const int64_t start = selStart_, end = selEnd_;
  Frames kept(frames().begin() + start * 2, frames().begin() + end * 2);
  replace(0, length(), std::move(kept), 0, end - start);
  return true;
}

bool WaveData::silence() {
  if (!hasSelection()) return false;
  changeInPlace(selStart_, selEnd_, [](const int16_t*, int16_t* out, int64_t, int64_t, int64_t count) {
    std::fill(out, out + count * 2, int16_t(0));
  });
  return true;
}

bool WaveData::insertSilence() {
  if (empty()) return false;  // nothing loaded: nothing to insert into
  const int64_t count = hasSelection() ? selEnd_ - selStart_ : rate_;
  replace(selStart_, 0, Frames(std::size_t(count) * 2, 0), selStart_, selStart_ + count);
  return true;
}

void WaveData::workRange(int64_t& from, int64_t& to) const {
  from = hasSelection() ? selStart_ : 0;
  to = hasSelection() ? selEnd_ : length();
}

bool WaveData::normalize() {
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
  changeInPlace(from, to, [&scaled](const int16_t* in, int16_t* out, int64_t, int64_t at, int64_t count) {
    const int16_t* of = scaled.data() + 32768;
    for (const int16_t *s = in + at * 2, *end = s + count * 2; s != end; ++s, ++out) *out = of[*s];
  });
  return true;
}

bool WaveData::fadeIn() {
  int64_t from, to;
  workRange(from, to);
  if (to - from < 1) return false;
  changeInPlace(from, to, [](const int16_t* in, int16_t* out, int64_t n, int64_t at, int64_t count) {
    ramp(in, out, n, at, count, 0.0, 1.0);
  });
  return true;
}

bool WaveData::fadeOut() {
  int64_t from, to;
  workRange(from, to);
  if (to - from < 1) return false;
  changeInPlace(from, to, [](const int16_t* in, int16_t* out, int64_t n, int64_t at, int64_t count) {
    ramp(in, out, n, at, count, 1.0, 0.0);
  });
  return true;
}

bool WaveData::reverse() {
  int64_t from, to;
  workRange(from, to);
  if (to - from < 2) return false;
  changeInPlace(from, to, [](const int16_t* in, int16_t* out, int64_t n, int64_t at, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
      out[i * 2] = in[(n - 1 - at - i) * 2];
      out[i * 2 + 1] = in[(n - 1 - at - i) * 2 + 1];
    }
  });
  return true;
}

void WaveData::rebuildSummary(int64_t fromFrame, int64_t toFrame) {
  const int64_t blocks = (length() + kBlock - 1) / kBlock;
  const int64_t first = std::clamp<int64_t>(fromFrame / kBlock, 0, blocks);
  const int64_t last = std::clamp<int64_t>(toFrame / kBlock + 1, first, blocks);
  summary_.resize(static_cast<std::size_t>(blocks));
  const auto peakOf = [](const int16_t* s, int64_t count) {
    int16_t low = 32767, high = -32768;
    for (int64_t i = 0; i < count; ++i) {
      low = std::min(low, s[i]);
      high = std::max(high, s[i]);
    }
    return Peak{low, high};
  };
  for (int64_t b = first; b < last; ++b) {
    const int64_t count = (std::min(length(), (b + 1) * kBlock) - b * kBlock) * 2;
    const int16_t* s = frames().data() + b * kBlock * 2;
    // A whole block's count known here lets the compiler take many samples a step.
    summary_[std::size_t(b)] = count == kBlock * 2 ? peakOf(s, kBlock * 2) : peakOf(s, count);
  }
}

Peak WaveData::peak(int64_t from, int64_t to) const {
  from = std::clamp<int64_t>(from, 0, length());
  to = std::clamp<int64_t>(to, from, length());
  if (from >= to) return {};
  Peak p{32767, -32768};
  auto frame = [&](int64_t f) {
    for (int c = 0; c < 2; ++c) {
      const int16_t s = frames()[std::size_t(f * 2 + c)];
      p.low = std::min(p.low, s);
      p.high = std::max(p.high, s);
    }
  };
  // Loose frames up to the first whole block, whole blocks from the summary, loose frames after.
  const int64_t firstBlock = (from + kBlock - 1) / kBlock, lastBlock = to / kBlock;
  if (firstBlock >= lastBlock) {
    for (int64_t f = from; f < to; ++f) frame(f);
    return p;
  }
  for (int64_t f = from; f < firstBlock * kBlock; ++f) frame(f);
  for (int64_t b = firstBlock; b < lastBlock; ++b) {
    p.low = std::min(p.low, summary_[std::size_t(b)].low);
    p.high = std::max(p.high, summary_[std::size_t(b)].high);
  }
  for (int64_t f = lastBlock * kBlock; f < to; ++f) frame(f);
  return p;
}

}  // namespace plat::waveeditor
