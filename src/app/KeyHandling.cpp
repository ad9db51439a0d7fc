// The global keyboard. The dialog keys, the scroll keys and Alt+F4 are the
// main module's own; every other key is offered to the controller of each
// scene shown (the pool's first while it lies over the screen), then to the
// controllers whose row takes keys on every scene, through the protocol's
// TakeKey. What none of them takes and the engine does by itself (select,
// copy, paste, undo and delete of clips) is done here last.
#include <algorithm>

#include "app/PlayPosition.h"
#include "app/UniMatrix.h"
#include "engine/qb_AudioProxy.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"
#include "platform/gui/Gui.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"
#include "skin/scenes/FeatureViews.h"

namespace {

namespace vk = plat::gui::vk;
constexpr int kF4 = vk::F1 + 3;
constexpr int16_t kCtrl = 2, kAlt = 4;

}  // namespace

// The controllers a key goes to, in the order they are asked.
std::vector<FeatureController*> UniMatrix::keyTakers() {
  std::vector<FeatureController*> takers;
  const auto add = [&](FeatureController* c) {
    if (c != nullptr && std::find(takers.begin(), takers.end(), c) == takers.end()) takers.push_back(c);
  };
  const auto ownerOf = [&](const std::string& scene) {
    const FeatureRegistry::Entry* e = features().ownerOfScene(scene);
    return e != nullptr ? e->controller : nullptr;
  };
  if (organizer().poolInUse()) add(ownerOf(std::string(features().sceneShowing(SceneShows::Pool))));
  add(ownerOf(organizer().actualScene()));
  for (const FeatureRegistry::Entry& e : features().entries())
    if (e.row != nullptr && e.row->keys == KeyReach::Everywhere) add(e.controller);
  return takers;
}

bool UniMatrix::offerKey(int16_t keyCode, int16_t shift, bool down) {
  for (FeatureController* c : keyTakers()) {
    bool taken = false;
    guarded([&] { taken = c->TakeKey(keyCode, shift, down); });
    if (taken) return true;
  }
  return false;
}

void UniMatrix::OrganizeKeyDown(int16_t keyCode, int16_t shift) {
  const plat::clock::WorkSpan span("the key " + std::to_string(keyCode));
  const bool messageInUse = features().view<skin::scenes::MessageController>().messageInUse;
  // A dialog keeps the keyboard: the arranger's file dialogs all of it, the
  // program's own (a notice, a question, a name asked for) all but the keys
  // that answer it, so nothing reaches the scenes beneath.
  if (state().DialogModalFlag || messageInUse) {
    if (!messageInUse || shift != 0) return;
    if (keyCode != vk::Return && keyCode != vk::Escape && keyCode != vk::Space) return;
  }
  if (shift == kAlt) {
    if (keyCode == kF4) guarded([&] { AskEndProgram(); });
    return;
  }
  if (shift == 0 && mainModuleKey(keyCode, messageInUse)) return;
  if (offerKey(keyCode, shift, true)) return;
  if (shift == 0 && keyCode == vk::Delete) deleteClips();
  if (shift == kCtrl) engineEditKey(keyCode);
}

void UniMatrix::OrganizeKeyUp(int16_t keyCode, int16_t shift) {
  if (state().DialogModalFlag || shift != 0) return;
  offerKey(keyCode, shift, false);
}

// The dialog's keys and the page keys; true when the key was one of them.
bool UniMatrix::mainModuleKey(int16_t key, bool messageInUse) {
  switch (key) {
    case vk::Return:
      guarded([&] { dialogEnter(); });
      return true;
    case vk::Escape:
      guarded([&] { dialogEscape(); });
      return true;
    case vk::Space:
      if (!messageInUse) return false;
      guarded([&] { dialogSpace(); });
      return true;
    case vk::Prior:
      if (!organizer().noPlay()) guarded([&] { playPosition_->ScrollBarsBack(); });
      return true;
    case vk::Next:
      if (!organizer().noPlay()) guarded([&] { playPosition_->ScrollBarsForward(); });
      return true;
    default:
      return false;
  }
}

// Delete in a scene that shows clips of the song or of a pattern.
void UniMatrix::deleteClips() {
  const SceneOfFeature* scene = features().scene(organizer().actualScene());
  if (scene == nullptr || !scene->deleteKey) return;
  // A held mouse button is a drag in the arranger: the clips stay.
  bool leftDown = false;
  guarded([&] { leftDown = plat::gui::running() && plat::gui::ws().getAsyncKeyState(vk::LButton) < 0; });
  if (!leftDown) guarded([&] { services_.proxy.R_DeleteClips(); });
}

// Clips an undo brings back may be of a sample deleted from the pool.
void UniMatrix::songUndone() {
  if (auto* pool = features().published<skin::scenes::SamplePoolController>()) guarded([&] { pool->SongUndone(); });
}

// The Ctrl keys the engine does by itself: selecting, copying and pasting
// the song's clips, selecting a pattern's steps, undo and redo.
void UniMatrix::engineEditKey(int16_t key) {
  const SceneOfFeature* scene = features().scene(organizer().actualScene());
  if (scene == nullptr || scene->editKeys == EditKeys::None) return;
  const bool song = scene->editKeys == EditKeys::SongClips;
  qb_AudioProxy& proxy = services_.proxy;
  switch (static_cast<char>(key)) {
    case 'A':
      guarded([&] { proxy.R_SendProxyCommand("SelectAll", 1); });
      break;
    case 'D':
      guarded([&] { proxy.R_SendProxyCommand("SelectAll", 0); });
      break;
    case 'C':
      if (song) guarded([&] { proxy.R_CopyClips(); });
      break;
    case 'X':
      if (song) guarded([&] { proxy.R_CutClips(); });
      break;
    case 'V':
      // At the start of the current bar, four beats a bar.
      if (song && guardedOr(0, [&] { return proxy.R_PasteClips((state().CurrentBar - 1) * 4.0); }) == 1)
        showNotice("M_PLACE_TAKEN");
      break;
    case 'Y':
      guarded([&] { proxy.R_MainRedo(); });
      songUndone();
      break;
    case 'Z': {
      // The song stops before its undo.
      auto& arranger = features().view<skin::scenes::ArrangerController>();
      if (song && arranger.isPlaying) guarded([&] { arranger.stopPushed(); });
      guarded([&] { proxy.R_MainUndo(); });
      songUndone();
      break;
    }
    default:
      break;
  }
}
