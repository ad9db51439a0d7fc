/*
 * Runs a skin button from its database record: it builds the state pictures, tests the mouse
 * against them, changes state on a press and sends the button's command to the interface. Creation
 * comes first, then loading of the graphics, then painting; presses from the mouse, a shortcut or
 * code meet in one routine. State changes pass through one setter that also stores the persistent
 * word, and painting picks the picture of the current state. A shaped button draws into its own
 * shape box instead of the shared canvas.
 */
#include "skin/elements/MCButton.h"

#include <algorithm>

#include "foundation/MCPersistanceMaster2.h"
#include "foundation/MCToolBox2.h"
#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"

namespace {

bool isTrue(const std::string& value) { return plat::text::equalsNoCase(value, "TRUE"); }

std::optional<int32_t> wholeNumber(const std::string& value) {
  if (auto n = plat::text::parseNumber(value)) return plat::text::toInt32(*n);
  return std::nullopt;
}

// The rollover states give no word, so a pointer passing over the button leaves the stored state
// as it was.
const char* persistedWord(int32_t state) {
  switch (state) {
    case ElementState::Passive:
      return "passive";
    case ElementState::Active:
      return "active";
    case ElementState::Invisible:
      return "invisible";
    default:
      return nullptr;
  }
}

}  // namespace

MCButton::MCButton() {
  MAUSDOWNEVENT = true;
  ActiveElement = true;
}

MCButton::~MCButton() = default;

void MCButton::SetSpecialFadeColl(skin::ElementIndexList* coll) { fadeList_ = coll; }

// The cheap tests of flags, rectangle and state come first; the window under the cursor is looked
// up only for a shaped button that passed them all.
bool MCButton::HitTest(int32_t mausx, int32_t mausy) {
  if (buttonlockedFlag || !ActiveElement) return false;
  if (!inside(mausx, mausy)) return false;
  if (state_ == ElementState::Invisible) return false;
  if (!modes_.shaped) return true;
  // A shaped button is hit only where its own window lies under the cursor.
  return shapeBoxUnderCursor(shapeBox_, interface_) || ignoreFindWindowCheckFlag;
}

bool MCButton::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t, int32_t) { return HitTest(mausx, mausy); }

bool MCButton::MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t, bool itsme) {
  if (modes_.notouch) {
    // A scene's background that carries a menu is its work area: a right
    // press there opens the menu at the pointer, as a person expects; any
    // other press still passes through it.
    if (!mainMenu_ || Button != plat::gui::button::Right || !inside(mausx, mausy)) return false;
    mainMenu_->ShowContext(-1, -1);
    return true;
  }
  // A shaped button takes only events that the caller marks as its own, as its rectangle may also
  // cover points outside its shape.
  if (modes_.shaped && !itsme) return false;
  if (!HitTest(mausx, mausy)) return false;
  PushMe(true);
  if (mainMenu_ && interface_)
    mainMenu_->ShowContext(interface_->GetSceneLeft("") + mainMenuX_, interface_->GetSceneTop("") + mainMenuY_);
  return true;
}

void MCButton::sendCommand() {
  if (interface_) interface_->BefehlDown(BFunctionName, BFunctionValue, BName, elementIndex_, "");
}

void MCButton::PushMe(bool DoCalls) { press(DoCalls, true); }

// Changes the look as a press does, but sends no command and does not tell the player. A radio
// group still hears of it.
void MCButton::ShowPushed() { press(false, false); }

// First moves the state: a passive button turns active if it may switch on, an active one turns
// passive if it may switch off, and otherwise the state stays. Then the player is told, and the
// radio, push or plain case decides on painting. The command goes out once at most, and only with
// DoCalls.
void MCButton::press(bool DoCalls, bool tellPlayer) {
  if (state_ != ElementState::Active && state_ != ElementState::ActiveRollover) {
    if ((state_ == ElementState::Passive || state_ == ElementState::PassiveRollover) && modes_.on)
      BStatus(ElementState::Active);
  } else if (modes_.off) {
    if (modes_.animated) {
      BStatus(ElementState::PassiveRollover);
      // An animated button does not drop to passive at once: it starts from the last phase, so
      // with 10 phases it is set to 9.
      ActualPhaseValue = Phases - 1;
    } else {
      BStatus(ElementState::Passive);
    }
  }
  if (tellPlayer && playerMember_ && player_) player_->Memberpushed(playerIndex_, true);
  if (radioMember_) {
    // A radio member always ends a press active; the group reacts first.
    if (state_ == ElementState::Active) {
      if (radio_) radio_->Memberpushed(radioIndex_, true);
    } else {
      // The press switched this member off or never switched it on, so it is forced back to active
      // and painted. The last argument skips the release fade and the second message to the group.
      SetElementState(ElementState::Active, true, true);
    }
  } else if (modes_.push) {
    Paint();
    if (DoCalls) sendCommand();
    if (canvas_) canvas_->UpdateWindow();
    PushStartTimeValue = now();
    if (interface_) interface_->AddtoPushCollection(elementIndex_);
    // The push case has already sent its command, before the window update and the time stamp;
    // going on would send it twice.
    return;
  } else {
    Paint();
  }
  if (DoCalls) sendCommand();
}

bool MCButton::MausUpCheck(int32_t mausx, int32_t mausy, bool itsme) {
  if (modes_.shaped && !itsme) return false;
  return HitTest(mausx, mausy);
}

// Sets the state without painting, so callers paint afterwards. Only a button with a persistence
// group stores the word, under its own name.
bool MCButton::BStatus(int32_t value) {
  state_ = value;
  if (persistenceGroup_ != 0 && persistence_)
    if (const char* word = persistedWord(value)) persistence_->SetPersistantValue(persistenceGroup_, BName, word);
  return true;
}

void MCButton::LoadGraphics(MCSourceMaster* sourcemaster) {
  for (MCBitmap* b : {active_.get(), passive_.get(), activeRollover_.get(), passiveRollover_.get()})
    if (b) b->LoadGraphics(sourcemaster, false);
  // The fade bitmap gets pixels of its own: blending into it leaves the
  // shared passive picture untouched.
  if (fade_) fade_->LoadGraphics(sourcemaster, true);
  for (MCBitmap* b : {invisible_.get(), patternP_.get(), patternA_.get(), patternPR_.get(), patternAR_.get()})
    if (b) b->LoadGraphics(sourcemaster, false);
  if (!modes_.shaped || !passive_ || !shapeBox_) return;
  // The mask is cut from the pixels in the shape box, so the passive picture must be painted there
  // first. The negative offsets move it from scene coordinates to the box's own corner: a button
  // at left 40 is drawn at 0.
  passive_->Paint(shapeBox_, this, -BLeft, -BTop, false, true);
  const std::string version = interface_ ? interface_->WindowsVersion : std::string();
  killhandle_ = !plat::text::equalsNoCase(version, "win95");
  passive_->ApplyShapeMask(shapeBox_, transparency_, GetSpecialValue("Mask"), killhandle_);
}

// Flag 4 ties the button to the right edge and flag 8 to the bottom; its size stays. The ratios
// are per mille: left 100, width 50 and ratio 2000 give 150 * 2 - 50 = 250. Starting from the
// initial rectangle keeps rounding errors from adding up over repeated resizes.
void MCButton::OrganizeResize(int32_t xRatio_prom, int32_t yRatio_prom) {
  if (resizeFlags == 0) return;
  if (resizeFlags & 4)
    BLeft = plat::text::toInt32(double(initial_.left + initial_.width) * xRatio_prom / 1000.0 - initial_.width);
  if (resizeFlags & 8)
    BTop = plat::text::toInt32(double(initial_.top + initial_.height) * yRatio_prom / 1000.0 - initial_.height);
}

// Receives the record's special entries one at a time while the tables are copied. Keys compare
// without case, and a value that cannot be used leaves the setting as it was.
void MCButton::readSpecial(const std::string& key, const std::string& value) {
  using plat::text::equalsNoCase;
  if (equalsNoCase(key, "RESIZER")) {
    if (isTrue(value)) ResizerFlag = true;
  } else if (equalsNoCase(key, "CONTEXTMENU")) {
    if (auto menu = makeMenu(value)) mainMenu_ = std::move(menu);
  } else if (equalsNoCase(key, "ContextStartX")) {
    if (auto v = wholeNumber(value); v && interface_)
      mainMenuX_ = interface_->CalcKoord(*v) + interface_->GetSceneLeft(scene);
  } else if (equalsNoCase(key, "ContextStartY")) {
    if (auto v = wholeNumber(value); v && interface_)
      mainMenuY_ = interface_->CalcKoord(*v) + interface_->GetSceneTop(scene);
  } else if (equalsNoCase(key, "TRANSPARENCY")) {
    if (!value.empty())
      if (auto colour = plat::text::colourFromText(MCToolBox2().RGBHexen(value))) transparency_ = int32_t(*colour);
  } else if (equalsNoCase(key, "MOUSEOVEREVENTS")) {
    if (isTrue(value)) overEvents_ = true;
  } else if (equalsNoCase(key, "clickTransparent")) {
    if (isTrue(value)) clickTransparentFlag = true;
  } else if (equalsNoCase(key, "MOUSEOUTEVENTS")) {
    if (isTrue(value)) outEvents_ = true;
  } else if (equalsNoCase(key, "multiLineText")) {
    if (isTrue(value)) multiLine_ = true;
  } else if (equalsNoCase(key, "shortenString")) {
    if (!value.empty()) shortenText_ = value;
  } else if (equalsNoCase(key, "leadingChars")) {
    if (auto v = wholeNumber(value)) leadingChars_ = *v;
  }
}

void MCButton::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = createStateElement(args);
  if (!record) return;
  const MCTransferbutton& tb = *record;
  sceneIndex_ = interface_ ? interface_->GetSceneIndex(scene) : 0;
  if (modes_.notouch) ActiveElement = false;
  if (modes_.animated) ActualPhaseValue = 1;

  auto make = [&](const std::string& name) { return skin::cf::CreateElementBitmap(args, name); };
  // The fade bitmap starts as a second copy of the passive picture, and is made only if there is a
  // rollover picture to fade to and fading is not switched off.
  if ((activeRollover_ || passiveRollover_) && !modes_.nofade) fade_ = make(tb.Passive);
  patternP_ = make(tb.ResizePattern_P);
  patternA_ = make(tb.ResizePattern_A);
  patternPR_ = make(tb.ResizePattern_PR);
  patternAR_ = make(tb.ResizePattern_AR);
  deadTime_ = "100";

  // A button with a persistence group starts in its stored state; the state in the record counts
  // only without one.
  persistenceGroup_ = persistence_ ? persistence_->CPersistenz(BPersistenz) : 0;
  if (persistenceGroup_ != 0)
    BStatus(CF::GetPhaseIndex(persistence_->GetPersistantValue(BName, persistenceGroup_)));
  else
    BStatus(CF::GetPhaseIndex(tb.state));

  // These defaults must be set before the tables are copied, because the copy calls readSpecial,
  // which overwrites them.
  mainMenuX_ = mainMenuY_ = -1;
  transparency_ = 0;
  shortenText_.clear();
  leadingChars_ = -1;
  copyRecordTables(tb, elementIndex_, true, [this](const std::string& k, const std::string& v) { readSpecial(k, v); });
  // Numbered menus are read up to the first gap: with entries 1, 2 and 4, only two are made. Each
  // step adds to both lists, even if the menu could not be made, so number n is found at n - 1 in
  // both.
  for (int32_t n = 1; n <= 100; ++n) {
    const std::string v = GetSpecialValue("CONTEXTMENU" + std::to_string(n));
    if (v.empty()) break;
    menus_.push_back(makeMenu(v));
    MenuPosition position{v, -1, -1, n};
    if (auto x = wholeNumber(GetSpecialValue("ContextStartX" + std::to_string(n))); x && interface_)
      position.x = interface_->CalcKoord(*x);
    if (auto y = wholeNumber(GetSpecialValue("ContextStartY" + std::to_string(n))); y && interface_)
      position.y = interface_->CalcKoord(*y);
    menuPositions_.push_back(position);
  }
  if (modes_.shaped && appMaster_) appMaster_->Intern_CreateShapeBox(sceneIndex_, this);
  // Text settings wait until here because the special entries that carry them have only now been
  // read.
  for (MCBitmap* b : {active_.get(), invisible_.get(), activeRollover_.get(), passive_.get(), passiveRollover_.get(),
                      fade_.get(), patternP_.get(), patternA_.get(), patternPR_.get(), patternAR_.get()}) {
    if (!b || !b->hasText) continue;
    if (multiLine_) b->SetMultilineText(true);
    if (!shortenText_.empty()) b->SetShortenString(shortenText_);
    if (leadingChars_ != -1) b->SetLeadingChars(leadingChars_);
  }
  // Resizing calculates from this rectangle, so it is taken once the record's position and size
  // are in place.
  initial_ = {BLeft, BTop, BWidth, BHeight};
}

void MCButton::SetShapeBox(ElementCanvas* sbox) {
  shapeBox_ = sbox;
  // A new box has not been placed yet, so the next paint must do it.
  shapePlaced_ = false;
}

// Index 0 opens the main menu if there is one; other numbers count from 1 into the numbered menus.
// Their positions were stored without the scene's edge, so it is added here. A number out of
// range, or one whose menu could not be made, opens nothing.
void MCButton::PopUpContextmenu(int32_t menuIndex) {
  if (!interface_) return;
  const int32_t bgL = interface_->GetSceneLeft("");
  const int32_t bgT = interface_->GetSceneTop("");
  const int32_t cX = interface_->Get_CenterX();
  const int32_t cY = interface_->Get_CenterY();
  if (menuIndex != 0 || !mainMenu_) {
    interface_->MainMenuMode = 1;
    if (menuIndex >= 1 && std::size_t(menuIndex) <= menus_.size() && menus_[std::size_t(menuIndex - 1)]) {
      const MenuPosition& p = menuPositions_[std::size_t(menuIndex - 1)];
      menus_[std::size_t(menuIndex - 1)]->ShowContext(bgL + p.x + interface_->GetSceneLeft(scene) + cX,
                                                      bgT + p.y + interface_->GetSceneTop(scene) + cY);
    }
    interface_->MainMenuMode = 0;
    return;
  }
  // The main menu position already holds the scene's edge: it is not added
  // a second time, so the menu opens at the element.
  mainMenu_->ShowContext(bgL + mainMenuX_ + cX, bgT + mainMenuY_ + cY);
}

void MCButton::UnloadAll() {
  fadeList_ = nullptr;
  if (mainMenu_) {
    mainMenu_->UnloadAll();
    mainMenu_.reset();
  }
  for (auto& menu : menus_)
    if (menu) menu->UnloadAll();
  menus_.clear();
  menuPositions_.clear();
  if (modes_.shaped) {
    // A region is still held only if the handle was not given away, and it must go before the
    // passive picture that holds it is unloaded.
    if (!killhandle_ && passive_) passive_->DestroyRegion();
    hideShapeBox(shapeBox_);
    shapeBox_ = nullptr;
  }
  unloadPictures({&fade_, &patternP_, &patternA_, &patternPR_, &patternAR_});
  releaseStateElement();
}

// Places the box once, and not before the window system is running; until then each paint tries
// again.
void MCButton::placeShapeBox() {
  if (!shapeBox_ || shapePlaced_ || !plat::gui::running()) return;
  ::placeShapeBox(shapeBox_, *this, interface_, canvas_);
  shapePlaced_ = true;
}

void MCButton::Paint() {
  MCBitmap* b = picture(state_);
  if (!b) return;
  if (!modes_.shaped) {
    b->Paint(canvas_, this, 0, 0, false, true);
    return;
  }
  b->Paint(shapeBox_, this, -BLeft, -BTop, false, true);
  placeShapeBox();
}

void MCButton::SetTextRoom(int32_t height) {
  const int32_t before = textRoom_;
  textRoom_ = height;
  for (MCBitmap* b :
       {active_.get(), invisible_.get(), activeRollover_.get(), passive_.get(), passiveRollover_.get(), fade_.get()})
    if (b) b->SetTextRoom(height);
  // The room given up is cleared of the letters a longer text left there.
  MCBitmap* b = picture(state_);
  // Only rows that the old room covered, the picture has and the new room leaves free are
  // repainted. With an old room of 60, 50 picture rows, a button height of 20 and a new room of
  // 30, that is 50 - 30 = 20 rows, starting 30 below the top.
  const int32_t kept = std::max(BHeight, height);
  const int32_t below = std::min(before, b ? b->BMPheight - b->BMPTop : 0) - kept;
  if (below > 0 && !modes_.shaped && canvas_)
    b->PartialPaint(canvas_, BLeft, BTop + kept, BWidth, below, 0, 0, b->BMPLeft, b->BMPTop + kept);
}

void MCButton::SetElementState(int32_t elementState, bool Paintforceflag, bool fromfade) {
  // An animated button leaves the active state through the release fade, which takes over the
  // target state. Calls with fromfade set skip this, so the fade can set the final state without
  // starting itself again.
  if (!fromfade && modes_.animated && state_ == ElementState::Active) {
    StartReleaseFade(elementState);
    return;
  }
  if (Paintforceflag || state_ != elementState) {
    BStatus(elementState);
    Paint();
  }
  // The group is told even if the state did not change, with false for a quiet change; the loud
  // variant passes true.
  if (!fromfade && radioMember_ && radio_ && (state_ == ElementState::Active || state_ == ElementState::Passive))
    radio_->Memberpushed(radioIndex_, false);
}

// Sends the command as well, but only when the state changes or painting is forced, and switches
// at once without a release fade.
void MCButton::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  if (Paintforceflag || state_ != elementState) {
    BStatus(elementState);
    Paint();
    sendCommand();
  }
  if (radioMember_ && radio_ && (state_ == ElementState::Active || state_ == ElementState::Passive))
    radio_->Memberpushed(radioIndex_, true);
}

void MCButton::DoScrollControl(int32_t, int32_t) {}

void MCButton::SetDeadTime(int32_t msec) { deadTime_ = std::to_string(msec); }

// Takes the same path as a mouse press, but without a hit test and without opening the menu.
void MCButton::ShortcutEvent(const std::string& message, int32_t, int32_t, int32_t, int32_t) {
  if (plat::text::equalsNoCase(message, "PUSH")) PushMe(true);
}
