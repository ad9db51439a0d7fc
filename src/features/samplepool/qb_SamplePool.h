#pragma once
// Feature controller of the sample pool ("SAMPLEPOOL"): the members the rest
// of the program calls and the public state it reads. Until its feature is
// built it handles nothing.
#include <cstdint>
#include <string>

#include "control/AppContext.h"
#include "features/samplepool/allSamples.h"
#include "skin/scenes/FeatureViews.h"

class qb_SamplePool : public ControllerOf<skin::scenes::SamplePoolController> {
 public:
  explicit qb_SamplePool(AppContext& app) : ControllerOf(app) {}
  void FirstInit() override;

  // The catalogue and the lists the pool shows, one per run.
  allSamples samples{app_, *this};

  virtual void DropInNewGroup(const std::string& sampleName) { (void)sampleName; }
  virtual void LineUpPool() {}
  virtual void LineDownPool() {}
  void FillExplorer();
  // Shows the scene's categories again; with force the shown list is filled anew.
  virtual void ChangePool(const std::string& sceneName, bool force) { (void)sceneName, (void)force; }
  // The sound-archive and file-explorer panes, shown in place of the sample list.
  virtual void HideArchiv() {}
  virtual void HideExplorer() {}
  bool archivDa = false;
  bool explorerDa = false;

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t SAMPLE_WINDOW_I = 0;
  int32_t EXPLORER_I = 0;
  std::string sortMode;  // the archive's sort order
  int32_t actualGroupNum = 0;  // the pool group the archive shows
  int32_t archivLeft = 0;
  int32_t archivTop = 0;
  int32_t archivWidth = 0;
  int32_t archivHeight = 0;
};
