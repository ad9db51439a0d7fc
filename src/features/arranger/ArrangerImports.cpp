// OK actions of the main scene's file dialogs that bring files to other
// features: samples into the pool and the effects studio, the background
// picture of the engine's views, speech texts to the voice generator and
// noise sets to the noise generator.
#include "engine/ProgramServices.h"
#include "skin/scenes/FeatureViews.h"
#include "engine/qb_AudioProxy.h"
#include "features/arranger/qb_Arranger.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/files/Changes.h"
#include "platform/files/Files.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"

namespace text = plat::text;

namespace arranger_imports {

// A save dialog's file: a new name, or one a file has already (its letters
// in any case) that the person says may be replaced, as "Save mix..." asks.
// Either way the answer confirms writing exactly that file.
bool replacingAsked(FoundationContext& foundation, const std::string& path) {
  return !path.empty() && guardedOr(false, [&] { return foundation.toolBox.OverwriteFile(path); });
}

}  // namespace arranger_imports

// The pool's one door for sound files from elsewhere: an MP3 decoded, any
// other WAV form converted; a file it refuses has been named with the reason.
bool qb_Arranger::acceptedSample(std::string& path) {
  std::string wave;
  guarded([&] { wave = app_.features.view<skin::scenes::SamplePoolController>().IntakeSoundFile(path); });
  path = wave;
  return !path.empty();
}

void qb_Arranger::rememberImportFolder(const std::string& path) {
  // A host path (a name no Windows path can hold) names no folder to go back to.
  if (!path.empty() && !plat::files::isHostPath(path))
    app_.state.LastImportFolder = foundation().toolBox2.FindPath(path);
}

void qb_Arranger::ImportSamplesFromDialog() {
  int32_t n = 0;
  guarded([&] { n = text::toInt32(text::val(dialogAnswer(UNIDLG_SAMPLEIMPORT_I, "GETFILENAMECOUNT"))); });
  if (n <= 0) return;
  std::vector<std::string> paths;
  paths.reserve(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i)
    paths.push_back(dialogAnswer(UNIDLG_SAMPLEIMPORT_I, "GetFileName", std::to_string(i)));
  rememberImportFolder(paths.back());
  // Each file refused is named with its reason, one notice after the other.
  guarded([&] { app_.features.view<skin::scenes::SamplePoolController>().ImportSoundFiles(paths); });
}

void qb_Arranger::ImportSampleToFXStudio() {
  std::string path = dialogAnswer(UNIDLG_SAMPLEIMPORT_FX_I, "GetFileName", "0");
  rememberImportFolder(path);
  if (path.empty()) return;
  if (!acceptedSample(path)) return;
  int32_t item = 0;
  guarded([&] { item = app_.features.view<skin::scenes::SamplePoolController>().AddSample(path); });
  if (auto* editor = app_.features.published<SampleEditorController>()) guarded([&] { editor->OpenSample("", item); });
}

void qb_Arranger::LoadBackgroundPicture() {
  AppState& s = app_.state;
  const std::string path = dialogAnswer(UNIDLG_BMPLOAD_I, "GetFileName", "0");
  s.BackgroundFolder = foundation().toolBox2.FindPath(path);
  guarded([&] { proxy().R_SetBackground(path, 0, 3, 3); });
  guarded([&] { proxy().R_SetBackground(path, 1, 6, 6); });
  if (MCPersistanceMaster2* store = app_.persistenceMaster)
    guarded([&] { store->SetPersistantValue(2, "HinBild", path); });
  if (auto* options = app_.features.published<skin::scenes::OptionsController>()) {
    guarded([&] { facade().SetText(options->LABEL_PATH_I, foundation().toolBox2.FindFile(path), "", ""); });
    guarded([&] { facade().RefreshElement(options->LABEL_PATH_I); });
  }
}

void qb_Arranger::LoadSpeechText() {
  auto* voice = app_.features.published<skin::scenes::VoiceGeneratorController>();
  if (voice == nullptr) return;
  voice->TextPath = dialogAnswer(UNIDLG_LOADTEXT_I, "GetFileName", "0");
  voice->LoadSpeachFromFile(voice->TextPath, true);
}

void qb_Arranger::SaveSpeechText() {
  auto* voice = app_.features.published<skin::scenes::VoiceGeneratorController>();
  if (voice == nullptr) return;
  const std::string path = dialogAnswer(UNIDLG_SAVETEXT_I, "GetFileName", "0");
  if (!arranger_imports::replacingAsked(foundation(), path)) return;
  voice->TextPath = path;
  // The old file is replaced only by a whole new one: it is not deleted first.
  voice->SaveSpeachToFile(voice->TextPath);
}

void qb_Arranger::SaveNoiseSetFromDialog() {
  const std::string path = dialogAnswer(UNIDLG_SAVESET_I, "GETselectedFILENAME");
  if (!arranger_imports::replacingAsked(foundation(), path)) return;
  if (auto* noise = app_.features.published<skin::scenes::NoiseGeneratorController>(); noise != nullptr)
    noise->SaveNoisyPresets(path, true);
}

void qb_Arranger::LoadNoiseSetFromDialog() {
  const std::string path = dialogAnswer(UNIDLG_LOADSET_I, "GETselectedFILENAME");
  if (auto* noise = app_.features.published<skin::scenes::NoiseGeneratorController>();
      noise != nullptr && !path.empty())
    noise->LoadNoisyPresets(path);
}
