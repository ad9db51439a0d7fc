/*
 * Builds, loads and drops four optional pictures as one set, where a null pointer stands for a
 * picture that was not made.
 */
#include "skin/elements/ResizePatterns.h"

#include "skin/elements/ElementRoutines.h"
#include "skin/elements/MCBitmap.h"

ResizePatterns::ResizePatterns() = default;

// Defined here because destroying the unique_ptr members needs the complete MCBitmap type, which
// the header only forward-declares.
ResizePatterns::~ResizePatterns() = default;

void ResizePatterns::make(const ElementCreateArgs& args, const MCTransferbutton& record) {
  P = skin::cf::CreateElementBitmap(args, record.ResizePattern_P);
  A = skin::cf::CreateElementBitmap(args, record.ResizePattern_A);
  PR = skin::cf::CreateElementBitmap(args, record.ResizePattern_PR);
  AR = skin::cf::CreateElementBitmap(args, record.ResizePattern_AR);
}

void ResizePatterns::load(MCSourceMaster* sourcemaster) {
  for (MCBitmap* b : {P.get(), A.get(), PR.get(), AR.get()})
    if (b) b->LoadGraphics(sourcemaster, false);
}

void ResizePatterns::unload() {
  for (auto* slot : {&P, &A, &PR, &AR}) {
    if (*slot) (*slot)->UnloadAll();
    slot->reset();
  }
}
