/*
 * Holds a slider's numeric value together with the pixel position of its head and keeps the two in
 * step. CreateElement reads limits, start value and specials; after that a drag goes from mouse to
 * pointer to value, while setters and shortcuts go from value to pointer. StartWert stores the
 * value and writes it to the persistence, and Paint draws from Pointerposition and state_. Changes
 * leave as a command through sendValue, or, for drags, go to an event target if one is set. A
 * pop-up scroller draws into a window of its own, which Paint sets up once.
 */
#include "skin/elements/MCScroller.h"

#include <algorithm>
#include <cmath>

#include "foundation/CF.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/elements/MCButton.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/ScrollerValues.h"

namespace {

int32_t nearest(double v) { return plat::text::toInt32(v); }

bool isTrue(const std::string& value) { return plat::text::equalsNoCase(value, "TRUE"); }

bool contains(const std::string& text, const char* word) {
  return plat::text::findNoCase(text, word) != std::string::npos;
}

}  // namespace

MCScroller::MCScroller() { MAUSDOWNEVENT = true; }

MCScroller::~MCScroller() = default;

// An orientation can be neither horizontal nor vertical. CreateElement then sets no pointer
// limits, and code that tests only horizontal() takes its vertical branch.
bool MCScroller::horizontal() const { return plat::text::equalsNoCase(fields.ScrollerOrientation, "horizontal"); }

bool MCScroller::vertical() const { return plat::text::equalsNoCase(fields.ScrollerOrientation, "vertical"); }

// --- Value model ---

bool MCScroller::StartWert(double value) {
  // value_ must be set first, because valueText below reads it for the persistence. Every change
  // of value passes through here, so a drag writes the stored value at each move.
  value_ = wholeValues_ ? double(nearest(value)) : value;
  if (!BPersistenz.empty() && persistence_)
    persistence_->SetPersistantValue(persistence_->CPersistenz(BPersistenz), BName, valueText());
  return true;
}

void MCScroller::TakeWholeValues() {
  // The switch goes one way. The current value is sent through StartWert again so that it becomes
  // whole, is stored that way, and the head follows; nothing is painted here.
  if (wholeValues_) return;
  wholeValues_ = true;
  StartWert(value_);
  PointerFromValue();
}

std::string MCScroller::valueText() const { return plat::text::numberToText(value_); }

void MCScroller::PointerFromValue() {
  const int32_t R = range();
  // Without a range there is no scale to divide by, so the head stays where it is.
  if (R == 0) return;
  // The value is scaled onto the head's travel. With ScrollerMin 0, a range of 1000, Pointermin 10
  // and Pointermax 210, the value 250 gives 10 + 250 * 200 / 1000 = 60 when horizontal. Vertically
  // it gives 210 - 0.2 * 250 = 160, so larger values lie nearer the top.
  const double P = Pointermax - Pointermin;
  if (horizontal())
    Pointerposition = Pointermin + nearest((value_ - fields.ScrollerMin) * P / R);
  else
    Pointerposition = nearest(Pointermax - (P / R) * (value_ - fields.ScrollerMin));
}

void MCScroller::ValueFromPointer() {
  const int32_t R = range();
  // The reverse of PointerFromValue: with 200 pixels for 1000 units perUnit is 0.2, and a
  // horizontal head at 60 gives (60 - 10) / 0.2 = 250. No range or no travel makes perUnit 0, and
  // the value is then kept.
  const double perUnit = R == 0 ? 0.0 : double(Pointermax - Pointermin) / R;
  if (perUnit == 0.0) return;
  if (horizontal())
    StartWert(fields.ScrollerMin + (Pointerposition - Pointermin) / perUnit);
  else
    StartWert(fields.ScrollerMin + (Pointermax - Pointerposition) / perUnit);
}

int32_t MCScroller::GetScrollerByPromille() {
  return skin::scrollervalue::toPart(fields.ScrollerMin, fields.ScrollerMax, value_, 1000);
}

int32_t MCScroller::GetScrollerByPercent() {
  return skin::scrollervalue::toPart(fields.ScrollerMin, fields.ScrollerMax, value_, 100);
}

double MCScroller::GetScrollerByValue() { return value_; }

void MCScroller::setValue(double v, bool force, bool paintHidden) {
  // Forced, the value is stored, the head recalculated and painted even if nothing changed.
  // Otherwise an equal value does nothing, and paintHidden decides whether an invisible scroller
  // is painted too. The comparison uses v before StartWert makes it whole.
  if (force) {
    StartWert(v);
    PointerFromValue();
    Paint();
  } else if (v != value_) {
    StartWert(v);
    PointerFromValue();
    if (paintHidden || state_ != ElementState::Invisible) Paint();
  }
}

void MCScroller::SetScrollerByPromille(int32_t promille, bool silent, bool Paintforceflag) {
  setValue(skin::scrollervalue::fromPart(fields.ScrollerMin, fields.ScrollerMax, promille, 1000), Paintforceflag, true);
  // The push happens even if the value stayed the same. PushMe does more than send: it toggles
  // state_, paints, and may switch the master button on.
  if (!silent) PushMe(true);
}

void MCScroller::SetScrollerByPercent(int32_t percent, bool silent, bool Paintforceflag) {
  setValue(skin::scrollervalue::fromPart(fields.ScrollerMin, fields.ScrollerMax, percent, 100), Paintforceflag, true);
  if (!silent) PushMe(true);
}

void MCScroller::SetScrollerByValue(double v, bool silent, bool Paintforceflag) {
  // Unlike the percent and promille setters, this one passes false for paintHidden, so an
  // invisible scroller is painted only when forced.
  setValue(skin::scrollervalue::clampValue(fields.ScrollerMin, fields.ScrollerMax, v), Paintforceflag, false);
  if (!silent) PushMe(true);
}

// --- Mouse ---

bool MCScroller::insideRect(int32_t x, int32_t y) const {
  // Both edges are excluded: with BLeft 100 and BWidth 50, x counts from 101 to 149.
  return BLeft < x && x < BLeft + BWidth && BTop < y && y < BTop + BHeight;
}

bool MCScroller::onHead(int32_t x, int32_t y) const {
  // Pointerposition is the centre of the head, measured from the element's own edge. With BLeft
  // 100, Pointerposition 60 and Pointerwith 20 the head is hit for x between 150 and 170, both
  // excluded.
  if (horizontal())
    return BTop < y && y < BTop + BHeight && BLeft + Pointerposition - fields.Pointerwith / 2.0 < x &&
           x < BLeft + Pointerposition + fields.Pointerwith / 2.0;
  return BLeft < x && x < BLeft + BWidth && BTop + Pointerposition - fields.Pointerheight / 2.0 < y &&
         y < BTop + Pointerposition + fields.Pointerheight / 2.0;
}

int32_t MCScroller::MouseOffsetAlongAxis(int32_t x, int32_t y) const { return horizontal() ? x - BLeft : y - BTop; }

bool MCScroller::HitTestPointer(int32_t x, int32_t y, bool& anywhere, bool act) {
  // The "jump" behaviour has two forms. Without a jump step the whole rectangle counts as the
  // head, and anywhere is set for the caller; with one, a press beside the head moves it a step
  // towards the mouse.
  const bool jump = plat::text::equalsNoCase(fields.Sliderbehave, "jump");
  bool stepMode = false;
  if (jump && jumpStep_ == 0) anywhere = true;
  if (jump && jumpStep_ != 0) stepMode = true;
  // Only MausDownCheck passes act, so hovering and releasing test the position without moving the
  // head or sending a value.
  if (act && stepMode && insideRect(x, y) && state_ != ElementState::Invisible) {
    if (onHead(x, y)) {
      stepMode = false;
      ScrollerHeadOffset = MouseOffsetAlongAxis(x, y) - Pointerposition;
    }
    if (stepMode) JumpTowards(x, y);
  }
  if (anywhere) return insideRect(x, y) && state_ != ElementState::Invisible;
  // After a step this tests the head at its new place. If it has not reached the mouse the result
  // is false, although JumpTowards has already moved the head and sent the value.
  if (!onHead(x, y) || state_ == ElementState::Invisible) return false;
  // Remembers where on the head the mouse took hold, so the head does not snap its centre to the
  // mouse. Grabbed at 58 with the head at 60 the offset is -2, and a drag to 68 puts the head at
  // 70.
  ScrollerHeadOffset = MouseOffsetAlongAxis(x, y) - Pointerposition;
  return true;
}

void MCScroller::JumpTowards(int32_t x, int32_t y) {
  int32_t t = MouseOffsetAlongAxis(x, y);
  // A step aims the centre of the head, so an offset left from an earlier grab must not shift it.
  ScrollerHeadOffset = 0;
  const int32_t d = nearest(jumpStep_ * pixelsPerUnit_);
  if (t == Pointerposition) return;
  // The step never passes the mouse. With a jump step of 50 and 0.2 pixels per unit d is 10: from
  // 60, a press at 200 moves to 70, and a press at 65 moves to 65.
  t = t > Pointerposition ? std::min(t, Pointerposition + d) : std::max(t, Pointerposition - d);
  if (SetPointerClamped(t)) Paint();
  // Sent even when SetPointerClamped reports no movement, for example with the head already at its
  // end.
  sendValue();
}

bool MCScroller::SetPointerClamped(int32_t t) {
  int32_t position = t - ScrollerHeadOffset;
  // The limits are shifted by the grab offset, which is the same as comparing t -
  // ScrollerHeadOffset with them. The mouse may leave the element while the head stops at its end.
  if (t <= Pointermin + ScrollerHeadOffset)
    position = Pointermin;
  else if (t >= Pointermax + ScrollerHeadOffset)
    position = Pointermax;
  // An unmoved head returns before ValueFromPointer, so a value finer than one pixel is not
  // overwritten by the pixel's value.
  if (position == Pointerposition) return false;
  const double before = value_;
  Pointerposition = position;
  ValueFromPointer();
  // With 20 pixels per unit and the head at 10 for value 0, a drag to 15 gives 0.25, which becomes
  // 0. The head goes back to 10 and the result is false, so DoScrollControl neither paints nor
  // sends.
  if (!wholeValues_) return true;
  // The head goes to the step the value stands on; a pixel that leaves it
  // on the same step moves nothing.
  PointerFromValue();
  return value_ != before;
}

// A closed pop-up keeps its rectangle but is not on screen: nothing there is
// its to hover or press.
bool MCScroller::closedPopUp() const {
  if (!PopUpScrollerFlag || !popUpForm_) return false;
  // Without a running window system a pop-up counts as closed, so it takes neither hover nor
  // press.
  return !plat::gui::running() || !plat::gui::ws().isVisible(plat::gui::Hwnd(popUpForm_->hWnd()));
}

bool MCScroller::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t, int32_t) {
  if (closedPopUp()) return false;
  // Hovering accepts the whole rectangle, while a press starts with false and needs the head
  // unless the jump behaviour widens it.
  bool anywhere = true;
  return HitTestPointer(mausx, mausy, anywhere, false);
}

bool MCScroller::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool) {
  if (closedPopUp()) return false;
  bool anywhere = false;
  if (!HitTestPointer(mausx, mausy, anywhere, true)) return false;
  PushMe(true);
  return true;
}

bool MCScroller::MausUpCheck(int32_t mausx, int32_t mausy, bool) {
  bool anywhere = false;
  // The hit is tested before the state changes, because HitTestPointer also reads state_. The
  // reset below does not depend on the hit, so letting go outside the element releases it too.
  const bool hit = HitTestPointer(mausx, mausy, anywhere, false);
  if (state_ != ElementState::Passive) {
    state_ = ElementState::Passive;
    Paint();
  }
  return hit;
}

void MCScroller::sendValue() {
  // The value travels as text. Without an interface, as after UnloadAll, nothing is sent.
  if (interface_) interface_->BefehlDown(BFunctionName, BFunctionValue, BName, elementIndex_, valueText());
}

void MCScroller::PushMe(bool DoCalls) {
  // Any state other than Active, rollover and invisible included, becomes Active.
  state_ = state_ == ElementState::Active ? ElementState::Passive : ElementState::Active;
  Paint();
  if (DoCalls) sendValue();
  // Runs even when DoCalls is false. A master that is already active or is locked gets no push.
  if (hasMaster_ && masterButton_) {
    const int32_t masterState = masterButton_->BStatus().value_or(0);
    if (masterState != ElementState::Active && masterState != ElementState::ActiveRollover &&
        !masterButton_->buttonlockedFlag)
      masterButton_->PushMe(true);
  }
}

void MCScroller::DoScrollControl(int32_t mausx, int32_t mausy) {
  // A mouse move that changes nothing ends here, so repeated moves beyond an end send no further
  // commands.
  if (!SetPointerClamped(MouseOffsetAlongAxis(mausx, mausy))) return;
  Paint();
  // The target gets the value as a number and replaces the command for drags only; PushMe and
  // JumpTowards still use sendValue. If a null target was set, drags fall back to the command as
  // well.
  if (hasEventTarget_ && eventTarget_)
    eventTarget_->UniversalObjectBefehl("ScrollerChanged",
                                        {BFunctionName, BFunctionValue, BName, elementIndex_, value_});
  else
    sendValue();
}

// --- Shortcuts ---

void MCScroller::ShortcutEvent(const std::string& message, int32_t, int32_t, int32_t, int32_t) {
  using plat::text::equalsNoCase;
  if (equalsNoCase(message, "MIN"))
    MIN_Event();
  else if (equalsNoCase(message, "MAX"))
    MAX_Event();
  else if (equalsNoCase(message, "PLUS"))
    PLUS_Event();
  else if (equalsNoCase(message, "MINUS"))
    MINUS_Event();
  else if (equalsNoCase(message, "NEUTRAL"))
    NEUTRAL_Event();
}

void MCScroller::MIN_Event() { SetScrollerByPercent(0, false, true); }

void MCScroller::MAX_Event() { SetScrollerByPercent(100, false, true); }

void MCScroller::MINUS_Event() {
  // A promille step is taken before a step in value units, and with both at 0 the shortcut does
  // nothing. At 400 promille a step of 50 asks for 350.
  if (minusStepPromille_ != 0)
    SetScrollerByPromille(GetScrollerByPromille() - minusStepPromille_, false, true);
  else if (minusStep_ != 0)
    SetScrollerByValue(value_ - minusStep_, false, true);
}

void MCScroller::PLUS_Event() {
  if (plusStepPromille_ != 0)
    SetScrollerByPromille(GetScrollerByPromille() + plusStepPromille_, false, true);
  else if (plusStep_ != 0)
    SetScrollerByValue(value_ + plusStep_, false, true);
}

void MCScroller::NEUTRAL_Event() {
  // A flag picks the unit here, not a test for 0 as with the steps, because 0 is a usable neutral
  // position.
  if (neutralIsPromille_)
    SetScrollerByPromille(neutralValuePromille_, false, true);
  else
    SetScrollerByValue(neutralValue_, false, true);
}

// --- Creation ---

void MCScroller::readSpecial(const std::string& key, const std::string& value, const ElementCreateArgs& args) {
  using plat::text::equalsNoCase;
  // Parsed once for every key. Text that is no number leaves the numeric settings below as they
  // were.
  const auto number = plat::text::parseNumber(value);
  const int32_t whole = number ? nearest(*number) : 0;
  // The slot is replaced only if a bitmap was really made, so an empty or unknown name keeps the
  // picture already there.
  auto bitmap = [&](std::unique_ptr<MCBitmap>& slot) {
    if (!value.empty())
      if (auto b = skin::cf::CreateElementBitmap(args, value)) slot = std::move(b);
  };
  if (equalsNoCase(key, "SHORTCUTMINUSSTEP")) {
    // Setting a step in one unit clears it in the other, so of two competing specials the one read
    // last counts. The plus step and the neutral value work the same way.
    if (number) minusStep_ = whole, minusStepPromille_ = 0;
  } else if (equalsNoCase(key, "SHORTCUTPLUSSTEP")) {
    if (number) plusStep_ = whole, plusStepPromille_ = 0;
  } else if (equalsNoCase(key, "SHORTCUTNEUTRALVALUE")) {
    if (number) neutralValue_ = whole, neutralValuePromille_ = 0, neutralIsPromille_ = false;
  } else if (equalsNoCase(key, "SHORTCUTMINUSSTEPPROMILLE")) {
    if (number) minusStepPromille_ = whole, minusStep_ = 0;
  } else if (equalsNoCase(key, "SHORTCUTPLUSSTEPPROMILLE")) {
    if (number) plusStepPromille_ = whole, plusStep_ = 0;
  } else if (equalsNoCase(key, "SHORTCUTNEUTRALVALUEPROMILLE")) {
    if (number) neutralValuePromille_ = whole, neutralValue_ = 0, neutralIsPromille_ = true;
  } else if (equalsNoCase(key, "MASTER")) {
    if (!value.empty()) {
      // The lookup happens now, so the master must already exist when this special is read. A
      // missing element, or one that is no MCButton, gives nullptr, which PushMe checks for.
      masterButton_ = appMaster_ ? dynamic_cast<MCButton*>(appMaster_->GetElement(value)) : nullptr;
      hasMaster_ = true;
    }
  } else if (equalsNoCase(key, "jumpstep")) {
    // Takes the parsed number itself, not the whole one, so a fractional jump step is kept.
    if (number) jumpStep_ = *number;
  } else if (equalsNoCase(key, "SCROLLERHEAD_PR")) {
    bitmap(headPR_);
  } else if (equalsNoCase(key, "SCROLLERBACKGROUND_PR")) {
    bitmap(backgroundPR_);
  } else if (equalsNoCase(key, "SCROLLERBACKGROUND_A")) {
    bitmap(backgroundA_);
  } else if (equalsNoCase(key, "SCROLLERHEAD_A")) {
    bitmap(headA_);
  } else if (equalsNoCase(key, "MOUSEWHEEL")) {
    if (isTrue(value)) MousewheelEventsFlag = true;
  } else if (equalsNoCase(key, "MouseInVisible")) {
    if (isTrue(value)) MouseInVisibleFlag = true;
  } else if (equalsNoCase(key, "permanent")) {
    if (isTrue(value)) popUpPermanent_ = true;
  } else if (equalsNoCase(key, "FREE")) {
    if (isTrue(value)) FreeScroller = true;
  }
}

void MCScroller::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);
  if (!record) return;
  const MCTransferbutton& tb = *record;
  CF::CopyScrollerAttributes(fields, tb);
  auto make = [&](const std::string& name) { return skin::cf::CreateElementBitmap(args, name); };
  background_ = make(tb.ScrollerBackground);
  passive_ = make(tb.Passive);
  invisible_ = make(tb.Invisible);
  head_ = make(tb.ScrollerHead);
  cornerLT_ = make(tb.ScrollerCornerLT);
  cornerRB_ = make(tb.ScrollerCornerRB);
  headLT_ = make(tb.ScrollerHeadLT);
  headRB_ = make(tb.ScrollerHeadRB);
  patternP_ = make(tb.ResizePattern_P);
  patternA_ = make(tb.ResizePattern_A);
  patternPR_ = make(tb.ResizePattern_PR);
  patternAR_ = make(tb.ResizePattern_AR);
  patternHead_ = make(tb.ResizePattern_SCROLLHEAD);
  patternBackground_ = make(tb.ResizePattern_SCROLLBG);
  state_ = CF::GetPhaseIndex(tb.state);
  // Two zero limits count as not given and become 0 to 1000. This must come before StartWert and
  // PointerFromValue, since the head cannot be placed without a range.
  if (fields.ScrollerMax == 0 && fields.ScrollerMin == 0) {
    fields.ScrollerMax = 1000;
    fields.ScrollerMin = 0;
  }
  MBMPhasesValue = Phases;
  double start = tb.StartWert;
  // A stored number takes precedence over the record's start value. StartWert then writes the
  // chosen value back under the same key.
  if (!BPersistenz.empty() && persistence_) {
    const std::string stored = persistence_->GetPersistantValue(BName, persistence_->CPersistenz(BPersistenz));
    // A stored text that is no number leaves the record's start value.
    if (auto n = plat::text::parseNumber(stored); n && !stored.empty()) start = *n;
  }
  StartWert(start);
  if (horizontal() || vertical()) {
    const int32_t size = horizontal() ? fields.Pointerwith : fields.Pointerheight;
    // The centre of the head stops half its size before each end. A width of 220 and a head of 20
    // give limits of 10 and 210, a travel of 200 pixels.
    Pointermin = size / 2;
    Pointermax = (horizontal() ? BWidth : BHeight) - size / 2;
    PointerFromValue();
    // A start value outside the limits would put the head off the track; only the head is pulled
    // in, the value stays. The min and max matter when the head is larger than the element: width
    // 10 and head 20 give limits 10 and 0, and std::clamp needs them in order.
    Pointerposition = std::clamp(Pointerposition, std::min(Pointermin, Pointermax), std::max(Pointermin, Pointermax));
  }
  // Cleared before the specials are copied, because readSpecial may set it during that copy.
  jumpStep_ = 0;
  copyRecordTables(tb, elementIndex_, true,
                   [&](const std::string& k, const std::string& v) { readSpecial(k, v, args); });
  if (range() != 0) {
    // The scale JumpTowards uses to turn its step into pixels: (220 - 20) / 1000 gives 0.2 pixels
    // per unit. Without a range it is not set here.
    if (horizontal()) pixelsPerUnit_ = double(BWidth - fields.Pointerwith) / range();
    if (vertical()) pixelsPerUnit_ = double(BHeight - fields.Pointerheight) / range();
  }
  // Comes after the specials, since popUpPermanent_ is one of them and is handed to the new form.
  if (contains(BSubTyp, "popup")) {
    PopUpScrollerFlag = true;
    popUpForm_ = std::make_unique<PopUpScrollForm>();
    popUpForm_->Create(this, interface_, elementIndex_);
    popUpForm_->permanent = popUpPermanent_;
  }
}

// --- Drawing ---

void MCScroller::LoadGraphics(MCSourceMaster* sourcemaster) {
  // Counts the pictures that exist and were asked to load; names that gave no bitmap are skipped.
  loadedCount_ = 0;
  for (MCBitmap* b : {passive_.get(), background_.get(), head_.get(), invisible_.get(), patternP_.get(),
                      patternA_.get(), patternPR_.get(), patternAR_.get(), patternHead_.get(), patternBackground_.get(),
                      headPR_.get(), backgroundPR_.get(), backgroundA_.get(), headA_.get(), cornerLT_.get(),
                      cornerRB_.get(), headLT_.get(), headRB_.get()}) {
    if (!b) continue;
    b->LoadGraphics(sourcemaster, false);
    ++loadedCount_;
  }
}

void MCScroller::Paint() {
  const bool popUp = PopUpScrollerFlag && popUpForm_;
  ElementCanvas* target = popUp ? static_cast<ElementCanvas*>(popUpForm_.get()) : canvas_;
  // A pop-up draws into its own window, so the element's place in the scene is taken out of the
  // coordinates.
  const int32_t ox = popUp ? -BLeft : 0;
  const int32_t oy = popUp ? -BTop : 0;
  auto picture = [&](MCBitmap* b) {
    if (b) b->Paint(target, this, ox, oy, false, true);
  };
  // Must be tested before "scroller", because "mbmscroller" contains that word too. This kind
  // draws one picture and no separate head.
  if (contains(BSubTyp, "mbmscroller")) {
    picture(state_ == ElementState::Invisible ? invisible_.get() : passive_.get());
  } else if (contains(BSubTyp, "scroller")) {
    if (state_ == ElementState::Invisible) {
      picture(invisible_.get());
    } else {
      MCBitmap* track = background_.get();
      MCBitmap* head = head_.get();
      // Track and head choose their state pictures independently, and each falls back to its
      // normal picture when none was named. A pop-up uses the normal pictures in every visible
      // state.
      if (!popUp) {
        if (state_ == ElementState::PassiveRollover && backgroundPR_)
          track = backgroundPR_.get();
        else if (state_ == ElementState::Active && backgroundA_)
          track = backgroundA_.get();
        if (state_ == ElementState::PassiveRollover && headPR_)
          head = headPR_.get();
        else if (state_ == ElementState::Active && headA_)
          head = headA_.get();
      }
      // The track goes first, since the head is drawn over it.
      picture(track);
      int32_t x = 0, y = 0;
      if (horizontal()) {
        // The centre becomes the left edge: Pointerposition 60 with Pointerwith 20 gives x = 50,
        // and in a pop-up with BLeft 300 it gives -250.
        x = popUp ? nearest(Pointerposition - BLeft - fields.Pointerwith / 2.0)
                  : nearest(Pointerposition - fields.Pointerwith / 2.0);
        y = oy;
      } else {
        x = ox;
        y = popUp ? nearest(Pointerposition - BTop - fields.Pointerheight / 2.0)
                  : nearest(Pointerposition - fields.Pointerheight / 2.0);
      }
      // The head stays inside the element: a row drawn beyond its edge would
      // stay behind on the scene once the head moves away.
      if (head && !popUp) {
        // The limit uses the real size of the picture, which may differ from Pointerwith: a
        // picture 30 wide in an element of 220 stops at 190. The inner max keeps the upper bound
        // from going below 0 when the picture is larger than the element.
        if (horizontal())
          x = std::clamp(x, 0, std::max(0, BWidth - head->BMPwidth));
        else
          y = std::clamp(y, 0, std::max(0, BHeight - head->BMPheight));
      }
      if (head) head->PaintScrollhead(target, this, x, y);
    }
  }
  // Done at the first paint and not at creation, because the parent can depend on canvas_. The
  // flag keeps later paints from moving the window back.
  if (popUp && !popUpParented_) setUpPopUpWindow();
}

// --- Pop-up window ---

void MCScroller::setUpPopUpWindow() {
  // Leaves popUpParented_ unset when there is no window system yet, so a later Paint tries again.
  if (!popUpForm_ || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  const auto window = plat::gui::Hwnd(popUpForm_->hWnd());
  ws.setWindowPos(window, plat::gui::HwndTop, BLeft, BTop, BWidth, BHeight, plat::gui::swp::NoActivate);
  plat::gui::Hwnd parent = 0;
  // A free scroller hangs on the interface's background window, any other on the window of its
  // canvas. ShowPopUpScrollerAtPos must use coordinates that match this choice.
  if (FreeScroller)
    parent = interface_ ? plat::gui::Hwnd(interface_->GetHintergrundHwnd()) : 0;
  else if (canvas_)
    parent = plat::gui::Hwnd(canvas_->hWnd());
  ws.setParent(window, parent);
  // Exactly these style bits: the window stays hidden until it is shown.
  ws.setStyle(window, plat::gui::style::Child | plat::gui::style::ClipSiblings | plat::gui::style::ClipChildren);
  popUpParented_ = true;
}

void MCScroller::moveCursor(int32_t x, int32_t y) {
  if (plat::gui::running()) plat::gui::ws().setCursorPos({x, y});
}

bool MCScroller::HidePopUpScroller() {
  if (PopUpScrollerFlag && popUpForm_) {
    // The cursor goes back only if the last ShowPopUpScrollerAtPos asked for it; the position is
    // the one PopScroller saved. The result is true even for a scroller that is no pop-up.
    if (SetCurPos) moveCursor(savedCursorX_, savedCursorY_);
    if (plat::gui::running()) plat::gui::ws().show(plat::gui::Hwnd(popUpForm_->hWnd()), false);
  }
  return true;
}

void MCScroller::ShowPopUpScrollerAtPos(int32_t left, int32_t top, bool stay, bool poscursor) {
  // Both flags are stored before the checks, so they change even when no window can be shown.
  SetCurPos = poscursor;
  letVisibleFlag = stay;
  if (!PopUpScrollerFlag || !popUpForm_ || !plat::gui::running()) return;
  int32_t x = left, y = top;
  // A free pop-up has the background window as parent, so the scene's position and the centring
  // offset are added: left 40, scene 100 and centre 20 give x = 160.
  if (FreeScroller && interface_) {
    x = left + interface_->GetSceneLeft(scene) + interface_->Get_CenterX();
    y = top + interface_->GetSceneTop(scene) + interface_->Get_CenterY();
  }
  auto& ws = plat::gui::ws();
  const auto window = plat::gui::Hwnd(popUpForm_->hWnd());
  ws.setWindowPos(window, plat::gui::HwndTop, x, y, BWidth, BHeight, plat::gui::swp::NoActivate);
  ws.show(window, true);
}

void MCScroller::PopScroller(int32_t xStart, int32_t yStart) {
  // Kept for PopdownScroller, which puts the cursor back there.
  savedCursorX_ = xStart;
  savedCursorY_ = yStart;
  int32_t ox = 0, oy = 0;
  if (interface_) {
    ox = interface_->Get_CenterX() + interface_->GetSceneLeft(scene) + interface_->GetSceneLeft("");
    oy = interface_->Get_CenterY() + interface_->GetSceneTop(scene) + interface_->GetSceneTop("");
  }
  // The cursor is set on the centre of the head, Pointerposition along the axis and half the
  // element across it, so that the user can drag at once.
  if (vertical())
    moveCursor(nearest(BLeft + BWidth / 2.0 + ox), BTop + Pointerposition + oy);
  else
    moveCursor(BLeft + Pointerposition + ox, nearest(BTop + BHeight / 2.0 + oy));
  showPopUpWindow(true);
}

void MCScroller::PopdownScroller() {
  moveCursor(savedCursorX_, savedCursorY_);
  showPopUpWindow(false);
}

// Up, the pop-up lies over everything its scene holds, the engine's views
// too, which are made after it.
void MCScroller::showPopUpWindow(bool show) {
  // Only the window is skipped for a scroller that is no pop-up; PopScroller and PopdownScroller
  // have moved the cursor by then.
  if (!PopUpScrollerFlag || !popUpForm_ || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  const auto window = plat::gui::Hwnd(popUpForm_->hWnd());
  if (show) ws.bringToTop(window);
  ws.show(window, show);
}

void MCScroller::GetPopUpPosition(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
  // Without a form the four arguments keep the values the caller gave them.
  if (popUpForm_) popUpForm_->GetPopUpPosition(left, top, width, height);
}

void MCScroller::SetPopUpPosition(int32_t pleft, int32_t pTop) {
  if (popUpForm_) popUpForm_->SetPopUpPosition(pleft, pTop);
  // The element's own position follows even without a form, because hit tests and Paint work from
  // BLeft and BTop.
  BLeft = pleft;
  BTop = pTop;
}

// --- The rest of the contract ---

void MCScroller::SetSendEventsToObject(ElementControl* element) {
  // The pointer is not owned; UnloadAll only clears it.
  eventTarget_ = element;
  hasEventTarget_ = true;
}

// Answers true for any name and is not the scroller's value, which GetScrollerByValue returns.
skin::Variant MCScroller::GetValue(const std::string&) { return skin::Variant(true); }

void MCScroller::UnloadAll() {
  // The pointers to other objects are only cleared. With them gone, later calls to sendValue and
  // StartWert reach neither the interface nor the persistence.
  interface_ = nullptr;
  masterButton_ = nullptr;
  persistence_ = nullptr;
  canvas_ = nullptr;
  if (popUpForm_) {
    // The form is told to unload while it still exists, then destroyed.
    popUpForm_->UnloadAll();
    popUpForm_.reset();
  }
  eventTarget_ = nullptr;
  unloadPictures({&background_, &passive_, &invisible_, &head_, &cornerLT_, &cornerRB_, &headLT_, &headRB_, &patternP_,
                  &patternA_, &patternPR_, &patternAR_, &patternHead_, &patternBackground_, &headPR_, &backgroundPR_,
                  &backgroundA_, &headA_});
  tables_.clear();
}

void MCScroller::SetLeinwand(ElementCanvas* F) { canvas_ = F; }

bool MCScroller::DoFadeControl(int32_t, int32_t) { return false; }

void MCScroller::ResetRadioGroup(const std::string&) {}

void MCScroller::ResetElement() {}

void MCScroller::SetElementState(int32_t elementState, bool, bool) {
  // Paints even if the state is the same, ignores both flags, and sends no command.
  state_ = elementState;
  Paint();
}

void MCScroller::SetElementVisible(bool visiblestate) {
  // Tested before "popup", so a scroller with both words changes its state and not its window.
  // Showing it again gives Passive, whatever state it had before it was hidden.
  if (contains(BSubTyp, "invisible")) {
    if (state_ == ElementState::Invisible && visiblestate) {
      state_ = ElementState::Passive;
      Paint();
    } else if (state_ != ElementState::Invisible && !visiblestate) {
      state_ = ElementState::Invisible;
      Paint();
    }
  } else if (contains(BSubTyp, "popup") && popUpForm_ && plat::gui::running()) {
    // Only the window is shown or hidden; state_ stays as it is. Subtypes with neither word ignore
    // the call.
    plat::gui::ws().show(plat::gui::Hwnd(popUpForm_->hWnd()), visiblestate);
  }
}

void MCScroller::StartFade() {}
