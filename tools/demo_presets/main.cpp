// demo_presets SOURCE_DEMO_DIR OUTPUT_ROOT: writes the factory noise sets and
// all-effects presets below OUTPUT_ROOT/c, leaving a file that already holds
// the same bytes.
#include <cstdio>

#include "common/OutputFile.h"
#include "demo_presets/DemoPresets.h"
#include "platform/files/Files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: demo_presets SOURCE_DEMO_DIR OUTPUT_ROOT\n");
    return 2;
  }
  int failed = 0;
  std::vector<demo::PresetFile> files = demo::factoryNoiseSets();
  files.push_back(demo::factoryAllEffects());
  for (const demo::PresetFile& f : files) {
    const auto result = demo::writeIfChanged(plat::files::toHostUnder(argv[2], f.path), f.bytes);
    if (result == demo::WriteResult::Failed) {
      std::fprintf(stderr, "demo_presets: cannot write C:\\%s\n", f.path.c_str());
      failed = 1;
    }
  }
  return failed;
}
