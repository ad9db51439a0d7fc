#pragma once
// The button element: a rectangle on a scene window that shows one of five
// state pictures, reacts to hover and press, toggles between passive and
// active by the words of its sub-type, and sends its command on press. The
// same class serves push, hold and press buttons, members of radio groups and
// player controls, owners of context menus, window-resize grips and shaped
// buttons with a window of their own cut to the outline of their picture.
// The rollover cross-fade and the animated phases are in MCButtonRollover.cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skin/elements/ButtonElementBase.h"

class MCButton : public ButtonElementBase {
 public:
  MCButton();
  ~MCButton() override;

  // --- Public variables of the button ---
  bool clickTransparentFlag = false;  // special "clickTransparent"
  int32_t PushStartTimeValue = 0;
  bool AnimationActiveFlag = false;
  bool buttonlockedFlag = false;
  bool ignoreFindWindowCheckFlag = false;
  bool ResizerFlag = false;
  int32_t ActualPhaseValue = 0;

  // --- The contract (the parts a window mover shares are in ButtonElementBase) ---
  void SetSpecialFadeColl(skin::ElementIndexList* coll) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) override;
  void PushMe(bool DoCalls = true) override;
  void ShowPushed() override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  // Also stores the state word when the button keeps its state.
  bool BStatus(int32_t value) override;
  using ButtonElementBase::BStatus;
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void OrganizeResize(int32_t xRatio_prom, int32_t yRatio_prom) override;
  void CreateElement(const ElementCreateArgs& args) override;
  void SetShapeBox(ElementCanvas* sbox) override;
  void PopUpContextmenu(int32_t menuIndex) override;
  void UnloadAll() override;
  void Paint() override;
  void SetTextRoom(int32_t height) override;
  void StartFade() override;
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;
  void SetElementState(int32_t elementState, bool Paintforceflag = false, bool fromfade = false) override;
  void SetElementStateLoud(int32_t elementState, bool Paintforceflag) override;
  void DoScrollControl(int32_t mausx, int32_t mausy) override;
  void StartAnim() override;
  bool DoAnimControl(int32_t mausx, int32_t mausy) override;
  void SetDeadTime(int32_t msec) override;
  void ShortcutEvent(const std::string& message, int32_t Button, int32_t Shift, int32_t x, int32_t y) override;

  // Kind-specific variables read and written by name.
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
  std::optional<int32_t> PushStartTime() override { return PushStartTimeValue; }
  std::optional<bool> buttonlocked() override { return buttonlockedFlag; }
  bool buttonlocked(bool v) override {
    buttonlockedFlag = v;
    return true;
  }
  std::optional<bool> ignoreFindWindowCheck() override { return ignoreFindWindowCheckFlag; }
  bool ignoreFindWindowCheck(bool v) override {
    ignoreFindWindowCheckFlag = v;
    return true;
  }
  std::optional<bool> Resizer() override { return ResizerFlag; }
  std::optional<bool> clickTransparent() override { return clickTransparentFlag; }

  // What the button was built with, for its owners and tests.
  int32_t persistenceGroup() const { return persistenceGroup_; }
  plat::Point mainMenuPosition() const { return {mainMenuX_, mainMenuY_}; }
  std::size_t numberedMenuCount() const { return menus_.size(); }
  int32_t transparency() const { return transparency_; }
  MCBitmap* fadeBitmap() const { return fade_.get(); }
  ElementCanvas* shapeBox() const { return shapeBox_; }

 private:
  struct MenuPosition {
    std::string name;
    int32_t x = -1;
    int32_t y = -1;
    int32_t number = 0;
  };

  bool HitTest(int32_t mausx, int32_t mausy);
  void StartReleaseFade(int32_t targetState);
  void sendCommand();
  // A click's state change; the transport group hears of it only from a real press.
  void press(bool DoCalls, bool tellPlayer);
  void readSpecial(const std::string& key, const std::string& value);
  void placeShapeBox();
  bool crossFadeStep(int32_t elapsedMs);
  bool backwardRunStep(int32_t elapsedMs);

  int32_t sceneIndex_ = 0;
  int32_t persistenceGroup_ = 0;
  std::unique_ptr<MCBitmap> fade_;
  std::unique_ptr<MCBitmap> patternP_, patternA_, patternPR_, patternAR_;
  struct InitialRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
  } initial_;
  ElementCanvas* shapeBox_ = nullptr;
  bool shapePlaced_ = false;
  bool killhandle_ = false;
  int32_t transparency_ = 0;
  bool overEvents_ = false;
  bool outEvents_ = false;
  std::unique_ptr<ElementControl> mainMenu_;
  int32_t mainMenuX_ = -1;
  int32_t mainMenuY_ = -1;
  std::vector<std::unique_ptr<ElementControl>> menus_;
  std::vector<MenuPosition> menuPositions_;
  skin::ElementIndexList* fadeList_ = nullptr;
  std::string deadTime_ = "100";
  bool multiLine_ = false;
  std::string shortenText_;
  int32_t leadingChars_ = -1;
  int32_t textRoom_ = 0;
};
