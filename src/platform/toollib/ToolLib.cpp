/*
 * Answers the mixer, disk-space and screen-mode calls. A screen-mode call switches no display: it
 * is logged and its mode remembered in one state behind one mutex. The volume calls keep nothing
 * here and go straight to the sound device without that lock.
 */
#include "platform/toollib/ToolLib.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "platform/files/Files.h"
#include "platform/sounddevice/SoundDevice.h"
#include "platform/toollib/Recording.h"

namespace plat::toollib {
namespace {

constexpr int32_t kFullVolume = 65536;

struct State {
  std::vector<ScreenModeCall> calls;
  std::optional<ScreenMode> mode;
};

// Made on first use, so a call during another file's static initialization still finds it
// constructed.
std::mutex& mutex() {
  static std::mutex m;
  return m;
}

State& state() {
  static State s;
  return s;
}

int32_t switchMode(const char* function, int32_t width, int32_t height, int32_t bitsPerPixel) {
  std::lock_guard lock(mutex());
  state().calls.push_back({function, width, height, bitsPerPixel});
  state().mode = ScreenMode{width, height, bitsPerPixel};
  return 0;
}

}  // namespace

// The master volume is the system's wave volume, which every sound the
// program plays passes on its way out.
void AMixerVol(int32_t& left, int32_t& right, int32_t mode) {
  if (mode == 2) {
    const plat::sounddevice::WaveVolume v = plat::sounddevice::waveVolume();
    left = int32_t(std::lround(v.left * kFullVolume));
    right = int32_t(std::lround(v.right * kFullVolume));
  } else if (mode == 3) {
    // Values out of range are clamped, not refused: 70000 sets 1.0 and -5 sets 0.0, while the
    // caller's variables stay as they were.
    plat::sounddevice::setWaveVolume({double(std::clamp(left, 0, kFullVolume)) / kFullVolume,
                                      double(std::clamp(right, 0, kFullVolume)) / kFullVolume});
  }
}

int32_t AGetDiskFreeSpace(const std::string& folder) {
  const int64_t bytes = plat::files::freeSpace(folder);
  if (bytes <= 0) return 0;
  // The cap comes while the count is still 64-bit; narrowing first could wrap a huge drive to a
  // wrong number.
  return int32_t(std::min<int64_t>(bytes / (1024 * 1024), std::numeric_limits<int32_t>::max()));
}

int32_t AScreenMode(int32_t width, int32_t height, int32_t bitsPerPixel) {
  return switchMode("AScreenMode", width, height, bitsPerPixel);
}

int32_t AScreenMode98(int32_t width, int32_t height, int32_t bitsPerPixel) {
  return switchMode("AScreenMode98", width, height, bitsPerPixel);
}

int32_t AScreenChange(int32_t width, int32_t height, int32_t bitsPerPixel) {
  return switchMode("AScreenChange", width, height, bitsPerPixel);
}

void AScreenExit() {
  std::lock_guard lock(mutex());
  state().calls.push_back({"AScreenExit", 0, 0, 0});
  state().mode.reset();
}

std::vector<ScreenModeCall> screenModeCalls() {
  std::lock_guard lock(mutex());
  return state().calls;
}

std::optional<ScreenMode> currentScreenMode() {
  std::lock_guard lock(mutex());
  return state().mode;
}

void reset() {
  {
    // The inner block ends the lock before the sound device and the recording side are called, so
    // neither runs with this mutex held.
    std::lock_guard lock(mutex());
    state() = State{};
  }
  plat::sounddevice::setWaveVolume({});
  detail::resetRecording();
}

}  // namespace plat::toollib
