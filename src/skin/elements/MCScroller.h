#pragma once
// The scroller element: one value inside a range (0 .. 1000 unless the skin
// gives another), shown as a head on a track ("horizontal" or "vertical"), as
// a frame of a picture strip ("mbmscroller"), or in a window of its own that
// feature code pops up ("popup"). The user drags the head, clicks the track
// (jump behaviour), presses a shortcut, or turns the wheel after a click; a
// change the user makes goes out as a command with the value as text, or,
// for a scroller linked to a list, as "ScrollerChanged" to that list.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ElementAttributeContract.h"
#include "skin/elements/ElementBase.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/PopUpScrollForm.h"

class MCButton;

class MCScroller : public ElementBase {
 public:
  MCScroller();
  ~MCScroller() override;

  // The scroller fields of the record (range, head size, orientation, jump
  // behaviour ...), as the element-definition routine copies them.
  ScrollerAttributeFields fields;
  int32_t MBMPhasesValue = 0;
  int32_t Pointermax = 0;
  int32_t Pointermin = 0;
  int32_t Pointerposition = 0;
  int32_t ScrollerHeadOffset = 0;
  bool PopUpScrollerFlag = false;
  bool MouseInVisibleFlag = false;
  bool letVisibleFlag = false;
  bool SetCurPos = false;
  bool MousewheelEventsFlag = false;
  bool FreeScroller = false;

  void SetSendEventsToObject(ElementControl* element) override;
  bool HidePopUpScroller() override;
  void ShowPopUpScrollerAtPos(int32_t left, int32_t top, bool stay, bool poscursor) override;
  void ActivateMouseWheel() {}
  skin::Variant GetValue(const std::string& parameter) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) override;
  void PushMe(bool DoCalls = true) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  // How many pictures LoadGraphics loaded.
  int32_t loadedCount() const { return loadedCount_; }
  void CreateElement(const ElementCreateArgs& args) override;
  void UnloadAll() override;
  void SetLeinwand(ElementCanvas* F) override;
  void Paint() override;
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;
  void ResetRadioGroup(const std::string& RadioGroupName = {}) override;
  void ResetElement() override;
  void SetElementState(int32_t elementState, bool Paintforceflag = false, bool fromfade = false) override;
  void SetElementVisible(bool visiblestate) override;
  void DoScrollControl(int32_t mausx, int32_t mausy) override;
  void SetScrollerByPromille(int32_t promille, bool silent, bool Paintforceflag) override;
  int32_t GetScrollerByPromille() override;
  void SetScrollerByPercent(int32_t percent, bool silent, bool Paintforceflag) override;
  int32_t GetScrollerByPercent() override;
  void SetScrollerByValue(double value, bool silent, bool Paintforceflag) override;
  double GetScrollerByValue() override;
  std::optional<double> StartWert() override { return value_; }
  bool StartWert(double value) override;
  // From now on the scroller holds whole values only, whichever way it is
  // moved: its head stands on the step its feature takes, and a drag tells
  // a new value only when it reaches another step.
  void TakeWholeValues();
  bool wholeValues() const { return wholeValues_; }
  void PopScroller(int32_t xStart, int32_t yStart) override;
  void PopdownScroller() override;
  void GetPopUpPosition(int32_t& left, int32_t& top, int32_t& width, int32_t& height) override;
  void SetPopUpPosition(int32_t pleft, int32_t pTop) override;
  void StartFade() override;
  void ShortcutEvent(const std::string& message, int32_t Button, int32_t Shift, int32_t x, int32_t y) override;
  void MIN_Event();
  void MAX_Event();
  void MINUS_Event();
  void PLUS_Event();
  void NEUTRAL_Event();

  std::optional<int32_t> BStatus() override { return state_; }
  bool BStatus(int32_t value) override {
    state_ = value;
    return true;
  }
  std::optional<bool> MousewheelEvents() override { return MousewheelEventsFlag; }
  std::optional<bool> PopUpScroller() override { return PopUpScrollerFlag; }
  std::optional<bool> MouseInVisible() override { return MouseInVisibleFlag; }
  std::optional<bool> letVisible() override { return letVisibleFlag; }
  std::optional<double> JumpStep() override { return jumpStep_; }
  bool JumpStep(double v) override {
    jumpStep_ = v;
    return true;
  }
  std::optional<std::string> ScrollerOrientation() override { return fields.ScrollerOrientation; }
  std::optional<int32_t> MBMPhases() override { return MBMPhasesValue; }

  double pixelsPerUnit() const { return pixelsPerUnit_; }
  PopUpScrollForm* popUpForm() const { return popUpForm_.get(); }

 private:
  bool horizontal() const;
  bool vertical() const;
  int32_t range() const { return fields.ScrollerMax - fields.ScrollerMin; }
  void PointerFromValue();
  void ValueFromPointer();
  bool HitTestPointer(int32_t x, int32_t y, bool& anywhere, bool act);
  bool onHead(int32_t x, int32_t y) const;
  bool insideRect(int32_t x, int32_t y) const;
  bool closedPopUp() const;
  void JumpTowards(int32_t x, int32_t y);
  int32_t MouseOffsetAlongAxis(int32_t x, int32_t y) const;
  bool SetPointerClamped(int32_t t);
  void sendValue();
  std::string valueText() const;
  void setValue(double v, bool force, bool paintHidden);
  void readSpecial(const std::string& key, const std::string& value, const ElementCreateArgs& args);
  void setUpPopUpWindow();
  void showPopUpWindow(bool show);
  void moveCursor(int32_t x, int32_t y);

  int32_t state_ = 0;
  double value_ = 0;
  bool wholeValues_ = false;
  double jumpStep_ = 0;
  double pixelsPerUnit_ = 0;
  int32_t minusStep_ = 0, plusStep_ = 0, neutralValue_ = 0;
  int32_t minusStepPromille_ = 0, plusStepPromille_ = 0, neutralValuePromille_ = 0;
  bool neutralIsPromille_ = false;
  MCButton* masterButton_ = nullptr;
  bool hasMaster_ = false;
  ElementControl* eventTarget_ = nullptr;
  bool hasEventTarget_ = false;
  std::unique_ptr<PopUpScrollForm> popUpForm_;
  bool popUpParented_ = false;
  bool popUpPermanent_ = false;
  int32_t savedCursorX_ = 0, savedCursorY_ = 0;
  ElementCanvas* canvas_ = nullptr;
  int32_t loadedCount_ = 0;
  std::unique_ptr<MCBitmap> background_, passive_, invisible_, head_, cornerLT_, cornerRB_, headLT_, headRB_;
  std::unique_ptr<MCBitmap> patternP_, patternA_, patternPR_, patternAR_, patternHead_, patternBackground_;
  std::unique_ptr<MCBitmap> headPR_, backgroundPR_, backgroundA_, headA_;
};
