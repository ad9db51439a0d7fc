// The noise generator on screen: the scene with its start set, the pattern
// heard through the engine's output, one note a step in the matrix as the
// synthesizer plays it, and a recording of the pattern saved as a new pool
// sample that holds the sound.
#include <cmath>
#include <cstdlib>
#include <fstream>

#include <sndfile.h>

#include "ProgramFixture.h"
#include "features/arranger/qb_Arranger.h"
#include "features/generators/NoisePresetFile.h"
#include "features/generators/qb_NoiseGenerator.h"
#include "features/samplepool/qb_SamplePool.h"
#include "skin/elements/MCTimeAndTune.h"
#include "skin/elements/matrices/MCDrumMatrix.h"
#include "platform/analogsynth/AnalogSynth.h"
#include "platform/analogsynth/StepSynth.h"
#include "platform/audioengine/song/Sound.h"
#include "support/TempDir.h"

using namespace programtest;

namespace {

double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

class NoiseGeneratorTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    plat::analogsynth::reset();
    // The factory sets the build puts beside the program.
    const std::filesystem::path sets = testsupport::binaryDir() / "demo-root" / "c" / "Quelbo" / "NOISESAV";
    ASSERT_TRUE(std::filesystem::exists(sets / "startset.qbm")) << "the build writes the factory sets";
    std::filesystem::create_directories(root.path() / "c" / "Quelbo" / "NOISESAV");
    std::filesystem::copy(sets, root.path() / "c" / "Quelbo" / "NOISESAV",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    ProgramTest::TearDown();
    plat::analogsynth::reset();
  }
  qb_NoiseGenerator& noise() { return *main->features().find<qb_NoiseGenerator>(); }
  allSamples& samples() { return main->features().find<qb_SamplePool>()->samples; }
  void openScene() {
    clickOn("MA_CHORDGENERATOR");
    ASSERT_EQ(main->organizer().actualScene(), "NOISEGENERATOR");
  }
};

TEST_F(NoiseGeneratorTest, TheSceneOpensWithItsStartSetAndPlaysThePatternThroughTheOutput) {
  testsupport::TempDir out;
  const AudioOutSetting audio(out.path() / "out.wav");
  started(false);
  openScene();
  EXPECT_TRUE(noise().fnLoaded);
  EXPECT_EQ(noise().stepPitch[1], 13) << "the factory start set";
  EXPECT_EQ(main->state().DisplayTexts[7].TimeText, "startset.qbm");

  // Mix, Ring, Sync and Noise: the mode clicked is the only one lit.
  MCAppMaster2& skin = *main->appMaster();
  const char* modes[] = {"NG_MOD1", "NG_MOD2", "NG_MOD3", "NG_MOD4"};
  for (const char* clicked : {"NG_MOD2", "NG_MOD4", "NG_MOD3", "NG_MOD1"}) {
    clickOn(clicked);
    for (const char* mode : modes)
      EXPECT_EQ(skin.GetButtonState(skin.GetElementIndex(mode)), mode == std::string(clicked) ? "active" : "passive")
          << mode << " after a click on " << clicked;
  }

  clickOn("NG_PLAY");
  EXPECT_TRUE(noise().matrixPlay);
  ASSERT_TRUE(runFor(1000));
  clickOn("NG_STOP");
  ASSERT_TRUE(runFor(200));
  EXPECT_FALSE(noise().matrixPlay);
  main.reset();  // the engine's output file is complete once the program has gone
  SF_INFO info{};
  std::vector<float> heard;
  if (SNDFILE* f = sf_open((out.path() / "out.wav").c_str(), SFM_READ, &info)) {
    heard.resize(std::size_t(info.frames * info.channels));
    sf_readf_float(f, heard.data(), info.frames);
    sf_close(f);
  }
  EXPECT_GT(rms(heard), 0.01) << "the pattern was heard";
}

// The synthesizer plays one note a step, and so does the matrix: a click on
// another row of a step moves its note there, a click on the note clears the step.
TEST_F(NoiseGeneratorTest, AStepShowsTheOneNoteItPlays) {
  started(false);
  openScene();
  MCAppMaster2& skin = *main->appMaster();
  auto* matrix = dynamic_cast<MCDrumMatrix*>(skin.element(noise().MATRIX_I));
  ASSERT_NE(matrix, nullptr);
  // The rows of step 1 that show a note.
  const auto shown = [&] {
    std::vector<int32_t> rows;
    for (int32_t row = 1; row <= matrix->rows(); ++row)
      if (matrix->GetMatrixElement(1, row) != 0) rows.push_back(row);
    return rows;
  };
  const auto played = [] { return plat::analogsynth::currentParams().pitch[0]; };
  const plat::Point upper{122, 226}, lower{122, 298};
  // Step 1 holds the start set's note. Two other rows of it clicked one after
  // the other, then the note clicked again.
  const struct {
    plat::Point click;
    bool empty;
  } steps[] = {{upper, false}, {lower, false}, {lower, true}};
  std::vector<int32_t> rowOf;
  for (const auto& step : steps) {
    script("click " + pointText(step.click) + "\nwait 100\n");
    ASSERT_TRUE(runFor(300));
    const std::vector<int32_t> rows = shown();
    if (step.empty) {
      EXPECT_TRUE(rows.empty()) << rows.size() << " notes show on a cleared step";
      EXPECT_EQ(played(), 0) << "the cleared step is silent";
      continue;
    }
    ASSERT_EQ(rows.size(), 1u) << "one note a step";
    rowOf.push_back(rows[0]);
    EXPECT_EQ(played(), 26 - rows[0]) << "the note shown is the note played";
    EXPECT_EQ(noise().stepPitch[1], 26 - rows[0]);
  }
  ASSERT_EQ(rowOf.size(), 2u);
  EXPECT_GT(rowOf[1], rowOf[0]) << "the note moved down to the row clicked";
}

// A knob pressed and turned by the hand: the value goes by the pointer's
// angle around the knob's centre, from its lowest straight below clockwise
// round, and the knob's line points where the hand is.
TEST_F(NoiseGeneratorTest, EveryKnobPointsToTheHandThatTurnsIt) {
  startedOn(Installation::Used, false);
  openScene();
  MCAppMaster2& skin = *main->appMaster();
  const plat::Pixel line = plat::rgb(0xF4, 0xD0, 0x3F);
  // The pixels of the knob's line in a small square 15 pixels out from the
  // centre towards (dx, dy).
  const auto lineTowards = [&](plat::Point centre, int dx, int dy) {
    const plat::Surface& screen = plat::gui::ws().screen();
    const int x0 = centre.x + dx * 15 / 60, y0 = centre.y + dy * 15 / 60;
    int count = 0;
    for (int y = y0 - 4; y <= y0 + 4; ++y)
      for (int x = x0 - 4; x <= x0 + 4; ++x) count += screen.at(x, y) == line;
    return count;
  };
  // Where the hand goes, a little past each axis so that no angle lies on the
  // turn's very start, and the value that angle gives.
  const struct {
    const char* side;
    int dx, dy;
    int32_t low, high;  // per mille
  } hands[] = {
      {"below", -4, 60, 0, 20}, {"left", -60, -4, 250, 270}, {"above", 4, -60, 500, 520}, {"right", 60, 4, 750, 770}};
  for (const char* knob :
       {"NG_WAVE1_PITCH", "NG_WAVE2_PITCH", "NG_PHASE", "NG_BALANCE", "NG_TRIGGER", "NG_CUT_OFF", "NG_D_TUNE"}) {
    const int32_t index = skin.GetElementIndex(knob);
    const plat::Point c = centreOf(knob);
    repeated(2, [&](int) {
      for (const auto& hand : hands) {
        SCOPED_TRACE(std::string(knob) + ", hand " + hand.side);
        script("move " + pointText({c.x + hand.dx / 6, c.y + hand.dy / 6}) + "\ndown left\nwait 50\nmove " +
               pointText({c.x + hand.dx, c.y + hand.dy}) + "\nwait 50\nup left\nwait 50\n");
        ASSERT_TRUE(runFor(250));
        const int32_t value = skin.GetScrollerPromille(index);
        EXPECT_GE(value, hand.low);
        EXPECT_LE(value, hand.high);
        EXPECT_GT(lineTowards(c, hand.dx, hand.dy), 0) << "the line points to the hand";
        EXPECT_EQ(lineTowards(c, -hand.dx, -hand.dy), 0) << "the line points away from the hand";
      }
    });
  }
}

// One click on the Mod / Pitch pad, at its edges and corners, after a set
// put the pad inside: the marker and the synthesizer agree. The set's
// values once reached the synthesizer behind the pad's back, and a click back
// to the value the pad had sent last was not sent again.
TEST_F(NoiseGeneratorTest, ThePadsMarkerIsWhatTheSynthesizerHoldsAtEveryEdge) {
  started(false);
  openScene();
  noiseset::NoisePreset inside;
  inside.padTime = 250;
  inside.padTune = 750;
  {
    std::ofstream set(root.path() / "c" / "Quelbo" / "NOISESAV" / "inside.qbm", std::ios::binary);
    set << noiseset::encode(inside, false);
  }
  MCAppMaster2& skin = *main->appMaster();
  auto* pad = dynamic_cast<MCTimeAndTune*>(skin.element(skin.GetElementIndex("NG_INTENSITY_AND_PITCH")));
  ASSERT_NE(pad, nullptr);
  const auto sent = [](double value) { return plat::text::toInt32(value / 1000.0 * 65535.0 / 2.0); };
  const struct {
    const char* where;
    double across, down;
  } clicks[] = {{"left edge", 0.0, 0.5},     {"right edge", 0.999, 0.5},    {"top edge", 0.5, 0.0},
                {"bottom edge", 0.5, 0.999}, {"top left", 0.0, 0.0},        {"top right", 0.999, 0.0},
                {"bottom left", 0.0, 0.999}, {"bottom right", 0.999, 0.999}};
  for (const auto& click : clicks)
    repeated(2, [&](int) {
      SCOPED_TRACE(click.where);
      noise().LoadNoisyPresets("C:\\Quelbo\\NOISESAV\\inside.qbm");
      ASSERT_TRUE(runFor(100));
      ASSERT_EQ(plat::analogsynth::currentParams().intensity, sent(inside.padTime)) << "the set is heard";
      script("click " + pointText(pointIn("NG_INTENSITY_AND_PITCH", click.across, click.down)) + "\nwait 100\n");
      ASSERT_TRUE(runFor(200));
      double x = 0, y = 0;
      pad->GetTTValues(x, y, 1);
      EXPECT_TRUE(x != inside.padTime || y != inside.padTune) << "the marker moved";
      EXPECT_EQ(plat::analogsynth::currentParams().intensity, sent(x)) << "across " << x;
      EXPECT_EQ(plat::analogsynth::currentParams().pitchMod, sent(y)) << "up " << y;
    });
}

// What the scene holds and the synthesizer plays, step by step and knob by
// knob, as text: two that differ show where.
std::string heldAndPlayed(UniMatrix& program, qb_NoiseGenerator& noise) {
  MCAppMaster2& skin = *program.appMaster();
  auto* matrix = dynamic_cast<MCDrumMatrix*>(skin.element(noise.MATRIX_I));
  const plat::analogsynth::SynthParams& p = plat::analogsynth::currentParams();
  std::string out;
  for (int step = 1; step <= 16; ++step) {
    std::string rows;
    for (int32_t row = 1; matrix != nullptr && row <= matrix->rows(); ++row)
      if (matrix->GetMatrixElement(step, row) != 0) rows += " " + std::to_string(row);
    out += "step " + std::to_string(step) + ": pitch " + std::to_string(noise.stepPitch[std::size_t(step)]) +
           " shown at row" + rows + ", length " +
           std::to_string(skin.GetScrollerValue(noise.SCROLL_I[std::size_t(step)])) + "; plays pitch " +
           std::to_string(p.pitch[std::size_t(step - 1)]) + " for " + std::to_string(p.length[std::size_t(step - 1)]) +
           "\n";
  }
  for (const char* knob :
       {"NG_WAVE1_PITCH", "NG_WAVE2_PITCH", "NG_PHASE", "NG_BALANCE", "NG_TRIGGER", "NG_CUT_OFF", "NG_D_TUNE"})
    out += std::string(knob) + " " + std::to_string(skin.GetScrollerValue(skin.GetElementIndex(knob))) + "\n";
  for (const char* button : {"NG_MOD1", "NG_MOD2", "NG_MOD3", "NG_MOD4", "NG_RANDOM", "NG_PERMUTATE"})
    out += std::string(button) + " " + skin.GetButtonState(skin.GetElementIndex(button)) + "\n";
  out += "plays mode " + std::to_string(int(p.mode)) + ", saws " + std::to_string(p.saw1) + " " +
         std::to_string(p.saw2) + ", phase " + std::to_string(p.phaseShift) + ", balance " + std::to_string(p.balance) +
         ", cut-off " + std::to_string(p.cutOff) + ", detune " + std::to_string(p.detune) + ", period " +
         std::to_string(p.ampModPeriod) + ", intensity " + std::to_string(p.intensity) + ", pitch bend " +
         std::to_string(p.pitchMod) + "\n";
  return out;
}

// The set the scene names at a start is the set it holds and plays: loading
// that set by hand changes nothing, on both installations, at the first
// start and the next.
class NoiseSetNamed : public NoiseGeneratorTest, public ::testing::WithParamInterface<Installation> {};
INSTANTIATE_TEST_SUITE_P(Installations, NoiseSetNamed, ::testing::ValuesIn(kBothInstallations), installationName);

TEST_P(NoiseSetNamed, IsTheSetTheSceneHoldsAtAStart) {
  startedOn(GetParam(), false);
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    ASSERT_TRUE(runFor(300));
    openScene();
    const std::string named = main->state().DisplayTexts[7].TimeText;
    ASSERT_FALSE(named.empty()) << "a start names its set";
    const std::string atStart = heldAndPlayed(*main, noise());
    noise().LoadNoisyPresets("C:\\Quelbo\\NOISESAV\\" + named);
    ASSERT_TRUE(runFor(200));
    EXPECT_EQ(main->state().DisplayTexts[7].TimeText, named);
    EXPECT_EQ(atStart, heldAndPlayed(*main, noise())) << "the start differs from " << named << " loaded";
    if (start == 1) restart();
  }
}

TEST_F(NoiseGeneratorTest, TheRecordedPatternBecomesANewPoolSampleThatHoldsItsSound) {
  started(false);
  openScene();
  clickOn("NG_RECORD");
  clickOn("NG_PLAY");
  ASSERT_TRUE(noise().rec);
  // One bar (1.7 s at 140 BPM) and the main loop ends the recording and asks for the name.
  ASSERT_TRUE(runFor(2500));
  EXPECT_FALSE(noise().rec);
  EXPECT_FALSE(noise().matrixPlay);
  keys("key down RETURN\nkey up RETURN\n");

  const std::string path = "C:\\Quelbo\\NOISESAV\\moph_001.wav";
  plat::audioengine::SoundData take;
  ASSERT_TRUE(plat::audioengine::readWave(path, take));
  EXPECT_EQ(take.frames(), 75600) << "one bar at 140 BPM";
  EXPECT_GT(rms(take.samples), 0.02) << "the recording holds the pattern's sound";
  const int32_t item = samples().catalogue.find("moph_001.wav");
  ASSERT_GT(item, 0);
  EXPECT_EQ(samples().catalogue.record(item)->group, 12);

  // Ctrl+Space records again at once; once more ends it unsaved.
  keys("key down CONTROL\nkey down SPACE\nkey up SPACE\nkey up CONTROL\n");
  EXPECT_TRUE(noise().rec);
  keys("key down CONTROL\nkey down SPACE\nkey up SPACE\nkey up CONTROL\n");
  EXPECT_FALSE(noise().rec);
  EXPECT_FALSE(noise().matrixPlay);

  // At 114 BPM the bar lasts longer, and the recording is kept as a bar at
  // the base tempo: in the song at 114 it fills its bar again.
  main->appMaster()->SetScrollerValue(main->features().find<qb_Arranger>()->PITCH_SCROLL_I, 114);
  keys("key down CONTROL\nkey down SPACE\nkey up SPACE\nkey up CONTROL\n");
  ASSERT_TRUE(noise().rec);
  ASSERT_TRUE(runFor(1500));
  EXPECT_TRUE(noise().rec) << "a bar at 114 BPM lasts 2.1 s";
  ASSERT_TRUE(runFor(600));
  EXPECT_FALSE(noise().rec);
  keys("key down RETURN\nkey up RETURN\n");
  ASSERT_TRUE(plat::audioengine::readWave("C:\\Quelbo\\NOISESAV\\moph_002.wav", take));
  EXPECT_EQ(take.frames(), 75600);
}

}  // namespace
