#pragma once
// Feature controller of the drum pads ("DRUMPADS"): the members the rest of
// the program calls and the public state it reads. Until its feature is built
// it handles nothing.
#include <cstdint>
#include <string>

#include "control/AppContext.h"
#include "skin/scenes/FeatureViews.h"

class qb_DrumPads : public ControllerOf<skin::scenes::DrumPadsController> {
 public:
  explicit qb_DrumPads(AppContext& app) : ControllerOf(app) {}

  // Polls the keyboard pad keys.
  virtual void CheckDrums() {}
  virtual void FreeWilly() {}
  virtual void KillWilly() {}
  virtual void MakeDrumActive(int32_t pad) { (void)pad; }
  virtual void MakeDrumPassive(int32_t pad) { (void)pad; }
  virtual void OnLabel(int32_t x, int32_t y) { (void)x, (void)y; }
  virtual void GetDrumPads() {}
  virtual void SetDrumPads() {}
  // After a mix load: presses the edit button of the pad whose panel was open.
  void ReopenEditPad();

  int32_t editPad = 0;  // pad whose edit panel is open, 1..16
};
