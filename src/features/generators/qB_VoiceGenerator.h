#pragma once
// Feature controller of the voice generator ("VOICEGENERATOR"): a typed text
// spoken by a text-to-speech control with a chosen voice, speed, tune and
// volume; spoken aloud, kept in speech text files and in the settings, and
// rendered into a new pool sample.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "control/ShownValues.h"
#include "foundation/WorkInSteps.h"
#include "skin/scenes/FeatureViews.h"

class FoundationContext;
namespace plat::xvoice {
class SpeechControl;
}

class qB_VoiceGenerator : public ControllerOf<skin::scenes::VoiceGeneratorController> {
 public:
  using ControlFactory = std::function<std::unique_ptr<plat::xvoice::SpeechControl>()>;
  // What the scene shows at its first showing where the settings keep nothing.
  static constexpr const char* kDefaultText = "Play Your Music Loud!";
  static constexpr int32_t kScrollerMiddle = 500;

  explicit qB_VoiceGenerator(AppContext& app);
  ~qB_VoiceGenerator() override;

  // ---- the controller protocol
  void FirstInit() override;
  // The first entry's set-up; later calls return at once.
  void SecondInit() override;
  // The text and settings written back to the settings as they change: a killed run loses none of them.
  void KeepWorkCopy() override;
  // 1 for an element of the scene (0 for PLAY while speaking), 0 otherwise.
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override;
  void OrganizeContextMenu(const std::string& key) override;
  // Leaving the scene: the speech stops as Stop stops it.
  void LeaveScene(bool samePlace) override;
  // Ctrl+S saves the spoken text as a sample.
  bool TakeKey(int16_t keyCode, int16_t shift, bool down) override;

  void PlayRobotVoice();
  void StopRobotVoice();
  // Adds the control's voice names, each once (names compare without case).
  void FillSpeachColl(std::vector<std::string>& collection);
  void UpdateText(const std::string& text);
  // "ROBOT_SPEED_SCROLLER", "ROBOT_TUNE_SCROLLER", "ROBOT_VOLUME_SCROLLER".
  void SetScrollerToValue(const std::string& selector, int32_t value);
  // "ROBOT_VOICELIST".
  void UpdateScrollList(const std::string& selector, int32_t row);

  // ---- speech text files and settings
  void SaveRobotVoiceFile();
  void LoadRobotVoiceFile();
  void SaveSpeachToFile(const std::string& path) override;
  void LoadSpeachFromFile(const std::string& path, bool apply) override;
  // Stores text, voice, speed, tune and volume in the application-level settings.
  virtual void GetVGPresetsGlobal();
  void SetVGPresetsGlobal();
  // Text, voice row, speed, tune and volume as the scene shows them, or,
  // before it was first shown, as it will show them from the settings.
  std::string KeptSettings();

  // ---- rendering into a sample
  void DLT001_SampleName_Answer(int32_t button, const std::string& text);
  void SaveRobotVoiceWav();
  void InsertNewWav();

  // The control's end of speaking (its host form's handler).
  void SpeakingFinished();

  // A value of a range for a scroller 0..1000: start + floor((end - start) x
  // scroller / 1000); nullopt when it leaves 32 bits.
  static std::optional<int32_t> MapRange(int32_t start, int32_t end, int32_t scroller);

  // Makes the speech control (tests put a fake here).
  ControlFactory openControl;

  // ---- public state
  bool isSaving = false;
  bool withFX = false;
  int32_t voiceSpeach = 0;
  std::vector<std::string> speachColl;
  int32_t listAll = 0, listVisible = 0, listOffset = 0, listScrollStep = 0;
  int32_t PLAY_I = 0, VOICELIST_I = 0, VOICELIST_SCROLL_BG_I = 0;

  // ---- what the tests look at
  plat::xvoice::SpeechControl* control() const { return control_.get(); }
  const std::string& text() const { return speachText; }
  int32_t speed() const { return speedScroll; }
  int32_t tune() const { return tuneScroll; }
  int32_t volume() const { return volScroll; }
  const std::string& target() const { return targetPath; }
  const std::string& tempFile() const { return tempPath; }
  int32_t newSample() const { return newSampleItem; }

 private:
  SkinEngineFacade& facade() { return app_.skinEngine(); }
  FoundationContext& foundation();
  void waitCursor();
  void normalCursor();
  void universal(const std::string& word, int32_t element);

  // the host form and its control
  void loadForm();
  void unloadForm();
  // The notice that the speech library is missing, naming it.
  void tellNoSpeech();

  void SpeakText();
  void SpeakSelection();
  void SelectVoice();
  void ReadVoiceRanges();
  void ApplyVoiceSettings();
  void FillVoiceList();
  void AskSampleName();
  void openTextDialog(int32_t dialog);
  void showDisplayName(const std::string& path);
  void setLocks(const char* word);
  std::vector<ShownValue> ShownValues();

  // commands
  void playCommand();
  void stopCommand();
  // The Stop button's work done for the program, the button shown pushed.
  void stopPushed();
  void voiceListCommand();
  void voiceListScroll(const std::string& value);

  std::unique_ptr<plat::xvoice::SpeechControl> control_;
  // The control's voice number of each list row: a name the list shows once
  // may stand for several voices, and the rows after it keep their voices.
  std::vector<int32_t> voiceNumbers;
  int32_t SPEED_I = 0, TUNE_I = 0, VOLUME_I = 0, TEXTFELD_I = 0, BACKGROUND_I = 0;
  std::string speachText;
  int32_t speedScroll = 0, tuneScroll = 0, volScroll = 0;
  int32_t speedStart = 0, speedEnd = 0, pitchStart = 0, pitchEnd = 0;
  int32_t vol1Start = 0, vol1End = 0, vol2Start = 0, vol2End = 0;
  int32_t speedSet = 0, pitchSet = 0, vol1Set = 0, vol2Set = 0;
  std::string targetPath, proposedPath, tempPath;
  // A long text's saving: its progress window, from the rendering to the sample's conversion.
  std::optional<WorkInSteps> saving_;
  int32_t newSampleItem = 0;
  uint64_t speechChecked_ = 0;   // the last speech the scene's values were checked against
  std::string settingsWritten_;  // the text and settings as last written back (KeptSettings)
};
