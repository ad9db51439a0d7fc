/*
 * Plays a stacked picture strip and lets it act as a two-state button. CreateElement builds the
 * bitmaps, has readSpecial fill in phases and flags, then picks the first phase through BStatus. A
 * press runs from MausDownCheck through PushMe to OrganiseAnimation, which puts the element's
 * index on a shared on or off list and stamps a start time. DoAnimationOnControl and
 * DoAnimationOffControl then derive the phase from the elapsed time, paint it and set the new
 * state. While a run plays, state_ still holds the old state and ActualPhaseValue the frame in
 * between.
 */
#include "skin/elements/animation/MCAnimation.h"

#include <cmath>

#include "foundation/CF.h"
#include "foundation/MCToolBox2.h"
#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/elements/AppMasterContract.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"

namespace {

bool isTrue(const std::string& value) { return plat::text::equalsNoCase(value, "TRUE"); }

// Text that is no number gives nullopt, so the fields readSpecial fills keep their earlier value
// instead of turning to zero.
std::optional<int32_t> wholeNumber(const std::string& value) {
  if (auto n = plat::text::parseNumber(value)) return plat::text::toInt32(*n);
  return std::nullopt;
}

// The cast can make a late clock value negative; since() subtracts unsigned and so still gets the
// true distance. A start stored as -16 with the clock at 16 gives 32 ms.
int32_t now() { return static_cast<int32_t>(plat::clock::now()); }

// Milliseconds since `start`, across the clock's wrap-around.
int32_t since(int32_t start) { return static_cast<int32_t>(plat::clock::now() - static_cast<uint32_t>(start)); }

}  // namespace

MCAnimation::MCAnimation() { MAUSDOWNEVENT = true; }

MCAnimation::~MCAnimation() = default;

// ---------------------------------------------------------------- creation

void MCAnimation::readSpecial(const ElementCreateArgs& args, const std::string& key, const std::string& value) {
  using plat::text::equalsNoCase;
  // Flag entries can only switch on: a value other than TRUE leaves the flag as it was. A
  // TRANSPARENCY that yields no colour likewise leaves transparency_ at the 0 set by
  // CreateElement.
  if (equalsNoCase(key, "TRANSPARENCY")) {
    if (!value.empty())
      if (auto colour = plat::text::colourFromText(MCToolBox2().RGBHexen(value))) transparency_ = int32_t(*colour);
  } else if (equalsNoCase(key, "SHAPED")) {
    if (isTrue(value)) shaped_ = true;
  } else if (equalsNoCase(key, "Animation")) {
    if (!value.empty()) strip_ = skin::cf::CreateElementBitmap(args, value);
  } else if (equalsNoCase(key, "Phases")) {
    if (auto v = wholeNumber(value)) Phases = *v;
  } else if (equalsNoCase(key, "ActivePhase")) {
    // A numeric ActivePhase also makes the strip clickable, because HitTest turns away an element
    // whose ActiveElement is not set.
    if (auto v = wholeNumber(value)) {
      ActivePhase = *v;
      ActiveElement = true;
    }
  } else if (equalsNoCase(key, "clickTransparent")) {
    if (isTrue(value)) clickTransparentFlag = true;
  } else if (equalsNoCase(key, "PassivePhase")) {
    if (auto v = wholeNumber(value)) PassivePhase = *v;
  } else if (equalsNoCase(key, "REMOTED")) {
    if (isTrue(value)) Remoted = true;
  } else if (equalsNoCase(key, "NOTOUCH")) {
    if (isTrue(value)) NoTouchFlag = true;
  } else if (equalsNoCase(key, "ONEWAY")) {
    if (isTrue(value)) OneWay = true;
  }
}

void MCAnimation::CreateElement(const ElementCreateArgs& args) {
  framesPerSecond_ = 24.0;
  ActualPhaseValue = 1;
  // Both lists are borrowed and may be null, so each use checks them first. They are stored even
  // when no record follows.
  onList_ = args.AnimationOnColl;
  offList_ = args.AnimationOffColl;
  const MCTransferbutton* record = takeCreateArgs(args);
  if (!record) return;
  sceneIndex_ = interface_ ? interface_->GetSceneIndex(scene) : 0;
  patternP_ = skin::cf::CreateElementBitmap(args, record->ResizePattern_P);
  patternA_ = skin::cf::CreateElementBitmap(args, record->ResizePattern_A);
  patternPR_ = skin::cf::CreateElementBitmap(args, record->ResizePattern_PR);
  patternAR_ = skin::cf::CreateElementBitmap(args, record->ResizePattern_AR);
  transparency_ = 0;
  copyRecordTables(*record, elementIndex_, false,
                   [&](const std::string& k, const std::string& v) { readSpecial(args, k, v); });
  // Must follow the table copy: BStatus takes the phase from ActivePhase or PassivePhase, which
  // readSpecial has just stored, and shaped_ below is known only from there too.
  BStatus(startState(*record));
  if (shaped_ && appMaster_) appMaster_->Intern_CreateShapeBox(sceneIndex_, this);
}

// ---------------------------------------------------------------- state

bool MCAnimation::BStatus(int32_t value) {
  // Sets state and matching phase without painting; callers paint. A rollover state matches no
  // case and keeps the current phase, which DoAnimControl then moves on.
  state_ = value;
  switch (value) {
    case ElementState::Passive:
      ActualPhaseValue = PassivePhase;
      break;
    case ElementState::Active:
      ActualPhaseValue = ActivePhase;
      break;
    case ElementState::Invisible:
      ActualPhaseValue = InvisiblePhase;
      break;
    default:
      break;
  }
  keepStateWord(value, true);
  return true;
}

void MCAnimation::SetElementState(int32_t elementState, bool Paintforceflag, bool) {
  // A state set while the strip runs: a run heading there shows the change
  // and sets the state at its end (a press's command comes before the run
  // starts); a run heading elsewhere would undo it at its end, so it stops.
  const bool on = onList_ && onList_->contains(elementIndex_), off = offList_ && offList_->contains(elementIndex_);
  // These two shortcuts hold even with Paintforceflag set. An index on both lists has no single
  // heading, so it passes them and is taken off both below.
  if (elementState == ElementState::Active && on && !off) return;
  if (elementState == ElementState::Passive && off && !on) return;
  if (elementState == ElementState::Active || elementState == ElementState::Passive) {
    if (on) onList_->remove(elementIndex_);
    if (off) offList_->remove(elementIndex_);
  }
  if (!Paintforceflag && state_ == elementState) return;
  BStatus(elementState);
  Paint();
}

void MCAnimation::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  // Unlike SetElementState this does not look at the run lists, so a caller that wants a run
  // stopped has to take the index off them first, as ResetAnimationLoud does.
  if (!Paintforceflag && state_ == elementState) return;
  BStatus(elementState);
  Paint();
  sendCommand();
}

void MCAnimation::PaintSilent(int32_t elementState) {
  BStatus(elementState);
  Paint();
}

void MCAnimation::ResetElement() {
  if (state_ != ElementState::Passive) SetElementState(ElementState::Passive, true);
}

void MCAnimation::ResetRadioGroup(const std::string& RadioGroupName) {
  if (plat::text::equalsNoCase(RadioGroupName, BRadiogroup) && state_ == ElementState::Active) ResetElement();
}

void MCAnimation::ResetAnimation(const std::string& state) {
  // Off the lists first: otherwise SetElementState could find a run heading for the same state and
  // return without setting or painting anything.
  if (onList_) onList_->remove(elementIndex_);
  if (offList_) offList_->remove(elementIndex_);
  SetElementState(CF::GetPhaseIndex(state), true);
}

void MCAnimation::ResetAnimationLoud(const std::string& state) {
  if (onList_) onList_->remove(elementIndex_);
  if (offList_) offList_->remove(elementIndex_);
  SetElementStateLoud(CF::GetPhaseIndex(state), true);
}

// ---------------------------------------------------------------- mouse

bool MCAnimation::HitTest(int32_t mausx, int32_t mausy, bool inOwnWindow) {
  if (!ActiveElement) return false;
  // The borders themselves do not count: with BLeft 10 and BWidth 5 the hits are 11 to 14.
  if (!(BLeft < mausx && mausx < BLeft + BWidth && BTop < mausy && mausy < BTop + BHeight)) return false;
  if (state_ == ElementState::Invisible) return false;
  if (!shaped_) return true;
  // A shaped strip is hit only where its own window lies under the cursor.
  // A press its own window received lay there: the pointer may have moved
  // on before the engine's tick read it, and the press was otherwise lost
  // while its run still played.
  if (inOwnWindow && shapeBox_) return true;
  return shapeBoxUnderCursor(shapeBox_, interface_) || ignoreFindWindowCheckFlag;
}

bool MCAnimation::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool itsme) {
  // A shaped strip takes a press only from its own window, flagged by itsme. The same press
  // reported for the scene is refused, so it cannot start a second run.
  if (NoTouchFlag || (shaped_ && !itsme)) return false;
  const bool hit = HitTest(mausx, mausy, itsme);
  if (hit) PushMe(true);
  return hit;
}

bool MCAnimation::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  if (itsme || !shaped_) return HitTest(mausx, mausy, itsme);
  return false;
}

void MCAnimation::sendCommand() {
  if (interface_) interface_->BefehlDown(BFunctionName, BFunctionValue, BName, elementIndex_, "");
}

// The click does not change the state: the command reaches its controller
// with the state from before the click; the run sets the new one at its end.
void MCAnimation::PushMe(bool DoCalls) {
  // The run is listed before the command goes out. A handler that answers a passive strip's
  // command with SetElementState(Active) thus finds the index on onList_ and leaves the change to
  // the run.
  OrganiseAnimation();
  if (DoCalls) sendCommand();
}

// ---------------------------------------------------------------- runs

void MCAnimation::OrganiseAnimation() {
  // The state stays Passive until the forward run reaches its last phase, so another press before
  // that stamps a new start time and the strip plays from the beginning. Invisible and rollover
  // states start nothing.
  if (state_ == ElementState::Passive) {
    if (onList_) onList_->add(elementIndex_);
    animationOnStartTime = now();
  } else if (state_ == ElementState::Active) {
    if (offList_) offList_->add(elementIndex_);
    animationOffStartTime = now();
  }
}

// With 12 phases at 24 frames per second this is 500 ms. It divides by the frame rate, so callers
// rule out zero first.
double MCAnimation::runLength() const { return Phases * 1000.0 / framesPerSecond_; }

bool MCAnimation::DoAnimationOnControl() {
  const double e = since(animationOnStartTime);
  int32_t v = 1000;
  // v is the share of the run still to go, in thousandths, falling from 1000 to 0 and then below.
  // The test keeps a zero frame rate or zero run length out of the division.
  if (framesPerSecond_ != 0 && Phases != 0) v = plat::text::toInt32((1.0 - e / runLength()) * 1000.0);
  const float f = float(v) / 1000.0f;
  const bool running = v >= 0;
  // With 12 phases over 500 ms, 250 ms gives v = 500 and phase 6 + 1 = 7.
  const int32_t p = int32_t(std::floor(double(1.0f - f) * Phases)) + 1;
  // The last phase begins one frame before the run is over, at about 458 of 500 ms, and the state
  // turns Active there while the result stays true until v is negative. Paint comes before BStatus
  // because BStatus replaces ActualPhaseValue with ActivePhase.
  if (p >= Phases) {
    ActualPhaseValue = Phases;
    Paint();
    BStatus(ElementState::Active);
  } else if (p != ActualPhaseValue) {
    ActualPhaseValue = p;
    Paint();
  }
  return running;
}

bool MCAnimation::DoAnimationOffControl() {
  const double e = since(animationOffStartTime);
  int32_t v = 1000;
  // Here v counts the share already played, from 0 upwards, so the run is over once it passes
  // 1000.
  if (framesPerSecond_ != 0 && Phases != 0) v = plat::text::toInt32(e / runLength() * 1000.0);
  const float f = float(v) / 1000.0f;
  const bool running = v <= 1000;
  // Counts down from Phases: of 12 phases over 500 ms, 250 ms shows 12 - 6 = 6. Zero is reached
  // only at the full length, and PassivePhase is then painted in its place.
  const int32_t p = Phases - int32_t(std::floor(double(f) * Phases));
  if (p <= 0) {
    ActualPhaseValue = PassivePhase;
    Paint();
    BStatus(ElementState::Passive);
  } else if (p != ActualPhaseValue) {
    ActualPhaseValue = p;
    Paint();
  }
  return running;
}

void MCAnimation::SetPhase(int32_t phase) {
  ActualPhaseValue = phase;
  if (strip_) Paint();
}

// The rollover path starts only for sub-types holding "rollover"; a strip's
// is "STRIP", so the engine never calls these on a strip.
void MCAnimation::StartFade() {
  if (state_ == ElementState::Passive || state_ == ElementState::PassiveRollover)
    SetElementState(ElementState::PassiveRollover, true);
  else if (state_ == ElementState::Active)
    SetElementState(ElementState::ActiveRollover, true);
  BFadestarttime = now();
}

bool MCAnimation::DoAnimControl(int32_t mausx, int32_t mausy) {
  // Negative during the first 240 ms, the delay in which leaving the strip still cancels the
  // rollover. Once AnimationActiveFlag is set, the pointer's position no longer matters.
  const int32_t d = since(BFadestarttime) - 240;
  if (d > 0) AnimationActiveFlag = true;
  if (!AnimationActiveFlag && !HitTest(mausx, mausy)) {
    SetElementState(ElementState::Passive, true);
    return false;
  }
  const int32_t v = plat::text::toInt32((1.0 - d / 240.0) * 1000.0);
  if (v < 0) return false;
  switch (state_) {
    case ElementState::Passive:
    case ElementState::Active:
    case ElementState::Invisible:
      return true;
    case ElementState::PassiveRollover:
    case ElementState::ActiveRollover:
      // 120 ms after the delay v is 500, which gives phase 7 of 12. At v = 0 the formula would
      // give 13, one past the end, hence the separate case. During the delay v is above 1000 and
      // the result is zero or less, so nothing is painted and the phase goes back to 1.
      ActualPhaseValue = v == 0 ? Phases : int32_t(std::floor((1.0 - v / 1000.0) * Phases)) + 1;
      if (ActualPhaseValue > 0)
        Paint();
      else
        ActualPhaseValue = 1;
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- pixels

void MCAnimation::LoadGraphics(MCSourceMaster* sourcemaster) {
  for (MCBitmap* b : {strip_.get(), patternP_.get(), patternA_.get(), patternPR_.get(), patternAR_.get()})
    if (b) b->LoadGraphics(sourcemaster, false);
  if (!shaped_ || !strip_) return;
  // The negative offsets turn scene coordinates into those of the strip's own window, whose origin
  // lies at BLeft, BTop. The picture is painted before the mask is applied to the same window.
  strip_->Paint(shapeBox_, this, -BLeft, -BTop, false, true);
  const std::string version = interface_ ? interface_->WindowsVersion : std::string();
  killhandle_ = !plat::text::equalsNoCase(version, "win95");
  strip_->ApplyShapeMask(shapeBox_, transparency_, GetSpecialValue("Mask"), killhandle_);
}

void MCAnimation::Paint() {
  if (!shaped_) {
    if (strip_) strip_->Paint(canvas_, this, 0, 0, false, true);
    return;
  }
  if (strip_) strip_->Paint(shapeBox_, this, -BLeft, -BTop, false, true);
  // Placed once, also without a picture.
  if (!shapePlaced_ && shapeBox_ && plat::gui::running()) {
    placeShapeBox(shapeBox_, *this, interface_, canvas_);
    // Set only after the placing, so a paint that comes before the window exists or the window
    // system runs leaves the job to a later one.
    shapePlaced_ = true;
  }
}

void MCAnimation::UnloadAll() {
  if (shaped_) {
    // Must run while strip_ still exists, as unloadPictures below releases it. The window is only
    // hidden and forgotten here, since shapeBox_ is a borrowed pointer.
    if (!killhandle_ && strip_) strip_->DestroyRegion();
    hideShapeBox(shapeBox_);
    shapeBox_ = nullptr;
  }
  unloadPictures({&strip_, &patternP_, &patternA_, &patternPR_, &patternAR_});
  onList_ = offList_ = nullptr;
  interface_ = nullptr;
  persistence_ = nullptr;
  tool_ = nullptr;
  canvas_ = nullptr;
  tables_.clear();
}
