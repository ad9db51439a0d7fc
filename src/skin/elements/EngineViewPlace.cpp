/*
 * Common behaviour of elements that hold a place for a view. makePictures builds the state
 * pictures and reads the start state, loadPictures brings in the pixels, and unloadPlace drops
 * both pictures and links. In between, the mouse checks share one hit test and PushMe sends the
 * element's command through interface_. makePictures has to run before loadPictures.
 */
#include "skin/elements/EngineViewPlace.h"

#include "foundation/CF.h"
#include "platform/text/Text.h"
#include "skin/elements/ElementRoutines.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCInterface.h"

EngineViewPlace::EngineViewPlace() { MAUSDOWNEVENT = true; }

EngineViewPlace::~EngineViewPlace() = default;

void EngineViewPlace::makePictures(const ElementCreateArgs& args, const MCTransferbutton& tb) {
  auto make = [&](const std::string& name) { return skin::cf::CreateElementBitmap(args, name); };
  // A state whose name is empty or has no record gives a null pointer here, so code using these
  // members must test them.
  active_ = make(tb.Active);
  invisible_ = make(tb.Invisible);
  activeRollover_ = make(tb.ActiveRollover);
  passive_ = make(tb.Passive);
  passiveRollover_ = make(tb.PassiveRollover);
  patterns_.make(args, tb);
  state_ = CF::GetPhaseIndex(tb.state);
}

bool EngineViewPlace::HitTest(int32_t x, int32_t y) const {
  // The edges are excluded: with BLeft 10 and BWidth 5, x hits from 11 to 14. The sums are taken
  // in 64 bits so that a far right or bottom edge cannot overflow.
  return BLeft < x && int64_t(x) < int64_t(BLeft) + BWidth && BTop < y && int64_t(y) < int64_t(BTop) + BHeight;
}

bool EngineViewPlace::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t, int32_t) { return HitTest(mausx, mausy); }

void EngineViewPlace::PushMe(bool DoCalls) {
  if (DoCalls && interface_) interface_->BefehlDown(BFunctionName, BFunctionValue, BName, elementIndex_, "");
}

bool EngineViewPlace::MausUpCheck(int32_t mausx, int32_t mausy, bool) { return HitTest(mausx, mausy); }

MCBitmap* EngineViewPlace::picture(const std::string& field) const {
  using plat::text::equalsNoCase;
  if (equalsNoCase(field, "Active")) return active_.get();
  if (equalsNoCase(field, "Invisible")) return invisible_.get();
  if (equalsNoCase(field, "ActiveRollover")) return activeRollover_.get();
  if (equalsNoCase(field, "Passive")) return passive_.get();
  if (equalsNoCase(field, "PassiveRollover")) return passiveRollover_.get();
  return nullptr;
}

void EngineViewPlace::loadPictures(MCSourceMaster* sourcemaster) {
  if (passive_) passive_->LoadGraphics(sourcemaster, false);
  patterns_.load(sourcemaster);
}

void EngineViewPlace::unloadPlace() {
  // With interface_ cleared, a PushMe after the unload sends nothing.
  interface_ = nullptr;
  persistence_ = nullptr;
  tool_ = nullptr;
  canvas_ = nullptr;
  unloadPictures({&active_, &invisible_, &activeRollover_, &passive_, &passiveRollover_});
  patterns_.unload();
  tables_.clear();
}

void EngineViewPlace::SetLeinwand(ElementCanvas* F) { canvas_ = F; }
