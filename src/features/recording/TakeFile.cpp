#include "features/recording/TakeFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/files/SoundFrames.h"
#include "platform/media/WaveFile.h"

namespace recording {
namespace {

constexpr int64_t kBar = 75600;

// The silence that leads a take for the beats of its bar before it began.
int64_t leadFrames(double leadBeats) { return std::max<int64_t>(0, std::llround(leadBeats * double(kBar) / 4.0)); }

}  // namespace

int64_t mostTakeFrames(int32_t tempo, int32_t base, double leadBeats) {
  if (tempo <= 0 || base <= 0) tempo = base = 1;
  // The longest sound is whole bars, so the silence after the take never
  // passes it; a few frames are left for the converter's rounding.
  static_assert(plat::files::kMostSoundFrames % kBar == 0);
  constexpr int64_t kRounding = 64;
  const int64_t room = plat::files::kMostSoundFrames - leadFrames(leadBeats) - kRounding;
  return std::max<int64_t>(0, room * base / tempo);
}

bool saveTakeAtBaseTempo(const std::string& take, const std::string& target, int32_t tempo, int32_t base,
                         double leadBeats, const std::function<bool(double)>& going) {
  constexpr int32_t kRate = 44100;
  plat::media::WaveReader in;
  if (!in.open(take)) return false;
  if (tempo <= 0 || base <= 0) tempo = base = 1;
  // Both rates in 64 bits: only a pair that fits the converter is taken.
  const int64_t fromRate = int64_t(in.rate()) * base;
  const int64_t toRate = int64_t(kRate) * tempo;
  if (in.rate() <= 0 || fromRate > INT32_MAX || toRate > INT32_MAX) return false;
  const int32_t channels = in.channels();
  plat::media::WaveWriter out;
  if (!out.open(target, kRate, channels)) return false;
  std::vector<int16_t> silence;
  const auto writeSilence = [&](int64_t frames) {
    constexpr int64_t kBlock = 16384;
    silence.assign(static_cast<std::size_t>(std::min(frames, kBlock) * channels), 0);
    for (int64_t left = frames; left > 0; left -= kBlock)
      if (!out.write(silence.data(), std::min(left, kBlock))) return false;
    return true;
  };
  const int64_t lead = leadFrames(leadBeats);
  if (!writeSilence(lead)) return false;
  const int64_t pitched = plat::media::copyAtRate(in, static_cast<int32_t>(fromRate), static_cast<int32_t>(toRate), out,
                                                  going, plat::media::Kernel::PhaseTable);
  if (pitched < 0) return false;
  const int64_t written = lead + pitched;
  const int64_t whole = std::max<int64_t>(1, (written + kBar - 1) / kBar) * kBar;
  return writeSilence(whole - written) && out.commit();
}

}  // namespace recording
