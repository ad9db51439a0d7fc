#pragma once
// Feature controller of the groove generator's step-matrix page
// ("DRUMMATRIX"). It turns the scene's "DM_" commands into engine calls: play
// the pattern as a loop with the song or as a one-bar preview, stop, record
// pad hits, metronome, clear. It keeps the play state the main loop's groove
// follower reads, switches to the pads page and plays a pad when its label is
// clicked. Its matrix's cell edits go straight to the engine library.
#include <array>
#include <cstdint>
#include <string>

#include "control/AppContext.h"
#include "skin/scenes/FeatureViews.h"

class qb_AudioProxy;
class SkinEngineFacade;

class qb_DrumMatrix : public ControllerOf<skin::scenes::DrumMatrixController> {
 public:
  explicit qb_DrumMatrix(AppContext& app) : ControllerOf(app) {}

  void FirstInit() override;
  void SecondInit() override;
  // 1 for the scene's own elements, 0 for any other.
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override;
  // A sound dropped on a drum track's name label becomes that pad's sound.
  DropAnswer TakeSoundDrop(const SoundDrop& drop) override;
  // While a sound is dragged over the page, the label under it lights.
  void FollowDrag(int32_t x, int32_t y, DragStep step) override;
  // The pad a label click started goes passive again.
  void MouseReleased() override;
  // A click in the engine's drum track list reaches the scene.
  int32_t TrackViewClickWindow() override { return sceneHwnd; }
  // The step matrix's events; 0 for any other.
  int32_t TakeEvent(const std::string& eventName, const std::string& elementName, int32_t elementIndex,
                    const skin::VariantList& values) override;
  // The step matrix kept in step with the engine's groove while the page shows.
  void ShowEnginePattern(bool reportedOnly) override;
  bool FollowPlayback(bool songPlays) override;
  bool StopWithSong(bool onItsScene) override;
  bool EndStoppedPlayheads() override;
  // Leaving the scene: a groove that plays stops as Stop stops it, and the
  // metronome goes off as a click on it takes it off.
  void LeaveScene(bool samePlace) override;

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t MATRIX_I = 0, TAKTLEISTE_I = 0;
  int32_t sceneHwnd = 0;
  double playStart = 0.0;   // offline position (beats) at which the one-bar preview started
  bool matrixStop = false;  // the main loop is to end the matrix playhead
  bool isLoopy = false;     // loop mode: the groove plays with the song
  bool isRecording = false;
  int32_t padActive = 0;  // the pad last started by a label click, 0 before the first

 private:
  void play();
  void loopSwitch();
  void stop();
  void arrangerPlayOff();
  bool active(int32_t index);
  // The metronome as its button shows it: the engine's playback type and isClicky.
  void metronomeSwitch();
  void metronomeOff();
  // Stop's work, the button shown pushed.
  void stopPushed();
  qb_AudioProxy& proxy();
  // The pads' page, which owns the pads the matrix's labels name; nullptr when the product lacks it.
  skin::scenes::DrumPadsController* padsPage() { return app_.features.published<skin::scenes::DrumPadsController>(); }
  SkinEngineFacade& skin() { return app_.skinEngine(); }

  int32_t LOOP_MATRIX_I = 0, RECORD_I = 0, RESET_I = 0, GG_DRUMPADS_I = 0, BACKGROUND_I = 0, UNIDLG_SAVEMIX_I = 0,
          SCENEGROUP_I = 0;
  std::array<int32_t, 16> SIXTEENTH_I{}, SAMPLENAME_I{};
};
