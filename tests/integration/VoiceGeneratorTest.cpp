// The voice generator on screen: the scene opens from the main scene's Voice
// button with the voices listed, a typed text is spoken aloud and rendered
// into a new pool sample whose wave holds speech, a speech text file comes
// back through the file dialog, and a rendering that cannot be written
// leaves no sample and the scene usable.
#include <cmath>
#include <filesystem>

#include "ProgramFixture.h"
#include "platform/files/WorkingFiles.h"
#include "features/generators/qB_VoiceGenerator.h"
#include "features/message/qb_Message.h"
#include "skin/elements/MCButton.h"
#include "features/samplepool/qb_SamplePool.h"
#include "foundation/ProgressWindow.h"
#include "platform/media/WaveFile.h"
#include "platform/xvoice/SpeechControl.h"

using namespace programtest;

namespace {

class VoiceGeneratorTest : public ProgramTest {
 protected:
  void input(const std::string& lines) {
    script(lines + "wait 100\n");
    ASSERT_TRUE(runFor(300));
  }
  void clickOn(const std::string& element) { input("click " + pointText(centreOf(element)) + "\n"); }
  qB_VoiceGenerator& voice() { return *main->features().find<qB_VoiceGenerator>(); }
  allSamples& samples() { return main->features().find<qb_SamplePool>()->samples; }
  // Runs the program until the rendering is done (at most ten seconds).
  void waitForRendering() {
    for (int i = 0; i < 100 && voice().isSaving; ++i) ASSERT_TRUE(runFor(100));
    EXPECT_FALSE(voice().isSaving);
  }
  void openScene() {
    started(false);
    clickOn("MA_VOICEGENERATOR");
    ASSERT_EQ(main->organizer().actualScene(), "VOICEGENERATOR");
  }
  // Typed a line at a time, as fast as a person types: a whole long text
  // in one pass of the loop is no person's typing.
  void typeText(const std::string& text) {
    clickOn("VG_TEXTFELD");
    std::string keys = "key down CONTROL\nkey down A\nkey up A\nkey up CONTROL\n";
    for (std::size_t at = 0, end = 0; at < text.size(); at = end) {
      // A line ends between letters, not inside one's bytes.
      end = std::min(text.size(), at + kLine);
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
      keys += "type " + text.substr(at, end - at) + "\nwait 20\n";
    }
    input(keys);
  }
  static constexpr std::size_t kLine = 90;
  // Three hundred words and more: minutes of speech, seconds to make.
  void openWithLongText() {
    openScene();
    std::string text;
    for (int i = 0; i < 40; ++i) text += "The quick brown fox jumps over the lazy dog. ";
    typeText(text);
  }
  void ctrlS() { input("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n"); }
  void enter() { input("key down RETURN\nkey up RETURN\n"); }
  // The scene's menu from a right click on the voice list, and its entry `row` (1 to 4) clicked.
  void menuEntry(int row) {
    input("move " + pointText(centreOf("VG_VOICELIST")) + "\ndown right\nup right\n");
    auto& menus = main->appMaster()->InterfaceObject.activeContextFormColl;
    ASSERT_EQ(menus.size(), 1u) << "the menu did not open";
    const plat::Rect r = plat::gui::ws().windowRect(static_cast<plat::gui::Hwnd>(menus[0]));
    const int height = (r.height() - 8) / 4;
    input("click " + pointText({r.left + 10, r.top + (row - 1) * height + height / 2}) + "\nwait 200\n");
  }
};

double rms(const plat::media::Pcm16& p) {
  double sum = 0.0;
  for (int16_t s : p.samples) sum += double(s) * s;
  return p.samples.empty() ? 0.0 : std::sqrt(sum / double(p.samples.size()));
}

TEST_F(VoiceGeneratorTest, TypedTextBecomesAPoolSampleThatHoldsSpeech) {
  openScene();
  MCAppMaster2& m = *main->appMaster();
  EXPECT_GT(m.List_GetListCount(voice().VOICELIST_I), 2) << "the voices are listed";
  EXPECT_EQ(voice().voiceSpeach, 1);

  typeText("The quick brown fox jumps over the lazy dog");
  EXPECT_EQ(voice().text(), "The quick brown fox jumps over the lazy dog");
  clickOn("VG_PLAY");
  EXPECT_TRUE(voice().isSpeaking);
  ASSERT_TRUE(runFor(8000));
  EXPECT_FALSE(voice().isSpeaking) << "the end of speaking sets PLAY back";
  EXPECT_EQ(m.GetButtonState(voice().PLAY_I), "passive");

  menuEntry(3);  // "Save sample"
  enter();
  waitForRendering();
  const std::string path = "C:\\Quelbo\\RECSAV\\voice_001.wav";
  plat::media::Pcm16 sample;
  ASSERT_TRUE(plat::media::readWaveFile(path, sample));
  EXPECT_EQ(sample.rate, 44100);
  const double seconds = double(sample.frames()) / sample.rate;
  EXPECT_GT(seconds, 1.5) << "nine words take some seconds";
  EXPECT_LT(seconds, 10.0);
  EXPECT_GT(rms(sample), 500.0) << "speech, not silence";
  const int32_t item = samples().catalogue.find("voice_001.wav");
  ASSERT_GT(item, 0);
  EXPECT_EQ(samples().catalogue.record(item)->group, 12);
  EXPECT_FALSE(plat::files::fileExists(plat::files::workingFile("vgTemp.wav")));
  EXPECT_EQ(main->organizer().actualScene(), "VOICEGENERATOR");
}

// A long text is saved under the progress window, its bar moving with the
// speech: Cancel gives the sample up with nothing written and nothing said,
// and the scene goes on; saved again, it becomes the sample.
TEST_F(VoiceGeneratorTest, ALongTextIsSavedUnderTheProgressWindowAndCancelGivesItUp) {
  openWithLongText();
  const plat::Point cancel = progressCancelButton();
  const VerlaufForm& window = main->services().windows.progressWindow();
  const std::string path = "C:\\Quelbo\\RECSAV\\voice_001.wav";
  auto* message = main->features().find<qb_Message>();

  menuEntry(3);  // "Save sample"
  script("key down RETURN\nkey up RETURN\nwait 700\nclick " + pointText(cancel) + "\nwait 300\n");
  ASSERT_TRUE(runFor(1500));
  waitForRendering();
  EXPECT_TRUE(window.CancelClick) << "the progress window was not there to cancel";
  EXPECT_GT(window.awert, 0.0) << "the bar did not move";
  EXPECT_FALSE(window.loaded());
  EXPECT_FALSE(plat::files::fileExists(path)) << "a sample given up was written";
  EXPECT_EQ(samples().catalogue.find("voice_001.wav"), 0);
  EXPECT_FALSE(plat::files::fileExists(plat::files::workingFile("vgTemp.wav")));
  EXPECT_FALSE(message != nullptr && message->messageInUse) << "a save given up is no failure to tell of";

  menuEntry(3);
  enter();
  for (int i = 0; i < 100 && voice().isSaving; ++i) ASSERT_TRUE(runFor(1000));
  EXPECT_FALSE(voice().isSaving);
  EXPECT_FALSE(window.CancelClick);
  EXPECT_FALSE(window.loaded()) << "the window went with the end of the save";
  plat::media::Pcm16 sample;
  ASSERT_TRUE(plat::media::readWaveFile(path, sample));
  EXPECT_GT(double(sample.frames()) / sample.rate, 60.0) << "three hundred words and more take minutes";
  EXPECT_GT(samples().catalogue.find("voice_001.wav"), 0);
}

// A text that would speak longer than a sample may last is given up as soon
// as its speech shows it will, not after the hour, and told with the
// reason: no file is left and no sample listed. A text that fits is saved.
TEST_F(VoiceGeneratorTest, ATextLongerThanASampleMayLastIsRefusedBeforeItIsSpokenWhole) {
  openScene();
  const VerlaufForm& window = main->services().windows.progressWindow();
  double given = 0.0;
  std::string text;
  while (text.size() < 90000) text += "The quick brown fox jumps over the lazy dog. ";
  voice().UpdateText(text);
  menuEntry(3);  // "Save sample"
  enter();
  for (int i = 0; i < 100 && voice().isSaving; ++i) {
    given = std::max(given, window.awert);
    ASSERT_TRUE(runFor(1000));
  }
  ASSERT_FALSE(voice().isSaving);
  EXPECT_LT(given, 0.5) << "spoken whole before it was refused";
  auto* message = main->features().find<qb_Message>();
  ASSERT_TRUE(message != nullptr && message->messageInUse) << "refused without a word";
  MCAppMaster2& m = *main->appMaster();
  auto* label = dynamic_cast<MCButton*>(m.element(m.GetElementIndex("DB_LABEL2")));
  ASSERT_TRUE(label != nullptr && label->picture(ElementState::Passive)->Text() != nullptr);
  const std::string told = label->picture(ElementState::Passive)->Text()->TText();
  EXPECT_NE(told.find("longer than a sample may last"), std::string::npos) << told;
  EXPECT_FALSE(plat::files::fileExists("C:\\Quelbo\\RECSAV\\voice_001.wav"));
  EXPECT_FALSE(plat::files::fileExists(plat::files::workingFile("vgTemp.wav")));
  EXPECT_EQ(samples().catalogue.find("voice_001.wav"), 0);
  enter();
}

// A long text's speech takes seconds to make before it sounds: Speak shows
// it under the progress window, whose Cancel gives the speaking up, and the
// screen is not held meanwhile; spoken again, it sounds.
TEST_F(VoiceGeneratorTest, ALongTextIsSpokenAfterTheProgressWindowAndCancelGivesItUp) {
  openWithLongText();
  const plat::Point cancel = progressCancelButton();
  const VerlaufForm& window = main->services().windows.progressWindow();
  const std::string play = pointText(centreOf("VG_PLAY"));

  script("click " + play + "\nwait 700\nclick " + pointText(cancel) + "\nwait 300\n");
  ASSERT_TRUE(runFor(1500));
  EXPECT_TRUE(window.CancelClick) << "the progress window was not there to cancel";
  EXPECT_FALSE(window.loaded());
  EXPECT_FALSE(voice().isSpeaking) << "a speech given up still sounds";
  EXPECT_EQ(main->appMaster()->GetButtonState(voice().PLAY_I), "passive");

  script("click " + play + "\nwait 300\n");
  ASSERT_TRUE(runFor(1500));
  ASSERT_TRUE(runFor(1000));  // a speech given up would have ended by now
  EXPECT_FALSE(window.loaded()) << "the window went when the speech was made";
  EXPECT_TRUE(voice().isSpeaking);
  EXPECT_EQ(main->appMaster()->GetButtonState(voice().PLAY_I), "active");
  clickOn("VG_STOP");
  EXPECT_FALSE(voice().isSpeaking);
}

// Speak is lit exactly while the text sounds: dark while a long text's
// speech is made under the progress window, Space pressed meanwhile
// included, dark after that making is given up (Cancel, the run's end), lit
// once the speech sounds, dark after Stop. Twice in a row on each installation.
class VoiceLight : public VoiceGeneratorTest, public ::testing::WithParamInterface<Installation> {};
INSTANTIATE_TEST_SUITE_P(Installations, VoiceLight, ::testing::ValuesIn(kBothInstallations), installationName);

TEST_P(VoiceLight, SpeakIsLitOnlyWhileTheTextSounds) {
  startedOn(GetParam(), false);
  clickOn("MA_VOICEGENERATOR");
  ASSERT_EQ(main->organizer().actualScene(), "VOICEGENERATOR");
  std::string text;
  for (int i = 0; i < 40; ++i) text += "The quick brown fox jumps over the lazy dog. ";
  typeText(text);
  const plat::Point cancel = progressCancelButton();
  const VerlaufForm& window = main->services().windows.progressWindow();
  const std::string play = pointText(centreOf("VG_PLAY"));
  const std::string space = "key down SPACE\nkey up SPACE\nwait 200\n";
  const auto lit = [&] { return main->appMaster()->GetButtonState(voice().PLAY_I) == "active"; };
  int litWhileMade = 0;
  eachStep = [&](const StepCheck&) { litWhileMade += window.loaded() && lit() ? 1 : 0; };
  repeated(2, [&](int) {
    litWhileMade = 0;
    script("click " + play + "\nwait 500\n" + space + "click " + pointText(cancel) + "\nwait 300\n" + space);
    ASSERT_TRUE(runFor(2000));
    EXPECT_FALSE(window.loaded());
    EXPECT_EQ(litWhileMade, 0) << "steps with Speak lit while the speech was made";
    EXPECT_FALSE(lit()) << "lit after the making was given up";
    EXPECT_FALSE(voice().isSpeaking);

    script("click " + play + "\nwait 500\n" + space);
    ASSERT_TRUE(runFor(1500));
    ASSERT_TRUE(runFor(1000));
    EXPECT_FALSE(window.loaded()) << "the window went when the speech was made";
    EXPECT_EQ(litWhileMade, 0) << "steps with Speak lit while the speech was made";
    EXPECT_TRUE(voice().isSpeaking && voice().control() && voice().control()->sounding()) << "the text does not sound";
    EXPECT_TRUE(lit()) << "the text sounds and Speak is dark";
    clickOn("VG_STOP");
    EXPECT_FALSE(lit());
  });
  // The run ended (the window's close button) while the speech is made: the
  // speaking is given up, and Speak is not lit over that silence as the run ends.
  int lightBroken = 0;
  eachStep = [&](const StepCheck& check) {
    for (const BrokenPromise& b : check.broken) lightBroken += b.promise == promise::kPlayLight ? 1 : 0;
  };
  script("click " + play + "\nwait 500\n" + space + "quit\n");
  EXPECT_FALSE(runFor(5000)) << "the run did not end";
  EXPECT_EQ(lightBroken, 0) << "Speak lit over silence as the run ended";
  eachStep = nullptr;
}

// The scene stays as it was under the name dialog: what the dialog does not
// cover keeps its pictures, the voice list's rows among them.
TEST_F(VoiceGeneratorTest, TheSceneKeepsItsPicturesUnderTheNameDialog) {
  openScene();
  input("wait 500\n");
  auto& ws = plat::gui::ws();
  const plat::Surface before = ws.screen();
  ctrlS();
  const auto dialog =
      static_cast<plat::gui::Hwnd>(main->appMaster()->GetSceneWindowHwnd(main->organizer().GetSceneIndex("DIALOGBOX")));
  ASSERT_TRUE(ws.isShown(dialog)) << "the name dialog is open";
  const plat::Rect covered = ws.windowRect(dialog);
  const plat::Rect scene = ws.windowRect(static_cast<plat::gui::Hwnd>(
      main->appMaster()->GetSceneWindowHwnd(main->organizer().GetSceneIndex("VOICEGENERATOR"))));
  int changed = 0;
  plat::Point first{-1, -1};
  for (int y = scene.top; y < scene.bottom; ++y)
    for (int x = scene.left; x < scene.right; ++x)
      if (!covered.contains({x, y}) && ws.screen().at(x, y) != before.at(x, y)) {
        if (changed++ == 0) first = {x, y};
      }
  EXPECT_EQ(changed, 0) << "first changed pixel at " << first.x << "," << first.y;
  input("key down ESCAPE\nkey up ESCAPE\n");
}

TEST_F(VoiceGeneratorTest, EditSampleOpensTheRenderedSpeechInTheEffectsStudio) {
  openScene();
  menuEntry(4);  // "Edit sample"
  enter();
  waitForRendering();
  EXPECT_GT(samples().catalogue.find("voice_001.wav"), 0);
  EXPECT_EQ(main->organizer().actualScene(), "FXBOX");
}

TEST_F(VoiceGeneratorTest, ARenderingThatCannotBeWrittenLeavesNoSampleAndTheSceneUsable) {
  openScene();
  // A full disk: the sample cannot be written.
  plat::files::setWriteBudget(0);
  ctrlS();
  enter();
  waitForRendering();
  plat::files::setWriteBudget(-1);
  EXPECT_EQ(samples().catalogue.find("voice_001.wav"), 0);
  // Told, naming the file; the notice closed as a person would.
  EXPECT_EQ(textShown("DB_LABEL2"),
            main->appMaster()->GetKonstante("M_WRITE_FAILED") + "\r\nC:\\Quelbo\\RECSAV\\voice_001.wav");
  enter();
  clickOn("VG_PLAY");
  EXPECT_TRUE(voice().isSpeaking) << "PLAY is not left locked";
  clickOn("VG_STOP");
  EXPECT_FALSE(voice().isSpeaking);
}

TEST_F(VoiceGeneratorTest, ASpeechTextFileIsSavedAndLoadedThroughTheFileDialog) {
  openScene();
  typeText("Saved words");
  menuEntry(2);  // "Save text..."
  input("type words.txt\nkey down RETURN\nkey up RETURN\nwait 300\n");
  std::string bytes;
  ASSERT_TRUE(plat::files::readAll("C:\\Quelbo\\Mix\\words.txt", bytes));
  EXPECT_EQ(bytes, "50\r\n50\r\n50\r\n1\r\nSaved words\r\n");

  typeText("Other words");
  menuEntry(1);  // "Load text..."
  input("type words.txt\nkey down RETURN\nkey up RETURN\nwait 300\n");
  EXPECT_EQ(voice().text(), "Saved words");
  EXPECT_EQ(main->state().DisplayTexts[4].NameText, "words");
}

// A typed text comes back whole at the next start, and at the one after,
// also where its tail and the settings' marker after it would form another.
// The script types the first one in pieces, a single space among them.
TEST_F(VoiceGeneratorTest, TheTypedTextComesBackWholeAtEveryStart) {
  const std::vector<std::string> texts[] = {
      {"Hello", " ", "50%°_"},
      {"Καλημέρα σας, 20 °C και 50%°_%°_ υγρασία στο στούντιο ηχογράφησης σήμερα το πρωί, πριν από την πρόβα #°_#"},
  };
  for (const std::vector<std::string>& pieces : texts) {
    std::string text;
    for (const std::string& piece : pieces) text += piece;
    SCOPED_TRACE(text);
    openScene();
    typeText(pieces[0]);
    for (std::size_t i = 1; i < pieces.size(); ++i) input("type " + pieces[i] + "\n");
    ASSERT_EQ(voice().text(), text);
    for (const char* start : {"next start", "the one after"}) {
      main->PrepareExit();
      main.reset();
      openScene();
      EXPECT_EQ(voice().text(), text) << start;
    }
    main->PrepareExit();
    main.reset();
  }
}

}  // namespace
