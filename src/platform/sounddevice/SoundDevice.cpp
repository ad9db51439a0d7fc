#include "platform/sounddevice/SoundDevice.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"

namespace plat::sounddevice {
namespace {

namespace fs = std::filesystem;

// Variables through which the user names a driver, device, server or
// configuration: with any of them set, SDL is asked.
constexpr const char* kNamingVariables[] = {
    "SDL_AUDIODRIVER",      "AUDIODEV",         "PULSE_SERVER", "PULSE_RUNTIME_PATH", "PIPEWIRE_REMOTE",
    "PIPEWIRE_RUNTIME_DIR", "ALSA_CONFIG_PATH",
};

bool existsBelow(const fs::path& base, const char* relative) {
  std::error_code ec;
  return !base.empty() && fs::exists(base / relative, ec);
}

// An entry of the folder whose name starts so.
bool hasEntryStarting(const fs::path& folder, std::string_view start) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with(start)) return true;
  return false;
}

std::atomic<double> leftVolume{WaveVolume{}.left};
std::atomic<double> rightVolume{WaveVolume{}.right};

bool named(const Machine& m) {
  for (const char* name : kNamingVariables) {
    const char* value = m.env ? m.env(name) : nullptr;
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// Playback devices of the kernel's sound cards (pcmC0D0p, ...) and the old
// sound system's.
bool kernelDevice(const Machine& m) {
  return !m.dev.empty() && (hasEntryStarting(m.dev / "snd", "pcm") || hasEntryStarting(m.dev, "dsp"));
}

// A sound server listening: the user's, or one for the whole system.
bool serverSocket(const Machine& m) {
  return existsBelow(m.runtime, "pulse/native") || existsBelow(m.runtime, "pipewire-0") ||
         existsBelow(m.run, "pulse/native");
}

// A sound configuration may lead anywhere (a plugin, a server elsewhere).
bool soundConfiguration(const Machine& m) {
  return existsBelow(m.home, ".asoundrc") || existsBelow(m.home, ".config/alsa/asoundrc") ||
         existsBelow(m.etc, "asound.conf");
}

}  // namespace

Machine thisMachine() {
  Machine m;
  m.dev = "/dev";
  m.run = "/run";
  m.etc = "/etc";
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') m.runtime = runtime;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') m.home = home;
  m.env = [](const char* name) -> const char* { return std::getenv(name); };
  return m;
}

bool mayHaveDevice(const Machine& m) { return named(m) || kernelDevice(m) || serverSocket(m) || soundConfiguration(m); }

bool wanted() {
  return !plat::clock::isFake() && plat::gui::running() && std::strcmp(plat::gui::ws().backend().name(), "sdl") == 0 &&
         mayHaveDevice(thisMachine());
}

void setWaveVolume(WaveVolume volume) {
  leftVolume.store(std::clamp(volume.left, 0.0, 1.0));
  rightVolume.store(std::clamp(volume.right, 0.0, 1.0));
}

WaveVolume waveVolume() { return {leftVolume.load(), rightVolume.load()}; }

void applyWaveVolume(float* interleavedStereo, int64_t frames) {
  const auto left = static_cast<float>(leftVolume.load());
  const auto right = static_cast<float>(rightVolume.load());
  if (left == 1.0f && right == 1.0f) return;
  for (int64_t i = 0; i < frames; ++i) {
    interleavedStereo[i * 2] *= left;
    interleavedStereo[i * 2 + 1] *= right;
  }
}

}  // namespace plat::sounddevice
