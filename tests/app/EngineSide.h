#pragma once
// What the engine proxy needs of the program to start the simulated engine:
// an arranger rectangle and the graphics folder that names its layout.
#include "engine/ProxyNeighbours.h"

namespace apptest {

class EngineSide : public ProxyNeighbours {
 public:
  int32_t TRACKWINDOW_I() override { return 1; }
  int32_t GetElemetWidth(int32_t) override { return 400; }
  int32_t GetElemetHeight(int32_t) override { return 200; }
  std::string GetGrafikStr() override { return "grafike\\"; }
};

}  // namespace apptest
