// The strips of the demo skin in the running program: the main scene's
// animated help button plays its phases on a click (and is cut round), the
// recording studio's record light flashes while a take is recorded, and the
// mixer's effect LEDs flicker while an effect is on.
#include <cstdlib>
#include <set>

#include "ProgramFixture.h"
#include "features/recording/qb_RecordingStudio.h"
#include "platform/media/WaveFile.h"
#include "platform/toollib/ToolLib.h"

using namespace programtest;

namespace {

class AnimatedElementsTest : public ProgramTest {
 protected:
  void clickOn(const std::string& element) {
    const plat::Point at = centreOf(element);
    script("click " + pointText(at) + "\nmove 2 2\nwait 20\n");
    ASSERT_TRUE(runFor(40)) << element;
  }
  // The screen pixel at (dx, dy) inside an element (screen pixels from its top left).
  plat::Pixel pixelIn(const std::string& element, int dx, int dy) {
    MCAppMaster2* m = main->appMaster();
    const int32_t index = m->GetElementIndex(element);
    ElementControl* e = m->element(index);
    if (e == nullptr) return 0;
    SceneWindow* scene = m->sceneWindow(m->GetSceneIndex(m->ElementRecords[std::size_t(index)]->scene));
    const plat::Point p =
        plat::gui::ws().clientToScreen(static_cast<plat::gui::Hwnd>(scene->hWnd()), {e->BLeft + dx, e->BTop + dy});
    return plat::gui::ws().screen().at(p.x, p.y) & 0xFFFFFFu;
  }
  std::string state(const std::string& element) {
    MCAppMaster2& m = *main->appMaster();
    return m.GetButtonState(m.GetElementIndex(element));
  }
  static constexpr plat::Pixel rgb(uint8_t r, uint8_t g, uint8_t b) { return plat::rgb(r, g, b) & 0xFFFFFFu; }
};

}  // namespace

TEST_F(AnimatedElementsTest, TheHelpButtonPlaysItsPhasesForwardAndBackAndIsRound) {
  started(false);
  const plat::Pixel face = rgb(0x4D, 0x56, 0x56), on = rgb(0xB9, 0x77, 0x0E), band = rgb(0x28, 0x37, 0x47);
  EXPECT_EQ(pixelIn("MA_HELP", 8, 20), face);
  EXPECT_EQ(pixelIn("MA_HELP", 1, 1), band) << "the corner is cut away: the header shows through";
  clickOn("MA_HELP");
  MCAppMaster2* skin = main->appMaster();
  SceneWindow* options = skin->sceneWindow(skin->GetSceneIndex("OPTIONBOX"));
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(state("MA_HELP"), "passive") << "the command goes at once, the state changes at the run's end";
  std::set<plat::Pixel> seen;
  for (int step = 0; step < 12; ++step) {
    ASSERT_TRUE(runFor(50));
    seen.insert(pixelIn("MA_HELP", 8, 20));
  }
  EXPECT_GE(seen.size(), 8u) << "the picture changed phase after phase";
  EXPECT_EQ(pixelIn("MA_HELP", 8, 20), on);
  EXPECT_EQ(state("MA_HELP"), "active");
  EXPECT_TRUE(options->Visible()) << "the help button's command opened the options";

  clickOn("MA_HELP");
  ASSERT_TRUE(runFor(300));
  const plat::Pixel halfway = pixelIn("MA_HELP", 8, 20);
  EXPECT_NE(halfway, on);
  EXPECT_NE(halfway, face);
  ASSERT_TRUE(runFor(300));
  EXPECT_EQ(pixelIn("MA_HELP", 8, 20), face) << "played back to the passive phase";
  EXPECT_EQ(state("MA_HELP"), "passive");
  EXPECT_FALSE(options->Visible()) << "the second click closed the options";

  // The strip follows whether the options are open, whichever way they close
  // and however fast it is clicked.
  const std::string doubleClick =
      "click " + pointText(centreOf("MA_HELP")) + "\nwait 30\nclick " + pointText(centreOf("MA_HELP")) + "\n";
  const struct {
    const char* how;
    bool openBefore;
    std::string input;
    bool open;
  } cases[] = {
      {"closed by OK", true, "click " + pointText(centreOf("OB_OK")) + "\n", false},
      {"closed by X", true, "click " + pointText(centreOf("OB_CLOSE")) + "\n", false},
      {"a double click on the dark strip", false, doubleClick, true},
      {"a double click on the lit strip", true, doubleClick, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    if (options->Visible() != c.openBefore) clickOn("MA_HELP");
    ASSERT_TRUE(runFor(800));
    ASSERT_EQ(options->Visible(), c.openBefore);
    script(c.input + "move 2 2\nwait 100\n");
    ASSERT_TRUE(runFor(1000));
    EXPECT_EQ(options->Visible(), c.open);
    EXPECT_EQ(state("MA_HELP"), c.open ? "active" : "passive");
    EXPECT_EQ(pixelIn("MA_HELP", 8, 20), c.open ? on : face);
  }
}

TEST_F(AnimatedElementsTest, TheRecordLightFlashesWhileATakeIsRecorded) {
  plat::toollib::reset();
  plat::media::Pcm16 input;
  input.rate = 44100;
  input.channels = 2;
  input.samples.assign(2 * 44100 * 3, 1000);
  ASSERT_TRUE(plat::media::writeWaveFile("C:\\input.wav", input));
  setenv("QUELBO_RECORD_INPUT", (root.path() / "c" / "input.wav").c_str(), 1);
  started(false);
  clickOn("MA_RECORDINGSTUDIO");
  const plat::Pixel dark = rgb(0x4A, 0x14, 0x10), lit = rgb(0xFF, 0x3B, 0x30);
  EXPECT_EQ(pixelIn("RS_FLASH", 12, 12), dark);
  clickOn("RS_RECORD");
  auto* studio = main->features().find<qb_RecordingStudio>();
  ASSERT_TRUE(studio->rec);
  int litPasses = 0, darkPasses = 0, changes = 0;
  plat::Pixel last = dark;
  for (int step = 0; step < 20; ++step) {
    ASSERT_TRUE(runFor(50));
    const plat::Pixel p = pixelIn("RS_FLASH", 12, 12);
    litPasses += p == lit;
    darkPasses += p == dark;
    changes += p != last;
    last = p;
  }
  EXPECT_EQ(litPasses + darkPasses, 20);
  EXPECT_GE(changes, 4) << "on and off every 125 ms";
  clickOn("RS_STOP");
  EXPECT_FALSE(studio->rec);
  EXPECT_EQ(pixelIn("RS_FLASH", 12, 12), dark) << "dark again when the take ends";
  unsetenv("QUELBO_RECORD_INPUT");
  plat::toollib::reset();
}

// Also after a mix that stores no mixer settings is loaded: the effect that
// stays on keeps its LEDs flickering.
TEST_F(AnimatedElementsTest, TheMixerLedsFlickerWhileAnEffectIsOn) {
  copyDemoSong();
  started(false);
  // The start song's mixer settings are taken in the first passes.
  ASSERT_TRUE(runFor(300));
  clickOn("MA_MIXER");
  const plat::Pixel dark = rgb(0x1B, 0x26, 0x31);
  ASSERT_EQ(pixelIn("MX_EFF_LED_ACTIVE01", 50, 4), dark);
  clickOn("MX_ECHO_ON");
  const auto flickers = [&] {
    std::set<plat::Pixel> seen;
    for (int step = 0; step < 10; ++step) {
      ASSERT_TRUE(runFor(130));
      seen.insert(pixelIn("MX_EFF_LED_ACTIVE01", 50, 4));
      EXPECT_EQ(pixelIn("MX_EFF_LED_ACTIVE02", 50, 4), dark) << "the booster group is off";
    }
    EXPECT_EQ(seen.count(dark), 0u);
    EXPECT_GE(seen.size(), 3u) << "a new phase every 125 ms";
  };
  flickers();

  clickOn("MA_MAIN");
  menuEntry(1);
  // The mixer's effects were changed: the song's changes are asked about first.
  script("key down RETURN\nkey up RETURN\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  ASSERT_NE(dialog("MA_UNIDLG_LOADMIX", "Load mix"), 0u) << "the load dialog did not open";
  typeName("start.mix");
  ASSERT_TRUE(runFor(300));
  clickOn("MA_MIXER");
  ASSERT_EQ(state("MX_ECHO_ON"), "active") << "the mix stores no mixer settings";
  {
    SCOPED_TRACE("after the load");
    flickers();
  }

  clickOn("MX_ECHO_ON");
  ASSERT_TRUE(runFor(300));
  EXPECT_EQ(pixelIn("MX_EFF_LED_ACTIVE01", 50, 4), dark);
}
