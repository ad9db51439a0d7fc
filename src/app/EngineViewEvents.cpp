/*
 * Answers requests the engine raises as flag words in its own state, doing the work through the
 * skin engine and the feature controllers. The handlers that answer a flag set it back to 0 as
 * they finish, also when there was nothing to do, so that one request is not answered twice. The
 * clip-volume popup spans several calls: showing it records the flag and time in the application
 * state that the hiding methods go by.
 */
#include "app/EngineViewEvents.h"

#include "engine/qb_AudioProxy.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/scenes/FeatureViews.h"

namespace {

constexpr int kVkLeftButton = 1;
constexpr int32_t kAutoHideMs = 1000;

// Without a NUL, find gives npos and the whole text is kept.
std::string cutAtNul(const std::string& text) { return text.substr(0, text.find('\0')); }

// A negative key state means the button is down. The result starts as true, so a query that yields
// no state counts as released.
bool leftButtonUp() {
  bool up = true;
  guarded([&] { up = plat::gui::ws().getAsyncKeyState(kVkLeftButton) >= 0; });
  return up;
}

}  // namespace

// The master is kept as a function and asked at each use, since it may give null; the callers test
// for that.
EngineViewEvents::EngineViewEvents(AppContext& app, qb_AudioProxy& proxy, FoundationContext& foundation,
                                   std::function<MCAppMaster2*()> master)
    : app_(app), proxy_(proxy), foundation_(foundation), master_(std::move(master)) {}

void EngineViewEvents::ShowClipVolumeScroller() {
  AppState& s = app_.state;
  auto* arranger = app_.features.published<ArrangerController>();
  const int32_t popup = arranger != nullptr ? arranger->SAMPLEVOLUME_SCROLL_I : 0;
  guarded([&] {
    // The position is stored first because the placement below reads it from the state.
    const plat::Point at = plat::gui::ws().cursorPos();
    s.CursorPos = {at.x, at.y};
  });
  guarded([&] {
    const double volume = proxy_.R_GetClickedClipVolume();
    // The scroller works in thousandths, so a volume of 0.5 sets it to 500. It is set before the
    // popup shows.
    app_.skinEngine().SetScrollerValueSilent(popup, volume * 1000, true);
  });
  guarded([&] {
    if (MCAppMaster2* m = master_())
      m->PopupScroller_ShowPopUpScrollerAtPos(popup, s.CursorPos.x - s.CenterOffsetX - s.VolumePopupHalfWidth,
                                              s.CursorPos.y - s.CenterOffsetY - s.VolumePopupHalfHeight, true, false);
  });
  s.VolumePopupShown = true;
  proxy_.appState().Flags.ClipClicked.store(0);
  // The auto-hide delay counts from here.
  s.VolumePopupTime = plat::clock::now();
}

void EngineViewEvents::hidePopup() {
  auto* arranger = app_.features.published<ArrangerController>();
  if (arranger != nullptr)
    guarded([&] { app_.skinEngine().PopupScroller_HidePopUpScroller(arranger->SAMPLEVOLUME_SCROLL_I); });
  app_.state.VolumePopupShown = false;
}

// Hides the popup only while the arranger plays, the left button is up and more than 1000 ms have
// passed; at exactly 1000 it stays. Whether the popup is shown is not tested here.
void EngineViewEvents::AutoHideVolumeScroller() {
  const AppState& s = app_.state;
  auto* arranger = app_.features.published<ArrangerController>();
  if (arranger == nullptr || !arranger->isPlaying || !leftButtonUp()) return;
  if (plat::clock::elapsed(s.VolumePopupTime, plat::clock::now()) > kAutoHideMs) hidePopup();
}

void EngineViewEvents::HideVolumeScroller() {
  if (app_.state.VolumePopupShown) hidePopup();
  proxy_.appState().Flags.ArrangerMouse2.store(0);
}

void EngineViewEvents::HideVolumeScrollerOnRelease() {
  if (app_.state.VolumePopupShown) hidePopup();
  proxy_.appState().Flags.ArchiveMouse1.store(0);
}

std::string EngineViewEvents::archiveSampleName() {
  std::string& buffer = app_.state.EngineTextBuffer;
  // The engine writes into this blank-filled buffer, which is shared state and overwritten by each
  // call; the caller gets a copy cut at the NUL.
  buffer.assign(513, ' ');
  guarded([&] { proxy_.R_GetArchiveSampleName(buffer); });
  return cutAtNul(buffer);
}

int32_t EngineViewEvents::archiveMenuNumber(const std::string& sampleName) {
  if (sampleName.empty()) return 1;
  // A name the catalogue does not hold stands for its first record, which holds no sample.
  int32_t item = 0;
  CatalogueSample record;
  // The record is read only once the name has given an item number.
  if (!proxy_.neighbours().catalogueItem(sampleName, item) || !proxy_.neighbours().catalogueRecord(item, record))
    return 1;
  return record.file.empty() ? 1 : 2;
}

void EngineViewEvents::CallArchiveContextMenu() {
  auto* pool = app_.features.published<skin::scenes::SamplePoolController>();
  // Without a pool the group is 0, which passes the test below, and the menu is called for element
  // 0.
  const int32_t group = pool != nullptr ? pool->ShownSampleGroup() : 0;
  // Patterns and the 3D pictures and objects have no menu.
  if (group != 22 && !(group >= 25 && group <= 32)) {
    guarded([&] {
      const std::string name = archiveSampleName();
      const int32_t menu = archiveMenuNumber(name);
      // The pool learns the sample's name before the menu opens.
      if (pool != nullptr) pool->MenuOpensOn(name);
      app_.skinEngine().UniversalBefehl(
          "UB_CallContextmenu", {skin::Variant(pool != nullptr ? pool->SAMPLE_WINDOW_I : 0), skin::Variant(menu)});
    });
  }
  proxy_.appState().Flags.ArchiveMenu.store(0);
}

// A click on a sample of the engine's list: the pool plays it.
void EngineViewEvents::PreListenArchiveSample(const std::function<void()>& closeDragWindow) {
  const std::string name = archiveSampleName();
  if (auto* pool = app_.features.published<skin::scenes::SamplePoolController>())
    guarded([&] { pool->PreviewSample(name); });
  // An empty function must not be called, so it is tested first.
  if (closeDragWindow) guarded(closeDragWindow);
  proxy_.appState().Flags.ArchiveSample.store(0);
}

void EngineViewEvents::OrganizeQuicktip() {
  auto& word = proxy_.appState().Flags.QuickTip;
  if (!app_.state.QuicktipsOn) {
    word.store(0);
    return;
  }
  // 1 asks to show a quicktip, -1 to hide it; other values are just cleared.
  const int32_t request = word.load();
  if (request == 1) {
    guarded([&] {
      std::string text(513, ' ');
      int32_t x = 0;
      int32_t y = 0;
      proxy_.R_GetQuickTippInfo(x, y, text);
      text = cutAtNul(text);
      if (foundation_.trace.TraceOn) foundation_.toolBox.MakeMSG(text, true, false, false, false);
      // A text starting with "Q_", in either case, is a key to look up in the skin; any other is
      // shown as it came.
      if (text.size() >= 2 && plat::text::equalsNoCase(text.substr(0, 2), "Q_"))
        text = app_.skinEngine().GetKonstante(text);
      if (MCAppMaster2* m = master_()) m->FreeQuicktip_Show(text, x, y, 0);
    });
  } else if (request == -1) {
    guarded([&] {
      if (MCAppMaster2* m = master_()) m->FreeQuicktip_Hide();
    });
  }
  word.store(0);
}
