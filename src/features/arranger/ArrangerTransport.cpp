// The arranger's transport: play and stop, the jumps to the start and the
// end, the wind and rewind holds and the loop; moving the arranger view and
// the scrollers that follow it; the master level meters.
#include <algorithm>

#include "engine/MainPlaySends.h"
#include "engine/qb_AudioProxy.h"
#include "engine/qb_WavPlayer.h"
#include "features/arranger/qb_Arranger.h"
#include "skin/scenes/FeatureViews.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"

namespace {

bool sceneIs(const std::string& scene, const char* name) { return plat::text::equalsNoCase(scene, name); }

}  // namespace

void qb_Arranger::TuPlay() {
  // From the song's end there is nothing to play on to (playback would stop
  // at once, a bar on): Play starts the song from its start, and a song with
  // nothing in it does not start, its Play dark.
  if (guardedOr(false, [&] { return mainplay::atSongEnd(proxy()); })) {
    if (guardedOr(0.0, [&] { return proxy().R_GetMixLength(); }) <= 0.0) {
      isPlaying = false;
      guarded([&] { facade().SetButtonStateSilent(PLAY_I, "passive", true); });
      return;
    }
    toSongStart();
  }
  isPlaying = true;
  guarded([&] { proxy().R_GetPlayPos(playStart); });
  guarded([&] { proxy().R_MainPlay(1); });
}

void qb_Arranger::TuStop() {
  isPlaying = false;
  guarded([&] { proxy().R_MainPlay(0); });
  guarded([&] {
    if (poolPlayer && app_.organizer().poolInUse() && !sceneIs(app_.organizer().actualScene(), "ANIMATOR"))
      poolPlayer->PlayerStop();
  });
  guarded([&] { app_.main().StopGenerators(); });
  ShowPegel(true);
}

void qb_Arranger::play(const Command&) {
  waitCursor();
  guarded([&] { facade().UniversalBefehl("UB_UpdateWindow", {}); });
  if (isActive(PLAY_I)) {
    if (isLooping) guarded([&] { proxy().R_ToggleMainLoop(1, -1, -1); });
    TuPlay();
    return;
  }
  // A click on the lit play button leaves it lit while the arrangement goes
  // on playing. When the click stopped the arrangement instead (the transport
  // group pushed stop first), the button stays dark: lit, it would claim a
  // playback that no longer runs.
  if (isPlaying || app_.state.ResumePlay) facade().SetButtonStateSilent(PLAY_I, "active", true);
}

void qb_Arranger::stop(const Command&) {
  waitCursor();
  guarded([&] { facade().SetButtonStateSilent(PLAY_I, "passive", true); });
  TuStop();
}

void qb_Arranger::loop(const Command&) {
  isLooping = isActive(LOOP_I);
  if (isLooping)
    guarded([&] { proxy().R_ToggleMainLoop(1, -1, -1); });
  else
    guarded([&] { proxy().R_ToggleMainLoop(0, 0, 0); });
}

void qb_Arranger::seekEngineToCurrentBar() {
  AppState& s = app_.state;
  qb_AudioProxy& proxy = this->proxy();
  // The engine proxy rewrites the bar display from its own copy of the bar.
  proxy.appState().CurrentBar = s.CurrentBar;
  proxy.R_AudioSeekToBar(double(s.CurrentBar - 1), false);
  if (proxy.audioPI) s.DisplayTexts[kMainDisplayContext].PosText = proxy.appState().ArrangerBarDisplayText;
}

void qb_Arranger::toStart(const Command&) { toSongStart(); }

void qb_Arranger::toSongStart() {
  AppState& s = app_.state;
  ichScrolleHorizontal = true;
  s.CurrentBar = 1;
  s.ViewFirstBar = 0;
  guarded([&] { seekEngineToCurrentBar(); });
  ScrollTracksSilent("", s.ViewFirstBar, false, false, true);
}

void qb_Arranger::toEnd(const Command&) {
  AppState& s = app_.state;
  ichScrolleHorizontal = true;
  double length = 0.0;
  guarded([&] { length = proxy().R_GetMixLength(); });
  const int32_t last = plat::text::toInt32(length);
  // FollowLead: the bars the view shows on this screen, so the last bar of
  // the mix is the last one visible.
  s.ViewFirstBar = last > s.FollowLead ? last - s.FollowLead : 0;
  s.CurrentBar = std::max(last, 1);
  guarded([&] { seekEngineToCurrentBar(); });
  ScrollTracksSilent("", s.ViewFirstBar, false, false, true);
}

void qb_Arranger::startHold(bool& holdWord, void (MainModuleCalls::*firstStep)()) {
  AppState& s = app_.state;
  if (holdWord) return;
  s.NextStepTime = plat::clock::now();
  holdWord = true;
  if (isPlaying) s.ResumePlay = true;
  if (isActive(PLAY_I)) isPlaying = false;
  (app_.main().*firstStep)();
}

void qb_Arranger::rewindHold(const Command&) { startHold(app_.state.FastRewind, &MainModuleCalls::SeekBackwardFast); }

void qb_Arranger::windHold(const Command&) { startHold(app_.state.FastForward, &MainModuleCalls::SeekForwardFast); }

void qb_Arranger::ScrollTracksSilent(const std::string& scene, double bar, bool noGL, bool upDate, bool paint) {
  struct Screen {
    const char* name;
    int32_t scroller;
  };
  namespace views = skin::scenes;
  FeatureRegistry& features = app_.features;
  const Screen screens[] = {
      {"MAIN", SCROLL_HOR_I},
      {"MIXER", SCROLL_HOR_S_I},
      {"ANIMATOR", features.view<views::Studio3DController>().SCROLL_HOR_I},
      {"BASSGENERATOR", features.view<views::BassGeneratorController>().SCROLL_HOR_I},
      {"DRUMMATRIX", features.view<views::DrumMatrixController>().SCROLL_HOR_I},
      {"HYPERGENERATOR", features.view<views::HyperGeneratorController>().SCROLL_HOR_I},
  };
  for (const Screen& screen : screens) {
    if (!sceneIs(scene, screen.name)) {
      guarded([&] { facade().SetScrollerValueSilent(screen.scroller, bar, paint); });
    } else {
      SeekArranger(bar, scene, noGL, upDate);
    }
  }
  if (scene.empty()) SeekArranger(bar, scene, noGL, upDate);
}

void qb_Arranger::SeekArranger(double bar, const std::string&, bool noGL, bool) {
  if (noGL) return;
  qb_AudioProxy& proxy = this->proxy();
  guarded([&] { proxy.R_SeekToBar(bar); });
  guarded([&] { proxy.R_SendProxyCommand("UpdateArranger", 0); });
  int32_t newBar = 0, newTrack = 0;
  guarded([&] { proxy.R_GetNewPositions(newBar, newTrack); });
}

void qb_Arranger::followEnginePlay() {
  const AppState& s = app_.state;
  // A wind or a held arrow key pauses the song and plays it again on release.
  if (s.ResumePlay || s.FastForward || s.FastRewind || s.KeyForward || s.KeyRewind) return;
  // The engine is asked while the song plays (it ends by itself too) and
  // after any feature started or stopped it: Play is lit as it plays. The
  // transport's own play (isPlaying) ends with it; a song another feature
  // plays (a take's) stays that feature's to stop.
  const bool sent = mainplay::sentSinceLastLook();
  const bool lit = isActive(PLAY_I);
  if (!sent && !isPlaying && !lit) return;
  bool playing = isPlaying || lit;
  guarded([&] { playing = proxy().R_MainPlaying(); });
  if (!playing) isPlaying = false;
  if (playing == lit) return;
  guarded([&] { facade().SetButtonStateSilent(PLAY_I, playing ? "active" : "passive", true); });
}

void qb_Arranger::EachPass(PassPoint point) {
  if (point == PassPoint::AfterTransport) followEnginePlay();
  if (point != PassPoint::Last || !ichScrolleHorizontal || app_.main().IsKeyDown("MausLinks")) return;
  guarded([&] { proxy().R_SendProxyCommand("SoftScrollOn", 0); });
  ichScrolleHorizontal = false;
}

void qb_Arranger::ShowPegel(bool zero) {
  double left = 0.0, right = 0.0;
  guarded([&] { proxy().R_GetMasterVolume(left, right); });
  if (zero) left = right = 0.0;
  guarded([&] {
    if (!sceneIs(app_.organizer().actualScene(), "FXBOX")) return;
    auto* editor = app_.features.published<SampleEditorController>();
    if (!editor) return;
    const double level = zero ? 0.0 : proxy().R_GetEditorVolume();
    facade().SetScrollerValueSilent(editor->LEVEL_I, level, false);
  });
  guarded([&] { facade().SetScrollerValueSilent(VOLUME_PEGEL01_I, left * 10.0, false); });
  guarded([&] { facade().SetScrollerValueSilent(VOLUME_PEGEL02_I, right * 10.0, false); });
}

void qb_Arranger::SimulierePegel() {
  ++meterCalls_;
  if (meterCalls_ % 40 != 0) return;
  VbRandom& random = foundation().random;
  random.seed(1);
  for (int32_t meter : {VOLUME_PEGEL01_I, VOLUME_PEGEL02_I}) {
    const double level = plat::text::roundHalfEven(double(random.Rnd()) * 1000.0);
    guarded([&] { facade().SetScrollerValueSilent(meter, level, false); });
  }
}
