#include "platform/media/PhaseResampler.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <thread>
#include <type_traits>
#include <utility>

namespace plat::media {

namespace {

// Input frames taken in at a time: a copy's whole block, so that the frames
// it makes are shared out among the helpers at once, not in two rounds that
// each wait for the last share.
constexpr int64_t kPiece = 8192;
// Frames made at a time by convert() and help(), at least: a couple of
// microseconds' work, so the helpers end a round close together.
constexpr int64_t kShareFrames = 256;
// Beyond these the table, or the clicks that fill it, grow too large.
constexpr int64_t kMostPhases = 4096;
constexpr int64_t kMostClickFrames = int64_t(1) << 22;
// Further than the kernel reaches either side at the rate kept (in frames).
constexpr double kReachAtOne = 160.0;
// A row's floats are a multiple of two vectors of sixteen; each machine
// works them in the widest registers it has.
constexpr int64_t kLanes = 16;
constexpr int64_t kRowStep = 2 * kLanes;

// 16-bit samples as floats, as the converter takes them: exactly, a power of
// two apart; sixteen at a time.
void toFloats(const int16_t* in, std::size_t count, float* out) {
  using Shorts = int16_t __attribute__((vector_size(kLanes * sizeof(int16_t))));
  using Floats = float __attribute__((vector_size(kLanes * sizeof(float))));
  std::size_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    Shorts s;
    std::memcpy(&s, in + i, sizeof s);
    const Floats f = __builtin_convertvector(s, Floats) * (1.0f / 32768.0f);
    std::memcpy(out + i, &f, sizeof f);
  }
  for (; i < count; ++i) out[i] = static_cast<float>(in[i]) * (1.0f / 32768.0f);
}

// Where the next frame is made: the first input frame its row reaches (as
// an index of the held floats) and its phase.
struct Place {
  int64_t at = 0;
  int64_t phase = 0;
};

// A sample made, to 16 bits as the converter takes it there.
inline int16_t toShort(float v) {
  const float scaled = v * 32768.0f;
  if (scaled >= 32767.0f) return 32767;
  if (scaled <= -32768.0f) return -32768;
  return static_cast<int16_t>(static_cast<int32_t>(std::rint(scaled)));
}

using Lanes = float __attribute__((vector_size(kLanes * sizeof(float))));
using Eight = float __attribute__((vector_size(8 * sizeof(float))));

// Lane i of a frame's sums holds channel i % channels: halves are added until
// a lane a channel is left.
[[gnu::always_inline]] inline void putFrame(const Lanes& sums, int32_t channels, int16_t* made) {
  using Half = float __attribute__((vector_size(kLanes / 2 * sizeof(float))));
  using Quarter = float __attribute__((vector_size(kLanes / 4 * sizeof(float))));
  using Pair = float __attribute__((vector_size(2 * sizeof(float))));
  const Half h = __builtin_shufflevector(sums, sums, 0, 1, 2, 3, 4, 5, 6, 7) +
                 __builtin_shufflevector(sums, sums, 8, 9, 10, 11, 12, 13, 14, 15);
  const Quarter q = __builtin_shufflevector(h, h, 0, 1, 2, 3) + __builtin_shufflevector(h, h, 4, 5, 6, 7);
  const Pair p = __builtin_shufflevector(q, q, 0, 1) + __builtin_shufflevector(q, q, 2, 3);
  if (channels == 2) {
    made[0] = toShort(p[0]);
    made[1] = toShort(p[1]);
  } else {
    made[0] = toShort(p[0] + p[1]);
  }
}

// A row's lanes `i` to `i + kRowStep`: each frame's weight is kept once and
// laid beside itself for two channels, so a lane meets its own channel's sample.
template <int kChannels>
[[gnu::always_inline]] inline void rowLanes(const float* weights, int64_t i, Lanes& r0, Lanes& r1) {
  if constexpr (kChannels == 2) {
    Eight w0, w1;
    std::memcpy(&w0, weights + i / 2, sizeof w0);
    std::memcpy(&w1, weights + i / 2 + 8, sizeof w1);
    r0 = __builtin_shufflevector(w0, w0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
    r1 = __builtin_shufflevector(w1, w1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
  } else {
    std::memcpy(&r0, weights + i, sizeof r0);
    std::memcpy(&r1, weights + i + kLanes, sizeof r1);
  }
}

// Sums `kSame` frames of one phase: the row's weights at `row`, the held
// frames under each from `x` on, `apart` floats from one frame's to the next's.
template <int kSame, int kChannels>
[[gnu::always_inline]] inline void sumRow(const float* row, int64_t rowFloats, const float* x, int64_t apart,
                                          Lanes (&sums)[kSame]) {
  Lanes a[kSame] = {}, b[kSame] = {};
  for (int64_t i = 0; i < rowFloats; i += kRowStep) {
    Lanes r0, r1;
    rowLanes<kChannels>(row, i, r0, r1);
#pragma GCC unroll 8
    for (int j = 0; j < kSame; ++j) {
      Lanes x0, x1;
      std::memcpy(&x0, x + j * apart + i, sizeof x0);
      std::memcpy(&x1, x + j * apart + i + kLanes, sizeof x1);
      a[j] += r0 * x0;
      b[j] += r1 * x1;
    }
  }
#pragma GCC unroll 8
  for (int j = 0; j < kSame; ++j) sums[j] = a[j] + b[j];
}

// The same in halves of eight lanes, each lane summed as there, for
// machines whose widest registers hold eight: there a sixteen-lane sum, and
// a sixteen-lane shuffle of the weights, go through memory a lane at a
// time, several times slower.
template <int kSame, int kChannels>
[[gnu::always_inline]] inline void sumRowInHalves(const float* row, int64_t rowFloats, const float* x, int64_t apart,
                                                  Lanes (&sums)[kSame]) {
  Eight a[kSame][2] = {}, b[kSame][2] = {};
  for (int64_t i = 0; i < rowFloats; i += kRowStep) {
    Eight r[4];
    if constexpr (kChannels == 2) {
      Eight w0, w1;
      std::memcpy(&w0, row + i / 2, sizeof w0);
      std::memcpy(&w1, row + i / 2 + 8, sizeof w1);
      r[0] = __builtin_shufflevector(w0, w0, 0, 0, 1, 1, 2, 2, 3, 3);
      r[1] = __builtin_shufflevector(w0, w0, 4, 4, 5, 5, 6, 6, 7, 7);
      r[2] = __builtin_shufflevector(w1, w1, 0, 0, 1, 1, 2, 2, 3, 3);
      r[3] = __builtin_shufflevector(w1, w1, 4, 4, 5, 5, 6, 6, 7, 7);
    } else {
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) std::memcpy(&r[k], row + i + 8 * k, sizeof r[k]);
    }
#pragma GCC unroll 8
    for (int j = 0; j < kSame; ++j) {
      Eight v[4];
#pragma GCC unroll 4
      for (int k = 0; k < 4; ++k) std::memcpy(&v[k], x + j * apart + i + 8 * k, sizeof v[k]);
      a[j][0] += r[0] * v[0];
      a[j][1] += r[1] * v[1];
      b[j][0] += r[2] * v[2];
      b[j][1] += r[3] * v[3];
    }
  }
#pragma GCC unroll 8
  for (int j = 0; j < kSame; ++j) {
    const Eight s[2] = {a[j][0] + b[j][0], a[j][1] + b[j][1]};
    std::memcpy(&sums[j], &s, sizeof s);
  }
}

// Four frames' sums folded side by side, each lane added as putFrame adds
// it: lanes 2j and 2j + 1 of `p` are frame j's last two.
[[gnu::always_inline]] inline void foldFour(const Lanes (&s)[4], Eight& p) {
  const Lanes h01 = __builtin_shufflevector(s[0], s[1], 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23) +
                    __builtin_shufflevector(s[0], s[1], 8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31);
  const Lanes h23 = __builtin_shufflevector(s[2], s[3], 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23) +
                    __builtin_shufflevector(s[2], s[3], 8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31);
  const Lanes q = __builtin_shufflevector(h01, h23, 0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27) +
                  __builtin_shufflevector(h01, h23, 4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23, 28, 29, 30, 31);
  p = __builtin_shufflevector(q, q, 0, 1, 4, 5, 8, 9, 12, 13) +
      __builtin_shufflevector(q, q, 2, 3, 6, 7, 10, 11, 14, 15);
}

// Eight frames' sums folded so: lanes 2j and 2j + 1 of `p` are frame j's last two.
[[gnu::always_inline]] inline void foldEight(const Lanes (&s)[8], Lanes& p) {
  Lanes h[4], q[2];
#pragma GCC unroll 4
  for (int j = 0; j < 4; ++j)
    h[j] =
        __builtin_shufflevector(s[2 * j], s[2 * j + 1], 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23) +
        __builtin_shufflevector(s[2 * j], s[2 * j + 1], 8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31);
#pragma GCC unroll 2
  for (int j = 0; j < 2; ++j)
    q[j] = __builtin_shufflevector(h[2 * j], h[2 * j + 1], 0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27) +
           __builtin_shufflevector(h[2 * j], h[2 * j + 1], 4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23, 28, 29, 30, 31);
  p = __builtin_shufflevector(q[0], q[1], 0, 1, 4, 5, 8, 9, 12, 13, 16, 17, 20, 21, 24, 25, 28, 29) +
      __builtin_shufflevector(q[0], q[1], 2, 3, 6, 7, 10, 11, 14, 15, 18, 19, 22, 23, 26, 27, 30, 31);
}

// toShort of each lane: below 2^22 adding and taking away 1.5 * 2^23 rounds
// to the nearest whole number as rint does.
template <class Floats>
[[gnu::always_inline]] inline void toShorts(Floats& v) {
  v *= 32768.0f;
  v = v > 32767.0f ? 32767.0f : v;
  v = v < -32768.0f ? -32768.0f : v;
  v = (v + 12582912.0f) - 12582912.0f;
}

// `kCount` lanes of T, for a count a template gives.
template <class T, int kCount>
struct Vector {
  typedef T type __attribute__((vector_size(kCount * sizeof(T))));
};

// Lanes 2j and 2j + 1 of `v`, added.
template <class Half, class Floats, std::size_t... kJ>
[[gnu::always_inline]] inline void addPairs(const Floats& v, Half& sums, std::index_sequence<kJ...>) {
  sums = __builtin_shufflevector(v, v, (2 * kJ)...) + __builtin_shufflevector(v, v, (2 * kJ + 1)...);
}

// Puts the frames folded into `folded` (lanes 2j and 2j + 1 frame j's last
// two), `apart` samples from one frame's place to the next's. Taken by
// reference: a vector wider than the baseline's registers passed by value
// has no one calling convention between the targets this file builds for.
template <int kFrames, class Floats>
[[gnu::always_inline]] inline void putFolded(const Floats& folded, int32_t channels, int16_t* made, int64_t apart) {
  Floats p = folded;
  if (channels == 2) {
    // Converted side by side, each frame's pair put in one store.
    toShorts(p);
    using Ints = typename Vector<int32_t, 2 * kFrames>::type;
    using Shorts = typename Vector<int16_t, 2 * kFrames>::type;
    const Shorts pairs = __builtin_convertvector(__builtin_convertvector(p, Ints), Shorts);
#pragma GCC unroll 8
    for (int j = 0; j < kFrames; ++j) std::memcpy(made + j * apart, reinterpret_cast<const char*>(&pairs) + 4 * j, 4);
  } else {
    using Half = typename Vector<float, kFrames>::type;
    Half mono;
    addPairs(p, mono, std::make_index_sequence<kFrames>());
    toShorts(mono);
#pragma GCC unroll 8
    for (int j = 0; j < kFrames; ++j) made[j * apart] = static_cast<int16_t>(mono[j]);
  }
}

// Puts `kSame` frames' sums, `apart` samples from one frame's place to the next's.
template <int kSame>
[[gnu::always_inline]] inline void putFrames(const Lanes (&sums)[kSame], int32_t channels, int16_t* made,
                                             int64_t apart) {
  if constexpr (kSame == 4) {
    Eight p;
    foldFour(sums, p);
    putFolded<4>(p, channels, made, apart);
  } else if constexpr (kSame == 8) {
    Lanes p;
    foldEight(sums, p);
    putFolded<8>(p, channels, made, apart);
  } else {
#pragma GCC unroll 8
    for (int j = 0; j < kSame; ++j) putFrame(sums[j], channels, made + j * apart);
  }
}

// Makes `frames` frames into `made` from `place` on, each with the
// `kSame - 1` frames of its phase after it (`up` frames later each).
template <int kSame, int kChannels, bool kInHalves>
[[gnu::always_inline]] inline Place walkPhases(const float* table, int64_t rowFloats, const float* held, int64_t up,
                                               int64_t down, Place place, int64_t frames, int16_t* made) {
  constexpr int32_t channels = kChannels;
  const int64_t step = (down / up) * channels, carry = down % up, apart = down * channels;
  int64_t at = place.at, phase = place.phase;
  for (int64_t k = 0; k < frames; ++k) {
    Lanes sums[kSame];
    if constexpr (kInHalves)
      sumRowInHalves<kSame, kChannels>(table + phase * (rowFloats / channels), rowFloats, held + at, apart, sums);
    else
      sumRow<kSame, kChannels>(table + phase * (rowFloats / channels), rowFloats, held + at, apart, sums);
    putFrames<kSame>(sums, channels, made + k * channels, up * channels);
    at += step;
    phase += carry;
    if (phase >= up) {
      phase -= up;
      at += channels;
    }
  }
  return {at, phase};
}

// Makes `count` frames into `made`, each the products of its phase's row and
// the held frames under it, summed per channel; moves `place` on past them.
// A phase comes again every `up` frames, `down` input frames on: `kSame`
// frames of a phase are summed together, so its row is read once for them
// (the table is larger than the nearest cache) and their additions do not
// wait on each other. Each frame is summed in the same order as alone, so
// every sample is the same.
template <int kSame, int kChannels, bool kInHalves>
[[gnu::always_inline]] inline void makeFramesBy(const float* table, int64_t rowFloats, const float* held, int64_t up,
                                                int64_t down, Place& place, int64_t count, int16_t* made) {
  // Whole rounds of the phases, `kSame` at a time: a round ends where it began, `down` input frames on.
  for (; count >= kSame * up; count -= kSame * up, made += kSame * up * kChannels) {
    walkPhases<kSame, kChannels, kInHalves>(table, rowFloats, held, up, down, place, up, made);
    place.at += kSame * down * kChannels;
  }
  // The rest in rounds of fewer frames at a time, then one by one.
  if constexpr (kSame > 1)
    makeFramesBy<kSame / 2, kChannels, kInHalves>(table, rowFloats, held, up, down, place, count, made);
  else if (count > 0)
    place = walkPhases<1, kChannels, kInHalves>(table, rowFloats, held, up, down, place, count, made);
}

// Each number of channels has its own walk: the rows' weights are laid out
// for it as they are read.
template <int kSame, bool kInHalves = false>
[[gnu::always_inline]] inline void makeFramesOf(const float* table, int64_t rowFloats, const float* held,
                                                int32_t channels, int64_t up, int64_t down, Place& place, int64_t count,
                                                int16_t* made) {
  if (channels == 2)
    makeFramesBy<kSame, 2, kInHalves>(table, rowFloats, held, up, down, place, count, made);
  else
    makeFramesBy<kSame, 1, kInHalves>(table, rowFloats, held, up, down, place, count, made);
}

// The machine's widest registers take more frames side by side.
__attribute__((target("avx512f"))) void makeFramesAvx512(const float* table, int64_t rowFloats, const float* held,
                                                         int32_t channels, int64_t up, int64_t down, Place& place,
                                                         int64_t count, int16_t* made) {
  makeFramesOf<8>(table, rowFloats, held, channels, up, down, place, count, made);
}

// Eight lanes wide: each sum is kept as two halves, in registers.
__attribute__((target("avx2,fma"))) void makeFramesAvx2(const float* table, int64_t rowFloats, const float* held,
                                                        int32_t channels, int64_t up, int64_t down, Place& place,
                                                        int64_t count, int16_t* made) {
  makeFramesOf<2, true>(table, rowFloats, held, channels, up, down, place, count, made);
}

void makeFramesPlain(const float* table, int64_t rowFloats, const float* held, int32_t channels, int64_t up,
                     int64_t down, Place& place, int64_t count, int16_t* made) {
  makeFramesOf<1>(table, rowFloats, held, channels, up, down, place, count, made);
}

using MakeFrames = void (*)(const float*, int64_t, const float*, int32_t, int64_t, int64_t, Place&, int64_t, int16_t*);

MakeFrames makeFrames() {
  static const MakeFrames chosen = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return &makeFramesAvx512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return &makeFramesAvx2;
    return &makeFramesPlain;
  }();
  return chosen;
}

// The converter's answer, one channel, to `length` frames of silence with a
// click at full scale where `click(frame)` says: `take(k, value)` is told
// each frame made, in order. The sound is made and answered a piece at a
// time, so only the converter's own state is held; `src` is reset first and
// answers as a new one would.
template <class Click, class Take>
bool answerClicks(SRC_STATE* src, double ratio, int64_t length, Click click, Take take) {
  if (src_reset(src) != 0) return false;
  constexpr long kFrames = 512;
  float in[kFrames], out[kFrames];
  int64_t made = 0;
  for (int64_t fed = 0;; fed += kFrames) {
    const auto n = static_cast<long>(std::min<int64_t>(kFrames, length - fed));
    for (long i = 0; i < n; ++i) in[i] = click(fed + i) ? 1.0f : 0.0f;
    const bool last = fed + n >= length;
    for (long used = 0;;) {
      SRC_DATA data{};
      // Never past the piece: the converter would take that for its output.
      data.data_in = in + std::min<long>(used, n - 1);
      data.input_frames = n - used;
      data.data_out = out;
      data.output_frames = kFrames;
      data.src_ratio = ratio;
      data.end_of_input = last ? 1 : 0;
      if (src_process(src, &data) != 0) return false;
      used += data.input_frames_used;
      for (long j = 0; j < data.output_frames_gen; ++j) take(made++, out[j]);
      // Done when the piece is taken in and nothing more comes out of it.
      if (used >= n && data.output_frames_gen == 0) break;
    }
    if (last) return true;
  }
}

}  // namespace

bool PhaseResampler::open(int32_t fromRate, int32_t toRate, int32_t channels) {
  if (fromRate <= 0 || toRate <= 0 || channels < 1 || channels > 2 || !table_.empty()) return false;
  const int64_t common = std::gcd(int64_t(fromRate), int64_t(toRate));
  up_ = toRate / common;
  down_ = fromRate / common;
  channels_ = channels;
  if (up_ > kMostPhases || down_ > kMostPhases || !learnKernel(fromRate, toRate)) {
    table_.clear();
    return false;
  }
  // Before the first frame the converter hears silence.
  heldFrom_ = first_;
  held_.assign(static_cast<std::size_t>(-first_ * channels_), 0.0f);
  // Room for a piece and the reach of a row before it, taken now, on the
  // caller's thread: the converting thread's own heap would hold it apart.
  held_.reserve(static_cast<std::size_t>((kPiece + rowFloats_ / channels_ - first_ + 2) * channels_));
  return true;
}

// A click (a single frame at full scale) comes out as the kernel itself,
// each frame made from it the kernel's value for that frame's phase at the
// click's distance. Clicks far enough apart that their answers never meet,
// and at every distance from a multiple of `down_` input frames (where the
// phases repeat), give each phase's row whole. One converter answers both
// sounds of clicks, a piece at a time, its rows taken as they come: beside
// the table, learning holds no more than the converter's state.
bool PhaseResampler::learnKernel(int32_t fromRate, int32_t toRate) {
  int error = 0;
  const std::unique_ptr<SRC_STATE, SRC_STATE* (*)(SRC_STATE*)> src(src_new(SRC_SINC_MEDIUM_QUALITY, 1, &error),
                                                                   &src_delete);
  if (src == nullptr) return false;
  const double ratio = double(toRate) / double(fromRate);
  // The kernel's reach, from the answer to one click.
  const auto reach = static_cast<int64_t>(std::ceil(kReachAtOne / std::min(ratio, 1.0)));
  int64_t lowest = INT64_MAX, highest = INT64_MIN, firstHeard = -1, lastHeard = -1, made = 0;
  const bool answered = answerClicks(
      src.get(), ratio, 2 * reach + 1, [reach](int64_t frame) { return frame == reach; },
      [&](int64_t k, float value) {
        made = k + 1;
        if (value == 0.0f) return;
        if (firstHeard < 0) firstHeard = k;
        lastHeard = k;
        lowest = std::min(lowest, reach - baseOf(k));
        highest = std::max(highest, reach - baseOf(k));
      });
  // A kernel reaching the ends of the probe may reach further.
  if (!answered || made == 0 || firstHeard == 0 || lastHeard + 1 == made || lowest > highest) return false;
  // A frame more either side: other phases reach a little further.
  first_ = lowest - 1;
  const int64_t width = highest + 1 - first_ + 1;
  rowFloats_ = (width * channels_ + kRowStep - 1) / kRowStep * kRowStep;
  int64_t spacing = width + 1;
  while (std::gcd(spacing, down_) != 1) ++spacing;
  const int64_t start = width + spacing;
  const int64_t length = start + down_ * spacing + width + down_ / up_ + 2;
  if (length > kMostClickFrames) return false;
  // A row holds each of its frames' weights once, whatever the channels.
  const int64_t rowWeights = rowFloats_ / channels_;
  table_.assign(static_cast<std::size_t>(up_ * rowWeights), 0.0f);
  std::vector<bool> filled(static_cast<std::size_t>(up_ * width), false);
  int64_t count = 0;
  made = 0;
  const auto isClick = [&](int64_t frame) {
    return frame >= start && (frame - start) % spacing == 0 && (frame - start) / spacing < down_;
  };
  // A frame's row takes in the click within first_ <= click - base <= first_ + width - 1, if any.
  const auto takeFrame = [&](int64_t k, float value) {
    made = k + 1;
    const int64_t from = baseOf(k) + first_;
    const int64_t i = from <= start ? 0 : (from - start + spacing - 1) / spacing;
    const int64_t at = start + i * spacing - from, phase = k * down_ % up_;
    if (i >= down_ || at >= width) return;
    const auto slot = static_cast<std::size_t>(phase * width + at);
    if (filled[slot]) return;
    filled[slot] = true;
    ++count;
    table_[static_cast<std::size_t>(phase * rowWeights + at)] = value;
  };
  if (!answerClicks(src.get(), ratio, length, isClick, takeFrame)) return false;
  // Every frame that reaches the last click is made.
  const int64_t lastReached = ((start + (down_ - 1) * spacing - first_ + 1) * up_ - 1) / down_;
  return made > lastReached && count == up_ * width;
}

bool PhaseResampler::convert(const int16_t* in, int64_t frames, bool last, std::vector<int16_t>& out) {
  return convertIn(in, frames, last, out);
}

bool PhaseResampler::convert(const float* in, int64_t frames, bool last, std::vector<int16_t>& out) {
  return convertIn(in, frames, last, out);
}

template <class Sample>
bool PhaseResampler::convertIn(const Sample* in, int64_t frames, bool last, std::vector<int16_t>& out) {
  if (table_.empty() || frames < 0 || ended_) return false;
  // A piece at a time: only a piece and a row's reach are held as floats.
  for (int64_t at = 0; at + kPiece < frames; at += kPiece) takeIn(in + at * channels_, kPiece, false, out);
  const int64_t rest = frames - std::max<int64_t>(0, (frames - 1) / kPiece) * kPiece;
  takeIn(in + (frames - rest) * channels_, rest, last, out);
  return true;
}

template <class Sample>
void PhaseResampler::takeIn(const Sample* in, int64_t frames, bool last, std::vector<int16_t>& out) {
  const std::size_t at = held_.size(), samples = static_cast<std::size_t>(frames * channels_);
  held_.resize(at + samples);
  // As the converter takes them: exactly, a power of two apart.
  if constexpr (std::is_same_v<Sample, float>)
    std::copy_n(in, samples, held_.begin() + static_cast<std::ptrdiff_t>(at));
  else
    toFloats(in, samples, held_.data() + at);
  received_ += frames;
  const int64_t rowFrames = rowFloats_ / channels_;
  if (last) {
    // The converter makes a frame while the next would start before the
    // end (one channel: or at it), the input followed by silence; it counts
    // the whole frames before a place in samples but its part of a frame as
    // it is, so with two channels it makes a frame or so more.
    int64_t end = received_ * up_ / down_;
    const auto within = [this](int64_t k) {
      const int64_t base = k * down_ / up_;
      const int64_t next = channels_ * up_ * base + (k * down_ - base * up_) + down_, all = channels_ * up_ * received_;
      return channels_ == 1 ? next <= all : next < all;
    };
    while (within(end)) ++end;
    if (end > 0) {
      const int64_t reached = (end - 1) * down_ / up_ + first_ + rowFrames;
      held_.resize(std::max(held_.size(), static_cast<std::size_t>((reached - heldFrom_) * channels_)), 0.0f);
    }
    makeUpTo(end, out);
    ended_ = true;
  } else {
    // A frame is made once every frame its row reaches is in.
    const int64_t lastBase = received_ - first_ - rowFrames;
    if (lastBase >= 0) makeUpTo(lastBase * up_ / down_ + 1, out);
  }
  // What no frame to come reaches goes.
  const int64_t drop = std::clamp<int64_t>(baseOf(next_) + first_ - heldFrom_, 0, int64_t(held_.size()) / channels_);
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(drop * channels_));
  heldFrom_ += drop;
}

void PhaseResampler::makeUpTo(int64_t end, std::vector<int16_t>& out) {
  if (next_ >= end) return;
  const std::size_t before = out.size();
  out.resize(before + static_cast<std::size_t>((end - next_) * channels_));
  // Shares of whole rounds of eight frames a phase, as the widest walk takes them.
  const int64_t round = 8 * up_;
  shareFrames_ = (kShareFrames + round - 1) / round * round;
  shareFrom_ = next_;
  shareTo_ = end;
  shareOut_ = out.data() + before;
  shares_ = (end - next_ + shareFrames_ - 1) / shareFrames_;
  nextShare_.store(0);
  open_.store(true);
  for (int64_t share = nextShare_.fetch_add(1); share < shares_; share = nextShare_.fetch_add(1)) makeShare(share);
  open_.store(false);
  // The held frames change once no helper reads them any more: at most a
  // share's work away, a few microseconds, less than a yield may take.
  for (int spin = 1; helping_.load() != 0; ++spin)
    if (spin % 64 != 0)
      __builtin_ia32_pause();
    else
      std::this_thread::yield();
  next_ = end;
}

void PhaseResampler::makeShare(int64_t share) {
  const int64_t from = shareFrom_ + share * shareFrames_, to = std::min(shareTo_, from + shareFrames_);
  // A frame's row starts at its base frame plus `first_`; its frames, and
  // those the rows after it reach, are held.
  Place place{(baseOf(from) + first_ - heldFrom_) * channels_, from * down_ % up_};
  makeFrames()(table_.data(), rowFloats_, held_.data(), channels_, up_, down_, place, to - from,
               shareOut_ + (from - shareFrom_) * channels_);
}

bool PhaseResampler::help() {
  // A first look that writes nothing: threads that look again and again
  // while there is no share would otherwise take the counters' line from
  // the threads at work.
  if (!open_.load() || nextShare_.load() >= shares_) return false;
  // Counted before it looks, so convert() never changes what a helper reads.
  helping_.fetch_add(1);
  bool made = false;
  if (open_.load()) {
    if (const int64_t share = nextShare_.fetch_add(1); share < shares_) {
      makeShare(share);
      made = true;
    }
  }
  helping_.fetch_sub(1);
  return made;
}

}  // namespace plat::media
