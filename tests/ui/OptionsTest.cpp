// The options scene: the stored options applied at start, and each option
// passed to the engine or the skin engine and kept as it is chosen.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "foundation/MCPersistanceMaster2.h"
#include "skin/engine/SkinEngineFacade.h"
#include "support/program/ProgramWorld.h"
#include "ui/qb_Options.h"

namespace {

using Log = std::vector<std::string>;

// Drives a qb_Options object through fakes and checks what it sends out, stores and sets in the
// app state. The fake skin engine and organizer write to one shared log; calls() appends the
// engine's recorded calls and empties both. SetUp wires the fakes and runs FirstInit, while a test
// decides when SecondInit applies the stored values. An element's index is its position in the
// list below plus one, so reordering the list renumbers the elements.
const std::vector<std::string> kElements = {
    "OB_CLOSE",       "OB_ANIMATION",   "OB_PICTURE",   "OB_ANIMATIONTYPE01", "OB_ANIMATIONTYPE02", "OB_ANIMATIONTYPE03",
    "OB_ONTOP",       "OB_ATBOTTOM",    "OB_QUICKTIPON", "OB_QUICKTIPOFF",    "OB_STARTHELP",       "OB_STARTSHORTCUT",
    "OB_OK",          "OB_BROWSE",      "OB_BACKGROUND", "OB_LABEL_PATH",     "OB_TITLEMOVER"};

// Index 1 gives "OB_CLOSE"; an index outside the list, such as 0 or -1, is written as its number,
// so it shows in the log instead of reading past the list.
std::string nameOf(int32_t index) {
  return index > 0 && index <= int32_t(kElements.size()) ? kElements[std::size_t(index - 1)] : std::to_string(index);
}

// Pushed buttons send their command back, as the skin engine does.
class Skin : public SkinEngineFacade {
 public:
  qb_Options* options = nullptr;
  Log log;
  void PushButton(int32_t index) override {
    log.push_back("push " + nameOf(index));
    // The push is logged before the command runs, so its effects follow it: "push OB_ANIMATION",
    // then "UB_SetFocus 1". The call re-enters the options object, which is still waiting for its
    // own PushButton call to return.
    if (options) options->TakeCommand("CMD", "", nameOf(index), index, "");
  }
  void SetButtonStateSilent(int32_t index, const std::string& state, bool) override {
    log.push_back("silent " + nameOf(index) + " " + state);
  }
  skin::Variant UniversalBefehl(const std::string& word, const skin::VariantList& values) override {
    // Just the first value is logged, cut to a whole number; a word without values stands alone,
    // as in "UB_QuicktipsOn".
    log.push_back(word + (values.empty() ? "" : " " + std::to_string(int(values[0].number()))));
    return skin::Variant::empty();
  }
};

class Names : public MainModuleCalls {
 public:
  int32_t GetNameIndex(std::string_view name) override {
    for (std::size_t i = 0; i < kElements.size(); ++i)
      if (kElements[i] == name) return int32_t(i + 1);
    return -1;
  }
};

class Organizer : public SceneOrganizerCalls {
 public:
  Log* log = nullptr;
  void ShowOptions() override { log->push_back("ShowOptions"); }
  bool optionsInUse() override { return true; }
  void ShowShorts() override { log->push_back("ShowShorts"); }
};

class Options : public ::testing::Test {
 protected:
  // FirstInit runs once the app has its services, store, skin, names and organizer. Engine calls
  // recorded up to then are dropped, but the skin log is not: anything FirstInit sent to the skin
  // would show in the first calls().
  void SetUp() override {
    world.services().proxy.audioPI = true;
    app.services = &world.services();
    app.persistenceMaster = &store;
    app.setSkinEngine(&skin);
    app.setMain(&names);
    organizer.log = &skin.log;
    app.setOrganizer(&organizer);
    skin.options = &options;
    options.FirstInit();
    testsupport::ProgramWorld::forgetEngineCalls();
  }
  // The skin's and the engine's calls since the last look.
  Log calls() {
    // Skin and organizer entries come first and engine calls after them, so the result does not
    // tell how the two kinds were interleaved.
    Log out = skin.log;
    for (const std::string& c : testsupport::ProgramWorld::engineCalls())
      if (c.rfind("SendProxyCommand,MousePointer", 0) != 0) out.push_back("engine " + c);
    skin.log.clear();
    testsupport::ProgramWorld::forgetEngineCalls();
    return out;
  }
  std::string stored(const char* key) { return store.GetPersistantValue(key, 2); }
  int32_t click(const std::string& name) {
    return options.TakeCommand("CMD", "", name, Names().GetNameIndex(name), "");
  }

  // Members are destroyed in reverse order, so options goes before the app it refers to, and the
  // app before the fakes it points to.
  testsupport::ProgramWorld world{1000, testsupport::HeadlessWorld::Root::Process, true};
  MCPersistanceMaster2 store;
  Skin skin;
  Names names;
  Organizer organizer;
  AppContext app;
  qb_Options options{app};
};

// Pushes come back as commands and so store animOn and animType, while the track order button is
// set silently and nothing is stored for it. Type 1 reaches the engine as style 0.
TEST_F(Options, AFirstStartTakesTheDefaults) {
  options.SecondInit();
  EXPECT_EQ(calls(), (Log{"push OB_ANIMATION", "UB_SetFocus 1", "push OB_ANIMATIONTYPE01", "silent OB_ATBOTTOM active",
                          "silent OB_QUICKTIPON active", "engine SendProxyCommand,AnimationOn,0",
                          "engine SendProxyCommand,AnimationOn,1", "engine SendProxyCommand,AnimationStyle,0",
                          "engine SetTrackOrderMode,0"}));
  EXPECT_EQ(stored("animOn"), "1");
  EXPECT_EQ(stored("animType"), "1");
  EXPECT_EQ(stored("trackOrder"), "") << "the track order is only applied";
  EXPECT_EQ(options.offsetTracks, 3);
  EXPECT_TRUE(app.state.QuicktipsOn);
  EXPECT_FALSE(app.state.PictureBackground);
}

TEST_F(Options, StoredOptionsComeBack) {
  for (const auto& [key, value] :
       {std::pair{"animOn", "0"}, {"animType", "3"}, {"trackOrder", "1"}, {"maQuickies", "0"}})
    store.SetPersistantValue(2, key, value);
  options.SecondInit();
  EXPECT_EQ(calls(), (Log{"push OB_PICTURE", "UB_SetFocus 1", "push OB_ANIMATIONTYPE03", "silent OB_ONTOP active",
                          "silent OB_QUICKTIPOFF active", "engine SendProxyCommand,AnimationOff,0",
                          "engine SendProxyCommand,AnimationOff,1", "engine SendProxyCommand,AnimationStyle,2",
                          "engine SetTrackOrderMode,1"}));
  EXPECT_TRUE(app.state.PictureBackground);
  EXPECT_FALSE(app.state.QuicktipsOn);
}

// The cases share one fixture, so state carries over from one to the next. OB_QUICKTIPON stands
// after OB_QUICKTIPOFF, which leaves the flag on for the check at the end.
TEST_F(Options, EachChoiceIsPassedOnAndKept) {
  struct Case {
    const char* element;
    Log does;
    const char* key;
    const char* value;
  } cases[] = {
      {"OB_PICTURE", {"UB_SetFocus 1", "engine SendProxyCommand,AnimationOff,0", "engine SendProxyCommand,AnimationOff,1"},
       "animOn", "0"},
      {"OB_ANIMATION", {"UB_SetFocus 1", "engine SendProxyCommand,AnimationOn,0", "engine SendProxyCommand,AnimationOn,1"},
       "animOn", "1"},
      {"OB_ANIMATIONTYPE02", {"engine SendProxyCommand,AnimationStyle,1"}, "animType", "2"},
      {"OB_ANIMATIONTYPE03", {"engine SendProxyCommand,AnimationStyle,2"}, "animType", "3"},
      {"OB_ONTOP", {"engine SetTrackOrderMode,1"}, "trackOrder", "1"},
      {"OB_ATBOTTOM", {"engine SetTrackOrderMode,0"}, "trackOrder", "0"},
      {"OB_QUICKTIPOFF", {"UB_QuicktipsOff"}, nullptr, nullptr},
      {"OB_QUICKTIPON", {"UB_QuicktipsOn"}, nullptr, nullptr},
      {"OB_STARTSHORTCUT", {"ShowShorts"}, nullptr, nullptr},
      {"OB_OK", {"ShowOptions"}, nullptr, nullptr},
      {"OB_CLOSE", {"ShowOptions"}, nullptr, nullptr},
      {"OB_LABEL_PATH", {}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(click(c.element), 1) << c.element;
    EXPECT_EQ(calls(), c.does) << c.element;
    if (c.key) {
      EXPECT_EQ(stored(c.key), c.value) << c.element;
    }
  }
  EXPECT_EQ(stored("maQuickies"), "") << "the quick tips are kept at exit, not here";
  EXPECT_TRUE(app.state.QuicktipsOn);
  // An element foreign to the scene is answered with 0, whereas OB_LABEL_PATH gets 1 although it
  // does nothing.
  EXPECT_EQ(options.TakeCommand("CMD", "", "MX_ECHO_ON", 99, ""), 0);
}

}  // namespace
