#pragma once
// What the hyper and bass generators share: the scene of a step synthesizer
// whose pattern lives in the engine. Its transport (one-bar preview, loop,
// stop, metronome), the clear button and the 25 key buttons become engine
// calls; every cell change of its step matrix becomes one engine call on the
// pattern; at start it restores the metronome and gives the engine its
// default sound; and it exports the pattern as a new sample of the pool.
// The two scenes differ only in the table of their names and engine calls.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "control/AppContext.h"
#include "engine/EngineFlagWords.h"
#include "skin/scenes/FeatureViews.h"

class qb_AudioProxy;

struct StepSynthNames {
  const char* prefix;        // "HG_"
  const char* scene;         // "HYPERGENERATOR"
  const char* trackElement;  // the rectangle of the engine's arranger view
  const char* saveKind;      // first part of the proposed file name
  int32_t engineMatrix;      // 1 hyper, 2 bass
  int32_t displayMode;       // the transport display's record of the scene
  const char* metroKey;      // settings group 2
  const char* soundKey;      // settings group 2
  const char* defaultSound;
  bool clearWaits;  // CLEAR shows the wait cursor
  int32_t (qb_AudioProxy::*play)(int32_t);
  int32_t (qb_AudioProxy::*preview)();
  int32_t (qb_AudioProxy::*clear)();
  int32_t (qb_AudioProxy::*playKey)(int32_t);
  int32_t (qb_AudioProxy::*keyToggle)(int32_t, int32_t, int32_t);
  int32_t (qb_AudioProxy::*keyConnect)(int32_t, int32_t, int32_t);
  int32_t (qb_AudioProxy::*accentToggle)(int32_t, int32_t);
  int32_t (qb_AudioProxy::*slideUpToggle)(int32_t, int32_t);    // nullptr: no slides
  int32_t (qb_AudioProxy::*slideDownToggle)(int32_t, int32_t);  // nullptr: no slides
  int32_t (qb_AudioProxy::*exportClip)(const std::string&);
  int32_t (qb_AudioProxy::*setSound)(std::string&);  // the sound the generator plays
  int32_t (qb_AudioProxy::*readPattern)(int32_t*, int32_t, int32_t);
  std::vector<int32_t> AppState::*patternCopy;           // the pattern as last read
  std::atomic<int32_t> EngineFlagWords::*patternReport;  // the engine's word for a changed pattern
};

template <class View>
class StepSynthScene : public ControllerOf<View> {
 public:
  StepSynthScene(AppContext& app, const StepSynthNames& names) : ControllerOf<View>(app), names_(names) {}

  void FirstInit() override;
  void SecondInit() override;
  // 1 for the scene's own elements, 0 for any other element and for a context-menu command.
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override;
  // The step matrix's events; 0 for any other.
  int32_t TakeEvent(const std::string& eventName, const std::string& elementName, int32_t elementIndex,
                    const skin::VariantList& values) override;
  // A cell of the step matrix changed (column x and row y from 1); always 0.
  int32_t MatrixEvent(const std::string& elementName, int32_t elementIndex, int32_t x, int32_t y, int32_t status,
                      int32_t mode);
  void OrganizeContextMenu(const std::string& key) override;
  void DLT001_SampleName_Answer(int32_t button, const std::string& typedName);
  // Ctrl+S saves the pattern as a sample.
  bool TakeKey(int16_t keyCode, int16_t shift, bool down) override;
  // A sound dropped on the scene becomes the sound the generator plays.
  DropAnswer TakeSoundDrop(const SoundDrop& drop) override;
  // A sample the pool now names otherwise: when it is the generator's sound,
  // the engine and the setting the next start reads take the new name; a
  // sample gone from the pool (an empty new name) gives way to the default.
  void SampleRenamed(const std::string& oldName, const std::string& newName);
  // A click in the engine's track list on the scene reaches the scene.
  int32_t TrackViewClickWindow() override { return sceneHwnd; }
  // The pattern read from the engine, with the name of the sound of the bar
  // playing when the engine reported the change.
  void ShowEnginePattern(bool reportedOnly) override;
  bool FollowPlayback(bool songPlays) override;
  bool StopWithSong(bool onItsScene) override;
  bool EndStoppedPlayheads() override;
  // Leaving the scene: a pattern that plays stops as Stop stops it, and the
  // metronome goes off as a click on Metro takes it off.
  void LeaveScene(bool samePlace) override;

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t MATRIX_I = 0, TAKTLEISTE_I = 0;
  int32_t sceneHwnd = 0;
  double playStart = 0.0;   // offline position (beats) at which the one-bar preview started
  bool matrixStop = false;  // the main loop is to clear the playheads
  bool isLoopy = false;     // PLAY starts the looped play instead of a one-bar preview

  // The path the save-name dialog proposed last ("" before the first).
  const std::string& proposedPath() const { return savePath_; }

 protected:
  // The index of the element the engine's arranger view is placed in.
  virtual int32_t& trackIndex() = 0;
  void AskClipName();
  void HighlightKey(int32_t elementIndex);
  // The sound of the bar playing, or the chosen one, in the main scene's name display.
  void showSound();

 private:
  void play();
  void loopSwitch();
  void stopSequence();
  // The Stop button's work; stopPushed does it for a menu, the button shown pushed.
  void stop();
  void stopPushed();
  // The metronome as its button shows it: the engine's playback type and isClicky.
  void metroSwitch();
  void metroOff();
  bool active(int32_t index);
  bool inRange(int32_t index, int32_t first, int32_t last) const;
  bool ownElement(int32_t index);
  std::string name(std::string_view rest) const { return std::string(names_.prefix).append(rest); }
  qb_AudioProxy& proxy();
  // One engine member of the table, guarded; 1 when there is none or it failed.
  template <class... Params, class... Args>
  int32_t engine(int32_t (qb_AudioProxy::*member)(Params...), Args&&... args);
  SkinEngineFacade& skin() { return this->app_.skinEngine(); }

  const StepSynthNames& names_;
  int32_t LOOP_I = 0, CLEAR_I = 0, BACKGROUND_I = 0;
  int32_t FIRST_STEP_I = 0, LAST_STEP_I = 0, FIRST_KEY_I = 0, LAST_KEY_I = 0;
  std::string savePath_;  // the proposed export path
};

extern template class StepSynthScene<skin::scenes::HyperGeneratorController>;
extern template class StepSynthScene<skin::scenes::BassGeneratorController>;
