// Every row of the feature table against the demo skin, both ways, by the
// checks the start runs (app/FeatureRowSkin.h). Each rule is its own case
// and names the row that breaks it; a made-up feature, complete and then
// with one field or one skin line left out at a time, shows that each
// omission fails the rule it belongs to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/FeatureRowSkin.h"
#include "app/FeatureTable.h"
#include "support/TempDir.h"

namespace featureskin {
void PrintTo(const Rule& r, std::ostream* os) { *os << r.name; }
}  // namespace featureskin

namespace {

using namespace featureskin;
using Files = std::map<std::string, std::string>;  // path under the program folder ("Skin\main.xml") -> bytes

constexpr const char* kSkinList = "Skin\\Quelbo1024.xml";

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The skin files of the demo installation's program folder.
Files demoSkinFiles() {
  const std::filesystem::path program = testsupport::sourceDir() / "demo/c/Quelbo/Morvel4/Program";
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(program / "Skin"))
    if (entry.path().extension() == ".xml") files["Skin\\" + entry.path().filename().string()] = readFile(entry.path());
  files["Texts\\english.txt"] = readFile(program / "Texts/english.txt");
  return files;
}

SkinFacts factsOf(Files files) {
  return SkinFacts(
      [files = std::move(files)](const std::string& path) -> std::optional<std::string> {
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
      },
      kSkinList, mainSceneName(featureTable()));
}

// ---- every row of the table on the demo skin

class EveryFeatureRow : public ::testing::TestWithParam<Rule> {};

TEST_P(EveryFeatureRow, HoldsOnTheDemoSkin) {
  static const SkinFacts skin = factsOf(demoSkinFiles());
  ASSERT_FALSE(skin.mainButtons.empty()) << "the demo skin's main scene was not read";
  for (const FeatureRow& row : featureTable())
    for (const std::string& p : GetParam().check(row, skin)) ADD_FAILURE() << p;
}

TEST(EverySkinPiece, IsClaimedByARow) {
  const SkinFacts skin = factsOf(demoSkinFiles());
  ASSERT_FALSE(skin.listed.empty()) << "the demo skin's list was not read";
  for (const std::string& p : unclaimedSkinPieces(featureTable(), skin)) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(Rule, EveryFeatureRow, ::testing::ValuesIn(rules().begin(), rules().end()),
                         [](const ::testing::TestParamInfo<Rule>& info) { return std::string(info.param.name); });

// ---- a made-up feature, whole and with one thing left out

// One line the made-up feature adds to a skin file, after the first `anchor`.
struct SkinLine {
  const char* id;
  std::string file, anchor, line;
};

std::vector<SkinLine> madeUpSkinLines(const Files& demo) {
  // The Menu button's next free part.
  const std::string& main = demo.at("Skin\\main.xml");
  int part = 1;
  while (main.find("CONTEXTMENU" + std::to_string(part) + "=") != std::string::npos) ++part;
  const std::string partKey = "CONTEXTMENU" + std::to_string(part);
  return {
      {"skin list entry", "Skin\\Quelbo1024.xml", "<SCENES>", R"(<LAB PATH="Skin\lab.xml"></LAB>)"},
      {"WINDOW", "Skin\\Quelbo1024.xml", R"(<LAB PATH="Skin\lab.xml">)",
       R"(<WINDOW LEFT="0" TOP="160" WIDTH="1280" HEIGHT="650" WINDOWNAME="LAB"/>)"},
      {"button", "Skin\\main.xml", "<BUTTON>", R"(<MA_LAB SUBTYP="BUTTON on rollover" QUICKTIP="Q_MA_LAB"></MA_LAB>)"},
      {"button's FUNCTION", "Skin\\main.xml", R"(<MA_LAB SUBTYP="BUTTON on rollover" QUICKTIP="Q_MA_LAB">)",
       R"(<FUNCTION FUNCTIONNAME="SCENE" FUNCTIONVALUE="LAB"/>)"},
      {"group member", "Skin\\main.xml", R"(<MA_SCENES_GROUP SUBTYP="RADIOGROUP">)",
       R"(<SPECIAL memberLab="MA_LAB"/>)"},
      {"menu part", "Skin\\main.xml", R"(<FUNCTION FUNCTIONNAME="CONTEXT"/>)",
       "<SPECIAL " + partKey + R"(="MA_LAB_CM"/>)"},
      {"menu", "Skin\\main.xml", "<SURFACEELEMENT>",
       R"(<MA_LAB_CM SUBTYP="CONTEXTMENU"><SPECIAL context01="K_LAB_RUN"/></MA_LAB_CM>)"},
      {"scene file", "Skin\\lab.xml", "", R"(<LAB_ELEMENTS><BUTTON><LB_RUN SUBTYP="BUTTON"/></BUTTON></LAB_ELEMENTS>)"},
      {"background's menu", "Skin\\lab.xml", "<BUTTON>",
       R"(<LB_BACKGROUND SUBTYP="BUTTON notouch"><SPECIAL CONTEXTMENU="MA_LAB_CM"/></LB_BACKGROUND>)"},
      {"menu entry text", "Texts\\english.txt", "", "K_LAB_RUN\r\nRun\r\n"},
      {"quicktip text", "Texts\\english.txt", "", "Q_MA_LAB\r\nThe lab\r\n"},
      {"label text", "Texts\\english.txt", "", "T_DISPLAY_NAME_LAB\r\nLab\r\n"},
  };
}

FeatureRow madeUpRow() {
  return FeatureRow{
      .name = "qb_Lab",
      .prefixes = {"LB_"},
      .scenes = {{{.name = "LAB",
                   .display = {8, "T_DISPLAY_NAME_LAB", "", ""},
                   .shows = SceneShows::Screen,
                   .button = "MA_LAB",
                   .buttonKey = 'J',
                   .menu = "MA_LAB_CM"}}},
      .initScene = "LAB",
  };
}

// The demo skin with the made-up feature's lines, but the one left out.
Files withMadeUpFeature(const Files& demo, std::string_view leftOut) {
  Files files = demo;
  for (const SkinLine& l : madeUpSkinLines(demo)) {
    if (l.id == leftOut) continue;
    // Element lines go inside the anchor's element, in a file that is there;
    // the other lines lead their file. An anchor another line was to make is
    // missing when that line is left out.
    if (l.anchor.empty()) {
      files[l.file].insert(0, l.line);
      continue;
    }
    const auto file = files.find(l.file);
    if (file == files.end()) continue;
    const std::size_t at = file->second.find(l.anchor);
    if (leftOut.empty()) {
      EXPECT_NE(at, std::string::npos) << l.file << " lacks " << l.anchor;
    }
    if (at != std::string::npos) file->second.insert(at + l.anchor.size(), l.line);
  }
  return files;
}

TEST(FeatureRowRules, AMadeUpFeatureFailsTheRuleOfWhatItLeavesOut) {
  struct Case {
    const char* leftOut;                    // a skin line's id, or a row field
    std::function<void(FeatureRow&)> row;   // the row field left out or mistaken
    std::vector<std::string_view> failing;  // the rules that say so
    bool rowInTable = true;                 // false: the whole row left out, its skin lines kept
  };
  const auto scene = [](FeatureRow& r) -> SceneOfFeature& { return r.scenes[0]; };
  const auto keep = [](FeatureRow&) {};
  const std::string_view claimed = kEverySkinPieceIsClaimed;
  const Case cases[] = {
      {"", nullptr, {}},  // whole, it holds every rule
      {".shows", [&](FeatureRow& r) { scene(r).shows = {}; }, {"ASceneWithAButtonShowsSomething"}},
      {".button", [&](FeatureRow& r) { scene(r).button = {}; }, {claimed}},
      {".menu", [&](FeatureRow& r) { scene(r).menu = {}; }, {claimed}},
      {"the whole row", keep, {claimed}, false},
      {"background's menu", nullptr, {"ItsMenuOpensOnItsScene"}},
      {"menu part", nullptr, {"ItsMenuOpensOnItsScene"}},
      {"menu", nullptr, {"ItsMenuOpensOnItsScene"}},
      {".menu naming another scene's menu",
       [&](FeatureRow& r) { scene(r).menu = "MA_MIXER_CM"; },
       {"ItsMenuOpensOnItsScene", claimed}},
      {"skin list entry", nullptr, {"ScenesAreInTheSkinList"}},
      {"WINDOW", nullptr, {"ScenesAreInTheSkinList"}},
      {"scene file", nullptr, {"ScenesAreInTheSkinList"}},
      {".initScene misspelt", [](FeatureRow& r) { r.initScene = "LABS"; }, {"ScenesAreInTheSkinList"}},
      {".prefixes", [](FeatureRow& r) { r.prefixes = {}; }, {"ElementsCarryItsPrefix"}},
      {".prefixes naming another", [](FeatureRow& r) { r.prefixes = {"LA_"}; }, {"ElementsCarryItsPrefix"}},
      {"button", nullptr, {"ItsButtonSwitchesToIt"}},
      // A click switches by the button's element: its FUNCTION is not read.
      {"button's FUNCTION", nullptr, {}},
      {"group member", nullptr, {"ItsButtonSwitchesToIt"}},
      {".button naming another scene's",
       [&](FeatureRow& r) { scene(r).button = "MA_MIXER"; },
       {"ItsButtonSwitchesToIt", claimed}},
      {"menu entry text", nullptr, {"ItsTextsAreInTheTextFile"}},
      {"quicktip text", nullptr, {"ItsTextsAreInTheTextFile"}},
      {"label text", nullptr, {"ItsTextsAreInTheTextFile"}},
      {".pages misspelt", [](FeatureRow& r) { r.pages = {"LABPAGE"}; }, {"ScenesAreInTheSkinList"}},
      {".pages shown in its page slot, naming none of its menu",
       [&](FeatureRow& r) {
         scene(r).pageSlot = true;
         r.prefixes = {"LB_", "MX_"};
         r.pages = {"MIXEREFFECTS"};
       },
       {"ItsMenuOpensOnItsScene"}},
      {".pages of a page switch, a page no row shows",
       [&](FeatureRow& r) {
         scene(r).pageSwitch = "LabPages";
         r.pages = {"ECHO"};
       },
       {"ItsButtonSwitchesToIt"}},
      {".poolCategory misspelt", [&](FeatureRow& r) { scene(r).poolCategory = "SP_LAB"; }, {"ItsPlacesAreInTheSkin"}},
  };
  const Files demo = demoSkinFiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leftOut);
    FeatureRow row = madeUpRow();
    if (c.row) c.row(row);
    const SkinFacts skin = factsOf(withMadeUpFeature(demo, c.row ? "" : c.leftOut));
    std::vector<FeatureRow> rows(featureTable().begin(), featureTable().end());
    if (c.rowInTable) rows.push_back(row);
    const auto expect = [&](std::string_view rule, const Problems& problems, std::string_view named) {
      if (std::find(c.failing.begin(), c.failing.end(), rule) == c.failing.end()) {
        EXPECT_EQ(problems, Problems{}) << rule;
        return;
      }
      ASSERT_FALSE(problems.empty()) << rule << " passed";
      for (const std::string& p : problems) EXPECT_NE(p.find(named), std::string::npos) << p;
    };
    // The row's own rules name the row; the other way round names the skin
    // piece, which carries the feature's name.
    if (c.rowInTable)
      for (const Rule& rule : rules()) expect(rule.name, rule.check(row, skin), "qb_Lab: ");
    expect(claimed, unclaimedSkinPieces(rows, skin), "LAB");
  }
}

}  // namespace
