#include "platform/toollib/ToolLib.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "platform/files/Files.h"
#include "platform/toollib/Recording.h"

namespace plat::toollib {
namespace {

constexpr int32_t kStartVolume = 49152;  // three quarters
constexpr int32_t kFullVolume = 65536;

struct State {
  int32_t left = kStartVolume;
  int32_t right = kStartVolume;
  std::vector<ScreenModeCall> calls;
  std::optional<ScreenMode> mode;
};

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

void AMixerVol(int32_t& left, int32_t& right, int32_t mode) {
  std::lock_guard lock(mutex());
  State& s = state();
  if (mode == 2) {
    left = s.left;
    right = s.right;
  } else if (mode == 3) {
    s.left = std::clamp(left, 0, kFullVolume);
    s.right = std::clamp(right, 0, kFullVolume);
  }
}

int32_t AGetDiskFreeSpace(const std::string& folder) {
  const int64_t bytes = plat::files::freeSpace(folder);
  if (bytes <= 0) return 0;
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
    std::lock_guard lock(mutex());
    state() = State{};
  }
  detail::resetRecording();
}

}  // namespace plat::toollib
