#pragma once
// The four resize-pattern pictures an element record may name
// (ResizePattern_P, _A, _PR, _AR): made together, loaded together (shared
// with the source cache) and released together.
#include <memory>

#include "skin/elements/ElementContract.h"

class MCBitmap;

struct ResizePatterns {
  ResizePatterns();
  ~ResizePatterns();

  void make(const ElementCreateArgs& args, const MCTransferbutton& record);
  void load(MCSourceMaster* sourcemaster);
  void unload();

  std::unique_ptr<MCBitmap> P, A, PR, AR;
};
