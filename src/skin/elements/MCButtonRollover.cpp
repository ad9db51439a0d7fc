// The button's answer to the pointer passing over it: the rollover picture at
// once, then a 500 ms cross-fade back to the resting picture once the pointer
// has left ("nofade": one tick); "animated" buttons run their phases forward
// over 240 ms after a dead time of 100 ms, and back over 240 ms once the
// pointer has left. Time is the system millisecond clock read on each tick.
#include <cmath>

#include "platform/clock/Clock.h"
#include "platform/fader/Fader.h"
#include "platform/text/Text.h"
#include "skin/elements/MCButton.h"
#include "skin/elements/MCInterface.h"

namespace {

// Both spans are doubles so that dividing the whole milliseconds by them keeps the fraction.
constexpr double kFadeMs = 500.0;
constexpr double kRunMs = 240.0;

int32_t nearestPixel(double v) { return plat::text::toInt32(v); }

void handOver(void (*set)(const plat::Surface*, int32_t, int32_t, int32_t), MCBitmap* picture) {
  if (picture) set(picture->data, picture->pitch, picture->BMPLeft, picture->BMPTop);
}

}  // namespace

// Moves a resting button to its rollover state and starts the clock for the way back. States not
// named here keep their picture, but the start time is renewed for them as well.
void MCButton::StartFade() {
  if (state_ == ElementState::Passive) {
    if (overEvents_ && interface_) interface_->SendUniversalereignis("MouseOverEvent", {elementIndex_, BName});
    SetElementState(ElementState::PassiveRollover, true, false);
  } else if (state_ == ElementState::PassiveRollover) {
    SetElementState(ElementState::PassiveRollover, true, false);
  } else if (state_ == ElementState::Active) {
    SetElementState(ElementState::ActiveRollover, true, false);
  }
  BFadestarttime = now();
}

// One tick of the run back; false means that it is over and the resting state is set. The share of
// the 240 ms gone by is taken in thousandths and the phases are counted down: with 8 phases, 60 ms
// give v = 250, f = 0.25 and phase floor(0.75 * 8) + 1 = 7.
bool MCButton::backwardRunStep(int32_t elapsedMs) {
  const int32_t v = nearestPixel(elapsedMs / kRunMs * 1000.0);
  const float f = float(v) / 1000.0f;
  if (f > 1.0f) {
    if (state_ == ElementState::PassiveRollover)
      SetElementState(ElementState::Passive, true, false);
    else if (state_ == ElementState::ActiveRollover)
      SetElementState(ElementState::Active, true, false);
    return false;
  }
  if (state_ == ElementState::Passive || state_ == ElementState::Active || state_ == ElementState::Invisible)
    return true;
  ActualPhaseValue = int32_t(std::floor((1.0f - f) * float(Phases))) + 1;
  if (ActualPhaseValue < 1) {
    ActualPhaseValue = 1;
    return true;
  }
  if (v == 0) ActualPhaseValue = 1;
  Paint();
  return true;
}

// One tick of the cross-fade; f falls from 1 to 0 over the 500 ms, and the blend gets 1 - f. After
// 125 ms v is 750, so the blend is called with 0.25. At exactly 500 ms v is 0 and a last frame is
// still painted; the tick after that sets the resting state and answers false.
bool MCButton::crossFadeStep(int32_t elapsedMs) {
  const int32_t v = nearestPixel((1.0 - elapsedMs / kFadeMs) * 1000.0);
  const float f = float(v) / 1000.0f;
  if (v < 0) {
    if (state_ == ElementState::PassiveRollover)
      SetElementState(ElementState::Passive, true, true);
    else if (state_ == ElementState::ActiveRollover)
      SetElementState(ElementState::Active, true, true);
    BFadestarttime = 0;
    return false;
  }
  plat::fader::SetDimensions(BWidth, BHeight);
  // Something else may have set a resting state since the last tick; painting a blend now would
  // cover its picture.
  if (state_ == ElementState::Passive || state_ == ElementState::Active || state_ == ElementState::Invisible)
    return true;
  const bool passiveSide = state_ == ElementState::PassiveRollover;
  handOver(plat::fader::SetSource1, passiveSide ? passive_.get() : active_.get());
  handOver(plat::fader::SetSource0, passiveSide ? passiveRollover_.get() : activeRollover_.get());
  if (fade_ && fade_->WritablePixels())
    plat::fader::SetDestination(fade_->WritablePixels(), fade_->pitch, fade_->BMPLeft, fade_->BMPTop);
  plat::fader::Begin();
  plat::fader::SetParam("Mode", 16);
  plat::fader::Blend(1.0f - f);
  plat::fader::End();
  if (fade_) {
    // A shaped button draws on its own window, so its place in the scene is taken off again by the
    // negative offsets.
    if (modes_.shaped)
      fade_->Paint(shapeBox_, this, -BLeft, -BTop, false, true);
    else
      fade_->Paint(canvas_, this, 0, 0, false, true);
  }
  return true;
}

bool MCButton::DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) {
  if (HitTest(actualMouseX, actualMouseY)) {
    // Renewed on each tick with the pointer on the button, so the way back is timed from the last
    // such tick and not from the moment the pointer came in.
    BFadestarttime = now();
    return true;
  }
  if (outEvents_ && interface_) interface_->SendUniversalereignis("MouseOutEvent", {elementIndex_, BName});
  if (modes_.animated) return backwardRunStep(plat::clock::elapsed(uint32_t(BFadestarttime), plat::clock::now()));
  // Setting the start back by 1000 ms puts it beyond the 500 ms of the fade, so crossFadeStep
  // finds v below 0 and ends on this same tick.
  if (modes_.nofade) BFadestarttime -= 1000;
  return crossFadeStep(plat::clock::elapsed(uint32_t(BFadestarttime), plat::clock::now()));
}

void MCButton::StartAnim() {
  if (state_ == ElementState::Passive || state_ == ElementState::PassiveRollover)
    SetElementState(ElementState::PassiveRollover, true, false);
  else if (state_ == ElementState::Active)
    SetElementState(ElementState::ActiveRollover, true, false);
  BFadestarttime = now();
}

bool MCButton::DoAnimControl(int32_t mausx, int32_t mausy) {
  const double deadTime = plat::text::val(deadTime_);
  // Time since the dead time ended, negative while it still runs. With a dead time of 100 and 160
  // ms gone, e is 60, v is 750, f is 0.75, and 8 phases give floor(0.25 * 8) + 1 = 3.
  const int32_t e = nearestPixel(plat::clock::elapsed(uint32_t(BFadestarttime), plat::clock::now()) - deadTime);
  // Once this is set, the pointer leaving no longer stops the run forward; the test below applies
  // to the dead time alone.
  if (e > 0) AnimationActiveFlag = true;
  if (!AnimationActiveFlag && !HitTest(mausx, mausy)) {
    // The pointer left inside the dead time: no animation runs.
    SetElementState(ElementState::Passive, true, false);
    return false;
  }
  const int32_t v = nearestPixel((1.0 - e / kRunMs) * 1000.0);
  const float f = float(v) / 1000.0f;
  if (v < 0) {
    ActualPhaseValue = Phases;
    Paint();
    return false;
  }
  if (state_ == ElementState::Passive || state_ == ElementState::Active || state_ == ElementState::Invisible)
    return true;
  const int32_t phase = int32_t(std::floor((1.0f - f) * float(Phases))) + 1;
  if (phase >= 1) {
    // At v = 0 the formula gives Phases + 1, one past the last phase, so the last one is put in
    // its place.
    ActualPhaseValue = v == 0 ? Phases : phase;
    Paint();
  } else {
    ActualPhaseValue = 1;
  }
  return true;
}

void MCButton::StartReleaseFade(int32_t targetState) {
  if (!modes_.animated || targetState != ElementState::Passive) return;
  // The state must be Passive before StartFade, which then takes its Passive branch and shows the
  // rollover state that the run back starts from. The entry in the fade list comes last, when the
  // start time is set.
  BStatus(ElementState::Passive);
  StartFade();
  if (fadeList_) fadeList_->add(elementIndex_);
}
