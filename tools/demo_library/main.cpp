// demo_library SOURCE_DEMO_DIR OUTPUT_ROOT: writes the demo installation's
// sound library (block files and catalogue) below OUTPUT_ROOT/c, leaving
// files that already hold the same bytes.
#include "common/OutputFile.h"
#include "demo_library/SoundLibrary.h"

int main(int argc, char** argv) {
  return demo::writeOutputs("demo_library", argc, argv, demo::makeSoundLibrary().files);
}
