#pragma once
// The demo installation's sounds: a few drum hits and tones at 44.1 kHz,
// synthesized from fixed formulas and a fixed noise seed, so every build
// writes the same bytes. Lengths follow the program's length unit: one bar
// is 75600 frames at the base tempo of 140 BPM, a hit lasts a quarter bar.
#include <string>
#include <vector>

#include "Wav.h"

namespace demo {

struct DemoSound {
  std::string path;  // Windows path below drive C
  Sound sound;
};

constexpr int kBarFrames = 75600;

std::vector<DemoSound> makeDemoSounds();

}  // namespace demo
