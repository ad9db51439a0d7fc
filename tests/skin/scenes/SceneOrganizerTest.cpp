// The scene organizer: scenes by name, first loads with their owners' second
// initialisation, showing a composition and the dialog over it, and the
// switch by name with its common steps.
#include "OrganizerFixture.h"

using namespace scenetest;

namespace {

// Takes the organizer through its layers: a name becomes an index, a first load prepares the scene
// and may initialise its owner, a composition is shown with or without a dialog, and a switch by
// name adds its common steps around that. Indexes start at 1, and 0 means an unknown name. Each
// test gets a new organizer, but the steps within a test build on one another through loaded
// scenes, open overlays and the actual scene. The skin, router, engine and owner recordings serve
// as evidence and are cleared where a test needs to see one step alone.
TEST_F(OrganizerTest, ScenesAreKnownByNameInAnyCase) {
  EXPECT_EQ(index("main"), 1);
  EXPECT_EQ(index("MAIN"), 1);
  EXPECT_EQ(index("DialogBox"), 22);
  EXPECT_EQ(index("NOSUCH"), 0);
  EXPECT_EQ(index(""), 0);
  // Known indexes run from 1 to the count, so the loop includes the last one. The result has three
  // states: false for a known scene not yet loaded, true once loaded, and no value past the end.
  const auto scenes = static_cast<int32_t>(sceneNames().size());
  for (int32_t i = 1; i <= scenes; ++i) EXPECT_EQ(organizer.sceneLoaded(i), std::optional<bool>(false)) << i;
  EXPECT_FALSE(organizer.sceneLoaded(scenes + 1).has_value());

  // A second scene of the same name: the first one wins.
  skin.scenes.push_back("main");
  // A new organizer is used so that it reads the lengthened list. The duplicate counts in
  // GetScenes, but the name still leads to index 1, not to the appended entry.
  MCSceneOrganizer again(neighbours);
  EXPECT_EQ(again.GetScenes(), scenes + 1);
  EXPECT_EQ(again.GetSceneIndex("MAIN"), 1);
}

TEST_F(OrganizerTest, AFirstLoadPaintsTheSceneAndRunsItsOwnersSecondInitialisation) {
  // Both values of init occur with and without an owner: MAIN and MIXER have it set, ANIMATOR and
  // BASSGENERATOR don't. An owner needn't carry the scene's name either, as MIXEREFFECTS
  // initialises the mixer while MIXER itself runs nothing.
  struct Case {
    const char* scene;
    bool init;
    const char* owner;  // the SecondInit expected, or ""
  } cases[] = {
      {"MAIN", true, "qb_Arranger.SecondInit"},
      {"ANIMATOR", false, "qb_3DStudio.SecondInit"},
      {"BASSGENERATOR", false, ""},
      {"HYPERGENERATOR", true, "qb_HyperGenerator.SecondInit"},
      {"NOISEGENERATOR", true, "qb_NoiseGenerator.SecondInit"},
      {"DRUMMATRIX", false, ""},
      {"DRUMPADS", false, "qb_DrumPads.SecondInit"},
      {"SHORTCUTBOX", true, "qb_ShortCuts.SecondInit"},
      {"IMPRESSUM", false, "qb_Impressum.SecondInit"},
      {"MIXER", true, ""},
      {"MIXEREFFECTS", false, "qb_Mixer.SecondInit"},
      {"RECORDINGSTUDIO", false, "qb_RecordingStudio.SecondInit"},
      {"FXBOX", false, ""},
      {"SAMPLEPOOL", false, "qb_SamplePool.SecondInit"},
      {"VOICEGENERATOR", true, ""},
      {"EQ", true, ""},
  };
  for (const Case& c : cases) {
    log.clear();
    skin.log.clear();
    const int32_t i = index(c.scene);
    organizer.SzeneLaden(i, c.init);
    // Compares the whole skin log, so the pictures must be loaded before the scene is painted and
    // nothing else may be called.
    EXPECT_EQ(skin.log, (Log{"LoadSources " + std::to_string(i), "PaintScene " + std::to_string(i)})) << c.scene;
    EXPECT_EQ(log, std::string(c.owner).empty() ? Log{} : Log{c.owner}) << c.scene;
    EXPECT_EQ(organizer.sceneLoaded(i), std::optional<bool>(true)) << c.scene;
    // A scene is loaded once.
    organizer.SzeneLaden(i, true);
    // The size stays at the two lines of the first load, even with init now true.
    EXPECT_EQ(skin.log.size(), 2u) << c.scene;
  }
  // A later switch that shows the bass generator runs nothing further for it.
  log.clear();
  // Both scenes were loaded by the loop, so showing them must not run an owner's initialisation
  // again.
  organizer.SceneSwitch(index("MAIN"), {index("BASSGENERATOR")});
  EXPECT_TRUE(log.empty());
}

TEST_F(OrganizerTest, TheVideoExportLoadsItsAdvancedPageWithIt) {
  // One request loads two scenes, 17 and then 18, each with its pictures and painting. Scene 18 is
  // marked as loaded too, which is why asking for it directly adds nothing.
  organizer.SzeneLaden(index("VIDEOEXPORT"));
  EXPECT_EQ(skin.calls("LoadSources"), (Log{"LoadSources 17", "LoadSources 18"}));
  EXPECT_EQ(skin.calls("PaintScene"), (Log{"PaintScene 17", "PaintScene 18"}));
  EXPECT_EQ(organizer.sceneLoaded(18), std::optional<bool>(true));
  organizer.SzeneLaden(18);
  EXPECT_EQ(skin.calls("LoadSources").size(), 2u);
}

// On a skin without an ANIMATOR scene the failed lookup counted as a match,
// and every first load ran the 3D studio's second initialisation.
TEST_F(OrganizerTest, AnOwnerWhoseSceneTheSkinLacksMatchesNoScene) {
  // This shorter list renumbers the scenes, making EQ 1 and MAIN 2, so a separate organizer has to
  // read it through GetScenes before names are looked up.
  skin.scenes = {"EQ", "MAIN", "SAMPLEPOOL"};
  MCSceneOrganizer lacking(neighbours);
  lacking.GetScenes();
  lacking.SzeneLaden(lacking.GetSceneIndex("EQ"));
  EXPECT_TRUE(log.empty());
  lacking.SzeneLaden(lacking.GetSceneIndex("MAIN"));
  // The log isn't cleared after EQ, so this single line also confirms that loading EQ added
  // nothing.
  EXPECT_EQ(log, Log{"qb_Arranger.SecondInit"});
}

// Index 0 stands for every scene at the loader: an unknown name loaded the
// pictures of the whole skin.
TEST_F(OrganizerTest, LoadSceneOfAnUnknownNameLoadsNothing) {
  EXPECT_EQ(organizer.LoadScene("NOSUCH"), 0);
  EXPECT_TRUE(skin.log.empty());
  // Unlike SzeneLaden, this way of loading fetches the pictures without painting the scene, yet
  // marks it as loaded. The return value is the scene's index, 0 when the name is unknown.
  EXPECT_EQ(organizer.LoadScene("eq"), 5);
  EXPECT_EQ(skin.log, Log{"LoadSources 5"});
  EXPECT_EQ(organizer.sceneLoaded(5), std::optional<bool>(true));
  EXPECT_TRUE(log.empty());
}

TEST_F(OrganizerTest, TheDialogFormShowsAndHidesTheDialogOverTheScreen) {
  // The list fills the slots by position and slots beyond its end stay empty: 16 lands in the pool
  // slot, 20 in the options slot, and the about and dialog slots remain 0.
  organizer.SceneSwitch(1, {4, 5, 0, 0, 0, 16, 0, 20});
  SceneComposition before = organizer.composition();
  skin.log.clear();
  router.log.clear();

  // With -1 as the parent the screen is kept and the list is ignored, so the nines must not show
  // up anywhere. The last argument alone decides whether the dialog slot holds 22 or 0.
  organizer.SceneSwitch(-1, {9, 9, 9}, true);
  SceneComposition expected = before;
  expected.slot[Slot::DIALOG] = 22;
  EXPECT_EQ(organizer.composition(), expected);
  EXPECT_TRUE(app.dialogModal);
  EXPECT_TRUE(controllers.view<MessageController>().messageInUse);
  EXPECT_EQ(skin.calls("Scene_ResetScenePos"), Log{"Scene_ResetScenePos 22"});
  EXPECT_EQ(skin.calls("SetScene"), Log{"SetScene 1 4,5,0,0,0,16,0,20,0,22"});
  // Opening the dialog doesn't update the window; closing it does, exactly once. The skin log runs
  // on from before the opening, so the later check covers both steps.
  EXPECT_TRUE(skin.calls("UB_UpdateWindow").empty());
  // The keys must be refreshed before anything else the router is asked to do.
  EXPECT_EQ(router.log.front(), "RefreshKeys");

  organizer.SceneSwitch(-1, {}, false);
  EXPECT_EQ(organizer.composition(), before);
  EXPECT_FALSE(app.dialogModal);
  EXPECT_FALSE(controllers.view<MessageController>().messageInUse);
  EXPECT_EQ(skin.calls("UB_UpdateWindow"), Log{"UB_UpdateWindow"});
}

// Which views are refreshed depends on actualScene and poolInUse, not on the scenes passed to the
// switch, which are the same in each row. The arranger is updated for the scenes listed with it,
// in any case of the name, the sample window when the pool is open, and the 3D view before the
// arranger for ANIMATOR.
TEST_F(OrganizerTest, ShowingACompositionLoadsItsScenesAndRefreshesTheEngineViewsOfTheScene) {
  struct Case {
    const char* scene;
    bool pool;
    Log engine;
    bool matrices;
  } cases[] = {
      {"ANIMATOR", false, {"SendProxyCommand,Update3D,0", "SendProxyCommand,UpdateArranger,0"}, false},
      {"MAIN", false, {"SendProxyCommand,UpdateArranger,0"}, false},
      {"mixer", true, {"SendProxyCommand,UpdateArranger,0", "SendProxyCommand,UpdateSampleWindow,0"}, false},
      {"HYPERGENERATOR", false, {"SendProxyCommand,UpdateArranger,0"}, true},
      {"DRUMMATRIX", false, {"SendProxyCommand,UpdateArranger,0"}, true},
      {"FXBOX", false, {}, false},
      {"FXBOX", true, {"SendProxyCommand,UpdateSampleWindow,0"}, false},
  };
  for (const Case& c : cases) {
    forgetEngineCalls();
    router.log.clear();
    organizer.actualScene = c.scene;
    organizer.poolInUse = c.pool;
    organizer.SceneSwitch(1, {index("EQ")});
    EXPECT_EQ(engineCalls({"SendProxyCommand"}), c.engine) << c.scene << " " << c.pool;
    // Exactly one refresh counts as refreshed, so a doubled one fails the rows that expect it.
    const bool refreshed = std::count(router.log.begin(), router.log.end(), "RefreshMatrixDisplays") == 1;
    EXPECT_EQ(refreshed, c.matrices) << c.scene;
  }
  EXPECT_EQ(organizer.sceneLoaded(1), std::optional<bool>(true));
  EXPECT_EQ(organizer.sceneLoaded(5), std::optional<bool>(true));
  // The skin log spans all seven switches, so one pair of loads shows that the later six reused
  // the scenes, while the focus was set once per switch.
  EXPECT_EQ(skin.calls("LoadSources"), (Log{"LoadSources 1", "LoadSources 5"}));
  EXPECT_EQ(skin.calls("UB_SetFocus").size(), 7u);
}

// ---- the switch by name

TEST_F(OrganizerTest, SwitchesShowAndHideThePoolAndTransportButtons) {
  // The order of the steps matters, since a step starts from the buttons and scene the previous
  // one left. Overlays don't change actualScene: both IMPRESSUM steps, opening and closing, keep
  // FXBOX, and SAMPLEPOOL brings its button back over the recording studio while the transport
  // stays hidden.
  struct Step {
    const char* name;
    bool poolButton;
    bool transport;
    const char* actualScene;
  } steps[] = {
      {"MAIN", true, true, "MAIN"},
      {"NOISEGENERATOR", false, false, "NOISEGENERATOR"},
      {"MIXER", false, true, "MIXER"},
      {"MAIN", true, true, "MAIN"},
      {"FXBOX", true, false, "FXBOX"},
      {"IMPRESSUM", true, false, "FXBOX"},
      {"IMPRESSUM", true, false, "FXBOX"},
      {"RECORDINGSTUDIO", false, false, "RECORDINGSTUDIO"},
      {"SAMPLEPOOL", true, false, "RECORDINGSTUDIO"},
      {"VOICEGENERATOR", false, false, "VOICEGENERATOR"},
      {"VIDEOEXPORT", true, true, "VOICEGENERATOR"},
      {"", true, false, ""},
      {"DRUMPADS", true, true, ""},
      {"GrooveGenerator", true, true, "DRUMPADS"},
      {"hypergenerator", true, true, "HYPERGENERATOR"},
  };
  for (const Step& s : steps) {
    skin.log.clear();
    organizer.SzenenUmschalten(s.name);
    EXPECT_EQ(poolButtonShown(), s.poolButton) << s.name;
    EXPECT_EQ(transportShown(), s.transport) << s.name;
    // noPlay and poolButtonHidden are the organizer's own record of what the skin shows, so they
    // have to be the exact opposite of the visible state.
    EXPECT_EQ(organizer.noPlay, !s.transport) << s.name;
    EXPECT_EQ(organizer.poolButtonHidden(), !s.poolButton) << s.name;
    EXPECT_EQ(organizer.actualScene, s.actualScene) << s.name;
    // Buttons are shown or hidden once per change, never twice.
    EXPECT_LE(skin.calls("SetElementVisible " + std::to_string(arranger.SAMPLEPOOL_I)).size(), 1u) << s.name;
    // At most one call, not exactly one, because a step that leaves the transport as it was makes
    // none.
    EXPECT_LE(skin.calls("SetElementVisible " + std::to_string(arranger.START_I)).size(), 1u) << s.name;
  }
}

TEST_F(OrganizerTest, TheTransportComesBackWithTheLoopStillOn) {
  // The FX box hides the transport, so the switch to MAIN has something to bring back. Looping is
  // set while the buttons are hidden.
  organizer.SzenenUmschalten("FXBOX");
  arranger.isLooping = true;
  skin.log.clear();
  organizer.SzenenUmschalten("MAIN");
  const Log shown = skin.calls("SetElementVisible");
  // Stops here if fewer than seven lines exist, because the slice below would run past the end.
  // Only the first seven are compared, leaving room for other elements after them.
  ASSERT_GE(shown.size(), 7u);
  EXPECT_EQ(Log(shown.begin(), shown.begin() + 7),
            (Log{"SetElementVisible 113 true", "SetElementVisible 114 true", "SetElementVisible 115 true",
                 "SetElementVisible 116 true", "SetElementVisible 117 true", "SetElementVisible 118 true",
                 "SetElementVisible 119 true"}));
  // Showing the buttons again isn't enough: the loop button must also be forced to active to match
  // isLooping.
  EXPECT_EQ(skin.calls("SetButtonStateSilent 115"), Log{"SetButtonStateSilent 115 active force"});
  EXPECT_EQ(skin.states[arranger.LOOP_I], "active");
}

TEST_F(OrganizerTest, EverySwitchEndsTheModalFlagButTheVideoExportSetsItAgain) {
  struct Case {
    const char* name;
    bool modal;
  } cases[] = {
      {"MAIN", false}, {"VIDEOEXPORT", true}, {"VIDEOEXPORTADVANCED", true}, {"DIALOGBOX", false}, {"MIXER", false}};
  for (const Case& c : cases) {
    organizer.SceneSwitch(-1, {}, true);  // a message dialog was up
    // Without the flag being set first, the rows expecting false would pass without proving
    // anything.
    ASSERT_TRUE(app.dialogModal);
    organizer.SzenenUmschalten(c.name);
    EXPECT_EQ(app.dialogModal, c.modal) << c.name;
  }
}

TEST_F(OrganizerTest, TheRecordingStudioSwitchesItsInputAndPlaybackType) {
  // The parts of the mask combine into one type: 1, 0 and 4 give 5. Outside the studio the type is
  // 1.
  app.playbackTypeMask = {1, 0, 4};
  organizer.SzenenUmschalten("RECORDINGSTUDIO");
  EXPECT_EQ(engineCalls({"SetPlaybackType"}), Log{"SetPlaybackType,5"});
  EXPECT_TRUE(plat::toollib::inputRunning());

  // From itself: playback type 1 and the input stopped, then both again.
  forgetEngineCalls();
  // Entering the studio from itself still leaves it first, so the engine sees 1 and then 5, and
  // the input ends up running.
  organizer.SzenenUmschalten("RECORDINGSTUDIO");
  EXPECT_EQ(engineCalls({"SetPlaybackType"}), (Log{"SetPlaybackType,1", "SetPlaybackType,5"}));
  EXPECT_TRUE(plat::toollib::inputRunning());

  forgetEngineCalls();
  organizer.SzenenUmschalten("MAIN");
  EXPECT_EQ(engineCalls({"SetPlaybackType"}), Log{"SetPlaybackType,1"});
  EXPECT_FALSE(plat::toollib::inputRunning());
}

// An overlay opened or closed over the recording studio stopped its input
// and left it stopped, though the studio stayed the current scene.
TEST_F(OrganizerTest, AnOverlayOverTheRecordingStudioLeavesItsInputRunning) {
  app.playbackTypeMask = {1, 2, 0};
  organizer.SzenenUmschalten("RECORDINGSTUDIO");
  // The overlays pile up on one another, and the repeated IMPRESSUM covers both opening and
  // closing. Each passes through type 1 and back to 3, the combination of 1 and 2, so the input is
  // stopped and started again within the switch.
  for (const char* overlay : {"IMPRESSUM", "IMPRESSUM", "SAMPLEPOOL", "VIDEOEXPORT", "DRUMPADS"}) {
    forgetEngineCalls();
    organizer.SzenenUmschalten(overlay);
    EXPECT_EQ(organizer.actualScene, "RECORDINGSTUDIO") << overlay;
    EXPECT_TRUE(plat::toollib::inputRunning()) << overlay;
    EXPECT_EQ(engineCalls({"SetPlaybackType"}), (Log{"SetPlaybackType,1", "SetPlaybackType,3"})) << overlay;
  }
}

TEST_F(OrganizerTest, ASwitchClearsTheTakesAfterPlaybackMarkAndHandsTheFocusBack) {
  studio.afterPlayBack = true;
  // With the pool marked as in use, the focus goes to scene 16 first and then to the plain target,
  // so the order of the last two calls is what counts.
  organizer.poolInUse = true;
  organizer.SzenenUmschalten("MAIN");
  EXPECT_FALSE(studio.afterPlayBack);
  const Log focus = skin.calls("UB_SetFocus");
  // Guards the index below: with fewer than two entries, the unsigned size() - 2 would wrap
  // around.
  ASSERT_GE(focus.size(), 2u);
  EXPECT_EQ(focus[focus.size() - 2], "UB_SetFocus 16");
  EXPECT_EQ(focus.back(), "UB_SetFocus");
}

TEST_F(OrganizerTest, ANameWithoutAComposerRunsOnlyTheCommonSteps) {
  organizer.SzenenUmschalten("MAIN");
  const SceneComposition before = organizer.composition();
  skin.log.clear();
  // An unknown name isn't the same as the empty one: it keeps the composition and the actual
  // scene, whereas "" switches to the bare main scene.
  organizer.SzenenUmschalten("NOSUCH");
  EXPECT_EQ(organizer.composition(), before);
  EXPECT_TRUE(skin.calls("SetScene").empty());
  EXPECT_EQ(organizer.actualScene, "MAIN");
}

// ---- closing the about page

// Closing the about page gives back the screen the switch to the scene shown
// composed, as its row says; the recording studio came back without its page.
TEST_F(OrganizerTest, ClosingTheAboutPageGivesBackTheScreenEachRowComposes) {
  // A null page marks scenes without a page to choose; the loop then leaves the owners' pages
  // alone. The mixer appears with its button down and up because that changes the composition to
  // be restored.
  struct Case {
    const char* name;
    std::string* page;  // where the scene's owner keeps the page it shows
    const char* shownPage;
    bool mixerButtonDown;
  } cases[] = {
      {"MAIN", nullptr, "", false},
      {"MIXER", &mixer.actualSubScene, "MIXEREFFECTS", true},
      {"MIXER", &mixer.actualSubScene, "MIXEREFFECTS", false},
      {"FXBOX", &editor.actualSubScene, "EQ", false},
      {"FXBOX", &editor.actualSubScene, "TIME", false},
      {"RECORDINGSTUDIO", &studio.actualSubScene, "RECORDINGREC", false},
      {"GrooveGenerator", &pads.actualSubScene, "DRUMPADS", false},
      {"GrooveGenerator", &pads.actualSubScene, "DRUMMATRIX", false},
      {"HYPERGENERATOR", nullptr, "", false},
      {"BASSGENERATOR", nullptr, "", false},
      {"NOISEGENERATOR", nullptr, "", false},
      {"VOICEGENERATOR", nullptr, "", false},
      {"ANIMATOR", nullptr, "", false},
      {"", nullptr, "", false},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.name) + " " + c.shownPage;
    if (c.page != nullptr) *c.page = c.shownPage;
    skin.states[button("MIXER")] = c.mixerButtonDown ? "active" : "passive";
    organizer.SzenenUmschalten(c.name);
    // Composition and scene are copied before the about page opens, as they are what closing has
    // to give back.
    const SceneComposition before = organizer.composition();
    const std::string scene = organizer.actualScene;
    organizer.SzenenUmschalten("IMPRESSUM");
    // Makes sure the page really is open; otherwise the comparison after closing would hold even
    // if closing did nothing.
    ASSERT_EQ(organizer.composition().slot[Slot::ABOUT], index("IMPRESSUM")) << what;
    organizer.DestroyImpressum();
    EXPECT_FALSE(app.impressumShown) << what;
    EXPECT_EQ(organizer.composition(), before) << what;
    // The skin must be told as well, not just the stored composition. The last slot is left out
    // because the parent's 1 already stands in front of the list.
    EXPECT_EQ(skin.calls("SetScene").back(), "SetScene 1 " + joined({before.slot.begin(), before.slot.end() - 1}))
        << what;
    EXPECT_EQ(organizer.actualScene, scene) << what;
    EXPECT_EQ(organizer.mixerInUse, c.mixerButtonDown) << what;
  }
}

// Closing the about page hid the pool, options and a message dialog while
// their in-use flags and the modal flag stayed set.
TEST_F(OrganizerTest, DestroyImpressumKeepsTheOtherOverlaysAndTheDialogsModality) {
  organizer.SzenenUmschalten("MAIN");
  skin.states[arranger.SAMPLEPOOL_I] = "active";
  organizer.SzenenUmschalten("SAMPLEPOOL");
  organizer.ShowOptions();
  organizer.SzenenUmschalten("IMPRESSUM");
  // The dialog comes up after the about page because a switch by name ends the modal flag; in the
  // opposite order the flag would be gone before DestroyImpressum ran.
  organizer.SceneSwitch(-1, {}, true);
  ASSERT_TRUE(organizer.poolInUse);
  // Called directly, not through a second IMPRESSUM switch, whose common steps would clear the
  // modal flag this test expects to survive.
  organizer.DestroyImpressum();
  const SceneComposition& c = organizer.composition();
  EXPECT_EQ(c.slot[Slot::POOL], index("SAMPLEPOOL"));
  EXPECT_EQ(c.slot[Slot::OPTIONS], index("OPTIONBOX"));
  EXPECT_EQ(c.slot[Slot::DIALOG], index("DIALOGBOX"));
  EXPECT_EQ(c.slot[Slot::ABOUT], 0);
  EXPECT_TRUE(organizer.poolInUse);
  EXPECT_TRUE(organizer.optionsInUse);
  // Flags and slots are checked together: an overlay still in its slot must also still be marked
  // as in use, and the dialog must remain modal.
  EXPECT_TRUE(app.dialogModal);
  EXPECT_TRUE(controllers.view<MessageController>().messageInUse);
}

}  // namespace
