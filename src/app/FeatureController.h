#pragma once
// The member set every feature controller answers. The command router, the
// start-up, the scene organizer, the drop handling and the dialog scene's
// answer router call these members by name; each defaults to "not answered",
// so a controller has only the members it needs and the caller's default
// applies to the rest.
//
// Header only: the feature and dialog layers build their controllers on it
// without linking against the application core.
#include <cstdint>
#include <string>

#include "skin/scenes/FeatureControllers.h"

// SecondInit, TakeCommand and MatrixEvent are the members the scenes layer
// calls too; they come with its protocol, whose signatures these share.
class FeatureController : public skin::scenes::FeatureController {
 public:
  // Resolves the controller's element names to element indexes; once, at start.
  virtual void FirstInit() {}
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

// The program-wide controllers in the order the start-up initialises them,
// then the main module itself (which answers its own questions like a
// controller).
enum class ControllerId {
  qb_3DStudio,
  qb_Arranger,
  qb_BassGenerator,
  qb_DrumMatrix,
  qb_DrumPads,
  qb_HyperGenerator,
  qb_Impressum,
  qb_Mixer,
  qb_RecordingStudio,
  qb_SampleEditor,
  qb_SamplePool,
  qb_VideoExport,
  qB_VoiceGenerator,
  qb_Message,
  qb_NoiseGenerator,
  qb_ShortCuts,
  qb_Options,
  UniMatrix,
};
inline constexpr int kControllerCount = 17;
