#pragma once
// How far the sound readers believe a file's own numbers. A header may claim
// any length and any channel count, so what is held grows only with the frames
// the file really gives, read in blocks, and never past the longest sound the
// program keeps in memory. A float file may hold any value, so every reader
// keeps its samples within full scale and a damaged one silent.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/files/LargePages.h"

namespace plat::files {

// The longest sound held in memory: an hour at 44100 Hz (635 MB as 16-bit
// stereo frames, which the engine and the wave editor share for a file in the
// program's own form).
inline constexpr int64_t kMostSoundFrames = int64_t(44100) * 60 * 60;

// Frames of a sound at `rate` that stay within that limit both as they are and
// once brought to 44100 Hz.
constexpr int64_t mostSoundFramesAt(int32_t rate) {
  return rate <= 0 || rate >= 44100 ? kMostSoundFrames : kMostSoundFrames * rate / 44100;
}

struct FrameSource {
  int channels = 0;       // in the file
  int kept = 0;           // channels kept of each frame; the last one repeats (mono made stereo)
  int64_t claimed = 0;    // frames the header claims
  int64_t most = 0;       // frames read at most
  int64_t fileBytes = 0;  // the file's real size: at least one byte a sample in any format held here
};

// A sample read from a file as the program holds it: what is no number (NaN,
// an infinity: a damaged file) is silence, and the rest is held to full scale.
inline float heldSample(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
inline int16_t heldSample16(float v) {
  return static_cast<int16_t>(std::clamp(std::lrint(heldSample(v) * 32768.0f), -32768L, 32767L));
}

// A `read(buffer, frames)` for readFrames of a file's samples as floats
// (-1..1, as libsndfile gives any coding), giving held samples: floats, or
// 16-bit samples scaled from them.
template <class Sample, class ReadFloats>
auto heldSamples(int channels, ReadFloats readFloats) {
  static_assert(std::is_same_v<Sample, float> || std::is_same_v<Sample, int16_t>);
  return [channels, readFloats, floats = std::vector<float>()](Sample* out, int64_t frames) mutable -> int64_t {
    float* in = nullptr;
    if constexpr (std::is_same_v<Sample, float>) {
      in = out;
    } else {
      floats.resize(static_cast<std::size_t>(std::max<int64_t>(0, frames) * channels));
      in = floats.data();
    }
    const int64_t got = readFloats(in, frames);
    const int64_t samples = std::clamp<int64_t>(got, 0, frames) * channels;
    for (int64_t i = 0; i < samples; ++i) {
      if constexpr (std::is_same_v<Sample, float>)
        out[i] = heldSample(in[i]);
      else
        out[i] = heldSample16(in[i]);
    }
    return got;
  };
}

// Reads up to `most` frames through `read(buffer, frames)`, which answers the
// frames it got, and keeps `kept` channels of each, interleaved. The frames'
// memory is faulted in ahead of the read on a thread of its own (RoomAhead);
// while the next block's room is not yet there, `pause()` is asked every few
// milliseconds (a reader on the interface's thread passes the loop's
// messages there) and stops the read by answering false.
template <class Sample, class Read, class Pause>
std::vector<Sample> readFrames(const FrameSource& src, Read read, Pause pause) {
  std::vector<Sample> out;
  if (src.channels <= 0 || src.kept <= 0) return out;
  // About 64 K samples a block, however many channels a header claims.
  const int64_t kBlock = std::max<int64_t>(1, 65536 / src.channels);
  const int64_t expected = std::min({src.claimed, src.most, src.fileBytes / src.channels});
  if (expected > 0) {
    out.reserve(static_cast<std::size_t>(expected * src.kept));
    preferLargePages(out.data(), out.capacity() * sizeof(Sample));
  }
  RoomAhead room(out.data(), out.capacity() * sizeof(Sample));
  std::vector<Sample> block(static_cast<std::size_t>(kBlock * src.channels));
  for (int64_t done = 0; done < src.most;) {
    const int64_t asked = std::min(kBlock, src.most - done);
    const std::size_t needed = (out.size() + static_cast<std::size_t>(asked * src.kept)) * sizeof(Sample);
    while (!room.ready(needed, std::chrono::milliseconds(5)))
      if (!pause()) return out;
    const int64_t got = std::min<int64_t>(read(block.data(), asked), kBlock);
    if (got <= 0) break;
    if (src.kept == src.channels) {
      out.insert(out.end(), block.begin(), block.begin() + got * src.channels);
      done += got;
      continue;
    }
    for (int64_t i = 0; i < got; ++i) {
      const Sample* frame = block.data() + i * src.channels;
      for (int c = 0; c < src.kept; ++c) out.push_back(frame[std::min(c, src.channels - 1)]);
    }
    done += got;
  }
  return out;
}

// The same, for a reader off the interface's thread: it just waits.
template <class Sample, class Read>
std::vector<Sample> readFrames(const FrameSource& src, Read read) {
  return readFrames<Sample>(src, std::move(read), [] { return true; });
}

}  // namespace plat::files
