// The voice generator's controller against the test kit's recording skin and a
// speech control that writes down what it is told: the range mapping, the
// first entry, speaking and stopping, the voice list, the speech text files,
// the settings and the rendering of the speech into a sample.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "features/arranger/qb_Arranger.h"
#include "features/generators/SpeechTextFile.h"
#include "features/generators/qB_VoiceGenerator.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "platform/media/WaveFile.h"
#include "platform/text/Text.h"
#include "platform/xvoice/SpeechControl.h"
#include "support/kit/FeatureWorld.h"
#include "support/kit/RecordingMessages.h"
#include "support/program/ProgramWorld.h"
#include "skin/scenes/FeatureViews.h"

namespace {

using Log = std::vector<std::string>;

// The fixture hands these names to the fake skin, and the tests find states, lists, fields and
// scrollers under the index of a name, so a control the tests touch must be in this list.
const std::vector<std::string> kNames = {"VG_PLAY", "VG_STOP",   "VG_VOICELIST", "VG_VOICELIST_SCROLL_BG", "VG_SPEED",
                                         "VG_TUNE", "VG_VOLUME", "VG_TEXTFELD",  "VG_BACKGROUND"};

// A speech control that writes down its calls; it reports the end of
// speaking only when the test says so. Rendering into a file writes a short
// tone at 22050 Hz unless `writesFiles` is off.
class FakeControl : public plat::xvoice::SpeechControl {
 public:
  // The log is held by reference, so what the control writes after the generator has taken it over
  // still shows up in the fixture's calls.
  explicit FakeControl(Log& log, std::vector<std::string> names) : log_(log), names_(std::move(names)) {}
  bool writesFiles = true;

  int32_t voiceCount() override { return int32_t(names_.size()); }
  // Voices are numbered from 1 here, while the generator's rows start at 0: row 1 of the plain
  // list is voice 2. A number outside 1 to the count gives an empty name.
  std::string voiceName(int32_t n) override { return n >= 1 && n <= voiceCount() ? names_[std::size_t(n - 1)] : ""; }
  void selectVoice(int32_t n) override { write("voice " + std::to_string(n)); }
  int32_t speedAtMin() override { return 80; }
  int32_t speedAtMax() override { return 270; }
  void setSpeed(int32_t v) override { write("speed " + std::to_string(v)); }
  // This range runs backwards on purpose, from 100 down to 0, so a tune of 250 gives pitch 75 and
  // a tune of 630 gives 37. A mapping that assumes start below end fails on it.
  int32_t pitchAtMin() override { return 100; }
  int32_t pitchAtMax() override { return 0; }
  void setPitch(int32_t v) override { write("pitch " + std::to_string(v)); }
  // One volume scroller drives both volume ranges, and they differ so that a mix-up shows: 500
  // gives 100 in this one and 15 in the second, 0 gives 0 and 10.
  int32_t volume1AtMin() override { return 0; }
  int32_t volume1AtMax() override { return 200; }
  void setVolume1(int32_t v) override { write("vol1 " + std::to_string(v)); }
  int32_t volume2AtMin() override { return 10; }
  int32_t volume2AtMax() override { return 20; }
  void setVolume2(int32_t v) override { write("vol2 " + std::to_string(v)); }
  // An empty path means the sound card. Only the kind of target goes into the log, which keeps the
  // expected lines free of the machine's temporary folder; the full path stays readable in target.
  void setOutputTarget(const std::string& t) override {
    target = t;
    write("target " + (t.empty() ? std::string("card") : std::string("file")));
  }
  void setFileMode(int32_t v) override { write("filemode " + std::to_string(v)); }
  void injectTag(const std::string& tag) override { write("tag " + tag); }
  void speak(const std::string& text) override {
    write("speak " + text);
    // Spoken aloud, it sounds until it is stopped or its end is reported.
    sounding_ = target.empty();
    // The file is written inside this call, so the target must have been set before speaking. With
    // writesFiles off the call is logged and no file appears, which is how a failed rendering is
    // played.
    if (target.empty() || !writesFiles) return;
    plat::media::Pcm16 pcm{plat::xvoice::kSpeechRate, 2, {}};
    // Each step adds one frame, the same value for both channels: 2205 frames at 22050 Hz are a
    // tenth of a second. The ramp tops out at 99 * 200 = 19800, which fits 16 bits.
    for (int i = 0; i < 2205; ++i) pcm.samples.insert(pcm.samples.end(), 2, int16_t(i % 100 * 200));
    EXPECT_TRUE(plat::media::writeWaveFile(target, pcm));
  }
  void stop() override {
    write("stop");
    sounding_ = false;
  }
  bool sounding() const override { return sounding_; }
  // The end of speaking, reported as the control reports it: nothing sounds any more.
  void ended() { sounding_ = false; }

  std::string target;

 private:
  bool sounding_ = false;
  void write(const std::string& what) { log_.push_back(what); }
  Log& log_;
  std::vector<std::string> names_;
};

// The save-name dialog as the rendering shows it, known only by the view it
// publishes: the generator asks through that alone.
class Dialog : public skin::scenes::MessageController {
 public:
  Log shown;
  // The line is put together before the question is moved into question_, since its strings may be
  // empty afterwards. Tests then answer through question().
  void Ask(Question q) override {
    shown.push_back(q.title + "|" + q.name.value_or("(no name)") + "|" + q.label);
    question_ = std::move(q);
  }
  // The question kept from Ask stays as it is; only the renewed request is noted, with the text
  // key of the reason and what was typed.
  void AskNameAgain(const std::string& textKey, const std::string& typed) override {
    shown.push_back("again|" + textKey + "|" + typed);
  }
};

class VoiceGenerator : public ::testing::Test, public kit::FeatureWorld {
 protected:
  void SetUp() override {
    skin.names = kNames;
    // The same 50 is given to the arranger as CONTEXT_I below, and it comes back in the tests as
    // the first button locked during rendering.
    skin.indexes = {{"MA_CONTEXT", 50}};
    // The scroll step follows from the rows that do not fit: six voices leave two hidden rows and
    // a step of 1000 / 2 = 500, twelve leave eight and a step of 125.
    skin.visibleRows = 4;
    // A text key the skin has no text for comes back in angle brackets, so the dialog title T_DLG
    // is expected as <T_DLG>.
    skin.bracketsUnknownTexts = true;
    skin.specials = {{60, {{"TITEL", "T_DLG"}}}, {61, {{"TITEL", "T_DLG"}}}};
    app.state.ProgramFolder = testsupport::HeadlessWorld::kProgramFolder;
    app.state.MixFolder = "C:\\Quelbo\\Mix\\";
    app.state.TextSampleName = "Sample name";
    world.services().foundation.values.ProgramFolder = testsupport::HeadlessWorld::kProgramFolder;
    arranger = std::make_unique<qb_Arranger>(app);
    arranger->CONTEXT_I = 50;
    arranger->UNIDLG_LOADTEXT_I = 60;
    arranger->UNIDLG_SAVETEXT_I = 61;
    app.features.add("qb_Arranger", *arranger);
    dialog = std::make_unique<Dialog>();
    app.features.add("qb_Message", static_cast<skin::scenes::MessageController&>(*dialog));
  }
  // The controller made and shown for the first time, as at start-up.
  qB_VoiceGenerator& enter(std::vector<std::string> voices = {"Anna", "Bert", "Cleo", "Dora", "Emil", "Finn"}) {
    voice = std::make_unique<qB_VoiceGenerator>(app);
    // The voices are captured by copy because the generator may open a control again long after
    // enter has returned. Each opening also points fake at the newest control.
    voice->openControl = [this, voices] {
      auto c = std::make_unique<FakeControl>(calls, voices);
      // The generator owns the control; fake is only a borrowed pointer and is good as long as the
      // generator keeps that control.
      fake = c.get();
      return c;
    };
    skin.sendTo(voice.get());
    voice->FirstInit();
    voice->SecondInit();
    // What the start itself said to the control and the skin is dropped, so a test compares only
    // the calls its own steps cause.
    calls.clear();
    skin.sent.clear();
    return *voice;
  }
  // The state is set before the command goes out, as a skin that has already flipped the button
  // would leave it. A scroller passes its position as text in scroll. The result is the
  // generator's own answer, 1 for a PLAY that starts speech and 0 for one that finds it running.
  int32_t click(const std::string& name, const char* stateAfter = "active", const std::string& scroll = "") {
    skin.states[index(name)] = stateAfter;
    return voice->TakeCommand("CMD", "", name, index(name), scroll);
  }
  void finished() {
    // The control falls silent before the generator hears of the end, so sounding() is already
    // false if it is asked. The cast gives null when there is no control, and then only the report
    // is made.
    if (auto* c = dynamic_cast<FakeControl*>(voice->control())) c->ended();
    voice->SpeakingFinished();
  }
  // This and text() hand out references into the skin, so a test can write to them as a person
  // would select a row or type. The generator is then told by a click on that object.
  kit::List& voices() { return skin.lists[index("VG_VOICELIST")]; }
  std::string& text() { return skin.fields[index("VG_TEXTFELD")]; }
  static bool has(const Log& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
  }

  std::unique_ptr<qb_Arranger> arranger;
  std::unique_ptr<Dialog> dialog;
  std::unique_ptr<qB_VoiceGenerator> voice;
  FakeControl* fake = nullptr;
  Log calls;
};

TEST(VoiceRangeMapping, TheScrollerRunsFromStartToEndRoundingDown) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t start, end, scroller;
    // Empty when the sum cannot be worked out within 32 bits.
    std::optional<int32_t> value;
  };
  // The value is start + (end - start) * scroller / 1000, rounded down: from 10 to 5 at 333 it is
  // 10 - 1.665 = 8.335, so 8, and from 100 to 0 at 1 it is 99.9, so 99. A span of 3,000,000 at
  // 1000 is refused because the product of 3,000,000,000 exceeds 32 bits, although the result
  // would fit. The last case reaches the largest value and must still be given.
  for (const Case c :
       {Case{80, 270, 0, 80}, Case{80, 270, 1000, 270}, Case{80, 270, 500, 175}, Case{0, 99, 500, 49},
        Case{10, 5, 333, 8}, Case{100, 0, 1, 99}, Case{-50, 50, 250, -25}, Case{0, 3'000'000, 1000, std::nullopt},
        Case{kMin, kMax, 1, std::nullopt}, Case{kMax - 1, kMax, 1000, kMax}}) {
    EXPECT_EQ(qB_VoiceGenerator::MapRange(c.start, c.end, c.scroller), c.value)
        << c.start << ".." << c.end << " at " << c.scroller;
  }
}

TEST_F(VoiceGenerator, TheFirstEntryListsTheVoicesAndTakesTheSecondWithEverythingInTheMiddle) {
  enter();
  EXPECT_EQ(voices().entries, (Log{"Anna", "Bert", "Cleo", "Dora", "Emil", "Finn"}));
  // Rows count from 0, so 1 is Bert, the second voice.
  EXPECT_EQ(voice->voiceSpeach, 1);
  EXPECT_EQ(voice->listScrollStep, 500);  // six rows, four visible
  EXPECT_EQ(text(), "Play Your Music Loud!");
  EXPECT_EQ(voice->text(), "Play Your Music Loud!");
  EXPECT_EQ(voice->speed(), 500);
  EXPECT_EQ(voice->tune(), 500);
  EXPECT_EQ(voice->volume(), 500);
  EXPECT_TRUE(voice->gabEsMichSchon);
}

TEST_F(VoiceGenerator, StoredSettingsReplaceTheDefaultsExceptAStoredZeroScroller) {
  struct Case {
    std::map<std::string, std::string> stored;
    int32_t voice, speed, tune, volume;
    std::string text;
  };
  // Voice 0 is a real row and is kept, while a scroller stored as 0 or as something that is no
  // number falls back to 500. Voice 17 lies beyond the six voices and gives the default row 1, and
  // an empty text gives the default text.
  const std::vector<Case> cases = {
      {{{"vgText", "One\r\nTwo"}, {"vgVoice", "3"}, {"vgSpeed", "700"}, {"vgTune", "120"}, {"vgVol", "1000"}},
       3,
       700,
       120,
       1000,
       "One\r\nTwo"},
      {{{"vgVoice", "0"}, {"vgSpeed", "0"}, {"vgTune", "x"}}, 0, 500, 500, 500, "Play Your Music Loud!"},
      {{{"vgVoice", "17"}, {"vgText", ""}}, 1, 500, 500, 500, "Play Your Music Loud!"},
  };
  for (const Case& c : cases) {
    MCPersistanceMaster2 stored;
    app.persistenceMaster = &stored;
    // The skin lives on from case to case, so the rows and the selection of the previous generator
    // are cleared before the next one fills the list.
    voices().entries.clear();
    voices().selected = -1;
    for (const auto& [key, value] : c.stored) stored.SetPersistantValue(2, key, value);
    enter();
    EXPECT_EQ(voice->voiceSpeach, c.voice) << c.text;
    EXPECT_EQ(voice->speed(), c.speed);
    EXPECT_EQ(voice->tune(), c.tune);
    EXPECT_EQ(voice->volume(), c.volume);
    EXPECT_EQ(voice->text(), c.text);
    // stored ends with this round of the loop, so the application must point back at the fixture's
    // store first.
    app.persistenceMaster = &store;
  }
}

TEST_F(VoiceGenerator, TheSettingsAreStoredForTheNextRun) {
  enter();
  text() = "Hello\r\nworld";
  click("VG_TEXTFELD");
  click("VG_SPEED", "", "250");
  voices().selected = 4;
  click("VG_VOICELIST");
  // In spite of its name this call writes: it puts the generator's current values into the store,
  // where the lines below read them. The tune and volume were not touched and go in as 500.
  voice->GetVGPresetsGlobal();
  EXPECT_EQ(store.GetPersistantValue("vgText", 2), "Hello\r\nworld");
  EXPECT_EQ(store.GetPersistantValue("vgVoice", 2), "4");
  EXPECT_EQ(store.GetPersistantValue("vgSpeed", 2), "250");
  EXPECT_EQ(store.GetPersistantValue("vgTune", 2), "500");
  EXPECT_EQ(store.GetPersistantValue("vgVol", 2), "500");
}

// Names are compared without regard to case, so "anna" is dropped as a second "Anna". Rows and
// voice numbers then drift apart: Cleo sits in row 2 but is voice 4, and row + 1 would pick the
// wrong one.
TEST_F(VoiceGenerator, ADuplicateVoiceNameIsListedOnceAndTheRowsAfterItKeepTheirVoices) {
  enter({"Anna", "Bert", "anna", "Cleo"});
  EXPECT_EQ(voices().entries, (Log{"Anna", "Bert", "Cleo"}));
  voices().selected = 2;
  click("VG_VOICELIST");
  click("VG_PLAY");
  EXPECT_EQ(calls.front(), "voice 4") << "Cleo is the control's fourth voice";
}

TEST_F(VoiceGenerator, PlaySpeaksTheSelectionOrTheWholeTextWithTheVoiceAndSettings) {
  enter();
  click("VG_SPEED", "", "1000");
  click("VG_TUNE", "", "250");
  click("VG_VOLUME", "", "0");
  struct Case {
    std::string text, selection, spoken;
    bool stopPushed;
  };
  // A selection wins over the whole text. An empty text still goes to the control, and this is the
  // one case in which Stop is shown pushed at once.
  for (const Case& c : {Case{"Whole text", "", "speak Whole text", false},
                        Case{"Whole text", "text", "speak text", false}, Case{"", "", "speak ", true}}) {
    text() = c.text;
    skin.selection = c.selection;
    click("VG_TEXTFELD");
    calls.clear();
    // The skin's log keeps growing over the cases, so the pushes are counted before and after the
    // click.
    const std::size_t shown = skin.calls("ShowButtonPushed ").size();
    EXPECT_EQ(click("VG_PLAY"), 1);
    // The whole sequence is compared, so the order counts as well: voice, settings and target are
    // all set before the speaking starts. Speed 1000 is the top of 80 to 270, and volume 0 gives
    // the low end of both volume ranges.
    EXPECT_EQ(calls, (Log{"voice 2", "speed 270", "pitch 75", "vol1 0", "vol2 10", "target card", c.spoken}))
        << c.text << "|" << c.selection;
    EXPECT_EQ(skin.calls("ShowButtonPushed ").size() - shown, c.stopPushed ? 1u : 0u);
    EXPECT_TRUE(voice->isSpeaking);
    finished();
    EXPECT_FALSE(voice->isSpeaking);
    EXPECT_EQ(skin.states[index("VG_PLAY")], "passive");
  }
}

TEST_F(VoiceGenerator, ASecondPlayKeepsSpeakingAndStopEndsIt) {
  enter();
  click("VG_PLAY");
  calls.clear();
  // The second click has flipped the button to passive, as a toggle does. The generator starts
  // nothing anew and has to light the button again, because the speech is still running.
  EXPECT_EQ(click("VG_PLAY", "passive"), 0);
  EXPECT_EQ(calls, Log{}) << "the running speech goes on";
  EXPECT_EQ(skin.states[index("VG_PLAY")], "active");
  voices().selected = 3;
  click("VG_VOICELIST");
  EXPECT_EQ(calls, Log{}) << "a voice chosen while speaking waits for the next PLAY";
  click("VG_STOP");
  EXPECT_EQ(calls, Log{"stop"});
  EXPECT_FALSE(voice->isSpeaking);
  EXPECT_EQ(skin.states[index("VG_PLAY")], "passive");
  calls.clear();
  click("VG_STOP");
  EXPECT_EQ(calls, Log{}) << "STOP while silent changes nothing";
}

// Leaving the scene ends the speech as Stop ends it, Stop shown pushed and
// nothing pressed through the skin; silent, leaving touches nothing.
TEST_F(VoiceGenerator, LeavingTheSceneEndsTheSpeechItself) {
  enter();
  // The order matters: the speech started in the first round is ended by leaving, which makes the
  // second round start silent.
  for (const bool speaking : {true, false}) {
    SCOPED_TRACE(speaking ? "speaking" : "silent");
    if (speaking) click("VG_PLAY");
    ASSERT_EQ(voice->isSpeaking, speaking);
    calls.clear();
    skin.log.clear();
    voice->LeaveScene(false);
    EXPECT_EQ(calls, speaking ? Log{"stop"} : Log{});
    EXPECT_FALSE(voice->isSpeaking);
    EXPECT_EQ(skin.states[index("VG_PLAY")], "passive");
    EXPECT_EQ(skin.calls("ShowButtonPushed"), speaking ? Log{"ShowButtonPushed VG_STOP"} : Log{});
    EXPECT_EQ(skin.calls("PushButton"), Log{});
  }
}

// Without its voice library nothing can speak: Play is not left lit over
// silence, and the person is told why, naming the library: once at the
// first showing, and again at each gesture that needs a voice.
TEST_F(VoiceGenerator, WithoutAControlPlayDoesNotStayLit) {
  kit::RecordingMessages messages;
  // The message recorder lives only in this test, so it is taken out again at the end before it
  // goes away.
  world.services().foundation.neighbours.setMessageDialog(&messages);
  // The exact count is checked first. It catches a reason told twice, and it keeps back() from
  // being called on an empty list.
  const auto toldWhy = [&](std::size_t n) {
    ASSERT_EQ(messages.shown.size(), n) << ::testing::PrintToString(messages.shown);
    EXPECT_NE(messages.shown.back().find(plat::xvoice::kSpeechLibrary), std::string::npos) << messages.shown.back();
  };
  // The generator is made by hand here, because enter would install a control that works.
  voice = std::make_unique<qB_VoiceGenerator>(app);
  voice->openControl = [] { return std::unique_ptr<plat::xvoice::SpeechControl>(); };
  skin.sendTo(voice.get());
  voice->FirstInit();
  voice->SecondInit();
  toldWhy(1);
  EXPECT_EQ(voices().entries, Log{});
  // With no voices there is no second row to take, so the default row 1 gives way to 0.
  EXPECT_EQ(voice->voiceSpeach, 0);
  click("VG_PLAY");
  toldWhy(2);
  EXPECT_FALSE(voice->isSpeaking);
  EXPECT_EQ(skin.states[index("VG_PLAY")], "passive");
  click("VG_STOP");
  EXPECT_FALSE(voice->isSpeaking);
  // This is the third message and not the fourth, which also proves that the STOP above told
  // nothing.
  voice->OrganizeContextMenu("K_SAVE_SAMPLE");
  toldWhy(3);
  world.services().foundation.neighbours.setMessageDialog(nullptr);
}

TEST_F(VoiceGenerator, TheVoiceListScrollerAndTheListFollowEachOther) {
  enter({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
  EXPECT_EQ(voice->listScrollStep, 125);  // twelve rows, four visible
  struct Case {
    const char* scroller;
    int32_t top;
  };
  // The scroller is upside down: 1000 is the top of the list and 0 its end. The top row is (1000 -
  // position) / 125, so 500 gives row 4. Halves go to the even row: 812.5 is 1.5 and gives 2,
  // 937.5 is 0.5 and gives 0.
  for (const Case c : {Case{"1000", 0}, Case{"0", 8}, Case{"500", 4}, Case{"812.5", 2}, Case{"937.5", 0}}) {
    click("VG_VOICELIST_SCROLL_BG", "", c.scroller);
    EXPECT_EQ(voices().top, c.top) << c.scroller;
  }
  // Now the other way round: the list was moved to top row 3, and a click on it must bring the
  // scroller to 1000 - 375 = 625.
  voices().top = 3;
  voices().selected = 5;
  click("VG_VOICELIST");
  EXPECT_EQ(voice->voiceSpeach, 5);
  EXPECT_EQ(skin.scrollers[index("VG_VOICELIST_SCROLL_BG")], 1000 - 125 * 3);
}

TEST_F(VoiceGenerator, AListThatFitsItsRowsCannotBeScrolledAway) {
  enter({"1", "2", "3", "4"});
  // No row is hidden, so there is no step to divide by, and even the lowest scroller position must
  // leave the first row on top.
  EXPECT_EQ(voice->listScrollStep, 0);
  click("VG_VOICELIST_SCROLL_BG", "", "0");
  EXPECT_EQ(voices().top, 0);
}

TEST(SpeechTextFile, SettingsLinesAndTextAsWritten) {
  struct Case {
    SpeechSettings settings;
    std::string bytes;
  };
  // The order is speed, tune, volume, voice, then the text with a line end added. Scrollers are
  // written as tenths, 505 as 50.5, while the voice stays a plain number. The text is stored in
  // one byte per character, so the two UTF-8 bytes C3 A9 become E9.
  for (const Case& c : {
           Case{{500, 630, 1000, 2, "Hello"}, "50\r\n63\r\n100\r\n2\r\nHello\r\n"},
           Case{{505, 0, 333, 0, "One\r\nTwo"}, "50.5\r\n0\r\n33.3\r\n0\r\nOne\r\nTwo\r\n"},
           Case{{10, 20, 30, 7, ""}, "1\r\n2\r\n3\r\n7\r\n\r\n"},
           Case{{500, 500, 500, 1, "caf\xC3\xA9"}, "50\r\n50\r\n50\r\n1\r\ncaf\xE9\r\n"},
       }) {
    EXPECT_EQ(writeSpeechTextFile(c.settings), c.bytes) << c.settings.text;
  }
}

TEST(SpeechTextFile, WhatAFileGives) {
  struct Case {
    std::string bytes;
    std::optional<SpeechSettings> settings;
  };
  // Scrollers are read as whole numbers and multiplied by ten, so 50.5 becomes 50 and then 500,
  // and 51.5 becomes 52 and then 520. "fast" has no line before it and gives 0; "voice" repeats
  // the 40 itself, not 400. One line end after the text is taken off, and a text without one is
  // accepted. What counts is that a fifth line exists: an empty one is an empty text, none at all
  // refuses the file.
  const std::vector<Case> cases = {
      {"50\r\n63\r\n100\r\n2\r\nHello\r\n", SpeechSettings{500, 630, 1000, 2, "Hello"}},
      // halves go to the even ten; the text keeps its own line breaks, a last one too
      {"50.5\r\n51.5\r\n33.3\r\n1\r\nOne\r\nTwo\r\n\r\n", SpeechSettings{500, 520, 330, 1, "One\r\nTwo\r\n"}},
      // a line that is not a number repeats the one before
      {"fast\r\n40\r\nloud\r\nvoice\r\ncaf\xE9", SpeechSettings{0, 400, 400, 40, "caf\xC3\xA9"}},
      // lines ended by a line feed alone, an empty text
      {"10\n20\n30\n4\n\n", SpeechSettings{100, 200, 300, 4, ""}},
      // cut short: refused whole
      {"50\r\n63\r\n100\r\n2\r\n", std::nullopt},
      {"50\r\n63\r\n100", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = readSpeechTextFile(c.bytes);
    ASSERT_EQ(got.has_value(), c.settings.has_value()) << c.bytes;
    if (!got) continue;
    EXPECT_EQ(got->speed, c.settings->speed) << c.bytes;
    EXPECT_EQ(got->tune, c.settings->tune) << c.bytes;
    EXPECT_EQ(got->volume, c.settings->volume) << c.bytes;
    EXPECT_EQ(got->voice, c.settings->voice) << c.bytes;
    EXPECT_EQ(got->text, c.settings->text) << c.bytes;
  }
}

TEST_F(VoiceGenerator, ASavedTextIsLoadedBackAndAShortFileLeavesTheSceneAsItWas) {
  enter();
  text() = "First line\r\nsecond line";
  click("VG_TEXTFELD");
  click("VG_SPEED", "", "505");
  click("VG_TUNE", "", "630");
  click("VG_VOLUME", "", "1000");
  voices().selected = 2;
  click("VG_VOICELIST");
  voice->SaveSpeachToFile("C:\\speech.txt");
  // The name shown is the file name without folder and extension.
  EXPECT_EQ(app.state.DisplayTexts[4].NameText, "speech");

  click("VG_SPEED", "", "100");
  voices().selected = 0;
  click("VG_VOICELIST");
  // Speed, voice and text now all differ from the saved ones, so the checks after loading cannot
  // pass on leftover values.
  voice->UpdateText("changed");
  calls.clear();
  voice->LoadSpeachFromFile("C:\\speech.txt", true);
  EXPECT_EQ(voice->speed(), 500) << "505 comes back as the even ten";
  EXPECT_EQ(voice->tune(), 630);
  EXPECT_EQ(voice->volume(), 1000);
  EXPECT_EQ(voice->voiceSpeach, 2);
  EXPECT_EQ(text(), "First line\r\nsecond line");
  // Row 2 is voice 3, speed 500 is the middle of 80 to 270, and tune 630 gives 100 - 63 = 37. No
  // PLAY is needed for the control to get them.
  EXPECT_EQ(calls, (Log{"voice 3", "speed 175", "pitch 37", "vol1 200", "vol2 20"})) << "taken by the control at once";

  ASSERT_TRUE(plat::files::writeAll("C:\\short.txt", "50\r\n63\r\n100\r\n2\r\n"));
  // The short file has its four settings but no text line and is refused whole; the other does not
  // exist. Neither may change part of the scene.
  for (const char* path : {"C:\\short.txt", "C:\\missing.txt"}) {
    voice->LoadSpeachFromFile(path, true);
    EXPECT_EQ(voice->speed(), 500) << path;
    EXPECT_EQ(voice->voiceSpeach, 2) << path;
    EXPECT_EQ(text(), "First line\r\nsecond line") << path;
    EXPECT_EQ(app.state.DisplayTexts[4].NameText, "speech") << path << ": the name of the text still shown";
  }
}

TEST_F(VoiceGenerator, TheContextMenuStopsTheVoiceAndOpensTheTextDialogs) {
  enter();
  struct Case {
    const char* key;
    int32_t dialog;
  };
  // The first key is in lower case because menu keys are matched without regard to case. The
  // numbers are the dialog indexes set on the arranger in SetUp.
  for (const Case c : {Case{"k_load_text", 60}, Case{"K_SAVE_TEXT", 61}}) {
    click("VG_PLAY");
    calls.clear();
    skin.sent.clear();
    voice->OrganizeContextMenu(c.key);
    EXPECT_FALSE(voice->isSpeaking) << c.key;
    EXPECT_EQ(calls.front(), "stop") << c.key;
    const std::string d = std::to_string(c.dialog);
    // The folder has to be set before the dialog is shown, so the order of these messages is part
    // of the check.
    EXPECT_EQ(skin.sent, (Log{"UB_UniDialogBefehl " + d + " SETdefDIRECTORY C:\\Quelbo\\Mix\\", "UB_ShowDialog " + d,
                              "UB_UnLockSurface"}))
        << c.key;
    EXPECT_EQ(skin.calls("ShowButtonPushed ").back(), "ShowButtonPushed VG_STOP") << c.key;
    EXPECT_EQ(app.state.OpenFileDialog, c.dialog);
    EXPECT_EQ(app.state.FileDialogTitle, "<T_DLG>");
    EXPECT_TRUE(app.state.FileDialogPending);
  }
}

TEST_F(VoiceGenerator, TheTypedSampleNameMakesTheTargetPath) {
  enter();
  fake->writesFiles = false;  // so the proposal stays voice_001.wav
  struct Case {
    const char* typed;
    int32_t button;
    const char* target;  // "" when nothing is rendered
  };
  for (const Case c :
       {Case{"voice_001.WAV", 1, "C:\\Quelbo\\RECSAV\\voice_001.wav"}, Case{"take", 1, "C:\\Quelbo\\RECSAV\\take.wav"},
        Case{"Take.Wav", 1, "C:\\Quelbo\\RECSAV\\Take.Wav"}, Case{"ab", 1, "C:\\Quelbo\\RECSAV\\ab.wav"},
        Case{"x?y*z", 1, "C:\\Quelbo\\RECSAV\\x?y*z.wav"}, Case{"other\\name", 1, ""}, Case{"take", 2, ""},
        Case{"", 1, ""}}) {
    voice->OrganizeContextMenu("K_SAVE_SAMPLE");
    ASSERT_FALSE(dialog->shown.empty());
    ASSERT_TRUE(dialog->question().answer);
    calls.clear();
    // The copy also keeps the answer function alive while it runs, since a new question would
    // replace the one it is stored in.
    const Question asked = dialog->question();  // the answer may ask the next question
    asked.answer({c.button, c.typed});
    const bool rendered = has(calls, "speak Play Your Music Loud!");
    EXPECT_EQ(rendered, *c.target != 0) << c.typed;
    if (rendered) {
      EXPECT_TRUE(plat::text::equalsNoCase(voice->target(), c.target)) << c.typed << " " << voice->target();
      // The rendering must be ended here, or the next round would begin while this one is still
      // saving.
      finished();
    }
  }
  EXPECT_EQ(dialog->shown.front(), "Sample name|voice_001.wav|C:\\Quelbo\\RECSAV\\voice_001.wav");
  EXPECT_TRUE(has(dialog->shown, "again|M_NAME_HOLDS_FOLDERS|other\\name"));
}

// Its one key, Ctrl+S, asks for the name of the sample the text is spoken
// into, as its menu's "save sample" does; anything else is not its own.
TEST_F(VoiceGenerator, CtrlSAsksForTheSamplesName) {
  enter();
  struct Case {
    int16_t code, shift;
    bool down, taken;
  } cases[] = {
      {'S', 2, false, false}, {'S', 0, true, false}, {'S', 1, true, false},
      {'D', 2, true, false},  {'S', 2, true, true},  {'S', 2, true, true},
  };
  std::size_t asked = 0;
  // Only S with shift value 2 on the way down is taken. The dialog's list is never cleared, so it
  // must grow by one for a taken key and stay the same for a refused one; the repeated last case
  // shows that a second press asks again.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, char(c.code)) + " shift " + std::to_string(c.shift) + (c.down ? " down" : " up"));
    EXPECT_EQ(voice->TakeKey(c.code, c.shift, c.down), c.taken);
    if (c.taken) ++asked;
    EXPECT_EQ(dialog->shown.size(), asked);
  }
  EXPECT_TRUE(dialog->question().name) << "the name is asked";
}

TEST_F(VoiceGenerator, RenderingSpeaksTheWholeTextIntoTheTemporaryFileAndConvertsIt) {
  enter();
  text() = "All of it";
  skin.selection = "it";
  click("VG_TEXTFELD");
  click("VG_SPEED", "", "1000");
  voice->OrganizeContextMenu("K_SAVE_SAMPLE");
  calls.clear();
  skin.sent.clear();
  voice->DLT001_SampleName_Answer(1, "spoken");
  // The selection "it" is ignored and the whole text is spoken. The speed, pitch and first volume
  // go in twice, by the setters and again as tags in front of the text, so both must carry the
  // same mapped numbers: 270, 50 and 100. The target is set before the speaking, which fills the
  // file.
  EXPECT_EQ(calls, (Log{"stop", "voice 2", "speed 270", "pitch 50", "vol1 100", "vol2 15", "target file", "filemode -1",
                        "tag \\spd=270", "tag \\pit=50", "tag \\vol=100", "speak All of it"}));
  // Rendered outside the installation, which may be read-only.
  EXPECT_EQ(fake->target, plat::files::workingFile("vgTemp.wav"));
  EXPECT_TRUE(fake->target.starts_with(plat::files::tempFolder())) << fake->target;
  EXPECT_EQ(skin.sent, (Log{"UB_LockButton 50", "UB_LockButton 1", "UB_LockButton 2"}));
  EXPECT_TRUE(voice->isSaving);

  skin.sent.clear();
  finished();
  EXPECT_FALSE(voice->isSaving);
  EXPECT_EQ(skin.sent, (Log{"UB_UnlockButton 50", "UB_UnlockButton 1", "UB_UnlockButton 2"}));
  plat::media::Pcm16 sample;
  ASSERT_TRUE(plat::media::readWaveFile("C:\\Quelbo\\RECSAV\\spoken.wav", sample));
  EXPECT_EQ(sample.rate, 44100);
  // 2205 frames at 22050 Hz become 4410 at 44100 Hz; the margin of 20 leaves room for what the
  // conversion does at the ends.
  EXPECT_NEAR(double(sample.frames()), 4410.0, 20.0) << "a tenth of a second at the new rate";
  EXPECT_FALSE(plat::files::fileExists(fake->target));
}

TEST_F(VoiceGenerator, NothingToRenderLeavesTheButtonsUsable) {
  struct Case {
    const char* name;
    bool withControl;
    std::string text;
  };
  // Each case lacks just one thing, the text or the control, so each proves its own way out.
  for (const Case& c : {Case{"empty text", true, ""}, Case{"no control", false, "Words"}}) {
    enter();
    if (!c.withControl) {
      voice->openControl = [] { return std::unique_ptr<plat::xvoice::SpeechControl>(); };
      click("VG_PLAY");  // loads the control anew, which now fails
      click("VG_STOP");
    }
    voice->UpdateText(c.text);
    voice->OrganizeContextMenu("K_EDIT_SAMPLE");
    skin.sent.clear();
    voice->DLT001_SampleName_Answer(1, "voice_001.wav");
    // The buttons are locked before it turns out that there is nothing to speak. No end of
    // speaking will follow to unlock them, so the unlocking must come within the same call.
    EXPECT_EQ(skin.sent, (Log{"UB_LockButton 50", "UB_LockButton 1", "UB_LockButton 2", "UB_UnlockButton 50",
                              "UB_UnlockButton 1", "UB_UnlockButton 2"}))
        << c.name;
    EXPECT_FALSE(voice->isSaving) << c.name;
  }
}

TEST_F(VoiceGenerator, ASpeechThatWasNotWrittenLeavesNoSampleAndUnlocks) {
  kit::RecordingMessages messages;
  world.services().foundation.neighbours.setMessageDialog(&messages);
  enter();
  fake->writesFiles = false;
  voice->OrganizeContextMenu("K_SAVE_SAMPLE");
  voice->DLT001_SampleName_Answer(1, "silent");
  skin.sent.clear();
  // The end is reported as usual, but no temporary file is there to convert. The generator must
  // notice this, tell the person and still unlock the buttons.
  finished();
  EXPECT_FALSE(plat::files::fileExists("C:\\Quelbo\\RECSAV\\silent.wav"));
  EXPECT_EQ(voice->newSample(), 0);
  EXPECT_FALSE(voice->isSaving);
  EXPECT_EQ(skin.sent, (Log{"UB_UnlockButton 50", "UB_UnlockButton 1", "UB_UnlockButton 2"}));
  // Told, naming the file, as at every door.
  ASSERT_EQ(messages.shown.size(), 1u) << ::testing::PrintToString(messages.shown);
  EXPECT_NE(messages.shown[0].find("C:\\Quelbo\\RECSAV\\silent.wav"), std::string::npos) << messages.shown[0];
  world.services().foundation.neighbours.setMessageDialog(nullptr);
}

}  // namespace
