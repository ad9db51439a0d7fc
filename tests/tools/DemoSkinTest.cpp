// The demo installation's skin, checked as the program will read it: every
// scene the program names is there, element names are unique, every picture an
// element names is drawn by the picture tool and covers the element, every text
// key has a text, and nothing in the files would turn into a stray record.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "demo_pictures/PictureList.h"
#include "platform/files/Files.h"
#include "platform/gfx/Geometry.h"
#include "platform/text/Text.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using plat::text::toLower;
using plat::text::toUpper;

// Every size read from the skin is scaled to this level. The database file name and the "grafike"
// folder below are written out for the same level, so they have to change along with it.
constexpr int kLevel = 1024;

fs::path demoDir() { return testsupport::sourceDir() / "demo"; }
fs::path programDir() { return demoDir() / "c" / "Quelbo" / "Morvel4" / "Program"; }

// Binary mode keeps CR LF pairs and single bytes as they are in the file, which the text and ini
// checks depend on. A file that can't be opened gives an empty string, not an error.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A missing node or attribute counts as 0 before scaling, because pugixml answers lookups on null
// handles instead of failing.
int scaled(const pugi::xml_node& node, const char* attribute) {
  return demo::scaleToLevel(node.attribute(attribute).as_int(), kLevel);
}

struct Scene {
  std::string name;
  std::string file;  // Windows path relative to the program folder
  int width = 0, height = 0;
};

// The fields are copies except `values`, which is a handle into the scene's document in
// elementFiles_ and is valid only while that document stays loaded.
struct Element {
  std::string name, scene, section, subtype, quicktip;
  int left = 0, top = 0, width = 0, height = 0;
  std::map<std::string, std::string> sources;  // SOURCE attribute -> bitmap name
  pugi::xml_node values;
  // A list rather than a map, so that order and repeated keys survive; special() returns the first
  // match.
  std::vector<std::pair<std::string, std::string>> specials;
};

// left and top tell where the bitmap starts inside its picture file, so one picture can hold
// several bitmaps and must reach at least to offset plus size.
struct Bitmap {
  std::string path;  // relative to the picture root, level folder put in
  std::string subtype, textKey;
  int left = 0, top = 0;
};

// The program folder's view of the demo skin, read with pugixml the way the
// skin database reads it (sections by tag name, children as records).
class DemoSkin : public ::testing::Test {
 protected:
  // Runs once for all tests of the suite, which then share the static data and should only read
  // it. The database has to come first because its scenes name the element files. An ASSERT that
  // fails in loadDatabase leaves just that function; the other loaders still run, with no scenes
  // to go through.
  static void SetUpTestSuite() {
    loadDatabase();
    for (const Scene& s : scenes_) loadElementFile(s);
    loadPictures();
    loadTexts();
  }

  static void loadDatabase() {
    // pugixml drops comments by default. They are kept here so that
    // NothingTurnsIntoAStrayRecordOrLosesItsSpecials can find them among the records.
    ASSERT_TRUE(database_.load_file((programDir() / "Skin" / "Quelbo1024.xml").c_str(),
                                    pugi::parse_default | pugi::parse_comments))
        << "the database does not load";
    for (pugi::xml_node scene : database_.child("QUELBO_SKIN").child("SCENES").children()) {
      Scene s;
      s.name = scene.name();
      s.file = scene.attribute("PATH").value();
      pugi::xml_node window = scene.child("WINDOW");
      s.width = scaled(window, "WIDTH");
      s.height = scaled(window, "HEIGHT");
      scenes_.push_back(s);
    }
  }

  // Adds one scene's bitmaps and elements to the shared collections. A file that does not load
  // adds nothing and raises no failure here.
  static void loadElementFile(const Scene& scene) {
    // Held by reference because the document must stay in the map: the elements keep handles into
    // it, and later tests walk through it again.
    pugi::xml_document& doc = elementFiles_[scene.name];
    const fs::path host = plat::files::toHostUnder(demoDir(), "Quelbo\\Morvel4\\Program\\" + scene.file);
    if (!doc.load_file(host.c_str(), pugi::parse_default | pugi::parse_comments)) return;
    for (const char* section : {"BITMAP", "CURSOR", "CLICKMASK"})
      for (pugi::xpath_node sec : doc.select_nodes((std::string("//") + section).c_str()))
        for (pugi::xml_node rec : sec.node().children()) {
          Bitmap b;
          pugi::xml_node source = rec.child("SOURCEPOSITION");
          std::string path = source.attribute("PATH").value();
          std::size_t cut = path.rfind('\\');
          // Puts the level folder in front of the file name: "main\ma_play_p.bmp" becomes
          // "main\grafike\ma_play_p.bmp", and a bare "quelbo.bmp" becomes "grafike\quelbo.bmp".
          b.path = cut == std::string::npos ? "grafike\\" + path
                                            : path.substr(0, cut + 1) + "grafike\\" + path.substr(cut + 1);
          b.subtype = rec.attribute("SUBTYP").value();
          b.textKey = rec.child("TEXT").attribute("TEXT").value();
          b.left = scaled(source, "LEFT");
          b.top = scaled(source, "TOP");
          // emplace keeps the first bitmap of a name and ignores later ones, so a repeated name
          // shows only as a difference in number, which ElementAndBitmapNamesAreUnique looks for.
          bitmaps_.emplace(toUpper(rec.name()), b);
        }
    // The order of this list matters: elements_ holds a scene's buttons first, then its
    // multibitmaps, surface elements and scrollers. GroupsFindOnlyMembersCreatedBeforeThem takes a
    // position in elements_ as the order of creation.
    for (const char* section : {"BUTTON", "MULTIBITMAP", "SURFACEELEMENT", "SCROLLER"})
      for (pugi::xpath_node sec : doc.select_nodes((std::string("//") + section).c_str()))
        for (pugi::xml_node rec : sec.node().children()) {
          Element e;
          e.name = rec.name();
          e.scene = scene.name;
          e.section = section;
          e.subtype = rec.attribute("SUBTYP").value();
          e.quicktip = rec.attribute("QUICKTIP").value();
          pugi::xml_node position = rec.child("POSITION");
          e.left = scaled(position, "LEFT");
          e.top = scaled(position, "TOP");
          e.width = scaled(position, "WIDTH");
          e.height = scaled(position, "HEIGHT");
          for (pugi::xml_attribute a : rec.child("SOURCE").attributes()) e.sources[a.name()] = a.value();
          e.values = rec.child("VALUES");
          for (pugi::xml_node special : rec.children("SPECIAL"))
            for (pugi::xml_attribute a : special.attributes()) e.specials.emplace_back(a.name(), a.value());
          elements_.push_back(e);
        }
  }

  // Works out which picture files the list would produce and how large they are, without drawing
  // any. Errors in the list are kept for a test to report instead of stopping here.
  static void loadPictures() {
    demo::PictureList list = demo::parsePictureList(readFile(demoDir() / "pictures.txt"));
    pictureErrors_ = list.errors;
    const std::string root = "quelbo\\morvel4\\program\\skin\\";
    for (const demo::PictureDesc& desc : list.pictures)
      for (const demo::PictureFile& f : demo::outputFiles(desc)) {
        std::string path = toLower(f.path);
        // rfind with position 0 is a test for the beginning of the string. Pictures outside the
        // skin folder are skipped; for the others the root is cut off, leaving
        // "grafike\quelbo.bmp", the form Bitmap::path has once it is lower-cased.
        if (path.rfind(root, 0) == 0)
          pictures_[path.substr(root.size())] = {demo::pictureWidth(desc), demo::pictureHeight(desc)};
      }
  }

  // The text-resource rule: a line whose second character is "_" is a key.
  static void loadTexts() {
    textBytes_ = readFile(programDir() / "Texts" / "english.txt");
    // A key enters texts_ only once a line that is not blank follows it. After "M_YES", "M_NO",
    // "No" the set holds M_NO alone, because M_YES was replaced before any text came.
    std::string key;
    for (const std::string& line : plat::text::splitLines(textBytes_)) {
      if (line.size() >= 2 && line[1] == '_') {
        key = toUpper(line);
      } else if (!key.empty() && !plat::text::trim(line).empty()) {
        texts_.insert(key);
      }
    }
  }

  // Ignores case and returns nullptr for an unknown name. The pointer goes into scenes_ and stays
  // good because nothing is added once the suite is set up.
  static const Scene* scene(const std::string& name) {
    for (const Scene& s : scenes_)
      if (toUpper(s.name) == toUpper(name)) return &s;
    return nullptr;
  }

  static const Element* element(const std::string& name) {
    for (const Element& e : elements_)
      if (toUpper(e.name) == toUpper(name)) return &e;
    return nullptr;
  }

  // Gives an empty string both for a missing key and for one with an empty value; callers treat
  // the two alike.
  static std::string special(const Element& e, const std::string& key) {
    for (const auto& [k, v] : e.specials)
      if (toUpper(k) == toUpper(key)) return v;
    return "";
  }

  static inline pugi::xml_document database_;
  // Keyed by scene name. Dropping an entry would leave the `values` handles of that scene's
  // elements dangling.
  static inline std::map<std::string, pugi::xml_document> elementFiles_;
  static inline std::vector<Scene> scenes_;
  static inline std::vector<Element> elements_;
  // Keys are upper case here and lower case in pictures_, so each lookup has to convert its name
  // the matching way.
  static inline std::map<std::string, Bitmap> bitmaps_;
  static inline std::map<std::string, plat::Size> pictures_;
  static inline std::vector<std::string> pictureErrors_;
  static inline std::string textBytes_;
  static inline std::set<std::string> texts_;
};

TEST_F(DemoSkin, TheApplicationIniNamesTheDatabaseOfTheLevel) {
  // Database name, picture root, database folder, file prefix; CR LF lines.
  EXPECT_EQ(readFile(programDir() / "Quelbo_AM.ini"), "Quelbo\r\nSkin\\\r\nSkin\\\r\nQuelbo\r\n");
  EXPECT_TRUE(pictures_.count("grafike\\quelbo.bmp")) << "the level's marker picture";
  for (const char* intro : {"grafike\\quelbo34.bmp", "grafike\\quelbo35.bmp"})
    EXPECT_TRUE(pictures_.count(intro)) << intro;
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(pictureErrors_.empty()) << pictureErrors_.front();
}

TEST_F(DemoSkin, EverySceneTheProgramNamesHasItsElementFile) {
  const char* names[] = {"MAIN", "MIXER", "ANIMATOR", "BASSGENERATOR", "NOISEGENERATOR", "HYPERGENERATOR", "DRUMMATRIX",
                         "DRUMPADS", "FXBOX", "RECORDINGSTUDIO", "VOICEGENERATOR", "SAMPLEPOOL", "IMPRESSUM",
                         "VIDEOEXPORT", "VIDEOEXPORTADVANCED", "DIALOGBOX", "SHORTCUTBOX", "OPTIONBOX",
                         // pages shown inside the mixer, the effects and the recording studio
                         "MIXEREFFECTS", "MIXERBOOSTER", "EQ", "POWERSWEEP", "ECHO", "VOCODER", "TIME", "RECORDINGREC",
                         "RECORDINGGRAB"};
  for (const char* name : names) {
    const Scene* s = scene(name);
    // ASSERT rather than EXPECT, since the lines below follow the pointer.
    ASSERT_NE(s, nullptr) << name;
    EXPECT_GT(s->width, 0) << name;
    EXPECT_GT(s->height, 0) << name;
    EXPECT_FALSE(elementFiles_[s->name].empty()) << name << ": " << s->file;
  }
  std::set<std::string> seen;
  for (const Scene& s : scenes_) EXPECT_TRUE(seen.insert(toUpper(s.name)).second) << s.name << " twice";
  // The program counts scenes from 1, so its scene 1 is the front of this list.
  EXPECT_EQ(toUpper(scenes_.front().name), "MAIN") << "the background window falls back to scene 1";
}

TEST_F(DemoSkin, NothingTurnsIntoAStrayRecordOrLosesItsSpecials) {
  // The readers take every child of SCENES and of a section as a scene or a
  // record, and a later SPECIAL element replaces the specials of an earlier one.
  auto checkChildren = [](pugi::xml_node parent, const std::string& where) {
    // Whitespace between elements is no obstacle: pugixml leaves it out by default, so indentation
    // passes while a comment or real text fails.
    for (pugi::xml_node child : parent.children())
      EXPECT_EQ(child.type(), pugi::node_element) << where << " holds a comment or text";
  };
  pugi::xml_node root = database_.child("QUELBO_SKIN");
  checkChildren(root.child("SCENES"), "SCENES");
  // The application needs exactly one SPECIAL element, whereas a scene may also do without one.
  EXPECT_EQ(std::distance(root.child("APPLICATION").children("SPECIAL").begin(),
                          root.child("APPLICATION").children("SPECIAL").end()),
            1);
  for (pugi::xml_node scene : root.child("SCENES").children())
    EXPECT_LE(std::distance(scene.children("SPECIAL").begin(), scene.children("SPECIAL").end()), 1) << scene.name();
  for (auto& [name, doc] : elementFiles_)
    for (const char* section : {"BITMAP", "CURSOR", "CLICKMASK", "BUTTON", "MULTIBITMAP", "SURFACEELEMENT", "SCROLLER"})
      for (pugi::xpath_node sec : doc.select_nodes((std::string("//") + section).c_str()))
        checkChildren(sec.node(), name + " " + section);
}

TEST_F(DemoSkin, ElementAndBitmapNamesAreUnique) {
  std::map<std::string, std::string> seen;
  for (const Element& e : elements_) {
    // When the name is taken, emplace returns the earlier entry, so the message can name both
    // scenes. Upper case makes names that differ only in case collide.
    auto [it, fresh] = seen.emplace(toUpper(e.name), e.scene);
    EXPECT_TRUE(fresh) << e.name << " in " << e.scene << " and " << it->second;
  }
  // Counts the records in the files themselves, because bitmaps_ has already dropped repeats: 40
  // records with one name used twice would leave 39 entries.
  std::size_t records = 0;
  for (auto& [name, doc] : elementFiles_)
    for (const char* section : {"BITMAP", "CURSOR", "CLICKMASK"})
      for (pugi::xpath_node sec : doc.select_nodes((std::string("//") + section).c_str()))
        records += std::distance(sec.node().children().begin(), sec.node().children().end());
  EXPECT_EQ(records, bitmaps_.size()) << "a bitmap name is given twice";
}

TEST_F(DemoSkin, SubTypesAreKeywordsTheFactoryKnows) {
  const std::set<std::string> whole = {
      "COMMON",      "TIMEANDTUNE",  "TREEVIEW",   "LISTVIEW",      "COMBOBOX",   "TURNER",     "TEXTEDIT",
      "TAGEDIT",     "LISTBOX",      "IMAGE",      "TEXTLISTBOX",   "STRIP",      "TURNTABLE",  "EQUALIZER",
      "WAVEGRAPH",   "TAKTLEISTE",   "RADIOGROUP", "PLAYERCONTROL", "DRUMMATRIX", "ANIMATION",  "CONTEXTMENU",
      "WINDOWMOVER", "QB_UNIDIALOG", "SAMPLEPOOL", "TRACKWINDOW",   "DRUMTRACK",  "WAVEEDITOR", "SCRATCHWINDOW"};
  for (const Element& e : elements_) {
    // Buttons and scrollers match on part of the word, so any prefix or suffix passes; the other
    // subtypes must match a keyword in full. An empty subtype matches nothing and fails.
    std::string upper = toUpper(e.subtype);
    bool known =
        upper.find("BUTTON") != std::string::npos || upper.find("SCROLLER") != std::string::npos || whole.count(upper);
    EXPECT_TRUE(known) << e.name << ": \"" << e.subtype << "\"";
  }
}

TEST_F(DemoSkin, TheArrangerFindsEveryElementItResolves) {
  const char* names[] = {"MA_MAIN",
                         "MA_MIXER",
                         "MA_FXSTUDIO",
                         "MA_RECORDINGSTUDIO",
                         "MA_ANIMATOR",
                         "MA_VOICEGENERATOR",
                         "MA_HYPERGENERATOR",
                         "MA_BASSGENERATOR",
                         "MA_GROOVEGENERATOR",
                         "MA_CHORDGENERATOR",
                         "MA_SAMPLEPOOL",
                         "MA_START",
                         "MA_REWIND",
                         "MA_PLAY",
                         "MA_STOP",
                         "MA_LOOP",
                         "MA_WIND",
                         "MA_END",
                         "MA_VOLUME",
                         "MA_PITCH",
                         "MA_VOLUME_SCROLL",
                         "MA_PITCH_SCROLL",
                         "MA_SAMPLEVOLUME_SCROLL",
                         "MA_VOLUME_TEXT",
                         "MA_PITCH_TEXT",
                         "MA_VOLUME_PEGEL01",
                         "MA_VOLUME_PEGEL02",
                         "MA_HELP",
                         "MA_MIN",
                         "MA_CLOSE",
                         "MA_CONTEXT",
                         "MA_DISPLAY_NAME",
                         "MA_DISPLAY_TIME",
                         "MA_DISPLAY_POS",
                         "MA_DISPLAY_NAME_LAB",
                         "MA_DISPLAY_TIME_LAB",
                         "MA_DISPLAY_POS_LAB",
                         "MA_WORKINGAREA_NAME",
                         "MA_BACKGROUND",
                         "MA_SCENES_GROUP",
                         "MA_TRACKWINDOW",
                         "MA_WWW_KONTEXTMENU_1",
                         "MA_WWW_KONTEXTMENU_2",
                         "MA_ARRANGER_CM",
                         "MA_MIXER_CM",
                         "MA_SAMPLEEDITOR_CM",
                         "MA_RECORDINGSTUDIO_CM",
                         "MA_DREIDSTUDIO_CM",
                         "MA_VOICEGENERATOR_CM",
                         "MA_GROOVEGENERATOR_CM",
                         "MA_HYPERGENERATOR_CM",
                         "MA_BASSGENERATOR_CM",
                         "MA_NOISEGENERATOR_CM",
                         "MA_UNIDLG_LOADMIX",
                         "MA_UNIDLG_SAVEMIX",
                         "MA_UNIDLG_SAMPLEIMPORT",
                         "MA_UNIDLG_SAMPLEIMPORT_FX",
                         "MA_UNIDLG_WAVEXPORT",
                         "MA_UNIDLG_AVIEXPORT",
                         "MA_UNIDLG_BMPLOAD",
                         "MA_UNIDLG_LOADTEXT",
                         "MA_UNIDLG_SAVETEXT",
                         "MA_UNIDLG_LOADSET",
                         "MA_UNIDLG_SAVESET"};
  for (const char* name : names) {
    // Names are unique across all scenes, so a lookup by name alone is enough; the scene is then
    // checked, because an element of that name elsewhere would not do.
    const Element* e = element(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->scene, "MAIN") << name;
  }
  // The main menu's numbered menus, in the order the start-up scans them.
  const Element* context = element("MA_CONTEXT");
  for (int n = 1; n <= 10; ++n) {
    // If the menu's special is missing, the lookup is for an empty name, which no named element
    // matches, so the ASSERT reports the number n.
    const Element* menu = element(special(*context, "CONTEXTMENU" + std::to_string(n)));
    ASSERT_NE(menu, nullptr) << n;
    EXPECT_EQ(toUpper(menu->subtype), "CONTEXTMENU");
  }
  // Every scene button names the caption the working-area display shows.
  for (const char* button :
       {"MA_MAIN", "MA_MIXER", "MA_FXSTUDIO", "MA_RECORDINGSTUDIO", "MA_ANIMATOR", "MA_VOICEGENERATOR",
        "MA_HYPERGENERATOR", "MA_BASSGENERATOR", "MA_GROOVEGENERATOR", "MA_CHORDGENERATOR"})
    EXPECT_FALSE(special(*element(button), "CAPTION").empty()) << button;
}

TEST_F(DemoSkin, GroupsFindOnlyMembersCreatedBeforeThem) {
  // Radio groups name members, player controls their transport slots, bar
  // rulers their LEDs.
  const std::set<std::string> playerSlots = {"RECORD",  "FIRSTPOSITION", "REWIND", "PLAY", "STOP",
                                             "FORWARD", "LASTPOSITION",  "LOOP",   "PAUSE"};
  // Tells whether a special's value is the name of another element. The same key may mean
  // something else in another subtype, so the subtype decides first, and subtypes not listed have
  // no members to check.
  auto namesMember = [&](const std::string& subtype, const std::string& key) {
    if (subtype == "RADIOGROUP") return key.rfind("MEMBER", 0) == 0;
    if (subtype == "PLAYERCONTROL") return playerSlots.count(key) == 1;
    if (subtype == "TAKTLEISTE") return key.rfind("TAKT", 0) == 0;
    return false;
  };
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    const std::string subtype = toUpper(elements_[i].subtype);
    for (const auto& [key, member] : elements_[i].specials) {
      if (!namesMember(subtype, toUpper(key))) continue;
      // Compared letter for letter, unlike element(): a member written in a different case counts
      // as not found.
      auto at = std::find_if(elements_.begin(), elements_.end(), [&](const Element& e) { return e.name == member; });
      ASSERT_NE(at, elements_.end()) << member;
      // Strictly less, so a group that names itself fails as well. For a group at position 5, a
      // member at 4 passes and one at 7 does not.
      EXPECT_LT(std::size_t(at - elements_.begin()), i) << member << " comes after its group";
    }
  }
}

TEST_F(DemoSkin, ElementsLieInsideTheirScenes) {
  for (const Element& e : elements_) {
    const Scene* s = scene(e.scene);
    // Skipped only when both sizes are 0; an element with just one of them at 0 is still checked.
    if (e.width == 0 && e.height == 0) continue;  // menus, dialogs, groups: no place of their own
    EXPECT_GE(e.left, 0) << e.name;
    EXPECT_GE(e.top, 0) << e.name;
    // The right edge may touch the scene's edge: in a scene 1024 wide, an element at 952 may be 72
    // wide but not 73.
    EXPECT_LE(e.left + e.width, s->width) << e.name;
    EXPECT_LE(e.top + e.height, s->height) << e.name;
  }
}

TEST_F(DemoSkin, EveryPictureAnElementNamesIsDrawnAndCoversIt) {
  // Follows one name from element to bitmap record to drawn picture, then compares sizes. An
  // ASSERT in here leaves only the lambda, so one bad picture does not keep the others from being
  // checked. `phases` at 0 means that the element's VALUES give the number.
  auto covers = [&](const Element& e, const std::string& bitmapName, int width, int height, int phases = 0) {
    auto b = bitmaps_.find(toUpper(bitmapName));
    ASSERT_NE(b, bitmaps_.end()) << e.name << " names no bitmap " << bitmapName;
    auto picture = pictures_.find(toLower(b->second.path));
    ASSERT_NE(picture, pictures_.end()) << bitmapName << ": " << b->second.path << " is not drawn";
    const plat::Size size = picture->second;
    if (toUpper(b->second.subtype).find("MULTI") != std::string::npos || toUpper(b->second.subtype).find("MBM") == 0) {
      // A strip: the element's phases side by side (vertical scroller) or one below the other.
      if (phases == 0) phases = e.values.attribute("PHASES").as_int();
      // Fewer than two phases make no strip, and a missing PHASES attribute reads as 0, so both
      // end here before the sizes are compared.
      ASSERT_GT(phases, 1) << e.name;
      const bool across = toLower(e.values.attribute("ORIENTATION").value()) == "vertical";
      // A strip has to fit exactly, since its size is the frame size times the number of frames.
      // An element of 20 x 100 with 8 phases needs 160 x 100 when vertical and 20 x 800 otherwise.
      EXPECT_EQ(size.width, across ? width * phases : width) << e.name;
      EXPECT_EQ(size.height, across ? height : height * phases) << e.name;
    } else if (toUpper(e.subtype) == "COMBOBOX") {
      // The drop arrow is drawn at the picture's right end: a wider picture cuts it off.
      EXPECT_EQ(size.width, b->second.left + width) << e.name << " / " << bitmapName;
      EXPECT_GE(size.height, b->second.top + height) << e.name << " / " << bitmapName;
    } else {
      // The picture may be larger than needed but must reach past the offset: a bitmap that starts
      // at 144 for an element 72 wide needs a picture at least 216 wide.
      EXPECT_GE(size.width, b->second.left + width) << e.name << " / " << bitmapName;
      EXPECT_GE(size.height, b->second.top + height) << e.name << " / " << bitmapName;
    }
  };
  // A step matrix's state pictures show one cell unless INTEGRAL says they show the whole grid.
  auto special = [](const Element& e, const std::string& key) {
    for (const auto& [k, v] : e.specials)
      if (toUpper(k) == toUpper(key)) return v;
    return std::string();
  };
  for (const Element& e : elements_) {
    // A strip's picture is named by its "Animation" special, its frame count by "Phases".
    if (toUpper(e.subtype) == "STRIP") {
      // std::stoi throws when "Phases" is missing or no number, which fails the test at that
      // strip.
      covers(e, special(e, "Animation"), e.width, e.height, std::stoi(special(e, "Phases")));
      continue;
    }
    // Such a matrix is measured by the cell: 640 x 160 with 16 by 4 elements asks for pictures of
    // 40 x 40. The division drops any remainder.
    const bool oneCell = toUpper(e.subtype) == "DRUMMATRIX" && toUpper(special(e, "INTEGRAL")) != "TRUE";
    // The attribute name decides what the picture must cover. A scroller's head is measured
    // against the pointer size in VALUES, since it is smaller than the element it moves in.
    for (const auto& [field, bitmapName] : e.sources) {
      if (bitmapName.empty()) continue;
      if (oneCell)
        covers(e, bitmapName, e.width / std::stoi(special(e, "Elements_X")),
               e.height / std::stoi(special(e, "Elements_Y")));
      else if (field == "SCROLLERHEAD")
        covers(e, bitmapName, scaled(e.values, "POINTERWIDTH"), scaled(e.values, "POINTERHEIGHT"));
      else
        covers(e, bitmapName, e.width, e.height);
    }
  }
}

TEST_F(DemoSkin, TextsAreWindows1252WithCrLfAndEveryKeyHasOne) {
  ASSERT_FALSE(textBytes_.empty());
  for (std::size_t i = 0; i < textBytes_.size(); ++i)
    if (textBytes_[i] == '\n') {
      // Stops at the first bad line, so a file saved with plain LF gives one failure instead of
      // one for each line.
      ASSERT_TRUE(i > 0 && textBytes_[i - 1] == '\r') << "a line without CR LF at byte " << i;
    }
  EXPECT_NE(textBytes_.find("\xA9"), std::string::npos) << "the copyright sign as one Windows-1252 byte";
  // This check is needed beside the one above: the UTF-8 form C2 A9 also contains the byte A9, so
  // the first check alone would accept a UTF-8 file.
  EXPECT_EQ(textBytes_.find("\xC2\xA9"), std::string::npos) << "UTF-8 in the text file";

  // Starts with keys that are required whether or not a skin element names them; the loops below
  // add those found in the skin. As a set, it checks a key used in many places once.
  std::set<std::string> keys = {"K_CHARSET",
                                "K_DEFAULTFONT",
                                "T_TAKTTEXT",
                                "M_SAMPLE_NAME",
                                "M_CHANGE_SAMPLE_NAME_1",
                                "M_CHANGE_SAMPLE_NAME_2",
                                "M_OK",
                                "M_QUIT",
                                "M_TITLE",
                                "M_DELETE_SAMPLE_TITLE",
                                "M_YES",
                                "M_NO",
                                "T_DISPLAY_NAME_MIX",
                                "T_DISPLAY_TAKT_PLAY",
                                "T_DISPLAY_TIME_MIX"};
  // Asks for at least one character after the underscore, so "M_" alone is not taken for a key.
  auto isKey = [](const std::string& s) { return s.size() > 2 && s[1] == '_'; };
  for (const Element& e : elements_) {
    if (!e.quicktip.empty()) keys.insert(e.quicktip);
    for (const auto& [k, v] : e.specials) {
      std::string key = toUpper(k);
      // The length keeps the menus' own links out: CONTEXT01 has nine characters and its value is
      // a text key, while CONTEXTMENU1 has twelve and names an element.
      if (key.rfind("CONTEXT", 0) == 0 && key.size() == 9) keys.insert(v);  // context01 .. context10
      if (key == "FILTER" || key == "TITEL") keys.insert(v);
      std::size_t caption = v.rfind('%');  // a file dialog control's caption key
      // Takes what follows the last percent sign: "a%b%M_OK" yields M_OK. The isKey check passes
      // over values such as "50%", where nothing follows the sign.
      if (caption != std::string::npos && isKey(v.substr(caption + 1))) keys.insert(v.substr(caption + 1));
    }
  }
  for (const auto& [name, b] : bitmaps_)
    if (isKey(b.textKey)) keys.insert(b.textKey);
  for (const std::string& key : keys) EXPECT_TRUE(texts_.count(toUpper(key))) << key << " has no text";
  const std::string minimum = readFile(programDir() / "t_quelbo4");
  // The CR LF is part of the search, so the key must end its line there; a longer key that merely
  // begins the same way does not count.
  EXPECT_NE(minimum.find("K_MINIMUM_RESOLUTION_TEXT\r\n"), std::string::npos);
  EXPECT_NE(minimum.find("K_MINIMUM_RESOLUTION_TITLE\r\n"), std::string::npos);
}

}  // namespace
