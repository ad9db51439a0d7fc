// The tool library's sample functions: a library sample out of its block
// file, and a wave re-pitched.
#include <algorithm>
#include <cmath>

#include "platform/media/WaveFile.h"
#include "platform/toollib/ToolLib.h"

namespace plat::toollib {
namespace {

constexpr int32_t kRate = 44100;

// Frames [start, start + length) of the block, cut to what it holds.
void appendStretch(const plat::media::Pcm16& block, int64_t start, int64_t length, std::vector<int16_t>& out,
                   int64_t outFrames) {
  start = std::clamp<int64_t>(start, 0, block.frames());
  const int64_t end = std::clamp<int64_t>(start + std::max<int64_t>(length, 0), start, block.frames());
  const int64_t room = outFrames - static_cast<int64_t>(out.size()) / 2;
  const int64_t take = std::min(end - start, room);
  if (take <= 0) return;
  out.insert(out.end(), block.samples.begin() + start * 2, block.samples.begin() + (start + take) * 2);
}

}  // namespace

int32_t ADecompress(const std::string& blockFile, int32_t blockStart, int32_t blockLength, int32_t loopStart,
                    int32_t loopLength, int32_t outputLength, const std::string& target) {
  plat::media::Pcm16 block;
  if (!plat::media::readWaveFile(blockFile, block) || block.channels != 2 || block.rate != kRate) return 0;
  const int64_t outFrames = outputLength > 0 ? outputLength / 2 : std::max<int64_t>(blockLength, 0);
  plat::media::Pcm16 out;
  out.rate = kRate;
  out.channels = 2;
  out.samples.reserve(static_cast<std::size_t>(outFrames) * 2);
  appendStretch(block, blockStart, blockLength, out.samples, outFrames);
  // A loop part that holds nothing would never fill the rest.
  while (loopLength > 0 && out.frames() < outFrames) {
    const int64_t before = out.frames();
    appendStretch(block, loopStart, loopLength, out.samples, outFrames);
    if (out.frames() == before) break;
  }
  out.samples.resize(static_cast<std::size_t>(outFrames) * 2, 0);
  return plat::media::writeWaveFile(target, out) ? 1 : 0;
}

int32_t APitchWaveFile(const std::string& source, const std::string& target, float factor) {
  if (!(factor > 0.0f) || !std::isfinite(factor)) return 0;
  plat::media::Pcm16 pcm;
  if (!plat::media::readWaveFile(source, pcm)) return 0;
  // Played faster: as if recorded at a higher rate, brought back to 44.1 kHz.
  const double asRecorded = double(pcm.rate) * double(factor);
  if (asRecorded < 1.0 || asRecorded > 1e7) return 0;
  pcm.rate = static_cast<int32_t>(std::lround(asRecorded));
  if (!plat::media::resample(pcm, kRate)) return 0;
  return plat::media::writeWaveFile(target, pcm) ? 1 : 0;
}

}  // namespace plat::toollib
