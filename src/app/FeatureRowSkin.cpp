#include "app/FeatureRowSkin.h"

#include <algorithm>
#include <cstdlib>

#include "app/FeatureTable.h"
#include "skin/database/DataBaseMaster.h"
#include "platform/text/Text.h"
#include "platform/xml/Xml.h"

namespace featureskin {

namespace {

namespace text = plat::text;

std::string upper(std::string_view s) { return text::toUpper(s); }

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

// The sections whose elements the program makes controls of; the others
// (BITMAP, CURSOR, CLICKMASK) hold pictures.
bool controlSection(std::string_view section) {
  for (const char* s : {"BUTTON", "MULTIBITMAP", "SURFACEELEMENT", "SCROLLER", "SPECIAL"})
    if (text::equalsNoCase(section, s)) return true;
  return false;
}

}  // namespace

// What the rules read of the main scene's element.
void SkinFacts::addElement(Scene& scene, const Element& e, SkinFacts* main) {
  const std::string name = upper(e.name);
  scene.elements.insert(name);
  const auto& special = e.specials;
  if (const auto it = special.find("CONTEXTMENU"); it != special.end()) scene.menusNamed.insert(upper(it->second));
  if (main == nullptr) return;
  SkinFacts& facts = *main;
  if (e.control) facts.mainButtons[name] = {upper(e.function), upper(e.functionValue), upper(e.quicktip)};
  if (name == kScenesGroup)
    for (const auto& [key, member] : special) facts.scenesGroup.insert(upper(member));
  if (name == kMenuButton)
    for (int n = 1; special.count("CONTEXTMENU" + std::to_string(n)) != 0; ++n)
      facts.menuParts.push_back(upper(special.at("CONTEXTMENU" + std::to_string(n))));
  if (name == kTrackWindow)
    for (const auto& [key, v] : special) facts.trackWindowSpecials.insert(key);
  if (upper(e.subtype) == "CONTEXTMENU") {
    std::vector<std::string>& entries = facts.mainMenus[name];
    for (const auto& [key, entry] : special)
      if (key.rfind("CONTEXT", 0) == 0) entries.push_back(upper(entry));
  }
}

SkinFacts::SkinFacts(ReadFile read, const std::string& skinList, std::string_view mainSceneName)
    : read_(std::move(read)) {
  plat::xml::Document list;
  if (const std::optional<std::string> bytes = read_(skinList)) list.parse(*bytes);
  for (const plat::xml::Node& app : list.getElementsByTagName("QUELBO_SKIN/APPLICATION"))
    if (const std::optional<std::string> bytes = read_(attribute(app, "TEXTPATH")))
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
  readScene(upper(mainSceneName), this);
}

SkinFacts::SkinFacts(const MCDataBaseMaster& database, const std::vector<std::string>& textKeys,
                     std::string_view mainSceneName) {
  for (const std::string& key : textKeys) texts.insert(upper(key));
  // The database read every scene's file, or the start went no further.
  for (const skin::SkinSceneRecord& s : database.sceneRecords()) {
    if (s.name.empty()) continue;
    const std::string name = upper(s.name);
    // The database puts a "\" before the path, to follow the program folder.
    const std::string file = !s.XMLpath.empty() && s.XMLpath.front() == '\\' ? s.XMLpath.substr(1) : s.XMLpath;
    listed[name] = {file, s.windowWidth > 0 && s.windowHeight > 0};
    Scene& scene = scenes_[name];
    scene.file = file;
    scene.fileFound = true;
  }
  const std::string mainScene = upper(mainSceneName);
  const auto sceneOf = [&](const std::string& sceneName) -> std::pair<Scene*, SkinFacts*> {
    const std::string key = upper(sceneName);
    const auto it = scenes_.find(key);
    return {it != scenes_.end() ? &it->second : nullptr, key == mainScene ? this : nullptr};
  };
  const auto& buttons = database.buttonRecords();
  for (std::size_t i = 1; i < buttons.size(); ++i) {
    const skin::SkinButtonRecord& r = buttons[i];
    const auto [scene, main] = sceneOf(r.scene);
    if (scene == nullptr) continue;
    Element e{r.buttonname, true, r.Buttonsubtyp, r.FunctionName, r.FunctionValue, r.QuickTip, {}};
    for (int32_t n = 1; n <= r.Specials.count(); ++n) e.specials[upper(r.Specials.name(n))] = r.Specials.value(n);
    addElement(*scene, e, main);
  }
  const auto& bitmaps = database.bitmapRecords();
  for (std::size_t i = 1; i < bitmaps.size(); ++i) {
    const auto [scene, main] = sceneOf(bitmaps[i].scene);
    if (scene != nullptr) addElement(*scene, Element{bitmaps[i].name, false, bitmaps[i].SubTyp, {}, {}, {}, {}}, main);
  }
}

const SkinFacts::Scene* SkinFacts::scene(std::string_view name) const {
  const std::string key = upper(name);
  if (!scenes_.count(key) && read_) readScene(key, nullptr);
  const auto it = scenes_.find(key);
  return it != scenes_.end() ? &it->second : nullptr;
}

// Reads the scene's file once; the main scene's buttons, group, Menu button,
// menus and track window too.
void SkinFacts::readScene(const std::string& name, SkinFacts* main) const {
  const auto entry = listed.find(name);
  if (entry == listed.end()) return;
  Scene& scene = scenes_[name];
  scene.file = entry->second.file;
  const std::optional<std::string> bytes = read_(scene.file);
  scene.fileFound = bytes.has_value();
  if (!bytes) return;
  plat::xml::Document xml;
  xml.parse(*bytes);
  for (const plat::xml::Node& section : xml.documentElement().childElements())
    for (const plat::xml::Node& e : section.childElements()) {
      const auto function = childAttributes(e, "FUNCTION");
      const auto value = [&function](const char* key) {
        const auto it = function.find(key);
        return it != function.end() ? it->second : std::string();
      };
      addElement(scene,
                 Element{std::string(e.baseName()), controlSection(section.baseName()), attribute(e, "SUBTYP"),
                         value("FUNCTIONNAME"), value("FUNCTIONVALUE"), attribute(e, "QUICKTIP"),
                         childAttributes(e, "SPECIAL")},
                 main);
    }
}

namespace {

// ---- the rules: each lists what a row breaks, every line naming the row

std::string problem(const FeatureRow& row, const std::string& what) { return std::string(row.name) + ": " + what; }

template <class Each>
void eachScene(const FeatureRow& row, Each each) {
  for (const SceneOfFeature& scene : row.scenes)
    if (!scene.name.empty()) each(scene);
}

// Whether the scene shows in a window of its own when switched to: a screen
// that only hosts its pages (the mixer's) never shows its own.
bool showsItself(const SceneOfFeature& s) { return s.base || s.ownSlot || s.shows != SceneShows::Screen; }

// The scenes a switch to the row's scene `s` shows, each in its own window:
// the scene itself unless it only hosts pages, and the row's pages where its
// page slot shows them. What a person sees and clicks of the scene is there.
std::vector<std::string_view> shownFor(const FeatureRow& row, const SceneOfFeature& s) {
  std::vector<std::string_view> out;
  if (showsItself(s)) out.push_back(s.name);
  if (s.pageSlot)
    for (std::string_view page : row.pages)
      if (!page.empty()) out.push_back(page);
  return out;
}

// Every scene it owns, loads or shows as a page is in the skin list with its
// file, and every one that shows has a window to show in.
Problems scenesAreInTheSkinList(const FeatureRow& row, const SkinFacts& skin) {
  Problems out;
  std::vector<std::string_view> names{row.initScene};
  names.insert(names.end(), row.loadedAtStart.begin(), row.loadedAtStart.end());
  names.insert(names.end(), row.pages.begin(), row.pages.end());
  std::set<std::string> shown;
  eachScene(row, [&](const SceneOfFeature& s) {
    names.push_back(s.name);
    for (std::string_view name : shownFor(row, s)) shown.insert(upper(name));
  });
  std::set<std::string> said;
  for (std::string_view name : names) {
    if (name.empty() || !said.insert(upper(name)).second) continue;
    const SkinFacts::Scene* scene = skin.scene(name);
    if (scene == nullptr)
      out.push_back(problem(row, "scene " + std::string(name) + " is not in Skin\\Quelbo1024.xml"));
    else if (!scene->fileFound)
      out.push_back(problem(row, "scene " + std::string(name) + "'s file " + scene->file + " is missing"));
    if (scene != nullptr && shown.count(upper(name)) != 0 && !skin.listed.at(upper(name)).window)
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

// The elements of the scenes it shows carry its prefix, so their commands
// and events reach it.
Problems elementsCarryItsPrefix(const FeatureRow& row, const SkinFacts& skin) {
  Problems out;
  const auto ours = [&](const std::string& element) { return carriesItsPrefix(row, element); };
  std::set<std::string> said;
  eachScene(row, [&](const SceneOfFeature& s) {
    for (std::string_view name : shownFor(row, s)) {
      const SkinFacts::Scene* scene = skin.scene(name);
      if (scene == nullptr || !said.insert(upper(name)).second) continue;
      for (const std::string& element : scene->elements)
        if (!ours(element))
          out.push_back(problem(row, "element " + element + " of scene " + std::string(name) +
                                         " carries none of the row's prefixes, so its input reaches another feature"));
    }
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

// Its button is a button of the main scene and, for a screen, a member of
// the group element, which lights one scene button alone. A click switches
// by the button's element, as the rows name it (the button's FUNCTION and
// its RADIOGROUP attribute change nothing at run time and are not asked
// for): to the first scene naming it that is not only a page, or to that
// scene's page switch, which shows the page the controller shows as the
// screen of the row whose scene it is. So the button of a scene another
// row's scene names first never switches to it, a page only its page
// switch shows needs that switch's row to list it, and a page no row shows
// makes the button switch to nothing.
Problems itsButtonSwitchesToIt(const FeatureRow& row, const SkinFacts& skin) {
  Problems out;
  std::vector<std::pair<const FeatureRow*, const SceneOfFeature*>> inOrder;
  for (const FeatureRow& r : featureTable())
    for (const SceneOfFeature& s : r.scenes) inOrder.push_back({&r, &s});
  const auto table = featureTable();
  if (std::none_of(table.begin(), table.end(), [&](const FeatureRow& r) { return &r == &row; }))
    for (const SceneOfFeature& s : row.scenes) inOrder.push_back({&row, &s});
  std::set<std::string> screens;
  for (const auto& [r, s] : inOrder)
    if (!s->name.empty() && s->shows != SceneShows::Nothing) screens.insert(upper(s->name));
  const auto lists = [](const FeatureRow& r, std::string_view page) {
    return std::any_of(r.pages.begin(), r.pages.end(), [&](std::string_view p) { return text::equalsNoCase(p, page); });
  };
  eachScene(row, [&](const SceneOfFeature& s) {
    if (!s.pageSwitch.empty())
      for (std::string_view page : row.pages)
        if (!page.empty() && screens.count(upper(page)) == 0)
          out.push_back(problem(row, "page " + std::string(page) + " of the switch " + std::string(s.pageSwitch) +
                                         " is no row's scene that shows, so its button switches to nothing"));
    if (s.button.empty()) return;
    const std::string button(s.button);
    if (skin.mainButtons.count(upper(button)) == 0) {
      out.push_back(problem(row, "button " + button + " is not a button of the main scene"));
      return;
    }
    // A screen takes the place of the one shown, so its button lights alone;
    // an overlay's (the pool's) goes on and off by itself.
    if (s.shows == SceneShows::Screen && skin.scenesGroup.count(upper(button)) == 0)
      out.push_back(problem(row, "button " + button + " is no member of " + kScenesGroup));
    const auto decides = std::find_if(inOrder.begin(), inOrder.end(), [&](const auto& e) {
      return text::equalsNoCase(e.second->button, button) && (!e.second->pageSwitch.empty() || !e.second->pageOnly);
    });
    const bool reached = decides != inOrder.end() &&
                         (decides->second == &s ||
                          (s.pageOnly && !decides->second->pageSwitch.empty() && lists(*decides->first, s.name)));
    if (!reached)
      out.push_back(
          problem(row, "button " + button + " does not switch to scene " + std::string(s.name) +
                           (decides == inOrder.end() ? std::string(": no scene takes it")
                                                     : ": it switches to " + std::string(decides->first->name) +
                                                           "'s scene " + std::string(decides->second->name))));
  });
  return out;
}

// Its menu is a menu of the main scene, named by an element of every scene a
// switch to it shows (a right click on free space there opens it: the
// scene's own file, or each of its pages where only they show), and listed
// by the Menu button (before any gap: the list ends there). The Menu button
// opens the File menu on every scene whose menu it lists, and nothing on the
// others; where in the list the menu stands changes nothing.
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
    for (std::string_view name : shownFor(row, s)) {
      const SkinFacts::Scene* scene = skin.scene(name);
      if (scene != nullptr && scene->fileFound && scene->menusNamed.count(upper(menu)) == 0)
        out.push_back(problem(row, "menu " + menu + " is named by no CONTEXTMENU special of scene " +
                                       std::string(name) + "'s file " + scene->file));
    }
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

const Rule kRules[] = {
    {"ScenesAreInTheSkinList", scenesAreInTheSkinList},
    {"ElementsCarryItsPrefix", elementsCarryItsPrefix},
    {"ASceneWithAButtonShowsSomething", aSceneWithAButtonShowsSomething},
    {"ItsButtonSwitchesToIt", itsButtonSwitchesToIt},
    {"ItsMenuOpensOnItsScene", itsMenuOpensOnItsScene},
    {"ItsTextsAreInTheTextFile", itsTextsAreInTheTextFile},
    {"ItsPlacesAreInTheSkin", itsPlacesAreInTheSkin},
};

}  // namespace

std::span<const Rule> rules() { return kRules; }

Problems unclaimedSkinPieces(std::span<const FeatureRow> rows, const SkinFacts& skin) {
  std::set<std::string> scenes, buttons, menus;
  for (const FeatureRow& row : rows) {
    scenes.insert(upper(row.initScene));
    for (std::string_view name : row.loadedAtStart) scenes.insert(upper(name));
    for (std::string_view name : row.pages) scenes.insert(upper(name));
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
  // A member of the group, or a button its FUNCTION calls a scene button: a
  // click on it, no row's, switches to nothing.
  for (const auto& [name, button] : skin.mainButtons)
    if ((button.function == "SCENE" || skin.scenesGroup.count(name) != 0) && buttons.count(name) == 0)
      out.push_back(name + ": scene button is no row's button, so a click on it switches to nothing");
  for (const std::string& menu : menusUsed)
    if (menus.count(menu) == 0) out.push_back(menu + ": menu is no row's menu");
  return out;
}

std::string_view mainSceneName(std::span<const FeatureRow> rows) {
  for (const FeatureRow& row : rows)
    for (const SceneOfFeature& s : row.scenes)
      if (s.base) return s.name;
  return "MAIN";
}

Problems check(std::span<const FeatureRow> rows, const SkinFacts& skin) {
  Problems out;
  for (const FeatureRow& row : rows)
    for (const Rule& rule : kRules)
      for (std::string& p : rule.check(row, skin)) out.push_back(std::move(p));
  for (std::string& p : unclaimedSkinPieces(rows, skin)) out.push_back(std::move(p));
  return out;
}

}  // namespace featureskin
