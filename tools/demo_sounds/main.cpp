// demo_sounds SOURCE_DEMO_DIR OUTPUT_ROOT: writes the demo installation's
// sounds below OUTPUT_ROOT/c, leaving files that already hold the same bytes.
#include "common/OutputFile.h"
#include "demo_sounds/DemoSounds.h"
#include "demo_sounds/Wav.h"

int main(int argc, char** argv) {
  std::vector<demo::Output> outputs;
  for (const demo::DemoSound& s : demo::makeDemoSounds()) outputs.push_back({s.path, demo::encodeWav(s.sound)});
  return demo::writeOutputs("demo_sounds", argc, argv, outputs);
}
