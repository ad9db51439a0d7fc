#pragma once
// The rotary knob: one value with the scroller's value model, set by pressing
// the knob and dragging. While a mouse button is held, the value follows the
// angle of the pointer around a centre point of the element, inside an arc
// given by a start angle, a range and a sense of rotation; each value is drawn
// as one frame of a multi-frame picture and sent as a command. The mouse
// stores the per mille of the arc in the value whatever the range is, as
// stored skins rely on.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ElementAttributeContract.h"
#include "skin/elements/ElementBase.h"
#include "skin/elements/MCBitmap.h"

class MCButton;

class MCTurnButton : public ElementBase {
 public:
  MCTurnButton();
  ~MCTurnButton() override;

  ScrollerAttributeFields fields;
  bool PopUpScrollerFlag = false;
  int32_t MBMPhasesValue = 0;
  int32_t Pointermax = 0, Pointermin = 0, Pointerposition = 0, ScrollerHeadOffset = 0;

  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) override;
  void PushMe(bool DoCalls = true) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void CreateElement(const ElementCreateArgs& args) override;
  void UnloadAll() override;
  void SetLeinwand(ElementCanvas* F) override;
  void Paint() override;
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;
  void ResetRadioGroup(const std::string& RadioGroupName = {}) override;
  void ResetElement() override;
  void SetElementState(int32_t elementState, bool Paintforceflag = false, bool fromfade = false) override;
  void DoScrollControl(int32_t mausx, int32_t mausy) override;
  void SetScrollerByPromille(int32_t promille, bool silent, bool Paintforceflag) override;
  int32_t GetScrollerByPromille() override;
  void SetScrollerByPercent(int32_t percent, bool silent, bool Paintforceflag) override;
  int32_t GetScrollerByPercent() override;
  void SetScrollerByValue(double value, bool silent, bool Paintforceflag) override;
  double GetScrollerByValue() override;
  std::optional<double> StartWert() override { return value_; }
  bool StartWert(double value) override;
  // The value (0 .. 1000) the pointer at scene point (x, y) selects.
  virtual int32_t GetValueByPromille(int32_t x, int32_t y) const;

  // Degrees around the centre, screen orientation: 0 straight below, 90 left,
  // 180 up, 270 right; -1 for the centre itself.
  static double AngleFromCenter(int32_t dx, int32_t dy);

  std::optional<int32_t> BStatus() override { return state_; }
  bool BStatus(int32_t value) override {
    state_ = value;
    return true;
  }
  std::optional<double> JumpStep() override { return jumpStep_; }
  bool JumpStep(double v) override {
    jumpStep_ = v;
    return true;
  }
  std::optional<bool> PopUpScroller() override { return PopUpScrollerFlag; }
  std::optional<std::string> ScrollerOrientation() override { return fields.ScrollerOrientation; }
  std::optional<int32_t> MBMPhases() override { return MBMPhasesValue; }

  MCBitmap* knobBitmap() const { return knob_.get(); }

 protected:
  void sendValue();
  void readSpecial(const std::string& key, const std::string& value);

  ElementCanvas* canvas_ = nullptr;
  int32_t state_ = 0;
  double value_ = 0;
  double jumpStep_ = 0;
  int32_t centerX_ = 0, centerY_ = 0, sense_ = 0, startAngle_ = 0, range_ = 0;
  MCButton* masterButton_ = nullptr;
  bool hasMaster_ = false;
  std::unique_ptr<MCBitmap> background_, head_, cornerLT_, cornerRB_, headLT_, headRB_, knob_;
  std::unique_ptr<MCBitmap> patternP_, patternA_, patternPR_, patternAR_;
};
