#pragma once
// The effects studio as the scenes layer and the other features see it: the
// page it shows, its play state, its buttons and the level meter the arranger
// sets, and the one member the others call, to open a sample there. The
// studio derives from it and publishes it; the rest find it through the
// feature registry.
// An element index of 0 or -1 names no element.
#include <cstdint>
#include <string>

#include "control/FeatureController.h"

// The mixer and the effects studio: the page shown.
class EffectPresetController : public FeatureController {
 public:
  using PublishedView = EffectPresetController;
  std::string actualSubScene;
  std::string ShownPage() override { return actualSubScene; }
  void ShowPageFirst(const std::string& page) override { actualSubScene = page; }
};

class SampleEditorController : public EffectPresetController {
 public:
  using PublishedView = SampleEditorController;
  // Opens a sample of the catalogue (its item) in the studio's editor; an
  // empty name shows the catalogue's.
  virtual void OpenSample(const std::string& name, int32_t item) { (void)name, (void)item; }
  bool playEditor = false;
  int32_t STOP_I = 0, METRO_I = 0, A_I = 0;
  int32_t LEVEL_I = 0;  // the studio's level meter, set from the editor's output while it plays
  bool isClicky = false;
  bool isA = false;
};
