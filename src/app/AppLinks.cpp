/*
 * Answers the calls that the lower layers make upwards, by forwarding each to the skin engine, the
 * scene organizer, a feature controller, the services or the main module's state. Each link object
 * keeps only a reference to the main module (the organizer link keeps a pointer instead) and looks
 * its target up again on every call, so a feature or store that comes or goes is noticed at the
 * next call. Where a target may be absent, the answer is a neutral default such as 0, false or
 * empty text. Calls arrive only between registerAll and unregisterAll for the proxy, mix,
 * foundation and window links.
 */
#include "app/AppLinks.h"
#include "app/FeatureTable.h"

#include "app/UniMatrix.h"
#include "control/ArrangerController.h"
#include "engine/qb_AudioProxy.h"
#include "engine/qb_WavPlayer.h"
#include "foundation/FoundationContext.h"
#include "foundation/KeyReceiver.h"
#include "foundation/MCPersistanceMaster2.h"
#include "foundation/MessagesShown.h"
#include "foundation/WindowServices.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/Text.h"
#include "skin/scenes/DisplayModes.h"
#include "skin/scenes/FeatureViews.h"
#include "skin/scenes/MCSceneOrganizer.h"

namespace {

// The features as the engine and the foundation reach them: the views they
// publish, or a view's stand-in (answering 0, false and "") where none was made.
ArrangerController* arranger(UniMatrix& main) { return main.features().published<ArrangerController>(); }
// May be null, like the arranger lookup, so callers have to test the result before using it.
skin::scenes::MessageController* message(UniMatrix& main) {
  return main.features().published<skin::scenes::MessageController>();
}
skin::scenes::SamplePoolController& samplePool(UniMatrix& main) {
  return main.features().view<skin::scenes::SamplePoolController>();
}
skin::scenes::Studio3DController& studio3D(UniMatrix& main) {
  return main.features().view<skin::scenes::Studio3DController>();
}
skin::scenes::VideoExportController& videoExport(UniMatrix& main) {
  return main.features().view<skin::scenes::VideoExportController>();
}

}  // namespace

// ---------------------------------------------------------------- engine proxy

int32_t ProxyLink::GetElemetLeft(int32_t i) { return main_.skinEngine().GetElemetLeft(i); }
int32_t ProxyLink::GetElemetTop(int32_t i) { return main_.skinEngine().GetElemetTop(i); }
int32_t ProxyLink::GetElemetWidth(int32_t i) { return main_.skinEngine().GetElemetWidth(i); }
int32_t ProxyLink::GetElemetHeight(int32_t i) { return main_.skinEngine().GetElemetHeight(i); }

std::string ProxyLink::GetGrafikStr() { return main_.skinEngine().GetGrafikStr(); }

// Scene index 0 means no scene here, so the engine is asked only for indexes from 1 up; anything
// else gives handle 0.
int32_t ProxyLink::GetSceneWindowHwnd(int32_t sceneIndex) {
  return sceneIndex > 0 ? main_.skinEngine().GetSceneWindowHwnd(sceneIndex) : 0;
}

// Two paths: the arrangement's bar display is stored first and may stop there, while every other
// element goes straight to the skin engine.
void ProxyLink::SetText(int32_t elementIndex, std::string_view text) {
  // The bar text the engine's seek shows belongs to the main screen's display
  // record, and reaches the display only while it shows the arrangement's bar.
  ArrangerController* a = arranger(main_);
  // The test for an index above 0 matters because a name the skin lacks resolves to -1. Without
  // it, a call with -1 would match an unresolved DISPLAY_TAKT_I and overwrite the stored bar text.
  if (a != nullptr && elementIndex > 0 && elementIndex == a->DISPLAY_TAKT_I) {
    // Stored before the display mode is checked, so the newest bar text is kept even while the
    // display shows something else. It is the same string that SceneStateLink::DisplayBar(1) hands
    // to the scenes layer.
    main_.state().DisplayTexts[1].PosText = std::string(text);
    if (!skin::scenes::showsArrangementBar(
            skin::scenes::displayModeOf(main_.features(), main_.organizer().actualScene())))
      return;
  }
  // Reached by ordinary elements, and by the bar display when the current scene's mode shows the
  // arrangement's bar.
  main_.skinEngine().SetText(elementIndex, std::string(text));
}

void ProxyLink::RefreshElement(int32_t elementIndex) { main_.skinEngine().RefreshElement(elementIndex); }

// The engine's result is dropped here; FoundationLink::UniversalBefehl is the variant that returns
// it as a number.
void ProxyLink::UniversalBefehl(std::string_view command) {
  main_.skinEngine().UniversalBefehl(std::string(command), {});
}

int32_t ProxyLink::GetSceneIndex(std::string_view sceneName) { return main_.organizer().GetSceneIndex(sceneName); }
bool ProxyLink::poolInUse() { return main_.organizer().poolInUse(); }

// With no arranger the answer is 0, which the command facade treats as no element, so a caller can
// pass it on without a test of its own.
int32_t ProxyLink::TRACKWINDOW_I() {
  ArrangerController* a = arranger(main_);
  return a != nullptr ? a->TRACKWINDOW_I : 0;
}
int32_t ProxyLink::DISPLAY_TAKT_I() {
  ArrangerController* a = arranger(main_);
  return a != nullptr ? a->DISPLAY_TAKT_I : 0;
}
void ProxyLink::closePool() {
  if (ArrangerController* a = arranger(main_)) a->closePool();
}
bool ProxyLink::isPlaying() {
  ArrangerController* a = arranger(main_);
  return a != nullptr && a->isPlaying;
}

// The proxy's mode is ignored, as the main module's procedure takes only the bar.
void ProxyLink::ShowPlayTime(int32_t /*mode*/, double bar) { main_.ShowPlayTime(bar); }

bool ProxyLink::catalogueItem(std::string_view displayName, int32_t& item) {
  return samplePool(main_).catalogueItem(displayName, item);
}
bool ProxyLink::catalogueRecord(int32_t item, CatalogueSample& record) {
  return samplePool(main_).catalogueRecord(item, record);
}
void ProxyLink::setCatalogueFile(int32_t item, std::string_view file) {
  samplePool(main_).setCatalogueFile(item, file);
}
std::string ProxyLink::libraryPathForBlock(int32_t block) { return samplePool(main_).libraryPathForBlock(block); }
bool ProxyLink::poolRowEntry(int32_t index, CatalogueSample& entry) {
  return samplePool(main_).poolRowEntry(index, entry);
}
void ProxyLink::setPoolRowTexts(int32_t index, std::string_view displayName, std::string_view file,
                                std::string_view secondFile) {
  samplePool(main_).setPoolRowTexts(index, displayName, file, secondFile);
}

int32_t ProxyLink::actualGroupNum() { return samplePool(main_).actualGroupNum; }
int32_t ProxyLink::SAMPLE_WINDOW_I() { return samplePool(main_).SAMPLE_WINDOW_I; }

// Passes a rename to every feature that keeps sample names. A table row without a sampleRenamed
// hook is skipped, and so is a feature that was not made, so a new feature joins in by filling the
// hook in its row.
void ProxyLink::sampleRenamed(const std::string& oldName, const std::string& newName) {
  for (const FeatureRow& row : featureTable())
    if (row.sampleRenamed != nullptr)
      if (FeatureController* c = main_.app().features.of(row)) row.sampleRenamed(*c, oldName, newName);
}

// The value is dropped without notice while there is no settings store.
void ProxyLink::SetPersistantValue(int32_t group, std::string_view key, std::string_view value) {
  if (MCPersistanceMaster2* p = main_.app().persistenceMaster) p->SetPersistantValue(group, key, value);
}

int32_t ProxyLink::PREVIEWWINDOW_I() { return studio3D(main_).PREVIEWWINDOW_I; }

std::string ProxyLink::actualCompressor() { return videoExport(main_).actualCompressor; }
int32_t ProxyLink::userWidth() { return videoExport(main_).userWidth; }
int32_t ProxyLink::userHeight() { return videoExport(main_).userHeight; }

int32_t ProxyLink::receiverHwnd() { return static_cast<int32_t>(main_.services().windows.keyReceiver().hWnd()); }
// The key receiver ends full screen on the next key only when it finds it
// marked in its own values.
void ProxyLink::setReceiverFullScreenInUse(bool inUse) {
  // The state is held twice, as the text "true" or "false" in the foundation's values and as a
  // flag in the window services' values. Both have to change together, or the readers of one would
  // disagree with the readers of the other.
  ProgramServices& services = main_.services();
  services.foundation.values.FullScreenFlag = inUse ? "true" : "false";
  services.windows.values.FullScreen3D = inUse;
}

// ---------------------------------------------------------------- foundation

int32_t FoundationLink::UniversalBefehl(std::string_view word) {
  // The engine's result is converted to a number and then to 32 bits, since the foundation's
  // interface carries a plain integer.
  return plat::text::toInt32(main_.skinEngine().UniversalBefehl(std::string(word), {}).number());
}

std::string FoundationLink::GetKonstante(std::string_view key) {
  return main_.skinEngine().GetKonstante(std::string(key));
}

std::string FoundationLink::GetApplicationSpecialValue(std::string_view key) {
  return main_.skinEngine().GetApplicationSpecialValue(std::string(key));
}

// Without a message controller the question is dropped and nobody is told, so a caller can't count
// on getting an answer.
void FoundationLink::Ask(const Question& question) {
  if (auto* m = message(main_)) m->Ask(question);
}

MessageBoxAnswer FoundationLink::MsgBox(std::string_view text, MessageBoxButtons buttons, std::string_view title) {
  using plat::msgbox::Answer;
  // Noted before the box opens, so the message already counts as shown while the box is waiting
  // for the user.
  noteMessageShown();
  const Answer a = plat::msgbox::show(
      text, title, buttons == MessageBoxButtons::YesNo ? plat::msgbox::Buttons::YesNo : plat::msgbox::Buttons::Ok);
  // Translates the platform's answer into the foundation's own type. An answer other than Ok, Yes
  // or No becomes None, so callers that ask a yes/no question need to handle None too.
  switch (a) {
    case Answer::Ok:
      return MessageBoxAnswer::Ok;
    case Answer::Yes:
      return MessageBoxAnswer::Yes;
    case Answer::No:
      return MessageBoxAnswer::No;
    default:
      return MessageBoxAnswer::None;
  }
}

// ---------------------------------------------------------------- hidden windows

void HiddenWindowLink::R_UpdateDisplayWindows() { main_.services().proxy.R_UpdateDisplayWindows(); }
void HiddenWindowLink::R_SeekToBar(double bar) { main_.services().proxy.R_SeekToBar(bar); }
std::string HiddenWindowLink::actualScene() { return main_.organizer().actualScene(); }
// Unlike the proxy's version, index 0 is passed on to the engine here; only negative indexes give
// handle 0.
int32_t HiddenWindowLink::GetSceneWindowHwnd(int32_t sceneIndex) {
  return sceneIndex >= 0 ? main_.skinEngine().GetSceneWindowHwnd(sceneIndex) : 0;
}
int32_t HiddenWindowLink::FullScreenButtonIndex() { return studio3D(main_).FULLSCREEN_I; }
void HiddenWindowLink::R_Move3DWindow(int32_t x, int32_t y, int32_t width, int32_t height) {
  main_.services().proxy.R_Move3DWindow(x, y, width, height);
}
void HiddenWindowLink::R_Set3DParent(int32_t handleParent, int32_t mode) {
  main_.services().proxy.R_Set3DParent(handleParent, mode);
}
void HiddenWindowLink::SetButtonStateSilent(int32_t elementIndex, const std::string& state, bool paintForce) {
  main_.skinEngine().SetButtonStateSilent(elementIndex, state, paintForce);
}
std::string HiddenWindowLink::MixTitle() { return main_.state().MixTitle; }
std::string HiddenWindowLink::MixAuthor() { return main_.state().MixAuthor; }
int32_t HiddenWindowLink::ViewFirstBar() { return main_.state().ViewFirstBar; }
void HiddenWindowLink::setEscBlockedUntil(uint32_t clockValue) { main_.state().EscBlockedUntil = clockValue; }
void HiddenWindowLink::ImportDroppedFiles(const std::string& pathList) {
  samplePool(main_).ImportDroppedFiles(pathList);
}
// A file picked in the pool's explorer is heard through the main scene's pre-listen player.
void HiddenWindowLink::PlayerStart(const std::string& path) {
  // The player belongs to the arranger and is made on the first pick, then reused. Stopping it
  // before each start ends the previous file, so picking a second file replaces the first.
  ArrangerController* a = arranger(main_);
  if (a == nullptr) return;
  if (!a->mp3_Player) a->mp3_Player = std::make_shared<qb_WavPlayer>(main_.services().foundation);
  a->mp3_Player->PlayerStop();
  a->mp3_Player->PlayerStart(path);
}

// ---------------------------------------------------------------- scenes

bool& SceneStateLink::DialogModalFlag() { return main_.state().DialogModalFlag; }
// These flags are handed out as references into the main module's state, so a write by the scenes
// layer takes effect there at once and needs no setter.
bool& SceneStateLink::ImpressumShownFlag() { return main_.state().AboutPageShown; }
bool SceneStateLink::TraceFlag() { return main_.services().foundation.trace.TraceOn; }
// The scenes layer's lead and scroll step are the main module's FollowLead and VisibleBars;
// writing through these references changes how those values read everywhere else.
int32_t& SceneStateLink::ArrangerLeadBars() { return main_.state().FollowLead; }
int32_t& SceneStateLink::ArrangerScrollStep() { return main_.state().VisibleBars; }

// Returned as a copy, so the scenes layer has to ask again after the layout changes.
skin::scenes::ArrangerRect SceneStateLink::MainArrangerRect() {
  const ElementRect& r = main_.state().TrackWindowRect;
  return {r.left, r.top, r.width, r.height};
}
skin::scenes::ArrangerRect SceneStateLink::AnimatorArrangerRect() {
  const ElementRect& r = main_.state().AnimatorTrackRect;
  return {r.left, r.top, r.width, r.height};
}

namespace {
// Modes 0 to 7 select their own record; any other falls back to record 0. Mode 9 or -1 therefore
// reads and writes record 0 instead of indexing outside that range.
DisplayTextRecord& displayRecord(UniMatrix& main, int32_t mode) {
  return main.state().DisplayTexts[static_cast<std::size_t>(mode >= 0 && mode < 8 ? mode : 0)];
}
}  // namespace

std::string& SceneStateLink::DisplayTime(int32_t mode) { return displayRecord(main_, mode).TimeText; }
std::string& SceneStateLink::DisplayName(int32_t mode) { return displayRecord(main_, mode).NameText; }
std::string& SceneStateLink::DisplayBar(int32_t mode) { return displayRecord(main_, mode).PosText; }

// The three mask entries are added into one number: entries of 1, 0 and 4 would give 5.
int32_t SceneStateLink::PlaybackType() {
  const auto& mask = main_.state().PlaybackTypeMask;
  return mask[0] + mask[1] + mask[2];
}

// The organizer pointer starts as null and is set from outside. Until then the calls in this group
// do nothing or answer 0, false or empty text.
int32_t OrganizerLink::GetScenes() { return organizer != nullptr ? organizer->GetScenes() : 0; }
int32_t OrganizerLink::GetSceneIndex(std::string_view sceneName) {
  return organizer != nullptr ? organizer->GetSceneIndex(std::string(sceneName)) : 0;
}
void OrganizerLink::SzeneLaden(int32_t sceneIndex, bool init) {
  if (organizer != nullptr) organizer->SzeneLaden(sceneIndex, init);
}
void OrganizerLink::SzenenUmschalten(const std::string& sceneName) {
  if (organizer != nullptr) organizer->SzenenUmschalten(sceneName);
}
void OrganizerLink::OrganizePlay(const std::string& newSceneName) {
  if (organizer != nullptr) organizer->OrganizePlay(newSceneName);
}
void OrganizerLink::SceneSwitch(int32_t parentIndex, const std::array<int32_t, 10>& childIndexes, bool showMessage) {
  if (organizer != nullptr) organizer->SceneSwitch(parentIndex, childIndexes, showMessage);
}
void OrganizerLink::ShowOptions() {
  if (organizer != nullptr) organizer->ShowOptions();
}
bool OrganizerLink::optionsInUse() { return organizer != nullptr && organizer->optionsInUse; }
void OrganizerLink::ShowShorts() {
  if (organizer != nullptr) organizer->ShowShorts();
}
std::string OrganizerLink::actualScene() { return organizer != nullptr ? organizer->actualScene : std::string(); }
void OrganizerLink::setActualScene(const std::string& sceneName) {
  if (organizer != nullptr) organizer->actualScene = sceneName;
}
// Finds the name of the topmost scene. The composition knows scenes only by index, so the name is
// found by a reverse search through the organizer's collection.
std::string OrganizerLink::sceneOnTop() {
  if (organizer == nullptr) return {};
  namespace Slot = skin::scenes::Slot;
  const skin::scenes::SceneComposition& shown = organizer->composition();
  // The order of this list decides the result: the first occupied slot with a known name wins, so
  // a dialog hides an open pool. A new overlay slot has to be placed by its height in the stack.
  for (const int slot : {Slot::DIALOG, Slot::ABOUT, Slot::OPTIONS, Slot::SHORTCUTS, Slot::VIDEOADVANCED, Slot::VIDEO,
                         Slot::SUBSCENE, Slot::POOL}) {
    // Index 0 marks an empty slot. With DIALOG and ABOUT at 0 and OPTIONS at 4, the search returns
    // the key whose scene index is 4.
    const int32_t index = shown.slot[static_cast<std::size_t>(slot)];
    if (index == 0) continue;
    // The collection counts from 1, so the loop includes count() itself. If no key has this index,
    // the search goes on with the next slot.
    for (int32_t i = 1; i <= organizer->szenenCol.count(); ++i)
      if (organizer->GetSceneIndex(organizer->szenenCol.keyAt(i)) == index) return organizer->szenenCol.keyAt(i);
  }
  // No overlay is shown, or none could be named, so the current main scene is the one on top.
  return organizer->actualScene;
}
bool OrganizerLink::noPlay() { return organizer != nullptr && organizer->noPlay; }
bool OrganizerLink::poolInUse() { return organizer != nullptr && organizer->poolInUse; }
bool OrganizerLink::mixerInUse() { return organizer != nullptr && organizer->mixerInUse; }
bool OrganizerLink::shortsInUse() { return organizer != nullptr && organizer->shortsInUse; }

// ---------------------------------------------------------------- registration

MCPersistanceMaster2& MixLink::persistence() {
  MCPersistanceMaster2* store = main_.app().persistenceMaster;
  // The base class's store stands in until the program's own exists. The qualified name is needed:
  // a plain persistence() would be a virtual call back into this method and recurse without end.
  return store != nullptr ? *store : MediaNeighbours::persistence();
}
bool MixLink::saveImports() {
  const ArrangerController* a = arranger(main_);
  return a != nullptr && a->saveImports;
}
int32_t MixLink::InsertNewSample(std::string_view wavePath) {
  // Sorted into the pool and written to the catalogue at once, as any sample taken in.
  return samplePool(main_).AddSample(std::string(wavePath));
}
void MixLink::ChangePool(std::string_view sceneName) { samplePool(main_).ChangePool(std::string(sceneName), true); }
std::string MixLink::actualScene() { return main_.organizer().actualScene(); }
// The window stays owned by the window services; the mix container only borrows the pointer.
VerlaufForm* MixLink::progressWindow() { return &main_.services().windows.progressWindow(); }

// Hands out addresses of this object's own members, so the object has to stay alive and in place
// until unregisterAll has run. The scene state and organizer links are not registered here.
void AppLinks::registerAll(ProgramServices& services) {
  services.proxy.setNeighbours(&proxy);
  services.mix.setNeighbours(&mix);
  Neighbours& n = services.foundation.neighbours;
  // One object serves as skin engine, message dialog and window system, because FoundationLink
  // implements all three interfaces.
  n.setSkinEngine(&foundation);
  n.setMessageDialog(&foundation);
  n.setWindowSystem(&foundation);
  services.windows.setCalls(&hiddenWindows);
}

// Mirrors registerAll setter for setter. A registration added there needs its null here, or a
// service would keep a pointer to a link that may be gone.
void AppLinks::unregisterAll(ProgramServices& services) {
  services.proxy.setNeighbours(nullptr);
  services.mix.setNeighbours(nullptr);
  Neighbours& n = services.foundation.neighbours;
  n.setSkinEngine(nullptr);
  n.setMessageDialog(nullptr);
  n.setWindowSystem(nullptr);
  services.windows.setCalls(nullptr);
}
