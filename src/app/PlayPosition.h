#pragma once
// The main screen's time and bar displays kept in step with the engine's play
// position; winding by whole bars with the arrow keys and the wind buttons;
// paging the arranger view; taking over the bar and track offsets the engine
// reports; and the bar-and-beat readout the engine asks for. Most members run
// once per main-loop pass.
#include <cstdint>
#include <string>

#include "control/AppContext.h"
#include "control/FeatureRow.h"

class FoundationContext;
class qb_AudioProxy;
class ArrangerController;
class UB_ToolBox;
namespace skin::scenes {
class MixerController;
}

// Milliseconds from the song's start to a 1-based bar that may carry a
// fraction: one bar is 75600 samples at 44100 Hz at the base tempo. 0 for a
// bar before the first, or when the tempo gives no time.
int32_t playTimeMs(double bar, int32_t tempo, double bpmBase);
// The readout of a bar-and-fraction number: the bar label, the bar and the
// sixteenth inside it, in eighths or quarters where it falls on one.
std::string barBeatReadout(const std::string& barLabel, double number);

class PlayPosition {
 public:
  PlayPosition(AppContext& app, qb_AudioProxy& proxy, FoundationContext& foundation);

  // Once per pass: paces the loop, shows the time and, when the bar changed,
  // the bar, and lets the arranger view follow.
  void ShowPlayPosition();
  // The time display for a 1-based bar; also ends playback at the song's end.
  void ShowPlayTime(double bar);
  // Starts and ends the arrow-key winds and keeps the look of the arranger's
  // wind buttons (nothing without an arranger).
  void OrganizeWindButtons();
  void SeekForward();
  void SeekBackward();
  void SeekForwardFast();
  void SeekBackwardFast();
  // The mouse release ends a wind button's hold.
  void EndButtonWind();
  void AfterSeek() {}
  void ScrollBarsBack();
  void ScrollBarsForward();
  void FollowNewBar();
  void FollowNewTrack();
  // While a clip is dragged the Bar display shows the bar it would start on.
  void ShowBarBeatReadout();

 private:
  AppState& state() { return app_.state; }
  ArrangerController* arranger();
  skin::scenes::MixerController* mixer();
  bool isPlaying();
  void setPlaying(bool playing);
  // The scene shown, as its row describes it.
  SceneOfFeature shownScene();
  bool buttonActive(int32_t index);
  void setButtonStateSilent(int32_t index, const char* state);
  void setDisplay(int32_t index, const std::string& text);
  void trace(const std::string& line);
  // Before its steps: whether a step is due (the clock read into SeekNow).
  bool stepDue();
  void organizeWind(const char* keyName, int32_t buttonIndex, bool& keyState);
  // The tail of every wind step that moved or may have moved.
  void seekTail();
  void pressStopWhenPlaying();
  // The time display's text for a play time, made again only when the time changed.
  const std::string& timeText(int32_t ms);

  AppContext& app_;
  qb_AudioProxy& proxy_;
  FoundationContext& foundation_;
  int32_t timeTextMs_ = -1;
  std::string timeText_;
  bool dragBarShown_ = false;  // the Bar display shows a dragged clip's bar
};
