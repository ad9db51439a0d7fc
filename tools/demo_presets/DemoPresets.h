#pragma once
// The demo installation's factory noise sets: ".qbm" files in the NOISESAV
// folder, among them the start set the noise generator loads at first start.
#include <string>
#include <vector>

namespace demo {

struct PresetFile {
  std::string path;  // Windows path below drive C
  std::string bytes;
};

std::vector<PresetFile> factoryNoiseSets();

}  // namespace demo
