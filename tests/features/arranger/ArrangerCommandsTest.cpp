// The arranger's element commands: which elements it takes, the scene
// buttons, the menus, the master volume, the tempo and the clip volume.
#include "ArrangerFixture.h"
#include "skin/elements/MCButton.h"

using namespace arrangertest;

namespace {

class ArrangerCommands : public ArrangerFixture {
 protected:
  // Reads the text from the passive picture. A missing element, picture or text gives a marker
  // string, so the comparison fails with a readable message instead of following a null pointer.
  std::string text(const std::string& name) {
    auto* button = dynamic_cast<MCButton*>(element(name));
    if (!button || !button->picture(ElementState::Passive) || !button->picture(ElementState::Passive)->Text())
      return "<no text>";
    return button->picture(ElementState::Passive)->Text()->TText();
  }
  // Both sides start at -1, a level no case expects, so a mixer call that writes nothing cannot
  // pass for a volume of 0.
  int32_t systemVolume() {
    int32_t left = -1, right = -1;
    plat::toollib::AMixerVol(left, right, 2);
    EXPECT_EQ(left, right);
    return left;
  }
};

struct Taken {
  const char* element;
  int32_t result;
};

TEST_F(ArrangerCommands, OwnElementsAreTakenOthersNotAndTheCursorIsRestoredEitherWay) {
  // The names alone do not tell what is taken: MA_PITCH_TEXT is, MA_VOLUME_TEXT is not.
  const Taken cases[] = {
      {"MA_VOLUME_PEGEL01", 1},   {"MA_VOLUME_PEGEL02", 1},  {"MA_BACKGROUND", 1},     {"MA_PITCH_TEXT", 1},
      {"MA_DISPLAY_NAME", 1},     {"MA_DISPLAY_TIME", 1},    {"MA_DISPLAY_POS", 1},    {"MA_SCENES_GROUP", 1},
      {"MA_TRACKWINDOW", 1},      {"MA_UNIDLG_LOADMIX", 1},  {"MA_UNIDLG_SAVESET", 1}, {"MA_DISPLAY_NAME_LAB", 0},
      {"MA_DISPLAY_TIME_LAB", 0}, {"MA_DISPLAY_POS_LAB", 0}, {"MA_VOLUME_TEXT", 0},    {"MA_WORKINGAREA_NAME", 0},
      {"MA_PLAYERCONTROL", 0},    {"MA_NO_SUCH_ELEMENT", 0},
  };
  for (const Taken& c : cases) {
    SCOPED_TRACE(c.element);
    skinWords.words.clear();
    EXPECT_EQ(command(c.element), c.result);
    // Stops the test here if no word was sent, since back() on an empty vector is undefined.
    ASSERT_FALSE(skinWords.words.empty());
    EXPECT_EQ(skinWords.words.back(), "UB_MausZeiger");
  }
  // Set only after the loop, because with it the cursor word is no longer sent and the checks
  // above would fail.
  app.state.FileDialogPending = true;
  skinWords.words.clear();
  EXPECT_EQ(command("MA_TRACKWINDOW"), 1);
  EXPECT_TRUE(skinWords.words.empty()) << "an opening file dialog keeps the wait cursor";
}

TEST_F(ArrangerCommands, AnElementTheSkinLacksIsNeverHandled) {
  // Covers both ways an element can be absent: first the command arrives with index -1 although
  // the name is known, then the arranger's own stored index is -1 although the command carries a
  // real one.
  EXPECT_EQ(arranger->TakeCommand("LOOP", "", "MA_LOOP", -1, ""), 0);
  arranger->LOOP_I = -1;  // as FirstInit leaves it for a skin without the element
  EXPECT_EQ(command("MA_LOOP"), 0);
  EXPECT_TRUE(engineCalls({"AudioMainLoop"}).empty());
  EXPECT_EQ(command("MA_PLAY"), 1) << "the others still work";
}

TEST_F(ArrangerCommands, SceneButtonsSwitchToTheirScenesWithTheWaitCursor) {
  const std::pair<const char*, const char*> cases[] = {
      {"MA_MAIN", "MAIN"},
      {"MA_MIXER", "MIXER"},
      {"MA_FXSTUDIO", "FXBOX"},
      {"MA_RECORDINGSTUDIO", "RECORDINGSTUDIO"},
      {"MA_ANIMATOR", "ANIMATOR"},
      {"MA_VOICEGENERATOR", "VOICEGENERATOR"},
      {"MA_HYPERGENERATOR", "HYPERGENERATOR"},
      {"MA_GROOVEGENERATOR", "GrooveGenerator"},
      {"MA_CHORDGENERATOR", "NOISEGENERATOR"},
      {"MA_BASSGENERATOR", "BASSGENERATOR"},
      {"MA_SAMPLEPOOL", "SAMPLEPOOL"},
  };
  // The scene name comes from the row that claims the button, not from the button's name:
  // MA_CHORDGENERATOR leads to NOISEGENERATOR. Two rows claim MA_GROOVEGENERATOR, and the pads'
  // page switch "GrooveGenerator" is the one used.
  for (const auto& [button, scene] : cases) {
    SCOPED_TRACE(button);
    organizer.switches.clear();
    skinWords.words.clear();
    EXPECT_EQ(command(button), 1);
    EXPECT_EQ(organizer.switches, std::vector<std::string>{scene});
    // The wait cursor has to be the first word, sent ahead of anything else the command sends.
    EXPECT_EQ(skinWords.words.front(), "UB_MausUhr");
  }
  EXPECT_EQ(arranger->switchOf(index("MA_CHORDGENERATOR_CM")), "") << "a menu is no scene button";
}

// Shift and a letter do a scene button's work, the button shown pushed; a sound
// dropped on the track window becomes a clip there (the main module asks the
// engine for it), one on the effects studio's button opens the studio, and
// anywhere else nothing takes it.
TEST_F(ArrangerCommands, ShiftLettersPushSceneButtonsAndSoundsDropOnTracksOrTheStudio) {
  struct KeyCase {
    int16_t code, shift;
    bool down;
    const char* pushed;  // nullptr: the key is not the arranger's
    const char* scene;
  };
  // The letters come from buttonKey in the fixture's scene rows. The refused keys each differ in
  // one point from an accepted one: the key is released, no row has the letter, or the shift value
  // is 4 instead of 1.
  const KeyCase keys[] = {
      {'M', 1, true, "MA_MIXER", "MIXER"},
      {'F', 1, true, "MA_FXSTUDIO", "FXBOX"},
      {'L', 1, true, "MA_SAMPLEPOOL", "SAMPLEPOOL"},
      {'M', 1, false, nullptr, nullptr},
      {'Q', 1, true, nullptr, nullptr},
      {'M', 4, true, nullptr, nullptr},
  };
  // The arranger does the button's work itself: the button lit, the scene
  // switched, no command sent round through the skin.
  const auto pushedItself = [&](const char* button, const char* scene) {
    EXPECT_EQ(organizer.switches, scene ? std::vector<std::string>{scene} : std::vector<std::string>{});
    // The fixture's com object notes commands that come through the skin, so an empty list shows
    // that the arranger did the work directly.
    EXPECT_EQ(com.names, std::vector<std::string>{});
    if (button) {
      EXPECT_EQ(element(button)->BStatus(), ElementState::Active) << button;
    }
  };
  for (const KeyCase& k : keys) {
    SCOPED_TRACE(std::string(1, char(k.code)) + " shift " + std::to_string(k.shift) + (k.down ? " down" : " up"));
    com.names.clear();
    organizer.switches.clear();
    EXPECT_EQ(arranger->TakeKey(k.code, k.shift, k.down), k.pushed != nullptr);
    pushedItself(k.pushed, k.scene);
  }

  // The track window and the studio's button on a screen centred 8, 16 further on.
  app.state.TrackWindowRect = {400, 150, 600, 400};
  // Rectangles are left, top, width, height, and the centre offset is added before comparing. The
  // track window thus spans 408 to 1008 across and 166 to 566 down, the studio button 208 to 288
  // and 106 to 136.
  app.state.FxStudioRect = {200, 90, 80, 30};
  app.state.CenterOffsetX = 8;
  app.state.CenterOffsetY = 16;
  struct DropCase {
    int32_t x, y;
    DropAnswer answer;
    const char* pushed;
  };
  // The edges lie outside: x 409 is a hit and 408 is not, y 565 is a hit and 566 is not.
  const DropCase drops[] = {
      {409, 167, DropAnswer::Clip, nullptr},        {1007, 565, DropAnswer::Clip, nullptr},
      {408, 300, DropAnswer::None, nullptr},        {700, 566, DropAnswer::None, nullptr},
      {209, 107, DropAnswer::Taken, "MA_FXSTUDIO"}, {287, 135, DropAnswer::Taken, "MA_FXSTUDIO"},
      {100, 100, DropAnswer::None, nullptr},
  };
  for (const DropCase& d : drops) {
    SCOPED_TRACE(std::to_string(d.x) + "," + std::to_string(d.y));
    com.names.clear();
    organizer.switches.clear();
    EXPECT_EQ(arranger->TakeSoundDrop({d.x, d.y, "Pad C Major", 7, false}), d.answer);
    // Must agree with the drop at the same point. It is asked before the check below, so a scene
    // switch or command caused by merely asking would show up there.
    EXPECT_EQ(arranger->TakesSoundAt(d.x, d.y), d.answer != DropAnswer::None);
    pushedItself(d.pushed, d.pushed ? "FXBOX" : nullptr);
  }
}

TEST_F(ArrangerCommands, MenuElementsGoToTheirHandlers) {
  // Each menu goes to the controller whose row names it as its scene's menu;
  // the matrix shows the pads' menu, which stays the pads'.
  RecordingController mixer, drumMatrix, drumPads, noise;
  // The fixture has registered the same rows without controllers; they have to go before the
  // recording ones are added.
  app.features.clear();
  // The matrix row comes before the pads row and names the same menu. Its sharesMenu mark is what
  // leaves the menu to the pads, so the result does not depend on the order of the rows.
  for (const FeatureRow& row : kSceneRows) {
    if (row.name == "qb_Mixer")
      app.features.add(row, mixer);
    else if (row.name == "qb_DrumMatrix")
      app.features.add(row, drumMatrix);
    else if (row.name == "qb_DrumPads")
      app.features.add(row, drumPads);
    else if (row.name == "qb_NoiseGenerator")
      app.features.add(row, noise);
    else
      app.features.add(row, nullptr);
  }
  EXPECT_EQ(command("MA_MIXER_CM", "K_RESET_MIXER"), 1);
  EXPECT_EQ(command("MA_GROOVEGENERATOR_CM", "K_SAVE"), 1);
  EXPECT_EQ(command("MA_NOISEGENERATOR_CM", "K_LOAD_SET"), 1);
  // The command still counts as taken, although its row has no controller to hand it to.
  EXPECT_EQ(command("MA_HYPERGENERATOR_CM", "K_SAVE"), 1) << "a controller that is not there is skipped";
  EXPECT_EQ(mixer.commands, std::vector<std::string>{"MA_MIXER_CM K_RESET_MIXER"});
  EXPECT_EQ(drumPads.commands, std::vector<std::string>{"MA_GROOVEGENERATOR_CM K_SAVE"});
  EXPECT_EQ(noise.commands, std::vector<std::string>{"MA_NOISEGENERATOR_CM K_LOAD_SET"});
  EXPECT_TRUE(drumMatrix.commands.empty());
}

TEST_F(ArrangerCommands, MainMenuOpensTheCurrentScreensPartOnlyWhenSwitchedOn) {
  // The part is the one the demo skin's menu button lists for the scene's
  // menu (the arranger's first, the groove generator's seventh).
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"MAIN", {"MA_ARRANGER_CM"}},
      {"drumpads", {"MA_GROOVEGENERATOR_CM"}},
      {"DRUMMATRIX", {"MA_GROOVEGENERATOR_CM"}},
      {"SAMPLEPOOL", {}},
  };
  // The scene is matched without regard to case, as "drumpads" finds the DRUMPADS row. The matrix
  // leads to the menu it shares with the pads, and the sample pool, whose row names no menu, shows
  // nothing.
  for (const auto& [scene, shown] : cases) {
    SCOPED_TRACE(scene);
    organizer.scene = scene;
    menusShown.clear();
    // The state has to be set before the command, because the handler reads the button to decide
    // whether to open anything.
    master->SetButtonStateSilent(index("MA_CONTEXT"), "active", false);
    EXPECT_EQ(command("MA_CONTEXT"), 1);
    EXPECT_EQ(menusShown, shown);
  }
  organizer.scene = "MAIN";
  menusShown.clear();
  master->SetButtonStateSilent(index("MA_CONTEXT"), "passive", false);
  EXPECT_EQ(command("MA_CONTEXT"), 1);
  EXPECT_TRUE(menusShown.empty()) << "a passive menu button opens nothing";
}

TEST_F(ArrangerCommands, VolumeAndTempoButtonsPopUpTheirScrollersWhenSwitchedOn) {
  const std::pair<const char*, const char*> cases[] = {{"MA_VOLUME", "MA_VOLUME_SCROLL"},
                                                       {"MA_PITCH", "MA_PITCH_SCROLL"}};
  for (const auto& [button, scroller] : cases) {
    SCOPED_TRACE(button);
    master->ScrollDragList.clear();
    // The passive round comes first: the active one puts the scroller into the drag list, where it
    // would spoil the check for its absence.
    master->SetButtonStateSilent(index(button), "passive", false);
    EXPECT_EQ(command(button), 1);
    EXPECT_FALSE(master->ScrollDragList.contains(index(scroller)));
    master->SetButtonStateSilent(index(button), "active", false);
    EXPECT_EQ(command(button), 1);
    EXPECT_TRUE(master->ScrollDragList.contains(index(scroller))) << "the pop-up scroller follows the mouse";
  }
}

// The scroll text is in thousandths, the level in parts of 65536, and the shown text in whole
// percent.
struct VolumeCase {
  const char* scroll;
  int32_t level;
  const char* shown;
};

TEST_F(ArrangerCommands, MasterVolumeSetsTheSystemMixerAndShowsPercent) {
  // Level and text round differently. 999 gives 65470.46 and is set as 65470, 7 gives 458.75 and
  // is set as 459; the percentages are cut, so 99.9 shows as 99 and 0.7 as 0.
  const VolumeCase cases[] = {
      {"1000", 65536, "100"}, {"500", 32768, "50"}, {"999", 65470, "99"}, {"7", 459, "0"}, {"0", 0, "0"}};
  for (const VolumeCase& c : cases) {
    SCOPED_TRACE(c.scroll);
    EXPECT_EQ(command("MA_VOLUME_SCROLL", "", c.scroll), 1);
    EXPECT_EQ(systemVolume(), c.level);
    EXPECT_EQ(text("MA_VOLUME_TEXT"), c.shown);
  }
}

TEST_F(ArrangerCommands, TempoSetsTheRatioToTheBaseTempoAndShowsBpm) {
  // The fixture sets a base tempo of 140, so 70 sends 70 / 140 = 0.5 and 210 sends 1.5.
  const std::pair<const char*, const char*> cases[] = {
      {"140", "SetMasterPitch,1"}, {"70", "SetMasterPitch,0.5"}, {"210", "SetMasterPitch,1.5"}};
  for (const auto& [scroll, call] : cases) {
    SCOPED_TRACE(scroll);
    EXPECT_EQ(command("MA_PITCH_SCROLL", "", scroll), 1);
    // engineCalls() empties the record as it reads, so each round sees only its own call.
    EXPECT_EQ(engineCalls({"SetMasterPitch"}), std::vector<std::string>{call});
    EXPECT_EQ(text("MA_PITCH_TEXT"), scroll);
    EXPECT_EQ(app.state.CurrentTempo, std::stoi(scroll));
  }
  // A base of 0 would make the ratio a division by zero. The call is left out, but the tempo and
  // its text still follow the scroller.
  app.state.BpmBase = 0.0;
  EXPECT_EQ(command("MA_PITCH_SCROLL", "", "120"), 1);
  EXPECT_TRUE(engineCalls({"SetMasterPitch"}).empty()) << "no base tempo: no ratio to send";
  EXPECT_EQ(app.state.CurrentTempo, 120);
  EXPECT_EQ(text("MA_PITCH_TEXT"), "120");
}

TEST_F(ArrangerCommands, SecondInitShowsTheBaseTempoWithoutATempoCommand) {
  // The fixture does not call SecondInit, so the scroller's value of 140 is checked after this
  // call, which must place it without sending a pitch.
  arranger->SecondInit();
  EXPECT_EQ(master->GetScrollerValue(index("MA_PITCH_SCROLL")), 140);
  EXPECT_TRUE(engineCalls({"SetMasterPitch"}).empty());
  EXPECT_EQ(app.state.CurrentTempo, 140);
}

TEST_F(ArrangerCommands, ClipVolumeIsTheScrollersOwnValueInThousandths) {
  // The scroller holds 250 while the command carries 999. The expected 0.25 is 250 / 1000, which
  // shows that the command's own scroll text is not used.
  master->SetScrollerValueSilent(index("MA_SAMPLEVOLUME_SCROLL"), 250, false);
  EXPECT_EQ(command("MA_SAMPLEVOLUME_SCROLL", "", "999"), 1);
  EXPECT_EQ(engineCalls({"SetClickedClipVolume"}), std::vector<std::string>{"SetClickedClipVolume,0.25"});
}

TEST_F(ArrangerCommands, MinimizeAndCloseGoToTheSkinEngineAndTheMainModule) {
  EXPECT_EQ(command("MA_CLOSE"), 1);
  // Compares the whole log, so closing may ask the main module for this one thing and nothing
  // more.
  EXPECT_EQ(mainModule.log, std::vector<std::string>{"AskEndProgram"});
  EXPECT_EQ(command("MA_MIN"), 1);
}

TEST_F(ArrangerCommands, TheTrackWindowScrollsUnderADraggedSoundOnlyWhileItsWindowIsOpen) {
  // With no entry points named this returns nothing, but it still clears the record, so the first
  // round starts empty.
  engineCalls({});
  // The second drag shows that closing resets the state, so that scrolling is switched on again.
  // In both rounds three steps make just two calls, one on and one off.
  for (int drag = 1; drag <= 2; ++drag) {
    SCOPED_TRACE(drag);
    arranger->FollowDrag(5, 5, DragStep::Opened);
    arranger->FollowDrag(6, 6, DragStep::Moved);
    arranger->FollowDrag(6, 6, DragStep::Closed);
    EXPECT_EQ(engineCalls({"SendProxyCommand"}),
              (std::vector<std::string>{"SendProxyCommand,ScrollOnMouseOut,1", "SendProxyCommand,ScrollOnMouseOut,0"}));
  }
}

TEST_F(ArrangerCommands, DiskInfoTextsTakeTheirNumbers) {
  struct DiskCase {
    int32_t freeSpace, sizeKB;
    const char* text;
    const char* expected;
  };
  // Sizes below 1000 stay in KB; from 1000 on they are divided by 1000 and shown with one decimal.
  // 1250 settles both divisor and rounding: 1.25 becomes 1.3, whereas dividing by 1024 would give
  // 1.2. Placeholders match in any case, and a repeated one is replaced each time.
  const DiskCase cases[] = {
      {512, 999, "Free: ##freeDiskSpace## MB, mix: ##fileSize##", "Free: 512 MB, mix: 999 KB"},
      {512, 1234, "##FILESIZE##", "1.2 MB"},
      {512, 1000, "##filesize##", "1.0 MB"},
      {512, 1250, "##fileSize##", "1.3 MB"},
      {7, 0, "##freeDiskSpace## / ##freediskspace##", "7 / 7"},
      {7, 0, "no placeholder", "no placeholder"},
  };
  for (const DiskCase& c : cases) {
    app.state.FreeDiskSpace = c.freeSpace;
    app.state.ExportSizeKB = c.sizeKB;
    EXPECT_EQ(arranger->FillDiskInfoText(c.text), c.expected) << c.text;
  }
}

TEST_F(ArrangerCommands, HelpAnswerSetsTheQuicktipChoice) {
  // The choice is kept twice with opposite sense, QuicktipsOn in the program state and
  // QuicktipsOff in the skin engine, and one answer has to change both. Answering yes and then no
  // checks the two directions.
  arranger->HelpMe_Answer(2, true);
  EXPECT_TRUE(app.state.QuicktipsOn);
  EXPECT_FALSE(master->QuicktipsOff);
  arranger->HelpMe_Answer(2, false);
  EXPECT_FALSE(app.state.QuicktipsOn);
  EXPECT_TRUE(master->QuicktipsOff);
}

}  // namespace
