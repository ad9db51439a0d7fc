// demo_mix SOURCE_DEMO_DIR OUTPUT_ROOT: writes the demo installation's start
// song below OUTPUT_ROOT/c, leaving a file that already holds the same bytes.
#include <cstdio>

#include "common/OutputFile.h"
#include "demo_mix/DemoMix.h"
#include "platform/files/Files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: demo_mix SOURCE_DEMO_DIR OUTPUT_ROOT\n");
    return 2;
  }
  const auto result =
      demo::writeIfChanged(plat::files::toHostUnder(argv[2], demo::kStartMixPath), demo::demoMixBytes());
  if (result == demo::WriteResult::Failed) {
    std::fprintf(stderr, "demo_mix: cannot write C:\\%s\n", demo::kStartMixPath);
    return 1;
  }
  if (result == demo::WriteResult::Written) std::printf("demo_mix: start song written\n");
  return 0;
}
