#pragma once
// Stands in for the scenes layer's organizer until it is handed over: builds
// the scene list from the skin engine, loads a scene once (graphics, paint,
// its owner's SecondInit) and switches the screen to a scene by name. It
// keeps no compositions, overlays or transport rules.
#include <cstdint>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/SceneOrganizerCalls.h"

class InterimSceneOrganizer : public SceneOrganizerCalls {
 public:
  explicit InterimSceneOrganizer(AppContext& app) : app_(app) {}

  int32_t GetScenes() override;
  int32_t GetSceneIndex(std::string_view sceneName) override;
  void SzeneLaden(int32_t sceneIndex, bool init) override;
  void SzenenUmschalten(const std::string& sceneName) override;
  std::string actualScene() override { return actualScene_; }
  void setActualScene(const std::string& sceneName) override { actualScene_ = sceneName; }

 private:
  void runOwnerSecondInit(const std::string& sceneName, bool init);

  AppContext& app_;
  std::string actualScene_;
  std::vector<bool> loaded_;  // 1..scene count
};
