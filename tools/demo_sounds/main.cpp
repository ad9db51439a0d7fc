// demo_sounds SOURCE_DEMO_DIR OUTPUT_ROOT: writes the demo installation's
// sounds below OUTPUT_ROOT/c, leaving files that already hold the same bytes.
#include <cstdio>

#include "common/OutputFile.h"
#include "platform/files/Files.h"
#include "demo_sounds/DemoSounds.h"
#include "demo_sounds/Wav.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: demo_sounds SOURCE_DEMO_DIR OUTPUT_ROOT\n");
    return 2;
  }
  const std::filesystem::path outRoot = argv[2];
  int written = 0, failed = 0;
  for (const demo::DemoSound& s : demo::makeDemoSounds()) {
    auto result = demo::writeIfChanged(plat::files::toHostUnder(outRoot, s.path), demo::encodeWav(s.sound));
    if (result == demo::WriteResult::Failed) {
      std::fprintf(stderr, "demo_sounds: cannot write C:\\%s\n", s.path.c_str());
      ++failed;
    } else if (result == demo::WriteResult::Written) {
      ++written;
    }
  }
  if (written > 0) std::printf("demo_sounds: %d sound(s) written\n", written);
  return failed == 0 ? 0 : 1;
}
