/*
 * Reads the mover's start state and context menu from its skin record, then answers hit tests and
 * paints the picture of state_. Hovering is a small state machine: StartFade puts a plain state
 * into its rollover twin and notes the time, and DoFadeControl, called repeatedly, puts it back
 * once the pointer has been away long enough. Both change state through SetElementState, which
 * repaints.
 */
#include "skin/elements/windows/MCWindowMover.h"

#include "foundation/MCPersistanceMaster2.h"
#include "foundation/MCToolBox2.h"
#include "platform/clock/Clock.h"
#include "platform/text/Text.h"
#include "skin/elements/MCInterface.h"

MCWindowMover::MCWindowMover() {
  MAUSDOWNEVENT = true;
  ActiveElement = false;
}

MCWindowMover::~MCWindowMover() = default;

void MCWindowMover::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = createStateElement(args);
  if (!record) return;
  const MCTransferbutton& tb = *record;

  std::string word = tb.state;
  // A non-empty value stored under the element's persistence key wins over the state in the
  // record; an empty one leaves the record's word standing.
  if (!BPersistenz.empty() && persistence_) {
    const std::string stored = persistence_->GetPersistantValue(BName, persistence_->CPersistenz(BPersistenz));
    if (!stored.empty()) word = stored;
  }
  state_ = CF::GetPhaseIndex(word);

  // Shortcuts are only kept: a window mover registers none.
  copyRecordTables(tb, elementIndex_, false, [this](const std::string& k, const std::string& v) { readSpecial(k, v); });
}

void MCWindowMover::readSpecial(const std::string& key, const std::string& value) {
  using plat::text::equalsNoCase;
  // Text that is no number counts as 0, so the menu then starts at the scene's own edge.
  auto wholeNumber = [](const std::string& text) {
    const auto n = plat::text::parseNumber(text);
    return n ? plat::text::toInt32(*n) : 0;
  };
  if (equalsNoCase(key, "CONTEXTMENU")) {
    // A value that names no element gives no menu.
    if (auto menu = makeMenu(value)) contextMenu_ = std::move(menu);
  } else if (equalsNoCase(key, "ContextStartX")) {
    // The offset is scaled by CalcKoord first and the scene's edge is added after it, unscaled.
    // Without an interface object the coordinate stays 0.
    if (interface_) contextX_ = interface_->CalcKoord(wholeNumber(value)) + interface_->GetSceneLeft(scene);
  } else if (equalsNoCase(key, "ContextStartY")) {
    if (interface_) contextY_ = interface_->CalcKoord(wholeNumber(value)) + interface_->GetSceneTop(scene);
  }
}

std::string MCWindowMover::GetSpecialValue(const std::string&) { return {}; }

void MCWindowMover::LoadGraphics(MCSourceMaster* sourcemaster) {
  for (MCBitmap* b : {active_.get(), passive_.get(), activeRollover_.get(), passiveRollover_.get(), invisible_.get()})
    if (b) b->LoadGraphics(sourcemaster, false);
}

void MCWindowMover::Paint() {
  // No fall-back to another state's picture.
  if (MCBitmap* b = picture(state_); b && canvas_) b->Paint(canvas_, this, 0, 0, false, true);
}

void MCWindowMover::SetElementState(int32_t elementState, bool Paintforceflag, bool) {
  if (!Paintforceflag && elementState == state_) return;
  state_ = elementState;
  Paint();
}

bool MCWindowMover::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t, int32_t) { return inside(mausx, mausy); }

// notouch lets a press through as a miss; the move and release tests do not look at it. PushMe is
// empty in this class, so the visible effect of a hit is the context menu.
bool MCWindowMover::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool) {
  if (modes_.notouch) return false;
  const bool hit = inside(mausx, mausy);
  if (hit) {
    PushMe(true);
    if (contextMenu_) contextMenu_->ShowContext(contextX_, contextY_);
  }
  return hit;
}

bool MCWindowMover::MausUpCheck(int32_t mausx, int32_t mausy, bool) { return inside(mausx, mausy); }

// A state that is already a rollover stays as it is, and just its fade time starts anew.
void MCWindowMover::StartFade() {
  if (state_ == ElementState::Active)
    SetElementState(ElementState::ActiveRollover, true);
  else if (state_ == ElementState::Passive)
    SetElementState(ElementState::PassiveRollover, true);
  BFadestarttime = now();
}

bool MCWindowMover::DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) {
  if (inside(actualMouseX, actualMouseY)) {
    BFadestarttime = now();
    return true;
  }
  // Moving the start back by 1000 puts it past the limit of 500, so the rollover ends on this very
  // call.
  if (modes_.nofade) BFadestarttime -= 1000;
  const double elapsed = static_cast<double>(now() - BFadestarttime);
  // Falls from 1000 at the start to 0 at 500 elapsed: 250 gives 500 and the fade goes on, 750
  // gives -500 and the state drops back below. True means the caller's fade is still running.
  const int32_t remaining = plat::text::toInt32((1.0 - elapsed / 500.0) * 1000.0);
  if (remaining >= 0) return true;
  if (state_ == ElementState::PassiveRollover)
    SetElementState(ElementState::Passive, true);
  else if (state_ == ElementState::ActiveRollover)
    SetElementState(ElementState::Active, true);
  return false;
}

void MCWindowMover::UnloadAll() {
  if (contextMenu_) {
    contextMenu_->UnloadAll();
    contextMenu_.reset();
  }
  releaseStateElement();
}
