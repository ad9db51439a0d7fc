// The global keyboard: the dialog keys, the arranger's transport and view
// keys, the pool's line keys, Delete by scene, the keyboard drum pads, F1,
// the Shift+letter scene switches, Ctrl+F12 and each scene's Ctrl edit keys.
// The handlers push a feature's element or call its controller; the
// controller does the work.
#include "app/PlayPosition.h"
#include "app/UniMatrix.h"
#include "engine/qb_AudioProxy.h"
#include "features/arranger/qb_Arranger.h"
#include "features/generators/qB_VoiceGenerator.h"
#include "features/generators/qb_BassGenerator.h"
#include "features/generators/qb_HyperGenerator.h"
#include "features/generators/qb_NoiseGenerator.h"
#include "features/groove/qb_DrumPads.h"
#include "features/recording/qb_RecordingStudio.h"
#include "features/samplepool/qb_SamplePool.h"
#include "features/video/qb_3DStudio.h"
#include "foundation/Guarded.h"
#include "platform/gui/Gui.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"
#include "features/message/qb_Message.h"
#include "features/options/qb_Options.h"

namespace {

namespace vk = plat::gui::vk;
constexpr int16_t letter(char c) { return static_cast<int16_t>(c); }
constexpr int kF4 = vk::F1 + 3, kF12 = vk::F1 + 11;

constexpr int16_t kShift = 1, kCtrl = 2, kAlt = 4;
// The pool group of the user's own imported samples.
constexpr int32_t kUserSampleGroup = 12;

// The keyboard drum pads: E D C R F V play pads 1 to 6, the digits 1..9, 0
// (main row or number pad) pads 7 to 16; 0 for any other key.
int32_t padOf(int16_t key) {
  const char letters[] = {'E', 'D', 'C', 'R', 'F', 'V'};
  for (int32_t i = 0; i < 6; ++i)
    if (key == letter(letters[i])) return i + 1;
  int32_t digit = -1;
  if (key >= '0' && key <= '9') digit = key - '0';
  if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) digit = key - vk::Numpad0;
  if (digit < 0) return 0;
  return digit == 0 ? 16 : digit + 6;
}

bool isOneOf(const std::string& scene, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (plat::text::equalsNoCase(scene, n)) return true;
  return false;
}

}  // namespace

void UniMatrix::OrganizeKeyDown(int16_t keyCode, int16_t shift) {
  qb_Message* message = features().find<qb_Message>();
  const bool messageInUse = message != nullptr && message->messageInUse;
  if (state().DialogModalFlag) {
    if (!messageInUse) return;
    if (keyCode != vk::Return && keyCode != vk::Escape && keyCode != vk::Space) return;
  }
  switch (shift) {
    case 0:
      plainKey(keyCode);
      break;
    case kShift:
      shiftKey(keyCode);
      break;
    case kCtrl:
      ctrlKey(keyCode);
      break;
    case kAlt:
      if (keyCode == kF4) guarded([&] { AskEndProgram(); });
      break;
    default:
      break;
  }
}

void UniMatrix::OrganizeKeyUp(int16_t keyCode, int16_t shift) {
  if (state().DialogModalFlag || shift != 0) return;
  if (const int32_t pad = padOf(keyCode); pad != 0)
    if (auto* pads = features().find<qb_DrumPads>()) guarded([&] { pads->MakeDrumPassive(pad); });
}

void UniMatrix::plainKey(int16_t key) {
  SceneOrganizerCalls& o = organizer();
  auto* arranger = features().find<qb_Arranger>();
  auto push = [&](int32_t element) { guarded([&] { skinEngine().PushButton(element); }); };
  switch (key) {
    case vk::Return:
      guarded([&] { dialogEnter(); });
      return;
    case vk::Escape:
      guarded([&] { dialogEscape(); });
      return;
    case vk::Space:
      spaceKey();
      return;
    case vk::Prior:
      if (!o.noPlay()) guarded([&] { playPosition_->ScrollBarsBack(); });
      return;
    case vk::Next:
      if (!o.noPlay()) guarded([&] { playPosition_->ScrollBarsForward(); });
      return;
    case vk::End:
      if (!o.noPlay() && arranger != nullptr) push(arranger->END_I);
      return;
    case vk::Home:
      if (!o.noPlay() && arranger != nullptr) push(arranger->START_I);
      return;
    case vk::Up:
    case vk::Down:
      if (o.poolInUse())
        if (auto* pool = features().find<qb_SamplePool>())
          guarded([&] { key == vk::Up ? pool->LineUpPool() : pool->LineDownPool(); });
      return;
    case vk::Delete:
      deleteKey();
      return;
    case vk::F1:
      if (auto* options = features().find<qb_Options>()) push(options->STARTHELP_I);
      return;
    default:
      break;
  }
  if (const int32_t pad = padOf(key); pad != 0) {
    if (key == '1' || key == '2') trace(std::string(1, static_cast<char>(key)));
    if (auto* pads = features().find<qb_DrumPads>()) guarded([&] { pads->MakeDrumActive(pad); });
  }
}

void UniMatrix::spaceKey() {
  qb_Message* message = features().find<qb_Message>();
  if (message != nullptr && message->messageInUse) {
    guarded([&] { dialogSpace(); });
    return;
  }
  SceneOrganizerCalls& o = organizer();
  if (auto* arranger = features().find<qb_Arranger>()) {
    const bool playing = arranger->isPlaying;
    if (!o.noPlay())
      guarded([&] { skinEngine().SetButtonStateSilent(arranger->PLAY_I, playing ? "passive" : "active"); });
    if (!o.noPlay()) guarded([&] { playing ? arranger->TuStop() : arranger->TuPlay(); });
  }
  // The effects studio starts or stops its editor's playback.
  if (sceneShown("FXBOX")) guarded([&] { fxStudioKeys(vk::Space, 0); });
}

void UniMatrix::deleteKey() {
  auto* pool = features().find<qb_SamplePool>();
  if (pool != nullptr && pool->actualGroupNum == kUserSampleGroup && organizer().poolInUse()) {
    guarded([&] { pool->OrganizeContextMenu("M_DELETE_SAMPLE"); });
    return;
  }
  const std::string scene = organizer().actualScene();
  if (isOneOf(scene, {"MAIN", "MIXER", "DRUMMATRIX", "HYPERGENERATOR", "BASSGENERATOR", "ANIMATOR"})) {
    // A held mouse button is a drag in the arranger: the clips stay.
    bool leftDown = false;
    guarded([&] { leftDown = plat::gui::running() && plat::gui::ws().getAsyncKeyState(vk::LButton) < 0; });
    if (!leftDown) guarded([&] { services_.proxy.R_DeleteClips(); });
  } else if (isOneOf(scene, {"RECORDINGSTUDIO"})) {
    if (auto* studio = features().find<qb_RecordingStudio>())
      guarded([&] { studio->OrganizeContextMenu("K_DELETE_REC"); });
  } else if (isOneOf(scene, {"FXBOX"})) {
    guarded([&] { fxStudioKeys(vk::Delete, 0); });  // the wave editor cuts its selection
  }
}

void UniMatrix::shiftKey(int16_t key) {
  auto* arranger = features().find<qb_Arranger>();
  auto* options = features().find<qb_Options>();
  int32_t element = 0;
  if (arranger != nullptr) {
    const std::pair<char, int32_t> buttons[] = {
        {'A', arranger->MAIN_I},
        {'B', arranger->BASSGENERATOR_I},
        {'D', arranger->ANIMATOR_I},
        {'F', arranger->FXSTUDIO_I},
        {'G', arranger->GROOVEGENERATOR_I},
        {'H', arranger->HYPERGENERATOR_I},
        {'L', arranger->SAMPLEPOOL_I},
        {'M', arranger->MIXER_I},
        {'O', arranger->HELP_I},
        {'R', arranger->RECORDINGSTUDIO_I},
        {'V', arranger->VOICEGENERATOR_I},
        {'P', arranger->NOISEGENERATOR_I},
    };
    for (const auto& [name, index] : buttons)
      if (key == letter(name)) element = index;
  }
  if (key == letter('K') && options != nullptr) element = options->STARTSHORTCUT_I;
  if (element != 0) guarded([&] { skinEngine().PushButton(element); });
}

void UniMatrix::ctrlKey(int16_t key) {
  SkinEngineFacade& skin = skinEngine();
  qb_AudioProxy& proxy = services_.proxy;
  auto push = [&](int32_t element) { guarded([&] { skin.PushButton(element); }); };
  if (key == kF12)
    if (auto* options = features().find<qb_Options>())
      push(state().PictureBackground ? options->ANIMATION_I : options->PICTURE_I);

  const std::string scene = organizer().actualScene();
  auto* arranger = features().find<qb_Arranger>();
  auto menu = [&](FeatureController* owner, const char* entry) {
    if (owner != nullptr) guarded([&] { owner->OrganizeContextMenu(entry); });
  };
  auto selectAll = [&](int32_t on) { guarded([&] { proxy.R_SendProxyCommand("SelectAll", on); }); };
  auto undo = [&] { guarded([&] { proxy.R_MainUndo(); }); };
  auto redo = [&] { guarded([&] { proxy.R_MainRedo(); }); };
  auto stopThenUndo = [&] {
    if (arranger != nullptr && arranger->isPlaying) push(arranger->STOP_I);
    undo();
  };
  auto clipboard = [&](char k) {
    if (k == 'C') guarded([&] { proxy.R_CopyClips(); });
    if (k == 'X') guarded([&] { proxy.R_CutClips(); });
    // At the start of the current bar, four beats a bar.
    if (k == 'V') guarded([&] { proxy.R_PasteClips((state().CurrentBar - 1) * 4.0); });
  };
  const char k = static_cast<char>(key);

  if (isOneOf(scene, {"MAIN", "MIXER"})) {
    switch (k) {
      case 'A':
        selectAll(1);
        break;
      case 'D':
        selectAll(0);
        break;
      case 'C':
      case 'X':
      case 'V':
        clipboard(k);
        break;
      case 'E':
        menu(arranger, "K_EXPORT_SONG");
        break;
      case 'I':
        menu(arranger, "K_IMPORT_SAMPLES");
        break;
      case 'N':
        menu(arranger, "K_RESET_ALL");
        break;
      case 'O':
        menu(arranger, "K_LOAD_MIX");
        break;
      case 'S':
        menu(arranger, "K_SAVE_MIX");
        break;
      case 'Y':
        redo();
        break;
      case 'Z':
        stopThenUndo();
        break;
      default:
        break;
    }
  } else if (isOneOf(scene, {"FXBOX"})) {
    guarded([&] { fxStudioKeys(key, kCtrl); });  // the studio's edit buttons and its wave editor
  } else if (isOneOf(scene, {"RECORDINGSTUDIO"})) {
    auto* studio = features().find<qb_RecordingStudio>();
    if (studio == nullptr) return;
    if (k == 'S') menu(studio, "K_SAVE_REC");
    if (key == vk::Space)
      guarded([&] { skin.SetButtonState(studio->RECORD_I, studio->rec ? "passive" : "active", true); });
  } else if (isOneOf(scene, {"NOISEGENERATOR"})) {
    if (key == vk::Space)
      if (auto* noise = features().find<qb_NoiseGenerator>()) guarded([&] { noise->OrganizeKeyEvent(); });
  } else if (isOneOf(scene, {"VOICEGENERATOR"})) {
    if (k == 'S') menu(features().find<qB_VoiceGenerator>(), "K_SAVE_SAMPLE");
  } else if (isOneOf(scene, {"HYPERGENERATOR", "BASSGENERATOR", "DRUMMATRIX", "DRUMPADS"})) {
    FeatureController* owner = nullptr;
    if (isOneOf(scene, {"HYPERGENERATOR"}))
      owner = features().find<qb_HyperGenerator>();
    else if (isOneOf(scene, {"BASSGENERATOR"}))
      owner = features().find<qb_BassGenerator>();
    else
      owner = features().find<qb_DrumPads>();
    switch (k) {
      case 'A':
        selectAll(1);
        break;
      case 'D':
        selectAll(0);
        break;
      case 'S':
        menu(owner, "K_SAVE");
        break;
      case 'Y':
        redo();
        break;
      case 'Z':
        undo();
        break;
      default:
        break;
    }
  } else if (isOneOf(scene, {"ANIMATOR"})) {
    switch (k) {
      case 'A':
        selectAll(1);
        break;
      case 'D':
        selectAll(0);
        break;
      case 'C':
      case 'X':
      case 'V':
        clipboard(k);
        break;
      case 'F':
        if (auto* studio = features().find<qb_3DStudio>()) push(studio->FULLSCREEN_I);
        break;
      case 'Y':
        redo();
        break;
      case 'Z':
        stopThenUndo();
        break;
      default:
        break;
    }
  }
}
