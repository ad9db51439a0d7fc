#include "demo_presets/DemoPresets.h"

#include <array>
#include <cstdint>

#include "features/generators/NoisePresetFile.h"

namespace demo {

namespace {

struct Factory {
  const char* name;
  int mode;                             // 0..3: the mixing-mode button that is on
  std::array<double, 7> knobs;          // saw 1, saw 2, phase, balance, trigger, cut-off, detune (0..1000)
  double padTime, padTune;              // the XY pad, 0..1000
  std::array<int32_t, 16> pitch;        // 0 silent, 1..25
  std::array<double, 16> length;        // 0..4: a quarter step .. four steps
};

constexpr Factory kSets[] = {
    {"startset", 0, {0, 636, 250, 450, 200, 640, 80}, 250, 0,
     {13, 0, 13, 16, 0, 20, 13, 0, 11, 0, 13, 18, 0, 16, 15, 13},
     {2, 1, 2, 2, 1, 3, 2, 1, 2, 1, 2, 2, 1, 2, 2, 2}},
    {"acid_line", 2, {0, 818, 0, 700, 130, 520, 0}, 600, 150,
     {1, 13, 1, 1, 13, 3, 1, 15, 1, 13, 1, 6, 1, 13, 8, 1},
     {1, 1, 2, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 1, 2, 1}},
    {"ring_bells", 1, {364, 727, 500, 650, 470, 820, 300}, 100, 0,
     {25, 0, 0, 20, 0, 0, 23, 0, 18, 0, 0, 20, 0, 0, 13, 0},
     {3, 2, 2, 3, 2, 2, 2, 2, 3, 2, 2, 3, 2, 2, 4, 2}},
    {"noise_drums", 3, {0, 0, 0, 850, 70, 900, 0}, 900, 400,
     {13, 0, 25, 0, 13, 13, 25, 0, 13, 0, 25, 0, 13, 0, 25, 25},
     {1, 1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0}},
};

}  // namespace

std::vector<PresetFile> factoryNoiseSets() {
  std::vector<PresetFile> files;
  for (const Factory& f : kSets) {
    noiseset::NoisePreset p;
    p.flags[std::size_t(f.mode)] = 1;
    for (std::size_t i = 0; i < f.knobs.size(); ++i) p.knobs[i] = f.knobs[i];
    p.padTime = f.padTime;
    p.padTune = f.padTune;
    for (std::size_t s = 0; s < 16; ++s) {
      p.stepPitch[s + 1] = f.pitch[s];
      p.stepLength[s] = f.length[s];
    }
    p.trigger = f.knobs[noiseset::Trigger];
    files.push_back({std::string("Quelbo\\NOISESAV\\") + f.name + ".qbm", noiseset::encode(p, true)});
  }
  return files;
}

}  // namespace demo
