// The recording studio's controller against the test kit's recording skin: the
// tempo correction, the target track field and its held buttons, the
// playback-type switches, the recording input's line choice, the count-in
// display, the CD title list and where a saved take is placed.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "features/recording/qb_RecordingStudio.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/clock/Clock.h"
#include "platform/text/Text.h"
#include "platform/toollib/ToolLib.h"
#include "platform/gui/VirtualKeys.h"
#include "support/kit/FeatureWorld.h"
#include "support/program/ProgramWorld.h"

namespace {

const std::vector<std::string> kStudioElements = {"RS_RECORD",         "RS_STOP",
                                                  "RS_PLAY",           "RS_UP",
                                                  "RS_DOWN",           "RS_GRABBING_PLAY",
                                                  "RS_COUNTIN",        "RS_METRO",
                                                  "RS_PLAYBACK",       "RS_VOLUME",
                                                  "RS_VOLUME_PEGEL01", "RS_RECORDTRACK",
                                                  "RS_TITELLIST",      "RS_GRABBING_SCROLL",
                                                  "RS_REC_GRABBING",   "RS_GRABBING_PAUSE",
                                                  "RS_GRABBING_STOP",  "RS_PROGRESSBAR"};

// The discard question a new take over one not saved brings, answered Yes at once.
struct SaysYes : skin::scenes::MessageController {
  std::vector<std::string> asked;  // the text keys it named
  void AskBeforeLosing(const std::string& textKey, const std::string& kind, std::function<void()> goOn) override {
    asked.push_back(textKey + " " + kind);
    goOn();
  }
};

class RecordingStudio : public ::testing::Test, public kit::FeatureWorld {
 protected:
  RecordingStudio() : FeatureWorld(testsupport::HeadlessWorld::Root::Process) {}
  void SetUp() override {
    plat::toollib::reset();
    app.features.add("qb_Message", static_cast<skin::scenes::MessageController&>(message));
    skin.names = kStudioElements;
    skin.konstanten = {{"T_OFF", "Off"}, {"T_TRACK", "Track"}, {"K_INPUT_MIC", "Microphone"}};
    studio = std::make_unique<qb_RecordingStudio>(app);
    skin.sendTo(studio.get());
    studio->FirstInit();
    studio->SecondInit();
  }
  void TearDown() override { plat::toollib::reset(); }
  kit::List& titles() { return skin.lists[index("RS_TITELLIST")]; }
  void click(const std::string& name, const char* stateAfter) {
    skin.states[index(name)] = stateAfter;
    studio->TakeCommand("CMD", "", name, index(name), "");
  }
  std::string& field() { return skin.fields[index("RS_RECORDTRACK")]; }

  SaysYes message;
  std::unique_ptr<qb_RecordingStudio> studio;
};

TEST_F(RecordingStudio, FirstEntryShowsTrackOffAndTheMicrophoneLevel) {
  EXPECT_EQ(field(), "Off");
  EXPECT_EQ(studio->recordTrack, 0);
  EXPECT_EQ(skin.scrollers[index("RS_VOLUME")], 500);  // the mixer's 32768
  EXPECT_EQ(plat::toollib::selectedLine(), "Microphone");
}

TEST_F(RecordingStudio, TheTypedTrackIsTakenWhenItsNumberIsATrack) {
  struct Case {
    const char* typed;
    int32_t track;
    const char* shown;
  };
  for (const Case c : {Case{"12", 12, "12"}, Case{"07", 7, "7"}, Case{"48", 48, "48"}, Case{"0", 0, "Off"},
                       Case{"49", 0, "Off"}, Case{"-3", 0, "Off"}, Case{"drums", 0, "Off"}}) {
    field() = c.typed;
    studio->TakeValues(index("RS_RECORDTRACK"));
    EXPECT_EQ(studio->recordTrack, c.track) << c.typed;
    EXPECT_EQ(field(), c.shown) << c.typed;
  }
}

TEST_F(RecordingStudio, HeldTrackButtonsStepAtOnceThenAfter800AndEvery400Ms) {
  field() = "47";
  auto hold = [&](const char* button) { studio->TakeCommand("CMD", "", button, index(button), ""); };
  hold("RS_UP");
  EXPECT_EQ(field(), "48");
  plat::clock::advance(799);
  hold("RS_UP");
  EXPECT_EQ(field(), "48");
  plat::clock::advance(2);
  hold("RS_UP");
  EXPECT_EQ(field(), "Off");
  plat::clock::advance(399);
  hold("RS_UP");
  EXPECT_EQ(field(), "Off");
  plat::clock::advance(2);
  hold("RS_UP");
  EXPECT_EQ(field(), "1");
  // The release ends the hold; down from 1 is off, from off 48.
  studio->repeat = false;
  hold("RS_DOWN");
  EXPECT_EQ(field(), "Off");
  studio->repeat = false;
  hold("RS_DOWN");
  EXPECT_EQ(field(), "48");
}

TEST_F(RecordingStudio, TheSwitchesMakeThePlaybackType) {
  click("RS_COUNTIN", "active");
  click("RS_METRO", "active");
  click("RS_PLAYBACK", "passive");
  const auto& mask = app.state.PlaybackTypeMask;
  EXPECT_EQ(mask[0] + mask[1] + mask[2], 6);
  EXPECT_TRUE(studio->countIn);
  EXPECT_TRUE(studio->isClicky);
  click("RS_METRO", "passive");
  click("RS_PLAYBACK", "active");
  EXPECT_EQ(mask[0] + mask[1] + mask[2], 5);
}

TEST_F(RecordingStudio, TheFirstLineOfTheCandidateListThatExistsIsSelected) {
  struct Case {
    const char* candidates;
    const char* selected;
  };
  for (const Case c : {Case{"Mic&%&Line In", "Line In"}, Case{"Mic&%&", ""}, Case{"Line In", "Line In"},
                       Case{"Mic&%&Wire&%&CD Audio", "CD Audio"}}) {
    plat::toollib::reset();
    skin.konstanten["K_INPUT_CD"] = c.candidates;
    click("RS_REC_GRABBING", "active");
    EXPECT_EQ(plat::toollib::selectedLine(), c.selected) << c.candidates;
    EXPECT_EQ(studio->inputMode, 1);
  }
}

// The count-in is one bar: the position the studio shows counts up to 0 at the downbeat.
TEST_F(RecordingStudio, TheCountInLastsOneBarAtEveryTempo) {
  namespace ae = plat::audioengine;
  struct Case {
    double tempo;
    double countInSeconds;
  };
  for (const Case c : {Case{60, 4.0}, Case{120, 2.0}, Case{140, 1.7142857}, Case{200, 1.2}}) {
    world.services().proxy.R_SetMasterPitch(c.tempo / 140.0);  // the song is at 140 beats a minute
    app.state.PlaybackTypeMask = {1, 0, 4};
    click("RS_RECORD", "active");
    double pos = 0;
    world.services().proxy.R_GetCountInPlayPos(pos);
    EXPECT_NEAR(pos, -c.countInSeconds, 1e-3) << c.tempo;
    const uint32_t ms = static_cast<uint32_t>(c.countInSeconds * 1000 / 2);
    plat::clock::advance(ms);
    studio->OnTimer();
    EXPECT_EQ(app.state.DisplayTexts[3].TimeText,
              world.services().foundation.toolBox.TimeToString(-int32_t(c.countInSeconds * 1000 - ms), 0, false))
        << c.tempo;
    plat::clock::advance(ms + 20);
    studio->OnTimer();  // past the downbeat: the clock starts here
    EXPECT_EQ(app.state.DisplayTexts[3].TimeText, "") << c.tempo;
    plat::clock::advance(1000);
    studio->OnTimer();
    EXPECT_EQ(app.state.DisplayTexts[3].TimeText, "1.0 s") << c.tempo;
    click("RS_STOP", "active");
    EXPECT_FALSE(studio->rec);
  }
  // Each take after the first went over one not saved: asked about each.
  EXPECT_EQ(message.asked, std::vector<std::string>(3, "M_KILLTAKE take"));
}

// The record light steps once its deadline lies before the clock the pass
// read, not the clock of the moment: a pass that took long takes no extra step.
TEST_F(RecordingStudio, TheRecordLightStepsByThePassesClock) {
  const uint32_t pass = plat::clock::now();
  const struct {
    uint32_t deadline, now;
    int32_t steps;
  } cases[] = {{pass - 1, pass, 1}, {pass + 10, pass + 20, 0}, {pass, pass + 30, 0}};
  for (const auto& c : cases) {
    studio->flashCount = 0;
    app.state.LoopTime = pass;
    app.state.NextFlashTime = c.deadline;
    plat::clock::advance(c.now - plat::clock::now());
    studio->AnimateRecording();
    EXPECT_EQ(studio->flashCount, c.steps)
        << "deadline " << int64_t(c.deadline) - int64_t(pass) << " ms after the pass";
  }
}

TEST_F(RecordingStudio, TheReleaseAfterWindingPlaysOnFromThePause) {
  const int32_t pause = index("RS_GRABBING_PAUSE");
  studio->grabPlay = true;
  skin.states[pause] = "active";
  studio->grabPause = true;
  studio->forward = true;
  studio->EndWinding();
  EXPECT_FALSE(studio->forward);
  EXPECT_EQ(skin.states[pause], "passive");
  EXPECT_FALSE(studio->grabPause);  // the pause button's own command ran
}

// A drive with a disc of twelve titles of a minute each; it answers the
// player's commands and keeps them.
// Its keys: Delete and Ctrl+S reach its menu's delete and save of the take,
// Ctrl+Space switches the record button the other way; a release, and the
// same letters with another modifier, are not its own.
TEST_F(RecordingStudio, ItsKeysReachTheTakesMenuAndTheRecordButton) {
  namespace vk = plat::gui::vk;
  struct Case {
    int16_t code, shift;
    bool down, taken;
    const char* recordAfter;  // the record button's state afterwards
    bool menu;                // the menu's step ran (it unlocks the surface at its end)
  } cases[] = {
      {vk::Delete, 0, true, true, "passive", true},   {'S', 2, true, true, "passive", true},
      {vk::Space, 2, true, true, "active", false},    {vk::Space, 2, true, true, "active", false},
      {vk::Delete, 0, false, false, "active", false}, {vk::Delete, 1, true, false, "active", false},
      {'S', 0, true, false, "active", false},         {vk::Space, 0, true, false, "active", false},
  };
  skin.states[index("RS_RECORD")] = "passive";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " shift " + std::to_string(c.shift) + (c.down ? " down" : " up"));
    skin.sent.clear();
    EXPECT_EQ(studio->TakeKey(c.code, c.shift, c.down), c.taken);
    EXPECT_EQ(skin.states[index("RS_RECORD")], c.recordAfter);
    EXPECT_EQ(std::count(skin.sent.begin(), skin.sent.end(), "UB_UnLockSurface"), c.menu ? 1 : 0);
  }
}

struct FakeDrive {
  std::vector<std::string> commands;
  int32_t position = 0;
  MciSendString mci() {
    return [this](const char* command, char* answer, int32_t length, int32_t) {
      const std::string c = plat::text::toLower(command);
      commands.push_back(c);
      std::string a;
      if (c == "status cdaudio media present")
        a = "true";
      else if (c == "status cdaudio number of tracks")
        a = "12";
      else if (c.rfind("status cdaudio position track ", 0) == 0)
        a = std::to_string((std::stoi(c.substr(30)) - 1) * 60000);
      else if (c == "status cdaudio length")
        a = "720000";
      else if (c == "status cdaudio position")
        a = std::to_string(position);
      if (answer != nullptr && length > 0) std::snprintf(answer, std::size_t(length), "%s", a.c_str());
      return 0;
    };
  }
  bool played(std::size_t from) const {
    for (std::size_t i = from; i < commands.size(); ++i)
      if (commands[i].rfind("play cdaudio", 0) == 0) return true;
    return false;
  }
};

TEST_F(RecordingStudio, ADiscOfTwelveTitlesIsListedAndScrolled) {
  FakeDrive drive;
  world.services().cdPlayer.setMci(drive.mci());
  studio->FillTitleList();
  ASSERT_EQ(titles().entries.size(), 12u);
  EXPECT_EQ(titles().entries.front(), "Track01");
  EXPECT_EQ(titles().entries.back(), "Track12");
  EXPECT_EQ(studio->listScrollStep, 250);  // eight rows shown
  skin.SetScrollerValue(index("RS_GRABBING_SCROLL"), 500);
  EXPECT_EQ(titles().top, 2);
  titles().top = 1;
  titles().selected = 4;
  studio->TakeCommand("CMD", "", "RS_TITELLIST", index("RS_TITELLIST"), "");
  EXPECT_EQ(studio->timing().selTitel, 5);
  EXPECT_EQ(skin.scrollers[index("RS_GRABBING_SCROLL")], 750);
  // The disc goes and comes back: the list shows its first title selected, and that is the one played.
  studio->isEmpty = true;
  studio->FillTitleList();
  EXPECT_EQ(titles().selected, 0);
  EXPECT_EQ(studio->timing().selTitel, 1);
}

TEST_F(RecordingStudio, StopAtATitlesEndWithAButtonHeldElsewhereDoesNotPlayAgain) {
  FakeDrive drive;
  world.services().cdPlayer.setMci(drive.mci());
  studio->FillTitleList();
  click("RS_GRABBING_PLAY", "active");
  ASSERT_TRUE(studio->grabPlay);
  EXPECT_EQ(studio->timing().playLength, 60000);
  drive.position = 60500;      // past the first title's end
  app.state.MouseHeld = true;  // a button held elsewhere
  const std::size_t before = drive.commands.size();
  studio->ShowCDGrabPosition();
  EXPECT_FALSE(studio->grabPlay);
  EXPECT_FALSE(drive.played(before));
  EXPECT_EQ(skin.states[index("RS_GRABBING_PLAY")], "passive");
}

// Leaving the studio stops the grab and puts the metronome out by the
// studio's own members: nothing is pressed or set loudly through the skin.
TEST_F(RecordingStudio, LeavingTheStudioStopsTheGrabAndTheMetronomeItself) {
  FakeDrive drive;
  world.services().cdPlayer.setMci(drive.mci());
  studio->FillTitleList();
  click("RS_GRABBING_PLAY", "active");
  click("RS_METRO", "active");
  ASSERT_TRUE(studio->grabPlay);
  ASSERT_TRUE(studio->isClicky);
  studio->fillList = true;
  skin.log.clear();
  studio->LeaveScene(false);
  EXPECT_FALSE(studio->grabPlay);
  EXPECT_FALSE(studio->isClicky);
  EXPECT_FALSE(studio->fillList);
  EXPECT_EQ(app.state.PlaybackTypeMask[1], 0);
  EXPECT_EQ(skin.states[index("RS_METRO")], "passive");
  EXPECT_EQ(skin.states[index("RS_GRABBING_PLAY")], "passive");
  EXPECT_EQ(skin.calls("ShowButtonPushed"), kit::Log{"ShowButtonPushed RS_GRABBING_STOP"});
  EXPECT_EQ(skin.calls("PushButton"), kit::Log{});
  EXPECT_EQ(skin.calls("SetButtonStateAndSend"), kit::Log{});
}

TEST_F(RecordingStudio, WithoutADiscTheTitleListSaysNoCd) {
  studio->FillTitleList();
  EXPECT_EQ(titles().entries, std::vector<std::string>{"No CD"});
  studio->FillTitleList();  // shown already: left as it is
  EXPECT_EQ(titles().entries.size(), 1u);
  studio->ClearTitleList(true);
  EXPECT_TRUE(titles().entries.empty());
}

}  // namespace
