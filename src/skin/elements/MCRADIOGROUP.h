#pragma once
// The radio group: no picture and no mouse of its own. It ties button
// elements into an exclusive selection: when a member reports itself, the
// member selected before is painted passive without a command, and a passive,
// unlocked master button is switched on with its command. Members are named
// by the specials "member01", "member02" ... (the first missing number ends
// the list) and must stand before the group in the skin. A running light
// lights the members one after another.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skin/elements/ElementBase.h"

class MCButton;

class MCRADIOGROUP : public ElementBase {
 public:
  MCRADIOGROUP();
  ~MCRADIOGROUP() override;

  // Milliseconds of one step of the running light; nothing in the skin sets
  // it, so it is 0 (and the light stands still) unless code sets it.
  int32_t StepPeriod = 0;

  skin::Variant UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values) override;
  void Memberpushed(int32_t mindex, bool loud = true) override;
  int32_t StartMe(int32_t time) override;
  int32_t StopMe() override;
  void PlayMe() override;
  void ResetMe() override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) override;
  void PushMe(bool DoCalls = true) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void CreateElement(const ElementCreateArgs& args) override;
  void UnloadAll() override;
  void SetLeinwand(ElementCanvas* F) override;
  void Paint() override;
  void StartFade() override;
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;
  void ResetRadioGroup(const std::string& RadioGroupName = {}) override;
  void ResetElement() override;
  void SetElementState(int32_t elementState, bool Paintforceflag = false, bool fromfade = false) override;
  void DoScrollControl(int32_t mausx, int32_t mausy) override;
  void ActivateDragDrop(bool dragdrop) override;

  std::optional<int32_t> BStatus() override { return state_; }
  bool BStatus(int32_t value) override {
    state_ = value;
    return true;
  }

  int32_t memberCount() const { return memberCount_; }
  int32_t current() const { return current_; }
  ElementControl* member(int32_t i) const;

 private:
  std::vector<ElementControl*> members_;   // slot 0 stays empty
  std::unique_ptr<MCButton> blankMember_;  // the slot after the members of a group with a master
  int32_t current_ = 0;
  ElementControl* master_ = nullptr;
  bool hasMaster_ = false;
  int32_t memberCount_ = 0;
  int32_t startTime_ = 0;
  int32_t state_ = 0;
  ElementCanvas* canvas_ = nullptr;
};
