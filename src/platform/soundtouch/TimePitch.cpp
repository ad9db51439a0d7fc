#include "platform/soundtouch/TimePitch.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace plat::soundtouch {

static_assert(std::is_same_v<::soundtouch::SAMPLETYPE, float>, "the library is expected in its float build");

std::vector<float> changeTempoAndPitch(const std::vector<float>& stereo, int rate, double tempo, double semitones) {
  const std::size_t frames = stereo.size() / 2;
  if (frames == 0 || rate <= 0 || !(tempo > 0.0) || !std::isfinite(tempo) || !std::isfinite(semitones) ||
      (tempo == 1.0 && semitones == 0.0))
    return stereo;
  ::soundtouch::SoundTouch st;
  st.setSampleRate(static_cast<unsigned>(rate));
  st.setChannels(2);
  st.setTempo(std::clamp(tempo, 0.1, 10.0));
  st.setPitchSemiTones(std::clamp(semitones, -60.0, 60.0));
  std::vector<float> out;
  out.reserve(static_cast<std::size_t>(double(frames) / tempo) * 2 + 4096);
  std::vector<float> block(8192 * 2);
  const auto drain = [&] {
    for (;;) {
      const unsigned got = st.receiveSamples(block.data(), 8192);
      if (got == 0) break;
      out.insert(out.end(), block.begin(), block.begin() + std::ptrdiff_t(got) * 2);
    }
  };
  constexpr std::size_t kChunk = 16384;
  for (std::size_t at = 0; at < frames; at += kChunk) {
    const std::size_t n = std::min(kChunk, frames - at);
    st.putSamples(stereo.data() + at * 2, static_cast<unsigned>(n));
    drain();
  }
  st.flush();
  drain();
  // The library pads its last block with silence; the result is as long as the
  // new tempo makes it, no longer.
  const auto wanted = static_cast<std::size_t>(std::llround(double(frames) / std::clamp(tempo, 0.1, 10.0)));
  out.resize(wanted * 2, 0.0f);
  return out;
}

}  // namespace plat::soundtouch
