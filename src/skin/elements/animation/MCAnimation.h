#pragma once
// The strip element (sub-type STRIP): one frame, a phase, of a picture that
// holds `Phases` frames stacked from top to bottom. Feature code sets the
// phase of a display strip (effect LEDs, the record light, progress); a strip
// with an "ActivePhase" special is a two-state button whose click sends its
// command at once and plays the strip forward (passive to active) or backward
// (active to passive), the state changing when the run ends. With "SHAPED"
// it draws into a window of its own cut to the outline of its picture.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "skin/elements/ElementBase.h"

class MCAnimation : public ElementBase {
 public:
  MCAnimation();
  ~MCAnimation() override;

  // --- Public variables of the strip ---
  int32_t ActualPhaseValue = 1;      // phase drawn by the next paint, from 1
  bool AnimationActiveFlag = false;  // a rollover run is past its delay
  int32_t ActivePhase = 0;
  int32_t PassivePhase = 0;
  int32_t InvisiblePhase = 0;
  bool Remoted = false;
  bool NoTouchFlag = false;
  bool OneWay = false;
  int32_t animationOffStartTime = 0;
  bool animationOnActiveFlag = false;
  bool animationOffActiveFlag = false;
  int32_t animationOnStartTime = 0;
  bool clickTransparentFlag = false;
  bool ignoreFindWindowCheckFlag = false;

  // --- The contract ---
  void CreateElement(const ElementCreateArgs& args) override;
  void SetLeinwand(ElementCanvas* F) override { canvas_ = F; }
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void Paint() override;
  void UnloadAll() override;
  void SetShapeBox(ElementCanvas* sbox) override { shapeBox_ = sbox; }
  int32_t GetDBIndex() override { return elementIndex_; }

  std::optional<int32_t> BStatus() override { return state_; }
  bool BStatus(int32_t value) override;
  void SetElementState(int32_t elementState, bool Paintforceflag = false, bool fromfade = false) override;
  void SetElementStateLoud(int32_t elementState, bool Paintforceflag) override;
  void PaintSilent(int32_t elementState) override;
  void ResetElement() override;
  void ResetRadioGroup(const std::string& RadioGroupName = {}) override;

  bool MausMoveCheck(int32_t, int32_t, int32_t = 0, int32_t = 0) override { return false; }
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  void PushMe(bool DoCalls = true) override;

  void StartFade() override;
  bool DoFadeControl(int32_t, int32_t) override { return false; }
  void StartAnim() override { StartFade(); }
  bool DoAnimControl(int32_t mausx, int32_t mausy) override;

  // --- Runs and phases ---
  void OrganiseAnimation() override;
  bool DoAnimationOnControl() override;
  bool DoAnimationOffControl() override;
  void animationOnActive(bool v) override { animationOnActiveFlag = v; }
  void animationOffActive(bool v) override { animationOffActiveFlag = v; }
  void SetFramesPerSecond(double fps) override { framesPerSecond_ = fps; }
  void ResetAnimation(const std::string& state) override;
  void ResetAnimationLoud(const std::string& state) override;
  int32_t GetPhases() override { return Phases; }
  void SetPhase(int32_t phase) override;

  // --- Variables read and written by name ---
  std::optional<int32_t> ActualPhase() override { return ActualPhaseValue; }
  bool ActualPhase(int32_t v) override {
    ActualPhaseValue = v;
    return true;
  }
  std::optional<bool> AnimationActive() override { return AnimationActiveFlag; }
  bool AnimationActive(bool v) override {
    AnimationActiveFlag = v;
    return true;
  }
  std::optional<bool> ignoreFindWindowCheck() override { return ignoreFindWindowCheckFlag; }
  bool ignoreFindWindowCheck(bool v) override {
    ignoreFindWindowCheckFlag = v;
    return true;
  }
  std::optional<bool> clickTransparent() override { return clickTransparentFlag; }
  std::optional<bool> NoTouch() override { return NoTouchFlag; }

  // What the strip was built with, for its owners and tests.
  double framesPerSecond() const { return framesPerSecond_; }
  MCBitmap* strip() const { return strip_.get(); }
  bool shaped() const { return shaped_; }
  ElementCanvas* shapeBox() const { return shapeBox_; }
  int32_t transparency() const { return transparency_; }

 private:
  bool HitTest(int32_t mausx, int32_t mausy, bool inOwnWindow = false);
  void readSpecial(const ElementCreateArgs& args, const std::string& key, const std::string& value);
  void sendCommand();
  // Milliseconds a run takes: every phase once at the frame rate.
  double runLength() const;

  int32_t sceneIndex_ = 0;
  int32_t state_ = ElementState::Passive;
  double framesPerSecond_ = 24.0;
  ElementCanvas* canvas_ = nullptr;
  skin::ElementIndexList* onList_ = nullptr;
  skin::ElementIndexList* offList_ = nullptr;
  std::unique_ptr<MCBitmap> strip_;
  std::unique_ptr<MCBitmap> patternP_, patternA_, patternPR_, patternAR_;
  int32_t transparency_ = 0;
  bool shaped_ = false;
  ElementCanvas* shapeBox_ = nullptr;
  bool shapePlaced_ = false;
  bool killhandle_ = false;
};
