// The pool scene's controller over a skin of the test's making: the category
// buttons each scene shows, the category each kind of scene comes back to,
// line steps of the list, and what each entry of the list's menu does.
#include <map>

#include "platform/gui/VirtualKeys.h"
#include "PoolFixture.h"
#include "engine/ArchiveShown.h"
#include "support/kit/RecordingMain.h"
#include "platform/text/Text.h"
#include "skin/scenes/FeatureViews.h"

namespace pooltest {
namespace {

// Every element name of the scene, numbered from 1 in this order.
const std::vector<std::string> kElements = {
    "SP_BEATS",    "SP_BASS",   "SP_KEYS",          "SP_SPHERES", "SP_MALE",    "SP_FX",         "SP_EXTRA",
    "SP_MYSOUNDS", "SP_KICK",   "SP_SNARE",         "SP_HIHAT",   "SP_CYMBAL",  "SP_PERCUSSION", "SP_GROOVEEXTRA",
    "SP_ACID",     "SP_MELLOW", "SP_PERCUSSIVE",    "SP_SAMPLES", "SP_SKYBOX",  "SP_SKYWALL",    "SP_FLUIDS",
    "SP_OUTER",    "SP_INNER1", "SP_INNER2",        "SP_TYPO",    "SP_STARS",   "SP_EXPLORER",   "SP_WWWARCHIVE",
    "SP_CLOSE",    "SP_SCROLL", "SP_SAMPLE_WINDOW", "SP_TRICK",   "SP_HIDE_01", "SP_HIDE_02",    "SP_BACKGROUND"};

int32_t indexOf(const std::string& name) {
  for (std::size_t i = 0; i < kElements.size(); ++i)
    if (kElements[i] == name) return int32_t(i) + 1;
  return -1;
}

// A dialog known only by the view it publishes: the pool asks through that alone.
class Dialogs : public skin::scenes::MessageController {
 public:
  std::vector<std::string> shown;
  void Ask(Question q) override {
    shown.push_back(q.name ? "edit '" + *q.name + "' '" + q.label + "'" : "message " + q.title);
    question_ = std::move(q);
  }
};

// The engine's selection as the test gives it; `repeat` names the first sample for ever.
class ScenePool : public qb_SamplePool {
 public:
  using qb_SamplePool::qb_SamplePool;
  std::vector<std::string> selected;
  bool repeat = false;
  std::size_t asked = 0;

 protected:
  std::string nextSelectedSample() override {
    ++asked;
    if (repeat) return selected.empty() ? std::string() : selected.front();
    return asked <= selected.size() ? selected[asked - 1] : std::string();
  }
};

class PoolSceneTest : public PoolTest {
 protected:
  PoolSceneTest() {
    sceneSkin.names = kElements;
    app.setSkinEngine(&sceneSkin);
    names.skin = &sceneSkin;
    app.setMain(&names);
    app.setOrganizer(&scenes);
    app.features.add("qb_Message", static_cast<skin::scenes::MessageController&>(dialogs));
    sceneSkin.sendTo(&scene);
    scene.sortMode = "NO";
  }
  ~PoolSceneTest() override {
    app.setSkinEngine(nullptr);
    app.setMain(nullptr);
    app.setOrganizer(nullptr);
  }
  void started(const std::vector<cattest::Rec>& records = {}) {
    put(kCatalogue, cattest::catalogueOf(records));
    scene.FirstInit();
    scene.samples.InitSampleDatabase();
    scene.SecondInit();
  }
  int32_t click(const std::string& element, const std::string& scroll = "") {
    return scene.TakeCommand("CATEGORY", "", element, indexOf(element), scroll);
  }
  // The scroller's wheel steps and silent values, in order.
  std::vector<std::string> wheel() {
    std::vector<std::string> lines;
    for (const std::string& l : sceneSkin.log)
      if (l.rfind("UB_SetJumpStep ", 0) == 0 || l.rfind("SetScrollerValueSilent ", 0) == 0) lines.push_back(l);
    return lines;
  }
  std::vector<std::string> seeks() {
    std::vector<std::string> rows;
    for (const std::string& c : engineCalls("ArchiveSeekToTrak")) rows.push_back(c.substr(c.find(',') + 1));
    return rows;
  }
  const SampleCatalogue& cat() { return scene.samples.catalogue; }
  SampleRecord record(const std::string& displayName) {
    const SampleRecord* r = cat().record(cat().find(displayName));
    return r != nullptr ? *r : SampleRecord{};
  }
  // The fills the scene chose to make. The engine's list is taken as unknown
  // each time it is counted, so a fill that would make the same list again
  // still reaches the engine and shows here.
  std::size_t refills() {
    archive_shown::changed();
    std::size_t n = 0;
    for (const std::string& call : testsupport::ProgramWorld::engineCalls()) n += call.rfind("ClearArchive", 0) == 0;
    return n;
  }

  kit::RecordingMain names;
  kit::RecordingOrganizer scenes;
  kit::RecordingSkin sceneSkin;
  Dialogs dialogs;
  ScenePool scene{app};
};

TEST_F(PoolSceneTest, EachSceneShowsItsOwnCategoryButtonsAtTheirPositions) {
  auto& s = sceneSkin.specials;
  s[indexOf("SP_SAMPLE_WINDOW")] = {{"BUTTONALLPOS", "2"}, {"BUTTONALL", "4"}, {"BUTTONFIRST", "SP_BEATS"}};
  // The last button read for a position names its hide element.
  s[indexOf("SP_BEATS")] = {
      {"BUTTONPOS", "1"}, {"HIDEELEMENT", "SP_HIDE_02"}, {"SZENE01", "MAIN"}, {"SZENE02", "FXBOX"}};
  // A second button for MAIN at the same position: the first one read stays.
  s[indexOf("SP_BASS")] = {
      {"BUTTONPOS", "1"}, {"HIDEELEMENT", "SP_HIDE_01"}, {"SZENE01", "MAIN"}, {"SZENE02", "DRUMPADS"}};
  // An empty first scene registers the button nowhere.
  s[indexOf("SP_KEYS")] = {{"BUTTONPOS", "2"}, {"SZENE02", "MAIN"}};
  // The list ends at the first empty scene: MAIN in SZENE03 is never read.
  s[indexOf("SP_SPHERES")] = {
      {"BUTTONPOS", "2"}, {"HIDEELEMENT", "SP_HIDE_02"}, {"SZENE01", "DRUMPADS"}, {"SZENE03", "MAIN"}};
  startEngine();
  started();
  const struct {
    const char* scene;
    const char* first;
    const char* second;
  } cases[] = {
      {"DRUMPADS", "SP_BASS", "SP_SPHERES"},
      {"MAIN", "SP_BEATS", "SP_HIDE_02"},
      {"ANIMATOR", "SP_HIDE_01", "SP_HIDE_02"},
      {"FXBOX", "SP_BEATS", "SP_HIDE_02"},
  };
  for (const auto& c : cases) {
    scene.ChangePool(c.scene, false);
    ASSERT_EQ(scene.buttonSlots().size(), 3u);
    EXPECT_EQ(scene.buttonSlots()[1].shownElement, indexOf(c.first)) << c.scene;
    EXPECT_EQ(scene.buttonSlots()[2].shownElement, indexOf(c.second)) << c.scene;
    EXPECT_TRUE(sceneSkin.visible[indexOf(c.first)]) << c.scene;
    EXPECT_TRUE(sceneSkin.visible[indexOf(c.second)]) << c.scene;
    int32_t shownCount = 0;
    for (const char* e : {"SP_BEATS", "SP_BASS", "SP_KEYS", "SP_SPHERES", "SP_HIDE_01", "SP_HIDE_02"})
      shownCount += sceneSkin.visible[indexOf(e)] ? 1 : 0;
    EXPECT_EQ(shownCount, 2) << c.scene << ": the position's other buttons are hidden";
  }
  EXPECT_EQ(scene.habIchSchon, "FXBOX");
}

TEST_F(PoolSceneTest, EachKindOfSceneComesBackToTheCategoryItUsedLast) {
  startEngine();
  started();
  scenes.scene = "DRUMPADS";
  EXPECT_EQ(click("SP_SNARE"), 1);
  EXPECT_EQ(scene.actualGroupNum, 14);
  scenes.scene = "MAIN";
  scene.ChangePool("MAIN", false);
  click("SP_KEYS");
  EXPECT_EQ(scene.actualGroupNum, 5);
  scenes.scene = "HYPERGENERATOR";
  click("SP_MYSOUNDS");  // the hyper scene's slot, not the main one's
  EXPECT_EQ(scene.familySlot(qb_SamplePool::kHyperFamily), indexOf("SP_MYSOUNDS"));
  EXPECT_EQ(scene.familySlot(qb_SamplePool::kMainFamily), indexOf("SP_KEYS"));

  scenes.scene = "DRUMPADS";
  scene.ChangePool("DRUMPADS", false);
  EXPECT_EQ(scene.actualGroupNum, 14) << "the snare again";
  scenes.scene = "MAIN";
  scene.ChangePool("MAIN", false);
  EXPECT_EQ(scene.actualGroupNum, 5) << "the keys again";

  // The current category clicked again is not refilled; after a forced change it is.
  const std::size_t before = refills();
  click("SP_KEYS");
  EXPECT_EQ(refills(), before);
  scene.ChangePool("MAIN", true);
  EXPECT_EQ(refills(), before + 1);
  EXPECT_FALSE(scene.forceSwitch()) << "cleared once the category shows again";

  // The menu's command is answered 0 and leaves the family slots alone.
  EXPECT_EQ(scene.TakeCommand("KontextMenu", "M_NOTHING", "SP_SAMPLE_WINDOW", indexOf("SP_SAMPLE_WINDOW"), ""), 0);
  EXPECT_EQ(scene.familySlot(qb_SamplePool::kMainFamily), indexOf("SP_KEYS"));
  EXPECT_EQ(scene.TakeCommand("", "", "SP_UNKNOWN", 999, ""), 0);
}

TEST_F(PoolSceneTest, TheArrowKeysMoveTheListARowAndTheScrollerSeeksIt) {
  startEngine();
  started();
  const struct {
    int32_t rows;
    const char* keys;  // U up, D down
    std::vector<std::string> values, seeks;
  } cases[] = {
      {13, "U", {"1000"}, {"0"}},
      {13, "D", {"875"}, {"1"}},
      {13,
       "DDDDDDDDD",
       {"875", "750", "625", "500", "375", "250", "125", "0", "0"},
       {"1", "2", "3", "4", "5", "6", "7", "8", "8"}},
      {8, "DDDD", {"667", "334", "1", "0"}, {"1", "2", "3", "3"}},
      {5, "UD", {"1000", "1000"}, {}},
  };
  for (const auto& c : cases) {
    scene.actualGroupNum = 13;
    scene.samples.fill.rowsPerGroup[13] = c.rows;
    scene.TakeCommand("SCROLL", "", "SP_SCROLL", indexOf("SP_SCROLL"), "1000");
    sceneSkin.log.clear();
    testsupport::ProgramWorld::forgetEngineCalls();
    for (const char* k = c.keys; *k != '\0'; ++k) (*k == 'U' ? scene.LineUpPool() : scene.LineDownPool());
    std::vector<std::string> values;
    for (const std::string& l : sceneSkin.calls("SetScrollerValueSilent SP_SCROLL "))
      values.push_back(l.substr(l.rfind(' ') + 1));
    EXPECT_EQ(values, c.values) << c.rows << " rows, " << c.keys;
    EXPECT_EQ(seeks(), c.seeks) << c.rows << " rows, " << c.keys;
  }
  // A scroller value seeks the row, halves to the even one: 3.5 of 7 rows gives 4.
  scene.samples.fill.rowsPerGroup[13] = 12;
  testsupport::ProgramWorld::forgetEngineCalls();
  scene.TakeCommand("SCROLL", "", "SP_SCROLL", indexOf("SP_SCROLL"), "500");
  scene.TakeCommand("SCROLL", "", "SP_SCROLL", indexOf("SP_SCROLL"), "0");
  scene.TakeCommand("SCROLL", "", "SP_SCROLL", indexOf("SP_SCROLL"), "no number");
  EXPECT_EQ(seeks(), (std::vector<std::string>{"4", "7", "7"}));
  EXPECT_EQ(scene.groupScroll(13), 0.0);
}

// The wheel's step counts all rows of the group; a group without rows sends none.
TEST_F(PoolSceneTest, ACategoryGivesTheScrollerItsWheelStepAndItsStoredPosition) {
  std::vector<cattest::Rec> kicks;
  for (int i = 0; i < 6; ++i) {
    cattest::Rec r;
    r.number = std::to_string(21500 + i), r.name = "Kick " + std::to_string(i), r.tagged = r.name;
    kicks.push_back(r);
  }
  startEngine();
  started(kicks);
  scenes.scene = "DRUMPADS";
  sceneSkin.log.clear();
  click("SP_KICK");
  ASSERT_EQ(scene.samples.fill.rowsPerGroup[13], 6) << "one entry a row in a list of no width";
  EXPECT_EQ(wheel(), (std::vector<std::string>{"UB_SetJumpStep " + std::to_string(indexOf("SP_SCROLL")) + " 835",
                                               "SetScrollerValueSilent SP_SCROLL 1000"}));
  EXPECT_EQ(seeks(), (std::vector<std::string>{"0"}));
  sceneSkin.log.clear();
  click("SP_SNARE");
  EXPECT_EQ(wheel(), (std::vector<std::string>{"SetScrollerValueSilent SP_SCROLL 1000"}));
}

TEST_F(PoolSceneTest, TheMenuSortsAsksAndDeletesOnlyOwnSamples) {
  for (const char* f : {"a.wav", "b.wav", "c.wav"}) put(std::string(kLibrary) + f, wave(8000));
  startEngine();
  started({own("Mine A", std::string(kLibrary) + "a.wav", "60001"),
           own("Mine B", std::string(kLibrary) + "b.wav", "60002"),
           own("Mine C", std::string(kLibrary) + "c.wav", "60003"), cattest::Rec{}});
  click("SP_MYSOUNDS");
  ASSERT_EQ(scene.actualGroupNum, 12);
  const struct {
    const char* key;
    const char* sortMode;
    const char* dialog;  // "" none
  } cases[] = {
      {"M_SORTING_ALPHABETICAL", "ALPHA", ""},    {"M_SORT_LENGTH", "SIZE", ""},
      {"M_SORTING_HARMONY", "HARMONY", ""},       {"M_SORTING_NO", "NO", ""},
      {"M_RENAME_SAMPLE", "NO", "edit 'Mine B'"}, {"M_DELETE_SAMPLE", "NO", "message "},
      {"m_sorting_alphabetical", "ALPHA", ""},    {"M_ELSE", "ALPHA", ""},
  };
  for (const auto& c : cases) {
    dialogs.shown.clear();
    const std::size_t before = refills();
    // Opened on Mine B while nothing is selected.
    scene.MenuOpensOn("Mine B");
    scene.TakeCommand("KontextMenu", c.key, "SP_IMPORT_KONTEXT", indexOf("SP_SAMPLE_WINDOW"), "");
    EXPECT_EQ(scene.sortMode, c.sortMode) << c.key;
    const bool sorts = std::string(c.dialog).empty() && std::string(c.key) != "M_ELSE";
    EXPECT_EQ(refills(), before + (sorts ? 1 : 0)) << c.key << ": the shown group refilled in the new order";
    EXPECT_EQ(scene.actualGroupNum, 12) << c.key;
    if (*c.dialog != '\0') {
      ASSERT_EQ(dialogs.shown.size(), 1u) << c.key;
      EXPECT_EQ(dialogs.shown[0].rfind(c.dialog, 0), 0u) << dialogs.shown[0];
    } else {
      EXPECT_TRUE(dialogs.shown.empty()) << c.key;
    }
  }

  // Three own samples and a library one selected, Delete pressed: the own ones go, the list is refilled once.
  scene.selected = {"Mine A", "Mine B", "Kick", "Mine C"};
  dialogs.shown.clear();
  EXPECT_TRUE(scene.TakeKey(plat::gui::vk::Delete, 0, true));
  ASSERT_EQ(dialogs.shown.size(), 1u) << "the delete is asked";
  std::size_t before = refills();
  // Esc keeps them; Yes, Enter's button, deletes.
  EXPECT_EQ(dialogs.question().esc, 0);
  EXPECT_EQ(dialogs.question().enter, 1);
  const Question asked = dialogs.question();  // the answer may ask the next question
  asked.answer({1, "", false});
  EXPECT_EQ(cat().find("Mine A"), 0);
  EXPECT_EQ(cat().find("Mine C"), 0);
  EXPECT_NE(cat().find("Kick"), 0);
  EXPECT_EQ(refills(), before + 1);

  // Nothing selected: nothing goes, the list is still refilled.
  scene.selected.clear();
  scene.asked = 0;
  before = refills();
  scene.DLS005_DeleteSample_Answer(1);
  EXPECT_EQ(refills(), before + 1);
}

// An engine that names the same selected sample again and again cannot hold
// the delete answer for ever: the loop stops after as many names as the
// catalogue had samples.
TEST_F(PoolSceneTest, TheDeleteLoopEndsWhateverTheEngineAnswers) {
  started({own("Mine A", std::string(kLibrary) + "a.wav", "60001"), cattest::Rec{}});
  scene.selected = {"Kick"};
  scene.repeat = true;
  scene.actualGroupNum = 12;
  EXPECT_TRUE(scene.TakeKey(plat::gui::vk::Delete, 0, true));
  scene.DLS005_DeleteSample_Answer(1);
  EXPECT_LE(scene.asked, std::size_t(cat().count()) + 1);
  EXPECT_NE(cat().find("Kick"), 0);
}

TEST_F(PoolSceneTest, ASampleDroppedOnACategoryButtonMovesToItsGroup) {
  put(std::string(kLibrary) + "a.wav", wave(8000));
  startEngine();
  started({own("Mine A", std::string(kLibrary) + "a.wav", "60001")});
  const struct {
    const char* button;
    int32_t group;
  } cases[] = {{"SP_SKYBOX", 12}, {"SP_EXPLORER", 12}, {"SP_KICK", 13}, {"SP_MYSOUNDS", 12}, {"SP_SAMPLES", 23}};
  // Dropped as a sound dragged out of the pool's own list: the pool takes it.
  for (const auto& c : cases) {
    sceneSkin.hitButton = indexOf(c.button);
    EXPECT_EQ(scene.TakeSoundDrop({10, 10, "Mine A", 0, false}), DropAnswer::Taken) << c.button;
    ASSERT_NE(cat().find("Mine A"), 0) << c.button;
    EXPECT_EQ(record("Mine A").group, c.group) << c.button;
  }
  sceneSkin.hitButton = 0;
  EXPECT_EQ(scene.TakeSoundDrop({10, 10, "Mine A", 0, false}), DropAnswer::Taken);
  EXPECT_EQ(record("Mine A").group, 23);
}

// Its keys while it lies over the screen: Up and Down step the list a row,
// Delete asks to delete the user's own samples, only in their group; a
// release, a modifier or Delete elsewhere is left to the scene beneath.
TEST_F(PoolSceneTest, ItsKeysStepTheListAndDeleteOnlyOwnSamples) {
  namespace vk = plat::gui::vk;
  put(std::string(kLibrary) + "a.wav", wave(8000));
  startEngine();
  started({own("Mine A", std::string(kLibrary) + "a.wav", "60001"), cattest::Rec{}});
  const struct {
    int32_t group;
    int16_t code, shift;
    bool down, taken;
    bool steps, asks;
  } cases[] = {
      {13, vk::Down, 0, true, true, true, false},     {13, vk::Up, 0, true, true, true, false},
      {13, vk::Up, 1, true, false, false, false},     {13, vk::Down, 0, false, false, false, false},
      {13, vk::Delete, 0, true, false, false, false}, {12, vk::Delete, 2, true, false, false, false},
      {12, vk::Delete, 0, true, true, false, true},   {12, vk::Delete, 0, true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " shift " + std::to_string(c.shift) + " in group " + std::to_string(c.group) +
                 (c.down ? " down" : " up"));
    scene.actualGroupNum = c.group;
    scene.samples.fill.rowsPerGroup[std::size_t(c.group)] = 13;
    sceneSkin.log.clear();
    dialogs.shown.clear();
    scene.selected = {"Mine A"};
    scene.asked = 0;
    EXPECT_EQ(scene.TakeKey(c.code, c.shift, c.down), c.taken);
    EXPECT_EQ(!sceneSkin.calls("SetScrollerValueSilent SP_SCROLL ").empty(), c.steps);
    EXPECT_EQ(dialogs.shown.size(), c.asks ? 1u : 0u);
  }
  // Nothing of the user's own selected: there is nothing to ask about.
  scene.selected = {"Kick"};
  scene.asked = 0;
  dialogs.shown.clear();
  EXPECT_TRUE(scene.TakeKey(vk::Delete, 0, true));
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace pooltest
