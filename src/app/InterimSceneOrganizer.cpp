/*
 * Loads scenes through the skin engine and switches between them, keeping one loaded flag per
 * scene index. GetScenes must run first: it sizes the flags, and until then SzeneLaden turns away
 * every index. SzenenUmschalten looks up the index, loads the scene if needed and then shows it; a
 * first load also runs the SecondInit of the owner listed for the scene.
 */
#include "app/InterimSceneOrganizer.h"

#include "platform/text/Text.h"
#include "skin/engine/Guarded.h"
#include "skin/engine/MCAppMaster2.h"

using skin::engine::guarded;

namespace {

// Which controller's SecondInit a scene's first load runs, and whether only
// when the load asks for the initialisation.
struct SceneOwner {
  const char* scene;
  ControllerId owner;
  bool onlyWithInit;
};
constexpr SceneOwner kOwners[] = {
    {"ANIMATOR", ControllerId::qb_3DStudio, false},
    {"MAIN", ControllerId::qb_Arranger, false},
    {"DRUMPADS", ControllerId::qb_DrumPads, false},
    {"IMPRESSUM", ControllerId::qb_Impressum, false},
    {"RECORDINGSTUDIO", ControllerId::qb_RecordingStudio, false},
    {"SAMPLEPOOL", ControllerId::qb_SamplePool, false},
    {"MIXEREFFECTS", ControllerId::qb_Mixer, false},
    {"BASSGENERATOR", ControllerId::qb_BassGenerator, true},
    {"NOISEGENERATOR", ControllerId::qb_NoiseGenerator, true},
    {"HYPERGENERATOR", ControllerId::qb_HyperGenerator, true},
    {"DRUMMATRIX", ControllerId::qb_DrumMatrix, true},
    {"SHORTCUTBOX", ControllerId::qb_ShortCuts, true},
    {"FXBOX", ControllerId::qb_SampleEditor, true},
};

}  // namespace

int32_t InterimSceneOrganizer::GetScenes() {
  MCAppMaster2* master = app_.appMaster;
  const int32_t count = master != nullptr ? master->sceneCount() : 0;
  // Scene indexes start at 1, so slot 0 stays unused: 5 scenes give 6 flags. A second call clears
  // the flags, and scenes then load anew.
  loaded_.assign(static_cast<std::size_t>(count) + 1, false);
  return count;
}

int32_t InterimSceneOrganizer::GetSceneIndex(std::string_view sceneName) {
  MCAppMaster2* master = app_.appMaster;
  return master != nullptr ? master->GetSceneIndex(std::string(sceneName)) : 0;
}

void InterimSceneOrganizer::SzeneLaden(int32_t sceneIndex, bool init) {
  MCAppMaster2* master = app_.appMaster;
  if (master == nullptr || sceneIndex < 1 || sceneIndex >= static_cast<int32_t>(loaded_.size())) return;
  if (loaded_[static_cast<std::size_t>(sceneIndex)]) return;
  // Set before the load, so a nested call for this scene returns at once and a failed load is not
  // repeated.
  loaded_[static_cast<std::size_t>(sceneIndex)] = true;
  guarded([&] { master->LoadSources(sceneIndex); });
  guarded([&] { master->PaintScene(sceneIndex); });
  const std::string name = master->SceneRecords[static_cast<std::size_t>(sceneIndex)]->name;
  runOwnerSecondInit(name, init);
  if (plat::text::equalsNoCase(name, "VIDEOEXPORT")) {
    const int32_t advanced = GetSceneIndex("VIDEOEXPORTADVANCED");
    if (advanced > 0 && advanced < static_cast<int32_t>(loaded_.size()) && !loaded_[std::size_t(advanced)]) {
      // Marked like a scene loaded on its own, but no SecondInit runs for it here.
      loaded_[static_cast<std::size_t>(advanced)] = true;
      guarded([&] { master->LoadSources(advanced); });
      guarded([&] { master->PaintScene(advanced); });
    }
  }
}

void InterimSceneOrganizer::runOwnerSecondInit(const std::string& sceneName, bool init) {
  for (const SceneOwner& o : kOwners) {
    // With init false, BASSGENERATOR is passed over while MAIN still runs.
    if (!plat::text::equalsNoCase(sceneName, o.scene) || (o.onlyWithInit && !init)) continue;
    if (FeatureController* owner = app_.controller(o.owner)) guarded([&] { owner->SecondInit(); });
  }
}

void InterimSceneOrganizer::SzenenUmschalten(const std::string& sceneName) {
  MCAppMaster2* master = app_.appMaster;
  app_.main().RefreshKeys();
  const int32_t index = GetSceneIndex(sceneName);
  if (master == nullptr || index < 1) return;
  SzeneLaden(index, true);
  // Hiding waits for the load, so the screen is not cleared while sources are still being read.
  guarded([&] { master->HideAllScenes(); });
  guarded([&] { master->ShowScene(index); });
  guarded([&] { master->PaintScene(index); });
  // Set last: during the load actualScene() still gives the previous name, and an unknown scene
  // leaves it unchanged.
  actualScene_ = sceneName;
}
