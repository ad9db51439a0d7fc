// The scene composers: for one scene name, which scenes fill the
// composition, where the engine's arranger view sits and which scene word
// the engine is told, how the arranger view scrolls, which pool category the
// pool shows and which scene button's caption the main scene shows.
#include <optional>
#include <utility>

#include "engine/qb_AudioProxy.h"
#include "engine/qb_WavPlayer.h"
#include "foundation/Guarded.h"
#include "foundation/UB_ToolBox.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/scenes/MCSceneOrganizer.h"
#include "skin/scenes/SceneNameMatch.h"

namespace skin::scenes {

using plat::text::equalsNoCase;
namespace names = SceneNames;

// One row of the feature composers' table.
struct MCSceneOrganizer::FeatureScreen {
  bool closesPool = false;
  std::optional<std::pair<int32_t, int32_t>> leadStep;  // ArrangerLeadBars, ArrangerScrollStep
  std::optional<std::string> justDoIt;
  std::string actualScene;
  std::optional<std::string> updateWindowScene;
  std::string slot0;  // scene names; "" gives index 0
  std::string slot1;
  std::optional<std::string> changePool;
  int32_t captionButton = 0;
};

// ---------------------------------------------------------------- feature screens

void MCSceneOrganizer::composeFeature(const FeatureScreen& screen) {
  ArrangerController& arranger = n_.controllers.view<ArrangerController>();
  if (screen.closesPool && poolInUse) {  // 1
    guarded([&] { n_.skin.SetButtonStateSilent(arranger.SAMPLEPOOL_I, "passive", true); });
    poolInUse = false;
    composition_.slot[Slot::POOL] = 0;
  }
  if (screen.leadStep) {  // 2
    n_.app.ArrangerLeadBars() = screen.leadStep->first;
    n_.app.ArrangerScrollStep() = screen.leadStep->second;
  }
  if (screen.justDoIt) JustDoIt(*screen.justDoIt);  // 3
  actualScene = screen.actualScene;                 // 4
  const bool voice = equalsNoCase(screen.actualScene, names::VOICEGENERATOR);
  if (voice) {
    guarded([&] { n_.skin.UniversalBefehl("UB_UpdateWindow", {}); });
    VoiceGeneratorController& generator = n_.controllers.view<VoiceGeneratorController>();
    if (!generator.gabEsMichSchon) guarded([&] { generator.SecondInit(); });
  }
  if (screen.updateWindowScene)  // 5
    guarded(
        [&] { n_.skin.UniversalBefehl("UB_UpDateWindow", {skin::Variant(GetSceneIndex(*screen.updateWindowScene))}); });
  std::string slot0 = screen.slot0;
  std::string slot1 = screen.slot1;
  const bool mixer = equalsNoCase(screen.actualScene, names::MIXER);
  bool mixerShown = false;
  if (mixer) {
    // The mixer's page shows only while its button is down.
    std::string state = "passive";
    guarded([&] { state = n_.skin.GetButtonState(arranger.MIXER_I); });
    mixerShown = equalsNoCase(state, "active");
    if (!mixerShown) slot1.clear();
  }
  composition_.slot[Slot::PARENT] = GetSceneIndex(names::MAIN);  // 6
  composition_.slot[Slot::FEATURE] = GetSceneIndex(slot0);
  composition_.slot[Slot::SUBSCENE] = GetSceneIndex(slot1);
  composition_.slot[Slot::VIDEOADVANCED] = 0;
  composition_.slot[Slot::VIDEO] = 0;
  sceneSwitchComposition();  // 7
  if (mixer) mixerInUse = mixerShown;
  if (equalsNoCase(screen.actualScene, names::RECORDINGSTUDIO))
    trace("SwitchRecordingStudio: " + std::to_string(composition_.slot[Slot::FEATURE]) + "    " +
          std::to_string(composition_.slot[Slot::SUBSCENE]));
  if (screen.changePool)  // 8
    guarded([&] { n_.controllers.view<SamplePoolController>().ChangePool(*screen.changePool, false); });
  ShowCaption(screen.captionButton);  // 9
}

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
    const int32_t pool = GetSceneIndex(names::SAMPLEPOOL);
    n_.skin.UniversalBefehl("UB_SETWINDOWPOS",
                            {skin::Variant(pool), skin::Variant(n_.skin.CalcKoordinate(plat::text::toInt32(*x))),
                             skin::Variant(n_.skin.Scene_GetSceneTop(pool) / plat::gui::TwipsPerPixel)});
  });
}

void MCSceneOrganizer::SwitchToAnimator() {
  composeFeature({false, std::pair{10, 20}, names::ANIMATOR, names::ANIMATOR, names::ANIMATOR, names::ANIMATOR, "",
                  names::ANIMATOR, n_.controllers.view<ArrangerController>().ANIMATOR_I});
}

void MCSceneOrganizer::SwitchToMain() {
  composeFeature({false, std::pair{11, 20}, names::MAIN, names::MAIN, names::MAIN, "", "", names::MAIN,
                  n_.controllers.view<ArrangerController>().MAIN_I});
}

void MCSceneOrganizer::SwitchToBassGenerator() {
  composeFeature({false, std::pair{11, 20}, names::BASSGENERATOR, names::BASSGENERATOR, names::BASSGENERATOR,
                  names::BASSGENERATOR, "", names::BASSGENERATOR,
                  n_.controllers.view<ArrangerController>().BASSGENERATOR_I});
}

void MCSceneOrganizer::SwitchToChordGenerator() {
  // There is no chord-generator scene: the main scene alone.
  composeFeature({false, std::nullopt, std::nullopt, names::CHORDGENERATOR, std::nullopt, names::CHORDGENERATOR, "",
                  names::CHORDGENERATOR, n_.controllers.view<ArrangerController>().CHORDGENERATOR_I});
}

void MCSceneOrganizer::SwitchToNoiseGenerator() {
  composeFeature({true, std::nullopt, std::nullopt, names::NOISEGENERATOR, std::nullopt, names::NOISEGENERATOR, "",
                  std::nullopt, n_.controllers.view<ArrangerController>().NOISEGENERATOR_I});
}

void MCSceneOrganizer::SwitchToGrooveGenerator() {
  const std::string page = n_.controllers.view<DrumPadsController>().actualSubScene;
  std::optional<std::string> place;
  if (equalsNoCase(page, names::DRUMMATRIX)) place = names::DRUMMATRIX;
  composeFeature({false, std::pair{11, 20}, place, page, page, page, "", page,
                  n_.controllers.view<ArrangerController>().GROOVEGENERATOR_I});
}

void MCSceneOrganizer::SwitchToHyperGenerator() {
  composeFeature({false, std::pair{11, 20}, names::HYPERGENERATOR, names::HYPERGENERATOR, names::HYPERGENERATOR,
                  names::HYPERGENERATOR, "", names::HYPERGENERATOR,
                  n_.controllers.view<ArrangerController>().HYPERGENERATOR_I});
}

void MCSceneOrganizer::SwitchToMixer() {
  composeFeature({true, std::pair{4, 8}, names::MIXER, names::MIXER,
                  n_.controllers.view<MixerController>().actualSubScene, "",
                  n_.controllers.view<MixerController>().actualSubScene, std::nullopt,
                  n_.controllers.view<ArrangerController>().MIXER_I});
}

void MCSceneOrganizer::SwitchToRecordingStudio() {
  RecordingStudioController& studio = n_.controllers.view<RecordingStudioController>();
  if (!studio.secondInitFlag) guarded([&] { studio.SecondInit(); });
  composeFeature({true, std::nullopt, std::nullopt, names::RECORDINGSTUDIO, std::nullopt, names::RECORDINGSTUDIO,
                  studio.actualSubScene, std::nullopt, n_.controllers.view<ArrangerController>().RECORDINGSTUDIO_I});
}

void MCSceneOrganizer::SwitchToFxBox() {
  composeFeature({false, std::nullopt, std::nullopt, names::FXBOX, std::nullopt, names::FXBOX,
                  n_.controllers.view<SampleEditorController>().actualSubScene, names::FXBOX,
                  n_.controllers.view<ArrangerController>().FXSTUDIO_I});
}

void MCSceneOrganizer::SwitchToVoiceGenerator() {
  composeFeature({true, std::nullopt, std::nullopt, names::VOICEGENERATOR, std::nullopt, names::VOICEGENERATOR, "",
                  std::nullopt, n_.controllers.view<ArrangerController>().VOICEGENERATOR_I});
}

// ---------------------------------------------------------------- the engine's arranger view

int32_t MCSceneOrganizer::JustDoIt(const std::string& name) {
  const char* places[] = {names::MIXER,      names::MAIN,           names::ANIMATOR,
                          names::DRUMMATRIX, names::HYPERGENERATOR, names::BASSGENERATOR};
  const char* place = nullptr;
  for (const char* p : places)
    if (equalsNoCase(name, p)) {
      place = p;
      break;
    }
  if (!place) return 0;
  guarded([&] { n_.proxy.SendSceneWords(place); });
  ArrangerRect r;
  auto element = [&](int32_t e) {
    guarded([&] { r.left = n_.skin.GetElemetLeft(e); });
    guarded([&] { r.top = n_.skin.GetElemetTop(e); });
    guarded([&] { r.width = n_.skin.GetElemetWidth(e); });
    guarded([&] { r.height = n_.skin.GetElemetHeight(e); });
  };
  std::string host = place;
  if (equalsNoCase(place, names::MIXER)) {
    const int32_t track = n_.controllers.view<ArrangerController>().TRACKWINDOW_I;
    auto special = [&](const char* key) {
      int32_t value = 0;
      guarded([&] {
        const auto number = plat::text::parseNumber(n_.skin.GetElemetSpecial(track, key));
        if (number) value = n_.skin.CalcKoordinate(plat::text::toInt32(*number), 0);
      });
      return value;
    };
    const ArrangerRect main = n_.app.MainArrangerRect();
    r = {special("MIXERLEFT"), main.top, special("MIXERWIDTH"), main.height};
    host = names::MAIN;
  } else if (equalsNoCase(place, names::MAIN)) {
    r = n_.app.MainArrangerRect();
  } else if (equalsNoCase(place, names::ANIMATOR)) {
    r = n_.app.AnimatorArrangerRect();
  } else if (equalsNoCase(place, names::DRUMMATRIX)) {
    element(n_.controllers.view<DrumMatrixController>().DRUMTRACK_I);
  } else if (equalsNoCase(place, names::HYPERGENERATOR)) {
    element(n_.controllers.view<HyperGeneratorController>().HYPERTRACK_I);
  } else {
    element(n_.controllers.view<BassGeneratorController>().BASSTRACK_I);
  }
  MoveArrangerWindow(host, r.left, r.top, r.width, r.height);
  return 0;
}

void MCSceneOrganizer::MoveArrangerWindow(const std::string& name, int32_t left, int32_t top, int32_t width,
                                          int32_t height) {
  int32_t handle = 0;
  guarded([&] { handle = n_.skin.GetSceneWindowHwnd(GetSceneIndex(name)); });
  guarded([&] { n_.proxy.R_SetArrangerParent(0, 1); });
  guarded([&] { n_.proxy.R_MoveArranger(left, top, width, height); });
  guarded([&] { n_.proxy.R_SetArrangerParent(handle, 1); });
}

// ---------------------------------------------------------------- captions

void MCSceneOrganizer::ShowCaption(int32_t button) {
  lastButton = button;
  ShowCaptionInColour(button, "COLOR2");
}

void MCSceneOrganizer::ShowCaptionInColour(int32_t button, const char* colourKey) {
  ArrangerController& arranger = n_.controllers.view<ArrangerController>();
  std::string colour;
  std::string caption;
  guarded([&] { colour = n_.skin.GetElemetSpecial(arranger.WORKINGAREA_NAME_I, colourKey); });
  guarded([&] { caption = n_.skin.GetElemetSpecial(button, "CAPTION"); });
  if (!arranger.isSceneButton(button)) return;
  guarded([&] { n_.skin.SetText(arranger.WORKINGAREA_NAME_I, caption, colour, ""); });
  guarded([&] { n_.skin.RefreshElement(arranger.WORKINGAREA_NAME_I); });
}

// ---------------------------------------------------------------- overlays

void MCSceneOrganizer::TogglePool() {
  SamplePoolController& pool = n_.controllers.view<SamplePoolController>();
  ArrangerController& arranger = n_.controllers.view<ArrangerController>();
  if (pool.firstPool) {
    int32_t category = 0;
    if (isAny(actualScene, {names::MAIN, names::FXBOX}))
      category = pool.BEATS_I;
    else if (equalsNoCase(actualScene, names::ANIMATOR))
      category = pool.BACKGROUNDS_01_I;
    else if (equalsNoCase(actualScene, names::BASSGENERATOR))
      category = pool.SAMPLES_I;
    else if (equalsNoCase(actualScene, names::HYPERGENERATOR))
      category = pool.ACID_I;
    else if (isAny(actualScene, {names::DRUMPADS, names::DRUMMATRIX}))
      category = pool.KICK_I;
    else if (equalsNoCase(actualScene, names::CHORDGENERATOR))
      category = pool.SOUNDS_I;
    if (category != 0) guarded([&] { n_.skin.PushButton(category); });
    guarded([&] { pool.SetPoolDefaults(); });
  }
  std::string state = "passive";
  guarded([&] { state = n_.skin.GetButtonState(arranger.SAMPLEPOOL_I); });
  if (equalsNoCase(state, "active")) {
    if (!sceneRow(actualScene).closesPool) {
      composition_.slot[Slot::POOL] = GetSceneIndex(names::SAMPLEPOOL);
      if (!pool.firstPool) guarded([&] { pool.ChangePool(actualScene, false); });
      poolInUse = true;
    } else {
      // The pool is not offered here: the button goes back.
      composition_.slot[Slot::POOL] = 0;
      poolInUse = false;
      guarded([&] { n_.skin.SetButtonStateSilent(arranger.SAMPLEPOOL_I, "passive", true); });
    }
    pool.firstPool = false;
  } else {
    composition_.slot[Slot::POOL] = 0;
    if (n_.wavPlayer) guarded([&] { n_.wavPlayer->PlayerStop(); });
    poolInUse = false;
  }
  sceneSwitchComposition();
  guarded([&] { n_.skin.Scene_SetFreeSceneOnTop(GetSceneIndex(names::SAMPLEPOOL)); });
}

void MCSceneOrganizer::ToggleImpressum() {
  setFocusToBackground();
  composition_.slot[Slot::PARENT] = GetSceneIndex(names::MAIN);
  if (n_.app.ImpressumShownFlag()) {
    composition_.slot[Slot::ABOUT] = 0;
    n_.app.ImpressumShownFlag() = false;
    setFocusToBackground();
  } else {
    composition_.slot[Slot::ABOUT] = GetSceneIndex(names::IMPRESSUM);
    n_.app.ImpressumShownFlag() = true;
    guarded([&] { impressumCursorPos_ = plat::gui::ws().cursorPos(); });
    guarded([&] {
      n_.skin.UniversalBefehl("UB_LockMousePos",
                              {skin::Variant(impressumCursorPos_.x), skin::Variant(impressumCursorPos_.y),
                               skin::Variant(50), skin::Variant(50)});
    });
    setFocusToBackground();
  }
  sceneSwitchComposition();
  guarded([&] { n_.skin.Scene_SetFreeSceneOnTop(GetSceneIndex(names::IMPRESSUM)); });
  showHelpLit();
}

// The "?" strip is lit exactly while Options or the about page shows, however
// either of them opened or closed.
void MCSceneOrganizer::showHelpLit() {
  const bool lit = optionsInUse || n_.app.ImpressumShownFlag();
  guarded([&] { n_.skin.SetButtonStateSilent(n_.skin.GetElementIndex("MA_HELP"), lit ? "active" : "passive", true); });
}

void MCSceneOrganizer::toggleOverlay(bool& inUse, int slot, const char* sceneName) {
  if (inUse) {
    composition_.slot[static_cast<std::size_t>(slot)] = 0;
    inUse = false;
  } else {
    composition_.slot[static_cast<std::size_t>(slot)] = GetSceneIndex(sceneName);
    inUse = true;
  }
  setFocusToBackground();
  sceneSwitchComposition();
  guarded([&] { n_.skin.Scene_SetFreeSceneOnTop(GetSceneIndex(sceneName)); });
  showHelpLit();
}

void MCSceneOrganizer::ShowOptions() { toggleOverlay(optionsInUse, Slot::OPTIONS, names::OPTIONBOX); }

void MCSceneOrganizer::ShowShorts() { toggleOverlay(shortsInUse, Slot::SHORTCUTS, names::SHORTCUTBOX); }

void MCSceneOrganizer::SwitchToVideoExport() {
  n_.app.DialogModalFlag() = true;
  composition_.slot[Slot::VIDEO] = GetSceneIndex(names::VIDEOEXPORT);
  composition_.slot[Slot::VIDEOADVANCED] = 0;
  sceneSwitchComposition();
  VideoExportController& video = n_.controllers.view<VideoExportController>();
  if (!video.gabEsMichSchon) {
    guarded([&] { n_.skin.UniversalBefehl("UB_UpdateWindow", {}); });
    guarded([&] { video.SecondInit(); });
  }
}

void MCSceneOrganizer::SwitchToVideoExportAdvanced() {
  n_.app.DialogModalFlag() = true;
  composition_.slot[Slot::VIDEO] = GetSceneIndex(names::VIDEOEXPORT);
  composition_.slot[Slot::VIDEOADVANCED] = GetSceneIndex(names::VIDEOEXPORTADVANCED);
  sceneSwitchComposition();
}

}  // namespace skin::scenes
