// The main module's frame: construction, the controllers, the helpers the
// procedures share, and the dialog scene's keys.
#include "app/UniMatrix.h"

#include <cstdlib>

#include "app/DollarList.h"

#include "app/EngineViewEvents.h"
#include "app/EffectLeds.h"
#include "app/GeneratorMatrices.h"
#include "app/KeyPolling.h"
#include "app/OutsideDrops.h"
#include "app/PlayPosition.h"
#include "app/Settings.h"
#include "engine/qb_AudioProxy.h"
#include "engine/qb_Mix.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/files/Changes.h"
#include "platform/gui/Gui.h"
#include "platform/gui/Process.h"
#include "platform/gui/StepWatch.h"
#include "platform/text/Text.h"
#include "skin/engine/MCAppMaster2.h"
#include "control/ArrangerController.h"
#include "control/KeptWork.h"
#include "control/ShownValues.h"
#include "skin/scenes/FeatureViews.h"
#include "skin/scenes/MCCommunicationObject.h"
#include "skin/scenes/MCSceneOrganizer.h"
#include "ui/qB_VideoPlayer.h"
#include "ui/qB_Archiv.h"
#include "ui/qb_DragDrop.h"

UniMatrix::UniMatrix() : UniMatrix(Hooks{}) {}

UniMatrix::UniMatrix(Hooks hooks) : hooks_(std::move(hooks)), links_(*this) {
  if (!hooks_.endProcess) hooks_.endProcess = [](int32_t code) { plat::gui::exitProcess(code); };
  if (!hooks_.makeController)
    hooks_.makeController = [](const FeatureRow& row, AppContext& app) { return row.make(app); };
  app_.services = &services_;
  app_.setMain(this);
  app_.setOrganizer(&links_.organizer);
  makeLoopParts();
}

// The parts of the main module the main loop calls: the play position, the
// mix settings, the engine's clicks in its views, the effect LEDs, the
// generators' matrices, and drag and drop.
void UniMatrix::makeLoopParts() {
  playPosition_ = std::make_unique<PlayPosition>(app_, services_.proxy, services_.foundation);
  settings_ = std::make_unique<AppSettings>(app_, services_.proxy, services_.mix, services_.foundation);
  viewEvents_ =
      std::make_unique<EngineViewEvents>(app_, services_.proxy, services_.foundation, [this] { return master_.get(); });
  effectLeds_ = std::make_unique<EffectLeds>(app_, services_.foundation.toolBox);
  matrices_ = std::make_unique<GeneratorMatrices>(app_, services_.proxy);
  promises_ = std::make_unique<ProgramPromises>(app_, services_);
  promises_->songDigestBy([this] { return settings_->songDigest(); });
  wireDragAndDrop();
}

void UniMatrix::watchPromises(bool on) {
  guarded([&] {
    promises_->watchPasses(on);
    const bool stepsLooked = on && (hooks_.stepChecked || std::getenv("QUELBO_STEP_LOG") != nullptr);
    promises_->watchWork(stepsLooked);
    plat::files::recordChanges(stepsLooked);
    plat::gui::keepReached(on && std::getenv("QUELBO_STEP_LOG") != nullptr);
    if (!on) {
      plat::gui::setPassObserver({});
      plat::gui::setStepsObserver({});
      return;
    }
    plat::gui::setPassObserver([this] { promises_->passStarts(); });
    if (!stepsLooked) return;
    plat::gui::setStepsObserver([this](int first, int last) {
      // Inside a modal loop or a work that passes the loop itself, the step
      // is looked at once the pass around it is over.
      if (plat::gui::passDepth() > 1) return false;
      promises_->stepsDone(first, last, hooks_.stepChecked);
      return true;
    });
  });
}

void UniMatrix::SetMixerEffectLeds(int32_t elementIndex, const std::string& key) {
  if (effectLeds_) effectLeds_->SetMixerEffectLeds(elementIndex, key);
}
void UniMatrix::SetFxEffectLeds(int32_t elementIndex, const std::string& key) {
  if (effectLeds_) effectLeds_->SetFxEffectLeds(elementIndex, key);
}
void UniMatrix::SetFxLedList(const std::string& list) { readDollarList(list, state().FxLedSet); }

void UniMatrix::ShowPlayTime(double bar) { playPosition_->ShowPlayTime(bar); }
void UniMatrix::SeekForwardFast() { playPosition_->SeekForwardFast(); }
void UniMatrix::SeekBackwardFast() { playPosition_->SeekBackwardFast(); }

void UniMatrix::AfterSeek() { playPosition_->AfterSeek(); }
void UniMatrix::everyFeature(void (FeatureController::*step)()) {
  for (const FeatureRegistry::Entry& e : features().entries())
    if (e.controller != nullptr) guarded([&] { (e.controller->*step)(); });
}

void UniMatrix::RefreshMatrixDisplays() { matrices_->RefreshMatrixDisplays(); }
void UniMatrix::StopGenerators() { matrices_->StopGenerators(); }
void UniMatrix::MixPersistenzenSchreiben() { settings_->MixPersistenzenSchreiben(); }
void UniMatrix::MixPersistenzenAnwenden() { settings_->MixPersistenzenAnwenden(); }
void UniMatrix::GlobalPersistenzenUebernehmen() { settings_->GlobalPersistenzenUebernehmen(); }
void UniMatrix::GlobalPersistenzenSchreiben() { settings_->GlobalPersistenzenSchreiben(); }

UniMatrix::~UniMatrix() {
  watchPromises(false);
  shownvalues::forget(app_);
  keptwork::forget(app_);
  links_.unregisterAll(services_);
  if (master_) {
    if (com_ && master_->ComObject == com_.get()) master_->SetComObject(nullptr);
    guarded([&] { master_->UnloadAll(); });
  }
  if (taskIcon_ != 0 && plat::gui::running()) plat::gui::ws().destroyWindow(taskIcon_);
}

void UniMatrix::setOrganizer(SceneOrganizerCalls* organizer) {
  app_.setOrganizer(organizer != nullptr ? organizer : &links_.organizer);
}

// The scene organizer and the communication object, over the skin engine
// just started, the feature registry and the application state.
void UniMatrix::makeScenes() {
  sceneNeighbours_ = std::make_unique<skin::scenes::SceneNeighbours>(
      skin::scenes::SceneNeighbours{*master_, app_.features, links_.sceneState, *this, services_.proxy,
                                    services_.foundation.toolBox, &services_.poolPlayer});
  sceneOrganizer_ = std::make_unique<skin::scenes::MCSceneOrganizer>(*sceneNeighbours_);
  com_ = std::make_unique<skin::scenes::MCCommunicationObject>(*sceneNeighbours_, *sceneOrganizer_);
  links_.organizer.organizer = sceneOrganizer_.get();
}

void UniMatrix::endProcess(int32_t code) {
  ended_ = true;
  exitCode_ = code;
  hooks_.endProcess(code);
}

// ---------------------------------------------------------------- helpers

void UniMatrix::universal(const std::string& word) { universal(word, {}); }

void UniMatrix::universal(const std::string& word, const skin::VariantList& values) {
  guarded([&] { skinEngine().UniversalBefehl(word, values); });
}

void UniMatrix::trace(const std::string& text) {
  if (services_.foundation.trace.TraceOn)
    guarded([&] { services_.foundation.toolBox.MakeMSG(text, true, true, true, false); });
}

bool UniMatrix::sceneShown(const std::string& sceneName) {
  return plat::text::equalsNoCase(organizer().actualScene(), sceneName);
}

// ---------------------------------------------------------------- keys

bool UniMatrix::IsKeyDown(std::string_view keyName) { return KeyPolling::IsKeyDown(keyName); }

void UniMatrix::RefreshKeys() { KeyPolling::RefreshKeys(); }

void UniMatrix::SetDragMode(int32_t mode) {
  if (dragDrop_) dragDrop_->sampleMode = mode;
}

void UniMatrix::StartPaneDrag() {
  if (!dragDrop_ || dragDrop_->isDrag) return;
  const ScreenPoint c = readCursor();
  dragDrop_->mDownX = c.x;
  dragDrop_->mDownY = c.y;
  openDragWindow();
  guarded([&] { dragDrop_->MoveDD(c.x, c.y); });
}

qB_Archiv* UniMatrix::archivePane() {
  if (!archivePane_) archivePane_ = makeArchivePane();
  return archivePane_.get();
}

void UniMatrix::dialogEnter() {
  auto* message = features().published<skin::scenes::MessageController>();
  if (message == nullptr || !message->messageInUse || message->escMessage) return;
  pressDialogButton(*message, message->question().enter);
}

void UniMatrix::dialogEscape() {
  // 0 is no block at all; a set deadline is compared across the clock's wrap.
  const uint32_t blockedUntil = state().EscBlockedUntil;
  if (blockedUntil != 0 && !plat::clock::reached(plat::clock::now(), blockedUntil)) return;
  if (state().AboutPageShown) {
    organizer().SzenenUmschalten(state().SceneImpressum);
    return;
  }
  auto* message = features().published<skin::scenes::MessageController>();
  if (message == nullptr || !message->messageInUse) {
    // The shortcut help lies over the screen like a dialog: Esc closes it.
    if (organizer().shortsInUse())
      organizer().ShowShorts();
    else
      AskEndProgram();
    return;
  }
  if (message->escMessage) {
    message->escMessage = false;
    state().EscBlockedUntil = plat::clock::now() + 2000;
    closeDialog(true);
    return;
  }
  cancelDialog(*message);
}

void UniMatrix::cancelDialog(skin::scenes::MessageController& message) {
  pressDialogButton(message, message.question().esc);
}

// The dialog shows the button pushed, closes and tells the answer; with no
// button to press it closes unanswered.
void UniMatrix::pressDialogButton(skin::scenes::MessageController& message, int32_t button) {
  if (button >= 1 && button <= 3)
    message.answerPushed(button);
  else
    closeDialog(false);
}

// The dialog answers as cancel; a scene laid over the screen goes by its own
// switch; a screen goes back to the main screen; a part of the current screen
// (the export scenes, a mixer page) goes when the screen is composed again.
void UniMatrix::closeSceneOf(int32_t elementIndex) {
  if (!master_ || elementIndex <= 0 || std::size_t(elementIndex) >= master_->ElementRecords.size()) return;
  const std::string scene = master_->ElementRecords[std::size_t(elementIndex)]->scene;
  const std::string current = organizer().actualScene();
  auto* message = features().published<skin::scenes::MessageController>();
  auto* arranger = features().published<ArrangerController>();
  if (plat::text::equalsNoCase(scene, features().sceneShowing(SceneShows::Dialog))) {
    if (message != nullptr && message->messageInUse) cancelDialog(*message);
  } else if (plat::text::equalsNoCase(scene, features().sceneShowing(SceneShows::Options))) {
    if (auto* options = features().published<skin::scenes::OptionsController>()) options->Close();
  } else if (plat::text::equalsNoCase(scene, features().sceneShowing(SceneShows::Pool)) && arranger != nullptr) {
    arranger->closePool();  // as the pool's own close takes it away
  } else if (plat::text::equalsNoCase(scene, state().SceneImpressum)) {
    organizer().SzenenUmschalten(scene);
  } else if (!plat::text::equalsNoCase(scene, features().baseScene())) {  // the main scene's X asks to end the program
    const bool toMain = plat::text::equalsNoCase(scene, current);
    // Back to the main screen as its own tab goes there: the closed screen's tab goes out with it.
    if (toMain && arranger != nullptr)
      arranger->showSceneOf(arranger->MAIN_I);
    else
      organizer().SzenenUmschalten(toMain ? std::string(features().baseScene()) : current);
  }
}

void UniMatrix::dialogSpace() {
  auto* message = features().published<skin::scenes::MessageController>();
  if (message == nullptr || !message->messageInUse) return;  // the arranger's play toggle comes with the keyboard
  if (message->escMessage) return;
  pressDialogButton(*message, message->question().enter);
}

// Takes the dialog scene down without an answer; an Esc note shows the
// normal pointer instead of the last two steps.
void UniMatrix::closeDialog(bool showPointer) {
  guarded([&] { organizer().SceneSwitch(-1, {}, false); });
  guarded([&] { skinEngine().Scene_ResetSceneModal(); });
  guarded([&] { universal("UB_UpdateWindow"); });
  if (showPointer) {
    guarded([&] { services_.foundation.toolBox.ZeigeZeiger(); });
    return;
  }
  if (auto* message = features().published<skin::scenes::MessageController>()) {
    message->isEditing = false;
    guarded([&] { message->showNextNotice(); });
  }
}
