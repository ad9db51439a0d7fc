#pragma once
// The feature table against a skin, both ways. A row that names a scene,
// button, menu or text the skin lacks (or a skin that leaves out what the
// row needs) does not fail at start: the scene button lights and nothing
// shows, or the main menu opens another scene's menu. And a scene, scene
// button or menu of the skin that no row claims is dead: its scene never
// loads, its button switches to nothing, its menu's commands reach no
// feature. A scene is checked where it shows: its own file unless it only
// hosts its pages, and every page its controller shows. The start runs these
// checks on the skin it loaded and says each problem on standard error; the
// row test runs the same on the demo skin's files and on made-up skins.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control/FeatureRow.h"

class MCDataBaseMaster;

namespace featureskin {

using Problems = std::vector<std::string>;
// A file of the installation by its path under the program folder
// ("Skin\main.xml"); nothing when there is none.
using ReadFile = std::function<std::optional<std::string>(const std::string& path)>;

// The main scene's elements the arranger reaches the scenes through.
inline constexpr const char* kMenuButton = "MA_CONTEXT";  // the Menu button: its CONTEXTMENU<n> list the scenes' menus
inline constexpr const char* kScenesGroup = "MA_SCENES_GROUP";  // lights one scene button alone
inline constexpr const char* kTrackWindow = "MA_TRACKWINDOW";   // its specials place a scene's strip of the song

// What the rules read of a skin, names upper-cased as the program compares
// them: from the skin's files (a scene's file read when a rule first asks for
// it), or from the records and texts the skin engine loaded.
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
  std::map<std::string, Listed> listed;  // the skin list's scenes

  // An element of a scene's file as the rules read it.
  struct Element {
    std::string name;
    bool control = false;  // one the program makes a control of (not a picture's)
    std::string subtype, function, functionValue, quicktip;
    std::map<std::string, std::string> specials;  // keys upper-cased
  };

  // `skinList`: the skin list's path ("Skin\Quelbo1024.xml").
  SkinFacts(ReadFile read, const std::string& skinList, std::string_view mainSceneName);
  // The skin as loaded: the database's records and the keys of its texts.
  SkinFacts(const MCDataBaseMaster& database, const std::vector<std::string>& textKeys, std::string_view mainSceneName);

  // The scene of that name in the skin list; nullptr when it is not listed.
  const Scene* scene(std::string_view name) const;

 private:
  // Reads the scene's file once; `main` (the facts being made) takes the
  // main scene's buttons, group, Menu button, menus and track window too.
  void readScene(const std::string& name, SkinFacts* main) const;
  // The element into its scene and, with `main`, into the main scene's facts.
  static void addElement(Scene& scene, const Element& e, SkinFacts* main);

  ReadFile read_;
  mutable std::map<std::string, Scene> scenes_;
};

// A rule a row keeps: the lines of what it breaks, each naming the row.
struct Rule {
  const char* name;
  Problems (*check)(const FeatureRow&, const SkinFacts&);
};
std::span<const Rule> rules();

// The other way round: every scene of the skin list, every scene button of
// the main scene, and every main-scene menu that the Menu button lists or a
// scene's element opens is some row's. Each line names the skin piece.
inline constexpr const char* kEverySkinPieceIsClaimed = "EverySkinPieceIsClaimed";
Problems unclaimedSkinPieces(std::span<const FeatureRow> rows, const SkinFacts& skin);

// The scene the rows name as the base of every screen ("MAIN").
std::string_view mainSceneName(std::span<const FeatureRow> rows);

// Every rule on every row, then the skin's pieces no row claims.
Problems check(std::span<const FeatureRow> rows, const SkinFacts& skin);

}  // namespace featureskin
