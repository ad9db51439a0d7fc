// The main module's frame: construction, the controllers, the helpers the
// procedures share, and the pieces of the global keyboard that the end of
// the program and the dialog scene need.
#include "app/UniMatrix.h"

#include "app/AppFacade.h"
#include "app/KeyPolling.h"
#include "app/PlayPosition.h"
#include "app/Settings.h"
#include "engine/qb_AudioProxy.h"
#include "engine/qb_Mix.h"
#include "features/arranger/qb_Arranger.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "features/generators/qB_VoiceGenerator.h"
#include "features/generators/qb_BassGenerator.h"
#include "features/generators/qb_HyperGenerator.h"
#include "features/generators/qb_NoiseGenerator.h"
#include "features/groove/qb_DrumMatrix.h"
#include "features/groove/qb_DrumPads.h"
#include "features/mixer/qb_Mixer.h"
#include "features/recording/qb_RecordingStudio.h"
#include "features/samplepool/qb_SamplePool.h"
#include "features/video/qb_3DStudio.h"
#include "features/video/qb_VideoExport.h"
#include "foundation/FoundationContext.h"
#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "platform/gui/Process.h"
#include "platform/text/Text.h"
#include "skin/engine/Guarded.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/scenes/AppMasterFacade.h"
#include "skin/scenes/MCCommunicationObject.h"
#include "skin/scenes/MCSceneOrganizer.h"
#include "ui/qb_Impressum.h"
#include "ui/qb_Message.h"
#include "ui/qb_Options.h"
#include "ui/qb_ShortCuts.h"

using skin::engine::guarded;

namespace {

std::unique_ptr<FeatureController> makeProgramController(ControllerId id, AppContext& app) {
  switch (id) {
    case ControllerId::qb_3DStudio: return std::make_unique<qb_3DStudio>(app);
    case ControllerId::qb_Arranger: return std::make_unique<qb_Arranger>(app);
    case ControllerId::qb_BassGenerator: return std::make_unique<qb_BassGenerator>(app);
    case ControllerId::qb_DrumMatrix: return std::make_unique<qb_DrumMatrix>(app);
    case ControllerId::qb_DrumPads: return std::make_unique<qb_DrumPads>(app);
    case ControllerId::qb_HyperGenerator: return std::make_unique<qb_HyperGenerator>(app);
    case ControllerId::qb_Impressum: return std::make_unique<qb_Impressum>(app);
    case ControllerId::qb_Mixer: return std::make_unique<qb_Mixer>(app);
    case ControllerId::qb_RecordingStudio: return std::make_unique<qb_RecordingStudio>(app);
    case ControllerId::qb_SampleEditor: return std::make_unique<qb_SampleEditor>(app);
    case ControllerId::qb_SamplePool: return std::make_unique<qb_SamplePool>(app);
    case ControllerId::qb_VideoExport: return std::make_unique<qb_VideoExport>(app);
    case ControllerId::qB_VoiceGenerator: return std::make_unique<qB_VoiceGenerator>(app);
    case ControllerId::qb_Message: return std::make_unique<qb_Message>(app);
    case ControllerId::qb_NoiseGenerator: return std::make_unique<qb_NoiseGenerator>(app);
    case ControllerId::qb_ShortCuts: return std::make_unique<qb_ShortCuts>(app);
    case ControllerId::qb_Options: return std::make_unique<qb_Options>(app);
    case ControllerId::UniMatrix: break;
  }
  return nullptr;
}

constexpr int16_t kVkReturn = 13;
constexpr int16_t kVkEscape = 27;
constexpr int16_t kVkSpace = 32;
constexpr int16_t kVkF4 = 115;

// Answer codes whose Enter and Space press the first button.
bool enterAnswers(int32_t answerTo) {
  return answerTo >= 1 && answerTo <= 24 && answerTo != 10 && answerTo != 12 && answerTo != 14 && answerTo != 18;
}

bool escPressesSecondButton(int32_t answerTo) {
  for (int32_t code : {9, 10, 11, 15, 20, 21})
    if (answerTo == code) return true;
  return false;
}

// The scenes' view of a controller whose class does not publish it: the
// protocol calls reach the controller, the published state keeps its defaults.
template <class View>
class ForwardingView : public View {
 public:
  explicit ForwardingView(FeatureController& target) : target_(target) {}
  void SecondInit() override { target_.SecondInit(); }
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override {
    return target_.TakeCommand(befehl, befehlValue, elementName, elementIndex, scrollValue);
  }
  int32_t MatrixEvent(const std::string& elementName, int32_t elementIndex, int32_t x, int32_t y, int32_t cellState,
                      int32_t shortcutState) override {
    return target_.MatrixEvent(elementName, elementIndex, x, y, cellState, shortcutState);
  }
  void TakeValues(int32_t elementIndex) override { target_.TakeValues(elementIndex); }
  void OrganizeTT(double x, double y) override { target_.OrganizeTT(x, y); }

 private:
  FeatureController& target_;
};

}  // namespace

UniMatrix::UniMatrix() : UniMatrix(Hooks{}) {}

UniMatrix::UniMatrix(Hooks hooks) : hooks_(std::move(hooks)), links_(*this) {
  if (!hooks_.endProcess) hooks_.endProcess = [](int32_t code) { plat::gui::exitProcess(code); };
  if (!hooks_.makeController) hooks_.makeController = makeProgramController;
  app_.services = &services_;
  app_.setMain(this);
  app_.setOrganizer(&links_.organizer);
  wireLoopHandlers();
}

// The main loop's handlers that the application core holds itself: the play
// position and the mix settings.
void UniMatrix::wireLoopHandlers() {
  playPosition_ = std::make_unique<PlayPosition>(app_, services_.proxy, services_.foundation);
  settings_ = std::make_unique<AppSettings>(app_, services_.proxy, services_.mix, services_.foundation);
  PlayPosition& p = *playPosition_;
  handlers.ShowPlayPosition = [&p] { p.ShowPlayPosition(); };
  handlers.MixPersistenzenUebernehmen = [this] { settings_->MixPersistenzenUebernehmen(); };
  handlers.FollowNewBar = [&p] { p.FollowNewBar(); };
  handlers.FollowNewTrack = [&p] { p.FollowNewTrack(); };
  handlers.ShowBarBeatReadout = [&p] { p.ShowBarBeatReadout(); };
  handlers.OrganizeWindButtons = [&p](int32_t wind, int32_t rewind) { p.OrganizeWindButtons(wind, rewind); };
  handlers.SeekForward = [&p] { p.SeekForward(); };
  handlers.SeekForwardFast = [&p] { p.SeekForwardFast(); };
  handlers.SeekBackward = [&p] { p.SeekBackward(); };
  handlers.SeekBackwardFast = [&p] { p.SeekBackwardFast(); };
}

void UniMatrix::ShowPlayTime(double bar) { playPosition_->ShowPlayTime(bar); }
void UniMatrix::SeekForwardFast() { playPosition_->SeekForwardFast(); }
void UniMatrix::SeekBackwardFast() { playPosition_->SeekBackwardFast(); }
void UniMatrix::AfterSeek() { playPosition_->AfterSeek(); }
void UniMatrix::MixPersistenzenSchreiben() { settings_->MixPersistenzenSchreiben(); }
void UniMatrix::MixPersistenzenAnwenden() { settings_->MixPersistenzenAnwenden(); }
void UniMatrix::GlobalPersistenzenUebernehmen() { settings_->GlobalPersistenzenUebernehmen(); }
void UniMatrix::GlobalPersistenzenSchreiben() { settings_->GlobalPersistenzenSchreiben(); }

UniMatrix::~UniMatrix() {
  links_.unregisterAll(services_);
  if (master_) {
    if (com_ && master_->ComObject == com_.get()) master_->SetComObject(nullptr);
    guarded([&] { master_->UnloadAll(); });
  }
  if (taskIcon_ != 0 && plat::gui::running()) plat::gui::ws().destroyWindow(taskIcon_);
}

FeatureController* UniMatrix::controller(ControllerId id) {
  if (id == ControllerId::UniMatrix) return this;
  const auto slot = static_cast<std::size_t>(id);
  return slot < controllers_.size() ? controllers_[slot].get() : nullptr;
}

void UniMatrix::setOrganizer(SceneOrganizerCalls* organizer) {
  app_.setOrganizer(organizer != nullptr ? organizer : &links_.organizer);
}

// The scene organizer and the communication object, over the skin engine
// just started, the controllers' scene views and the application state.
void UniMatrix::makeScenes() {
  sceneFacade_ = std::make_unique<skin::scenes::AppMasterFacade>(*master_);
  sceneNeighbours_ = std::make_unique<skin::scenes::SceneNeighbours>(skin::scenes::SceneNeighbours{
      *sceneFacade_, sceneControllers_, links_.sceneState, *this, services_.proxy, services_.foundation.toolBox});
  sceneOrganizer_ = std::make_unique<skin::scenes::MCSceneOrganizer>(*sceneNeighbours_);
  com_ = std::make_unique<skin::scenes::MCCommunicationObject>(*sceneNeighbours_, *sceneOrganizer_);
  links_.organizer.organizer = sceneOrganizer_.get();
}

// Hands each controller to the scenes layer under the view it publishes. A
// controller whose class publishes no such view still gets the scenes' calls
// of the protocol, through a stand-in view that forwards them.
void UniMatrix::linkSceneControllers() {
  namespace sc = skin::scenes;
  auto view = [this]<class View>(sc::ControllerSlot<View>& slot, ControllerId id) {
    FeatureController* c = controller(id);
    if (auto* published = dynamic_cast<View*>(c)) {
      slot.set(published);
    } else if (c != nullptr) {
      auto forwarding = std::make_unique<ForwardingView<View>>(*c);
      slot.set(forwarding.get());
      forwardingViews_.push_back(std::move(forwarding));
    }
  };
  sc::FeatureControllers& c = sceneControllers_;
  view(c.arranger, ControllerId::qb_Arranger);
  view(c.mixer, ControllerId::qb_Mixer);
  view(c.sampleEditor, ControllerId::qb_SampleEditor);
  view(c.recordingStudio, ControllerId::qb_RecordingStudio);
  view(c.voiceGenerator, ControllerId::qB_VoiceGenerator);
  view(c.hyperGenerator, ControllerId::qb_HyperGenerator);
  view(c.bassGenerator, ControllerId::qb_BassGenerator);
  view(c.noiseGenerator, ControllerId::qb_NoiseGenerator);
  view(c.drumPads, ControllerId::qb_DrumPads);
  view(c.drumMatrix, ControllerId::qb_DrumMatrix);
  view(c.studio3D, ControllerId::qb_3DStudio);
  view(c.videoExport, ControllerId::qb_VideoExport);
  view(c.samplePool, ControllerId::qb_SamplePool);
  view(c.shortCuts, ControllerId::qb_ShortCuts);
  view(c.impressum, ControllerId::qb_Impressum);
  view(c.message, ControllerId::qb_Message);
}

void UniMatrix::endProcess(int32_t code) {
  ended_ = true;
  exitCode_ = code;
  hooks_.endProcess(code);
}

// ---------------------------------------------------------------- helpers

void UniMatrix::universal(const std::string& word) { universal(word, {}); }

void UniMatrix::universal(const std::string& word, const skin::VariantList& values) {
  if (master_) guarded([&] { master_->UniversalBefehl(word, values); });
}

void UniMatrix::trace(const std::string& text) {
  if (services_.foundation.trace.TraceOn) guarded([&] { services_.foundation.toolBox.MakeMSG(text, true, true, true, false); });
}

bool UniMatrix::sceneShown(const std::string& sceneName) {
  return plat::text::equalsNoCase(organizer().actualScene(), sceneName);
}

FeatureController* UniMatrix::present(ControllerId id, bool flag) { return flag ? controller(id) : nullptr; }

// ---------------------------------------------------------------- keys

bool UniMatrix::IsKeyDown(std::string_view keyName) { return KeyPolling::IsKeyDown(keyName); }

void UniMatrix::RefreshKeys() { KeyPolling::RefreshKeys(); }

void UniMatrix::OrganizeKeyDown(int16_t keyCode, int16_t shift) {
  qb_Message* message = controllerAs<qb_Message>(ControllerId::qb_Message);
  const bool messageInUse = message != nullptr && message->messageInUse;
  if (state().DialogModalFlag) {
    if (!messageInUse) return;
    if (keyCode != kVkReturn && keyCode != kVkEscape && keyCode != kVkSpace) return;
  }
  if (shift == 0) {
    if (keyCode == kVkReturn) {
      guarded([&] { dialogEnter(); });
    } else if (keyCode == kVkEscape) {
      guarded([&] { dialogEscape(); });
    } else if (keyCode == kVkSpace) {
      guarded([&] { dialogSpace(); });
    }
  } else if (shift == 4 && keyCode == kVkF4) {
    guarded([&] { AskEndProgram(); });
  }
}

void UniMatrix::OrganizeKeyUp(int16_t /*keyCode*/, int16_t /*shift*/) {}

void UniMatrix::dialogEnter() {
  qb_Message* message = controllerAs<qb_Message>(ControllerId::qb_Message);
  if (message == nullptr || !message->messageInUse || message->escMessage) return;
  if (enterAnswers(message->answerTo)) {
    appfacade::PushButton(master_.get(), message->BUTTON1_I);
  } else {
    closeDialog(false);
  }
}

void UniMatrix::dialogEscape() {
  // 0 is no block at all; a set deadline is compared across the clock's wrap.
  const uint32_t blockedUntil = state().EscBlockedUntil;
  if (blockedUntil != 0 && !plat::clock::reached(plat::clock::now(), blockedUntil)) return;
  if (state().AboutPageShown) {
    organizer().SzenenUmschalten(state().SceneImpressum);
    return;
  }
  qb_Message* message = controllerAs<qb_Message>(ControllerId::qb_Message);
  if (message == nullptr || !message->messageInUse) {
    AskEndProgram();
    return;
  }
  if (message->escMessage) {
    message->escMessage = false;
    state().EscBlockedUntil = plat::clock::now() + 2000;
    closeDialog(true);
    return;
  }
  if (escPressesSecondButton(message->answerTo)) {
    appfacade::PushButton(master_.get(), message->BUTTON2_I);
  } else {
    closeDialog(false);
  }
}

void UniMatrix::dialogSpace() {
  qb_Message* message = controllerAs<qb_Message>(ControllerId::qb_Message);
  if (message == nullptr || !message->messageInUse) return;  // the arranger's play toggle comes with the keyboard
  if (message->escMessage) return;
  if (enterAnswers(message->answerTo)) {
    appfacade::PushButton(master_.get(), message->BUTTON1_I);
  } else {
    closeDialog(false);
  }
}

// Takes the dialog scene down without an answer; an Esc note shows the
// normal pointer instead of the last two steps.
void UniMatrix::closeDialog(bool showPointer) {
  guarded([&] { organizer().SceneSwitch(-1, {}, false); });
  guarded([&] {
    if (master_) master_->Scene_ResetSceneModal();
  });
  guarded([&] { universal("UB_UpdateWindow"); });
  if (showPointer) {
    guarded([&] { services_.foundation.toolBox.ZeigeZeiger(); });
    return;
  }
  if (qb_Message* message = controllerAs<qb_Message>(ControllerId::qb_Message)) message->isEditing = false;
}
