// The polling main loop: each pass processes the window messages, ticks the
// skin engine and walks a fixed list of checks (the program's own requests,
// the engine's flag words, the features' own checks), calling the part of the
// main module that owns each event. Only the exit flag ends it.
#include "app/EffectLeds.h"
#include "app/EngineViewEvents.h"
#include "app/GeneratorMatrices.h"
#include "app/PlayPosition.h"
#include "app/Settings.h"
#include "app/UniMatrix.h"
#include "engine/qb_AudioProxy.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"
#include "platform/files/MappedFiles.h"
#include "platform/gui/Gui.h"
#include "platform/gui/StepWatch.h"
#include "platform/text/Text.h"
#include "platform/toollib/ToolLib.h"
#include "platform/volume/VolumeLibrary.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/scenes/FeatureViews.h"
#include "ui/qb_DragDrop.h"

namespace {

constexpr int kVkLeftButton = 1;

bool set(const EngineFlagWords::Word& word) { return EngineFlagWords::peek(word) != 0; }
bool one(const EngineFlagWords::Word& word) { return EngineFlagWords::peek(word) == 1; }

}  // namespace

template <class Call>
void UniMatrix::step(std::string_view name, Call&& call) {
  if (hooks_.passStep && !hooks_.passStep(name)) return;
  const plat::clock::WorkSpan span(name);
  guarded(call);
}

void UniMatrix::ApplicationLoop() {
  guarded([&] { InitLoopState(); });
  guarded([&] { plat::volume::QuelboVolume_TriggerVolume(22768, 48000); });
  while (LoopPass()) {
  }
  PrepareExit();
}

void UniMatrix::InitLoopState() {
  AppState& s = state();
  s.EngineTextBuffer.assign(513, ' ');
  s.DragStartX = -1000;
  s.LastStreamedSamples = 1;
  s.CurrentBar = 1;
  s.ViewFirstBar = 0;
  services_.proxy.appState().CurrentBar = s.CurrentBar;
  guarded([&] { services_.proxy.R_AudioSeekToBar(s.CurrentBar - 1, false); });
  auto* arranger = features().published<ArrangerController>();
  guarded([&] {
    auto* mixer = features().published<skin::scenes::MixerController>();
    if (mixer != nullptr && arranger != nullptr) mixer->mixerOffset = plat::text::toInt32(arranger->vertScrollVal);
  });
  s.GrooveMatrixState.assign(257, 0);
  s.BassMatrixState.assign(401, 0);
  s.HyperMatrixState.assign(401, 0);
  guarded([&] {
    int32_t left = 0;
    int32_t right = 0;
    plat::toollib::AMixerVol(left, right, 2);
    if (arranger != nullptr) skinEngine().SetScrollerValue(arranger->VOLUME_SCROLL_I, left * 1000.0 / 65536.0);
  });
}

bool UniMatrix::LoopPass() {
  AppState& s = state();
  // 1, 2. A close request from the window manager asks first when there is
  // work to lose; the end of an input script cannot wait for an answer: it
  // ends the program as a confirmed end.
  guarded([&] { plat::gui::ws().processPendingMessagesOnce(); });
  guarded([&] {
    if (!plat::gui::ws().quitRequested()) return;
    // What the script did last is looked at before the program ends.
    plat::gui::tellScriptSteps(plat::gui::ws());
    closeRequested();
  });
  if (s.ExitFlag) return false;
  // 3 to 10.
  guarded([&] {
    const plat::clock::WorkSpan span("the skin's tick");
    if (master_) master_->MainLoop();
  });
  if (!s.FirstPassDone) guarded([&] { FirstLoopPass(); });
  if (s.SoundBlockCheckRequest) guarded([&] { CheckSoundBlocks(); });
  if (s.ApplyMixSettingsRequest) step("MixPersistenzenUebernehmen", [&] { settings_->MixPersistenzenUebernehmen(); });
  if (s.FirstPassDone && !s.SoundBlockCheckRequest && !s.ApplyMixSettingsRequest && !startInputReleased_) {
    startInputReleased_ = true;
    guarded([] { plat::gui::ws().holdScriptInput(false); });
    // The start is over: from here on a pass that holds the screen is one too long.
    watchPromises(true);
    // Laid over the song the start opened, which stays the one saved.
    offerWorkBack();
  }
  step("ShowPlayPosition", [&] { playPosition_->ShowPlayPosition(); });
  step("UpdateEngineWindows", [&] { matrices_->UpdateEngineWindows(); });
  guarded([&] { s.MixLength = services_.proxy.R_GetMixLength(); });
  s.LoopTime = plat::clock::now();
  flagWordChecks();
  controllerChecks();
  if (startInputReleased_) keepWorkCopies();
  return true;
}

// Steps 11 to 26: the engine's flag words.
void UniMatrix::flagWordChecks() {
  EngineFlagWords& f = services_.proxy.appState().Flags;
  EngineViewEvents& views = *viewEvents_;
  PlayPosition& position = *playPosition_;
  if (one(f.Drop)) step("OrganizeArchiveDrop", [&] { OrganizeArchiveDrop(); });
  if (one(f.DragStart)) step("OrganizeArchiveDrag", [&] { OrganizeArchiveDrag(); });
  if (dragDrop_ && dragDrop_->isDrag) step("FollowDragWindow", [&] { FollowDragWindow(); });
  if (set(f.ClipClicked)) step("ShowClipVolumeScroller", [&] { views.ShowClipVolumeScroller(); });
  if (state().VolumePopupShown) step("AutoHideVolumeScroller", [&] { views.AutoHideVolumeScroller(); });
  if (set(f.ArchiveMenu)) step("CallArchiveContextMenu", [&] { views.CallArchiveContextMenu(); });
  if (set(f.ArrangerMouse2)) step("HideVolumeScroller", [&] { views.HideVolumeScroller(); });
  if (set(f.ArrangerMouse1)) step("OrganizeSceneMouse", [&] { OrganizeSceneMouse(); });
  if (set(f.ArrangerMouse3)) step("ClearArrangerMouseFlag", [&] { ClearArrangerMouseFlag(); });
  if (set(f.ArchiveMouse2)) step("HideVolumeScroller", [&] { views.HideVolumeScroller(); });
  bool leftUp = true;
  guarded([&] { leftUp = plat::gui::ws().getAsyncKeyState(kVkLeftButton) >= 0; });
  if (leftUp && set(f.ArchiveMouse1)) step("HideVolumeScrollerOnRelease", [&] { views.HideVolumeScrollerOnRelease(); });
  if (set(f.ArchiveSample)) step("PreListenArchiveSample", [&] { PreListenArchiveSample(); });
  if (set(f.Scroll1))
    step("FollowArchiveScroll", [&] {
      f.Scroll1.store(0);
      if (auto* pool = features().published<skin::scenes::SamplePoolController>()) pool->FollowListScroll();
    });
  if (set(f.NewBar)) step("FollowNewBar", [&] { position.FollowNewBar(); });
  if (set(f.NewTrack)) step("FollowNewTrack", [&] { position.FollowNewTrack(); });
  if (state().QuicktipsOn) {
    step("OrganizeQuicktip", [&] { views.OrganizeQuicktip(); });
  } else {
    f.QuickTip.store(0);  // quicktip requests are dropped while quicktips are off
  }
  if (set(f.ShownNumber)) step("ShowBarBeatReadout", [&] { position.ShowBarBeatReadout(); });
}

// Steps 27 to 40: the features' own checks, at their points among the main
// module's.
void UniMatrix::controllerChecks() {
  AppState& s = state();
  PlayPosition& position = *playPosition_;
  eachPass(PassPoint::First);
  // The generator on screen moves its playheads while it or the song plays.
  step("FollowPlayback", [&] { matrices_->FollowPlayback(); });
  step("OrganizeMatrixStop", [&] { matrices_->OrganizeMatrixStop(); });
  step("OrganizeWindButtons", [&] { position.OrganizeWindButtons(); });
  if (s.KeyForward) step("SeekForward", [&] { position.SeekForward(); });
  if (s.FastForward) step("SeekForwardFast", [&] { position.SeekForwardFast(); });
  if (s.KeyRewind) step("SeekBackward", [&] { position.SeekBackward(); });
  if (s.FastRewind) step("SeekBackwardFast", [&] { position.SeekBackwardFast(); });
  eachPass(PassPoint::AfterTransport);
  step("AnimateEffectLeds", [&] { effectLeds_->AnimateEffectLeds(); });
  // A file another program cut short under the program is told once; a pass
  // with nothing to tell stays quiet. The pictures shown are the program's
  // own: the cut changes none of them.
  if (const std::vector<std::string> cut = plat::files::takeMappedFilesCutShort(); !cut.empty())
    step("TellFilesCutShort", [&] { tellUnreadableSkinFiles(cut); });
  eachPass(PassPoint::AfterLeds);
  eachPass(PassPoint::Last);
}

void UniMatrix::eachPass(PassPoint point) {
  for (const FeatureRegistry::Entry& e : features().entries())
    if (e.controller != nullptr) {
      const plat::clock::WorkSpan span(e.name);
      guarded([&] { e.controller->EachPass(point); });
    }
}

// One feature's fault does not keep the call from the features after it.
void UniMatrix::eachFeature(const std::function<void(FeatureController&)>& call) {
  for (const FeatureRegistry::Entry& e : features().entries())
    if (e.controller != nullptr) guarded([&] { call(*e.controller); });
}

void UniMatrix::FirstLoopPass() {
  state().FirstPassDone = true;
  state().SoundBlockCheckRequest = true;
}

void UniMatrix::CheckSoundBlocks() {
  guarded([&] { FindSoundBlockB(); });
  state().SoundBlockCheckRequest = false;
  guarded([&] { services_.foundation.toolBox.ZeigeZeiger(); });
}

void UniMatrix::FindSoundBlockB() { state().ApplyMixSettingsRequest = true; }
