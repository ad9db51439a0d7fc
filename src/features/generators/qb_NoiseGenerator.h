#pragma once
// Feature controller of the noise generator ("NOISEGENERATOR"): a 16-step
// pattern that the analog step synthesizer plays and records. The scene's
// "NG_" elements become synthesizer calls; sets (".qbm" files) keep the sound
// and the pattern; RANDOM and PERMUTATE replace the pattern; a recording of
// the playing pattern becomes a new pool sample.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "control/ShownValues.h"
#include "skin/scenes/FeatureViews.h"

class FoundationContext;
namespace noiseset {
struct NoisePreset;
}

class qb_NoiseGenerator : public ControllerOf<skin::scenes::NoiseGeneratorController> {
 public:
  explicit qb_NoiseGenerator(AppContext& app) : ControllerOf(app) {}

  // ---- the controller protocol
  void FirstInit() override;
  void SecondInit() override;
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override;
  // The step matrix, the intensity-and-pitch pad and the bar-length combo box.
  int32_t TakeEvent(const std::string& eventName, const std::string& elementName, int32_t elementIndex,
                    const skin::VariantList& values) override;
  // A cell of the step matrix changed (column x and row y from 1).
  int32_t MatrixEvent(const std::string& elementName, int32_t elementIndex, int32_t x, int32_t y, int32_t cellState,
                      int32_t shortcutState);
  // The intensity-and-pitch pad moved.
  virtual void OrganizeTT(double time, double tune);
  void OrganizeContextMenu(const std::string& key) override;
  // Ctrl+Space: the keyboard's record key.
  bool TakeKey(int16_t keyCode, int16_t shift, bool down) override;
  void DLT001_SampleName_Answer(int32_t answer, const std::string& name);
  // The playheads step with the synthesizer; the song's stop stops it too.
  bool FollowPlayback(bool songPlays) override;
  bool StopWithSong(bool onItsScene) override;
  bool EndStoppedPlayheads() override;
  // The synthesizer library, once started, is cleaned up.
  void ReleaseAtEnd() override;

  // ---- sets
  void LoadNoisyPresets(const std::string& path) override;
  void SaveNoisyPresets(const std::string& path, bool withPattern) override;

  // ---- the sound and pattern the person left, kept for the next start
  // (a set with its pattern, as hexadecimal digits)
  std::string KeptSet();
  // Into the settings, written with them.
  void KeepSet();
  // Written after each input that changed them: a kill loses nothing.
  void KeepWorkCopy() override;

  // ---- recording
  // Applies the bar length chosen by barListIndex.
  virtual void CalcScrollValues();
  // Space in the noise scene.
  virtual void OrganizeKeyEvent();
  // The main loop's pass while rec is set: progress, and the end at the chosen length.
  void ShowNoiseRecordProgress();
  void EachPass(PassPoint point) override;
  // Leaving the scene: a pattern that plays stops as Stop stops it.
  void LeaveScene(bool samePlace) override;

  // ---- patterns (RANDOM, PERMUTATE)
  void InitScaleTable();
  void RandomStepLengths();
  void PermutateSteps();
  void RandomPattern();
  void PermutatePattern();

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t PROGRESS_I = 0, MATRIX_I = 0, TAKTLEISTE_I = 0;
  int32_t INTENSITY_AND_PITCH_I = 0, LENGTH_COMBO_I = 0;
  int32_t MOD_I[4] = {0, 0, 0, 0};
  int32_t RANDOM_I = 0, PERMUTATE_I = 0, RECORD_I = 0;
  int32_t WAVE1_PITCH_I = 0, WAVE2_PITCH_I = 0, PHASE_I = 0, BALANCE_I = 0, TRIGGER_I = 0, CUT_OFF_I = 0, D_TUNE_I = 0,
          BACKGROUND_I = 0;
  std::array<int32_t, 17> STEP_I{};    // "NG_01_16TH" .. "NG_16_16TH" at 1..16
  std::array<int32_t, 17> SCROLL_I{};  // "NG_01_16TH_SCROLL" .. at 1..16
  std::array<int32_t, 26> KEY_I{};     // "NG_KEY_01" .. "NG_KEY_25" at 1..25

  // ---- public state
  int32_t barListIndex = 0;
  bool fnLoaded = false;  // the analog-synthesizer library has been started
  bool matrixStop = false;
  bool rec = false;  // records
  int32_t recPos = 0;
  int32_t recLength = 0;
  int32_t absLength = 0;
  int32_t minVal = 0;

  // The pattern: entry s is step s (1..16); entry 0 belongs to no step.
  std::array<int32_t, 17> stepPitch{};
  std::array<double, 17> stepLength{};
  std::array<int32_t, 16> scaleTable{};
  double padTime = 0.0, padTune = 0.0;
  int32_t sentIntensity = 0, sentPitchMod = 0;
  // Sends the pad's values, each only when it differs from the last sent
  // unless always.
  void tellPad(bool always);
  // The recording's target.
  std::string recordPath;
  int32_t recordSampleIndex = 0;

 private:
  SkinEngineFacade& facade() { return app_.skinEngine(); }
  FoundationContext* foundation();
  bool active(int32_t element);
  void waitCursor();
  void normalCursor();
  void stopCommand();
  // The Stop button's work done for a menu or a full recording, the button shown pushed.
  void stopPushed();
  void playCommand();
  void recordCommand();
  void startRecording();
  bool isStepScroller(int32_t element) const;
  struct Knob;
  static const Knob kKnobs[];
  void knobCommand(int32_t element, double v);
  void TellSynth();
  void showPattern(const noiseset::NoisePreset& p);
  // What the knobs, switches, pad and pattern show, as a set holds them.
  noiseset::NoisePreset shownSet();
  // A set's sound and pattern shown and told to the synthesizer.
  void applySet(const noiseset::NoisePreset& p);
  // At set-up: the sound and pattern the last run left, over the start set.
  void takeKeptSet();
  static int32_t stepLengthOf(double value);
  std::vector<ShownValue> ShownValues();
  void stepLengthCommand(const std::string& elementName, const std::string& scrollValue);
  void HighlightKey(int32_t element);
  void refreshPattern();
  void moveStep(std::array<int32_t, 17>& pos, int32_t k, int32_t q);
  void showSetName(const std::string& path);
  // A set chosen by the person is told of when it is refused; the one of the start is not.
  void loadSet(const std::string& path, bool tell);
  std::string noiseFolder();
  void SaveRecordingAsSample();
  void AskSampleName();

  // The kept set the settings file holds.
  std::string setWritten_;
  // The length selector's unlock, sent on every pass while it does not record.
  skin::VariantList lengthUnlockValues_;
  std::optional<int32_t> lengthUnlockIndex_;
};
