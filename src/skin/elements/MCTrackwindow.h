#pragma once
// The track window: the place on a scene where the audio engine puts its
// arranger view. It draws nothing itself; its rectangle is read through the
// facade. A press inside it sends its command and then opens its context
// menu when the skin gives it one ("CONTEXTMENU" special). It hands out the
// drawing context of its passive picture and forwards dropped data while
// drag-and-drop is on.
#include <cstdint>
#include <memory>
#include <string>

#include "skin/elements/EngineViewPlace.h"

class MCTrackwindow : public EngineViewPlace {
 public:
  MCTrackwindow();
  ~MCTrackwindow() override;

  void CreateElement(const ElementCreateArgs& args) override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) override;
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void UnloadAll() override;

  // The drawing context of the passive picture for "passive" (any case);
  // nullptr for any other name or without a passive picture.
  const plat::Surface* GetMemDC(const std::string& bitmap) const;

  bool hasMenu() const { return hasMenu_; }
  ElementControl* menu() const { return menu_.get(); }

 private:
  std::unique_ptr<ElementControl> menu_;
  bool hasMenu_ = false;
};
