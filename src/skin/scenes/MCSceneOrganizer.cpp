// Scenes by name, their first load, showing a composition, and the switch
// from one scene to another.
#include "skin/scenes/MCSceneOrganizer.h"

#include "engine/qb_AudioProxy.h"
#include "foundation/Guarded.h"
#include "foundation/UB_ToolBox.h"
#include "platform/text/Text.h"
#include "platform/toollib/ToolLib.h"
#include "skin/scenes/DisplayModes.h"

namespace skin::scenes {

SceneChildren SceneComposition::children() const {
  SceneChildren c{};
  // The size of SceneChildren bounds the copy, so the parent in the last slot stays out.
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = slot[i];
  return c;
}

MCSceneOrganizer::MCSceneOrganizer(SceneNeighbours neighbours) : n_(neighbours) {}

void MCSceneOrganizer::trace(const std::string& text) {
  if (n_.app.TraceFlag()) guarded([&] { n_.toolBox.MakeMSG(text, false, false, true, false); });
}

void MCSceneOrganizer::setFocusToBackground() {
  // The empty value list names no scene, unlike the same command in SzenenUmschalten, which passes
  // the pool's index.
  guarded([&] { n_.skin.UniversalBefehl("UB_SetFocus", {}); });
}

// ---------------------------------------------------------------- scenes by name

int32_t MCSceneOrganizer::GetScenes() {
  // Starts at 0 so that a failed query leaves no scenes to register.
  int32_t count = 0;
  guarded([&] { count = n_.skin.GetSceneNumber(); });
  if (count <= 0) trace("GetSceneNumber: " + std::to_string(count));
  // The skin counts its scenes from 1, which leaves 0 free to mean no scene in lookups and slots.
  for (int32_t i = 1; i <= count; ++i) {
    std::string name;
    guarded([&] { name = n_.skin.GetSceneName(i); });
    // The first scene of a name wins.
    szenenCol.add(name, std::to_string(i));
    // emplace leaves an existing entry as it is, so calling GetScenes again does not turn a loaded
    // scene back into an unloaded one.
    sceneLoaded_.emplace(i, false);
  }
  // The base scene is expected at index 1. A skin that has it elsewhere, or not at all, is only
  // reported in the trace, and the count is still returned.
  const std::string* main = szenenCol.find(baseScene());
  if (!main || *main != "1") trace("Main Scene Number One");
  return count;
}

int32_t MCSceneOrganizer::GetSceneIndex(const std::string& name) {
  const std::string* item = szenenCol.find(name);
  // An unknown name and a stored text that is no number both give 0; a stored "3" gives 3. Callers
  // have to test for 0 before passing the result to the engine.
  if (!item) return 0;
  const auto number = plat::text::parseNumber(*item);
  return number ? plat::text::toInt32(*number) : 0;
}

SceneWindow* MCSceneOrganizer::GetSceneWindow(const std::string& name) {
  // Tested first so that an unknown name does not reach the engine as index 0.
  if (!szenenCol.contains(name)) return nullptr;
  SceneWindow* window = nullptr;
  guarded([&] { window = n_.skin.GetSceneWindow(GetSceneIndex(name)); });
  return window;
}

std::optional<bool> MCSceneOrganizer::sceneLoaded(int32_t index) const {
  const auto it = sceneLoaded_.find(index);
  if (it == sceneLoaded_.end()) return std::nullopt;
  return it->second;
}

// ---------------------------------------------------------------- loading

int32_t MCSceneOrganizer::tracedStep(const char* what, int32_t index, const std::function<int32_t()>& step) {
  trace(std::string("b") + what + ": " + std::to_string(index));
  // A step that yields no result counts as 0.
  int32_t result = 0;
  guarded([&] { result = step(); });
  trace(std::string("a") + what + ": " + std::to_string(index));
  return result;
}

int32_t MCSceneOrganizer::LoadSceneSources(int32_t index) {
  return tracedStep("LoadSources", index, [&] { return n_.skin.LoadSources(index); });
}

int32_t MCSceneOrganizer::PaintSzene(int32_t index) {
  return tracedStep("PaintSzene", index, [&] { return n_.skin.PaintScene(index); });
}

int32_t MCSceneOrganizer::LoadScene(const std::string& name) {
  const int32_t index = GetSceneIndex(name);
  // Index 0 would load the pictures of every scene: an unknown name loads nothing.
  if (index == 0) return 0;
  // Pictures are loaded on each call, even for a scene already marked. The mark makes a later
  // SzeneLaden return at once, so that call neither paints the scene nor runs its owner's second
  // initialisation.
  LoadSceneSources(index);
  sceneLoaded_[index] = true;
  return index;
}

void MCSceneOrganizer::SzeneLaden(int32_t index, bool init) {
  const auto entry = sceneLoaded_.find(index);
  // Unknown and already loaded scenes end here, which lets SceneSwitch call this for every filled
  // slot on each switch.
  if (entry == sceneLoaded_.end() || entry->second) return;
  LoadSceneSources(index);
  PaintSzene(index);
  // The video export's first load brings its advanced page with it.
  const int32_t videoExport = indexShowing(SceneShows::VideoExport);
  // An overlay the skin does not define has index 0, so 0 is ruled out before the comparison.
  if (videoExport != 0 && videoExport == index) {
    const int32_t advanced = indexShowing(SceneShows::VideoExportAdvanced);
    if (advanced != 0) {
      LoadSceneSources(advanced);
      PaintSzene(advanced);
      // Marking the advanced page as well keeps its own first showing from loading and painting it
      // a second time.
      sceneLoaded_[advanced] = true;
    }
  } else {
    // The video export takes the other branch, so its first load runs no owner's second
    // initialisation from here.
    runOwnersSecondInit(index, init);
  }
  // Set last: code that runs during the second initialisation still finds sceneLoaded(index)
  // false.
  sceneLoaded_[index] = true;
}

// The feature whose row names this scene as the one whose first load initialises it.
void MCSceneOrganizer::runOwnersSecondInit(int32_t index, bool init) {
  for (const FeatureRegistry::Entry& owner : n_.controllers.entries()) {
    if (owner.row == nullptr || owner.row->initScene.empty()) continue;
    // A scene the skin does not define matches no index: its lookup must
    // not run another owner's initialisation.
    const int32_t ownerIndex = GetSceneIndex(std::string(owner.row->initScene));
    if (ownerIndex == 0 || ownerIndex != index) continue;
    // A row with initOnlyWhenAsked is initialised only when init is true; other rows are
    // initialised with either value.
    if (owner.controller != nullptr && (init || !owner.row->initOnlyWhenAsked))
      guarded([&] { n_.controllers.secondInit(*owner.controller); });
    // The first matching row ends the search even when it was not initialised, so at most one
    // owner runs per scene.
    break;
  }
}

// ---------------------------------------------------------------- showing

int32_t MCSceneOrganizer::SceneSwitch(int32_t parentindex, const SceneChildren& children, bool messageFlag) {
  guarded([&] { n_.router.RefreshKeys(); });
  // There are two forms. The full form replaces the whole composition; the dialog form changes
  // only the dialog slot and the modal flags and leaves the scenes below as they are. The -1 is
  // never stored as a parent.
  const bool dialogForm = parentindex == -1;
  if (!dialogForm) {
    // All ten child slots are overwritten, so an overlay missing from children disappears. A
    // caller that wants to keep the overlays starts from composition_.children(), as
    // DestroyImpressum does.
    for (std::size_t i = 0; i < children.size(); ++i) composition_.slot[i] = children[i];
    composition_.slot[Slot::PARENT] = parentindex;
  } else if (messageFlag) {
    // The modal flag, messageInUse and the dialog slot change together here and in the branch
    // below; KeyUpEvent relies on the flag to hold releases back.
    n_.app.DialogModalFlag() = true;
    guarded([&] { n_.skin.Scene_ResetScenePos(indexShowing(SceneShows::Dialog)); });
    n_.controllers.view<MessageController>().messageInUse = true;
    composition_.slot[Slot::DIALOG] = indexShowing(SceneShows::Dialog);
  } else {
    n_.app.DialogModalFlag() = false;
    n_.controllers.view<MessageController>().messageInUse = false;
    composition_.slot[Slot::DIALOG] = 0;
  }
  // Every scene in the composition is loaded and painted before SetScene shows it, the parent
  // first. Scenes loaded earlier cost only a lookup.
  if (composition_.slot[Slot::PARENT] != 0) SzeneLaden(composition_.slot[Slot::PARENT], true);
  for (int i = 0; i < 10; ++i)
    if (composition_.slot[static_cast<std::size_t>(i)] != 0)
      SzeneLaden(composition_.slot[static_cast<std::size_t>(i)], true);
  guarded([&] { n_.skin.SetScene(composition_.slot[Slot::PARENT], composition_.children()); });
  setFocusToBackground();
  if (dialogForm && !messageFlag) guarded([&] { n_.skin.UniversalBefehl("UB_UpdateWindow", {}); });
  // Goes by actualScene and not by the composition, so actualScene has to name the scene shown by
  // the time this runs.
  engineViewsForCurrentScene();
  if (poolInUse) guarded([&] { n_.proxy.R_SendProxyCommand("UpdateSampleWindow", 0); });
  return 0;
}

void MCSceneOrganizer::engineViewsForCurrentScene() {
  const ArrangerView view = sceneRow(actualScene).arranger;
  if (view == ArrangerView::None) return;
  // Sends the timer's redraw commands at once instead of waiting for the next tick, and refreshes
  // the matrix displays of an OwnTrack view, which the timer does not.
  guarded([&] {
    if (view == ArrangerView::Animator) n_.proxy.R_SendProxyCommand("Update3D", 0);
    n_.proxy.R_SendProxyCommand("UpdateArranger", 0);
    if (view == ArrangerView::OwnTrack) n_.router.RefreshMatrixDisplays();
  });
}

// ---------------------------------------------------------------- the switch

int32_t MCSceneOrganizer::SzenenUmschalten(const std::string& name) {
  n_.app.DialogModalFlag() = false;         // 1
  trace("SzenenUmschalten: START");         // 2
  guarded([&] { n_.toolBox.ZeigeUhr(); });  // 3
  // Runs before the composer because OrganizePlay reads actualScene as the scene being left.
  guarded([&] { OrganizePlay(name); });     // 4
  RecordingStudioController& studio = n_.controllers.view<RecordingStudioController>();
  if (studio.afterPlayBack) studio.afterPlayBack = false;   // 5
  // Taken from the scene being left and kept in a local, since restoreRecordingInput needs the
  // answer after the composer has run.
  const bool inputStopped = sceneRow(actualScene).listens;  // 6
  if (inputStopped)
    guarded([&] {
      n_.proxy.R_SetPlaybackType(1);
      plat::toollib::AStopInput();
    });
  // Switching from a listening scene to a listening scene makes both flags true: the input is
  // stopped, then started again with the application's playback type.
  const bool inputStarted = sceneRow(name).listens;  // 7
  if (inputStarted)
    guarded([&] {
      n_.proxy.R_SetPlaybackType(n_.app.PlaybackType());
      plat::toollib::AStartInput();
    });
  // Buttons are brought back before the composer runs and hidden after it. The four helpers test
  // the name asked for, not actualScene.
  showPoolButtonAgain(name);            // 8
  showTransportAgain(name);             // 9
  guarded([&] { runComposer(name); });  // 10
  // Has to follow the composer, because it asks whether the scene that is current now still
  // listens.
  restoreRecordingInput(inputStopped, inputStarted);
  hidePoolButton(name);                               // 11
  hideTransport(name);                                // 12
  // Takes actualScene and not name: after an overlay the display still belongs to the scene
  // beneath.
  guarded([&] { UpdateSceneDisplay(actualScene); });  // 13
  if (poolInUse)                                      // 14
    guarded([&] { n_.skin.UniversalBefehl("UB_SetFocus", {skin::Variant(indexShowing(SceneShows::Pool))}); });
  // Counterpart of ZeigeUhr in step 3; a return placed between the two would leave this call out.
  guarded([&] { n_.toolBox.ZeigeZeiger(); });  // 15
  setFocusToBackground();                      // 16
  trace("SzenenUmschalten: FERTIG");           // 17
  return 0;
}

// An overlay (the pool, the about page, the video export, a name without a
// composer) leaves the recording studio the current scene: its input, which
// the switch stopped, is started again instead of staying off.
void MCSceneOrganizer::restoreRecordingInput(bool stoppedByThisSwitch, bool startedByThisSwitch) {
  // Nothing is restarted when this switch stopped nothing, when step 7 has already started the
  // input, or when the current scene no longer listens, as after a real move to another scene.
  if (!stoppedByThisSwitch || startedByThisSwitch || !sceneRow(actualScene).listens) return;
  guarded([&] {
    n_.proxy.R_SetPlaybackType(n_.app.PlaybackType());
    plat::toollib::AStartInput();
  });
}

SceneOfFeature MCSceneOrganizer::sceneRow(const std::string& name) const { return sceneOf(n_.controllers, name); }

std::string MCSceneOrganizer::sceneShowing(SceneShows kind) const {
  return std::string(n_.controllers.sceneShowing(kind));
}

std::string MCSceneOrganizer::baseScene() const { return std::string(n_.controllers.baseScene()); }

void MCSceneOrganizer::showPoolButtonAgain(const std::string& name) {
  const SceneOfFeature scene = sceneRow(name);
  // poolButtonHidden_ records what hidePoolButton did, so the button is touched only when it is
  // hidden. A scene with keepsPoolButton leaves it in whichever state it is.
  if (scene.closesPool || scene.keepsPoolButton || !poolButtonHidden_) return;
  guarded([&] { n_.skin.SetElementVisible(n_.controllers.view<ArrangerController>().SAMPLEPOOL_I, true); });
  poolButtonHidden_ = false;
}

void MCSceneOrganizer::hidePoolButton(const std::string& name) {
  // Moving from one scene that closes the pool to another changes nothing here, as the button is
  // already hidden.
  if (!sceneRow(name).closesPool || poolButtonHidden_) return;
  guarded([&] { n_.skin.SetElementVisible(n_.controllers.view<ArrangerController>().SAMPLEPOOL_I, false); });
  poolButtonHidden_ = true;
}

namespace {
std::array<int32_t, 7> transportButtons(const ArrangerController& a) {
  // Showing and hiding both take their elements from this one list, so a button added here is
  // covered both ways.
  return {a.START_I, a.END_I, a.LOOP_I, a.PLAY_I, a.REWIND_I, a.STOP_I, a.WIND_I};
}
}  // namespace

void MCSceneOrganizer::showTransportAgain(const std::string& name) {
  const SceneOfFeature scene = sceneRow(name);
  // noPlay doubles as the record that the transport is hidden, so it must change only together
  // with the buttons.
  if (scene.keepsTransport || scene.quiet || !noPlay) return;
  ArrangerController& arranger = n_.controllers.view<ArrangerController>();
  for (int32_t button : transportButtons(arranger)) guarded([&] { n_.skin.SetElementVisible(button, true); });
  // Visibility carries no loop state, so the loop button is set active again from isLooping.
  if (arranger.isLooping) guarded([&] { n_.skin.SetButtonStateSilent(arranger.LOOP_I, "active", true); });
  noPlay = false;
}

void MCSceneOrganizer::hideTransport(const std::string& name) {
  const SceneOfFeature scene = sceneRow(name);
  // From a normal scene to a quiet one the buttons go and noPlay becomes true; a second quiet
  // scene finds noPlay set and stops here.
  if (scene.keepsTransport || !scene.quiet || noPlay) return;
  for (int32_t button : transportButtons(n_.controllers.view<ArrangerController>()))
    guarded([&] { n_.skin.SetElementVisible(button, false); });
  noPlay = true;
}

void MCSceneOrganizer::runComposer(const std::string& name) {
  // With true, a row that switches by page leads to the page its controller shows at the moment.
  const Screen screen = screenOf(name, true);
  // A name without a row composes nothing, and the scene shown stays.
  if (screen.scene == nullptr) return;
  switch (screen.scene->shows) {
    case SceneShows::Screen:
      composeScreen(screen);
      break;
    case SceneShows::Pool:
      TogglePool();
      break;
    case SceneShows::About:
      ToggleImpressum();
      break;
    case SceneShows::VideoExport:
      SwitchToVideoExport();
      break;
    case SceneShows::VideoExportAdvanced:
      SwitchToVideoExportAdvanced();
      break;
    // These kinds have no composer by name. They are listed instead of caught by a default, so a
    // compiler can warn when a new kind is left out.
    case SceneShows::Nothing:
    case SceneShows::Options:
    case SceneShows::Shortcuts:
    case SceneShows::Dialog:
      break;
  }
}

// ---------------------------------------------------------------- closing the about page

int32_t MCSceneOrganizer::DestroyImpressum() {
  guarded([&] { n_.toolBox.ZeigeUhr(); });
  setFocusToBackground();
  const int32_t main = GetSceneIndex(baseScene());
  // The feature and page slots the switch to the scene shown composed; a
  // page shown only while its button is down shows as that switch left it.
  int32_t feature = GetSceneIndex(actualScene);
  int32_t subScene = 0;
  // Takes the row of actualScene itself, without following its page; the page is worked out
  // separately below.
  const Screen screen = screenOf(actualScene, false);
  if (screen.scene != nullptr) {
    const SceneOfFeature& scene = *screen.scene;
    // A scene without a slot of its own leaves the feature slot empty.
    if (!scene.ownSlot) feature = 0;
    // A page shown only while its button is down counts only with mixerInUse set; otherwise the
    // page slot stays 0.
    if (scene.pageSlot && (!scene.pageWhileButtonDown || mixerInUse))
      subScene = GetSceneIndex(shownPage(*screen.owner));
  }
  // Only the about page goes: the pool, options, shortcut help, video
  // export and a message dialog stay shown, so their in-use flags and the
  // dialog's modality still describe the screen.
  SceneChildren children = composition_.children();
  // Only these three slots are rewritten; the others keep the values copied from the composition.
  children[Slot::FEATURE] = feature;
  children[Slot::SUBSCENE] = subScene;
  children[Slot::ABOUT] = 0;
  // Not the dialog form, so messageFlag has no effect and an open dialog's slot goes back in with
  // the children.
  SceneSwitch(main, children, false);
  n_.app.ImpressumShownFlag() = false;
  showHelpLit();
  setFocusToBackground();
  guarded([&] { n_.toolBox.ZeigeZeiger(); });
  return 0;
}

}  // namespace skin::scenes
