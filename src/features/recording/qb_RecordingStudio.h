#pragma once
// Feature controller of the recording studio ("RECORDINGSTUDIO"): the members
// the rest of the program calls and the public state it reads. Until its
// feature is built it handles nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "control/AppContext.h"
#include "skin/scenes/FeatureViews.h"

class qb_WavPlayer;

class qb_RecordingStudio : public ControllerOf<skin::scenes::RecordingStudioController> {
 public:
  explicit qb_RecordingStudio(AppContext& app) : ControllerOf(app) {}
  void FirstInit() override;

  virtual void FillTitleList() {}
  virtual void OnTimer() {}

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t RECORD_I = 0, VOLUME_PEGEL01_I = 0, PLAYTIME_I = 0, PROGRESSBAR_I = 0, GRABBING_PAUSE_I = 0, FLASH_I = 0;
  int32_t playPosCD = 0;  // ms
  int32_t offsetTitel = 0;
  int32_t playPosTitel = 0;
  double playLength = 0.0;
  double pos = 0.0;  // per mille of the title
  int32_t flashCount = 0;
  int32_t flashAll = 0;
  bool repeat = false;
  bool reverse = false;
  bool forward = false;
  uint32_t check = 0;  // earliest time of the next CD title list refresh
  std::shared_ptr<qb_WavPlayer> RS;  // the studio's WAV player
};
