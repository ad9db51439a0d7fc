// The program-wide values of the product: scene names, controllers and their
// presence flags, values from the skin's application specials, the sound
// library's blocks, the arranger's context-menu entries, cached rectangles
// and the common message texts; and the element lookup by name.
#include "app/AppFacade.h"
#include "app/UniMatrix.h"
#include "engine/qb_AudioProxy.h"
#include "features/arranger/qb_Arranger.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "features/groove/qb_DrumPads.h"
#include "features/mixer/qb_Mixer.h"
#include "features/samplepool/qb_SamplePool.h"
#include "features/video/qb_3DStudio.h"
#include "foundation/FoundationContext.h"
#include "platform/text/Text.h"
#include "skin/engine/Guarded.h"
#include "skin/engine/MCAppMaster2.h"

using skin::engine::guarded;

namespace {

// The controllers with a presence flag, in the order they are made.
struct FeatureRow {
  ControllerId id;
  bool AppState::*presence;
  std::string AppState::*scene;
  const char* sceneName;
};
const FeatureRow kFeatures[] = {
    {ControllerId::qb_3DStudio, &AppState::HasAnimator, &AppState::SceneAnimator, "ANIMATOR"},
    {ControllerId::qb_Arranger, &AppState::HasArranger, &AppState::SceneMain, "MAIN"},
    {ControllerId::qb_BassGenerator, &AppState::HasBassGenerator, &AppState::SceneBassGenerator, "BASSGENERATOR"},
    {ControllerId::qb_NoiseGenerator, &AppState::HasNoiseGenerator, &AppState::SceneNoiseGenerator,
     "NOISEGENERATOR"},
    {ControllerId::qb_DrumMatrix, &AppState::HasDrumMatrix, &AppState::SceneDrumMatrix, "DRUMMATRIX"},
    {ControllerId::qb_DrumPads, &AppState::HasDrumPads, &AppState::SceneDrumPads, "DRUMPADS"},
    {ControllerId::qb_HyperGenerator, &AppState::HasHyperGenerator, &AppState::SceneHyperGenerator,
     "HYPERGENERATOR"},
    {ControllerId::qb_Impressum, &AppState::HasImpressum, &AppState::SceneImpressum, "IMPRESSUM"},
    {ControllerId::qb_Mixer, &AppState::HasMixer, &AppState::SceneMixer, "MIXER"},
    {ControllerId::qb_RecordingStudio, &AppState::HasRecordingStudio, &AppState::SceneRecordingStudio,
     "RECORDINGSTUDIO"},
    {ControllerId::qb_SampleEditor, &AppState::HasSampleEditor, &AppState::SceneFxBox, "FXBOX"},
    {ControllerId::qb_SamplePool, &AppState::HasSamplePool, &AppState::SceneSamplePool, "SAMPLEPOOL"},
    {ControllerId::qB_VoiceGenerator, &AppState::HasVoiceGenerator, &AppState::SceneVoiceGenerator,
     "VOICEGENERATOR"},
    {ControllerId::qb_VideoExport, &AppState::HasVideoExport, &AppState::SceneVideoExport, "VIDEOEXPORT"},
};

// The arranger context element's menu entries and where each one's number goes.
const std::pair<const char*, int32_t AppState::*> kContextEntries[] = {
    {"MA_ARRANGER_CM", &AppState::ContextIndexArranger},
    {"MA_MIXER_CM", &AppState::ContextIndexMixer},
    {"MA_SAMPLEEDITOR_CM", &AppState::ContextIndexSampleEditor},
    {"MA_RECORDINGSTUDIO_CM", &AppState::ContextIndexRecordingStudio},
    {"MA_DREIDSTUDIO_CM", &AppState::ContextIndex3DStudio},
    {"MA_VOICEGENERATOR_CM", &AppState::ContextIndexVoiceGenerator},
    {"MA_GROOVEGENERATOR_CM", &AppState::ContextIndexGrooveGenerator},
    {"MA_HYPERGENERATOR_CM", &AppState::ContextIndexHyperGenerator},
    {"MA_BASSGENERATOR_CM", &AppState::ContextIndexBassGenerator},
    {"MA_CHORDGENERATOR_CM", &AppState::ContextIndexChordGenerator},
    {"MA_NOISEGENERATOR_CM", &AppState::ContextIndexNoiseGenerator},
};

const std::pair<std::string AppState::*, const char*> kMessageTexts[] = {
    {&AppState::TextSampleName, "M_SAMPLE_NAME"},
    {&AppState::TextChangeSampleName1, "M_CHANGE_SAMPLE_NAME_1"},
    {&AppState::TextChangeSampleName2, "M_CHANGE_SAMPLE_NAME_2"},
    {&AppState::TextOk, "M_OK"},
    {&AppState::TextQuit, "M_QUIT"},
    {&AppState::TextTitle, "M_TITLE"},
    {&AppState::TextDeleteSampleTitle, "M_DELETE_SAMPLE_TITLE"},
    {&AppState::TextYes, "M_YES"},
    {&AppState::TextNo, "M_NO"},
    {&AppState::TextOkSingle, "M_OK"},
};

ElementRect rectOf(MCAppMaster2* master, int32_t index) {
  return {appfacade::GetElemetLeft(master, index), appfacade::GetElemetTop(master, index),
          appfacade::GetElemetWidth(master, index), appfacade::GetElemetHeight(master, index)};
}

}  // namespace

void UniMatrix::InitProdukt() {
  AppState& s = state();
  MCAppMaster2* master = master_.get();
  MCToolBox2& tools = services_.foundation.toolBox2;
  auto special = [&](const char* key) { return appfacade::GetApplicationSpecialValue(master, key); };
  auto konstante = [&](const std::string& key) { return master != nullptr ? master->GetKonstante(key) : key; };

  for (const FeatureRow& row : kFeatures) {
    guarded([&] {
      s.*row.scene = row.sceneName;
      if (row.id == ControllerId::qb_VideoExport) s.SceneVideoExportAdvanced = "VIDEOEXPORTADVANCED";
      s.*row.presence = true;
      if (s.*row.presence) controllers_[static_cast<std::size_t>(row.id)] = hooks_.makeController(row.id, app_);
    });
  }
  guarded([&] {
    s.SceneDialogBox = "DIALOGBOX";
    s.SceneShortcutBox = "SHORTCUTBOX";
    s.SceneOptionBox = "OPTIONBOX";
    // The dialog, shortcut and options controllers have no presence flag: made at their first use, here.
    for (ControllerId id : {ControllerId::qb_Message, ControllerId::qb_ShortCuts, ControllerId::qb_Options})
      if (!controllers_[static_cast<std::size_t>(id)])
        controllers_[static_cast<std::size_t>(id)] = hooks_.makeController(id, app_);
  });
  guarded([&] {
    const std::optional<double> bpm = plat::text::parseNumber(plat::text::trim(special("BPMBASE")));
    if (!bpm) return;
    s.BpmBase = *bpm;
    s.CurrentTempo = plat::text::toInt32(*bpm);
  });
  guarded([&] {
    s.HelpFileName = special("HELPFILE");
    const std::string path = tools.NormalizePath(tools.AddPaths(s.ProgramFolder, "..\\..\\")) + s.HelpFileName;
    bool present = false;
    guarded([&] { present = tools.CheckFile(path); });
    if (!present) s.HelpFileName = "Plenko4.hlp";
  });
  s.TrackCount = 48;
  s.MixerStripCount = 17;
  s.DrumPadCount = 16;
  guarded([&] { s.BarLabel = konstante("T_TAKTTEXT"); });
  guarded([&] { s.SoundLibraryFolder = tools.NormalizePath(tools.AddPaths(s.ProgramFolder, "..\\QSB\\")); });
  guarded([&] { s.BlockAPath = s.SoundLibraryFolder + special("BLOCK") + "A"; });
  guarded([&] { s.BlockBPath = s.SoundLibraryFolder + special("BLOCK") + "B"; });
  guarded([&] {
    services_.foundation.values.BlockBPath = s.BlockBPath;
    services_.foundation.toolBox.FindCDBlock();
    s.BlockBPath = services_.foundation.values.BlockBPath;
  });
  guarded([&] {
    services_.proxy.appState().BlockAPath = s.BlockAPath;
    services_.proxy.appState().BlockBPath = s.BlockBPath;
    services_.proxy.R_SetPathForBlockType(tools.FindPath(s.BlockAPath), 1);
  });
  guarded([&] { services_.proxy.R_SetPathForBlockType(tools.FindPath(s.BlockBPath), 2); });
  guarded([&] { s.ActiveTextColour = special("ACTIVETEXT"); });
  guarded([&] { s.PassiveTextColour = special("PASSIVETEXT"); });
  guarded([&] {
    if (auto* pool = controllerAs<qb_SamplePool>(ControllerId::qb_SamplePool)) pool->sortMode = "NO";
  });
  s.BlockAFirst = 21500;
  s.BlockALast = 36692;
  s.BlockBFirst = 36693;
  s.BlockBLast = 37674;
}

void UniMatrix::InitProduktSecond() {
  AppState& s = state();
  MCAppMaster2* master = master_.get();
  auto* arranger = controllerAs<qb_Arranger>(ControllerId::qb_Arranger);
  const int32_t none = 0;
  auto arrangerIndex = [&](int32_t qb_Arranger::*field) { return arranger != nullptr ? arranger->*field : none; };

  guarded([&] {
    if (auto* editor = controllerAs<qb_SampleEditor>(ControllerId::qb_SampleEditor)) editor->actualSubScene = "EQ";
  });
  guarded([&] {
    if (auto* mixer = controllerAs<qb_Mixer>(ControllerId::qb_Mixer)) mixer->actualSubScene = "MIXEREFFECTS";
  });
  guarded([&] {
    if (auto* pads = controllerAs<qb_DrumPads>(ControllerId::qb_DrumPads)) pads->actualSubScene = s.SceneDrumPads;
  });
  guarded([&] { organizer().setActualScene("MAIN"); });
  s.CurrentMixName = "Start";

  guarded([&] {
    const int32_t context = arrangerIndex(&qb_Arranger::CONTEXT_I);
    for (int32_t n = 1; n <= 100; ++n) {
      const std::string value = appfacade::GetElemetSpecial(master, context, "CONTEXTMENU" + std::to_string(n));
      bool known = false;
      for (const auto& [name, field] : kContextEntries)
        if (plat::text::equalsNoCase(value, name)) {
          s.*field = n;
          known = true;
        }
      if (!known) break;
    }
  });
  guarded([&] { s.TrackWindowRect = rectOf(master, arrangerIndex(&qb_Arranger::TRACKWINDOW_I)); });
  guarded([&] {
    const int32_t popup = arrangerIndex(&qb_Arranger::SAMPLEVOLUME_SCROLL_I);
    s.VolumePopupHalfWidth = plat::text::toInt32(appfacade::GetElemetWidth(master, popup) / 2.0);
    s.VolumePopupHalfHeight = plat::text::toInt32(appfacade::GetElemetHeight(master, popup) / 2.0);
  });
  guarded([&] {
    auto* studio = controllerAs<qb_3DStudio>(ControllerId::qb_3DStudio);
    s.AnimatorTrackRect = rectOf(master, studio != nullptr ? studio->ANIMATORTRACK_I : 0);
  });
  guarded([&] { s.FxStudioRect = rectOf(master, arrangerIndex(&qb_Arranger::FXSTUDIO_I)); });
  guarded([&] { s.SamplePoolSceneIndex = organizer().GetSceneIndex(s.SceneSamplePool); });
  for (const auto& [field, key] : kMessageTexts)
    guarded([&] { s.*field = master != nullptr ? master->GetKonstante(key) : std::string(key); });
}

int32_t UniMatrix::GetNameIndex(std::string_view elementName) {
  int32_t index = 0;
  guarded([&] {
    if (const int32_t* found = app_.elementIndexByName != nullptr ? app_.elementIndexByName->find(elementName)
                                                                  : nullptr)
      index = *found;
  });
  if (index != 0) return index;
  ++state().UnresolvedNameCount;
  trace(std::string(elementName) + " konnte keinem Index zugeordnet werden");
  return -1;
}
