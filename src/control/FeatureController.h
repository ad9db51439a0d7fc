#pragma once
// The member set every feature controller answers. The command router, the
// start-up, the scene organizer, the drop handling and the dialog scene's
// answer router call these members by name; each defaults to "not answered",
// so a controller has only the members it needs and the caller's default
// applies to the rest.
//
// Header only and below the scenes, the dialogs and the features, so that all
// of them, and the application core, speak this one protocol.
#include <cstdint>
#include <string>

#include "skin/elements/Variant.h"

class FeatureController {
 public:
  virtual ~FeatureController() = default;
  // The state a controller publishes to the scenes layer (ArrangerController,
  // MixerController, ...); each such interface names itself here, so that a
  // controller is found under the view its class derives from.
  using PublishedView = FeatureController;

  // Resolves the controller's element names to element indexes; once, at start.
  virtual void FirstInit() {}
  virtual void SecondInit() {}
  // 1 when the element is one of the controller's own, 0 otherwise.
  virtual int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                              int32_t elementIndex, const std::string& scrollValue) {
    (void)befehl, (void)befehlValue, (void)elementName, (void)elementIndex, (void)scrollValue;
    return 0;
  }
  // An event of one of the controller's elements (control/FeatureEvents.h
  // names them and reads their values); 1 when the controller took it.
  virtual int32_t TakeEvent(const std::string& eventName, const std::string& elementName, int32_t elementIndex,
                            const skin::VariantList& values) {
    (void)eventName, (void)elementName, (void)elementIndex, (void)values;
    return 0;
  }
  virtual void OrganizeContextMenu(const std::string& key) { (void)key; }
  // x and y in screen pixels.
  virtual void TakeDropEvent(int32_t x, int32_t y, const std::string& sampleName, int32_t sampleIndex) {
    (void)x, (void)y, (void)sampleName, (void)sampleIndex;
  }

  // ---- answer members: the dialog scene's answer code names the member;
  // button is 1, 2 or 3.
  virtual void DLT001_SampleName_Answer(int32_t button, const std::string& text) { (void)button, (void)text; }
  virtual void DLS005_DeleteSample_Answer(int32_t button) { (void)button; }
  virtual void MixKiller_Answer_LM(int32_t button) { (void)button; }
  virtual void MixKiller_Answer_RA(int32_t button) { (void)button; }
  virtual void HelpMe_Answer(int32_t button, bool checkState) { (void)button, (void)checkState; }
  // The main module's own questions.
  virtual void EndProgram_Answer(int32_t button) { (void)button; }
  virtual void KillMix_Answer(int32_t button) { (void)button; }
  virtual void UpdateQuestion_Answer(int32_t button) { (void)button; }
  virtual void InsertCD_Answer() {}
};
