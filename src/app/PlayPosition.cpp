/*
 * Turns the engine's play position into the bar and time texts and the view's first bar, and moves
 * the song's bar by arrow keys and fast wind. ShowPlayPosition reads the engine and hands the
 * position to ShowPlayTime, which also stops playback at the song's end. OrganizeWindButtons turns
 * arrow keys into hold flags and a start time; the four seek methods step CurrentBar against that
 * deadline and finish in seekTail, which moves the engine. The methods share AppState, where
 * CurrentBar counts from 1 while the engine's bars count from 0. NextStepTime must hold the start
 * time before a wind's first step, because each step only adds its pause to it.
 */
#include "app/PlayPosition.h"

#include <cmath>

#include "app/KeyPolling.h"
#include "engine/MainPlaySends.h"
#include "engine/qb_AudioProxy.h"
#include "foundation/FoundationContext.h"
#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"
#include "skin/scenes/DisplayModes.h"
#include "skin/scenes/FeatureViews.h"

namespace {

// At speed 1 a bar lasts 75600 / 44100 s, about 1714.3 ms.
constexpr double kSamplesPerBar = 75600.0;
constexpr double kSampleRate = 44100.0;
// The arranger view ends with bar 998; the engine reports no bar beyond 1000.
constexpr int32_t kLastViewBar = 998;
constexpr int32_t kHighestBar = 1000;
constexpr int32_t kHighestTrack = 100;
// Pauses in milliseconds. The first step of a wind comes at once and the second 900 ms later;
// after that a step follows every 125 ms for keys and every 700 ms for the fast wind.
constexpr uint32_t kFirstStepPause = 900;
constexpr uint32_t kKeyStepPause = 125;
constexpr uint32_t kFastStepPause = 700;
constexpr int32_t kFastJump = 5;

// A negative key state means its top bit is set: the button is down now. The window system is
// asked only while it runs.
bool leftButtonHeld() { return plat::gui::running() && plat::gui::ws().getAsyncKeyState(plat::gui::vk::LButton) < 0; }

}  // namespace

// Bars count from 1, so bar 1.0 is time 0. Bar 3.0 with the tempo equal to bpmBase gives 2 *
// 1714.3, about 3429 ms; twice the tempo halves that. A zero tempo or base makes the
// floating-point division yield infinity, NaN or 0, and each of these ends as 0 here.
int32_t playTimeMs(double bar, int32_t tempo, double bpmBase) {
  const double speed = static_cast<double>(tempo) / bpmBase;
  const double ms = (bar - 1.0) * kSamplesPerBar / kSampleRate * 1000.0 / speed;
  if (!std::isfinite(ms) || ms < 1.0) return 0;
  return plat::text::toInt32(ms);
}

std::string barBeatReadout(const std::string& barLabel, double number) {
  double bar = std::floor(number);
  // The sixteenth within the bar, counted from 1: 5.5 gives 0.5 * 16 + 1 = 9, shown as bar 5 and
  // "3/4".
  int32_t k = plat::text::toInt32((number - bar) * 16.0) + 1;
  // A fraction close below the next bar rounds up to its first sixteenth:
  // that is the next bar's start, not a seventeenth sixteenth.
  if (k > 16) {
    bar += 1.0;
    k = 1;
  }
  std::string suffix;
  // Odd sixteenths get the coarser name: 5 starts the second quarter ("2/4"), 7 the fourth eighth
  // ("4/8"). Even ones fall to the default and stay sixteenths, such as "2/16".
  switch (k) {
    case 1:
      suffix = "   1/4";
      break;
    case 3:
      suffix = "   2/8";
      break;
    case 5:
      suffix = "   2/4";
      break;
    case 7:
      suffix = "   4/8";
      break;
    case 9:
      suffix = "   3/4";
      break;
    case 11:
      suffix = "   6/8";
      break;
    case 13:
      suffix = "   4/4";
      break;
    case 15:
      suffix = "   8/8";
      break;
    default:
      suffix = "   " + std::to_string(k) + "/16";
      break;
  }
  return barLabel + " " + plat::text::numberToText(bar) + suffix;
}

PlayPosition::PlayPosition(AppContext& app, qb_AudioProxy& proxy, FoundationContext& foundation)
    : app_(app), proxy_(proxy), foundation_(foundation) {}

// Null while no arranger is published, so callers test the result before using it.
ArrangerController* PlayPosition::arranger() { return app_.features.published<ArrangerController>(); }

skin::scenes::MixerController* PlayPosition::mixer() {
  return app_.features.published<skin::scenes::MixerController>();
}

bool PlayPosition::isPlaying() {
  ArrangerController* a = arranger();
  return a != nullptr && a->isPlaying;
}

void PlayPosition::setPlaying(bool playing) {
  if (ArrangerController* a = arranger()) a->isPlaying = playing;
}

SceneOfFeature PlayPosition::shownScene() {
  return skin::scenes::sceneOf(app_.features, app_.organizer().actualScene());
}

bool PlayPosition::buttonActive(int32_t index) {
  return plat::text::equalsNoCase(app_.skinEngine().GetButtonState(index), "active");
}

void PlayPosition::setButtonStateSilent(int32_t index, const char* state) {
  app_.skinEngine().SetButtonStateSilent(index, state, false);
}

// The arrangement's bar and time reach the display only while it shows them:
// another scene's texts there (the effects studio's selection and length)
// stay until that scene changes them. The texts are kept all the same.
void PlayPosition::setDisplay(int32_t index, const std::string& text) {
  const int32_t mode = skin::scenes::displayModeOf(app_.features, app_.organizer().actualScene());
  const ArrangerController* a = arranger();
  // An index other than the bar display's is treated as the time display and judged by that rule.
  const bool bar = a != nullptr && index == a->DISPLAY_TAKT_I;
  if (!(bar ? skin::scenes::showsArrangementBar(mode) : skin::scenes::showsArrangementTime(mode))) return;
  app_.skinEngine().SetText(index, text, "", "");
  app_.skinEngine().RefreshElement(index);
}

void PlayPosition::trace(const std::string& line) {
  if (foundation_.trace.TraceOn) foundation_.toolBox.MakeMSG(line, true, true, true, false);
}

// ---- the per-pass display

void PlayPosition::ShowPlayPosition() {
  if (isPlaying()) {
    plat::gui::sleep(20);
    if (ArrangerController* a = arranger()) a->ShowPegel(false);
  } else {
    plat::gui::sleep(10);
  }
  double pos = 0.0;
  proxy_.R_GetPlayPos(pos);
  // The engine counts four units to a bar from 0: position 10 becomes bar 3.5 here, and 10 / 4 = 2
  // below makes CurrentBar 3.
  ShowPlayTime(pos / 4.0 + 1.0);

  AppState& s = state();
  // The drag over, the Bar display shows the song's bar again.
  if (dragBarShown_ && EngineFlagWords::peek(proxy_.appState().Flags.ShownNumber) == 0) {
    dragBarShown_ = false;
    if (ArrangerController* a = arranger()) setDisplay(a->DISPLAY_TAKT_I, s.DisplayTexts[kMainDisplayContext].PosText);
  }
  const int32_t k = plat::text::toInt32(pos) / 4;
  // Everything below runs only when the bar changes, which spares the display and leaves a view
  // the user has paged alone within a bar.
  if (k == s.CurrentBar - 1) return;
  trace("R_GetPlayPos: " + std::to_string(k));
  s.CurrentBar = k + 1;
  s.DisplayTexts[kMainDisplayContext].PosText = s.BarLabel + " " + std::to_string(s.CurrentBar);
  if (ArrangerController* a = arranger()) setDisplay(a->DISPLAY_TAKT_I, s.DisplayTexts[kMainDisplayContext].PosText);

  // A strip of the arrangement follows the play only at its start.
  if (shownScene().arranger != ArrangerView::TrackStrip || s.CurrentBar <= s.FollowLead) {
    // Keeps the playing bar FollowLead bars behind the view's left edge, within both ends. With a
    // lead of 4 and 20 visible bars, bar 3 gives 0, bar 50 gives 46, and bar 990, above 998 - 20 +
    // 4 = 982, gives 978.
    if (s.CurrentBar < s.FollowLead)
      s.ViewFirstBar = 0;
    else if (s.CurrentBar > kLastViewBar - s.VisibleBars + s.FollowLead)
      s.ViewFirstBar = kLastViewBar - s.VisibleBars;
    else
      s.ViewFirstBar = s.CurrentBar - s.FollowLead;
  }
}

void PlayPosition::ShowPlayTime(double bar) {
  AppState& s = state();
  ArrangerController* a = arranger();
  const int32_t timeIndex = a != nullptr ? a->DISPLAY_TIME_I : 0;
  UB_ToolBox& tools = foundation_.toolBox;
  if (bar < 0.0) {
    s.DisplayTexts[kMainDisplayContext].TimeText = tools.TimeToString2(0);
    setDisplay(timeIndex, s.DisplayTexts[kMainDisplayContext].TimeText);
    return;
  }
  // A reference into the one-entry cache of timeText; a later call with another time changes the
  // text behind it.
  const std::string& text = timeText(playTimeMs(bar, s.CurrentTempo, s.BpmBase));
  if (plat::text::equalsNoCase(text, s.DisplayTexts[kMainDisplayContext].TimeText)) return;

  // A scene that records shows the recording's time: the play time waits.
  if (shownScene().listens) {
    s.DisplayTexts[kMainDisplayContext].TimeText = text;
  } else if (EngineFlagWords::peek(proxy_.appState().Flags.ShownNumber) == 0) {
    // While the engine has a number to show, the kept text stays old too. The next pass then still
    // finds a difference and brings the display up to date once the flag is 0.
    s.DisplayTexts[kMainDisplayContext].TimeText = text;
    setDisplay(timeIndex, text);
  }

  // The song's end: checked only when the shown second changed.
  const bool ended = mainplay::atSongEnd(proxy_);
  if (isPlaying() && ended && a != nullptr) a->stopPushed();
}

// Keeps the last formatted time, so that passes with an unchanged position, as in a stopped song,
// do not format it again.
const std::string& PlayPosition::timeText(int32_t ms) {
  if (ms != timeTextMs_) {
    timeText_ = foundation_.toolBox.TimeToString2(ms);
    timeTextMs_ = ms;
  }
  return timeText_;
}

// Shows whole bars only: 12.75 appears as bar 12. PosText is left untouched, and dragBarShown_
// tells ShowPlayPosition to put that text back when the drag ends.
void PlayPosition::ShowBarBeatReadout() {
  const AppState& s = state();
  dragBarShown_ = true;
  const double bar = std::floor(proxy_.R_NumberToBeShown());
  if (ArrangerController* a = arranger())
    setDisplay(a->DISPLAY_TAKT_I, s.BarLabel + " " + plat::text::numberToText(bar));
}

// ---- arrow keys and wind buttons

void PlayPosition::OrganizeWindButtons() {
  const ArrangerController* a = arranger();
  // No winding while the scene forbids playing or a modal dialog is open; keys held then leave the
  // buttons as they are.
  if (a == nullptr || app_.organizer().noPlay() || state().DialogModalFlag) return;
  const int32_t wind = a->WIND_I, rewind = a->REWIND_I;
  organizeWind("->", wind, state().KeyForward);
  organizeWind("<-", rewind, state().KeyRewind);
}

// Mirrors one arrow key onto its button. The press sets keyState and the start time once, however
// many passes the key stays down; the release undoes both the button and the paused playback.
void PlayPosition::organizeWind(const char* keyName, int32_t buttonIndex, bool& keyState) {
  AppState& s = state();
  if (KeyPolling::IsKeyDown(keyName)) {
    if (buttonActive(buttonIndex)) return;
    setButtonStateSilent(buttonIndex, "active");
    if (keyState) return;
    // The base to which the seek methods add their pauses; a value left from an earlier wind would
    // make the following steps due at once.
    s.NextStepTime = plat::clock::now();
    keyState = true;
    ArrangerController* a = arranger();
    // Playback is only marked as paused here, and ResumePlay remembers to restore it. With
    // isPlaying false, ShowPlayTime cannot press stop when the wind reaches the song's end.
    if (a != nullptr && buttonActive(a->PLAY_I) && !s.ResumePlay) {
      a->isPlaying = false;
      s.ResumePlay = true;
    }
    return;
  }
  // Asked twice: the first question may only have used up an early press.
  if (KeyPolling::IsKeyDown(keyName)) return;
  // An active button may be held by the mouse instead of the key, and must then stay active.
  if (!buttonActive(buttonIndex) || leftButtonHeld()) return;
  setButtonStateSilent(buttonIndex, "passive");
  keyState = false;
  // Back to 0, so that the next key wind begins with an immediate step and the long pause.
  s.KeyStepCount = 0;
  if (s.ResumePlay) {
    setPlaying(true);
    s.ResumePlay = false;
  }
}

// Also after a wind that stopped itself at an end of the song, where the
// holds are already clear: its step count and its paused playback would
// otherwise carry into the next wind, which then starts with five-bar jumps
// and leaves the song stopped.
void PlayPosition::EndButtonWind() {
  AppState& s = state();
  // UniMatrix::OrganizeMausUp calls this on mouse releases. A click without a fast wind must leave
  // here, or it would restart playback that an arrow key still holds paused.
  if (!s.FastForward && !s.FastRewind && s.FastStepCount == 0) return;
  if (s.ResumePlay) {
    setPlaying(true);
    s.ResumeLoop = false;
    s.ResumePlay = false;
  }
  s.FastForward = false;
  s.FastRewind = false;
  s.FastStepCount = 0;
}

// Compares with SeekNow, not a fresh clock reading, so the caller must set SeekNow first.
bool PlayPosition::stepDue() {
  AppState& s = state();
  // Compared across the clock's wrap-around: a plain "<" would stop the wind
  // for 49 days once the deadline lies past the wrap.
  return plat::clock::reached(s.SeekNow, s.NextStepTime);
}

// Asks the button instead of isPlaying, which organizeWind may already have cleared for this wind.
void PlayPosition::pressStopWhenPlaying() {
  ArrangerController* a = arranger();
  if (a != nullptr && buttonActive(a->PLAY_I)) a->stopPushed();
}

void PlayPosition::seekTail() {
  AppState& s = state();
  proxy_.appState().CurrentBar = s.CurrentBar;
  // CurrentBar 1 is the engine's bar 0.
  proxy_.R_AudioSeekToBar(s.CurrentBar - 1, false);
  if (proxy_.audioPI) s.DisplayTexts[kMainDisplayContext].PosText = proxy_.appState().ArrangerBarDisplayText;
  s.ViewFirstBar = std::max(0, s.CurrentBar - s.FollowLead);
  AfterSeek();
}

// With the key pressed at 1000 ms, steps fall due at 1000, 1900, 2025 and 2150. Pauses are added
// to the deadline, not to the current time, so a late pass does not slow the wind; it moves one
// bar per call.
void PlayPosition::SeekForward() {
  AppState& s = state();
  s.SeekNow = plat::clock::now();
  if (s.CurrentBar >= s.MixLength) return;
  if (s.KeyStepCount >= 1) {
    if (!stepDue()) return;
    s.CurrentBar += 1;
    s.NextStepTime += kKeyStepPause;
    s.KeyStepCount += 1;
  } else {
    pressStopWhenPlaying();
    s.CurrentBar += 1;
    s.NextStepTime += kFirstStepPause;
    s.KeyStepCount = 1;
  }
  seekTail();
}

void PlayPosition::SeekBackward() {
  AppState& s = state();
  s.SeekNow = plat::clock::now();
  if (s.CurrentBar <= 1) return;
  if (s.KeyStepCount == 0) {
    pressStopWhenPlaying();
    s.CurrentBar -= 1;
    s.NextStepTime += kFirstStepPause;
    s.KeyStepCount = 1;
  } else {
    if (!stepDue()) return;
    s.CurrentBar -= 1;
    s.NextStepTime += kKeyStepPause;
    s.KeyStepCount += 1;
  }
  seekTail();
}

// Five single steps, then jumps of five: from bar 10 the wind goes 11, 12, 13, 14, 15, then 20,
// 25. Unlike the key wind, it does not press stop itself.
void PlayPosition::SeekForwardFast() {
  AppState& s = state();
  s.SeekNow = plat::clock::now();
  if (s.CurrentBar >= s.MixLength) return;
  if (s.FastStepCount == 0) {
    s.CurrentBar += 1;
    s.NextStepTime += kFirstStepPause;
    s.FastStepCount = 1;
  } else if (s.FastStepCount < kFastJump) {
    // Single steps go on above bar 1000 too; a bound there left a long song's
    // wind standing still until the button was released.
    if (!stepDue()) return;
    s.CurrentBar += 1;
    s.NextStepTime += kFastStepPause;
    s.FastStepCount += 1;
  } else if (s.CurrentBar <= s.MixLength - kFastJump) {
    if (!stepDue()) return;
    s.CurrentBar += kFastJump;
    s.NextStepTime += kFastStepPause;
    s.FastStepCount += kFastJump;
  } else {
    // Fewer than five bars remain: from bar 28 of 32 it goes straight to 32 without waiting for
    // the deadline. FastStepCount stays set, by which EndButtonWind still recognises the wind.
    s.CurrentBar = plat::text::toInt32(s.MixLength);
    s.FastForward = false;
  }
  seekTail();
}

void PlayPosition::SeekBackwardFast() {
  AppState& s = state();
  s.SeekNow = plat::clock::now();
  if (s.CurrentBar <= 1) return;
  if (s.FastStepCount == 0) {
    s.CurrentBar -= 1;
    s.NextStepTime += kFirstStepPause;
    s.FastStepCount = 1;
  } else if (s.FastStepCount < kFastJump) {
    if (!stepDue()) return;
    s.CurrentBar -= 1;
    s.NextStepTime += kFastStepPause;
    s.FastStepCount += 1;
  } else if (s.CurrentBar >= kFastJump + 1) {
    if (!stepDue()) return;
    s.CurrentBar -= kFastJump;
    s.NextStepTime += kFastStepPause;
    // Counting by one is enough here: from 5 upwards the count no longer selects single steps.
    s.FastStepCount += 1;
  } else {
    s.CurrentBar = 1;
    s.FastRewind = false;
  }
  seekTail();
}

// ---- paging and following the engine's view

void PlayPosition::ScrollBarsBack() {
  AppState& s = state();
  s.ViewFirstBar = std::max(0, s.ViewFirstBar - s.VisibleBars);
  if (ArrangerController* a = arranger()) a->ScrollTracksSilent("", s.ViewFirstBar, false, false, false);
}

void PlayPosition::ScrollBarsForward() {
  AppState& s = state();
  // The last page ends at the view's last bar: with 20 visible bars, 970 moves to 978, not 990.
  s.ViewFirstBar = std::min(s.ViewFirstBar + s.VisibleBars, kLastViewBar - s.VisibleBars);
  if (ArrangerController* a = arranger()) a->ScrollTracksSilent("", s.ViewFirstBar, false, false, false);
}

// Takes over a view position the engine reports, unless the arranger is scrolling the view itself
// or a wind is on, where seekTail sets ViewFirstBar. Negative bars become 0 and those above 1000
// are ignored.
void PlayPosition::FollowNewBar() {
  AppState& s = state();
  int32_t newBar = 0, newTrack = 0;
  proxy_.R_GetNewPositions(newBar, newTrack);
  trace("R_GetNewPositions: (bar) " + std::to_string(newBar) + " (track) " + std::to_string(newTrack));
  ArrangerController* a = arranger();
  const bool viewMovedByUs = a != nullptr && a->ichScrolleHorizontal;
  const bool winding = s.KeyForward || s.FastForward || s.KeyRewind || s.FastRewind;
  if (!viewMovedByUs && !winding && newBar != s.ViewFirstBar && newBar <= kHighestBar)
    s.ViewFirstBar = std::max(0, newBar);
  // Cleared even when the report was ignored, so that the same one is not handled again.
  proxy_.appState().Flags.NewBar.store(0);
}

void PlayPosition::FollowNewTrack() {
  int32_t newBar = 0, newTrack = 0;
  proxy_.R_GetNewPositions(newBar, newTrack);
  trace("newTrackFlag: " + std::to_string(newTrack));
  skin::scenes::MixerController* m = mixer();
  // Without a mixer the report is compared with track 0.
  const int32_t offset = m != nullptr ? m->mixerOffset : 0;
  if (newTrack != offset && newTrack <= kHighestTrack) {
    const int32_t track = std::max(0, newTrack);
    // The arranger's vertical scroll and the mixer's offset get the same track, which keeps both
    // showing the same rows.
    if (ArrangerController* a = arranger()) a->vertScrollVal = track;
    if (m != nullptr) m->mixerOffset = track;
  }
  proxy_.appState().Flags.NewTrack.store(0);
}
