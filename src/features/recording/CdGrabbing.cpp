// The recording studio's CD page: the title list of the disc in the drive,
// play, pause, stop, winding while held, the position scroller and the door.
#include "engine/ProgramServices.h"
#include "engine/qb_cdPlayer.h"
#include "features/recording/qb_RecordingStudio.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/text/Text.h"
#include "platform/toollib/ToolLib.h"
#include "skin/engine/SkinEngineFacade.h"

// ---------------------------------------------------------------- title list

void qb_RecordingStudio::readListGeometry() {
  // A read that fails counts as 0.
  listVisible = guardedOr(0, [&] { return facade().List_GetElementsVisible(skin::Variant(TITELLIST_I)); });
  listAll = guardedOr(0, [&] { return facade().List_GetListCount(TITELLIST_I); });
  listOffset = guardedOr(0, [&] { return facade().List_GetTopElement(TITELLIST_I); });
  // How far the scroller moves for one title: 30 titles with 10 in view leave 20 positions, so
  // 1000 / 20 = 50. The test keeps the division from a zero when all titles fit.
  if (listAll != listVisible) listScrollStep = plat::text::toInt32(1000.0 / double(listAll - listVisible));
}

// Brings the list in line with the drive and may be called again and again: noCDShown keeps the
// "No CD" entry from being rebuilt, and isEmpty lets titles be added just once per filling.
void qb_RecordingStudio::FillTitleList() {
  CDTrackTiming& t = timing();
  if (!guardedOr(false, [&] { return cd().CDIsReady(); })) {  // 1
    if (noCDShown) return;
    ClearTitleList(true);
    guarded([&] { facade().List_AddElement(TITELLIST_I, "No CD"); });
    t.numberOfTitel += 1;
    readListGeometry();
    noCDShown = true;
    isEmpty = true;
    return;
  }
  // From here the count is the new disc's, while the list may still hold the "No CD" entry.
  t.numberOfTitel = guardedOr(0, [&] { return cd().GetTrackNumber(); });  // 2
  if (t.numberOfTitel <= 0 || !isEmpty) return;
  // Called with false to keep the count just read; a reset to 0 would leave the loop below nothing
  // to add.
  ClearTitleList(false);
  const std::string track = guardedOr(std::string("T_TRACK"), [&] { return facade().GetKonstante("T_TRACK"); });
  for (int32_t i = 1; i <= t.numberOfTitel; ++i)
    guarded([&] { facade().List_AddElement(TITELLIST_I, track + plat::text::zeroPadded(i, 2)); });
  guarded([&] { facade().List_SetSelectedIndexSilent(TITELLIST_I, 0); });
  // The list shows its first title selected: the title played is that one.
  t.selTitel = 1;
  readListGeometry();
  fillList = false;
  noCDShown = false;
  cd().try_ = false;
  isEmpty = false;
}

void qb_RecordingStudio::ClearTitleList(bool reset) {
  CDTrackTiming& t = timing();
  // Whatever the list holds goes: a count that lags behind the list would leave entries.
  const int32_t count =
      std::max(t.numberOfTitel, guardedOr(0, [&] { return facade().List_GetListCount(TITELLIST_I); }));
  // From the last entry to the first, so that a deletion does not shift the indexes still to come.
  for (int32_t i = count - 1; i >= 0; --i) guarded([&] { facade().List_DeleteElement(TITELLIST_I, i); });
  if (reset) t.numberOfTitel = 0;
}

void qb_RecordingStudio::titleListCommand(const std::string&) {
  // The list counts from 0, titles from 1. A failed read gives -1 and so title 0, which is none.
  timing().selTitel = guardedOr(-1, [&] { return facade().List_GetSelectedIndex(TITELLIST_I); }) + 1;
  listOffset = guardedOr(0, [&] { return facade().List_GetTopElement(TITELLIST_I); });
  // The scroller stands at 1000 for the top of the list: with a step of 50 and the fifth title on
  // top (offset 4) it goes to 800. listScrollCommand turns 800 back into 4.
  guarded([&] { facade().SetScrollerValueSilent(GRABBING_SCROLL_I, 1000 - listScrollStep * listOffset, true); });
}

void qb_RecordingStudio::listScrollCommand(const std::string& value) {
  if (listScrollStep == 0) return;
  const double v = plat::text::val(value);
  const int32_t top = plat::text::toInt32((1000.0 - v) / double(listScrollStep));
  guarded([&] { facade().List_SetTopElement(TITELLIST_I, skin::Variant(top)); });
}

// ---------------------------------------------------------------- transport

void qb_RecordingStudio::grabPlayCommand(const std::string&) {
  // The click has already switched the button. Found off, it was pressed while on: it is lit again
  // and nothing else changes, as Stop is what ends playing.
  if (!active(GRABBING_PLAY_I)) {
    guarded([&] { facade().SetButtonStateSilent(GRABBING_PLAY_I, "active"); });
    return;
  }
  if (!guardedOr(false, [&] { return cd().CDIsReady(); })) {  // 1
    guarded([&] { cd().EjectCDb4Play(); });
    guarded([&] { facade().SetButtonStateSilent(GRABBING_PLAY_I, "passive"); });
    return;
  }
  // A take being played back gives way to the disc.
  if (Playing) stopPushed();    // 2
  CDTrackTiming& t = timing();  // 3
  guarded([&] { cd().OpenTitel(); });
  // A position before the title's start means playing from its beginning; otherwise play starts
  // where the scroller or the last run left the position.
  if (t.playPosTitel < 0)
    guarded([&] { cd().PlayCD(); });
  else
    guarded([&] { cd().PlayFromPosition(t.playPosCD); });
  // A pause set while stopped takes effect here, right after the start.
  if (grabPause) guarded([&] { cd().PauseCD(); });
  grabPlay = true;
}

void qb_RecordingStudio::grabPauseCommand(const std::string&) {
  // A pause set while stopped is kept for the next Play; without a disc
  // there is nothing to pause: the person is asked for one, as Play asks.
  if (active(GRABBING_PAUSE_I) && !grabPlay && !guardedOr(false, [&] { return cd().CDIsReady(); })) {
    guarded([&] { cd().EjectCDb4Play(); });
    guarded([&] { facade().SetButtonStateSilent(GRABBING_PAUSE_I, "passive", true); });
    grabPause = false;
    return;
  }
  if (active(GRABBING_PAUSE_I)) {
    if (grabPlay) guarded([&] { cd().PauseCD(); });
    grabPause = true;
  } else {
    // Resumes from playPosCD, which a seek during the pause may have moved.
    if (grabPlay) guarded([&] { cd().PlayFromPosition(timing().playPosCD); });
    grabPause = false;
  }
}

void qb_RecordingStudio::grabStopCommand(const std::string&) {
  if (!grabPlay) return;
  guarded([&] { facade().SetButtonStateSilent(GRABBING_PLAY_I, "passive", true); });
  guarded([&] { cd().StopCD(); });
  guarded([&] { cd().CloseCD(); });
  // The reset must not start the disc again, even when a held mouse button
  // elsewhere makes the position scroller's command look like a drag.
  seekRestart = false;
  // Must come before the scroller is reset: its command may set seekRestart again, and
  // SeekGrabPosition then finds grabPlay false and does not play.
  grabPlay = false;
  guarded([&] { facade().SetScrollerValue(PROGRESSBAR_I, 0); });
}

void qb_RecordingStudio::ejectCommand(const std::string&) {
  guarded([&] { cd().EjectCD(); });
  // The list is to be read anew. With noCDShown cleared, FillTitleList can show "No CD" again,
  // which sets isEmpty and so lets the next disc's titles in.
  fillList = true;
  noCDShown = false;
}

void qb_RecordingStudio::progressCommand(const std::string& value) {
  // A move by the held mouse asks for a restart at the new place. The flag is used up here, so
  // later moves by the program do not count as drags.
  if (app_.state.MouseHeld) {
    app_.state.MouseHeld = false;
    seekRestart = true;
  }
  pos = plat::text::val(value);
  SeekGrabPosition(std::to_string(plat::text::toInt32(pos)));
}

void qb_RecordingStudio::SeekGrabPosition(const std::string& value) {
  CDTrackTiming& t = timing();
  // The value is in thousandths of the title: 250 of a length of 200000 gives 50000, and
  // offsetTitel then makes it a place on the disc.
  t.playPosTitel = plat::text::toInt32(plat::text::val(value) * t.playLength / 1000.0);
  t.playPosCD = t.offsetTitel + t.playPosTitel;
  if (t.playPosTitel > t.playLength) return;
  guarded([&] { cd().SeekToPosition(t.playPosCD); });
  guarded([&] {
    facade().SetText(PLAYTIME_I, foundation().toolBox.TimeToString(t.playPosTitel, 0, true));
    facade().RefreshElement(PLAYTIME_I);
  });
  // A paused disc is not started by a seek; releasing the pause plays from the new position.
  if (grabPlay && seekRestart && !grabPause) {
    guarded([&] { cd().PlayFromPosition(t.playPosCD); });
    seekRestart = false;
  }
}

void qb_RecordingStudio::setPause(const char* state) {
  if (GRABBING_PAUSE_I <= 0) return;
  // The button is set first because grabPauseCommand reads its state to choose between pausing and
  // resuming.
  guarded([&] { facade().SetButtonStateSilent(GRABBING_PAUSE_I, state); });
  guarded([&] { grabPauseCommand({}); });  // as the Pause button's click does it
  normalCursor();
}

// Called repeatedly while a wind button is held. `direction` is the caller's forward or reverse
// flag and marks that winding has begun, until EndWinding clears it.
void qb_RecordingStudio::wind(bool& direction, double step) {
  // Otherwise progressCommand would take each step for a drag and ask for a restart.
  app_.state.MouseHeld = false;  // 1
  const uint32_t now = plat::clock::now();
  if (!direction) {  // 2
    if (grabPlay) setPause("active");
    direction = true;
    windTime = now + 40;
  }
  // The first step comes 80 ms after the press (40 set above, 40 here), the following ones fall
  // due every 40 ms. A late call makes one step, and the next calls catch up.
  if (plat::clock::elapsed(windTime + 40, now) < 0) return;  // 3
  // Not the silent call: the scroller's command has to run, as it moves the disc and updates pos
  // for the next step.
  guarded([&] { facade().SetScrollerValue(PROGRESSBAR_I, pos + step); });
  windTime += 40;
}

void qb_RecordingStudio::windBackCommand(const std::string&) { wind(reverse, -timing().wength); }
void qb_RecordingStudio::windForwardCommand(const std::string&) { wind(forward, timing().wength); }

void qb_RecordingStudio::EndWinding() {
  if (!forward && !reverse) return;
  forward = reverse = false;
  // Releasing the pause plays on from where the winding stopped.
  if (grabPlay) setPause("passive");
}

// ---------------------------------------------------------------- following the disc

void qb_RecordingStudio::ShowCDGrabPosition() {
  CDTrackTiming& t = timing();
  guarded([] { plat::toollib::AUpdateRecordTime(1.0f); });                           // 1
  const int32_t peak = guardedOr(0, [] { return plat::toollib::AGetInputPeek(); });  // 2
  if (foundation().trace.TraceOn)
    guarded([&] {
      const int32_t level = plat::text::toInt32(double(peak) * 1000.0 / 32767.0);
      foundation().toolBox.MakeMSG("AMixerInput: " + std::to_string(level), false, false, true, false);
    });
  showMeter(peak);
  // If the drive gives no position, the last one stands.
  t.playPosCD = guardedOr(t.playPosCD, [&] { return cd().GetCDPosition(); });  // 3
  if (t.playPosCD - t.offsetTitel > t.playLength) grabStopPushed();            // 4
  // Worked out after the stop, which may have set playPosCD back to the title's start.
  t.playPosTitel = t.playPosCD - t.offsetTitel;                                // 5
  guarded([&] {
    facade().SetText(PLAYTIME_I, foundation().toolBox.TimeToString(t.playPosTitel, 0, true));
    facade().RefreshElement(PLAYTIME_I);
  });
  // Without a length there is no share to work out, and the division below would be by zero.
  if (t.playLength <= 0.0) return;
  pos = double(t.playPosTitel) / t.playLength * 1000.0;  // 6
  // Silent, since the scroller's command would seek the disc to the place it is already playing.
  if (pos <= 1000.0) guarded([&] { facade().SetScrollerValueSilent(PROGRESSBAR_I, pos, true); });
}
