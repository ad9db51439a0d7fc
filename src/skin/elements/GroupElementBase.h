#pragma once
// What the element kinds without a picture of their own answer alike (the
// player control and the bar ruler): they are never hit by the mouse, send
// no command, forward no dropped data, and keep a state of their own that
// only the fade and reset members change.
#include <cstdint>
#include <string>

#include "skin/elements/ElementBase.h"

class GroupElementBase : public ElementBase {
 public:
  GroupElementBase();

  skin::Variant UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  // Toggles the element's own state (active to passive, passive to active);
  // no member is pushed and no command goes out.
  void PushMe(bool DoCalls = true) override;
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void SetLeinwand(ElementCanvas* F) override;
  void Paint() override;
  void StartFade() override;
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;
  void ResetRadioGroup(const std::string& RadioGroupName = {}) override;
  void ResetElement() override;
  void SetElementState(int32_t elementState, bool Paintforceflag = false, bool fromfade = false) override;
  void DoScrollControl(int32_t mausx, int32_t mausy) override;

  std::optional<int32_t> BStatus() override { return state_; }
  bool BStatus(int32_t value) override {
    state_ = value;
    return true;
  }

  ElementCanvas* canvas() const { return canvas_; }

 protected:
  int32_t state_ = 0;
  ElementCanvas* canvas_ = nullptr;
};
