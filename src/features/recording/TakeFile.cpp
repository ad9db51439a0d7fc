#include "features/recording/TakeFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/media/WaveFile.h"

namespace recording {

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
  constexpr int64_t bar = 75600;
  std::vector<int16_t> silence;
  const auto writeSilence = [&](int64_t frames) {
    constexpr int64_t kBlock = 16384;
    silence.assign(static_cast<std::size_t>(std::min(frames, kBlock) * channels), 0);
    for (int64_t left = frames; left > 0; left -= kBlock)
      if (!out.write(silence.data(), std::min(left, kBlock))) return false;
    return true;
  };
  const auto lead = std::max<int64_t>(0, std::llround(leadBeats * double(bar) / 4.0));
  if (!writeSilence(lead)) return false;
  const int64_t pitched = plat::media::copyAtRate(in, static_cast<int32_t>(fromRate), static_cast<int32_t>(toRate), out,
                                                  going, plat::media::Kernel::PhaseTable);
  if (pitched < 0) return false;
  const int64_t written = lead + pitched;
  const int64_t whole = std::max<int64_t>(1, (written + bar - 1) / bar) * bar;
  return writeSilence(whole - written) && out.commit();
}

}  // namespace recording
