#pragma once
// The arranger as the scenes layer and the other features see it: the main
// scene's buttons, displays and file dialogs, its transport state and the few
// members the others call. The arranger derives from it and publishes it;
// the rest find it through the feature registry, so none of them needs the
// arranger's own class, and the arranger may use theirs.
// An element index of 0 or -1 names no element.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "control/FeatureController.h"
#include "control/FeatureRegistry.h"

class qb_WavPlayer;

class ArrangerController : public FeatureController {
 public:
  using PublishedView = ArrangerController;
  // The main scene's buttons others push: the main scene's and the effects studio's.
  int32_t MAIN_I = 0, FXSTUDIO_I = 0;
  int32_t WORKINGAREA_NAME_I = 0;
  int32_t SAMPLEPOOL_I = 0;
  int32_t START_I = 0, END_I = 0, LOOP_I = 0, PLAY_I = 0, REWIND_I = 0, STOP_I = 0, WIND_I = 0;
  int32_t DISPLAY_NAME_I = 0, DISPLAY_TAKT_I = 0, DISPLAY_TIME_I = 0;
  int32_t DISPLAY_NAME_LAB_I = 0, DISPLAY_TAKT_LAB_I = 0, DISPLAY_TIME_LAB_I = 0;
  int32_t TRACKWINDOW_I = 0;
  // The tempo scroller, its text, the master volume scroller and the main menu button.
  int32_t PITCH_SCROLL_I = 0, PITCH_TEXT_I = 0, VOLUME_SCROLL_I = 0, CONTEXT_I = 0;
  // The volume slider a right-click on a clip pops up.
  int32_t SAMPLEVOLUME_SCROLL_I = 0;
  // The main scene's universal file dialogs that other features open.
  int32_t UNIDLG_SAMPLEIMPORT_FX_I = 0, UNIDLG_AVIEXPORT_I = 0, UNIDLG_LOADTEXT_I = 0, UNIDLG_SAVETEXT_I = 0,
          UNIDLG_LOADSET_I = 0, UNIDLG_SAVESET_I = 0;
  bool isPlaying = false;
  bool isLooping = false;
  bool saveImports = false;                  // the save dialog's switch: own samples are embedded in a saved mix
  double playStart = 0.0;                    // engine play position when playback last started
  double vertScrollVal = 0.0;                // track offset of the arranger view as the engine last reported it
  bool ichScrolleHorizontal = false;         // the program has just moved the arranger view
  std::shared_ptr<qb_WavPlayer> mp3_Player;  // the MP3 pre-listen player, made on first use
  // The program-wide pre-listen player of the sample pool, stopped with the
  // arrangement while the pool is open; nothing while there is none.
  qb_WavPlayer* poolPlayer = nullptr;

  // Stops the arrangement without pushing the STOP button.
  virtual void TuStop() {}
  // Stops the arrangement as its Stop button does, the button shown pushed.
  virtual void stopPushed() {}
  // Shows the scene of one of the main scene's scene buttons as a click on
  // it does, the button shown chosen.
  virtual void showSceneOf(int32_t sceneButton) { (void)sceneButton; }
  // The same two without touching the button: for a caller that shows the
  // button's state itself.
  virtual void stopLeavingButton() {}
  virtual void showSceneLeavingButton(int32_t sceneButton) { (void)sceneButton; }
  // The pool goes away as its own close takes it: the main scene's pool
  // button shown off, and the switch its click makes.
  virtual void closePool() {}
  // Opens a main-scene file dialog: its title, the dialog command (a start folder), the wait cursor.
  virtual void openFileDialog(int32_t dialog, const std::string& how, const std::string& where) {
    (void)dialog, (void)how, (void)where;
  }
  // Master level meters from the engine (and the effects studio's meter on its
  // screen); zero shows 0.
  virtual void ShowPegel(bool zero) { (void)zero; }
  // The horizontal scrollers of the arranger-like screens follow to `bar`;
  // the engine's arranger view moves once, when `scene` is "" or one of them.
  virtual void ScrollTracksSilent(const std::string& scene, double bar, bool noGL, bool upDate, bool paint) {
    (void)scene, (void)bar, (void)noGL, (void)upDate, (void)paint;
  }
  // The File menu, at a point of the screen.
  virtual void ShowMainMenu(int32_t x, int32_t y) { (void)x, (void)y; }

  // The main scene's scene buttons: the button each scene's row names,
  // resolved when the main scene loads. A button may serve several scenes
  // (the drum pads and their matrix share one).
  struct SceneButton {
    int32_t element = 0;
    const SceneOfFeature* scene = nullptr;
  };
  std::vector<SceneButton> sceneButtons;

  // Resolves the button of every row's scenes with `indexOf` (a name); a
  // button the skin lacks (0 or -1) is left out.
  template <class IndexOf>
  void findSceneButtons(const FeatureRegistry& features, IndexOf indexOf) {
    sceneButtons.clear();
    for (const FeatureRegistry::Entry& e : features.entries()) {
      if (e.row == nullptr) continue;
      for (const SceneOfFeature& s : e.row->scenes) {
        if (s.button.empty()) continue;
        const int32_t element = indexOf(s.button);
        if (element > 0) sceneButtons.push_back({element, &s});
      }
    }
  }
  // The button of the scene; 0 when its row names none.
  int32_t buttonOf(const SceneOfFeature& scene) const {
    for (const SceneButton& b : sceneButtons)
      if (b.scene == &scene) return b.element;
    return 0;
  }
  // The scene a click on the element switches to ("" when it is no scene
  // button): the page switch of a scene that has one, else the scene itself,
  // unless that shows only as another's page.
  std::string_view switchOf(int32_t elementIndex) const {
    for (const SceneButton& b : sceneButtons) {
      if (b.element != elementIndex) continue;
      if (!b.scene->pageSwitch.empty()) return b.scene->pageSwitch;
      if (!b.scene->pageOnly) return b.scene->name;
    }
    return {};
  }
  // Whether the element is the button of a screen, whose caption names the
  // scene shown (the pool's button, an overlay's, is not).
  bool isSceneButton(int32_t elementIndex) const {
    for (const SceneButton& b : sceneButtons)
      if (b.element == elementIndex && b.scene->shows == SceneShows::Screen) return true;
    return false;
  }
};
