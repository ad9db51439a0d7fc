#include "features/samplepool/qb_SamplePool.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ProgramServices.h"
#include "control/ArrangerController.h"
#include "control/KeptWork.h"
#include "control/NameQuestion.h"
#include "engine/EngineFacts.h"
#include "foundation/ExplorerHost.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "ui/qB_Archiv.h"
#include "platform/gui/VirtualKeys.h"

namespace text = plat::text;
namespace gui = plat::gui;

namespace {

constexpr int32_t kByScene = -1;

struct CategoryName {
  const char* name;
  int32_t group;
  int32_t family;
};
using F = qb_SamplePool::Family;
constexpr CategoryName kCategoryNames[] = {
    {"SP_BEATS", 1, F::kMainFamily},        {"SP_BASS", 3, F::kMainFamily},          {"SP_KEYS", 5, F::kMainFamily},
    {"SP_SPHERES", 6, F::kMainFamily},      {"SP_MALE", 7, F::kMainFamily},          {"SP_FX", 9, F::kMainFamily},
    {"SP_EXTRA", 10, F::kMainFamily},       {"SP_MYSOUNDS", 12, kByScene},           {"SP_KICK", 13, F::kDrumsFamily},
    {"SP_SNARE", 14, F::kDrumsFamily},      {"SP_HIHAT", 15, F::kDrumsFamily},       {"SP_CYMBAL", 16, F::kDrumsFamily},
    {"SP_PERCUSSION", 17, F::kDrumsFamily}, {"SP_GROOVEEXTRA", 18, F::kDrumsFamily}, {"SP_ACID", 19, F::kHyperFamily},
    {"SP_MELLOW", 20, F::kHyperFamily},     {"SP_PERCUSSIVE", 21, F::kHyperFamily},  {"SP_SAMPLES", 23, F::kBassFamily},
    {"SP_SKYBOX", 25, F::k3DFamily},        {"SP_SKYWALL", 26, F::k3DFamily},        {"SP_FLUIDS", 27, F::k3DFamily},
    {"SP_OUTER", 28, F::k3DFamily},         {"SP_INNER1", 29, F::k3DFamily},         {"SP_INNER2", 30, F::k3DFamily},
    {"SP_TYPO", 31, F::k3DFamily},          {"SP_STARS", 32, F::k3DFamily},
};

// The chord generator has no scene in this program: its name is empty and matches no scene.
constexpr const char* kChordScene = "";

bool is(const std::string& a, const char* b) { return text::equalsNoCase(a, b); }

// The family whose category the pool's own-samples button sets in a scene; -1 in any other.
int32_t ownSamplesFamily(const std::string& scene) {
  if (is(scene, "MAIN") || is(scene, "FXBOX")) return F::kMainFamily;
  if (is(scene, "DRUMMATRIX") || is(scene, "DRUMPADS")) return F::kDrumsFamily;
  if (is(scene, "HYPERGENERATOR")) return F::kHyperFamily;
  if (is(scene, "BASSGENERATOR")) return F::kBassFamily;
  if (*kChordScene != '\0' && is(scene, kChordScene)) return F::kChordFamily;
  return -1;
}

// The family a scene change re-activates; -1 for scenes without one.
int32_t sceneFamily(const std::string& scene) {
  if (is(scene, "GrooveGenerator")) return F::kDrumsFamily;
  if (is(scene, "ANIMATOR")) return F::k3DFamily;
  return ownSamplesFamily(scene);
}

// Rounded to the nearest whole number, halves to the even one.
int32_t wholeOf(double v) { return text::toInt32(v); }

// An engine name buffer: 513 blanks the engine writes a NUL-ended name into.
std::string cutAtNul(const std::string& buffer) { return buffer.substr(0, buffer.find('\0')); }

}  // namespace

int32_t qb_SamplePool::dropGroupOf(std::string_view elementName) {
  for (const CategoryName& c : kCategoryNames)
    if (c.family != F::k3DFamily && text::equalsNoCase(elementName, c.name)) return c.group;
  return 0;
}

std::string qb_SamplePool::currentScene() {
  std::string scene;
  guarded([&] { scene = app_.organizer().actualScene(); });
  return scene;
}

double qb_SamplePool::groupScroll(int32_t group) const {
  return group >= 0 && group < kGroups ? groupScroll_[static_cast<std::size_t>(group)] : 0.0;
}

int32_t qb_SamplePool::rowsOf(int32_t group) const {
  return group >= 0 && group < kGroups ? samples.fill.rowsPerGroup[static_cast<std::size_t>(group)] : 0;
}

// ---------------------------------------------------------------- start

bool qb_SamplePool::samplesNotKept() const {
  for (int32_t item = samples.firstItemOfRun; item <= samples.catalogue.count(); ++item)
    if (const SampleRecord* r = samples.catalogue.record(item);
        r != nullptr && !r->file.empty() && !samples.keptOnDisk(r->file.view()))
      return true;
  return false;
}

std::string qb_SamplePool::WorkLostAtEnd() {
  if (!samplesNotKept()) return {};
  // Room may have come back since the catalogue could not be written: what
  // is written now is kept, and nothing need be asked.
  guarded([&] { SaveAtEnd(); });
  return samplesNotKept() ? "M_KILLPOOLSAMPLE" : "";
}

void qb_SamplePool::SaveAtEnd() {
  const std::string noWriteBack = app_.state.SoundLibraryFolder + "Morvel40d.inf";
  if (!plat::text::equalsNoCase(samples.catalogue.catalogueFile, noWriteBack)) samples.SaveSampleDatabase();
}

// ---------------------------------------------------------------- what the engine reads and writes

namespace {

// The fields of a pool entry the engine's sample resolution reads.
CatalogueSample engineView(const SampleRecord& r) {
  CatalogueSample s;
  s.item = r.item;
  s.number = r.number;
  s.length = r.length;
  s.displayLength = r.displayLength;
  s.group = r.group;
  s.start = r.blockStart;
  s.file = r.file;
  s.secondFile = r.sourceFile;
  s.block = r.block;
  s.lengthInBlock = r.blockLength;
  s.displayName = r.displayName;
  s.rowX = r.rowX;
  s.loopFlag = r.loopFlag;
  return s;
}

SampleRecord* rowSlot(allSamples& samples, int32_t index) {
  if (index < 0 || index > SampleListFill::kRowSlots) return nullptr;
  return &samples.fill.rowBuffer[static_cast<std::size_t>(index)];
}

}  // namespace

bool qb_SamplePool::catalogueItem(std::string_view displayName, int32_t& item) {
  item = samples.catalogue.find(displayName);
  return item != 0;
}

bool qb_SamplePool::catalogueRecord(int32_t item, CatalogueSample& record) {
  const SampleRecord* r = samples.catalogue.record(item);
  if (r == nullptr) return false;
  record = engineView(*r);
  return true;
}

void qb_SamplePool::setCatalogueFile(int32_t item, std::string_view file) {
  if (SampleRecord* r = samples.catalogue.record(item)) r->file = std::string(file);
}

std::string qb_SamplePool::libraryPathForBlock(int32_t block) {
  const auto it = samples.catalogue.blockFolders.find(std::to_string(block));
  return it != samples.catalogue.blockFolders.end() ? it->second : std::string();
}

bool qb_SamplePool::poolRowEntry(int32_t index, CatalogueSample& entry) {
  const SampleRecord* slot = rowSlot(samples, index);
  if (slot == nullptr) return false;
  entry = engineView(*slot);
  return true;
}

void qb_SamplePool::setPoolRowTexts(int32_t index, std::string_view displayName, std::string_view file,
                                    std::string_view secondFile) {
  if (SampleRecord* slot = rowSlot(samples, index)) {
    slot->displayName = std::string(displayName);
    slot->file = std::string(file);
    slot->sourceFile = std::string(secondFile);
  }
}

void qb_SamplePool::LoadAtStart() { samples.InitSampleDatabase(); }

// The catalogue is read before the dialog scene exists; one that could not be
// moved aside stays as it is and is not written back.
void qb_SamplePool::TellStartProblems() {
  if (samples.loadProblem().empty()) return;
  SkinEngineFacade& skin = app_.skinEngine();
  const std::string& kept = samples.damagedCopy();
  const std::string text = kept.empty()
                               ? skin.GetKonstante("M_CATALOGUE_DAMAGED") + "\r\n" + samples.catalogue.catalogueFile
                               : skin.GetKonstante("M_CATALOGUE_DAMAGED_KEPT") + "\r\n" + kept;
  auto& message = app_.features.view<skin::scenes::MessageController>();
  message.Ask(Question::notice(skin.GetKonstante("M_TITLE"), text, skin.GetKonstante("M_OK")));
}

void qb_SamplePool::FirstInit() {
  categories_.clear();
  for (const CategoryName& c : kCategoryNames) categories_.push_back({nameIndex(c.name), c.group, c.family});
  const auto indexOf = [&](const char* name) {
    for (std::size_t i = 0; i < std::size(kCategoryNames); ++i)
      if (text::equalsNoCase(kCategoryNames[i].name, name)) return categories_[i].index;
    return -1;
  };
  BEATS_I = indexOf("SP_BEATS");
  KICK_I = indexOf("SP_KICK");
  ACID_I = indexOf("SP_ACID");
  SAMPLES_I = indexOf("SP_SAMPLES");
  BACKGROUNDS_01_I = indexOf("SP_SKYBOX");
  MYSOUNDS_I = indexOf("SP_MYSOUNDS");
  resolve({
      {"SP_SAMPLE_WINDOW", &SAMPLE_WINDOW_I},
      {"SP_EXPLORER", &EXPLORER_I},
      {"SP_WWWARCHIVE", &WWWARCHIVE_I},
      {"SP_CLOSE", &CLOSE_I},
      {"SP_SCROLL", &SCROLL_I},
      {"SP_TRICK", &TRICK_I},
      {"SP_BACKGROUND", &BACKGROUND_I},
      {"SP_NORMAL_KONTEXT", &NORMAL_KONTEXT_I},
      {"SP_IMPORT_KONTEXT", &IMPORT_KONTEXT_I},
  });
  for (std::size_t i = 0; i < HIDE_I.size(); ++i)
    HIDE_I[i] = nameIndex("SP_HIDE_" + text::zeroPadded(static_cast<int64_t>(i) + 1, 2));
  lastPoolButton_.fill(TRICK_I);
  // The samples the pool took in during this run, each by its file; the
  // catalogue keeps those it was written with for the next start.
  keptwork::give(
      app_, this,
      [this] {
        std::vector<KeptWork> out;
        for (int32_t item = samples.firstItemOfRun; item <= samples.catalogue.count(); ++item)
          if (const SampleRecord* r = samples.catalogue.record(item); r != nullptr && !r->file.empty())
            out.push_back({"pool sample", r->file.str(), "", samples.keptOnDisk(r->file.view())});
        return out;
      },
      [this](const KeptWork& w) {
        if (w.kind != "pool sample") return false;
        for (int32_t item = 1; item <= samples.catalogue.count(); ++item)
          if (const SampleRecord* r = samples.catalogue.record(item); r != nullptr && r->file.view() == w.name)
            return true;
        return false;
      });
}

void qb_SamplePool::SecondInit() {
  SkinEngineFacade& skin = app_.skinEngine();
  guarded([&] {
    const skin::Variant e(SAMPLE_WINDOW_I);
    archivLeft = skin.GetElemetLeft(e);
    archivTop = skin.GetElemetTop(e);
    archivWidth = skin.GetElemetWidth(e);
    archivHeight = skin.GetElemetHeight(e);
  });
  firstPool = true;
  samples.fill.rowsPerGroup.fill(0);
  groupScroll_.fill(1000.0);
  groupScroll_[0] = 0.0;
  guarded([&] { sceneHwnd = skin.GetSceneWindowHwnd(app_.organizer().GetSceneIndex("SAMPLEPOOL")); });
  guarded([&] {
    buttonAllPos_ = wholeOf(text::val(skin.GetElemetSpecial(SAMPLE_WINDOW_I, "BUTTONALLPOS")));
    buttonAll_ = wholeOf(text::val(skin.GetElemetSpecial(SAMPLE_WINDOW_I, "BUTTONALL")));
    buttonFirst_ = nameIndex(skin.GetElemetSpecial(SAMPLE_WINDOW_I, "BUTTONFIRST"));
  });
  buttonSlots_.assign(static_cast<std::size_t>(std::max(buttonAllPos_, 0)) + 1, PoolButtonSlot{});
  guarded([&] { ReadPoolButtonLayout(); });
  guarded([&] { ShowPoolButtonsForScene("MAIN"); });
}

void qb_SamplePool::SetPoolDefaults() {
  lastPoolButton_[F::kMainFamily] = BEATS_I;
  lastPoolButton_[F::k3DFamily] = BACKGROUNDS_01_I;
  lastPoolButton_[F::kDrumsFamily] = KICK_I;
  lastPoolButton_[F::kHyperFamily] = ACID_I;
  lastPoolButton_[F::kBassFamily] = SAMPLES_I;
  lastPoolButton_[F::kChordFamily] = SOUNDS_I;
}

// ---------------------------------------------------------------- commands

const qb_SamplePool::Category* qb_SamplePool::categoryOf(int32_t elementIndex) const {
  if (elementIndex <= 0) return nullptr;
  for (const Category& c : categories_)
    if (c.index == elementIndex) return &c;
  return nullptr;
}

int32_t qb_SamplePool::TakeCommand(const std::string& befehl, const std::string& befehlValue,
                                   const std::string& /*elementName*/, int32_t elementIndex,
                                   const std::string& scrollValue) {
  if (is(befehl, "KontextMenu")) {
    if (app_.services != nullptr) guarded([&] { app_.services->proxy.R_UpdateDisplayWindows(); });
    OrganizeContextMenu(befehlValue);
    return 0;
  }
  const auto mine = [&](int32_t field) { return field > 0 && field == elementIndex; };
  FoundationContext* f = app_.services != nullptr ? &app_.services->foundation : nullptr;
  const auto hourglass = [&] {
    if (f != nullptr) guarded([&] { f->toolBox.ZeigeUhr(); });
  };
  int32_t result = 1;
  if (mine(CLOSE_I)) {
    hourglass();
    guarded([&] {
      if (ArrangerController* arranger = app_.features.published<ArrangerController>()) arranger->closePool();
    });
  } else if (const Category* c = categoryOf(elementIndex)) {
    hourglass();
    categoryClick(*c);
  } else if (mine(EXPLORER_I) || mine(WWWARCHIVE_I)) {
    hourglass();
    paneClick(elementIndex);
  } else if (mine(SCROLL_I)) {
    const std::optional<double> v = text::parseNumber(scrollValue);
    if (v && actualGroupNum >= 0 && actualGroupNum < kGroups) groupScroll_[std::size_t(actualGroupNum)] = *v;
    guarded([&] { seekGroup(actualGroupNum); });
  } else if (mine(TRICK_I) || mine(BACKGROUND_I) || mine(SAMPLE_WINDOW_I) || mine(NORMAL_KONTEXT_I) ||
             mine(IMPORT_KONTEXT_I) || std::any_of(HIDE_I.begin(), HIDE_I.end(), mine)) {
    // Place holders: nothing to do.
  } else {
    result = 0;
  }
  forceSwitch_ = false;
  if (f != nullptr) guarded([&] { f->toolBox.ZeigeZeiger(); });
  return result;
}

void qb_SamplePool::categoryPushed(int32_t button) {
  if (button <= 0) return;
  FoundationContext* f = app_.services != nullptr ? &app_.services->foundation : nullptr;
  guarded([&] { app_.skinEngine().ShowButtonPushed(button); });
  if (const Category* c = categoryOf(button)) {
    if (f != nullptr) guarded([&] { f->toolBox.ZeigeUhr(); });
    categoryClick(*c);
  }
  forceSwitch_ = false;
  if (f != nullptr) guarded([&] { f->toolBox.ZeigeZeiger(); });
}

void qb_SamplePool::categoryClick(const Category& c) {
  const int32_t family = c.family == kByScene ? ownSamplesFamily(currentScene()) : c.family;
  if (family < 0) return;
  int32_t& slot = lastPoolButton_[static_cast<std::size_t>(family)];
  lightCategory(c.index);
  if (slot == c.index && !forceSwitch_) return;
  slot = c.index;
  SwitchPool(c.group);
}

// The category shown stays lit and the other shown categories go dark, so a
// glance tells which one the list holds; hidden buttons are left hidden.
void qb_SamplePool::lightCategory(int32_t lit) {
  SkinEngineFacade& skin = app_.skinEngine();
  for (const PoolButtonSlot& slot : buttonSlots_) {
    const int32_t e = slot.shownElement;
    if (e < 1 || categoryOf(e) == nullptr) continue;
    guarded([&] { skin.SetButtonStateSilent(e, e == lit ? "active" : "passive", true); });
  }
  // A category shown hides the panes, so their buttons go dark too.
  if (lit > 0)
    for (int32_t pane : {EXPLORER_I, WWWARCHIVE_I})
      if (pane > 0) guarded([&] { skin.SetButtonStateSilent(pane, "passive", true); });
}

void qb_SamplePool::SwitchPool(int32_t group) {
  actualGroupNum = group;
  guarded([&] { samples.FillSampleWindow(sortMode, actualGroupNum); });
  SkinEngineFacade& skin = app_.skinEngine();
  const int32_t rows = rowsOf(group);
  if (rows != 0)
    guarded([&] {
      skin.UniversalBefehl("UB_SetJumpStep", {skin::Variant(SCROLL_I), skin::Variant(wholeOf(1000.0 / rows) * 5)});
    });
  guarded([&] { skin.SetScrollerValueSilent(SCROLL_I, groupScroll(group), true); });
  guarded([&] { seekGroup(group); });
}

int32_t qb_SamplePool::shownRows() {
  if (shownRows_ == 0 && app_.services != nullptr)
    guarded([&] {
      int32_t first = 0, count = 0;
      app_.services->proxy.R_GetArchiveRowsShown(first, count);
      // A list without a height yet answers one row; it is asked again later.
      if (count > 1) shownRows_ = count;
    });
  return shownRows_ > 0 ? shownRows_ : kShownRows;
}

int32_t qb_SamplePool::firstRowShown(int32_t group) {
  const int32_t rows = rowsOf(group), shown = shownRows();
  return rows <= shown ? 0 : wholeOf((1.0 - groupScroll(group) / 1000.0) * (rows - shown));
}

void qb_SamplePool::seekGroup(int32_t group) {
  if (rowsOf(group) <= shownRows() || app_.services == nullptr) return;
  app_.services->proxy.R_ArchiveSeekToTrak(firstRowShown(group));
}

void qb_SamplePool::scrollTo(int32_t group, int32_t first) {
  const int32_t last = rowsOf(group) - shownRows();
  if (group < 0 || group >= kGroups || last <= 0) return;
  groupScroll_[static_cast<std::size_t>(group)] =
      1000.0 * (1.0 - static_cast<double>(std::clamp(first, 0, last)) / last);
  guarded([&] { app_.skinEngine().SetScrollerValueSilent(SCROLL_I, groupScroll(group), true); });
}

void qb_SamplePool::PreviewSample(const std::string& name) { samples.PreviewSample(name); }

void qb_SamplePool::FollowListScroll() {
  if (app_.services == nullptr) return;
  int32_t first = 0, count = 0;
  guarded([&] { app_.services->proxy.R_GetArchiveRowsShown(first, count); });
  scrollTo(actualGroupNum, first);
}

void qb_SamplePool::showRenamed(const std::string& name) {
  if (app_.services == nullptr) return;
  const int32_t row = app_.services->proxy.R_SelectArchiveSample(name);
  const int32_t g = actualGroupNum;
  if (row < 0 || rowsOf(g) <= shownRows()) return;
  // Scrolling stops at either end: the sample is then nearer the list's top
  // or on one of its last rows, and in view all the same.
  scrollTo(g, row - renameShownRow_);
  seekGroup(g);
}

// ---------------------------------------------------------------- line steps

void qb_SamplePool::LineUpPool() { lineStep(1); }
void qb_SamplePool::LineDownPool() { lineStep(-1); }

void qb_SamplePool::lineStep(int32_t direction) {
  const int32_t g = actualGroupNum;
  if (g < 0 || g >= kGroups) return;
  double& value = groupScroll_[static_cast<std::size_t>(g)];
  const int32_t rows = rowsOf(g), shown = shownRows();
  if (rows > shown) {
    const int32_t step = wholeOf(1000.0 / (rows - shown));
    value = std::clamp(value + direction * step, 0.0, 1000.0);
  }
  guarded([&] { app_.skinEngine().SetScrollerValueSilent(SCROLL_I, value, true); });
  guarded([&] { seekGroup(g); });
}

// ---------------------------------------------------------------- per-scene buttons

void qb_SamplePool::ReadPoolButtonLayout() {
  SkinEngineFacade& skin = app_.skinEngine();
  for (int32_t e = buttonFirst_; buttonFirst_ > 0 && e < buttonFirst_ + buttonAll_; ++e) {
    guarded([&] {
      const double p = text::val(skin.GetElemetSpecial(e, "BUTTONPOS"));
      // A position outside the layout leaves the button out of it.
      if (p < 0 || p > buttonAllPos_) return;
      PoolButtonSlot& slot = buttonSlots_[static_cast<std::size_t>(wholeOf(p))];
      slot.shownElement = -1;
      const std::string hide = skin.GetElemetSpecial(e, "HIDEELEMENT");
      slot.hideElement = hide.empty() ? -1 : nameIndex(hide);
      for (int32_t n = 1;; ++n) {
        const std::string scene = skin.GetElemetSpecial(e, "SZENE" + text::zeroPadded(n, 2));
        if (scene.empty()) break;
        slot.hasScenes = true;
        slot.sceneElements.emplace(text::toUpper(scene), e);  // the first button of a scene stays
      }
    });
  }
}

void qb_SamplePool::ShowPoolButtonsForScene(const std::string& sceneName) {
  SkinEngineFacade& skin = app_.skinEngine();
  const std::string key = text::toUpper(sceneName);
  for (int32_t p = 1; p <= buttonAllPos_ && p < static_cast<int32_t>(buttonSlots_.size()); ++p) {
    PoolButtonSlot& slot = buttonSlots_[static_cast<std::size_t>(p)];
    const auto it = slot.sceneElements.find(key);
    const int32_t e = it != slot.sceneElements.end() ? it->second : slot.hideElement;
    if (e == slot.shownElement) continue;
    if (slot.shownElement >= 1) guarded([&] { skin.SetElementVisible(slot.shownElement, false); });
    guarded([&] { skin.SetElementVisible(e, true); });
    slot.shownElement = e;
  }
}

void qb_SamplePool::ChangePool(const std::string& sceneName, bool force) {
  SkinEngineFacade& skin = app_.skinEngine();
  if (!force) {
    if (text::equalsNoCase(sceneName, habIchSchon)) return;
    habIchSchon = sceneName;
    guarded([&] { ShowPoolButtonsForScene(sceneName); });
    guarded([&] { skin.SetScrollerValueSilent(SCROLL_I, groupScroll(actualGroupNum), true); });
    guarded([&] { seekGroup(actualGroupNum); });
  }
  forceSwitch_ = true;
  const int32_t family = sceneFamily(sceneName);
  if (family < 0) {
    SwitchPool(actualGroupNum);
    return;
  }
  // The category the scene's family showed last is shown again, refilled
  // even when it is the one shown (a new sort, a changed catalogue).
  if (const Category* c = categoryOf(lastPoolButton_[static_cast<std::size_t>(family)]))
    guarded([&] { categoryClick(*c); });
  forceSwitch_ = false;
}

// Over the scene it was last open over, the buttons stand as they were and
// only the list is made again (left as it is where nothing changed).
void qb_SamplePool::PoolOpened(const std::string& sceneName) {
  ChangePool(sceneName, text::equalsNoCase(sceneName, habIchSchon));
}

void qb_SamplePool::DropInNewGroup(const std::string& sampleName) {
  int32_t hit = 0;
  guarded([&] {
    const plat::Point at = gui::ws().cursorPos();
    hit = app_.skinEngine().GetHitButton(at.x, at.y);
  });
  if (hit <= 0) return;
  for (std::size_t i = 0; i < std::size(kCategoryNames); ++i) {
    if (categories_.size() <= i || categories_[i].index != hit || kCategoryNames[i].family == F::k3DFamily) continue;
    guarded([&] { samples.ChangeSampleGroup(sampleName, kCategoryNames[i].group); });
    return;
  }
}

// ---------------------------------------------------------------- the list's menu

void qb_SamplePool::OrganizeContextMenu(const std::string& key) {
  static constexpr struct {
    const char* key;
    const char* mode;
  } kSortKeys[] = {{"M_SORTING_NO", "NO"},
                   {"M_SORTING_ALPHABETICAL", "ALPHA"},
                   {"M_SORT_LENGTH", "SIZE"},
                   {"M_SORTING_HARMONY", "HARMONY"}};
  bool sorted = false;
  for (const auto& s : kSortKeys) {
    if (!is(key, s.key)) continue;
    sortMode = s.mode;
    sorted = true;
    guarded([&] { ChangePool(currentScene(), true); });
  }
  // The entries act on the sample the menu was opened on, not on the one the
  // pointer passed over since, nor on the selection; without a menu (the
  // Delete key) the delete takes the samples selected.
  const std::string on = std::exchange(menuSample_, std::string());
  if (!sorted && is(key, "M_RENAME_SAMPLE")) {
    guarded([&] { AskRenameSample(on); });
  } else if (!sorted && is(key, "M_DELETE_SAMPLE")) {
    guarded([&] { AskDeleteSamples(on.empty() ? selectedSamples() : std::vector<std::string>{on}); });
  }
  SkinEngineFacade& skin = app_.skinEngine();
  if (app_.state.QuicktipsOn) guarded([&] { skin.UniversalBefehl("UB_QuickTipsOn", {}); });
  guarded([&] { skin.UniversalBefehl("UB_UnLockSurface", {}); });
  guarded([&] { skin.UniversalBefehl("UB_SetFocus", {}); });
  if (app_.services != nullptr) guarded([&] { app_.services->foundation.toolBox.ZeigeZeiger(); });
}

void qb_SamplePool::AskRenameSample(const std::string& name) {
  const SampleRecord* r = samples.catalogue.record(samples.catalogue.find(name));
  const std::string label = r != nullptr ? r->file.str() : std::string();
  renameName_ = name;
  // The sample the question is about is the one selected.
  renameShownRow_ = 0;
  if (app_.services != nullptr) {
    qb_AudioProxy& proxy = app_.services->proxy;
    const int32_t row = proxy.R_SelectArchiveSample(name);
    int32_t first = 0, count = 1;
    proxy.R_GetArchiveRowsShown(first, count);
    // A sample out of view (a name the pointer rested on before a scroll) comes back on the first row.
    if (row >= first && row < first + count) renameShownRow_ = row - first;
  }
  auto& message = app_.features.view<skin::scenes::MessageController>();
  const AppState& s = app_.state;
  message.Ask(
      sampleNameQuestion(s, name, label, [this](const std::string& typed) { DLT001_SampleName_Answer(1, typed); }));
}

void qb_SamplePool::DLT001_SampleName_Answer(int32_t answer, const std::string& newName) {
  if (answer != 1 || newName.empty()) return;
  std::string renamed;
  guarded([&] { renamed = samples.RenameSample(renameName_, newName); });
  // Re-sorted, the list would otherwise move the sample away from under the pointer.
  if (!renamed.empty()) guarded([&] { showRenamed(renamed); });
}

void qb_SamplePool::AskDeleteSamples(const std::vector<std::string>& names) {
  // Only a sample with its own file can go; the question names each one.
  deleteNames_.clear();
  for (const std::string& name : names) {
    const SampleRecord* r = samples.catalogue.record(samples.catalogue.find(name));
    if (r != nullptr && !r->file.empty() &&
        std::none_of(deleteNames_.begin(), deleteNames_.end(),
                     [&](const std::string& n) { return is(n, name.c_str()); }))
      deleteNames_.push_back(r->displayName.str());
  }
  if (deleteNames_.empty()) return;
  SkinEngineFacade& skin = app_.skinEngine();
  std::string body;
  guarded([&] { body = skin.GetKonstante("M_DELETE_SAMPLE_TEXT"); });
  // A few names, each on its line, and how many more: the question stays in its box.
  constexpr std::size_t kNamed = 3;
  for (std::size_t i = 0; i < deleteNames_.size() && i < kNamed; ++i) body += "\r\n" + deleteNames_[i];
  if (deleteNames_.size() > kNamed) {
    std::string more;
    guarded([&] { more = skin.GetKonstante("M_DELETE_SAMPLES_MORE"); });
    body += "\r\n" + text::replaceAll(more, "%1", std::to_string(deleteNames_.size() - kNamed));
  }
  auto& message = app_.features.view<skin::scenes::MessageController>();
  const AppState& s = app_.state;
  // Yes (Enter) deletes; No and Esc keep them.
  Question q;
  q.title = s.TextDeleteSampleTitle;
  q.text = std::move(body);
  q.button1 = s.TextYes;
  q.button2 = s.TextNo;
  q.answer = [this](const QuestionAnswer& a) {
    if (a.button == 1) DLS005_DeleteSample_Answer(1);
  };
  message.Ask(std::move(q));
}

std::string qb_SamplePool::nextSelectedSample() {
  std::string name(513, ' ');
  if (app_.services != nullptr) guarded([&] { app_.services->proxy.R_GetArchiveSelectedWave(name); });
  return cutAtNul(name);
}

std::vector<std::string> qb_SamplePool::selectedSamples() {
  // The engine names each selected sample once and then an empty name; the
  // loop is still bounded by the samples there are, so an engine that
  // repeats a name cannot hold it for ever.
  std::vector<std::string> names;
  const int32_t most = samples.catalogue.count() + 1;
  for (int32_t round = 0; round < most; ++round) {
    std::string name = nextSelectedSample();
    if (name.empty() || text::equalsNoCase(name, std::string(513, ' '))) break;
    names.push_back(std::move(name));
  }
  return names;
}

void qb_SamplePool::DLS005_DeleteSample_Answer(int32_t answer) {
  // The samples the question named, whatever is selected or under the pointer now.
  const std::vector<std::string> names = std::exchange(deleteNames_, {});
  if (answer == 1)
    for (const std::string& name : names) {
      // Kept to come back should an undo bring its clips back to the song.
      if (const SampleRecord* r = samples.catalogue.record(samples.catalogue.find(name)); r != nullptr) {
        deleted_.push_back({r->displayName.str(), r->file.str(), r->group});
        keptwork::word("pool sample", r->file.str());
      }
      guarded([&] { samples.DeleteSample(name, false); });
    }
  guarded([&] { ChangePool(currentScene(), true); });
}

void qb_SamplePool::SongUndone() {
  if (deleted_.empty() || app_.services == nullptr) return;
  // The own samples the song uses now, each once: the engine's list is asked
  // to its end (a name given twice means it has gone round).
  std::vector<std::string> used;
  for (;;) {
    std::string name(513, ' ');
    guarded([&] { app_.services->proxy.R_GetImportSample(name); });
    name = cutAtNul(name);
    if (name.empty() || text::equalsNoCase(name, std::string(513, ' ')) ||
        std::any_of(used.begin(), used.end(), [&](const std::string& u) { return is(u, name.c_str()); }))
      break;
    used.push_back(std::move(name));
  }
  const auto back = [&](const DeletedSample& d) {
    return std::any_of(used.begin(), used.end(), [&](const std::string& u) { return is(u, d.name.c_str()); }) &&
           samples.catalogue.find(d.name) == 0 &&
           guardedOr(0, [&] { return samples.InsertNewSample(d.file, true, d.name, d.group); }) != 0;
  };
  std::erase_if(deleted_, back);
}

// ---------------------------------------------------------------- panes

int32_t qb_SamplePool::poolSceneWindow() {
  int32_t hwnd = 0;
  guarded([&] { hwnd = app_.skinEngine().GetSceneWindowHwnd(app_.organizer().GetSceneIndex("SAMPLEPOOL")); });
  return hwnd;
}

void qb_SamplePool::setDragMode(int32_t mode) {
  guarded([&] { app_.main().SetDragMode(mode); });
}

void qb_SamplePool::paneClick(int32_t elementIndex) {
  int32_t& slot = lastPoolButton_[F::kMainFamily];
  lightCategory(0);
  // The pane shown is the lit one.
  const int32_t other = elementIndex == WWWARCHIVE_I ? EXPLORER_I : WWWARCHIVE_I;
  if (other > 0) guarded([&] { app_.skinEngine().SetButtonStateSilent(other, "passive", true); });
  if (elementIndex == WWWARCHIVE_I) {
    if (!archivInit_) guarded([&] { InitArchiv(); });
    if (slot == elementIndex) return;
    guarded([&] { ShowArchiv(); });
    slot = elementIndex;
    setDragMode(2);
  } else {
    if (!explorerInit_) guarded([&] { InitExplorer(); });
    if (slot == elementIndex) return;
    guarded([&] { ShowExplorer(); });
    slot = elementIndex;
    setDragMode(1);
  }
}

void qb_SamplePool::InitArchiv() {
  if (explorerDa) HideExplorer();
  archivDa = true;
  qB_Archiv* pane = app_.main().archivePane();
  if (pane == nullptr) return;
  guarded([&] { pane->SetHeigth(archivHeight); });
  guarded([&] { pane->SetWidth(archivWidth); });
  guarded([&] { pane->SetTop(archivTop); });
  guarded([&] { pane->SetLeft(archivLeft); });
  guarded([&] { pane->qbi().setSize(archivWidth + 200, archivHeight + 200); });
  guarded([&] { pane->SetURL(pane->soundArchivePage()); });
  plat::clock::sleep(300);
  archivInit_ = true;
}

void qb_SamplePool::ShowArchiv() {
  if (explorerDa) HideExplorer();
  archivDa = true;
  qB_Archiv* pane = app_.main().archivePane();
  if (pane == nullptr) return;
  const int32_t parent = poolSceneWindow();
  guarded([&] { gui::ws().setParent(pane->hWnd(), static_cast<gui::Hwnd>(parent)); });
  guarded([&] { gui::ws().bringToTop(pane->hWnd()); });
  guarded([&] { pane->SetVisible(true); });
}

void qb_SamplePool::HideArchiv() {
  archivDa = false;
  qB_Archiv* pane = app_.main().archivePane();
  if (pane == nullptr) return;
  guarded([&] { pane->SetVisible(false); });
  guarded([&] { gui::ws().setParent(pane->hWnd(), 0); });
}

void qb_SamplePool::InitExplorer() {
  if (app_.services == nullptr) return;
  qB_Ex& host = app_.services->windows.explorerHost();
  plat::explorer::QBExplorer& qbe = host.qbe();
  guarded([&] { qbe.setPatterns({"*.mp3", "*.wav", "*.qsb"}); });
  guarded([&] { qbe.place(plat::Rect::fromSize(0, 0, archivWidth, archivHeight)); });
  // &HD0EFFF: a pale yellow, the colour's bytes read blue, green, red. The
  // file picked is marked in a colour of its own, so the one heard shows.
  const plat::Pixel pale = plat::rgb(0xFF, 0xEF, 0xD0);
  guarded([&] { qbe.setColours(pale, plat::rgb(0, 0, 0), plat::rgb(0x60, 0x30, 0x00)); });
  guarded([&] { qbe.DragStarted = [this](const std::string&) { app_.main().StartPaneDrag(); }; });
  // The control's start folder: the sound library, where the samples are.
  guarded([&] { qbe.setFolder(app_.state.SoundLibraryFolder); });
  guarded([&] {
    gui::ws().moveWindow(host.hWnd(), plat::Rect::fromSize(archivLeft, archivTop, archivWidth, archivHeight));
  });
  explorerInit_ = true;
}

void qb_SamplePool::ShowExplorer() {
  if (archivDa) HideArchiv();
  explorerDa = true;
  if (app_.services == nullptr) return;
  qB_Ex& host = app_.services->windows.explorerHost();
  const int32_t parent = poolSceneWindow();
  guarded([&] { gui::ws().setParent(host.hWnd(), static_cast<gui::Hwnd>(parent)); });
  // Over the engine's list, which lies in the same scene window.
  guarded([&] { gui::ws().bringToTop(host.hWnd()); });
  guarded([&] { gui::ws().show(host.hWnd(), true); });
}

void qb_SamplePool::HideExplorer() {
  if (app_.services != nullptr) {
    qB_Ex& host = app_.services->windows.explorerHost();
    guarded([&] { gui::ws().show(host.hWnd(), false); });
    guarded([&] { gui::ws().setParent(host.hWnd(), 0); });
  }
  explorerDa = false;
}

bool qb_SamplePool::TakeKey(int16_t keyCode, int16_t shift, bool down) {
  namespace vk = plat::gui::vk;
  // The pool group of the user's own imported samples.
  constexpr int32_t kUserSampleGroup = 12;
  if (!down || shift != 0) return false;
  if (keyCode == vk::Up || keyCode == vk::Down) {
    guarded([&] { keyCode == vk::Up ? LineUpPool() : LineDownPool(); });
    return true;
  }
  if (keyCode != vk::Delete || actualGroupNum != kUserSampleGroup) return false;
  // The key opens no menu: it deletes the samples selected, not those a menu was opened on before.
  menuSample_.clear();
  guarded([&] { OrganizeContextMenu("M_DELETE_SAMPLE"); });
  return true;
}

DropAnswer qb_SamplePool::TakeSoundDrop(const SoundDrop& drop) {
  if (drop.fromOutside)
    guarded([&] { showTakenIn(drop.name); });
  else
    DropInNewGroup(drop.name);
  return DropAnswer::Taken;
}

void qb_SamplePool::showTakenIn(const std::string& name) {
  const SampleRecord* r = samples.catalogue.record(samples.catalogue.find(name));
  if (r == nullptr) return;
  // The category of the sample's group that the scene's pool shows: My Sounds
  // for a new file, the old category for a file taken in before.
  const int32_t family = ownSamplesFamily(currentScene());
  const Category* shown = nullptr;
  for (const Category& c : categories_)
    if (c.index > 0 && c.group == r->group && (c.family == kByScene || c.family == family)) shown = &c;
  if (shown == nullptr || family < 0) return;
  lastPoolButton_[static_cast<std::size_t>(family)] = shown->index;
  lightCategory(shown->index);
  SwitchPool(shown->group);
  if (app_.services == nullptr) return;
  const int32_t row = app_.services->proxy.R_SelectArchiveSample(name);
  if (row < 0) return;
  const int32_t first = firstRowShown(actualGroupNum);
  if (row >= first && row < first + shownRows()) return;
  scrollTo(actualGroupNum, row);
  seekGroup(actualGroupNum);
}

int32_t qb_SamplePool::AddSample(const std::string& wavePath) {
  // A file saved over an earlier one (the person said it may be) is heard
  // as it is now wherever the song plays it, in this run as in the next.
  if (app_.services != nullptr) guarded([&] { app_.services->proxy.R_SoundFileChanged(wavePath); });
  return samples.InsertNewSample(wavePath, true, "", 0);
}

std::optional<CatalogueEntry> qb_SamplePool::ImportSoundFile(const std::string& path) {
  const std::string wave = samples.IntakeSoundFile(path);
  if (wave.empty()) return std::nullopt;
  SampleCatalogue& catalogue = samples.catalogue;
  const int32_t item = samples.InsertNewSample(wave, true, "", 0);
  if (item == 0) return std::nullopt;
  const SampleRecord* record = catalogue.record(item);
  // A file imported before comes back as its old record.
  for (int32_t i = catalogue.count(); record == nullptr && i >= 1; --i) {
    const SampleRecord* r = catalogue.record(i);
    if (r != nullptr && sampleimport::namesOneFile(r->file.str(), wave)) record = r;
  }
  if (record == nullptr) return std::nullopt;
  return CatalogueEntry{record->displayName.str(), record->file.str(), record->length, record->group, record->item};
}
