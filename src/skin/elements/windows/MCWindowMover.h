#pragma once
// The WINDOWMOVER element: the drag handle of a free-moveable scene window.
// It shows the picture of its state, answers the hit tests and opens its
// context menu when it has one; the skin engine moves the window while a
// press that hit it is held. It sends no command and keeps its specials to
// itself (the engine's special lookup gets "" from it).
#include <cstdint>
#include <memory>
#include <string>

#include "skin/elements/ButtonElementBase.h"

// The pictures, state, group links and menus are the button's (ButtonElementBase).
class MCWindowMover : public ButtonElementBase {
 public:
  MCWindowMover();
  ~MCWindowMover() override;

  void CreateElement(const ElementCreateArgs& args) override;
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void Paint() override;
  void UnloadAll() override;

  std::string GetSpecialValue(const std::string& key) override;

  void SetElementState(int32_t elementState, bool Paintforceflag = true, bool fromfade = false) override;

  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  void PushMe(bool DoCalls = true) override { (void)DoCalls; }

  void StartFade() override;
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;

  // What the mover was built with, for tests.
  bool hasContextMenu() const { return contextMenu_ != nullptr; }
  plat::Point contextStart() const { return {contextX_, contextY_}; }

 private:
  void readSpecial(const std::string& key, const std::string& value);

  std::unique_ptr<ElementControl> contextMenu_;
  int32_t contextX_ = 0;
  int32_t contextY_ = 0;
};
