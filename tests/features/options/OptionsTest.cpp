// The options scene: the stored options applied at start, and each option
// passed to the engine or the skin engine and kept as it is chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "foundation/MCPersistanceMaster2.h"
#include "support/kit/RecordingMain.h"
#include "support/kit/RecordingSkin.h"
#include "support/program/ProgramWorld.h"
#include "features/options/qb_Options.h"
#include "platform/gui/VirtualKeys.h"

namespace {

using Log = std::vector<std::string>;

// Handed to the recording skin in SetUp as the elements it knows. An element that a test clicks or
// expects in the log has to stand here.
const std::vector<std::string> kElements = {
    "OB_CLOSE", "OB_ANIMATION", "OB_PICTURE",    "OB_ANIMATIONTYPE01", "OB_ANIMATIONTYPE02", "OB_ANIMATIONTYPE03",
    "OB_ONTOP", "OB_ATBOTTOM",  "OB_QUICKTIPON", "OB_QUICKTIPOFF",     "OB_STARTHELP",       "OB_STARTSHORTCUT",
    "OB_OK",    "OB_BROWSE",    "OB_BACKGROUND", "OB_LABEL_PATH",      "OB_TITLEMOVER"};

class Options : public ::testing::Test {
 protected:
  // The app context gets its services, store, skin, main and organizer before FirstInit runs, so
  // the scene finds them all in place.
  void SetUp() override {
    world.services().proxy.audioPI = true;
    app.services = &world.services();
    app.persistenceMaster = &store;
    // Pushed buttons send their command back, as the skin engine does; the
    // skin's and the organizer's calls share one log.
    skin.names = kElements;
    skin.sendTo(&options);
    skin.onNote = organizer.onNote = [this](const std::string& line) { log.push_back(line); };
    organizer.options = true;
    names.skin = &skin;
    app.setSkinEngine(&skin);
    app.setMain(&names);
    app.setOrganizer(&organizer);
    options.FirstInit();
    // Drops what the engine was sent during set-up, so the first look in a test shows only that
    // test's engine calls. The shared log is not emptied here.
    testsupport::ProgramWorld::forgetEngineCalls();
  }
  // The skin's and the engine's calls since the last look.
  Log calls() {
    // Skin and organizer lines come first and the engine's are added after them, so an expected
    // list ends with its engine lines whatever the real order between the two groups was. Taking
    // the calls also empties both records.
    Log out = log;
    // Mouse pointer commands are dropped. The comparison with position 0 makes this a test of the
    // beginning of the call, not a search within it.
    for (const std::string& c : testsupport::ProgramWorld::engineCalls())
      if (c.rfind("SendProxyCommand,MousePointer", 0) != 0) out.push_back("engine " + c);
    log.clear();
    testsupport::ProgramWorld::forgetEngineCalls();
    return out;
  }
  // Reads from the same number 2 that StoredOptionsComeBack writes under. A key that was never set
  // reads as an empty text.
  std::string stored(const char* key) { return store.GetPersistantValue(key, 2); }
  int32_t click(const std::string& name) { return options.TakeCommand("CMD", "", name, names.GetNameIndex(name), ""); }

  testsupport::ProgramWorld world{1000, testsupport::HeadlessWorld::Root::Process, true};
  MCPersistanceMaster2 store;
  Log log;
  kit::RecordingSkin skin;
  kit::RecordingMain names;
  kit::RecordingOrganizer organizer;
  AppContext app;
  // Declared last because it is built from app, and so it is also destroyed before the context and
  // the objects that app points to.
  qb_Options options{app};
};

// With nothing stored, the scene picks animation, the first animation type, tracks at the bottom
// and quick tips on.
TEST_F(Options, AFirstStartTakesTheDefaults) {
  options.SecondInit();
  // The style sent to the engine is one less than the stored type: type 1 goes out as 0 here, and
  // type 3 as 2 in the next test.
  EXPECT_EQ(calls(),
            (Log{"SetButtonStateSilent OB_ANIMATION active force", "UB_SetFocus 1",
                 "SetButtonStateSilent OB_ANIMATIONTYPE01 active force",
                 "SetButtonStateSilent OB_ATBOTTOM active force", "SetButtonStateSilent OB_QUICKTIPON active force",
                 "engine SendProxyCommand,AnimationOn,0", "engine SendProxyCommand,AnimationOn,1",
                 "engine SendProxyCommand,AnimationStyle,0", "engine SetTrackOrderMode,0"}));
  EXPECT_EQ(stored("animOn"), "1");
  EXPECT_EQ(stored("animType"), "1");
  EXPECT_EQ(stored("trackOrder"), "") << "the track order is only applied";
  EXPECT_EQ(options.offsetTracks, 3);
  EXPECT_TRUE(app.state.QuicktipsOn);
  EXPECT_FALSE(app.state.PictureBackground);
}

// Each stored value is the opposite of, or different from, its default, so an option that
// SecondInit failed to read would show up as the default.
TEST_F(Options, StoredOptionsComeBack) {
  // Only the first pair spells out its type; the other braces take it from there. The values must
  // be in the store before SecondInit reads them.
  for (const auto& [key, value] :
       {std::pair{"animOn", "0"}, {"animType", "3"}, {"trackOrder", "1"}, {"maQuickies", "0"}})
    store.SetPersistantValue(2, key, value);
  options.SecondInit();
  EXPECT_EQ(calls(),
            (Log{"SetButtonStateSilent OB_PICTURE active force", "UB_SetFocus 1",
                 "SetButtonStateSilent OB_ANIMATIONTYPE03 active force", "SetButtonStateSilent OB_ONTOP active force",
                 "SetButtonStateSilent OB_QUICKTIPOFF active force", "engine SendProxyCommand,AnimationOff,0",
                 "engine SendProxyCommand,AnimationOff,1", "engine SendProxyCommand,AnimationStyle,2",
                 "engine SetTrackOrderMode,1"}));
  EXPECT_TRUE(app.state.PictureBackground);
  EXPECT_FALSE(app.state.QuicktipsOn);
}

// All rows run on one scene, so each click starts from the state the row before it left.
TEST_F(Options, EachChoiceIsPassedOnAndKept) {
  struct Case {
    const char* element;
    Log does;
    const char* key;
    const char* value;
  } cases[] = {
      {"OB_PICTURE",
       {"UB_SetFocus 1", "engine SendProxyCommand,AnimationOff,0", "engine SendProxyCommand,AnimationOff,1"},
       "animOn",
       "0"},
      {"OB_ANIMATION",
       {"UB_SetFocus 1", "engine SendProxyCommand,AnimationOn,0", "engine SendProxyCommand,AnimationOn,1"},
       "animOn",
       "1"},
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
    // The result 1 means the command was taken, even for OB_LABEL_PATH, which does nothing
    // further. A name that is not the scene's gives 0, as the last line checks.
    EXPECT_EQ(click(c.element), 1) << c.element;
    EXPECT_EQ(calls(), c.does) << c.element;
    if (c.key) {
      EXPECT_EQ(stored(c.key), c.value) << c.element;
    }
  }
  EXPECT_EQ(stored("maQuickies"), "") << "the quick tips are kept at exit, not here";
  // The row for OB_QUICKTIPON comes after the one for OB_QUICKTIPOFF, so the tips end switched on.
  EXPECT_TRUE(app.state.QuicktipsOn);
  EXPECT_EQ(options.TakeCommand("CMD", "", "MX_ECHO_ON", 99, ""), 0);
}

// Its keys, taken on every scene: F1 the help strip, Shift+K the shortcut
// help, Ctrl+F12 the background the other one of picture and animation,
// each button shown as a click leaves it; a release, another modifier or
// another key is left to the others.
TEST_F(Options, ItsKeysDoTheirButtonsWorkEverywhere) {
  namespace vk = plat::gui::vk;
  // The codes of the function keys follow one another, so F12 lies eleven above F1.
  constexpr int16_t kF12 = vk::F1 + 11;
  struct Case {
    int16_t code, shift;
    bool down, pictureBackground;
    const char* shown;  // the first call, the button shown; nullptr: not taken
  } cases[] = {
      {vk::F1, 0, true, false, "ShowButtonPushed OB_STARTHELP"},
      {'K', 1, true, false, "ShowButtonPushed OB_STARTSHORTCUT"},
      {kF12, 2, true, false, "SetButtonStateSilent OB_PICTURE active force"},
      {kF12, 2, true, true, "SetButtonStateSilent OB_ANIMATION active force"},
      {vk::F1, 0, false, false, nullptr},
      {vk::F1, 2, true, false, nullptr},
      {'K', 0, true, false, nullptr},
      {kF12, 0, true, false, nullptr},
      {'J', 1, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " shift " + std::to_string(c.shift) + (c.down ? " down" : " up") +
                 (c.pictureBackground ? " over a picture" : ""));
    app.state.PictureBackground = c.pictureBackground;
    // The result is thrown away on purpose: this empties the record of whatever set-up or the row
    // before left in it.
    calls();
    EXPECT_EQ(options.TakeKey(c.code, c.shift, c.down), c.shown != nullptr);
    const Log done = calls();
    if (c.shown) {
      // Ends the test here if nothing was recorded, since front() must not be called on an empty
      // list.
      ASSERT_FALSE(done.empty());
      EXPECT_EQ(done.front(), c.shown);
      if (c.code == kF12) {
        EXPECT_NE(app.state.PictureBackground, c.pictureBackground);
      }
      // Showing the button pushed is not enough: its command has to come back to the scene and
      // reach the organizer as well.
      if (c.code == 'K') {
        EXPECT_NE(std::find(done.begin(), done.end(), "ShowShorts"), done.end());
      }
    } else {
      // A key that is not taken must leave no trace with the skin, the organizer or the engine.
      EXPECT_EQ(done, Log{});
    }
  }
}

}  // namespace
