/*
 * Reduces interleaved stereo samples to one low and high pair per block and answers for a range by
 * merging those pairs. Blocks grow through append or are recomputed by rebuild from the whole
 * sound; both set frames_, which peak clamps to and append continues from.
 */
#include "platform/files/FramePeaks.h"

#include <algorithm>

namespace plat::files {

namespace {

// Starts inverted, so the first sample sets both bounds and a count of zero gives a pair that
// widen ignores.
Peak peakOf(const int16_t* s, int64_t samples) {
  int16_t low = 32767, high = -32768;
  for (int64_t i = 0; i < samples; ++i) {
    low = std::min(low, s[i]);
    high = std::max(high, s[i]);
  }
  return Peak{low, high};
}

// A whole block's count known here lets the compiler take many samples a step.
Peak blockPeak(const int16_t* s, int64_t frames) {
  return frames == FramePeaks::kBlock ? peakOf(s, FramePeaks::kBlock * 2) : peakOf(s, frames * 2);
}

void widen(Peak& p, const Peak& by) {
  p.low = std::min(p.low, by.low);
  p.high = std::max(p.high, by.high);
}

}  // namespace

void FramePeaks::clear() {
  blocks_.clear();
  frames_ = 0;
}

void FramePeaks::append(const int16_t* frames, int64_t count) {
  while (count > 0) {
    const int64_t inBlock = frames_ % kBlock;
    // With 200 frames held, 300 more first put 56 into the open block, then 244 start a new one.
    const int64_t n = std::min(count, kBlock - inBlock);
    const Peak p = blockPeak(frames, n);
    if (inBlock == 0)
      blocks_.push_back(p);
    else
      widen(blocks_.back(), p);
    frames += n * 2;
    count -= n;
    frames_ += n;
  }
}

void FramePeaks::rebuild(const int16_t* all, int64_t length, int64_t from, int64_t to) {
  frames_ = length;
  const int64_t blocks = (length + kBlock - 1) / kBlock;
  const int64_t first = std::clamp<int64_t>(from / kBlock, 0, blocks);
  const int64_t last = std::clamp<int64_t>(to / kBlock + 1, first, blocks);
  // Blocks added here start as 0 and 0, so for a longer sound the range must reach over its new
  // frames.
  blocks_.resize(static_cast<std::size_t>(blocks));
  for (int64_t b = first; b < last; ++b)
    blocks_[std::size_t(b)] = blockPeak(all + b * kBlock * 2, std::min(length, (b + 1) * kBlock) - b * kBlock);
}

Peak FramePeaks::peak(int64_t from, int64_t to, const LooseFrames& loose) const {
  from = std::clamp<int64_t>(from, 0, frames_);
  to = std::clamp<int64_t>(to, from, frames_);
  if (from >= to) return {};
  Peak p{32767, -32768};
  const auto looseOnes = [&](int64_t first, int64_t end) {
    int16_t frames[kBlock * 2];
    for (int64_t at = first; at < end; at += kBlock) {
      const int64_t n = std::min(kBlock, end - at);
      if (loose(at, n, frames)) widen(p, peakOf(frames, n * 2));
    }
  };
  // Loose frames up to the first whole block, whole blocks, loose frames after.
  const int64_t firstBlock = (from + kBlock - 1) / kBlock, lastBlock = to / kBlock;
  // Frames 10 to 20 give first block 1 and last block 0; without this branch the loose reads would
  // be 10 to 256 and 0 to 20.
  if (firstBlock >= lastBlock) {
    looseOnes(from, to);
    return p;
  }
  looseOnes(from, firstBlock * kBlock);
  for (int64_t b = firstBlock; b < lastBlock; ++b) widen(p, blocks_[std::size_t(b)]);
  looseOnes(lastBlock * kBlock, to);
  return p;
}

}  // namespace plat::files
