#pragma once
// Whether to ask SDL for a sound device at all. Once SDL's audio is up it
// keeps a thread that looks for new devices every few seconds, even where
// none can ever come, and putting the audio down again waits up to 100 ms
// for that thread; so on a machine without sound the program never brings it
// up. A device can come only from the kernel's sound devices, a sound
// server's socket, or a driver, device, server or configuration the user
// names; where any of those is there, SDL is asked as before.
#include <cstdint>
#include <filesystem>
#include <functional>

namespace plat::sounddevice {

// What the answer looks at (a test hands in folders of its own).
struct Machine {
  std::filesystem::path dev;      // the device folder
  std::filesystem::path run;      // the system's runtime folder
  std::filesystem::path runtime;  // the user's runtime folder; empty when there is none
  std::filesystem::path home;     // empty when unknown
  std::filesystem::path etc;      // the system's configuration folder
  // A variable's value, nullptr when unset.
  std::function<const char*(const char*)> env;
};

// This computer, from its environment.
Machine thisMachine();

// False only when no sound device can open there.
bool mayHaveDevice(const Machine& machine);

// Whether the program tries a sound device: only behind a display, on the
// real clock (headless runs stay deterministic and never touch one), and
// where one may exist.
bool wanted();

// The system's wave volume, left and right, 0 (silent) .. 1 (full): what the
// program plays is turned down by it on its way out, to the device and to
// QUELBO_AUDIO_OUT alike, as the system's mixer would; files the program
// writes are not. Three quarters at start. Safe from any thread.
struct WaveVolume {
  double left = 0.75;
  double right = 0.75;
};
void setWaveVolume(WaveVolume volume);
WaveVolume waveVolume();
// Interleaved stereo samples turned down by the wave volume.
void applyWaveVolume(float* interleavedStereo, int64_t frames);

}  // namespace plat::sounddevice
