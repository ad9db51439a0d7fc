// The program-wide values of the product: scene names, controllers and their
// presence flags, values from the skin's application specials, the sound
// library's blocks, cached rectangles
// and the common message texts; and the element lookup by name.
#include "app/FeatureTable.h"
#include "app/UniMatrix.h"
#include "engine/qb_AudioProxy.h"
#include "control/ArrangerController.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"
#include "skin/scenes/FeatureViews.h"

namespace {

// Ties each text member of AppState to the skin constant it is read from; InitProduktSecond walks
// the rows, so a further text needs only a row here. One constant may fill two members, as M_OK
// does for TextOk and TextOkSingle.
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

// The last two values are a width and a height, not the right and bottom edges.
ElementRect rectOf(SkinEngineFacade& skin, int32_t index) {
  return {skin.GetElemetLeft(index), skin.GetElemetTop(index), skin.GetElemetWidth(index), skin.GetElemetHeight(index)};
}

}  // namespace

// Has to run before InitProduktSecond, which looks up the controllers registered here. Each
// guarded step is a lambda of its own, so a return inside one leaves that step alone and the next
// still runs.
void UniMatrix::InitProdukt() {
  AppState& s = state();
  SkinEngineFacade& skin = skinEngine();
  MCToolBox2& tools = services_.foundation.toolBox2;
  auto special = [&](const char* key) { return skin.GetApplicationSpecialValue(key); };
  auto konstante = [&](const std::string& key) { return skin.GetKonstante(key); };

  // Every feature of the table: its scenes' names, its presence flag (this
  // product has them all) and its controller.
  app_.features.clear();
  // The registry holds bare pointers to the controllers owned here, so it is emptied first and
  // never points at destroyed ones.
  controllers_.clear();
  for (const FeatureRow& row : featureTable()) {
    FeatureController* made = nullptr;
    guarded([&] {
      for (const SceneOfFeature& scene : row.scenes)
        if (scene.field != nullptr) s.*scene.field = std::string(scene.name);
      if (row.presence != nullptr) s.*row.presence = true;
      if (row.presence != nullptr && !(s.*row.presence)) return;
      if (auto controller = hooks_.makeController(row, app_)) {
        // The bare pointer is taken before the move, which leaves the local owner empty.
        made = controller.get();
        controllers_.push_back(std::move(controller));
      }
    });
    // A row for which no controller was made is registered too, with a null pointer; whoever walks
    // the entries has to test for it.
    app_.features.add(row, made);
  }
  // The arrangement's stop also stops the pool's pre-listen.
  if (auto* arranger = app_.features.published<ArrangerController>()) arranger->poolPlayer = &services_.poolPlayer;
  guarded([&] {
    const std::optional<double> bpm = plat::text::parseNumber(plat::text::trim(special("BPMBASE")));
    // A text that is no number leaves both the base and the current tempo as they were.
    if (!bpm) return;
    s.BpmBase = *bpm;
    s.CurrentTempo = plat::text::toInt32(*bpm);
  });
  guarded([&] {
    s.HelpFileName = special("HELPFILE");
    const std::string path = tools.NormalizePath(tools.AddPaths(s.ProgramFolder, "..\\..\\")) + s.HelpFileName;
    bool present = false;
    // Guarded apart, so that a check that fails counts as a file not present and the fallback name
    // below is still set.
    guarded([&] { present = tools.CheckFile(path); });
    if (!present) s.HelpFileName = "Plenko4.hlp";
  });
  s.TrackCount = 48;
  s.MixerStripCount = 17;
  s.DrumPadCount = 16;
  guarded([&] { s.BarLabel = konstante("T_TAKTTEXT"); });
  // Comes before the block paths, which are appended to this folder with no separator put between.
  guarded([&] { s.SoundLibraryFolder = tools.NormalizePath(tools.AddPaths(s.ProgramFolder, "..\\QSB\\")); });
  guarded([&] { s.BlockAPath = s.SoundLibraryFolder + special("BLOCK") + "A"; });
  guarded([&] { s.BlockBPath = s.SoundLibraryFolder + special("BLOCK") + "B"; });
  guarded([&] {
    // The path is lent to the foundation's values for the search and read back afterwards, since
    // the search may change it. The proxy is told of it only after this.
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
  // The two ranges meet without gap or overlap: 36692 ends the first and 36693 starts the second,
  // so moving that border means changing both values.
  s.BlockAFirst = 21500;
  s.BlockALast = 36692;
  s.BlockBFirst = 36693;
  s.BlockBLast = 37674;
}

void UniMatrix::InitProduktSecond() {
  AppState& s = state();
  SkinEngineFacade& skin = skinEngine();
  auto* arranger = features().published<ArrangerController>();
  const int32_t none = 0;
  // Takes a pointer to the member, so the arranger is touched only when there is one; without it
  // the index is 0. The member is read at each call, after the first pages were shown.
  auto arrangerIndex = [&](int32_t ArrangerController::*field) {
    return arranger != nullptr ? arranger->*field : none;
  };

  for (const FeatureRegistry::Entry& e : features().entries())
    if (e.controller != nullptr && e.row != nullptr && !e.row->pages[0].empty())
      guarded([&] { e.controller->ShowPageFirst(std::string(e.row->pages[0])); });
  // Set after the loop, so the base scene is the one that stands, whichever pages were shown last.
  guarded([&] { organizer().setActualScene(std::string(features().baseScene())); });
  s.CurrentMixName = "Start";

  guarded([&] { s.TrackWindowRect = rectOf(skin, arrangerIndex(&ArrangerController::TRACKWINDOW_I)); });
  guarded([&] {
    const int32_t popup = arrangerIndex(&ArrangerController::SAMPLEVOLUME_SCROLL_I);
    // Divided as a fraction, so an odd size reaches the conversion with its half: a width of 25
    // gives 12.5 before it is made whole.
    s.VolumePopupHalfWidth = plat::text::toInt32(skin.GetElemetWidth(popup) / 2.0);
    s.VolumePopupHalfHeight = plat::text::toInt32(skin.GetElemetHeight(popup) / 2.0);
  });
  guarded([&] {
    auto* studio = features().published<skin::scenes::Studio3DController>();
    s.AnimatorTrackRect = rectOf(skin, studio != nullptr ? studio->ANIMATORTRACK_I : 0);
  });
  guarded([&] { s.FxStudioRect = rectOf(skin, arrangerIndex(&ArrangerController::FXSTUDIO_I)); });
  guarded([&] { s.SamplePoolSceneIndex = organizer().GetSceneIndex(s.SceneSamplePool); });
  for (const auto& [field, key] : kMessageTexts)
    guarded([&, &field = field, &key = key] { s.*field = skin.GetKonstante(key); });
}

// Index 0 stands for not found, so a name stored with 0 is reported as unresolved as well. Callers
// get -1 then and must test for it before using the index.
int32_t UniMatrix::GetNameIndex(std::string_view elementName) {
  int32_t index = 0;
  guarded([&] {
    if (const int32_t* found =
            app_.elementIndexByName != nullptr ? app_.elementIndexByName->find(elementName) : nullptr)
      index = *found;
  });
  if (index != 0) return index;
  // Counts failed lookups, not distinct names: the same unknown name asked for twice adds two.
  ++state().UnresolvedNameCount;
  trace(std::string(elementName) + " konnte keinem Index zugeordnet werden");
  return -1;
}
