#pragma once
// Feature controller of the video export ("VIDEOEXPORT",
// "VIDEOEXPORTADVANCED"): the members the rest of the program calls and the
// public state it reads. Until its feature is built it handles nothing.
#include <cstdint>
#include <string>

#include "control/AppContext.h"
#include "skin/scenes/FeatureViews.h"

class qb_VideoExport : public ControllerOf<skin::scenes::VideoExportController> {
 public:
  explicit qb_VideoExport(AppContext& app) : ControllerOf(app) {}

  // Polled while an encode runs.
  virtual void UpdateProgress() {}

  bool exportingVideo = false;  // a media encode runs
  std::string actualCompressor;
  int32_t userWidth = 0;
  int32_t userHeight = 0;
};
