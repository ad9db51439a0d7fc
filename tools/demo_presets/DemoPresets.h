#pragma once
// The demo installation's factory presets: the noise sets (".qbm" files in the
// NOISESAV folder, among them the start set the noise generator loads at first
// start) and the effects studio's ten factory all-effects presets.
#include <string>
#include <vector>

namespace demo {

struct PresetFile {
  std::string path;  // Windows path below drive C
  std::string bytes;
};

std::vector<PresetFile> factoryNoiseSets();
// The all-effects preset file of the program folder: rows 1 to 10 set up the
// studio as the names of its preset list say; the user rows are empty.
PresetFile factoryAllEffects();

}  // namespace demo
