#pragma once
// The scene organizer's members that the application core and the feature
// controllers call. The scenes layer's organizer answers them once the
// start-up has made it; before that, each does nothing.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class SceneOrganizerCalls {
 public:
  virtual ~SceneOrganizerCalls() = default;

  // Builds the scene list; the number of scenes.
  virtual int32_t GetScenes() { return 0; }
  // 0 for a name that is no scene.
  virtual int32_t GetSceneIndex(std::string_view sceneName) {
    (void)sceneName;
    return 0;
  }
  // First call for a scene only: loads and paints it, then its owner's SecondInit.
  virtual void SzeneLaden(int32_t sceneIndex, bool init) { (void)sceneIndex, (void)init; }
  virtual void SzenenUmschalten(const std::string& sceneName) { (void)sceneName; }
  // Stops what plays in the scene being left.
  virtual void OrganizePlay(const std::string& newSceneName) { (void)newSceneName; }
  // Shows a composition of scenes; parent -1 with no children and false takes the dialog scene down.
  virtual void SceneSwitch(int32_t parentIndex, const std::array<int32_t, 10>& childIndexes, bool showMessage) {
    (void)parentIndex, (void)childIndexes, (void)showMessage;
  }
  // Shows or hides the options scene over the current one.
  virtual void ShowOptions() {}
  virtual bool optionsInUse() { return false; }
  // Shows or hides the shortcut help over the current one.
  virtual void ShowShorts() {}

  // The name of the scene on screen.
  virtual std::string actualScene() { return {}; }
  virtual void setActualScene(const std::string& sceneName) { (void)sceneName; }
  // The scene a person sees on top: a dialog or window over the screen, else
  // the page the scene shows, else the pool beside it, else the scene itself.
  virtual std::string sceneOnTop() { return actualScene(); }
  virtual bool noPlay() { return false; }
  virtual bool poolInUse() { return false; }
  // The mixer's page is shown over the main scene.
  virtual bool mixerInUse() { return false; }
  // The shortcut help is shown over the current scene.
  virtual bool shortsInUse() { return false; }
};
