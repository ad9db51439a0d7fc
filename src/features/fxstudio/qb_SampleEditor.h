#pragma once
// Feature controller of the effects studio ("FXBOX"): its set-up, the
// commands of its page, edit and transport buttons and scrollers, the sample
// it edits (loaded from the pool, handed to the engine, saved back as a new
// sample) and the public state the rest of the program reads. The effect
// controls of its pages answer as its own elements but take no action yet.
#include <array>
#include <atomic>
#include <optional>
#include <cstdint>
#include <string>
#include <thread>

#include "control/AppContext.h"
#include "features/fxstudio/AllFxPresetFile.h"
#include "control/SampleEditorController.h"
#include "control/ShownValues.h"
#include "features/mixer/EffectPresetChoice.h"
#include "skin/scenes/FeatureViews.h"

class MCWaveEditor2;
class qb_AudioProxy;
class FoundationContext;
namespace plat::waveeditor {
class WaveEditor;
}

class qb_SampleEditor : public ControllerOf<SampleEditorController>, public EffectPresetChoice {
 public:
  explicit qb_SampleEditor(AppContext& app) : ControllerOf(app) {}
  ~qb_SampleEditor() override;
  void FirstInit() override;
  void SecondInit() override;
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override;
  // Presets chosen in its combo boxes while the studio is shown, the time
  // pad, and the fields of the time page losing the focus.
  int32_t TakeEvent(const std::string& eventName, const std::string& elementName, int32_t elementIndex,
                    const skin::VariantList& values) override;
  void OrganizeContextMenu(const std::string& key) override;
  void OpenSample(const std::string& name, int32_t item) override { LoadSample(0, name, item); }
  // The sample into the editor, or on the vocoder's page into the target a
  // drop's screen height y picks (-1: the carrier).
  void LoadSample(int32_t y, const std::string& name, int32_t item);
  // A sound dropped on the studio opens in its editor (in the vocoder's carrier on that page).
  DropAnswer TakeSoundDrop(const SoundDrop& drop) override;
  // Space plays or stops, Delete cuts, the Ctrl keys are the edit buttons'.
  bool TakeKey(int16_t keyCode, int16_t shift, bool down) override;
  void DLT001_SampleName_Answer(int32_t button, const std::string& text);
  // The sample in the editor changed since it was opened or last saved.
  std::string WorkLostAtEnd() override;
  // The edited sample copied, once for each edit and on a thread of its own
  // (an hour of sound takes seconds), for the start after a kill.
  void KeepWorkCopy() override;
  std::string OfferWorkBack() override;
  // Each pass while the editor plays: its play cursor and level follow the engine.
  void EachPass(PassPoint point) override;
  void MouseReleased() override;
  // Leaving the studio: its playing stops as Stop stops it, and Metro and A
  // go off as clicks on them take them off. Another page stops no playing,
  // and a move to the time page leaves Metro and A as they are.
  void LeaveScene(bool samePlace) override;
  void FollowEditorPlay();
  // One LED for each effect group: the equalizer, echo and power sweep, the vocoder, time.
  std::vector<int32_t> EffectGroupLeds(std::string_view effectKey) override;

  // ---- effect presets and the studio's state (settings group 2)
  void SetPresetStrings();
  void SetUserStringsGlobal();
  virtual void GetUserStringsGlobal();
  std::string WriteString(int32_t comboIndex, int32_t listIndex) override;
  void ReadString(int32_t comboIndex, int32_t listIndex) override;
  virtual void GetFXPresetsGlobal();
  void SetFXPresetsGlobal();
  // Every control's value as it shows to the engine, so that the engine
  // plays from what the screen shows rather than from its own defaults.
  void TellEngine();
  std::vector<ShownValue> ShownValues();
  // ---- the all-effects presets and their file
  virtual void WriteAllFXPreset(int32_t row);
  virtual void ReadAllFXPreset(int32_t row);
  int32_t pListIndex = 0, aListIndex = 0;
  // Row of the all-effects preset table: 1 to 10 factory rows, 11 to 20 user rows.
  int32_t allFXIndex = 0;
  void LoadAllFXPresets();
  virtual void SaveAllFXPresets();
  fxstudio::AllFxTable AllFXPresetTable;
  // ---- equalizer
  std::string WriteEQString(int32_t listIndex) override;
  void ReadEQString(int32_t listIndex) override;
  void switchEqualizerOn(SkinEngineFacade& skin) override;
  void applyEQCurve(const std::string& text);
  void ClearEQ(int32_t listIndex);
  void MoveEQFader(const std::string& elementName, int32_t elementIndex, const std::string& scrollValue);
  void SetEQFaderValue(int32_t band, double value);
  struct EQBandRecord {
    int32_t elementIndex = 0;
    double value = 0.0;
  };
  std::array<EQBandRecord, 22> eqBands{};  // 1..21
  bool eqLinked = false;
  // The gain the Volume slider's value (0..1000) stands for: unity where it
  // starts, decibels along its track, silence only at its left end.
  static double volumeGain(double sliderValue);
  // The slider's place of a gain volumeGain gave.
  static double volumeSlider(double gain);
  // ---- time stretch and tune
  virtual void OrganizeTT(double x, double y);
  virtual void TakeValues(int32_t elementIndex);
  // switchTimeOn: a typed value lights the Time switch; telling the engine does not.
  void takeFieldValues(int32_t elementIndex, bool switchTimeOn);
  // The pad's x for a tempo ratio; none where the curve has no such point.
  static std::optional<double> padXForRatio(double ratio);
  static int32_t rateForPadX(double x, int32_t originalRate);
  int32_t originalRate = 0, newRate = 0, newTune = 0;
  double padX = 500.0, padY = 0.0;
  double baseTempo() const;
  // ---- power-sweep display
  // Draws the sweep the engine holds.
  virtual void SetPowerSweepDisplay();
  // The points on a sine of random height.
  void ShowPS();
  int32_t echoType = 0, reverbType = 0;
  bool harmonizerOn = false;

  // ---- the edited sample
  void StreamEditSample();
  void AskSampleName();
  void UpDateScrollerFromEditor();
  // -1 takes the zoom scroller's value, which is written back into `value`.
  void UpDateEditorFromZoomScroller(double& value);
  void UpDateEditorFromWaveScroller(double value);
  int32_t SetScroll(int32_t value);

  // The controls of the two wave editors; nullptr without the element.
  plat::waveeditor::WaveEditor* mainControl() const;
  plat::waveeditor::WaveEditor* vocoderControl() const;

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t LED_ACTIVE01_I = 0, LED_ACTIVE02_I = 0, LED_ACTIVE04_I = 0, LED_ACTIVE05_I = 0, PLAY_I = 0, COPY_I = 0,
          PASTE_I = 0, CUT_I = 0, REDO_I = 0, UNDO_I = 0;
  int32_t ZOOM_SCROLL_I = 0, VOCODERWAVE_I = 0;
  bool Hold = false;

  // ---- public state
  bool nullFlag = false;  // the main editor holds the placeholder, no sample
  std::string line2;      // label of the proposed save path
  // The two wave-editor elements (FX_WAVEEDITOR, FX_VOCODERWAVE); nullptr without them.
  MCWaveEditor2* FxWaveEditor = nullptr;
  MCWaveEditor2* FxVocoderEditor = nullptr;

  // ---- state the other members keep (read by tests)
  bool editSaved = false;    // the working copy the engine plays is written
  bool personsEdit = false;  // edited by the person since the sample was opened or saved
  int32_t lastStreamStart = -1, lastStreamLength = 0;
  std::string savePath, vocoderSampleName;
  double editorScroll = 0.0, editorZoom = 1.0;
  double sliderFraction = 0.0;  // of the command running

  // The other element indexes (public for the tables of the effect pages).
  int32_t FXEQ_I = 0, FXPOWERSWEEP_I = 0, FXVOCODER_I = 0, FXTIME_I = 0;
  int32_t TRIM_I = 0, CREATE_I = 0, INSERT_I = 0, NORMALIZE_I = 0, FADEIN_I = 0, FADEOUT_I = 0, LOOP_I = 0;
  std::array<int32_t, 5> ECHO_TYPE_I{}, REVERB_TYPE_I{}, HARMONIZER_I{};
  int32_t ECHO_ON_I = 0, REVERB_ON_I = 0, POWERSWEEP_ON_I = 0, OVERDRIVE_ON_I = 0, CHORUS_ON_I = 0, TIME_ON_I = 0,
          VOCODER_ON_I = 0, HARMONIZER_ON_I = 0, INDIVIDUALFADERS_I = 0, LINKEDFADERS_I = 0, CLEAR_I = 0;
  std::array<int32_t, 21> EQ_I{};
  int32_t UP_I = 0, DOWN_I = 0, LEFT_I = 0, RIGHT_I = 0;
  int32_t SAMPLE_VOLUME_I = 0, WAVE_SCROLL_I = 0, ECHO_TIME_I = 0, ECHO_FEEDBACK_I = 0, ECHO_VOLUME_I = 0,
          REVERB_PREDELAY_I = 0, REVERB_TIME_I = 0, REVERB_VOLUME_I = 0, POWERSWEEP_CUTOFF_I = 0,
          POWERSWEEP_RESONANCE_I = 0, POWERSWEEP_SWEEPDIR_I = 0, POWERSWEEP_TIME_I = 0, OVERDRIVE_DRIVE_I = 0,
          CHORUS_SPEED_I = 0, CHORUS_DRIVE_I = 0, VOCODER_CONTOUR_I = 0, VOCODER_TONE_I = 0;
  int32_t NAME_TEXT_I = 0, WAVEEDITOR_I = 0, POWERSWEEP_DISPLAY_I = 0;
  int32_t TIMEANDTUNE_I = 0, WS_ORG_TEXT_I = 0, WS_NEW_TEXT_I = 0, NEW_TUNE_TEXT_I = 0;
  int32_t CHORUS_COMBOBOX_I = 0, ECHO_COMBOBOX_I = 0, POWERSWEEP_COMBOBOX_I = 0, REVERB_COMBOBOX_I = 0,
          EQ_COMBOBOX_I = 0, COMBOBOX_PRESET_I = 0;
  int32_t BACKGROUND_I = 0, BG_EQ_I = 0, BG_POWERSWEEP_I = 0, BG_TIME_I = 0, BG_VOCODER_I = 0, SCENES_GROUP_I = 0,
          ECHOGROUP_I = 0, REVERBGROUP_I = 0, FADERGROUP_I = 0;

 private:
  // An entry chosen in one of the studio's preset combo boxes.
  void choosePreset(int32_t combo, int32_t position);
  // 1 for the studio's own elements, 0 for others and for a refused play.
  int32_t dispatch(int32_t index, const std::string& scrollValue, const std::string& elementName);
  bool effectControl(int32_t index, const std::string& scrollValue, const std::string& elementName);
  // An effect's switch (or the metronome's, the tuning tone's) as it now
  // stands, told to the engine; false for any other element.
  bool effectSwitched(int32_t index);
  // A button of the effect pages set to a state and its work done as its
  // click does it (a switch told to the engine, a type or a voice taken).
  void setEffectButton(int32_t index, const std::string& state);
  void FillPresetComboBoxes();
  void selectSilently(int32_t combo, int32_t entry);
  // Each effect's preset list names its factory preset only while the
  // effect's controls show that preset's values; else it names none.
  void showPresetsThatHold();
  void ttSwitchStep();
  void movePad();
  void showPage(const char* page);
  void editVerb(int32_t index);
  // An edit button's or the Stop button's work done for a key or a change
  // of the sample: the button shows the press, as a click shows it.
  void editVerbPushed(int32_t index);
  bool play();
  void stopSteps();
  void stop();
  void stopPushed();
  void loop();
  void focusReset();
  bool vocoderTarget(int32_t y);
  // LoadSample's work once nothing is lost by it.
  void openSample(int32_t y, const std::string& name, int32_t item);
  void loadMain(const std::string& source, const std::string& sampleName);
  void showEditorTimes();

  std::string placeholder() const;
  // The editor's sample as it was opened or last saved, by the revision of its data.
  void keepRevision();
  uint64_t keptRevision_ = 0;
  // ---- the copy of the edits (KeepWorkCopy)
  void keepEditCopy();
  std::thread copyWriter_;
  std::atomic<bool> copyDone_{false}, copyFailed_{false};
  bool copyPending_ = false;  // an edit came while a copy was written
  bool copyFailureTold_ = false;
  std::string copyOf_;  // the copy this process wrote ("" none)
  uint64_t copiedRevision_ = 0;
  SkinEngineFacade& facade() { return app_.skinEngine(); }
  qb_AudioProxy* proxy();
  FoundationContext* foundation();
  void waitCursor();
  void normalPointer();
};
