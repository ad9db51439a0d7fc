#include "app/AppLinks.h"

#include "app/AppFacade.h"
#include "app/UniMatrix.h"
#include "engine/qb_AudioProxy.h"
#include "features/arranger/qb_Arranger.h"
#include "features/video/qb_3DStudio.h"
#include "foundation/FoundationContext.h"
#include "foundation/KeyReceiver.h"
#include "foundation/WindowServices.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/Text.h"
#include "ui/qb_Message.h"

namespace {

qb_Arranger* arranger(UniMatrix& main) { return main.controllerAs<qb_Arranger>(ControllerId::qb_Arranger); }
qb_Message* message(UniMatrix& main) { return main.controllerAs<qb_Message>(ControllerId::qb_Message); }

}  // namespace

// ---------------------------------------------------------------- engine proxy

int32_t ProxyLink::GetElemetLeft(int32_t i) { return appfacade::GetElemetLeft(main_.appMaster(), i); }
int32_t ProxyLink::GetElemetTop(int32_t i) { return appfacade::GetElemetTop(main_.appMaster(), i); }
int32_t ProxyLink::GetElemetWidth(int32_t i) { return appfacade::GetElemetWidth(main_.appMaster(), i); }
int32_t ProxyLink::GetElemetHeight(int32_t i) { return appfacade::GetElemetHeight(main_.appMaster(), i); }

std::string ProxyLink::GetGrafikStr() {
  return main_.appMaster() != nullptr ? main_.appMaster()->GetGrafikStr() : std::string();
}

int32_t ProxyLink::GetSceneWindowHwnd(int32_t sceneIndex) {
  return main_.appMaster() != nullptr && sceneIndex > 0 ? main_.appMaster()->GetSceneWindowHwnd(sceneIndex) : 0;
}

void ProxyLink::UniversalBefehl(std::string_view command) {
  if (main_.appMaster() != nullptr) main_.appMaster()->UniversalBefehl(std::string(command), {});
}

int32_t ProxyLink::GetSceneIndex(std::string_view sceneName) { return main_.organizer().GetSceneIndex(sceneName); }
bool ProxyLink::poolInUse() { return main_.organizer().poolInUse(); }

int32_t ProxyLink::TRACKWINDOW_I() {
  qb_Arranger* a = arranger(main_);
  return a != nullptr ? a->TRACKWINDOW_I : 0;
}
int32_t ProxyLink::DISPLAY_TAKT_I() {
  qb_Arranger* a = arranger(main_);
  return a != nullptr ? a->DISPLAY_TAKT_I : 0;
}
int32_t ProxyLink::SAMPLEPOOL_I() {
  qb_Arranger* a = arranger(main_);
  return a != nullptr ? a->SAMPLEPOOL_I : 0;
}
bool ProxyLink::isPlaying() {
  qb_Arranger* a = arranger(main_);
  return a != nullptr && a->isPlaying;
}

void ProxyLink::ShowPlayTime(int32_t /*mode*/, double bar) { main_.ShowPlayTime(bar); }

void ProxyLink::SetPersistantValue(int32_t group, std::string_view key, std::string_view value) {
  if (MCPersistanceMaster2* p = main_.app().persistenceMaster) p->SetPersistantValue(group, key, value);
}

int32_t ProxyLink::PREVIEWWINDOW_I() {
  auto* studio = main_.controllerAs<qb_3DStudio>(ControllerId::qb_3DStudio);
  return studio != nullptr ? studio->PREVIEWWINDOW_I : 0;
}

int32_t ProxyLink::receiverHwnd() { return static_cast<int32_t>(windowServices().keyReceiver().hWnd()); }

// ---------------------------------------------------------------- foundation

int32_t FoundationLink::UniversalBefehl(std::string_view word) {
  if (main_.appMaster() == nullptr) return 0;
  return plat::text::toInt32(main_.appMaster()->UniversalBefehl(std::string(word), {}).number());
}

std::string FoundationLink::GetKonstante(std::string_view key) {
  return main_.appMaster() != nullptr ? main_.appMaster()->GetKonstante(std::string(key)) : std::string(key);
}

std::string FoundationLink::GetApplicationSpecialValue(std::string_view key) {
  return appfacade::GetApplicationSpecialValue(main_.appMaster(), std::string(key));
}

void FoundationLink::setAnswerTo(int32_t answerTo) {
  if (qb_Message* m = message(main_)) m->answerTo = answerTo;
}

void FoundationLink::ShowMessage(std::string_view title, std::string_view text, std::string_view button1,
                                 std::string_view button2, std::string_view label, std::string_view checkBoxLabel,
                                 bool checkBoxState) {
  if (qb_Message* m = message(main_))
    m->ShowMessage(std::string(title), std::string(text), std::string(button1), std::string(button2),
                   std::string(label), std::string(checkBoxLabel), checkBoxState);
}

MessageBoxAnswer FoundationLink::MsgBox(std::string_view text, MessageBoxButtons buttons, std::string_view title) {
  using plat::msgbox::Answer;
  const Answer a = plat::msgbox::show(
      text, title, buttons == MessageBoxButtons::YesNo ? plat::msgbox::Buttons::YesNo : plat::msgbox::Buttons::Ok);
  switch (a) {
    case Answer::Ok: return MessageBoxAnswer::Ok;
    case Answer::Yes: return MessageBoxAnswer::Yes;
    case Answer::No: return MessageBoxAnswer::No;
    default: return MessageBoxAnswer::None;
  }
}

// ---------------------------------------------------------------- hidden windows

void HiddenWindowLink::R_UpdateDisplayWindows() { AudioProxy().R_UpdateDisplayWindows(); }
void HiddenWindowLink::R_SeekToBar(double bar) { AudioProxy().R_SeekToBar(bar); }
std::string HiddenWindowLink::actualScene() { return main_.organizer().actualScene(); }
int32_t HiddenWindowLink::GetSceneWindowHwnd(int32_t sceneIndex) {
  return main_.appMaster() != nullptr && sceneIndex >= 0 ? main_.appMaster()->GetSceneWindowHwnd(sceneIndex) : 0;
}
int32_t HiddenWindowLink::FullScreenButtonIndex() {
  auto* studio = main_.controllerAs<qb_3DStudio>(ControllerId::qb_3DStudio);
  return studio != nullptr ? studio->FULLSCREEN_I : 0;
}
std::string HiddenWindowLink::MixTitle() { return main_.state().MixTitle; }
std::string HiddenWindowLink::MixAuthor() { return main_.state().MixAuthor; }
int32_t HiddenWindowLink::ViewFirstBar() { return main_.state().ViewFirstBar; }
void HiddenWindowLink::setEscBlockedUntil(uint32_t clockValue) { main_.state().EscBlockedUntil = clockValue; }

// ---------------------------------------------------------------- communication object

void InterimCommunicationObject::MCBefehl(const std::string& befehl, const std::string& befehlvalue,
                                          const std::string& Elementname, int32_t elementindex,
                                          const std::optional<std::string>& scrollValue) {
  // Scroller position reports are the scroller's own business.
  if (plat::text::equalsNoCase(befehlvalue, "WE_ScrollPosCHANGED")) return;
  main_.DispatchCommand(befehl, befehlvalue, Elementname, elementindex, scrollValue.value_or(std::string()));
}

void InterimCommunicationObject::MatrixEvent(const std::string& Elementname, int32_t elementindex,
                                             int32_t matrixElementX, int32_t matrixElementY, int32_t elementStatus,
                                             std::optional<int32_t> shortcuts) {
  const std::string prefix = plat::text::toUpper(Elementname.substr(0, 3));
  ControllerId owner;
  if (prefix == "HG_") {
    owner = ControllerId::qb_HyperGenerator;
  } else if (prefix == "BG_") {
    owner = ControllerId::qb_BassGenerator;
  } else if (prefix == "NG_") {
    owner = ControllerId::qb_NoiseGenerator;
  } else {
    return;
  }
  if (FeatureController* c = main_.controller(owner))
    c->MatrixEvent(Elementname, elementindex, matrixElementX, matrixElementY, elementStatus, shortcuts.value_or(0));
}

void InterimCommunicationObject::KeyDownEvent(int32_t KeyCode, int32_t Shift) {
  main_.OrganizeKeyDown(static_cast<int16_t>(KeyCode), static_cast<int16_t>(Shift));
}

void InterimCommunicationObject::KeyUpEvent(int32_t KeyCode, int32_t Shift) {
  if (main_.state().DialogModalFlag) return;
  main_.OrganizeKeyUp(static_cast<int16_t>(KeyCode), static_cast<int16_t>(Shift));
}

// ---------------------------------------------------------------- registration

void AppLinks::registerAll() {
  AudioProxy().setNeighbours(&proxy);
  Neighbours& n = ::foundation().neighbours;
  n.setSkinEngine(&foundation);
  n.setMessageDialog(&foundation);
  n.setWindowSystem(&foundation);
  windowServices().setCalls(&hiddenWindows);
}

void AppLinks::unregisterAll() {
  AudioProxy().setNeighbours(nullptr);
  Neighbours& n = ::foundation().neighbours;
  n.setSkinEngine(nullptr);
  n.setMessageDialog(nullptr);
  n.setWindowSystem(nullptr);
  windowServices().setCalls(nullptr);
}
