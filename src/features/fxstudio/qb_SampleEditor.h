#pragma once
// Feature controller of the effects studio ("FXBOX"): the members the rest of
// the program calls and the public state it reads. Until its feature is built
// it handles nothing.
#include <cstdint>
#include <string>

#include "control/AppContext.h"
#include "skin/scenes/FeatureViews.h"

class qb_SampleEditor : public ControllerOf<skin::scenes::SampleEditorController> {
 public:
  explicit qb_SampleEditor(AppContext& app) : ControllerOf(app) {}
  void FirstInit() override;

  virtual void GetUserStringsGlobal() {}
  virtual void GetFXPresetsGlobal() {}
  virtual void SaveAllFXPresets() {}
  virtual void SetPowerSweepDisplay() {}
  // A function of the wave editor ("Cut", "SelectAll", ...).
  virtual void WaveEditorUserFunction(const std::string& function) { (void)function; }
  // The zoom scroller's position applied to the wave editor again (-1: as it stands).
  virtual void UpDateEditorFromZoomScroller(int32_t position) { (void)position; }

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t LED_ACTIVE01_I = 0, LED_ACTIVE02_I = 0, LED_ACTIVE04_I = 0, LED_ACTIVE05_I = 0, PLAY_I = 0, COPY_I = 0,
      PASTE_I = 0, CUT_I = 0, REDO_I = 0, UNDO_I = 0;
  int32_t LEVEL_I = 0;  // the studio's level meter, set from the editor's output while it plays
  bool Hold = false;
};
