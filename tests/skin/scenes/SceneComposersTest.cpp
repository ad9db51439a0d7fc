// The scene composers: the composition, the engine's arranger placement and
// scene word, the scroll pair, the pool category and the caption of each
// feature screen, and the overlays that toggle over it.
#include <set>

#include "OrganizerFixture.h"

using namespace scenetest;

namespace {

// Switches the organizer by scene name and compares what it leaves behind: the composition's
// slots, the organizer's and application's flags, and the calls recorded by the engine, the skin
// and the owners. These recordings grow until a test clears them, so a test clears them just
// before the step it measures. The names listed here pick the placement calls out of the engine's
// recording, and placed() builds the sequence they are compared with. Slots hold scene indexes,
// with 0 for nothing shown.
const std::initializer_list<const char*> kPlacement = {"ShowScene", "FirstTrackShouldBe", "SetArrangerParent",
                                                       "MoveArranger"};

// Gives the calls in the order the engine must receive them: the arranger is taken off its parent
// (0), moved, then attached to the new host, whose handle is 1000 plus its number. Without a track
// the FirstTrackShouldBe line is left out. For example, placed("Bass", 2, "11,21,301,201", 12)
// ends with SetArrangerParent,1012,1.
Log placed(const std::string& word, std::optional<int32_t> track, const std::string& rect, int32_t host) {
  Log out{"ShowScene," + word};
  if (track) out.push_back("FirstTrackShouldBe," + std::to_string(*track));
  out.push_back("SetArrangerParent,0,1");
  out.push_back("MoveArranger," + rect);
  out.push_back("SetArrangerParent," + std::to_string(1000 + host) + ",1");
  return out;
}

// One case per scene the feature table's rows show as a screen (the drum
// pads' page switch shows either of two), and every such scene has one.
TEST_F(OrganizerTest, EachFeatureScreenIsComposedOverTheMainScene) {
  // An empty engine log means the switch must leave the arranger where it is. In leadStep the
  // first number is compared with app.leadBars and the second with app.scrollStep; slot0 and slot1
  // are the feature and subscene slots.
  struct Case {
    const char* name;
    const char* drumPage;  // the groove generator's page
    bool mixerButtonDown;
    Log engine;
    std::pair<int32_t, int32_t> leadStep;
    const char* actualScene;
    int32_t slot0, slot1;
    const char* changePool;  // "-" none
    int32_t caption;
  } cases[] = {
      {"ANIMATOR",
       "",
       false,
       placed("3DAnimator", 4, "5,50,700,300", 15),
       {10, 20},
       "ANIMATOR",
       15,
       0,
       "ANIMATOR",
       105},
      {"MAIN", "", false, placed("Main", std::nullopt, "0,100,800,400", 1), {11, 20}, "MAIN", 0, 0, "MAIN", 101},
      {"BASSGENERATOR",
       "",
       false,
       placed("Bass", 2, "11,21,301,201", 12),
       {11, 20},
       "BASSGENERATOR",
       12,
       0,
       "BASSGENERATOR",
       108},
      {"HYPERGENERATOR",
       "",
       false,
       placed("Hyper", 1, "10,20,300,200", 11),
       {11, 20},
       "HYPERGENERATOR",
       11,
       0,
       "HYPERGENERATOR",
       107},
      {"GrooveGenerator",
       "DRUMMATRIX",
       false,
       placed("Drum", 3, "12,22,302,202", 10),
       {11, 20},
       "DRUMMATRIX",
       10,
       0,
       "DRUMMATRIX",
       109},
      // The drum pads keep the arranger where the last placement put it.
      {"GrooveGenerator", "DRUMPADS", false, {}, {11, 20}, "DRUMPADS", 9, 0, "DRUMPADS", 109},
      // MIXERLEFT 100 and MIXERWIDTH 500.5 (to 500) scaled by 4/5.
      {"MIXER", "", true, placed("Mixer", std::nullopt, "80,100,400,400", 1), {4, 8}, "MIXER", 0, 3, "-", 102},
      {"MIXER", "", false, placed("Mixer", std::nullopt, "80,100,400,400", 1), {4, 8}, "MIXER", 0, 0, "-", 102},
      {"FXBOX", "", false, {}, {4, 8}, "FXBOX", 4, 5, "FXBOX", 103},
      {"RECORDINGSTUDIO", "", false, {}, {4, 8}, "RECORDINGSTUDIO", 7, 8, "-", 104},
      {"VOICEGENERATOR", "", false, {}, {4, 8}, "VOICEGENERATOR", 14, 0, "-", 106},
      {"NOISEGENERATOR", "", false, {}, {4, 8}, "NOISEGENERATOR", 13, 0, "-", 110},
      // The chord generator has no scene: the main scene alone, no caption button.
      {"", "", false, {}, {4, 8}, "", 0, 0, "", 0},
  };
  for (const Case& c : cases) {
    // The page must be set before the switch, because the name GrooveGenerator alone doesn't tell
    // DRUMMATRIX (slot 10) from DRUMPADS (slot 9).
    pads.actualSubScene = c.drumPage;
    // The button's state decides the mixer's second slot: active gives 3 and sets mixerInUse,
    // passive gives 0 and clears it.
    skin.states[button("MIXER")] = c.mixerButtonDown ? "active" : "passive";
    forgetEngineCalls();
    log.clear();
    skin.log.clear();
    organizer.SzenenUmschalten(c.name);
    // Other engine calls may happen during a switch; they are filtered out, but the order of the
    // placement calls counts.
    EXPECT_EQ(engineCalls(kPlacement), c.engine) << c.name << c.drumPage;
    EXPECT_EQ(app.leadBars, c.leadStep.first) << c.name;
    EXPECT_EQ(app.scrollStep, c.leadStep.second) << c.name;
    EXPECT_EQ(organizer.actualScene, c.actualScene) << c.name;
    const SceneComposition& s = organizer.composition();
    EXPECT_EQ(s.slot[Slot::PARENT], 1) << c.name;
    EXPECT_EQ(s.slot[Slot::FEATURE], c.slot0) << c.name;
    EXPECT_EQ(s.slot[Slot::SUBSCENE], c.slot1) << c.name;
    // Keeps each matching line, so a category changed twice by one switch fails the comparison as
    // well.
    const Log pools = [&] {
      Log out;
      for (const auto& l : log)
        if (l.rfind("qb_SamplePool.ChangePool", 0) == 0) out.push_back(l);
      return out;
    }();
    // The marker "-" is needed because an empty name is a real expectation: the last row wants a
    // ChangePool call with nothing after the space.
    EXPECT_EQ(pools,
              std::string(c.changePool) == "-" ? Log{} : Log{"qb_SamplePool.ChangePool " + std::string(c.changePool)})
        << c.name;
    EXPECT_EQ(organizer.lastButton, c.caption) << c.name;
    EXPECT_EQ(organizer.mixerInUse, c.mixerButtonDown) << c.name;
  }
  // Sets make the two mixer rows count once and ignore the order of the table. Comparing them for
  // equality works both ways: a screen added to the feature table without a case fails, and so
  // does a case whose scene the table doesn't show as a screen. The empty name takes part too.
  std::set<std::string> composed, screens;
  for (const Case& c : cases) composed.insert(c.actualScene);
  for (const FeatureRow& row : featureTable())
    for (const SceneOfFeature& scene : row.scenes)
      if (scene.shows == SceneShows::Screen) screens.insert(std::string(scene.name));
  EXPECT_EQ(composed, screens);
}

// The expected number is a scene index: 3 for the mixer and 9 for the drum pads, as in the
// composition cases. The FX box must not ask for an update at all.
TEST_F(OrganizerTest, TheFeatureScreensUpdateTheWindowOfTheirScene) {
  organizer.SzenenUmschalten("MIXER");
  EXPECT_EQ(skin.calls("UB_UpDateWindow"), Log{"UB_UpDateWindow 3"});
  skin.log.clear();
  pads.actualSubScene = "DRUMPADS";
  organizer.SzenenUmschalten("GrooveGenerator");
  EXPECT_EQ(skin.calls("UB_UpDateWindow"), Log{"UB_UpDateWindow 9"});
  skin.log.clear();
  organizer.SzenenUmschalten("FXBOX");
  EXPECT_TRUE(skin.calls("UB_UpDateWindow").empty());
}

// The switch itself writes the caption, since 107 is the button the composition cases expect in
// lastButton for this scene.
TEST_F(OrganizerTest, TheCaptionOfTheCurrentSceneButtonShowsInItsColour) {
  organizer.SzenenUmschalten("HYPERGENERATOR");
  EXPECT_EQ(skin.labels[arranger.WORKINGAREA_NAME_I].text, "caption 107");
  EXPECT_EQ(skin.labels[arranger.WORKINGAREA_NAME_I].colour, "&HFFFFFF");
  // Any other element is remembered but changes nothing.
  skin.log.clear();
  organizer.ShowCaption(hyper.PLAY_I);
  EXPECT_EQ(organizer.lastButton, hyper.PLAY_I);
  EXPECT_TRUE(skin.calls("SetText").empty());
}

TEST_F(OrganizerTest, FirstUseStepsRunOnceForTheRecordingStudioAndTheVoiceGenerator) {
  // The second round comes back to both scenes after leaving them, so a step tied to entering the
  // scene, not to its first use, would be counted twice.
  for (int i = 0; i < 2; ++i) {
    organizer.SzenenUmschalten("RECORDINGSTUDIO");
    organizer.SzenenUmschalten("VOICEGENERATOR");
  }
  EXPECT_EQ(std::count(log.begin(), log.end(), "qb_RecordingStudio.SecondInit"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "qB_VoiceGenerator.SecondInit"), 1);
}

TEST_F(OrganizerTest, FeatureSwitchesKeepTheOverlaysAndFourOfThemCloseThePool) {
  organizer.SzenenUmschalten("MAIN");
  // The pool switch reads this button to choose between opening and closing, so it has to be
  // active beforehand.
  skin.states[arranger.SAMPLEPOOL_I] = "active";
  organizer.SzenenUmschalten("SAMPLEPOOL");
  organizer.ShowShorts();
  organizer.ShowOptions();
  organizer.SzenenUmschalten("IMPRESSUM");
  organizer.SceneSwitch(-1, {}, true);
  organizer.SzenenUmschalten("HYPERGENERATOR");
  // Copies the numbers out, because composition() gives access to the organizer's current state
  // and the next switch changes it.
  const std::array<int32_t, 5> kept{
      organizer.composition().slot[Slot::POOL], organizer.composition().slot[Slot::SHORTCUTS],
      organizer.composition().slot[Slot::OPTIONS], organizer.composition().slot[Slot::ABOUT],
      organizer.composition().slot[Slot::DIALOG]};
  EXPECT_EQ(kept, (std::array<int32_t, 5>{16, 19, 20, 21, 22}));
  EXPECT_TRUE(organizer.poolInUse);

  skin.log.clear();
  // Closing the pool has three parts that must agree: its slot, the in-use flag and the button,
  // which is forced back to passive. The shortcut help stays, so the other overlays aren't swept
  // away with it.
  organizer.SzenenUmschalten("VOICEGENERATOR");
  EXPECT_EQ(organizer.composition().slot[Slot::POOL], 0);
  EXPECT_FALSE(organizer.poolInUse);
  EXPECT_EQ(skin.calls("SetButtonStateSilent 112"), Log{"SetButtonStateSilent 112 passive force"});
  EXPECT_EQ(organizer.composition().slot[Slot::SHORTCUTS], 19);
}

TEST_F(OrganizerTest, TheFirstPoolOpeningPushesTheScenesDefaultCategory) {
  struct Case {
    const char* scene;
    int32_t pushed;  // 0 none
    bool shown;
  } cases[] = {{"MAIN", 281, true},           {"FXBOX", 281, true},
               {"ANIMATOR", 285, true},       {"BASSGENERATOR", 284, true},
               {"HYPERGENERATOR", 283, true}, {"DRUMMATRIX", 282, true},
               {"DRUMPADS", 282, true},       {"MIXER", 0, false},
               {"NOISEGENERATOR", 0, false},  {"", 0, true}};
  // The rows share one organizer, so a row starts with the pool as the row before left it. MIXER
  // follows DRUMPADS, where the pool was open, and therefore also proves that a refused opening
  // clears the slot and the flag.
  for (const Case& c : cases) {
    // Set directly instead of by a switch, so that nothing but the pool opening is recorded.
    organizer.actualScene = c.scene;
    pool.firstPool = true;
    skin.states[arranger.SAMPLEPOOL_I] = "active";
    log.clear();
    skin.log.clear();
    organizer.SzenenUmschalten("SAMPLEPOOL");
    // The pool shows the category as a click on it would, nothing pressed through the skin.
    Log pushed;
    for (const std::string& line : log)
      if (line.rfind("qb_SamplePool.categoryPushed", 0) == 0) pushed.push_back(line);
    // Zero stands for two outcomes: the mixer and noise generator refuse the pool, while the empty
    // scene name opens it without a category.
    EXPECT_EQ(pushed, c.pushed ? Log{"qb_SamplePool.categoryPushed " + std::to_string(c.pushed)} : Log{}) << c.scene;
    EXPECT_EQ(skin.calls("PushButton"), Log{}) << c.scene;
    EXPECT_TRUE(noted("qb_SamplePool.SetPoolDefaults")) << c.scene;
    EXPECT_FALSE(noted("qb_SamplePool.ChangePool " + std::string(c.scene))) << c.scene;
    EXPECT_FALSE(pool.firstPool) << c.scene;
    EXPECT_EQ(organizer.poolInUse, c.shown) << c.scene;
    EXPECT_EQ(organizer.composition().slot[Slot::POOL], c.shown ? 16 : 0) << c.scene;
    EXPECT_EQ(skin.states[arranger.SAMPLEPOOL_I], c.shown ? "active" : "passive") << c.scene;
    // The pool's scene is brought to the top even where the opening is refused.
    EXPECT_EQ(skin.calls("Scene_SetFreeSceneOnTop"), Log{"Scene_SetFreeSceneOnTop 16"}) << c.scene;
  }
  // Later openings only change the pool's page; closing stops the pre-listen.
  organizer.actualScene = "MAIN";
  log.clear();
  organizer.SzenenUmschalten("SAMPLEPOOL");
  EXPECT_EQ(log, Log{"qb_SamplePool.ChangePool MAIN"});
  // With the button passive the same name closes the pool.
  skin.states[arranger.SAMPLEPOOL_I] = "passive";
  organizer.SzenenUmschalten("SAMPLEPOOL");
  EXPECT_FALSE(organizer.poolInUse);
  EXPECT_EQ(organizer.composition().slot[Slot::POOL], 0);
}

TEST_F(OrganizerTest, TheAboutPageLocksTheMouseAroundTheCursorAndToggles) {
  organizer.SzenenUmschalten("HYPERGENERATOR");
  plat::gui::ws().setCursorPos({300, 200});
  organizer.SceneSwitch(-1, {}, true);
  // A copy, taken with the dialog already up. Changing its about slot gives the expected
  // composition, which shows that the dialog survives the opening.
  SceneComposition before = organizer.composition();
  organizer.SzenenUmschalten("IMPRESSUM");
  EXPECT_TRUE(app.impressumShown);
  EXPECT_EQ(organizer.impressumCursorPos(), (plat::Point{300, 200}));
  EXPECT_EQ(skin.calls("UB_LockMousePos"), Log{"UB_LockMousePos 300 200 50 50"});
  before.slot[Slot::ABOUT] = 21;
  EXPECT_EQ(organizer.composition(), before);
  EXPECT_EQ(skin.calls("Scene_SetFreeSceneOnTop").back(), "Scene_SetFreeSceneOnTop 21");
  organizer.SzenenUmschalten("IMPRESSUM");
  EXPECT_FALSE(app.impressumShown);
  EXPECT_EQ(organizer.composition().slot[Slot::ABOUT], 0);
}

TEST_F(OrganizerTest, OptionsAndShortcutHelpToggleOnlyTheirSlot) {
  organizer.SzenenUmschalten("FXBOX");
  const SceneComposition before = organizer.composition();
  skin.log.clear();
  organizer.ShowOptions();
  EXPECT_TRUE(organizer.optionsInUse);
  EXPECT_EQ(organizer.composition().slot[Slot::OPTIONS], 20);
  organizer.ShowOptions();
  EXPECT_FALSE(organizer.optionsInUse);
  EXPECT_EQ(organizer.composition(), before);
  EXPECT_EQ(skin.calls("UB_SetFocus").size(), 4u);  // the toggle's and the switch's, twice
  // Closing brings scene 20 to the top just as opening does, hence two equal lines.
  EXPECT_EQ(skin.calls("Scene_SetFreeSceneOnTop"), (Log{"Scene_SetFreeSceneOnTop 20", "Scene_SetFreeSceneOnTop 20"}));
  organizer.ShowShorts();
  EXPECT_TRUE(organizer.shortsInUse);
  EXPECT_EQ(organizer.composition().slot[Slot::SHORTCUTS], 19);
}

TEST_F(OrganizerTest, TheVideoExportOpensOverTheFeatureSceneAndInitialisesOnce) {
  organizer.SzenenUmschalten("ANIMATOR");
  organizer.SzenenUmschalten("VIDEOEXPORT");
  // The advanced page has its own slot, empty until its name is switched to. The animator keeps
  // its feature slot and stays the actual scene beneath.
  EXPECT_EQ(organizer.composition().slot[Slot::VIDEO], 17);
  EXPECT_EQ(organizer.composition().slot[Slot::VIDEOADVANCED], 0);
  EXPECT_EQ(organizer.composition().slot[Slot::FEATURE], 15);
  EXPECT_TRUE(app.dialogModal);
  organizer.SzenenUmschalten("VIDEOEXPORTADVANCED");
  EXPECT_EQ(organizer.composition().slot[Slot::VIDEOADVANCED], 18);
  organizer.SzenenUmschalten("VIDEOEXPORT");
  EXPECT_EQ(std::count(log.begin(), log.end(), "qb_VideoExport.SecondInit"), 1);
  EXPECT_EQ(organizer.actualScene, "ANIMATOR");
}

TEST_F(OrganizerTest, JustDoItPlacesNothingForOtherScenes) {
  for (const char* name : {"FXBOX", "DRUMPADS", "NOSUCH", ""}) organizer.JustDoIt(name);
  EXPECT_TRUE(engineCalls(kPlacement).empty());
  // A mixer whose track element lacks the specials places the arranger at 0 and width 0.
  skin.specials[arranger.TRACKWINDOW_I].clear();
  // The loop above recorded no placement, so this log holds the mixer's alone. The usual 80 and
  // 400 come from the specials and fall to 0, while the top 100 and height 400 don't depend on
  // them.
  organizer.JustDoIt("mixer");
  EXPECT_EQ(engineCalls(kPlacement), placed("Mixer", std::nullopt, "0,100,0,400", 1));
}

}  // namespace
