/*
 * Runs interleaved stereo floats through a SoundTouch object, either a whole sound in one call or
 * block by block as a caller asks for frames. Both ways share the same setup, feed size and length
 * rule, and both skip the library when nothing would change. The stream pulls from its source only
 * once its made frames are used up, and flushes the library once after the last input frame.
 */
#include "platform/soundtouch/TimePitch.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace plat::soundtouch {

static_assert(std::is_same_v<::soundtouch::SAMPLETYPE, float>, "the library is expected in its float build");

namespace {

// What the whole sound is put in by, and taken out by.
constexpr std::size_t kChunk = 16384;
constexpr unsigned kTake = 8192;

// A NaN tempo fails the comparison with zero, so it too leaves the sound as it is.
bool changes(int64_t frames, int rate, double tempo, double semitones) {
  return frames > 0 && rate > 0 && tempo > 0.0 && std::isfinite(tempo) && std::isfinite(semitones) &&
         !(tempo == 1.0 && semitones == 0.0);
}

std::unique_ptr<::soundtouch::SoundTouch> made(int rate, double tempo, double semitones) {
  auto st = std::make_unique<::soundtouch::SoundTouch>();
  st->setSampleRate(static_cast<unsigned>(rate));
  st->setChannels(2);
  st->setTempo(std::clamp(tempo, 0.1, 10.0));
  st->setPitchSemiTones(std::clamp(semitones, -60.0, 60.0));
  return st;
}

// The library pads its last block with silence; the result is as long as the
// new tempo makes it, no longer.
int64_t lengthAt(int64_t frames, double tempo) { return std::llround(double(frames) / std::clamp(tempo, 0.1, 10.0)); }

}  // namespace

std::vector<float> changeTempoAndPitch(const std::vector<float>& stereo, int rate, double tempo, double semitones) {
  const std::size_t frames = stereo.size() / 2;
  if (!changes(int64_t(frames), rate, tempo, semitones)) return stereo;
  const auto st = made(rate, tempo, semitones);
  std::vector<float> out;
  out.reserve(static_cast<std::size_t>(double(frames) / tempo) * 2 + 4096);
  std::vector<float> block(kTake * 2);
  const auto drain = [&] {
    for (;;) {
      const unsigned got = st->receiveSamples(block.data(), kTake);
      if (got == 0) break;
      out.insert(out.end(), block.begin(), block.begin() + std::ptrdiff_t(got) * 2);
    }
  };
  // 40000 frames go in as 16384, 16384 and 7232; draining after each block keeps the library's own
  // queue short.
  for (std::size_t at = 0; at < frames; at += kChunk) {
    const std::size_t n = std::min(kChunk, frames - at);
    st->putSamples(stereo.data() + at * 2, static_cast<unsigned>(n));
    drain();
  }
  st->flush();
  drain();
  // 44100 frames at tempo 0.5 come to exactly 88200: surplus padding is cut, a shortfall filled
  // with silence.
  out.resize(std::size_t(lengthAt(int64_t(frames), tempo)) * 2, 0.0f);
  return out;
}

TempoPitchStream::TempoPitchStream(int64_t frames, int rate, double tempo, double semitones, Source source)
    : source_(std::move(source)), frames_(std::max<int64_t>(0, frames)), length_(frames_) {
  if (!changes(frames_, rate, tempo, semitones)) return;
  st_ = made(rate, tempo, semitones);
  length_ = lengthAt(frames_, tempo);
}

// Defined here because the header only forward-declares SoundTouch, and unique_ptr needs the
// complete type to delete it.
TempoPitchStream::~TempoPitchStream() = default;

void TempoPitchStream::drain() {
  // What was given goes first, so that what is held stays a few blocks.
  made_.erase(made_.begin(), made_.begin() + std::ptrdiff_t(madeAt_));
  madeAt_ = 0;
  for (;;) {
    const std::size_t at = made_.size();
    // Room for a full take is added first, then cut back to what came; the last, empty take leaves
    // the size unchanged.
    made_.resize(at + kTake * 2);
    const unsigned got = st_->receiveSamples(made_.data() + at, kTake);
    made_.resize(at + std::size_t(got) * 2);
    if (got == 0) break;
  }
}

void TempoPitchStream::next(float* out, int64_t count) {
  // With 10 frames left and a count of 64, 10 are wanted and the other 54 are silenced at once.
  const int64_t wanted = std::clamp<int64_t>(length_ - given_, 0, count);
  std::fill(out + wanted * 2, out + count * 2, 0.0f);
  given_ += wanted;
  if (!st_) {
    if (wanted > 0) source_(out, wanted);
    return;
  }
  for (int64_t done = 0; done < wanted;) {
    const auto ready = static_cast<int64_t>((made_.size() - madeAt_) / 2);
    if (ready == 0) {
      // One block may yield nothing yet, as the library holds input back, so the loop feeds on
      // until frames are ready or the flush is spent.
      if (fed_ < frames_) {
        const int64_t n = std::min<int64_t>(kChunk, frames_ - fed_);
        in_.resize(std::size_t(n) * 2);
        source_(in_.data(), n);
        st_->putSamples(in_.data(), static_cast<unsigned>(n));
        fed_ += n;
      } else if (!flushed_) {
        st_->flush();
        flushed_ = true;
      } else {
        // The library gave less than the tempo makes: the rest is silent.
        std::fill(out + done * 2, out + wanted * 2, 0.0f);
        return;
      }
      drain();
      continue;
    }
    const int64_t n = std::min(ready, wanted - done);
    std::copy_n(made_.begin() + std::ptrdiff_t(madeAt_), n * 2, out + done * 2);
    madeAt_ += std::size_t(n) * 2;
    done += n;
  }
}

}  // namespace plat::soundtouch
