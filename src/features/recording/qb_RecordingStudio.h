#pragma once
// Feature controller of the recording studio ("RECORDINGSTUDIO" with its
// pages "RECORDINGREC" and "RECORDINGGRAB"): a take is recorded from the
// sound input while the song plays (metronome and count-in if wanted) or
// from an audio CD the studio plays, played back, and saved, corrected to the
// song tempo, as a new pool sample with a clip on a chosen track, or deleted.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "control/AppContext.h"
#include "control/ShownValues.h"
#include "engine/MediaNeighbours.h"
#include "skin/scenes/FeatureViews.h"

class FoundationContext;
class qb_AudioProxy;
class qb_WavPlayer;
class qb_cdPlayer;
namespace plat::waveeditor {
class WaveEditor;
}

class qb_RecordingStudio : public ControllerOf<skin::scenes::RecordingStudioController> {
 public:
  explicit qb_RecordingStudio(AppContext& app);
  ~qb_RecordingStudio() override;

  // ---- the controller protocol
  void FirstInit() override;
  // The first entry's set-up; later calls return at once.
  void SecondInit() override;
  // The takes a run killed before they were saved are put beside the
  // person's takes, and said so once the surface is up.
  void LoadAtStart() override;
  void TellStartProblems() override;
  // The switches and the target track as shown beside what they hold.
  std::vector<ShownValue> ShownValues();
  static int32_t inputLevel(double value);
  // 0 for the context-menu path and for elements not the studio's, else 1
  // (0 too for the record light and for CD play without a disc).
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override;
  void OrganizeContextMenu(const std::string& key) override;
  // Ctrl+S saves the take, Ctrl+Space starts or stops recording, Delete deletes the take.
  bool TakeKey(int16_t keyCode, int16_t shift, bool down) override;
  // The target-track field lost the focus.
  int32_t TakeEvent(const std::string& eventName, const std::string& elementName, int32_t elementIndex,
                    const skin::VariantList& values) override;
  // Takes the target track typed into its field.
  virtual void TakeValues(int32_t elementIndex);

  // Each pass: the take, the disc and its title list follow; a release ends a wind.
  void EachPass(PassPoint point) override;
  void MouseReleased() override;
  // Leaving the scene: the take list stops filling; playing, recording and
  // grabbing stop as their Stop buttons stop them, and the metronome goes
  // off as a click on Metro takes it off.
  void LeaveScene(bool samePlace) override;

  // ---- recording (run by the main loop once per pass while rec is set)
  virtual void OnTimer();
  // The record light's step, after OnTimer.
  void AnimateRecording();

  // ---- saving and deleting a take
  void DLT001_SampleName_Answer(int32_t button, const std::string& text);
  void DLS005_DeleteSample_Answer(int32_t button);
  // A take being recorded, or one recorded and neither saved nor deleted.
  std::string WorkLostAtEnd() override;

  // ---- CD grabbing
  virtual void FillTitleList();
  void ClearTitleList(bool reset);
  // The main loop's pass while the CD plays.
  void ShowCDGrabPosition();
  // The global mouse-up while a wind button was held.
  void EndWinding();

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t RECORD_I = 0, PLAY_I = 0, UP_I = 0, DOWN_I = 0, GRABBING_REVERSE_I = 0, GRABBING_PLAY_I = 0,
          GRABBING_PAUSE_I = 0, GRABBING_FORWARD_I = 0, GRABBING_EJECT_I = 0, COUNTIN_I = 0, PLAYBACK_I = 0,
          REC_RECORDING_I = 0, REC_GRABBING_I = 0, GRAB_RECORDING_I = 0, GRAB_GRABBING_I = 0, VOLUME_I = 0,
          VOLUME_PEGEL01_I = 0, GRABBING_SCROLL_I = 0, PROGRESSBAR_I = 0, BACKGROUND_I = 0, PLAYTIME_I = 0,
          WAVEGRAPH_I = 0, TITELLIST_I = 0, FLASH_I = 0, RECORDTRACK_I = 0;

  // ---- public state
  bool isEmpty = false;              // the CD title list is to be filled when a disc is ready
  bool withFX = false;               // the running save goes on into the effects studio
  std::shared_ptr<qb_WavPlayer> RS;  // the take player, made on first use
  uint32_t recTime = 0;              // clock when the recording time started; 0: not yet
  int32_t flashCount = 0;
  int32_t flashAll = 0;
  bool repeat = false;  // a track button is held
  bool countIn = false;
  // CD grabbing
  bool grabPause = false;
  bool reverse = false;
  bool forward = false;
  uint32_t check = 0;  // earliest time of the next CD title list refresh
  int32_t listAll = 0, listVisible = 0, listOffset = 0, listScrollStep = 0;
  double pos = 0.0;  // the position scroller, per mille of the title
  // The selected title's timing, shared with the CD and WAV players.
  CDTrackTiming& timing() { return neighbours_.cdTrackTiming(); }

  // The tracks the target can name, and a take be placed on.
  static constexpr int32_t kTargetTracks = 48;

  // ---- what the tests look at
  int32_t recordTrack = 0;  // 0: off, else 1..48
  int32_t recordBar = 0;    // bar (from 0) at which the take starts
  // Beats of that bar the song had played when the take began: they lead the take as silence.
  double recordLead = 0.0;
  int32_t inputMode = 0;  // 0 microphone, 1 CD
  std::array<int32_t, 2> inputLevels{};
  std::string savePath;
  std::string takeFile, pitchedTakeFile;
  int32_t newSampleIndex = 0;

 private:
  // What the players need of the studio.
  class Neighbours : public MediaNeighbours {
   public:
    explicit Neighbours(qb_RecordingStudio& studio) : studio_(studio) {}
    std::string actualScene() override;
    void stopTake() override { studio_.stopPushed(); }
    bool fillList() override { return studio_.fillList; }
    void setFillList(bool on) override { studio_.fillList = on; }
    bool grabPlay() override { return studio_.grabPlay; }
    void FillTitleList() override { studio_.FillTitleList(); }

   private:
    qb_RecordingStudio& studio_;
  };

  using Action = void (qb_RecordingStudio::*)(const std::string& value);
  struct Route {
    int32_t qb_RecordingStudio::*element;
    Action action;
    bool waitCursor;
  };
  static const Route kRoutes[];
  // The take's working file: a person's work until it is saved (workOfThisRun), a plain working file after.
  static constexpr const char* kTakeName = "RecordTemp.wav";

  SkinEngineFacade& facade() { return app_.skinEngine(); }
  qb_AudioProxy& proxy();
  FoundationContext& foundation();
  qb_cdPlayer& cd();
  void waitCursor();
  void normalCursor();
  bool active(int32_t elementIndex);

  // commands
  void nothing(const std::string&) {}
  void recordCommand(const std::string&);
  // Record's work once nothing is lost by it.
  void startTake();
  void stopCommand(const std::string&);
  // The Stop buttons' work done for the program, the button shown pushed.
  void stopPushed();
  void grabStopPushed();
  void playCommand(const std::string&);
  void upCommand(const std::string&);
  void downCommand(const std::string&);
  void countInCommand(const std::string&);
  void metroCommand(const std::string&);
  void metroOff();
  void playbackCommand(const std::string&);
  void sendPlaybackType();
  void toRecordingPage(const std::string&);
  void toGrabbingPage(const std::string&);
  void volumeCommand(const std::string& value);
  void grabPlayCommand(const std::string&);
  void grabPauseCommand(const std::string&);
  void grabStopCommand(const std::string&);
  void windBackCommand(const std::string&);
  void windForwardCommand(const std::string&);
  void ejectCommand(const std::string&);
  void progressCommand(const std::string& value);
  void listScrollCommand(const std::string& value);
  void titleListCommand(const std::string&);

  // scene
  void SelectRecordInput(const std::string& kind);
  void showTrack();
  int32_t typedTrack();
  void stepTrack(int32_t step);
  bool repeatStep();

  // recording
  void StartRecording();
  void StopRecording();
  void StartTakePlayback();
  void StopTakePlayback();
  void showDisplayName(const std::string& text);
  void showDisplayTime(const std::string& text);
  void showFile(const std::string& path);
  void emptyWaveDisplay();
  // The take just stopped in the wave display.
  void showTake(const std::function<bool(double)>& shown);
  void showMeter(int32_t peak);

  // saving
  void SaveRecordingDialog();
  void DeleteRecordingDialog();
  // Registers the saved take, reads it for the engine (`reading` told the
  // part read) and puts it on the target track where the recording started.
  void placeTake(const std::function<bool(double)>& reading);
  // A take recorded since the start and not deleted, whose file is still
  // there, or held in memory where its file could not be written.
  bool hasTake();
  // The take's file, written now from memory when it was held: false when it still cannot be.
  bool takeFileWritten();
  // Says that the take is held, its file not written in the temporary folder.
  void takeHeldNotice();
  void aboutTheRunningTake();
  void noTakeNotice();
  // The text of `key` in a notice with its one button.
  void showNotice(const char* key);
  // Tells of the take's end a minute before it, and stops the take there: true when it stopped.
  bool takeAtItsEnd();
  // The tempo the main screen sets the song to.
  int32_t songTempo();
  // A take a killed run left, made whole as a WAV and put under a free name
  // beside the person's takes: where it lies now, "" when it held nothing.
  std::string keepLeftTake(const std::string& left);

  // CD grabbing
  void SeekGrabPosition(const std::string& value);
  void wind(bool& direction, double step);
  // The Pause button set, and its work done as its click does it.
  void setPause(const char* state);
  void readListGeometry();

  Neighbours neighbours_{*this};
  std::string offText;
  uint32_t nextRepeatTime = 0;
  uint32_t windTime = 0;
  bool seekRestart = false;
  bool noCDShown = false;
  // The take file of an earlier run is not this run's take: the display shows none.
  bool takeRecorded = false;
  // The take was saved as a sample since it was recorded.
  bool takeSaved = false;
  // The running take was told at Record to be kept in memory, its file not begun.
  bool heldTold = false;
  // The frames the running take ends at, and whether that was told.
  int64_t takeEnd = INT64_MAX;
  bool endTold = false;
  // The running take started the song (on the recording page): it stops
  // with the take, whichever page shows by then.
  bool songWithTake = false;
  plat::waveeditor::WaveEditor* recordWaveEditor = nullptr;  // the wave display's control
  // Where the takes of killed runs were kept at this start, to be told.
  std::vector<std::string> keptTakes;
  // A take a killed run left was kept at this start (beside the person's takes).
  bool keptLeftTake = false;
};
