// The groove generator's controllers: the pad records and the edit panel, the
// pads' commands, keyboard lights, hit tests and sample drops, the pads'
// settings in the mix, the groove export, and the matrix page's transport.
#include <gtest/gtest.h>

#include "GrooveFixture.h"

using namespace groovetest;

namespace {

// Both suites use the same fixture unchanged. The empty subclasses only give the pads' tests and
// the matrix page's tests separate suite names.
class Pads : public GrooveFixture {};
class Matrix : public GrooveFixture {};

TEST_F(Pads, FirstPadRecordAndPanelAfterStart) {
  // Pad numbers run from 1 to 16 and any lookup beyond that, such as 17 below, answers null. The
  // pointer is therefore asserted before its fields are read.
  const DrumPadRecord* r = pads->pad(1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->number, 1);
  EXPECT_EQ(r->pan, 500);
  EXPECT_EQ(r->vol, 500);
  EXPECT_EQ(r->pitch, 0);
  EXPECT_EQ(r->fx, 0);
  EXPECT_EQ(r->rev, 0);
  EXPECT_EQ(r->name, "snare 01");
  EXPECT_EQ(r->nummer, 0);
  EXPECT_EQ(pads->pad(16)->name, "snare 16");
  EXPECT_EQ(pads->pad(17), nullptr);
  EXPECT_EQ(pads->editPad, 1);
  EXPECT_EQ(text("DP_PAD01_SAMPLENAME_TEXT"), "SNARE 01");
  EXPECT_EQ(state("DP_PAD01_FX"), "passive");
  EXPECT_EQ(state("DP_PAD01_REVERSE"), "passive");
  EXPECT_EQ(skin.scrollers[index("DP_PAD01_VOLUME_SCROLL")], 500);
  EXPECT_EQ(skin.scrollers[index("DP_PAN")], 500);
  EXPECT_EQ(skin.scrollers[index("DP_PAD01_PITCH_SCROLL")], 0);
  EXPECT_EQ(text("DP_PAD01_PITCH_TEXT"), "0");
  EXPECT_EQ(state("DM_METRONOME"), "passive") << "no stored metronome state";
}

TEST_F(Pads, CommandsReachTheEngineForTheEditPad) {
  struct Case {
    const char* element;
    const char* scroll;
    // The command's answer is 1 when the controller took the element and 0 when it left it alone,
    // as for the pitch text.
    int32_t result;
    Calls engine;
  };
  // The cases run in order on the same controllers, so each builds on the one before. Playing pad
  // 5 does not select it; DP_ED03 makes pad 3 the edit pad, and the scrollers after it act on that
  // pad. The engine counts pads from 0, so pad 3 is sent as 2. Pan is scaled by 1000 (250 gives
  // 0.25) and pitch by 12 (-5 gives -0.4167). Full volume, 1000, goes out as 0.99 rather than 1.
  // Sending the pitch -5 a second time reaches the engine with nothing.
  const Case cases[] = {
      {"DP_PAD05", "", 1, {"GroovePlayPad,4"}},
      {"DP_ED03", "", 1, {}},
      {"DP_ED03", "", 1, {}},
      {"DP_PAD01_VOLUME_SCROLL", "1000", 1, {"GrooveSetPadVolume,2,0.99"}},
      {"DP_PAD01_PITCH_SCROLL", "-5", 1, {"GrooveSetPadPitch,2,-0.416666666666667"}},
      {"DP_PAD01_PITCH_SCROLL", "-5", 1, {}},
      {"DP_PAN", "250", 1, {"GrooveSetPadPanorama,2,0.25"}},
      {"DP_PAD01_PITCH_TEXT", "", 0, {}},
      {"DP_ED_PAD07", "", 1, {}},
      {"DP_PAD01_VOLUME_SCROLL", "abc", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.scroll);
    // The command has to run before the engine's log is taken. Taking the log empties it, so each
    // case is compared with its own calls only.
    EXPECT_EQ(command(c.element, c.scroll), c.result);
    EXPECT_EQ(engineCalls(), c.engine);
  }
  // Still 3, which shows that DP_ED_PAD07 was answered with 1 without moving the edit pad to 7.
  EXPECT_EQ(pads->editPad, 3);
  // The volume of 1000 also outlives the later "abc", which was answered with 1 but changed
  // neither the record nor the engine.
  EXPECT_EQ(pads->pad(3)->vol, 1000) << "the record keeps what the scroller says";
  EXPECT_EQ(pads->pad(3)->pitch, -5);
  EXPECT_EQ(pads->pad(3)->pan, 250);
  EXPECT_EQ(text("DP_PAD01_PITCH_TEXT"), "-5");
  EXPECT_EQ(state("DP_ED_PAD03"), "active") << "the edit pad's light is lit";

  // The switches are named after pad 1 but act on the edit pad, here pad 3, engine pad 2. The
  // three calls are collected together so that their order is checked too.
  toggle("DP_PAD01_FX", "active");
  toggle("DP_PAD01_REVERSE", "active");
  toggle("DP_PAD01_FX", "passive");
  EXPECT_EQ(engineCalls(), (Calls{"GroovePadFx,2,1", "GroovePadReverse,2,1", "GroovePadFx,2,0"}));
  EXPECT_EQ(pads->pad(3)->rev, 1);
  EXPECT_EQ(pads->pad(3)->fx, 0);
}

// A repeated pitch is dropped, so the comparison must be with the edit pad's own pitch and not
// with the last value the scroller sent. Pad 1 gets 5, then pad 2 gets 5: the number is the same
// as before but is new for pad 2, and must go out as 5 / 12 = 0.4167.
TEST_F(Pads, APitchEditAfterAChangeOfPadIsNeverLost) {
  command("DP_PAD01_PITCH_SCROLL", "5");
  command("DP_ED02");
  EXPECT_EQ(skin.scrollers[index("DP_PAD01_PITCH_SCROLL")], 0) << "pad 2's own pitch is shown";
  // Throws away the calls made for pad 1 and the change of pad, so that the next check sees the
  // edit of pad 2 alone.
  engineCalls();
  command("DP_PAD01_PITCH_SCROLL", "5");
  EXPECT_EQ(engineCalls(), Calls{"GrooveSetPadPitch,1,0.416666666666667"});
  EXPECT_EQ(pads->pad(2)->pitch, 5);
  EXPECT_EQ(pads->pad(1)->pitch, 5);
  command("DP_ED01");
  command("DP_PAD01_PITCH_SCROLL", "5");
  EXPECT_EQ(engineCalls(), Calls{}) << "the pad's own pitch again changes nothing";
}

TEST_F(Pads, SwitchesFromAMixAreOnForAnyValueButZero) {
  // Group 7 holds the mix settings read by SetDrumPads. The store takes the group first when
  // writing but last when reading, as the round trip below shows.
  store.SetPersistantValue(7, "dpFX04", "-1");
  store.SetPersistantValue(7, "dpRev04", "-1");
  store.SetPersistantValue(7, "dpFX05", "0");
  pads->SetDrumPads();
  const Calls calls = engineCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "GroovePadFx,3,1"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "GroovePadReverse,3,1"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "GroovePadFx,4,0"), calls.end());
  // A stored -1 must reach the engine as 1. No call may carry ",-1", whichever pad or setting it
  // belongs to.
  for (const std::string& c : calls) EXPECT_EQ(c.find(",-1"), std::string::npos) << c;
  command("DP_ED04");
  EXPECT_EQ(state("DP_PAD01_FX"), "active");
  EXPECT_EQ(state("DP_PAD01_REVERSE"), "active");
}

TEST_F(Pads, SettingsRoundTripThroughTheMixGroup) {
  // Selecting pad 7 comes first, because the scrollers, the switch and the drop that follow all go
  // to the edit pad. The drop at (0, 0) hits no pad, and on the DRUMPADS scene such a drop falls
  // to the edit pad.
  command("DP_ED07");
  command("DP_PAD01_VOLUME_SCROLL", "800");
  command("DP_PAD01_PITCH_SCROLL", "-3");
  command("DP_PAN", "100");
  toggle("DP_PAD01_FX", "active");
  organizer.scene = "DRUMPADS";
  pads->DropOnPad(0, 0, "Kick Deep");
  // The direction is easily mistaken: GetDrumPads writes the records into the store, and
  // SetDrumPads further down reads the store back into the records, the labels and the engine.
  pads->GetDrumPads();
  EXPECT_EQ(store.GetPersistantValue("dpVol07", 7), "800");
  EXPECT_EQ(store.GetPersistantValue("dpPitch07", 7), "-3");
  EXPECT_EQ(store.GetPersistantValue("dpName07", 7), "Kick Deep");
  // Pads nobody edited are stored as well, pad 1 with its starting values.
  EXPECT_EQ(store.GetPersistantValue("dpFX01", 7), "0");
  EXPECT_EQ(store.GetPersistantValue("dpPan01", 7), "500");
  EXPECT_EQ(store.GetPersistantValue("dpNummer01", 7), "0");

  pads->InitDrums();
  // The log is emptied just before the load, so the calls searched for below come from
  // SetDrumPads: volume 800 / 1000 = 0.8 and pitch -3 / 12 = -0.25, both for engine pad 6.
  engineCalls();
  pads->SetDrumPads();
  const DrumPadRecord* r = pads->pad(7);
  EXPECT_EQ(r->vol, 800);
  EXPECT_EQ(r->pitch, -3);
  EXPECT_EQ(r->pan, 100);
  EXPECT_EQ(r->fx, 1);
  EXPECT_EQ(r->name, "Kick Deep");
  EXPECT_EQ(text("DM_SAMPLENAME07_TEXT"), "KICK DEEP");
  EXPECT_EQ(textColour("DM_SAMPLENAME07_TEXT"), "&HC8C8C8");
  const Calls calls = engineCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "GrooveSetPadVolume,6,0.8"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "GrooveSetPadPitch,6,-0.25"), calls.end());
}

TEST_F(Pads, StoredValuesAreTakenKeyByKey) {
  pads->pad(5)->name = "Clap";
  store.SetPersistantValue(7, "dpName05", "c:\\elsewhere\\snare.wav");
  // Fractions are rounded to a whole pitch with halves going to the even neighbour: 2.5 becomes 2
  // and -1.5 becomes -2. Rounding halves away from zero would give 3 for the first, and cutting
  // off would give -1 for the second.
  store.SetPersistantValue(7, "dpPitch03", "2.5");
  store.SetPersistantValue(7, "dpPitch04", "-1.5");
  // An empty stored value counts as no value: the record keeps its 321 and no volume is sent for
  // that pad.
  store.SetPersistantValue(7, "dpVol07", "");
  pads->pad(7)->vol = 321;
  pads->SetDrumPads();
  EXPECT_EQ(pads->pad(5)->name, "Clap") << "a name with a drive path is not taken over";
  EXPECT_EQ(text("DM_SAMPLENAME05_TEXT"), "CLAP");
  EXPECT_EQ(pads->pad(3)->pitch, 2);
  EXPECT_EQ(pads->pad(4)->pitch, -2);
  EXPECT_EQ(pads->pad(7)->vol, 321);
  const Calls calls = engineCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "GrooveSetPadPitch,2,0.166666666666667"), calls.end());
  // Searching backwards from position 0 tests whether the call begins with the text. Engine pads
  // end at 15, so the 6 can only mean pad 7.
  for (const std::string& c : calls) EXPECT_NE(c.rfind("GrooveSetPadVolume,6", 0), 0u) << c;
}

TEST_F(Pads, PadLabelsAndKeyboardLights) {
  // Making a pad active plays it and highlights its label; making it passive only restores the
  // label's colour and sends nothing to the engine.
  pads->MakeDrumActive(16);
  EXPECT_EQ(engineCalls(), Calls{"GroovePlayPad,15"});
  EXPECT_EQ(text("DM_SAMPLENAME16_TEXT"), "SNARE 16");
  EXPECT_EQ(textColour("DM_SAMPLENAME16_TEXT"), "&H00FFFF");
  pads->MakeDrumPassive(16);
  EXPECT_EQ(engineCalls(), Calls{});
  EXPECT_EQ(textColour("DM_SAMPLENAME16_TEXT"), "&HC8C8C8");

  // The letters E, D, C, R, F, V stand for pads 1 to 6 and the digits follow on, so R is pad 4 and
  // 5 is pad 11. Pad 1 has an empty state because its light was never set, which differs from
  // "passive".
  mainModule.keysDown = {"R", "5"};
  pads->CheckDrums();
  EXPECT_EQ(state("DP_PAD04"), "active");
  EXPECT_EQ(state("DP_PAD11"), "active");
  EXPECT_EQ(state("DP_PAD01"), "");
  mainModule.keysDown = {};
  pads->CheckDrums();
  EXPECT_EQ(state("DP_PAD04"), "passive");
  mainModule.keysDown = {"E"};
  app.state.DialogModalFlag = true;
  pads->CheckDrums();
  EXPECT_EQ(state("DP_PAD01"), "") << "no lights while a dialog is modal";
}

TEST_F(Pads, HitTestsAndDrops) {
  // Pads 70 x 55 pixels in rows of four from (20, 50) of a scene at (0, 128);
  // labels 84 x 24 from (8, 64) of the matrix scene, also at (0, 128).
  for (int i = 1; i <= 16; ++i) {
    const std::string k = plat::text::zeroPadded(i, 2);
    // The sixth pad, for example, has column 1 and row 1, so it starts at (95, 110) in the scene.
    // On screen that is (105, 238), and the point (110, 260) below falls inside it.
    skin.rects[index("DP_PAD" + k)] = {20 + 75 * ((i - 1) % 4), 50 + 60 * ((i - 1) / 4), 70, 55};
    skin.rects[index("DM_SAMPLENAME" + k + "_TEXT")] = {8, 64 + 24 * (i - 1), 84, 24};
  }
  // Scene tops are held at fifteen units to the pixel, and 1 and 2 are the scene indexes the
  // fixture gives the two pages. These and the rectangles must be set before InitPadRects and
  // InitLabels run.
  skin.sceneTops[1] = skin.sceneTops[2] = 128 * 15;
  skin.centerX = 10;
  pads->InitPadRects();
  pads->InitLabels();
  // Pad 1 spans x 20..90 and y 178..233 in skin pixels; the screen is 10 to the right.
  const std::pair<std::pair<int32_t, int32_t>, int32_t> points[] = {
      {{31, 200}, 1}, {{30, 200}, 0}, {{100, 200}, 0}, {{31, 178}, 0}, {{99, 200}, 1}, {{31, 233}, 0}, {{110, 260}, 6}};
  // The edges themselves do not count as inside: on screen pad 1 spans x 30 to 100 and y 178 to
  // 233, so x 31 and 99 hit while 30, 100, 178 and 233 miss.
  for (const auto& [p, n] : points) EXPECT_EQ(pads->GetPadAtPoint(p.first, p.second), n) << p.first << "," << p.second;

  organizer.scene = "DRUMMATRIX";
  // The label is found by height alone. Label 2 starts at 128 + 64 + 24 = 216, so y 221 is on it
  // although x 500 lies far beyond its width.
  EXPECT_EQ(pads->OnLabel(500, 128 + 64 + 24 + 5), 2) << "right of the label, on the matrix row, still label 2";
  EXPECT_EQ(textColour("DM_SAMPLENAME02_TEXT"), "&H00FFFF");
  EXPECT_EQ(pads->OnLabel(500, 128 + 64 + 48 + 5), 3);
  EXPECT_EQ(textColour("DM_SAMPLENAME03_TEXT"), "") << "the highlight stays on label 2";
  pads->DropOnPad(500, 128 + 64 + 48 + 5, "samples\\Clap.wav");
  EXPECT_EQ(pads->editPad, 3);
  EXPECT_EQ(pads->pad(3)->name, "samples\\Clap.wav");
  // The matrix label shows the file name without its folder, the edit panel the whole name. Both
  // are in capitals, while the record keeps the name as it was dropped.
  EXPECT_EQ(text("DM_SAMPLENAME03_TEXT"), "CLAP.WAV");
  EXPECT_EQ(text("DP_PAD01_SAMPLENAME_TEXT"), "SAMPLES\\CLAP.WAV");
  EXPECT_EQ(textColour("DM_SAMPLENAME02_TEXT"), "&HC8C8C8") << "the drop clears the highlight";
  pads->DropOnPad(500, 10, "Nothing");
  EXPECT_EQ(pads->pad(3)->name, "samples\\Clap.wav") << "a drop beside every label assigns nothing";

  organizer.scene = "DRUMPADS";
  // The point (35, 303) lies in the third row, whose pads start at y 298, so pad 9 takes the sound
  // and becomes the edit pad.
  pads->DropOnPad(10 + 20 + 75 * 0 + 5, 128 + 50 + 120 + 5, "Hat");
  EXPECT_EQ(pads->editPad, 9);
  EXPECT_EQ(pads->pad(9)->name, "Hat");
  // x 103 falls in the gap between pad 1, ending at 100, and pad 2, starting at 105.
  pads->DropOnPad(10 + 93, 128 + 70, "Ride");
  EXPECT_EQ(pads->editPad, 9) << "between the pads: the edit pad takes it";
  EXPECT_EQ(pads->pad(9)->name, "Ride");
}

// E, D, C, R, F, V and the digits play pads while they are held, on any
// scene; Ctrl+S saves the groove on its two scenes only; a sound dropped on
// either scene goes to the pads (between the pads, to the pad in edit).
TEST_F(Pads, KeysPlayPadsAndSoundsDroppedOnEitherSceneGoToThePads) {
  struct KeyCase {
    int16_t code, shift;
    bool down;
    const char* scene;
    bool taken;
  };
  // Letting go of a pad key is taken as well as pressing it, whereas letting go of Ctrl+S is not.
  // A shift value of 1 stops E from being a pad key.
  const KeyCase keys[] = {
      {'E', 0, true, "DRUMPADS", true},   {'E', 0, false, "DRUMPADS", true}, {'0', 0, true, "MAIN", true},
      {'7', 0, true, "MIXER", true},      {'Q', 0, true, "DRUMPADS", false}, {'E', 1, true, "DRUMPADS", false},
      {'S', 2, true, "DRUMMATRIX", true}, {'S', 2, true, "MAIN", false},     {'S', 2, false, "DRUMPADS", false},
  };
  for (const KeyCase& k : keys) {
    SCOPED_TRACE(std::string(1, char(k.code)) + " shift " + std::to_string(k.shift) + " on " + k.scene);
    organizer.scene = k.scene;
    EXPECT_EQ(pads->TakeKey(k.code, k.shift, k.down), k.taken);
  }
  // The pads the digits and letters play, once each while held.
  engineCalls();
  organizer.scene = "MAIN";
  for (const auto& [key, played] : {std::pair{'E', "GroovePlayPad,0"}, std::pair{'V', "GroovePlayPad,5"},
                                    std::pair{'1', "GroovePlayPad,6"}, std::pair{'0', "GroovePlayPad,15"}}) {
    // The press plays the pad and the release is silent, so each log is checked straight after its
    // own step.
    pads->TakeKey(key, 0, true);
    EXPECT_EQ(engineCalls(), Calls{played}) << key;
    pads->TakeKey(key, 0, false);
    EXPECT_EQ(engineCalls(), Calls{}) << key;
  }

  const std::string names[] = {"Kick Deep", "Große Trommel 東京の長い名前のサンプル"};
  for (const char* scene : {"DRUMPADS", "DRUMMATRIX"}) {
    organizer.scene = scene;
    for (const std::string& name : names) {
      SCOPED_TRACE(std::string(scene) + " " + name);
      // The drop is handed to the controller of the scene shown. The cast gives both branches the
      // common base type, without which the two classes could not meet in one expression.
      FeatureController& owner = std::string(scene) == "DRUMPADS" ? static_cast<FeatureController&>(*pads) : *matrix;
      EXPECT_EQ(owner.TakeSoundDrop({500, 10, name, 0, false}), DropAnswer::Taken);
      if (std::string(scene) == "DRUMPADS") {
        EXPECT_EQ(pads->pad(pads->editPad)->name, name);
      }
    }
  }
}

TEST_F(Pads, ADraggedSoundLightsThePadsUnderItAsTheMouseWould) {
  // The second round repeats the first drag to show that closing it leaves nothing behind that
  // would silence the next one. Only the Moved steps are passed on to the skin; Opened and Closed
  // are not.
  for (int drag = 1; drag <= 2; ++drag) {
    skin.log.clear();
    pads->FollowDrag(40, 200, DragStep::Opened);
    pads->FollowDrag(41, 230, DragStep::Moved);
    pads->FollowDrag(42, 260, DragStep::Moved);
    pads->FollowDrag(42, 260, DragStep::Closed);
    EXPECT_EQ(skin.calls("MoveOverScene"), (Calls{"MoveOverScene 41,230", "MoveOverScene 42,260"})) << drag;
  }
}

TEST_F(Pads, GrooveExportToTheProposedOrTypedName) {
  pads->SaveGrooveDialog();
  pads->DLT001_SampleName_Answer(2, "");
  EXPECT_EQ(engineCalls(), Calls{}) << "the second button exports nothing";
  pads->DLT001_SampleName_Answer(1, "GROOVE_001.WAV");
  Calls calls = engineCalls();
  ASSERT_EQ(calls.size(), 1u);
  // Only the end of the path is compared, and without regard to case, since the folders before it
  // depend on where the test runs. The size is asserted first because calls[0] needs an entry.
  EXPECT_TRUE(plat::text::endsWithNoCase(calls[0], "\\RECSAV\\groove_001.wav")) << calls[0];

  pads->SaveGrooveDialog();
  // A name typed without an extension is exported with .wav added.
  pads->DLT001_SampleName_Answer(1, "kick");
  calls = engineCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(plat::text::endsWithNoCase(calls[0], "\\RECSAV\\kick.wav")) << calls[0];
}

TEST_F(Matrix, Transport) {
  EXPECT_EQ(command("DM_STOP"), 1);
  EXPECT_EQ(engineCalls(), Calls{}) << "stop while nothing plays";
  EXPECT_FALSE(matrix->matrixStop);

  toggle("DM_PLAY", "active");
  EXPECT_TRUE(matrix->matrixPlay);
  Calls calls = engineCalls();
  ASSERT_FALSE(calls.empty());
  // With the loop off, play begins with GroovePreview; with the loop on, further down, its last
  // call is GroovePlay,1. Stopping sends GroovePlay,0.
  EXPECT_EQ(calls[0], "GroovePreview");
  toggle("DM_PLAY", "passive");
  EXPECT_FALSE(matrix->matrixPlay);
  EXPECT_TRUE(matrix->matrixStop);
  EXPECT_EQ(engineCalls(), Calls{"GroovePlay,0"});

  // Cleared by hand so that the last check of this test can only pass if switching off the loop
  // sets it again.
  matrix->matrixStop = false;
  toggle("DM_LOOP_MATRIX", "active");
  toggle("DM_PLAY", "active");
  EXPECT_EQ(engineCalls().back(), "GroovePlay,1");
  skin.states[index("MA_PLAY")] = "active";
  arranger->isPlaying = true;
  // Switching the loop off during play stops the arranger as well as the matrix and puts out both
  // play buttons.
  toggle("DM_LOOP_MATRIX", "passive");
  EXPECT_FALSE(arranger->isPlaying);
  EXPECT_EQ(state("MA_PLAY"), "passive");
  EXPECT_EQ(state("DM_PLAY"), "passive");
  EXPECT_TRUE(matrix->matrixStop);
}

// Leaving the page stops the groove and puts the metronome out by the
// matrix's own members: Stop shown pushed, the metronome set out silently.
TEST_F(Matrix, LeavingThePageStopsTheGrooveAndTheMetronomeItself) {
  toggle("DM_PLAY", "active");
  toggle("DM_METRONOME", "active");
  ASSERT_TRUE(matrix->matrixPlay && matrix->isClicky);
  // Both logs are emptied after the set-up, so everything checked below was done by LeaveScene.
  engineCalls();
  skin.log.clear();
  matrix->LeaveScene(false);
  EXPECT_EQ(engineCalls(), (Calls{"GroovePlay,0", "SetPlaybackType,1"}));
  EXPECT_FALSE(matrix->matrixPlay);
  EXPECT_FALSE(matrix->isClicky);
  EXPECT_EQ(state("DM_PLAY"), "passive");
  EXPECT_EQ(state("DM_METRONOME"), "passive");
  EXPECT_EQ(skin.calls("ShowButtonPushed"), Calls{"ShowButtonPushed DM_STOP"});
  EXPECT_EQ(skin.calls("PushButton"), Calls{});
  EXPECT_EQ(skin.calls("SetButtonStateAndSend"), Calls{});

  skin.log.clear();
  matrix->LeaveScene(false);
  EXPECT_EQ(engineCalls(), Calls{}) << "nothing on, nothing done";
  EXPECT_EQ(skin.calls("ShowButtonPushed"), Calls{});
  // The skin's log is searched by the beginning of the name, so this also rules out the
  // longer-named variants of the setter.
  EXPECT_EQ(skin.calls("SetButtonState"), Calls{});
}

TEST_F(Matrix, SwitchesLabelsAndQuietElements) {
  toggle("DM_METRONOME", "active");
  toggle("DM_RECORD", "active");
  EXPECT_EQ(engineCalls(), (Calls{"SetPlaybackType,3", "RecordPads,1"}));
  EXPECT_TRUE(matrix->isClicky);
  EXPECT_TRUE(matrix->isRecording);
  EXPECT_EQ(command("DM_RESET"), 1);
  // A reset has two halves: the skin redraws the matrix element, and the engine clears its own
  // copy.
  EXPECT_EQ(skin.calls("UB_").back(), "UB_ResetDrumMatrix " + std::to_string(index("DM_MATRIX")));
  EXPECT_EQ(engineCalls(), Calls{"GrooveClearMatrix"});
  EXPECT_EQ(command("DM_SAMPLENAME07_TEXT"), 1);
  EXPECT_EQ(matrix->padActive, 7);
  EXPECT_EQ(engineCalls(), Calls{"GroovePlayPad,6"});
  for (const char* quiet : {"DM_GG_MATRIX", "DM_03_16TH", "DM_BACKGROUND", "DM_MATRIX", "DM_TAKTLEISTE", "DM_DRUMTRACK",
                            "DM_UNIDLG_SAVEMIX", "DM_SCENEGROUP"})
    EXPECT_EQ(command(quiet), 1) << quiet;
  // Called directly because the fixture's helper would pick the pads' controller for a DP_ name.
  // The matrix answers 0 for an element that is not its own.
  EXPECT_EQ(matrix->TakeCommand("CMD", "", "DP_PAD01", index("DP_PAD01"), ""), 0);
  EXPECT_EQ(engineCalls(), Calls{});

  command("DM_GG_DRUMPADS");
  EXPECT_EQ(pads->actualSubScene, "DRUMPADS");
  EXPECT_EQ(state("DP_GG_DRUMPADS"), "active");
  command("DP_GG_MATRIX");
  EXPECT_EQ(pads->actualSubScene, "DRUMMATRIX");
  // Both pages belong to the same feature, so the organizer is given the same name twice;
  // actualSubScene tells which page is meant.
  EXPECT_EQ(organizer.switches, (Calls{"GrooveGenerator", "GrooveGenerator"}));
}

}  // namespace
