#pragma once
// The feature controllers as the scenes layer and the other features see
// them: the published element indexes and state they read and write, and the
// members they call; nothing else (the events of a feature's elements reach
// it through the router, not through these views).
// Each controller of the features layer derives from its interface here; the
// scenes and the other features find it through the feature registry, and a
// controller not built is a default object of its interface, which handles
// nothing and publishes 0, false and "". An element index of 0 or -1 names
// no element.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "control/ArrangerController.h"
#include "control/FeatureController.h"
#include "control/SampleEditorController.h"
#include "engine/ProxyNeighbours.h"
#include "foundation/Question.h"

namespace skin::scenes {

// The arranger's view lives below the features (control/ArrangerController.h),
// since the other features use it too.
using ::ArrangerController;

// The effects studio's view lives below the features
// (control/SampleEditorController.h), since the other features open samples there.
using ::EffectPresetController;
using ::SampleEditorController;

class MixerController : public EffectPresetController {
 public:
  using PublishedView = MixerController;
  int32_t mixerOffset = 0;  // the first track the mixer shows
};

class StepGeneratorController : public FeatureController {
 public:
  using PublishedView = StepGeneratorController;
  int32_t PLAY_I = 0, STOP_I = 0, METRO_I = 0;
  bool isClicky = false;
  bool matrixPlay = false;   // the generator plays (preview or loop)
  int32_t SCROLL_HOR_I = 0;  // the scene has no horizontal scroller: stays 0
};

class HyperGeneratorController : public StepGeneratorController {
 public:
  using PublishedView = HyperGeneratorController;
  int32_t HYPERTRACK_I = 0;
  int32_t TrackListElement() override { return HYPERTRACK_I; }
};

class BassGeneratorController : public StepGeneratorController {
 public:
  using PublishedView = BassGeneratorController;
  int32_t BASSTRACK_I = 0;
  int32_t TrackListElement() override { return BASSTRACK_I; }
};

class NoiseGeneratorController : public FeatureController {
 public:
  using PublishedView = NoiseGeneratorController;
  int32_t PLAY_I = 0, STOP_I = 0;
  bool matrixPlay = false;
  bool setFlag = false;  // a set load applies the sound settings
  bool patFlag = false;  // a set load applies the pattern
  // A noise set: loaded as setFlag and patFlag say, saved with or without the pattern.
  virtual void LoadNoisyPresets(const std::string& path) { (void)path; }
  virtual void SaveNoisyPresets(const std::string& path, bool withPattern) { (void)path, (void)withPattern; }
};

class VoiceGeneratorController : public FeatureController {
 public:
  using PublishedView = VoiceGeneratorController;
  bool isSpeaking = false;
  int32_t STOP_I = 0;
  bool gabEsMichSchon = false;  // set by its SecondInit
  std::string TextPath;         // the speech text file last loaded or saved
  // The speech text file read, and shown in the scene when apply is set; or written.
  virtual void LoadSpeachFromFile(const std::string& path, bool apply) { (void)path, (void)apply; }
  virtual void SaveSpeachToFile(const std::string& path) { (void)path; }
};

class RecordingStudioController : public FeatureController {
 public:
  using PublishedView = RecordingStudioController;
  bool afterPlayBack = false;
  bool fillList = false;
  bool Playing = false;
  bool rec = false;
  bool grabPlay = false;
  int32_t STOP_I = 0, GRABBING_STOP_I = 0, METRO_I = 0;
  bool isClicky = false;
  std::string actualSubScene;  // the page shown: recording or grabbing
  std::string ShownPage() override { return actualSubScene; }
  bool secondInitFlag = false;  // set by its SecondInit
};

class DrumPadsController : public FeatureController {
 public:
  using PublishedView = DrumPadsController;
  std::string actualSubScene;  // the page shown: the pads or the step matrix
  std::string ShownPage() override { return actualSubScene; }
  void ShowPageFirst(const std::string& page) override { actualSubScene = page; }
  int32_t GG_DRUMPADS_I = 0;  // the pads page's button to itself

  // The screen rectangles of the matrix page's pad labels, taken once that page exists.
  virtual void InitLabels() {}
  // Plays the pad (1..16) and lights its label; or shows the label unlit, silently.
  virtual void MakeDrumActive(int32_t pad) { (void)pad; }
  virtual void MakeDrumPassive(int32_t pad) { (void)pad; }
  // Lights the matrix page's pad label under the screen point as a drop target; the pad, 0 for none.
  virtual int32_t OnLabel(int32_t x, int32_t y) {
    (void)x, (void)y;
    return 0;
  }
  // The pads' settings read from the mix's settings and sent to the engine.
  virtual void SetDrumPads() {}
};

class DrumMatrixController : public FeatureController {
 public:
  using PublishedView = DrumMatrixController;
  int32_t PLAY_I = 0, STOP_I = 0, METRONOME_I = 0;
  bool isClicky = false;
  bool matrixPlay = false;  // the groove plays (started from DM_PLAY)
  int32_t DRUMTRACK_I = 0;
  int32_t TrackListElement() override { return DRUMTRACK_I; }
  int32_t GG_MATRIX_I = 0;   // the matrix page's button to itself
  int32_t SCROLL_HOR_I = 0;  // never resolved: the matrix page has no horizontal scroller
};

class Studio3DController : public FeatureController {
 public:
  using PublishedView = Studio3DController;
  int32_t ANIMATORTRACK_I = 0;
  int32_t FULLSCREEN_I = 0, PREVIEWWINDOW_I = 0;
  int32_t SCROLL_HOR_I = 0;  // the scene has no horizontal scroller: stays 0
};

class VideoExportController : public FeatureController {
 public:
  using PublishedView = VideoExportController;
  bool gabEsMichSchon = false;  // set by its SecondInit
  // The export's compressor and picture size as the engine's export reads them.
  std::string actualCompressor;
  int32_t userWidth = 0, userHeight = 0;
  std::string finalPath;  // the target file of the next export
  // Gives finalPath the mode's ending, or the default name in the last video
  // folder when its folder is missing, and shows it in the scene.
  virtual void CheckFinalPath() {}
};

class SamplePoolController : public FeatureController {
 public:
  using PublishedView = SamplePoolController;
  // Category buttons; SOUNDS_I is never resolved.
  int32_t BEATS_I = 0, KICK_I = 0, ACID_I = 0, SAMPLES_I = 0, BACKGROUNDS_01_I = 0, SOUNDS_I = 0;
  bool firstPool = false;       // the pool has not been opened yet
  int32_t SAMPLE_WINDOW_I = 0;  // the engine's sample list
  int32_t actualGroupNum = 0;   // the group shown; 0 before the first switch

  virtual void ChangePool(const std::string& sceneName, bool force) { (void)sceneName, (void)force; }
  // A category's button shown pushed and its group shown, as a click on it does.
  virtual void categoryPushed(int32_t button) { (void)button; }
  // The pool opened over a scene: its list shows what the catalogue and the
  // disk hold now, also over the scene it was last open over.
  virtual void PoolOpened(const std::string& sceneName) { ChangePool(sceneName, false); }
  // The engine scrolled the list: the scroller follows.
  virtual void FollowListScroll() {}
  virtual void SetPoolDefaults() {}
  // Whether the point (pixels of the pool's scene) lies on the web archive's pane.
  virtual bool ArchiveHolds(float x, float y) {
    (void)x, (void)y;
    return false;
  }
  // Plays the sample of the list for listening before it is used.
  virtual void PreviewSample(const std::string& name) { (void)name; }
  // The list's menu opens on this sample (the one under the pointer, "" on
  // free space): the entry chosen acts on it, wherever the pointer goes meanwhile.
  virtual void MenuOpensOn(const std::string& sampleName) { (void)sampleName; }
  // An undo or a redo changed the song: a sample deleted from the pool whose
  // clips it brings back comes back into the pool with them.
  virtual void SongUndone() {}
  // Files dropped from outside ("|"-separated paths) taken in as samples.
  virtual void ImportDroppedFiles(const std::string& pathList) { (void)pathList; }
  // Files chosen in an import dialog, taken in one after the other.
  virtual void ImportSoundFiles(const std::vector<std::string>& paths) { (void)paths; }
  // The wave file a sound file from elsewhere enters the pool as (an MP3
  // decoded, another WAV form converted); "" when it is refused, which the
  // user has been told with the reason.
  virtual std::string IntakeSoundFile(const std::string& path) {
    (void)path;
    return {};
  }
  // A wave file a feature made or took in, entered as a sample of the user's
  // own group and the catalogue written: its item; 0 when it is refused.
  virtual int32_t AddSample(const std::string& wavePath) {
    (void)wavePath;
    return 0;
  }
  // A sample of the sound library written out of its block file as a wave file.
  // False when the wave could not be written there.
  [[nodiscard]] virtual bool UnpackLibrarySample(int32_t item, const std::string& wavePath) {
    (void)item, (void)wavePath;
    return false;
  }

  // ---- the wizards of the main file menu
  // Runs an outside program and waits for it, the background window held;
  // false when the program is not there, so nothing ran.
  virtual bool RunProgramModal(const std::string& commandLine) {
    (void)commandLine;
    return false;
  }

  // ---- the catalogue and the list's rows as the engine reads and writes
  // them; the other features find a sample's item and record here too
  // The catalogue item of a display name; false when the catalogue does not know it.
  virtual bool catalogueItem(std::string_view displayName, int32_t& item) {
    (void)displayName;
    item = 0;
    return false;
  }
  // The record of a catalogue item; false when there is none.
  virtual bool catalogueRecord(int32_t item, CatalogueSample& record) {
    (void)item, (void)record;
    return false;
  }
  // Stores the file text back into the record of a catalogue item.
  virtual void setCatalogueFile(int32_t item, std::string_view file) { (void)item, (void)file; }
  // The full library path of a catalogue block number; "" when the catalogue names none.
  virtual std::string libraryPathForBlock(int32_t block) {
    (void)block;
    return {};
  }
  // Entry 0..10 of the list's row buffer; false when there is none.
  virtual bool poolRowEntry(int32_t index, CatalogueSample& entry) {
    (void)index, (void)entry;
    return false;
  }
  // Stores the texts the engine handed back into the row entry.
  virtual void setPoolRowTexts(int32_t index, std::string_view displayName, std::string_view file,
                               std::string_view secondFile) {
    (void)index, (void)displayName, (void)file, (void)secondFile;
  }
};

class OptionsController : public FeatureController {
 public:
  using PublishedView = OptionsController;
  int32_t LABEL_PATH_I = 0;  // the background picture's path
  // Takes Options away, by their own buttons or from outside, and puts out
  // the main scene's "?" strip that opened them.
  virtual void Close() {}
};

class MessageController : public FeatureController {
 public:
  using PublishedView = MessageController;
  bool messageInUse = false;
  bool isEditing = false;   // a name dialog is up
  bool escMessage = false;  // an Esc note is shown
  // The next notice tells of work still under way (a take being recorded):
  // it leaves the scenes beneath taking the mouse, so that the work's own
  // Stop stays in reach; the keys still go to the notice alone.
  bool nextLeavesScenesFree = false;
  int32_t BUTTON1_I = 0, BUTTON2_I = 0, BUTTON3_I = 0;

  // Shows the question over whatever screen is up and returns at once; a
  // notice that comes while another is up waits until that one closes.
  virtual void Ask(Question question) { (void)question; }
  // The question shown or shown last: what Enter and Esc press on it.
  const Question& question() const { return question_; }

  // The dialog's button 1 or 2 shown pushed and its answer given, as a click on it does.
  virtual void answerPushed(int32_t button) { (void)button; }

  // Once the dialog has closed: the next notice of those that came while
  // one was up, if any.
  virtual void showNextNotice() {}

  // A notice with one OK button and no answer: the text of `textKey`, and
  // `detail` (a file name, say) on a line of its own when given.
  virtual void ShowNotice(const std::string& textKey, const std::string& detail = {}) { (void)textKey, (void)detail; }

  // The last name question up again, with the same title, buttons and
  // answer: the text of `textKey` (why no file can have the name) for its
  // question and the typed name standing in its field to be mended.
  virtual void AskNameAgain(const std::string& textKey, const std::string& typed) { (void)textKey, (void)typed; }

  // A note without buttons, shown while the asker works; the asker or Esc closes it.
  virtual void ShowEscMessage(const std::string& title, const std::string& text) { (void)title, (void)text; }

  // The discard question before a door that would lose one piece of the
  // person's work, named by the text of `textKey`: Yes gives the person's
  // word to let the work of `kind` go and goes on through the door (`goOn`),
  // No keeps the work and goes nowhere. Without a dialog nothing is lost.
  virtual void AskBeforeLosing(const std::string& textKey, const std::string& kind, std::function<void()> goOn) {
    (void)textKey, (void)kind, (void)goOn;
  }

 protected:
  Question question_;
};

}  // namespace skin::scenes
