// The scene composers: a feature screen composed as its scene's row says
// (which scenes fill the composition, where the engine's arranger view sits
// and which scene word the engine is told, how the arranger view scrolls,
// whether the pool turns to it and which scene button's caption the main
// scene shows), and the overlays toggled over it.
#include <optional>
#include <utility>

#include "engine/qb_AudioProxy.h"
#include "engine/qb_WavPlayer.h"
#include "foundation/Guarded.h"
#include "foundation/UB_ToolBox.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/scenes/MCSceneOrganizer.h"

namespace skin::scenes {

using plat::text::equalsNoCase;

// ---------------------------------------------------------------- feature screens

MCSceneOrganizer::Screen MCSceneOrganizer::screenOf(const std::string& name, bool byPage) {
  // The first scene in registry order wins. A hit returns the owner and its row together, both
  // pointing into the registry; with no match both pointers are null, so callers test screen.scene
  // before going on.
  for (const FeatureRegistry::Entry& owner : n_.controllers.entries()) {
    if (owner.row == nullptr) continue;
    for (const SceneOfFeature& scene : owner.row->scenes) {
      if (scene.shows == SceneShows::Nothing) continue;
      // A scene without a name is still one a switch may name (a screen of the main scene alone).
      if (equalsNoCase(scene.name, name) && !(byPage && scene.pageOnly)) return {&owner, &scene};
      // A page switch names no screen itself: the page its owner shows now decides. The second
      // search runs with byPage false, so it accepts page-only scenes and follows no further page
      // switch, which keeps the recursion one level deep.
      if (byPage && !scene.pageSwitch.empty() && equalsNoCase(scene.pageSwitch, name)) {
        return screenOf(shownPage(owner), false);
      }
    }
  }
  return {};
}

std::string MCSceneOrganizer::shownPage(const FeatureRegistry::Entry& owner) {
  std::string page;
  // The name starts empty and stays so when the owner has no controller or the call does not
  // complete.
  if (owner.controller != nullptr) guarded([&] { page = owner.controller->ShownPage(); });
  return page;
}

// screen.scene must not be null here. The slots are only filled along the way; the windows change
// when sceneSwitchComposition hands them to SceneSwitch, so whatever affects a slot has to come
// before that call.
void MCSceneOrganizer::composeScreen(const Screen& screen) {
  const SceneOfFeature& scene = *screen.scene;
  FeatureController nobody;
  // A screen without a controller gets an empty local one, so placeArrangerView can take a
  // reference either way. Its address also tells setUp that there is nothing to set up.
  FeatureController& owner =
      screen.owner != nullptr && screen.owner->controller != nullptr ? *screen.owner->controller : nobody;
  using Init = SceneOfFeature::InitOnShow;
  // Each controller's SecondInit runs once however often it is called.
  const auto setUp = [&] {
    if (&owner != &nobody) guarded([&] { n_.controllers.secondInit(owner); });
  };
  if (scene.initOnShow == Init::First) setUp();
  ArrangerController& arranger = n_.controllers.view<ArrangerController>();
  // The pool goes when the new scene does not allow it. Button, flag and slot change together,
  // since TogglePool reads the button and placePool the slot.
  if (scene.closesPool && poolInUse) {  // 1
    guarded([&] { n_.skin.SetButtonStateSilent(arranger.SAMPLEPOOL_I, "passive", true); });
    poolInUse = false;
    composition_.slot[Slot::POOL] = 0;
  }
  // Zero lead bars means the row has no scrolling of its own: both values then stay as an earlier
  // scene left them, and a scroll step in such a row is not applied.
  if (scene.leadBars != 0) {  // 2
    n_.app.ArrangerLeadBars() = scene.leadBars;
    n_.app.ArrangerScrollStep() = scene.scrollStep;
  }
  placeArrangerView(owner, scene);        // 3
  // Set before the steps below, because the slot index, placePool's key and ChangePool all take
  // the scene name from actualScene.
  actualScene = std::string(scene.name);  // 4
  // This kind of setup waits until the windows have been told to update, while Init::First ran
  // before anything was touched.
  if (scene.initOnShow == Init::AfterWindowsUpdate) {
    guarded([&] { n_.skin.UniversalBefehl("UB_UpdateWindow", {}); });
    setUp();
  }
  std::string page;
  // The owner is asked for its page only when a slot or the window update needs it, and after
  // either kind of setup has had its turn.
  if ((scene.pageSlot || scene.windowUpdate == WindowUpdate::Page) && screen.owner != nullptr)
    page = shownPage(*screen.owner);
  if (scene.windowUpdate != WindowUpdate::None) {  // 5
    const int32_t window = GetSceneIndex(scene.windowUpdate == WindowUpdate::Own ? actualScene : page);
    guarded([&] { n_.skin.UniversalBefehl("UB_UpDateWindow", {skin::Variant(window)}); });
  }
  const int32_t button = arranger.buttonOf(scene);
  bool pageShown = scene.pageSlot;
  // For these rows the page shows only while the scene's button is down. The state starts as
  // passive, so a button that cannot be read leaves the page out.
  if (scene.pageWhileButtonDown) {
    std::string state = "passive";
    guarded([&] { state = n_.skin.GetButtonState(button); });
    pageShown = pageShown && equalsNoCase(state, "active");
  }
  // Zero leaves a slot empty. The two video slots are emptied on each pass, while the options,
  // shortcuts and about slots are not touched, so those overlays stay over the new scene.
  composition_.slot[Slot::PARENT] = GetSceneIndex(baseScene());  // 6
  composition_.slot[Slot::FEATURE] = scene.ownSlot ? GetSceneIndex(actualScene) : 0;
  composition_.slot[Slot::SUBSCENE] = pageShown ? GetSceneIndex(page) : 0;
  composition_.slot[Slot::VIDEOADVANCED] = 0;
  composition_.slot[Slot::VIDEO] = 0;
  sceneSwitchComposition();  // 7
  // mixerInUse follows the page only for rows tied to the button; other scenes leave it as it was.
  if (scene.pageWhileButtonDown) mixerInUse = pageShown;
  if (scene.pageSlot)
    trace("Switch " + actualScene + ": " + std::to_string(composition_.slot[Slot::FEATURE]) + "    " +
          std::to_string(composition_.slot[Slot::SUBSCENE]));
  if (scene.changesPool)  // 8
    guarded([&] { n_.controllers.view<SamplePoolController>().ChangePool(actualScene, false); });
  ShowCaption(button);  // 9
}

// The shared last step of the composers: they edit composition_ and then call this. The pool is
// placed after the switch, and the result is the one SceneSwitch gave.
int32_t MCSceneOrganizer::sceneSwitchComposition() {
  const int32_t shown = SceneSwitch(composition_.slot[Slot::PARENT], composition_.children(), false);
  placePool();
  return shown;
}

// The pool stands where it hides least of the scene beneath: its background
// names a left edge per scene ("LEFT_" and the scene's name, else "LEFT", in
// skin coordinates); a skin without them leaves the pool where it is.
void MCSceneOrganizer::placePool() {
  if (composition_.slot[Slot::POOL] == 0) return;
  guarded([&] {
    const int32_t background = n_.skin.GetElementIndex("SP_BACKGROUND");
    std::string left = n_.skin.GetElemetSpecial(background, "LEFT_" + actualScene);
    if (left.empty()) left = n_.skin.GetElemetSpecial(background, "LEFT");
    const std::optional<double> x = plat::text::parseNumber(left);
    if (!x) return;
    // Only the left edge changes. It is converted from skin coordinates, while the top is read
    // back from the scene and divided by TwipsPerPixel to give the command pixels, so the pool
    // keeps its height on the screen.
    const int32_t pool = indexShowing(SceneShows::Pool);
    n_.skin.UniversalBefehl("UB_SETWINDOWPOS",
                            {skin::Variant(pool), skin::Variant(n_.skin.CalcKoordinate(plat::text::toInt32(*x))),
                             skin::Variant(n_.skin.Scene_GetSceneTop(pool) / plat::gui::TwipsPerPixel)});
  });
}

// ---------------------------------------------------------------- the engine's arranger view

int32_t MCSceneOrganizer::JustDoIt(const std::string& name) {
  // Moves the arranger view for a named scene without switching to it: actualScene and the slots
  // stay as they are. The result is 0 whether or not the name is known.
  const Screen screen = screenOf(name, false);
  if (screen.scene == nullptr) return 0;
  FeatureController nobody;
  placeArrangerView(screen.owner->controller != nullptr ? *screen.owner->controller : nobody, *screen.scene);
  return 0;
}

void MCSceneOrganizer::placeArrangerView(FeatureController& owner, const SceneOfFeature& scene) {
  // A scene without an arranger view leaves the engine alone: no scene word is sent and the view
  // keeps its last place.
  if (scene.arranger == ArrangerView::None) return;
  guarded([&] { n_.proxy.SendSceneWord(scene.engineWord.word, scene.engineWord.firstTrackType); });
  ArrangerRect r;
  std::string host(scene.name);
  switch (scene.arranger) {
    case ArrangerView::TrackStrip: {
      // The strip of the main scene's track window the row's keys name, in skin coordinates.
      const int32_t track = n_.controllers.view<ArrangerController>().TRACKWINDOW_I;
      auto special = [&](std::string_view key) {
        int32_t value = 0;
        // A key that is missing or holds no number gives 0 instead of stopping the placement.
        guarded([&] {
          const auto number = plat::text::parseNumber(n_.skin.GetElemetSpecial(track, std::string(key)));
          if (number) value = n_.skin.CalcKoordinate(plat::text::toInt32(*number), 0);
        });
        return value;
      };
      const ArrangerRect main = n_.app.MainArrangerRect();
      // Only left and width come from the strip's keys; top and height are those of the main
      // arranger. The host becomes the base scene, because the track window belongs to that scene
      // and not to the one being composed.
      r = {special(scene.trackStrip.left), main.top, special(scene.trackStrip.width), main.height};
      host = baseScene();
      break;
    }
    case ArrangerView::Song:
      r = n_.app.MainArrangerRect();
      break;
    case ArrangerView::Animator:
      r = n_.app.AnimatorArrangerRect();
      break;
    case ArrangerView::OwnTrack: {
      int32_t e = 0;
      // Each read has its own guard, so one that fails leaves just its own value at 0 and the
      // others still count.
      guarded([&] { e = owner.TrackListElement(); });
      guarded([&] { r.left = n_.skin.GetElemetLeft(e); });
      guarded([&] { r.top = n_.skin.GetElemetTop(e); });
      guarded([&] { r.width = n_.skin.GetElemetWidth(e); });
      guarded([&] { r.height = n_.skin.GetElemetHeight(e); });
      break;
    }
    case ArrangerView::None:
      break;
  }
  MoveArrangerWindow(host, r.left, r.top, r.width, r.height);
}

void MCSceneOrganizer::MoveArrangerWindow(const std::string& name, int32_t left, int32_t top, int32_t width,
                                          int32_t height) {
  int32_t handle = 0;
  guarded([&] { handle = n_.skin.GetSceneWindowHwnd(GetSceneIndex(name)); });
  // The order is detach, move, attach: the view gets parent 0, then its new rectangle, then the
  // window of the named scene. The handle is looked up first and stays 0 if that fails.
  guarded([&] { n_.proxy.R_SetArrangerParent(0, 1); });
  guarded([&] { n_.proxy.R_MoveArranger(left, top, width, height); });
  guarded([&] { n_.proxy.R_SetArrangerParent(handle, 1); });
}

// ---------------------------------------------------------------- captions

void MCSceneOrganizer::ShowCaption(int32_t button) {
  // The button is remembered even if it turns out not to be a scene button and no caption is drawn
  // for it.
  lastButton = button;
  ShowCaptionInColour(button, "COLOR2");
}

void MCSceneOrganizer::ShowCaptionInColour(int32_t button, const char* colourKey) {
  ArrangerController& arranger = n_.controllers.view<ArrangerController>();
  std::string colour;
  std::string caption;
  guarded([&] { colour = n_.skin.GetElemetSpecial(arranger.WORKINGAREA_NAME_I, colourKey); });
  guarded([&] { caption = n_.skin.GetElemetSpecial(button, "CAPTION"); });
  // For other buttons the working area keeps the caption it has.
  if (!arranger.isSceneButton(button)) return;
  guarded([&] { n_.skin.SetText(arranger.WORKINGAREA_NAME_I, caption, colour, ""); });
  guarded([&] { n_.skin.RefreshElement(arranger.WORKINGAREA_NAME_I); });
}

// ---------------------------------------------------------------- overlays

void MCSceneOrganizer::TogglePool() {
  SamplePoolController& pool = n_.controllers.view<SamplePoolController>();
  ArrangerController& arranger = n_.controllers.view<ArrangerController>();
  // Until the pool button has once been found active, the category named by the current scene's
  // row is pushed and the defaults are set. Later openings call PoolOpened instead.
  if (pool.firstPool) {
    const std::string_view category = sceneRow(actualScene).poolCategory;
    int32_t button = 0;
    if (!category.empty()) guarded([&] { button = n_.skin.GetElementIndex(std::string(category)); });
    if (button != 0) guarded([&] { pool.categoryPushed(button); });
    guarded([&] { pool.SetPoolDefaults(); });
  }
  std::string state = "passive";
  // The button has already changed when this runs, so its state says what is wanted: active opens
  // the pool, anything else closes it. poolInUse is a result here, not the source.
  guarded([&] { state = n_.skin.GetButtonState(arranger.SAMPLEPOOL_I); });
  if (equalsNoCase(state, "active")) {
    if (!sceneRow(actualScene).closesPool) {
      composition_.slot[Slot::POOL] = indexShowing(SceneShows::Pool);
      if (!pool.firstPool) guarded([&] { pool.PoolOpened(actualScene); });
      poolInUse = true;
    } else {
      // The pool is not offered here: the button goes back.
      composition_.slot[Slot::POOL] = 0;
      poolInUse = false;
      guarded([&] { n_.skin.SetButtonStateSilent(arranger.SAMPLEPOOL_I, "passive", true); });
    }
    // Cleared on a refused opening too, so the defaults are not set again at the next try.
    pool.firstPool = false;
  } else {
    composition_.slot[Slot::POOL] = 0;
    // Closing the pool also ends pre-listening, if there is a player at all.
    if (n_.wavPlayer) guarded([&] { n_.wavPlayer->PlayerStop(); });
    poolInUse = false;
  }
  sceneSwitchComposition();
  guarded([&] { n_.skin.Scene_SetFreeSceneOnTop(indexShowing(SceneShows::Pool)); });
}

void MCSceneOrganizer::ToggleImpressum() {
  setFocusToBackground();
  // The about page toggles over the base scene; the feature and subscene slots keep what they
  // hold.
  composition_.slot[Slot::PARENT] = GetSceneIndex(baseScene());
  if (n_.app.ImpressumShownFlag()) {
    composition_.slot[Slot::ABOUT] = 0;
    n_.app.ImpressumShownFlag() = false;
    setFocusToBackground();
  } else {
    composition_.slot[Slot::ABOUT] = indexShowing(SceneShows::About);
    n_.app.ImpressumShownFlag() = true;
    // The position is stored first because the lock command below is given these coordinates.
    guarded([&] { impressumCursorPos_ = plat::gui::ws().cursorPos(); });
    guarded([&] {
      n_.skin.UniversalBefehl("UB_LockMousePos",
                              {skin::Variant(impressumCursorPos_.x), skin::Variant(impressumCursorPos_.y),
                               skin::Variant(50), skin::Variant(50)});
    });
    setFocusToBackground();
  }
  sceneSwitchComposition();
  guarded([&] { n_.skin.Scene_SetFreeSceneOnTop(indexShowing(SceneShows::About)); });
  showHelpLit();
}

// The "?" strip is lit exactly while Options or the about page shows, however
// either of them opened or closed.
void MCSceneOrganizer::showHelpLit() {
  const bool lit = optionsInUse || n_.app.ImpressumShownFlag();
  guarded([&] { n_.skin.SetButtonStateSilent(n_.skin.GetElementIndex("MA_HELP"), lit ? "active" : "passive", true); });
}

// inUse is the caller's own flag and decides the direction, so a second call undoes the first. It
// is flipped before showHelpLit, which reads optionsInUse. The scene is put on top after closing
// as well as after opening.
void MCSceneOrganizer::toggleOverlay(bool& inUse, int slot, SceneShows kind) {
  const int32_t scene = indexShowing(kind);
  if (inUse) {
    composition_.slot[static_cast<std::size_t>(slot)] = 0;
    inUse = false;
  } else {
    composition_.slot[static_cast<std::size_t>(slot)] = scene;
    inUse = true;
  }
  setFocusToBackground();
  sceneSwitchComposition();
  guarded([&] { n_.skin.Scene_SetFreeSceneOnTop(scene); });
  showHelpLit();
}

void MCSceneOrganizer::ShowOptions() { toggleOverlay(optionsInUse, Slot::OPTIONS, SceneShows::Options); }

void MCSceneOrganizer::ShowShorts() { toggleOverlay(shortsInUse, Slot::SHORTCUTS, SceneShows::Shortcuts); }

void MCSceneOrganizer::SwitchToVideoExport() {
  n_.app.DialogModalFlag() = true;
  composition_.slot[Slot::VIDEO] = indexShowing(SceneShows::VideoExport);
  composition_.slot[Slot::VIDEOADVANCED] = 0;
  sceneSwitchComposition();
  VideoExportController& video = n_.controllers.view<VideoExportController>();
  // The first showing sets the controller up, and only after its window is composed and updated;
  // later calls skip both steps.
  if (!video.gabEsMichSchon) {
    guarded([&] { n_.skin.UniversalBefehl("UB_UpdateWindow", {}); });
    guarded([&] { n_.controllers.secondInit(video); });
  }
}

// Fills both video slots, so the advanced page shows together with the export scene.
// SwitchToVideoExport empties the second slot again, and composeScreen empties both.
void MCSceneOrganizer::SwitchToVideoExportAdvanced() {
  n_.app.DialogModalFlag() = true;
  composition_.slot[Slot::VIDEO] = indexShowing(SceneShows::VideoExport);
  composition_.slot[Slot::VIDEOADVANCED] = indexShowing(SceneShows::VideoExportAdvanced);
  sceneSwitchComposition();
}

}  // namespace skin::scenes
