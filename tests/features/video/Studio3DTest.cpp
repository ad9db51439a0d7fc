// The 3D studio controller: which elements it takes and what reaches the
// engine, its context menu, and the six values it keeps with a mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "features/video/qb_3DStudio.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/files/Files.h"
#include "platform/text/Text.h"
#include "support/kit/EngineCalls.h"
#include "support/kit/FeatureWorld.h"
#include "support/program/ProgramWorld.h"

namespace {

using Calls = std::vector<std::string>;

const std::vector<std::string> kStudio3DElements = {
    "AN_BACKGROUND",   "AN_PREVIEWWINDOW", "AN_ANIMATORTRACK", "AN_FULLSCREEN", "AN_COLOUR01",
    "AN_INTENSITY01",  "AN_BRIGHTNESS01",  "AN_SCALE01",       "AN_SCALE02",    "AN_SCALE03",
    "AN_COLOUR_PIC_1", "AN_COLOUR_PIC_2",  "AN_CLOSE",         "MA_STOP"};

// Entry 0 (200, 100, 50), entry 40 (0, 128, 255): the demo skin's colour scroller starts at 40.
std::string palette() {
  // 256 entries of three bytes each, red, green and blue, make 768. Entries that are not put below
  // stay black.
  std::string bytes(768, '\0');
  const auto put = [&](std::size_t entry, unsigned char r, unsigned char g, unsigned char b) {
    bytes[entry * 3] = static_cast<char>(r);
    bytes[entry * 3 + 1] = static_cast<char>(g);
    bytes[entry * 3 + 2] = static_cast<char>(b);
  };
  put(0, 200, 100, 50);
  put(40, 0, 128, 255);
  return bytes;
}

// The fixture closes the loop between studio and skin. A test sends a command to the studio or
// moves a scroller, the skin reports loudly set scrollers back through onCommand, and what the
// studio asks of the engine is collected by engineCalls(), which empties the record each time it
// is read.
class Studio3D : public ::testing::Test, public kit::FeatureWorld {
 protected:
  void SetUp() override {
    skin.names = kStudio3DElements;
    skin.range = kit::Range{};
    // The organizer gives the scene "ANIMATOR" the index 7, and the skin gives scene 7 the window
    // 4711. The studio has to go through both steps to arrive at its sceneHwnd.
    skin.sceneWindows = {{7, 4711}};
    organizer.sceneIndexes = {{"ANIMATOR", 7}};
    app.state.ProgramFolder = testsupport::HeadlessWorld::kProgramFolder;
    app.state.ScreenWidthPixels = 1024;
    app.state.ScreenHeightPixels = 768;
    // The colour table is written before the studio is created, so it is there whenever the studio
    // reads it. The ambient colours expected below are worked out from its entries.
    EXPECT_TRUE(plat::files::writeAll(app.state.ProgramFolder + "regenbogen.raw", palette()));
    arranger.STOP_I = index("MA_STOP");
    // The studio reaches the arranger through this registry, by name, when it wants a playing song
    // stopped.
    app.features.add("qb_Arranger", arranger);
    // The demo skin's ranges and start positions.
    skin.ranges = {
        {index("AN_COLOUR01"), {0, 255}}, {index("AN_INTENSITY01"), {0, 100}}, {index("AN_BRIGHTNESS01"), {0, 200}}};
    skin.scrollers = {{index("AN_COLOUR01"), 40}, {index("AN_INTENSITY01"), 100}, {index("AN_BRIGHTNESS01"), 100},
                      {index("AN_SCALE01"), 333}, {index("AN_SCALE02"), 333},     {index("AN_SCALE03"), 333}};
    studio = std::make_unique<qb_3DStudio>(app);
    // Only the studio's own elements reach it; the stop button is the arranger's.
    skin.onCommand = [this](int32_t i, const std::string& name, const std::string& scroll) {
      // rfind with position 0 is a test for the prefix: only names that begin with "AN_" go on to
      // the studio.
      if (name.rfind("AN_", 0) == 0) studio->TakeCommand("CMD", "", name, i, scroll);
    };
    studio->FirstInit();
    studio->SecondInit();
    // The two initialisations may have called the engine already. Dropping those calls lets each
    // test compare the exact list of its own.
    testsupport::ProgramWorld::forgetEngineCalls();
  }

  int32_t command(const std::string& name, const std::string& scroll = "") {
    return studio->TakeCommand("CMD", "", name, index(name), scroll);
  }
  // The engine calls since the last look, without the cursor's.
  static std::vector<std::string> engineCalls() { return kit::takeEngineCalls(); }
  // A mix's settings group as a load leaves it.
  void mixSettings(const std::map<std::string, std::string>& values) {
    // All six keys of group 5 are emptied first, so a key that the caller leaves out reads as not
    // stored rather than keeping a value from the case before.
    for (const char* key : {"anAmbColour", "anAmbInt", "anAmbBright", "scale01", "scale02", "scale03"})
      store.SetPersistantValue(5, key, "");
    for (const auto& [key, value] : values) store.SetPersistantValue(5, key, value);
  }

  // The arranger, whose stop the studio asks for.
  struct StoppedArranger : skin::scenes::ArrangerController {
    // Counts the requests only. isPlaying stays as the test set it, because stopPushed does not
    // reset it.
    int32_t stops = 0;
    void stopPushed() override { ++stops; }
  } arranger;
  // Created in SetUp, after the app's state, skin and arranger are ready. Being declared after the
  // arranger, it is destroyed before it.
  std::unique_ptr<qb_3DStudio> studio;
};

TEST_F(Studio3D, ElementCommandsReachTheEngine) {
  // A scale is 0.5 + 1.5 * scroll / 1000, so 0, 500 and 1000 give 0.5, 1.25 and 2. Brightness 50
  // halves entry 0's colour (200, 100, 50) to (100, 50, 25). Intensity 0 draws all three parts to
  // 50, the smallest of them, which at that half brightness becomes 25.
  struct Case {
    const char* element;
    const char* scroll;
    int32_t result;
    Calls engine;
  } cases[] = {
      {"AN_SCALE01", "0", 1, {"SetTrackScale,51,0.5"}},
      {"AN_SCALE02", "500", 1, {"SetTrackScale,52,1.25"}},
      {"AN_SCALE03", "1000", 1, {"SetTrackScale,53,2"}},
      {"AN_COLOUR01", "0", 1, {"SetAmbientColors,200,100,50"}},
      {"AN_BRIGHTNESS01", "50", 1, {"SetAmbientColors,100,50,25"}},
      {"AN_INTENSITY01", "0", 1, {"SetAmbientColors,25,25,25"}},  // entry 0's grey, at half brightness
      {"AN_COLOUR01", "300", 1, {"SetAmbientColors,0,0,0"}},      // no such entry
      {"AN_BACKGROUND", "", 1, {}},
      {"AN_PREVIEWWINDOW", "", 1, {}},
      {"AN_COLOUR_PIC_1", "", 0, {}},
      {"AN_ANIMATORTRACK", "", 0, {}},
      {"AN_CLOSE", "", 0, {}},
      {"AN_NO_SUCH_ELEMENT", "", 0, {}},
  };
  // One studio serves all the cases and keeps its light settings, so their order matters: the
  // intensity case counts on colour 0 and brightness 50 from the two before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.scroll);
    EXPECT_EQ(command(c.element, c.scroll), c.result);
    EXPECT_EQ(engineCalls(), c.engine);
  }
  // The scroller's raw value is kept even though the table has no entry 300 and the engine was
  // given black for it.
  EXPECT_EQ(studio->ambColour, 300);
  EXPECT_EQ(studio->ambIntensity, 0);
  EXPECT_EQ(studio->ambBrightness, 50);
}

TEST_F(Studio3D, ATrackScrollsUnderADraggedSoundOnlyWhileItsWindowIsOpen) {
  // The second round shows that closing puts the state back, so that a new drag switches the
  // scrolling on again. Moves in between send nothing.
  for (int drag = 1; drag <= 2; ++drag) {
    studio->FollowDrag(5, 5, DragStep::Opened);
    EXPECT_EQ(engineCalls(), Calls{"SendProxyCommand,ScrollOnMouseOut,1"}) << drag;
    studio->FollowDrag(6, 6, DragStep::Moved);
    EXPECT_EQ(engineCalls(), Calls{}) << drag;
    studio->FollowDrag(6, 6, DragStep::Closed);
    EXPECT_EQ(engineCalls(), Calls{"SendProxyCommand,ScrollOnMouseOut,0"}) << drag;
  }
}

// Its one key, Ctrl+F, does the full-screen button's work, the button shown
// pushed and no command sent round; a sound dropped on its
// track, which shows the song, becomes a clip there, anywhere else nothing.
TEST_F(Studio3D, TakesCtrlFAndSoundsOnItsTrackOnly) {
  struct KeyCase {
    int16_t code, shift;
    bool down, taken;
  };
  // Shift 2 is Ctrl alone and has to match exactly: without it, or with Shift held as well (3),
  // the key is left to others. So is the release of the very same key.
  const KeyCase keys[] = {
      {'F', 2, true, true}, {'F', 2, false, false}, {'F', 0, true, false}, {'F', 3, true, false}, {'G', 2, true, false},
  };
  for (const KeyCase& k : keys) {
    SCOPED_TRACE(std::string(1, char(k.code)) + " shift " + std::to_string(k.shift) + (k.down ? " down" : " up"));
    skin.commands.clear();
    // The skin's record of calls goes on growing through the cases, so only the difference from
    // this count belongs to the key sent now.
    const std::size_t shown = skin.calls("ShowButtonPushed AN_FULLSCREEN").size();
    EXPECT_EQ(studio->TakeKey(k.code, k.shift, k.down), k.taken);
    EXPECT_EQ(skin.commands, Calls{});
    EXPECT_EQ(skin.calls("ShowButtonPushed AN_FULLSCREEN").size() - shown, k.taken ? 1u : 0u);
  }

  engineCalls();
  // The track at 100, 200 (300 by 50) of a screen centred 10, 20 further on.
  app.state.AnimatorTrackRect = {100, 200, 300, 50};
  app.state.CenterOffsetX = 10;
  app.state.CenterOffsetY = 20;
  struct DropCase {
    int32_t x, y;
    DropAnswer answer;
  };
  // With the offset the track covers x from 110 to 410 and y from 220 to 270. The points one pixel
  // inside make a clip, while those on any of the four edges do not. The last point, 101, 201,
  // lies in the rectangle as stored but outside the one shown, so it fails if the offset is
  // forgotten.
  const DropCase drops[] = {
      {111, 221, DropAnswer::Clip}, {409, 269, DropAnswer::Clip}, {110, 240, DropAnswer::None},
      {410, 240, DropAnswer::None}, {200, 220, DropAnswer::None}, {200, 270, DropAnswer::None},
      {101, 201, DropAnswer::None},
  };
  for (const DropCase& d : drops) {
    SCOPED_TRACE(std::to_string(d.x) + "," + std::to_string(d.y));
    EXPECT_EQ(studio->TakeSoundDrop({d.x, d.y, "Drums", 3, false}), d.answer);
    // The question asked in advance and the drop itself must agree at each point, or the pointer
    // would promise a clip that the drop does not make.
    EXPECT_EQ(studio->TakesSoundAt(d.x, d.y), d.answer == DropAnswer::Clip);
  }
  EXPECT_EQ(engineCalls(), Calls{}) << "the engine makes the clip when the main module asks";
}

TEST_F(Studio3D, FullScreenOnlyWhileTheSongPlays) {
  // The click counts as taken although no song is playing; it just has no effect on the engine or
  // on the full-screen flag.
  EXPECT_EQ(command("AN_FULLSCREEN"), 1);
  EXPECT_EQ(engineCalls(), Calls{});
  EXPECT_FALSE(app.services->proxy.appState().FullScreen3D);
}

TEST_F(Studio3D, ContextMenuStopsTheSongThenActs) {
  // Each choice first turns off the 3D and arranger updates and ends with unlocking the surface
  // and setting the focus, even for a key the menu does not know. The reset also clears the scene
  // and sends the scales again from the scrollers: 333 gives 0.5 + 1.5 * 0.333 = 0.9995. Its key
  // is matched without regard to case, and the quicktips are turned on again first where they were
  // on.
  struct Case {
    const char* key;
    bool playing;
    bool quicktips;
    Calls engine;
    Calls switches;
    Calls sent;
  } cases[] = {
      {"K_RESET_VIDEO",
       false,
       false,
       {"SendProxyCommand,Update3D,0", "SendProxyCommand,UpdateArranger,0", "Clear3D", "SetTrackScale,51,0.9995",
        "SetTrackScale,52,0.9995", "SetTrackScale,53,0.9995"},
       {},
       {"UB_UnlockSurface", "UB_SetFocus"}},
      {"k_reset_video",
       true,
       true,
       {"SendProxyCommand,Update3D,0", "SendProxyCommand,UpdateArranger,0", "Clear3D", "SetTrackScale,51,0.9995",
        "SetTrackScale,52,0.9995", "SetTrackScale,53,0.9995"},
       {},
       {"UB_QuicktipsOn", "UB_UnlockSurface", "UB_SetFocus"}},
      {"K_EXPORT_AVI",
       true,
       false,
       {"SendProxyCommand,Update3D,0", "SendProxyCommand,UpdateArranger,0"},
       {"VIDEOEXPORT"},
       {"UB_UnlockSurface", "UB_SetFocus"}},
      {"K_NOTHING",
       false,
       false,
       {"SendProxyCommand,Update3D,0", "SendProxyCommand,UpdateArranger,0"},
       {},
       {"UB_UnlockSurface", "UB_SetFocus"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    arranger.isPlaying = c.playing;
    app.state.QuicktipsOn = c.quicktips;
    // The recorders are shared by all the cases and would otherwise still hold what the previous
    // choice sent.
    organizer.switches.clear();
    skin.sent.clear();
    arranger.stops = 0;
    // A menu choice comes as its own kind of command, with the key in second place and the menu's
    // name where an element's would be. The result is 0 even when the choice was carried out.
    EXPECT_EQ(studio->TakeCommand("kontextmenu", c.key, "MA_DREIDSTUDIO_CM", 0, ""), 0);
    EXPECT_EQ(engineCalls(), c.engine);
    EXPECT_EQ(organizer.switches, c.switches);
    EXPECT_EQ(skin.sent, c.sent);
    EXPECT_EQ(arranger.stops, c.playing ? 1 : 0) << "a playing song is stopped first";
  }
}

TEST_F(Studio3D, SettingsGoIntoTheMixAndComeBack) {
  command("AN_COLOUR01", "0");
  command("AN_INTENSITY01", "50");
  command("AN_BRIGHTNESS01", "120");
  // Moved in the skin alone, with no command to the studio. That 250 is stored below shows that
  // GetAnimPresets reads the scales from the scrollers. The colour is the other way round: its
  // command set 0 while the skin's scroller was left at 40.
  skin.scrollers[index("AN_SCALE02")] = 250;
  studio->GetAnimPresets();
  const std::map<std::string, std::string> want = {{"anAmbColour", "0"}, {"anAmbInt", "50"}, {"anAmbBright", "120"},
                                                   {"scale01", "333"},   {"scale02", "250"}, {"scale03", "333"}};
  for (const auto& [key, value] : want) EXPECT_EQ(store.GetPersistantValue(key, 5), value) << key;

  // Another studio state, then the stored one applied: every scroller is set
  // loudly, so the engine hears each scale through the scrollers' own commands.
  command("AN_COLOUR01", "40");
  skin.scrollers[index("AN_SCALE02")] = 900;
  // Throws away the calls made while the state was being changed, so that only those of
  // SetAnimPresets are compared.
  engineCalls();
  studio->SetAnimPresets();
  // The three light scrollers and the three scale scrollers each raise one command, and a last
  // light call follows. The colour is entry 0 drawn halfway to 50 by intensity 50, giving (125,
  // 75, 50). Brightness 120 then moves each part a fifth of the way to 255: 125 + 26 = 151, 75 +
  // 36 = 111 and 50 + 41 = 91. Scale 250 gives 0.5 + 0.375 = 0.875.
  EXPECT_EQ(engineCalls(), (Calls{"SetAmbientColors,151,111,91", "SetAmbientColors,151,111,91",
                                  "SetAmbientColors,151,111,91", "SetTrackScale,51,0.9995", "SetTrackScale,52,0.875",
                                  "SetTrackScale,53,0.9995", "SetAmbientColors,151,111,91"}));
  EXPECT_EQ(skin.scrollers[index("AN_SCALE02")], 250);
  EXPECT_EQ(studio->ambColour, 0);
}

TEST_F(Studio3D, AMixWithoutOrWithBadSettingsKeepsTheSceneAndLightsItFromTheTable) {
  // Empty values and unreadable ones must end the same way. "1,5x" begins like a number but does
  // not count as one.
  struct Case {
    const char* what;
    std::map<std::string, std::string> stored;
  } cases[] = {
      {"no 3D settings", {}},
      {"settings that are not numbers", {{"anAmbColour", "red"}, {"anAmbBright", "1,5x"}, {"scale01", "big"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mixSettings(c.stored);
    // A copy of all positions, to show that the settings moved no scroller. A position of 0 set in
    // place of a missing value would show up here.
    const auto before = skin.scrollers;
    skin.sent.clear();
    studio->SetAnimPresets();
    EXPECT_EQ(skin.scrollers, before);
    EXPECT_EQ(skin.sent, Calls{});
    // Entry 40 at full intensity and unchanged brightness, as the scrollers
    // show it, rather than the black of three zeros.
    EXPECT_EQ(engineCalls(), Calls{"SetAmbientColors,0,128,255"});
  }
}

TEST_F(Studio3D, AMissingColourScrollerLeavesTheTableColourUnchanged) {
  // A skin without intensity and brightness scrollers: the kept colour starts
  // at full intensity and unchanged brightness.
  skin.scrollers.erase(index("AN_INTENSITY01"));
  skin.scrollers.erase(index("AN_BRIGHTNESS01"));
  // Answers -1, not found, for the two light scrollers and leaves the other names to the recording
  // main, so a skin that lacks them can be played without a second list of names.
  class NoIntensity : public kit::RecordingMain {
   public:
    int32_t GetNameIndex(std::string_view name) override {
      return name == "AN_INTENSITY01" || name == "AN_BRIGHTNESS01" ? -1 : RecordingMain::GetNameIndex(name);
    }
  } lacking;
  lacking.skin = &skin;
  app.setMain(&lacking);
  // A second studio is needed because the fixture's own was initialised while the two scrollers
  // were still there. This one looks its elements up through the lacking main.
  qb_3DStudio other(app);
  other.FirstInit();
  other.SecondInit();
  mixSettings({});
  engineCalls();
  other.SetAnimPresets();
  // Entry 40, where the colour scroller stands, unchanged. Had the two missing values counted as
  // 0, the colour would have come out dark.
  EXPECT_EQ(engineCalls(), Calls{"SetAmbientColors,0,128,255"});
  EXPECT_EQ(other.sceneHwnd, 4711);
}

}  // namespace
