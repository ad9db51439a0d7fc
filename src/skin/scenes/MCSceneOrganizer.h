#pragma once
// The one object through which the screen changes from scene to scene. It
// knows every scene by name and index, keeps the composition shown (one
// parent scene and ten child slots), loads a scene's pictures and runs its
// owner's second initialisation the first time the scene is shown, and
// switches to a scene by name: it stops what plays in the scene being left,
// turns the recording input on or off, shows or hides the main scene's pool
// and transport buttons, calls the scene's composer, updates the transport
// display and hands the keyboard focus back.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "foundation/KeyedCollection.h"
#include "platform/gfx/Geometry.h"
#include "skin/scenes/SceneNeighbours.h"

namespace skin::scenes {

// Eleven scene indexes: slots 0 to 9 the children, slot 10 the parent; 0 no scene.
struct SceneComposition {
  std::array<int32_t, 11> slot{};
  SceneChildren children() const;
  friend bool operator==(const SceneComposition&, const SceneComposition&) = default;
};

// Fixed roles of the slots.
namespace Slot {
inline constexpr int FEATURE = 0;
inline constexpr int SUBSCENE = 1;
inline constexpr int VIDEOADVANCED = 3;
inline constexpr int VIDEO = 4;
inline constexpr int POOL = 5;
inline constexpr int SHORTCUTS = 6;
inline constexpr int OPTIONS = 7;
inline constexpr int ABOUT = 8;
inline constexpr int DIALOG = 9;
inline constexpr int PARENT = 10;
}  // namespace Slot

class MCSceneOrganizer {
 public:
  explicit MCSceneOrganizer(SceneNeighbours neighbours);
  MCSceneOrganizer(const MCSceneOrganizer&) = delete;
  MCSceneOrganizer& operator=(const MCSceneOrganizer&) = delete;

  // ---- public variables
  bool scrollOff = false;
  std::string actualScene;
  // The page of the scene whose row shows it only while its button is down
  // (the mixer's) was shown by the last switch to that scene.
  bool mixerInUse = false;
  bool poolInUse = false;
  bool shortsInUse = false;
  bool optionsInUse = false;
  bool noPlay = false;
  // Scene name (any case) to the scene index as decimal text.
  KeyedCollection<std::string> szenenCol;
  int32_t lastButton = 0;

  // ---- scenes by name, loading and showing
  int32_t GetScenes();
  int32_t GetSceneIndex(const std::string& name);
  SceneWindow* GetSceneWindow(const std::string& name);
  int32_t SzenenUmschalten(const std::string& name);
  // parentindex -1 is the dialog form: messageFlag true shows DIALOGBOX
  // over the screen, false hides it.
  int32_t SceneSwitch(int32_t parentindex, const SceneChildren& children = {}, bool messageFlag = false);
  void SzeneLaden(int32_t index, bool init = true);
  int32_t LoadScene(const std::string& name);
  int32_t PaintSzene(int32_t index);
  int32_t DestroyImpressum();

  // ---- leaving a scene
  void OrganizePlay(const std::string& newScene);

  // ---- composers' shared members
  int32_t JustDoIt(const std::string& name);
  void ShowCaption(int32_t button);
  // The caption special of a scene button in the working-area name field,
  // in that field's colour special of the key given; nothing for any other element.
  void ShowCaptionInColour(int32_t button, const char* colourKey);
  void ShowOptions();
  void ShowShorts();
  int32_t HowToCallIt(int32_t a, int32_t b, int32_t c, int32_t d) {
    (void)a, (void)b, (void)c, (void)d;
    return 0;
  }

  // ---- what the organizer holds, for its owner and tests
  const SceneComposition& composition() const { return composition_; }
  // Nothing for an index the organizer does not know.
  std::optional<bool> sceneLoaded(int32_t index) const;
  bool poolButtonHidden() const { return poolButtonHidden_; }
  int32_t lastDisplayMode() const { return lastDisplayMode_; }
  plat::Point impressumCursorPos() const { return impressumCursorPos_; }

 private:
  // switching
  int32_t LoadSceneSources(int32_t index);
  void runOwnersSecondInit(int32_t index, bool init);
  // The step between the trace lines "b" + what and "a" + what.
  int32_t tracedStep(const char* what, int32_t index, const std::function<int32_t()>& step);
  void runComposer(const std::string& name);
  void restoreRecordingInput(bool stoppedByThisSwitch, bool startedByThisSwitch);
  SceneOfFeature sceneRow(const std::string& name) const;
  void showPoolButtonAgain(const std::string& name);
  void showTransportAgain(const std::string& name);
  void hidePoolButton(const std::string& name);
  void hideTransport(const std::string& name);
  void engineViewsForCurrentScene();
  void setFocusToBackground();
  void trace(const std::string& text);

  // composers
  // The row of the scene a switch by that name shows, and its owner; with
  // byPage, a row's page switch goes to the row of the page its controller shows.
  struct Screen {
    const FeatureRegistry::Entry* owner = nullptr;
    const SceneOfFeature* scene = nullptr;
  };
  Screen screenOf(const std::string& name, bool byPage);
  // The page the owner's controller shows; "" without one.
  std::string shownPage(const FeatureRegistry::Entry& owner);
  // The scene a row shows as that overlay, and the base scene; "" when no row does.
  std::string sceneShowing(SceneShows kind) const;
  std::string baseScene() const;
  int32_t indexShowing(SceneShows kind) { return GetSceneIndex(sceneShowing(kind)); }
  void composeScreen(const Screen& screen);
  void placeArrangerView(FeatureController& owner, const SceneOfFeature& scene);
  void ToggleImpressum();
  void TogglePool();
  void SwitchToVideoExport();
  void SwitchToVideoExportAdvanced();
  void MoveArrangerWindow(const std::string& name, int32_t left, int32_t top, int32_t width, int32_t height);
  void toggleOverlay(bool& inUse, int slot, SceneShows kind);
  int32_t sceneSwitchComposition();
  void placePool();
  void showHelpLit();

  // transport display
  void UpdateSceneDisplay(const std::string& name);
  void SetDisplayLabels(const std::string& name);

  SceneNeighbours n_;
  SceneComposition composition_;
  std::map<int32_t, bool> sceneLoaded_;
  bool poolButtonHidden_ = false;
  int32_t lastDisplayMode_ = 0;
  plat::Point impressumCursorPos_;
};

}  // namespace skin::scenes
