#include "demo_presets/DemoPresets.h"

#include <array>
#include <cstdint>

#include "features/fxstudio/AllFxPresetFile.h"
#include "features/generators/NoisePresetFile.h"

namespace demo {

namespace {

struct Factory {
  const char* name;
  int mode;                       // 0..3: the mixing-mode button that is on
  std::array<double, 7> knobs;    // saw 1, saw 2, phase, balance, trigger, cut-off, detune (0..1000)
  double padTime, padTune;        // the XY pad, 0..1000
  std::array<int32_t, 16> pitch;  // 0 silent, 1..25
  std::array<double, 16> length;  // 0..4: a quarter step .. four steps
};

constexpr Factory kSets[] = {
    {"startset",
     0,
     {0, 636, 250, 450, 200, 640, 80},
     250,
     0,
     {13, 0, 13, 16, 0, 20, 13, 0, 11, 0, 13, 18, 0, 16, 15, 13},
     {2, 1, 2, 2, 1, 3, 2, 1, 2, 1, 2, 2, 1, 2, 2, 2}},
    {"acid_line",
     2,
     {0, 818, 0, 700, 130, 520, 0},
     600,
     150,
     {1, 13, 1, 1, 13, 3, 1, 15, 1, 13, 1, 6, 1, 13, 8, 1},
     {1, 1, 2, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 1, 2, 1}},
    {"ring_bells",
     1,
     {364, 727, 500, 650, 470, 820, 300},
     100,
     0,
     {25, 0, 0, 20, 0, 0, 23, 0, 18, 0, 0, 20, 0, 0, 13, 0},
     {3, 2, 2, 3, 2, 2, 2, 2, 3, 2, 2, 3, 2, 2, 4, 2}},
    {"noise_drums",
     3,
     {0, 0, 0, 850, 70, 900, 0},
     900,
     400,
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

namespace {

// The values of the studio's effect presets (the demo's T_E_SET, T_R_SET,
// T_P_SET and T_C_SET texts), so that a row's sliders match the entries it
// shows in the lists.
constexpr std::array<std::array<int, 4>, 10> kEchoes{{{250, 700, 1000, 3},
                                                      {100, 300, 600, 0},
                                                      {400, 500, 700, 1},
                                                      {600, 650, 800, 2},
                                                      {800, 400, 500, 4},
                                                      {150, 200, 400, 0},
                                                      {300, 600, 900, 1},
                                                      {500, 300, 600, 2},
                                                      {700, 750, 700, 3},
                                                      {900, 500, 500, 4}}};
constexpr std::array<std::array<int, 4>, 10> kReverbs{{{100, 300, 500, 0},
                                                       {200, 500, 600, 1},
                                                       {50, 800, 700, 2},
                                                       {300, 400, 500, 3},
                                                       {0, 900, 800, 4},
                                                       {150, 600, 400, 0},
                                                       {250, 250, 300, 1},
                                                       {400, 700, 600, 2},
                                                       {50, 100, 500, 3},
                                                       {500, 500, 500, 4}}};
constexpr std::array<std::array<int, 4>, 5> kSweeps{
    {{0, 500, 1000, 1000}, {1000, 700, 0, 300}, {300, 900, 500, 100}, {200, 1000, 800, 600}, {500, 300, 600, 800}}};
constexpr std::array<std::array<int, 2>, 5> kChoruses{{{5, 999}, {500, 500}, {200, 700}, {800, 300}, {100, 200}}};

// One factory all-effects preset, in the studio's terms. The equalizer curve
// is left out: the row names one of the studio's equalizer presets, whose own
// curve then applies, so a factory preset never carries a curve of its own.
struct AllEffects {
  const char* name;  // the list's text (T_A_PRESETn), for the reader
  // The effect switches: EQ, power sweep, overdrive, chorus, echo, reverb,
  // harmonizer, time.
  std::array<bool, 8> on;
  int eq;                           // 0 high pass, 1 low pass, 2 band pass
  int sweep, chorus, echo, reverb;  // entries of the studio's preset lists
  int drive;                        // 0..1000
  std::array<bool, 5> voices;       // +12, +7, +5, -5, -12
};

constexpr AllEffects kAllEffects[] = {
    {"Clean", {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0}},
    {"Radio", {1, 0, 1, 0, 0, 0, 0, 0}, 2, 0, 0, 0, 0, 350, {0, 0, 0, 0, 0}},
    {"Big Room", {0, 0, 0, 0, 0, 1, 0, 0}, 0, 0, 0, 0, 4, 0, {0, 0, 0, 0, 0}},
    {"Tape Echo", {0, 0, 1, 0, 1, 0, 0, 0}, 0, 0, 0, 2, 0, 150, {0, 0, 0, 0, 0}},
    {"Space", {0, 0, 0, 1, 1, 1, 0, 0}, 0, 0, 2, 4, 9, 0, {0, 0, 0, 0, 0}},
    {"Dub", {1, 0, 0, 0, 1, 1, 0, 0}, 1, 0, 0, 5, 1, 0, {0, 0, 0, 0, 0}},
    {"Bright", {1, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0}},
    {"Warm", {1, 0, 1, 1, 0, 0, 0, 0}, 1, 0, 1, 0, 0, 200, {0, 0, 0, 0, 0}},
    {"Wide", {0, 0, 0, 1, 1, 0, 0, 0}, 0, 0, 2, 9, 0, 0, {0, 0, 0, 0, 0}},
    {"Everything", {1, 1, 1, 1, 1, 1, 1, 1}, 2, 2, 3, 3, 3, 250, {1, 0, 0, 0, 0}},
};

std::string state(bool on) { return on ? "active" : "passive"; }

}  // namespace

PresetFile factoryAllEffects() {
  fxstudio::AllFxTable table;
  std::size_t row = 1;
  for (const AllEffects& p : kAllEffects) {
    auto& r = table[row++];
    const auto& sweep = kSweeps[std::size_t(p.sweep)];
    const auto& chorus = kChoruses[std::size_t(p.chorus)];
    const auto& echo = kEchoes[std::size_t(p.echo)];
    const auto& reverb = kReverbs[std::size_t(p.reverb)];
    // Column 1, the curve, stays empty; so do columns 22 and 23 (tune and
    // tempo), so a preset leaves the time page as the user set it.
    const int sliders[] = {sweep[0],  sweep[1],  sweep[2], sweep[3], p.drive,
                           chorus[0], chorus[1], echo[0],  echo[1],  echo[2]};
    for (std::size_t i = 0; i < std::size(sliders); ++i) r[2 + i] = std::to_string(sliders[i]);
    r[12] = std::to_string(echo[3]);
    for (std::size_t i = 0; i < 3; ++i) r[13 + i] = std::to_string(reverb[i]);
    r[16] = std::to_string(reverb[3]);
    for (std::size_t i = 0; i < 5; ++i) r[17 + i] = state(p.voices[i]);
    for (std::size_t i = 0; i < 8; ++i) r[24 + i] = state(p.on[i]);
    const int lists[] = {p.eq, p.sweep, p.chorus, p.echo, p.reverb};
    for (std::size_t i = 0; i < 5; ++i) r[32 + i] = std::to_string(lists[i]);
  }
  return {"Quelbo\\Morvel4\\Program\\AllFXPresets.bin", fxstudio::writeAllFxTable(table)};
}

}  // namespace demo
