#pragma once
// The main module's side of the interfaces the lower layers call upwards:
// what the engine proxy, the foundation services, the hidden windows and the
// scenes layer need of the application core. The
// start-up registers them; the shut-down takes them back.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "control/SceneOrganizerCalls.h"
#include "engine/MediaNeighbours.h"
#include "engine/ProxyNeighbours.h"
#include "foundation/Neighbours.h"
#include "foundation/WindowNeighbours.h"
#include "skin/scenes/SceneAppState.h"

namespace skin::scenes {
class MCSceneOrganizer;
}

class UniMatrix;
class ProgramServices;

// The engine proxy's neighbours: facade, scene organizer, arranger, settings.
class ProxyLink : public ProxyNeighbours {
 public:
  explicit ProxyLink(UniMatrix& main) : main_(main) {}
  int32_t GetElemetLeft(int32_t elementIndex) override;
  int32_t GetElemetTop(int32_t elementIndex) override;
  int32_t GetElemetWidth(int32_t elementIndex) override;
  int32_t GetElemetHeight(int32_t elementIndex) override;
  std::string GetGrafikStr() override;
  int32_t GetSceneWindowHwnd(int32_t sceneIndex) override;
  void SetText(int32_t elementIndex, std::string_view text) override;
  void RefreshElement(int32_t elementIndex) override;
  void UniversalBefehl(std::string_view command) override;
  int32_t GetSceneIndex(std::string_view sceneName) override;
  bool poolInUse() override;
  int32_t TRACKWINDOW_I() override;
  int32_t DISPLAY_TAKT_I() override;
  void closePool() override;
  bool isPlaying() override;
  void ShowPlayTime(int32_t mode, double bar) override;
  bool catalogueItem(std::string_view displayName, int32_t& item) override;
  bool catalogueRecord(int32_t item, CatalogueSample& record) override;
  void setCatalogueFile(int32_t item, std::string_view file) override;
  void sampleRenamed(const std::string& oldName, const std::string& newName) override;
  std::string libraryPathForBlock(int32_t block) override;
  bool poolRowEntry(int32_t index, CatalogueSample& entry) override;
  void setPoolRowTexts(int32_t index, std::string_view displayName, std::string_view file,
                       std::string_view secondFile) override;
  int32_t actualGroupNum() override;
  int32_t SAMPLE_WINDOW_I() override;
  void SetPersistantValue(int32_t group, std::string_view key, std::string_view value) override;
  int32_t PREVIEWWINDOW_I() override;
  std::string actualCompressor() override;
  int32_t userWidth() override;
  int32_t userHeight() override;
  int32_t receiverHwnd() override;
  void setReceiverFullScreenInUse(bool inUse) override;

 private:
  UniMatrix& main_;
};

// The foundation's calls to the skin engine, the dialog scene and the system message box.
class FoundationLink : public SkinEngineCalls, public MessageDialogCalls, public WindowSystemCalls {
 public:
  explicit FoundationLink(UniMatrix& main) : main_(main) {}
  int32_t UniversalBefehl(std::string_view word) override;
  std::string GetKonstante(std::string_view key) override;
  std::string GetApplicationSpecialValue(std::string_view key) override;
  void Ask(const Question& question) override;
  MessageBoxAnswer MsgBox(std::string_view text, MessageBoxButtons buttons, std::string_view title) override;

 private:
  UniMatrix& main_;
};

// The hidden windows' calls that the application core answers.
class HiddenWindowLink : public HiddenWindowCalls {
 public:
  explicit HiddenWindowLink(UniMatrix& main) : main_(main) {}
  void R_UpdateDisplayWindows() override;
  void R_SeekToBar(double bar) override;
  std::string actualScene() override;
  int32_t GetSceneWindowHwnd(int32_t sceneIndex) override;
  int32_t FullScreenButtonIndex() override;
  // The key receiver ending full screen: the 3D view back in its scene, the button passive.
  void R_Move3DWindow(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void R_Set3DParent(int32_t handleParent, int32_t mode) override;
  void SetButtonStateSilent(int32_t elementIndex, const std::string& state, bool paintForce) override;
  std::string MixTitle() override;
  std::string MixAuthor() override;
  int32_t ViewFirstBar() override;
  void setEscBlockedUntil(uint32_t clockValue) override;
  void ImportDroppedFiles(const std::string& pathList) override;
  void PlayerStart(const std::string& path) override;

 private:
  UniMatrix& main_;
};

// The application state the scenes layer reads and writes, answered with the
// main module's own values.
class SceneStateLink : public skin::scenes::SceneAppState {
 public:
  explicit SceneStateLink(UniMatrix& main) : main_(main) {}
  bool& DialogModalFlag() override;
  bool& ImpressumShownFlag() override;
  bool TraceFlag() override;
  int32_t& ArrangerLeadBars() override;
  int32_t& ArrangerScrollStep() override;
  skin::scenes::ArrangerRect MainArrangerRect() override;
  skin::scenes::ArrangerRect AnimatorArrangerRect() override;
  std::string& DisplayTime(int32_t mode) override;
  std::string& DisplayName(int32_t mode) override;
  std::string& DisplayBar(int32_t mode) override;
  int32_t PlaybackType() override;

 private:
  UniMatrix& main_;
};

// The scenes layer's organizer under the members the application calls.
class OrganizerLink : public SceneOrganizerCalls {
 public:
  skin::scenes::MCSceneOrganizer* organizer = nullptr;

  int32_t GetScenes() override;
  int32_t GetSceneIndex(std::string_view sceneName) override;
  void SzeneLaden(int32_t sceneIndex, bool init) override;
  void SzenenUmschalten(const std::string& sceneName) override;
  void OrganizePlay(const std::string& newSceneName) override;
  void SceneSwitch(int32_t parentIndex, const std::array<int32_t, 10>& childIndexes, bool showMessage) override;
  void ShowOptions() override;
  bool optionsInUse() override;
  void ShowShorts() override;
  std::string actualScene() override;
  void setActualScene(const std::string& sceneName) override;
  std::string sceneOnTop() override;
  bool noPlay() override;
  bool poolInUse() override;
  bool mixerInUse() override;
  bool shortsInUse() override;
};

// The mix container's neighbours: the program's settings store, whose groups
// 5 to 7 are written into and read back from every mix; the arranger's
// switch for embedding own samples; the pool, which takes in the samples a
// mix brings; and the scene shown.
class MixLink : public MediaNeighbours {
 public:
  explicit MixLink(UniMatrix& main) : main_(main) {}
  MCPersistanceMaster2& persistence() override;
  bool saveImports() override;
  int32_t InsertNewSample(std::string_view wavePath) override;
  void ChangePool(std::string_view sceneName) override;
  std::string actualScene() override;
  VerlaufForm* progressWindow() override;

 private:
  UniMatrix& main_;
};

class AppLinks {
 public:
  explicit AppLinks(UniMatrix& main)
      : proxy(main), foundation(main), hiddenWindows(main), sceneState(main), mix(main) {}
  // With the services' engine proxy, foundation context and window services.
  void registerAll(ProgramServices& services);
  void unregisterAll(ProgramServices& services);

  ProxyLink proxy;
  FoundationLink foundation;
  HiddenWindowLink hiddenWindows;
  SceneStateLink sceneState;
  OrganizerLink organizer;
  MixLink mix;
};
