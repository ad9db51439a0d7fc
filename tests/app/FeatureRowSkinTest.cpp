// Every row of the feature table against the demo skin. A row that names a
// scene, button, menu or text the skin lacks (or a skin that leaves out what
// the row needs) does not fail at start: the scene button lights and nothing
// shows, or the main menu opens another scene's menu. Each rule is its own
// case and names the row that breaks it; a made-up feature, complete and then
// with one field or one skin line left out at a time, shows that each
// omission fails the rule it belongs to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/FeatureTable.h"
#include "platform/text/Text.h"
#include "platform/xml/Xml.h"
#include "support/TempDir.h"

namespace {

namespace text = plat::text;
using Files = std::map<std::string, std::string>;  // path under the program folder ("Skin\main.xml") -> bytes
using Problems = std::vector<std::string>;

// The main scene's elements the arranger reaches the scenes through.
constexpr const char* kMenuButton = "MA_CONTEXT";        // the Menu button: its CONTEXTMENU<n> list the scenes' menus
constexpr const char* kScenesGroup = "MA_SCENES_GROUP";  // lights one scene button alone
constexpr const char* kTrackWindow = "MA_TRACKWINDOW";   // its specials place a scene's strip of the song

std::string upper(std::string_view s) { return text::toUpper(s); }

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

std::string attribute(const plat::xml::Node& node, std::string_view name) {
  return std::string(node.getAttribute(name).value_or(""));
}

// The attributes of an element's child of that tag (SPECIAL, FUNCTION), keys upper-cased.
std::map<std::string, std::string> childAttributes(const plat::xml::Node& element, std::string_view tag) {
  std::map<std::string, std::string> out;
  for (const plat::xml::Node& child : element.childElements())
    if (child.baseName() == tag)
      for (const plat::xml::Attribute& a : child.attributes()) out[upper(a.name)] = std::string(a.value);
  return out;
}

// What the rules read of a skin, names upper-cased as the program compares
// them. A scene's file is read when a rule first asks for it.
class SkinFacts {
 public:
  struct Scene {
    bool fileFound = false;
    std::string file;
    std::set<std::string> elements;
    std::set<std::string> menusNamed;  // by an element's CONTEXTMENU special
  };
  struct Button {
    std::string function, functionValue, quicktip;
  };
  struct Listed {
    std::string file;
    bool window = false;  // a WINDOW of some width and height: without one the scene shows nowhere
  };
  std::map<std::string, Button> mainButtons;
  std::set<std::string> scenesGroup;
  std::vector<std::string> menuParts;  // the Menu button's CONTEXTMENU1, 2 ... up to the first gap
  std::map<std::string, std::vector<std::string>> mainMenus;  // the main scene's menus and their entries' keys
  std::set<std::string> trackWindowSpecials;
  std::set<std::string> texts;

  SkinFacts(Files files, std::string_view mainSceneName) : files_(std::move(files)) {
    plat::xml::Document list;
    if (const std::string* bytes = file("Skin\\Quelbo1024.xml")) list.parse(*bytes);
    for (const plat::xml::Node& app : list.getElementsByTagName("QUELBO_SKIN/APPLICATION"))
      if (const std::string* bytes = file(attribute(app, "TEXTPATH")))
        for (const std::string& line : text::splitLines(*bytes))
          if (line.size() >= 2 && line[1] == '_') texts.insert(upper(line));
    for (const plat::xml::Node& group : list.getElementsByTagName("QUELBO_SKIN/SCENES"))
      for (const plat::xml::Node& s : group.childElements()) {
        Listed& entry = listed[upper(s.baseName())];
        entry.file = attribute(s, "PATH");
        for (const plat::xml::Node& window : s.getElementsByTagName("WINDOW"))
          entry.window =
              std::atoi(attribute(window, "WIDTH").c_str()) > 0 && std::atoi(attribute(window, "HEIGHT").c_str()) > 0;
      }
    readScene(upper(mainSceneName),
              [this](const plat::xml::Node& section, const plat::xml::Node& e) { readMainElement(section, e); });
  }
  std::map<std::string, Listed> listed;  // the skin list's scenes

  // The scene of that name in the skin list; nullptr when it is not listed.
  const Scene* scene(std::string_view name) const {
    const std::string key = upper(name);
    if (!scenes_.count(key)) readScene(key, nullptr);
    const auto it = scenes_.find(key);
    return it != scenes_.end() ? &it->second : nullptr;
  }

 private:
  const std::string* file(const std::string& path) const {
    const auto it = files_.find(path);
    return it != files_.end() ? &it->second : nullptr;
  }
  // Reads the scene's file once; `more` sees each of its elements too.
  void readScene(const std::string& name,
                 const std::function<void(const plat::xml::Node&, const plat::xml::Node&)>& more) const {
    const auto entry = listed.find(name);
    if (entry == listed.end()) return;
    Scene& scene = scenes_[name];
    scene.file = entry->second.file;
    const std::string* bytes = file(scene.file);
    scene.fileFound = bytes != nullptr;
    if (bytes == nullptr) return;
    plat::xml::Document xml;
    xml.parse(*bytes);
    for (const plat::xml::Node& section : xml.documentElement().childElements())
      for (const plat::xml::Node& e : section.childElements()) {
        scene.elements.insert(upper(e.baseName()));
        const auto special = childAttributes(e, "SPECIAL");
        if (const auto it = special.find("CONTEXTMENU"); it != special.end())
          scene.menusNamed.insert(upper(it->second));
        if (more) more(section, e);
      }
  }
  void readMainElement(const plat::xml::Node& section, const plat::xml::Node& e) {
    const std::string name = upper(e.baseName());
    const auto special = childAttributes(e, "SPECIAL");
    if (section.baseName() == "BUTTON") {
      const auto function = childAttributes(e, "FUNCTION");
      const auto value = [](const std::map<std::string, std::string>& m, const char* key) {
        const auto it = m.find(key);
        return it != m.end() ? it->second : std::string();
      };
      mainButtons[name] = {upper(value(function, "FUNCTIONNAME")), upper(value(function, "FUNCTIONVALUE")),
                           upper(attribute(e, "QUICKTIP"))};
    }
    if (name == kScenesGroup)
      for (const auto& [key, member] : special) scenesGroup.insert(upper(member));
    if (name == kMenuButton)
      for (int n = 1; special.count("CONTEXTMENU" + std::to_string(n)) != 0; ++n)
        menuParts.push_back(upper(special.at("CONTEXTMENU" + std::to_string(n))));
    if (name == kTrackWindow)
      for (const auto& [key, v] : special) trackWindowSpecials.insert(key);
    if (upper(attribute(e, "SUBTYP")) == "CONTEXTMENU") {
      std::vector<std::string>& entries = mainMenus[name];
      for (const auto& [key, entry] : special)
        if (key.rfind("CONTEXT", 0) == 0) entries.push_back(upper(entry));
    }
  }

  Files files_;
  mutable std::map<std::string, Scene> scenes_;
};

// ---- the rules: each lists what a row breaks, every line naming the row

std::string problem(const FeatureRow& row, const std::string& what) { return std::string(row.name) + ": " + what; }

template <class Each>
void eachScene(const FeatureRow& row, Each each) {
  for (const SceneOfFeature& scene : row.scenes)
    if (!scene.name.empty()) each(scene);
}

// Every scene it owns, loads or shows first is in the skin list, with its file
// and a window to show in.
Problems scenesAreInTheSkinList(const FeatureRow& row, const SkinFacts& skin) {
  Problems out;
  std::vector<std::string_view> names{row.initScene, row.firstPage};
  names.insert(names.end(), row.loadedAtStart.begin(), row.loadedAtStart.end());
  eachScene(row, [&](const SceneOfFeature& s) { names.push_back(s.name); });
  for (std::string_view name : names) {
    if (name.empty()) continue;
    const SkinFacts::Scene* scene = skin.scene(name);
    if (scene == nullptr)
      out.push_back(problem(row, "scene " + std::string(name) + " is not in Skin\\Quelbo1024.xml"));
    else if (!scene->fileFound)
      out.push_back(problem(row, "scene " + std::string(name) + "'s file " + scene->file + " is missing"));
    if (scene != nullptr && !skin.listed.at(upper(name)).window)
      out.push_back(problem(
          row, "scene " + std::string(name) + " has no WINDOW of some width and height in Skin\\Quelbo1024.xml"));
  }
  return out;
}

bool carriesItsPrefix(const FeatureRow& row, const std::string& element) {
  for (std::string_view p : row.prefixes)
    if (!p.empty() && element.rfind(upper(p), 0) == 0) return true;
  return false;
}

// Its scenes' elements carry its prefix, so their commands and events reach it.
Problems elementsCarryItsPrefix(const FeatureRow& row, const SkinFacts& skin) {
  Problems out;
  const auto ours = [&](const std::string& element) { return carriesItsPrefix(row, element); };
  eachScene(row, [&](const SceneOfFeature& s) {
    const SkinFacts::Scene* scene = skin.scene(s.name);
    if (scene == nullptr) return;
    for (const std::string& element : scene->elements)
      if (!ours(element))
        out.push_back(problem(row, "element " + element + " of scene " + std::string(s.name) +
                                       " carries none of the row's prefixes, so its input reaches another feature"));
  });
  if (row.prefixes[0].empty() && row.prefixes[1].empty()) out.push_back(problem(row, "no element prefix"));
  return out;
}

// A scene the main scene has a button for shows something when switched to.
Problems aSceneWithAButtonShowsSomething(const FeatureRow& row, const SkinFacts&) {
  Problems out;
  eachScene(row, [&](const SceneOfFeature& s) {
    if (!s.button.empty() && s.shows == SceneShows::Nothing)
      out.push_back(problem(row, "scene " + std::string(s.name) + " has the button " + std::string(s.button) +
                                     " but its .shows composes nothing"));
  });
  return out;
}

// Its button is a scene button of the main scene: a member of the group
// element, and switching to the scene (or to the page switch whose page it
// is). The button's RADIOGROUP attribute is not asked for: nothing resets a
// radio group by that name, the group element alone lights one scene button.
Problems itsButtonSwitchesToIt(const FeatureRow& row, const SkinFacts& skin) {
  Problems out;
  std::set<std::string> pageSwitches;
  for (const FeatureRow& r : featureTable())
    for (const SceneOfFeature& s : r.scenes)
      if (!s.pageSwitch.empty()) pageSwitches.insert(upper(s.pageSwitch));
  eachScene(row, [&](const SceneOfFeature& s) {
    if (s.button.empty()) return;
    const std::string button(s.button);
    const auto it = skin.mainButtons.find(upper(button));
    if (it == skin.mainButtons.end()) {
      out.push_back(problem(row, "button " + button + " is not a button of the main scene"));
      return;
    }
    const SkinFacts::Button& b = it->second;
    // A screen takes the place of the one shown, so its button lights alone;
    // an overlay's (the pool's) goes on and off by itself.
    if (s.shows == SceneShows::Screen && skin.scenesGroup.count(upper(button)) == 0)
      out.push_back(problem(row, "button " + button + " is no member of " + kScenesGroup));
    const bool switches =
        b.function == "SCENE" && (b.functionValue == upper(s.name) || b.functionValue == upper(s.pageSwitch) ||
                                  (s.pageOnly && pageSwitches.count(b.functionValue) != 0));
    if (!switches)
      out.push_back(problem(row, "button " + button + " does not switch to scene " + std::string(s.name) + " (" +
                                     b.function + " " + b.functionValue + ")"));
  });
  return out;
}

// Its menu is a menu of the main scene, named by an element of the scene's
// own file (a right click there opens it), and listed by the Menu button
// (before any gap: the list ends there). The Menu button opens the File menu
// on every scene whose menu it lists, and nothing on the others; where in the
// list the menu stands changes nothing.
Problems itsMenuOpensOnItsScene(const FeatureRow& row, const SkinFacts& skin) {
  Problems out;
  eachScene(row, [&](const SceneOfFeature& s) {
    if (s.menu.empty()) return;
    const std::string menu(s.menu);
    if (skin.mainMenus.count(upper(menu)) == 0)
      out.push_back(problem(row, "menu " + menu + " is not a CONTEXTMENU element of the main scene"));
    if (std::find(skin.menuParts.begin(), skin.menuParts.end(), upper(menu)) == skin.menuParts.end())
      out.push_back(problem(row, "menu " + menu + " is not among the CONTEXTMENU<n> specials of " + kMenuButton +
                                     " (numbered from 1 without a gap)"));
    // A scene missing from the skin is the first rule's to report.
    const SkinFacts::Scene* scene = skin.scene(s.name);
    if (scene != nullptr && scene->fileFound && scene->menusNamed.count(upper(menu)) == 0)
      out.push_back(problem(
          row, "menu " + menu + " is named by no CONTEXTMENU special of scene " + std::string(s.name) + "'s own file"));
  });
  return out;
}

// Every text the row shows is in the skin's text file: the transport labels,
// its button's quicktip and its menu's entries.
Problems itsTextsAreInTheTextFile(const FeatureRow& row, const SkinFacts& skin) {
  Problems out;
  const auto need = [&](const std::string& key, const std::string& what) {
    if (!key.empty() && skin.texts.count(upper(key)) == 0)
      out.push_back(problem(row, "text " + key + " (" + what + ") is not in the text file"));
  };
  eachScene(row, [&](const SceneOfFeature& s) {
    for (std::string_view label : {s.display.nameLabel, s.display.barLabel, s.display.timeLabel})
      need(std::string(label), "transport label");
    if (const auto b = skin.mainButtons.find(upper(s.button)); !s.button.empty() && b != skin.mainButtons.end())
      need(b->second.quicktip, "quicktip of " + std::string(s.button));
    if (const auto m = skin.mainMenus.find(upper(s.menu)); !s.menu.empty() && m != skin.mainMenus.end())
      for (const std::string& entry : m->second) need(entry, "entry of " + std::string(s.menu));
  });
  return out;
}

// What the switch places in the skin: the pool's category button and the
// track window's specials of its strip.
Problems itsPlacesAreInTheSkin(const FeatureRow& row, const SkinFacts& skin) {
  Problems out;
  std::set<std::string> poolElements;
  for (const FeatureRow& r : featureTable())
    for (const SceneOfFeature& s : r.scenes)
      if (s.shows == SceneShows::Pool)
        if (const SkinFacts::Scene* pool = skin.scene(s.name))
          poolElements.insert(pool->elements.begin(), pool->elements.end());
  eachScene(row, [&](const SceneOfFeature& s) {
    if (!s.poolCategory.empty() && poolElements.count(upper(s.poolCategory)) == 0)
      out.push_back(problem(row, "pool category " + std::string(s.poolCategory) + " is no element of the pool"));
    for (std::string_view key : {s.trackStrip.left, s.trackStrip.width})
      if (!key.empty() && skin.trackWindowSpecials.count(upper(key)) == 0)
        out.push_back(problem(row, "track strip special " + std::string(key) + " is not on " + kTrackWindow));
  });
  return out;
}

struct Rule {
  const char* name;
  Problems (*check)(const FeatureRow&, const SkinFacts&);
  friend void PrintTo(const Rule& r, std::ostream* os) { *os << r.name; }
};
const Rule kRules[] = {
    {"ScenesAreInTheSkinList", scenesAreInTheSkinList},
    {"ElementsCarryItsPrefix", elementsCarryItsPrefix},
    {"ASceneWithAButtonShowsSomething", aSceneWithAButtonShowsSomething},
    {"ItsButtonSwitchesToIt", itsButtonSwitchesToIt},
    {"ItsMenuOpensOnItsScene", itsMenuOpensOnItsScene},
    {"ItsTextsAreInTheTextFile", itsTextsAreInTheTextFile},
    {"ItsPlacesAreInTheSkin", itsPlacesAreInTheSkin},
};

// The other way round: every scene of the skin list, every scene button of
// the main scene, and every main-scene menu that the Menu button lists or a
// scene's element opens is some row's. A page a feature shows by its name
// in code (the effect pages, the recording pages) is its row's by the
// prefix all its elements carry. A piece no row claims is dead: its
// scene never loads, its button switches to nothing, its menu's commands
// reach no feature. Each line names the skin piece.
constexpr const char* kEverySkinPieceIsClaimed = "EverySkinPieceIsClaimed";

Problems unclaimedSkinPieces(std::span<const FeatureRow> rows, const SkinFacts& skin) {
  std::set<std::string> scenes, buttons, menus;
  for (const FeatureRow& row : rows) {
    for (std::string_view name : {row.initScene, row.firstPage}) scenes.insert(upper(name));
    for (std::string_view name : row.loadedAtStart) scenes.insert(upper(name));
    for (const SceneOfFeature& s : row.scenes) {
      scenes.insert(upper(s.name));
      buttons.insert(upper(s.button));
      menus.insert(upper(s.menu));
    }
  }
  const auto aRowsPage = [&](const SkinFacts::Scene* scene) {
    if (scene == nullptr || scene->elements.empty()) return false;
    for (const FeatureRow& row : rows) {
      const auto ours = [&](const std::string& element) { return carriesItsPrefix(row, element); };
      if (std::all_of(scene->elements.begin(), scene->elements.end(), ours)) return true;
    }
    return false;
  };
  Problems out;
  std::set<std::string> menusUsed(skin.menuParts.begin(), skin.menuParts.end());
  for (const auto& [name, entry] : skin.listed) {
    if (scenes.count(name) == 0 && !aRowsPage(skin.scene(name)))
      out.push_back(name + ": scene of Skin\\Quelbo1024.xml (file " + entry.file + ") is no row's scene");
    if (const SkinFacts::Scene* scene = skin.scene(name))
      for (const std::string& menu : scene->menusNamed)
        if (skin.mainMenus.count(menu) != 0) menusUsed.insert(menu);
  }
  for (const auto& [name, button] : skin.mainButtons)
    if (button.function == "SCENE" && buttons.count(name) == 0)
      out.push_back(name + ": scene button (to " + button.functionValue + ") is no row's button");
  for (const std::string& menu : menusUsed)
    if (menus.count(menu) == 0) out.push_back(menu + ": menu is no row's menu");
  return out;
}

std::string_view mainSceneName() {
  for (const FeatureRow& row : featureTable())
    for (const SceneOfFeature& s : row.scenes)
      if (s.base) return s.name;
  return "MAIN";
}

// ---- every row of the table on the demo skin

class EveryFeatureRow : public ::testing::TestWithParam<Rule> {};

TEST_P(EveryFeatureRow, HoldsOnTheDemoSkin) {
  static const SkinFacts skin(demoSkinFiles(), mainSceneName());
  ASSERT_FALSE(skin.mainButtons.empty()) << "the demo skin's main scene was not read";
  for (const FeatureRow& row : featureTable())
    for (const std::string& p : GetParam().check(row, skin)) ADD_FAILURE() << p;
}

TEST(EverySkinPiece, IsClaimedByARow) {
  const SkinFacts skin(demoSkinFiles(), mainSceneName());
  ASSERT_FALSE(skin.listed.empty()) << "the demo skin's list was not read";
  for (const std::string& p : unclaimedSkinPieces(featureTable(), skin)) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(Rule, EveryFeatureRow, ::testing::ValuesIn(kRules),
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
      {"button", "Skin\\main.xml", "<BUTTON>",
       R"(<MA_LAB SUBTYP="BUTTON on rollover" QUICKTIP="Q_MA_LAB">)"
       R"(<FUNCTION FUNCTIONNAME="SCENE" FUNCTIONVALUE="LAB"/></MA_LAB>)"},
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
      {"group member", nullptr, {"ItsButtonSwitchesToIt"}},
      {".button naming another scene's",
       [&](FeatureRow& r) { scene(r).button = "MA_MIXER"; },
       {"ItsButtonSwitchesToIt", claimed}},
      {"menu entry text", nullptr, {"ItsTextsAreInTheTextFile"}},
      {"quicktip text", nullptr, {"ItsTextsAreInTheTextFile"}},
      {"label text", nullptr, {"ItsTextsAreInTheTextFile"}},
      {".poolCategory misspelt", [&](FeatureRow& r) { scene(r).poolCategory = "SP_LAB"; }, {"ItsPlacesAreInTheSkin"}},
  };
  const Files demo = demoSkinFiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leftOut);
    FeatureRow row = madeUpRow();
    if (c.row) c.row(row);
    const SkinFacts skin(withMadeUpFeature(demo, c.row ? "" : c.leftOut), mainSceneName());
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
      for (const Rule& rule : kRules) expect(rule.name, rule.check(row, skin), "qb_Lab: ");
    expect(claimed, unclaimedSkinPieces(rows, skin), "LAB");
  }
}

}  // namespace
