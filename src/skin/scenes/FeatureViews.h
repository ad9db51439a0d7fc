#pragma once
// The feature controllers as the scenes layer sees them: the published
// element indexes and state it reads and writes, and the members it calls;
// nothing else (the events of a feature's elements reach it through the
// router, not through these views).
// Each controller of the features layer derives from its interface here; the
// scenes find it through the feature registry, and a controller not built
// is a default object of its interface, which handles nothing and publishes
// 0, false and "". An element index of 0 or -1 names no element.
#include <cstdint>
#include <string>
#include <vector>

#include "control/ArrangerController.h"
#include "control/FeatureController.h"
#include "control/SampleEditorController.h"

namespace skin::scenes {

// The arranger's view lives below the features (control/ArrangerController.h),
// since the other features use it too.
using ::ArrangerController;

// The effects studio's view lives below the features
// (control/SampleEditorController.h), since the other features open samples there.
using ::EffectPresetController;
using ::SampleEditorController;

class MixerController : public EffectPresetController {
 public:
  using PublishedView = MixerController;
  int32_t mixerOffset = 0;  // the first track the mixer shows
};

class StepGeneratorController : public FeatureController {
 public:
  using PublishedView = StepGeneratorController;
  int32_t PLAY_I = 0, STOP_I = 0, METRO_I = 0;
  bool isClicky = false;
  std::vector<LeaveStep> LeavingScene(bool) override {
    std::vector<LeaveStep> steps{{LeaveStep::Kind::PushIfActive, STOP_I, PLAY_I}};
    if (isClicky) steps.push_back({LeaveStep::Kind::Passive, METRO_I});
    return steps;
  }
  bool matrixPlay = false;  // the generator plays (preview or loop)
};

class HyperGeneratorController : public StepGeneratorController {
 public:
  using PublishedView = HyperGeneratorController;
  int32_t HYPERTRACK_I = 0;
  int32_t TrackListElement() override { return HYPERTRACK_I; }
};

class BassGeneratorController : public StepGeneratorController {
 public:
  using PublishedView = BassGeneratorController;
  int32_t BASSTRACK_I = 0;
  int32_t TrackListElement() override { return BASSTRACK_I; }
};

class NoiseGeneratorController : public FeatureController {
 public:
  using PublishedView = NoiseGeneratorController;
  int32_t PLAY_I = 0, STOP_I = 0;
  std::vector<LeaveStep> LeavingScene(bool) override { return {{LeaveStep::Kind::PushIfActive, STOP_I, PLAY_I}}; }
  bool matrixPlay = false;
};

class VoiceGeneratorController : public FeatureController {
 public:
  using PublishedView = VoiceGeneratorController;
  bool isSpeaking = false;
  int32_t STOP_I = 0;
  bool gabEsMichSchon = false;  // set by its SecondInit
  std::vector<LeaveStep> LeavingScene(bool) override {
    if (!isSpeaking) return {};
    return {{LeaveStep::Kind::Push, STOP_I}};
  }
};

class RecordingStudioController : public FeatureController {
 public:
  using PublishedView = RecordingStudioController;
  bool afterPlayBack = false;
  bool fillList = false;
  bool Playing = false;
  bool rec = false;
  bool grabPlay = false;
  int32_t STOP_I = 0, GRABBING_STOP_I = 0, METRO_I = 0;
  bool isClicky = false;
  std::string actualSubScene;  // "RECORDINGREC" or "RECORDINGGRAB"
  std::string ShownPage() override { return actualSubScene; }
  bool secondInitFlag = false;  // set by its SecondInit
  // The take list stops filling, and playing, recording and grabbing stop.
  std::vector<LeaveStep> LeavingScene(bool) override {
    using K = LeaveStep::Kind;
    fillList = false;
    std::vector<LeaveStep> steps;
    if (Playing || rec) steps.push_back({K::Push, STOP_I});
    if (grabPlay) steps.push_back({K::Push, GRABBING_STOP_I});
    if (isClicky) steps.push_back({K::Passive, METRO_I});
    return steps;
  }
};

class DrumPadsController : public FeatureController {
 public:
  using PublishedView = DrumPadsController;
  std::string actualSubScene;  // "DRUMPADS" or "DRUMMATRIX"
  std::string ShownPage() override { return actualSubScene; }
};

class DrumMatrixController : public FeatureController {
 public:
  using PublishedView = DrumMatrixController;
  int32_t PLAY_I = 0, STOP_I = 0, METRONOME_I = 0;
  bool isClicky = false;
  bool matrixPlay = false;  // the groove plays (started from DM_PLAY)
  int32_t DRUMTRACK_I = 0;
  int32_t TrackListElement() override { return DRUMTRACK_I; }
  std::vector<LeaveStep> LeavingScene(bool) override {
    std::vector<LeaveStep> steps{{LeaveStep::Kind::PushIfActive, STOP_I, PLAY_I}};
    if (isClicky) steps.push_back({LeaveStep::Kind::Passive, METRONOME_I});
    return steps;
  }
};

class Studio3DController : public FeatureController {
 public:
  using PublishedView = Studio3DController;
  int32_t ANIMATORTRACK_I = 0;
  // Its main play stops in any case.
  std::vector<LeaveStep> LeavingScene(bool) override { return {{LeaveStep::Kind::StopMainPlay}}; }
};

class VideoExportController : public FeatureController {
 public:
  using PublishedView = VideoExportController;
  bool gabEsMichSchon = false;  // set by its SecondInit
};

class SamplePoolController : public FeatureController {
 public:
  using PublishedView = SamplePoolController;
  // Category buttons; SOUNDS_I is never resolved.
  int32_t BEATS_I = 0, KICK_I = 0, ACID_I = 0, SAMPLES_I = 0, BACKGROUNDS_01_I = 0, SOUNDS_I = 0;
  bool firstPool = false;       // the pool has not been opened yet
  int32_t SAMPLE_WINDOW_I = 0;  // the engine's sample list

  virtual void ChangePool(const std::string& sceneName, bool force) { (void)sceneName, (void)force; }
  virtual void SetPoolDefaults() {}
  // Whether the point (pixels of the pool's scene) lies on the web archive's pane.
  virtual bool ArchiveHolds(float x, float y) {
    (void)x, (void)y;
    return false;
  }
  // Plays the sample of the list for listening before it is used.
  virtual void PreviewSample(const std::string& name) { (void)name; }
};

class MessageController : public FeatureController {
 public:
  using PublishedView = MessageController;
  bool messageInUse = false;

  // A notice with one OK button and no answer: the text of `textKey`, and
  // `detail` (a file name, say) on a line of its own when given.
  virtual void ShowNotice(const std::string& textKey, const std::string& detail = {}) { (void)textKey, (void)detail; }
};

}  // namespace skin::scenes
