// A scratch movement file (named by a skin or handed over by a caller) from anyone.
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/scratch/Scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<plat::scratch::MovementStep> steps;
  if (!plat::scratch::parseMovement(fuzz::bytesOf(data, size), steps)) return 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    fuzz::require(steps[i].ms >= 0, "times are not negative");
    fuzz::require(i == 0 || steps[i].ms >= steps[i - 1].ms, "times rise");
  }
  return 0;
}
