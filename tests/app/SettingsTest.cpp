// Application-level settings through the settings ini and mix-level settings
// through a mix file, read back by the next run or the next load.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "AppSkinFixture.h"
#include "EngineSide.h"
#include "app/DollarList.h"
#include "app/Settings.h"
#include "engine/MediaNeighbours.h"
#include "engine/qb_AudioProxy.h"
#include "engine/qb_Mix.h"
#include "features/arranger/qb_Arranger.h"
#include "features/groove/qb_DrumPads.h"
#include "foundation/FoundationContext.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"

namespace {

namespace ae = plat::audioengine;
constexpr const char* kProgram = "C:\\Quelbo\\Morvel4\\Program\\";
// Where the settings turn when the stored mix path names no file.
constexpr const char* kStartMix = "C:\\Quelbo\\Mix\\start.mix";

// The mix container's view of the settings store.
class StoreSide : public MediaNeighbours {
 public:
  // Holds a reference to the caller's pointer, not the store itself, so a test can exchange the
  // store later and the mix container works with the new one from its next call.
  explicit StoreSide(MCPersistanceMaster2*& store) : store_(store) {}
  MCPersistanceMaster2& persistence() override { return *store_; }

 private:
  MCPersistanceMaster2*& store_;
};

// Wires settings, engine proxy and mix container to one store. Application settings lie in group 2
// of that store and mix settings in group 5; a test plays the next run by exchanging the store and
// resetting the state.
class SettingsTest : public apptest::AppFixture {
 protected:
  SettingsTest() : AppFixture(70000) {}
  void SetUp() override {
    // The folder c under the test root stands for drive C:, so these are the folders the tests
    // save mixes to and look for pictures in.
    for (const char* folder : {"c/Quelbo/Mix", "c/Quelbo/Background"})
      std::filesystem::create_directories(root.path() / folder);
    proxy.setNeighbours(&engineSide);
    proxy.appState().ProgramFolder = kProgram;
    mix.setNeighbours(&storeSide);
    app.persistenceMaster = &store;
    fresh(app.state);
    add("qb_DrumPads", pads);
  }
  // Also used in mid-test to forget everything in memory, so that values found afterwards can only
  // come from a file or the store.
  static void fresh(AppState& s) {
    s = AppState{};
    s.ProgramFolder = kProgram;
    s.BackgroundFolder = "C:\\Quelbo\\Background\\";
    s.BpmBase = 140.0;
  }
  void startEngine() {
    proxy.R_DoAudioProxyInit();
    ASSERT_TRUE(proxy.audioPI);
  }
  // Groups count from 1 to kGroupCount inclusive. Emptying them all keeps one case's values from
  // being read by a later case whose value is missing.
  static void clear(MCPersistanceMaster2& m) {
    for (int32_t g = 1; g <= MCPersistanceMaster2::kGroupCount; ++g) m.SetPersistanceString(g, "");
  }
  // The argument order differs between the two calls: reading takes the key first and then the
  // group, writing takes the group first.
  std::string global(const char* key) { return store.GetPersistantValue(key, 2); }
  // Without a value nothing is written, which leaves the key missing rather than empty; this needs
  // a cleared store beforehand.
  void setGlobal(const char* key, std::optional<std::string> value) {
    if (value) store.SetPersistantValue(2, key, *value);
  }

  const testsupport::TempDir& root = world.root();
  apptest::EngineSide engineSide;
  qb_AudioProxy& proxy = services().proxy;
  FoundationContext& foundationContext = services().foundation;
  MCPersistanceMaster2 store;
  // The store the mix container sees through storeSide. The settings go through
  // app.persistenceMaster, so a test that changes stores has to change both pointers.
  MCPersistanceMaster2* storeInUse = &store;
  StoreSide storeSide{storeInUse};
  qb_Mix& mix = services().mix;
  qb_DrumPads pads{app};
  AppSettings settings{app, proxy, mix, foundationContext};
};

// A full round trip: state to store, store to ini, ini to a second store, and from there into a
// reset state.
TEST_F(SettingsTest, ApplicationSettingsWrittenByOneRunAreReadByTheNext) {
  // The file must exist, or reading the settings back would replace its path with the start mix.
  root.write("c/Quelbo/Mix/song.mix", "x");
  AppState& s = app.state;
  s.CurrentMixPath = "C:\\Quelbo\\Mix\\song.mix";
  s.UpdateCount = 7;
  s.QuicktipsOn = false;
  for (std::size_t i = 0; i < 8; ++i) {
    s.FxEqPresets[i] = "fx" + std::to_string(i);
    s.MixerEqPresets[i] = "mx" + std::to_string(i);
  }
  s.FxLedSet.add("fxEcho", "fxEcho");
  // Set up, as every start sets the pads up.
  app.features.secondInit(pads);
  pads.editPad = 5;
  settings.GlobalPersistenzenSchreiben();
  // The list format is a two-digit count followed by the entries, with $%$ after the count and
  // after each entry.
  EXPECT_EQ(global("ledCollFX"), "01$%$fxEcho$%$");
  EXPECT_EQ(global("dmEdit"), "5");
  ASSERT_EQ(store.WriteIni("C:\\Quelbo\\Morvel4\\Program\\settings.ini"), 1);

  MCPersistanceMaster2 next;
  ASSERT_EQ(next.ReadIni("C:\\Quelbo\\Morvel4\\Program\\settings.ini"), 1);
  app.persistenceMaster = &next;
  // Without this reset the checks below would find the values still in memory and prove nothing
  // about the ini.
  fresh(s);
  settings.GlobalPersistenzenUebernehmen();
  EXPECT_EQ(s.CurrentMixPath, "C:\\Quelbo\\Mix\\song.mix");
  EXPECT_EQ(s.UpdateCount, 7);
  EXPECT_FALSE(s.QuicktipsOn);
  for (std::size_t i = 0; i < 8; ++i) {
    // The presets come back only if the store finds keys without regard to case.
    EXPECT_EQ(s.FxEqPresets[i], "fx" + std::to_string(i)) << "written as FXLOPass, asked for as FXLoPass";
    EXPECT_EQ(s.MixerEqPresets[i], "mx" + std::to_string(i));
  }
}

// Only a stored number 0 switches the tips off. A word like "yes" is no number and counts as on,
// as does a missing entry.
TEST_F(SettingsTest, QuicktipsAreOnUnlessTheStoredNumberIsZero) {
  struct Case {
    std::optional<std::string> stored;
    bool on;
  };
  const Case cases[] = {{"0", false}, {"1", true}, {"-1", true}, {"7", true}, {"yes", true}, {std::nullopt, true}};
  for (const Case& c : cases) {
    clear(store);
    setGlobal("maQuickies", c.stored);
    // Starts from the opposite of the expected value, so every case, the missing one included, has
    // to set it.
    app.state.QuicktipsOn = !c.on;
    settings.GlobalPersistenzenUebernehmen();
    EXPECT_EQ(app.state.QuicktipsOn, c.on) << c.stored.value_or("(missing)");
  }
}

// The path is checked after the stored value, if there is one, has replaced the current one. With
// nothing stored, a current path that names a file is kept and an empty one becomes the start mix.
TEST_F(SettingsTest, AMixPathNamingNoFileBecomesTheStartMix) {
  root.write("c/Quelbo/Mix/kept.mix", "x");
  struct Case {
    std::optional<std::string> stored;
    std::string before, after;
  };
  const Case cases[] = {{"C:\\Quelbo\\Mix\\deleted.mix", "", kStartMix},
                        {std::nullopt, "", kStartMix},
                        {std::nullopt, "C:\\Quelbo\\Mix\\kept.mix", "C:\\Quelbo\\Mix\\kept.mix"},
                        {"C:\\Quelbo\\Mix\\kept.mix", "", "C:\\Quelbo\\Mix\\kept.mix"}};
  for (const Case& c : cases) {
    clear(store);
    setGlobal("maName", c.stored);
    app.state.CurrentMixPath = c.before;
    settings.GlobalPersistenzenUebernehmen();
    EXPECT_EQ(app.state.CurrentMixPath, c.after) << c.stored.value_or("(missing)");
  }
}

// Two fallbacks in turn: with neither the stored picture nor default.bmp on disk the engine gets
// no call at all; once default.bmp exists, it is the first background set.
TEST_F(SettingsTest, AMissingBackgroundPictureFallsBackToTheDefaultPicture) {
  startEngine();
  // Switched on after the engine has started, so the calls of the start itself do not spoil the
  // check for an empty list.
  ae::recordCalls(true);
  setGlobal("HinBild", "C:\\Quelbo\\Background\\gone.bmp");
  settings.GlobalPersistenzenUebernehmen();
  EXPECT_TRUE(ae::recordedCalls().empty()) << "no default picture either: the engine keeps its background";

  root.write("c/Quelbo/Background/default.bmp", "BM");
  settings.GlobalPersistenzenUebernehmen();
  std::vector<std::string> backgrounds;
  for (const std::string& call : ae::recordedCalls())
    if (call.rfind("SetBackground", 0) == 0) backgrounds.push_back(call);
  ASSERT_EQ(backgrounds.size(), 2u);
  EXPECT_NE(backgrounds[0].find("default.bmp"), std::string::npos);
}

// A stored tempo applies; one that is no tempo (a word, nan, inf, 0 or
// below) gives the base tempo; none keeps the tempo there.
TEST_F(SettingsTest, TheStoredTempoAppliesWhenItIsATempo) {
  struct Case {
    std::optional<std::string> stored;
    int32_t tempo;
  };
  const Case cases[] = {{"120", 120}, {"0", 140},   {"-5", 140},   {"abc", 140},
                        {"nan", 140}, {"inf", 140}, {"-inf", 140}, {std::nullopt, 99}};
  for (const Case& c : cases) {
    clear(store);
    if (c.stored) store.SetPersistantValue(5, "maPitch", *c.stored);
    // 99 is neither a stored tempo nor the base tempo, so finding it again shows that the missing
    // entry changed nothing.
    app.state.CurrentTempo = 99;
    settings.MixPersistenzenAnwenden();
    EXPECT_EQ(app.state.CurrentTempo, c.tempo) << c.stored.value_or("(missing)");
  }
}

// The settings are written to the store, the store goes into the mix file, and loading that file
// into an empty store brings them back together with title and author.
TEST_F(SettingsTest, MixSettingsTravelInsideTheMixFile) {
  startEngine();
  // The clip starts at beat 4, the first beat of bar 2, and so is expected at index 2 of the table
  // after the load.
  ae::HyperCreateNewClip(4, const_cast<char*>("123"), const_cast<char*>("0"), 0, 0, 0, 0, 0, 0);
  store.SetPersistantValue(5, "maPitch", "120");
  app.state.MixerLedSet.add("mxEffects1", "mxEffects1");
  app.state.MixerLedSet.add("mxBooster2", "mxBooster2");
  settings.MixPersistenzenSchreiben();
  EXPECT_EQ(store.GetPersistantValue("ledCollMX", 5), "02$%$mxEffects1$%$mxBooster2$%$");
  ASSERT_TRUE(mix.SaveFinalMix("C:\\Quelbo\\Mix\\song.mix", "Ann", "First Song", 1));

  MCPersistanceMaster2 next;
  // Both pointers move to the empty store: the mix container fills it from the file and the
  // settings read from it. If only one moved, they would work on different stores.
  storeInUse = &next;
  app.persistenceMaster = &next;
  fresh(app.state);
  app.state.CurrentMixPath = "C:\\Quelbo\\Mix\\song.mix";
  // Asks for the mix settings to be applied; the load takes the request and clears it, as checked
  // below.
  app.state.ApplyMixSettingsRequest = true;
  settings.MixPersistenzenUebernehmen();
  AppState& s = app.state;
  EXPECT_EQ(s.CurrentTempo, 120);
  EXPECT_TRUE(s.MixerLedSet.contains("mxEffects1"));
  EXPECT_TRUE(s.MixerLedSet.contains("mxBooster2"));
  EXPECT_EQ(s.MixTitle, "First Song");
  EXPECT_EQ(s.MixAuthor, "Ann");
  EXPECT_EQ(s.LastMixPath, "C:\\Quelbo\\Mix\\song.mix");
  // The display texts show the file name without its folder.
  EXPECT_EQ(s.DisplayTexts[1].NameText, "song.mix");
  EXPECT_EQ(s.DisplayTexts[7].NameText, "song.mix");
  EXPECT_EQ(s.CurrentBar, 1);
  EXPECT_GE(s.MixFileLength, 2.0);
  EXPECT_FALSE(s.ApplyMixSettingsRequest);
  EXPECT_EQ(proxy.appState().GeneratorBarSamples[0][2], 123) << "the hyper clip of bar 2";
}

// The first index selects the generator, 0 for hyper and 1 for bass; the second is the bar, with
// index 0 holding the current sound. Applying a mix clears the bars, keeps index 0 and refills the
// bars from the engine's clips: the bass clip at beat 0 lands in bar 1.
TEST_F(SettingsTest, AMixLoadForgetsThePreviousMixsSoundsPerBar) {
  startEngine();
  auto& tables = proxy.appState().GeneratorBarSamples;
  tables[0][0] = 11;  // the generators' current sounds stay
  tables[1][0] = 22;
  tables[0][3] = 77;  // sounds of the mix loaded before
  tables[1][5] = 88;
  tables[0][1000] = 99;
  ae::BassCreateNewClip(0, const_cast<char*>("456"), const_cast<char*>("0"), 0, 0, 0, 0, 0, 0);
  // Beat 4400 is the start of bar 1101, past the table, so this clip must be left out and not
  // written to the last entry.
  ae::HyperCreateNewClip(4 * 1100, const_cast<char*>("555"), const_cast<char*>("0"), 0, 0, 0, 0, 0, 0);
  settings.MixPersistenzenAnwenden();
  EXPECT_EQ(tables[0][0], 11);
  EXPECT_EQ(tables[1][0], 22);
  EXPECT_EQ(tables[0][3], 0);
  EXPECT_EQ(tables[1][5], 0);
  EXPECT_EQ(tables[1][1], 456);
  EXPECT_EQ(tables[0][1000], 0) << "bar 1101's clip lies beyond the table";
}

// Pads run from 1 to 16. A number outside goes to pad 1 and not to the nearest pad: 17 becomes 1,
// not 16.
TEST_F(SettingsTest, TheDrumEditPadStaysAPad) {
  struct Case {
    int32_t before, after;
  };
  const Case cases[] = {{5, 5}, {16, 16}, {1, 1}, {0, 1}, {-1, 1}, {17, 1}};
  for (const Case& c : cases) {
    pads.editPad = c.before;
    settings.MixPersistenzenAnwenden();
    EXPECT_EQ(pads.editPad, c.after) << c.before;
  }
}

}  // namespace

namespace {

// The same settings against a loaded skin, where scroller, text fields and quicktips can be read
// back.
class SettingsSkinTest : public apptest::AppSkinFixture {
 protected:
  void SetUp() override {
    AppSkinFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    app.state.ProgramFolder = kProgram;
    app.state.BpmBase = 140.0;
    add("qb_Arranger", arranger);
    // Gives the arranger its element indexes, among them PITCH_SCROLL_I, through which the tests
    // read the tempo scroller.
    arranger.FirstInit();
  }
  qb_Arranger arranger{app};
  AppSettings settings{app, services().proxy, services().mix, services().foundation};
};

// A stored tempo of -5 is shown as the base tempo 140 on both scroller and text. A valid 96 is
// shown as it is, and writing the mix settings stores it again as the same whole number.
TEST_F(SettingsSkinTest, TheTempoOfAMixShowsOnTheTempoScrollerAndDisplay) {
  app.persistenceMaster->SetPersistantValue(5, "maPitch", "-5");
  app.state.CurrentMixPath = "C:\\Quelbo\\Mix\\groove.mix";
  settings.MixPersistenzenAnwenden();
  EXPECT_EQ(master->GetScrollerValue(arranger.PITCH_SCROLL_I), 140);
  EXPECT_EQ(shownText("MA_PITCH_TEXT"), "140");
  EXPECT_EQ(shownText("MA_DISPLAY_NAME"), "groove.mix");

  app.persistenceMaster->SetPersistantValue(5, "maPitch", "96");
  settings.MixPersistenzenAnwenden();
  EXPECT_EQ(master->GetScrollerValue(arranger.PITCH_SCROLL_I), 96);
  EXPECT_EQ(shownText("MA_PITCH_TEXT"), "96");
  settings.MixPersistenzenSchreiben();
  EXPECT_EQ(app.persistenceMaster->GetPersistantValue("maPitch", 5), "96");
}

// The tempo of a mix's head is shown and played alike; one the Tempo control
// cannot be set to is damage, and the song has the base tempo.
TEST_F(SettingsSkinTest, TheTempoShownIsTheTempoPlayed) {
  static apptest::EngineSide engineSide;  // outlives the program's proxy
  services().proxy.setNeighbours(&engineSide);
  services().proxy.appState().ProgramFolder = kProgram;
  services().proxy.R_DoAudioProxyInit();
  ASSERT_TRUE(services().proxy.audioPI);
  const struct {
    const char* stored;
    int32_t tempo;
  } cases[] = {{"60", 60},     {"97", 97},   {"200", 200}, {"201", 140}, {"59", 140}, {"99999", 140},
               {"1e300", 140}, {"nan", 140}, {"inf", 140}, {"-50", 140}, {"0", 140}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    app.persistenceMaster->SetPersistantValue(5, "maPitch", c.stored);
    // A pitch of 1.5 would be a tempo of 210, which no case expects, so the engine must get a new
    // pitch every time, even for the base tempo.
    services().proxy.R_SetMasterPitch(1.5);
    settings.MixPersistenzenAnwenden();
    EXPECT_EQ(master->GetScrollerValue(arranger.PITCH_SCROLL_I), c.tempo);
    EXPECT_EQ(shownText("MA_PITCH_TEXT"), std::to_string(c.tempo));
    EXPECT_EQ(app.state.CurrentTempo, c.tempo);
    // The engine plays at tempo over base tempo: 97 gives about 0.693, and each rejected value
    // gives 1.0.
    EXPECT_DOUBLE_EQ(ae::detail::state().transport.pitch, c.tempo / 140.0) << "the tempo played";
  }
}

// The skin's switch has the opposite sense of the setting: a stored 0 turns QuicktipsOff on.
TEST_F(SettingsSkinTest, TheQuicktipSettingSwitchesTheSkinsQuicktips) {
  app.persistenceMaster->SetPersistantValue(2, "maQuickies", "0");
  settings.GlobalPersistenzenUebernehmen();
  EXPECT_TRUE(master->QuicktipsOff);
  app.persistenceMaster->SetPersistantValue(2, "maQuickies", "1");
  settings.GlobalPersistenzenUebernehmen();
  EXPECT_FALSE(master->QuicktipsOff);
}

}  // namespace

namespace {

// Entries merged with the old ones would give a count of 02 and still name mxBooster3; the
// expected text holds the loaded entry alone.
TEST_F(SettingsTest, ALoadedMixsLedListReplacesTheLedsOfTheMixBefore) {
  app.state.MixerLedSet.add("mxBooster3", "mxBooster3");
  store.SetPersistantValue(5, "ledCollMX", "01$%$mxEffects2$%$");
  settings.MixPersistenzenAnwenden();
  EXPECT_EQ(writeDollarList(app.state.MixerLedSet), "01$%$mxEffects2$%$");
}

}  // namespace
