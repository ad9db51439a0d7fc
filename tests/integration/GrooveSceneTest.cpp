// The groove generator on screen: its pages open from the main scene, clicked
// cells become steps of the engine's pattern and show on the screen, Play runs
// the playhead across the matrix at the tempo, a pad key plays its pad, the
// pattern and the pads travel with a saved mix, and the groove export makes a
// new sample whose wave holds the pattern's hits where they belong.
#include <sndfile.h>

#include <cmath>

#include "features/groove/qb_DrumMatrix.h"
#include "features/groove/qb_DrumPads.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/audioengine/entry/EngineState.h"
#include "ProgramFixture.h"
#include "skin/elements/matrices/MCDrumMatrix.h"
#include "skin/elements/MCTaktleiste.h"
#include "support/TempDir.h"
#include "features/message/qb_Message.h"

using namespace programtest;

namespace {

constexpr double kFramesPerBeat = 18900;  // 44.1 kHz at the demo's 140 BPM

class GrooveSceneTest : public ProgramTest {
 protected:
  void clickAt(plat::Point p) {
    script("click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 100\n");
    ASSERT_TRUE(runFor(250));
  }
  void clickOn(const std::string& element) { clickAt(centreOf(element)); }
  // The demo's drum samples and start song beside the program folder, so
  // the start song gives the first pads their sounds.
  void withDrums() {
    const std::filesystem::path demo = testsupport::binaryDir() / "demo-root" / "c" / "Quelbo";
    for (const char* folder : {"Morvel4/QSB", "Mix", "MIXWAVES"})
      std::filesystem::copy(demo / folder, root.path() / "c" / "Quelbo" / folder,
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  }
  // The step matrix page on screen.
  void openMatrix() {
    withDrums();
    started(false);
    ASSERT_TRUE(runFor(300));
    clickOn("MA_GROOVEGENERATOR");
    ASSERT_EQ(main->organizer().actualScene(), "DRUMPADS");
    clickOn("DP_GG_MATRIX");
    ASSERT_EQ(main->organizer().actualScene(), "DRUMMATRIX");
  }
  MCDrumMatrix& matrix() {
    MCAppMaster2* m = main->appMaster();
    return *dynamic_cast<MCDrumMatrix*>(m->element(m->GetElementIndex("DM_MATRIX")));
  }
  // The centre of a cell (column, row) in screen pixels.
  plat::Point cell(int32_t x, int32_t y) {
    MCDrumMatrix& mx = matrix();
    MCAppMaster2* m = main->appMaster();
    SceneWindow* scene = m->sceneWindow(m->GetSceneIndex("DRUMMATRIX"));
    return plat::gui::ws().clientToScreen(
        static_cast<plat::gui::Hwnd>(scene->hWnd()),
        {mx.BLeft + int32_t((x - 0.5) * mx.cellWidth()), mx.BTop + int32_t((y - 0.5) * mx.cellHeight())});
  }
  qb_DrumMatrix& grooveController() { return *main->features().find<qb_DrumMatrix>(); }
  qb_DrumPads& pads() { return *main->features().find<qb_DrumPads>(); }
};

TEST_F(GrooveSceneTest, ClickedCellsBecomeStepsOnScreenAndInTheEngine) {
  openMatrix();
  const plat::Pixel empty = plat::gui::ws().screen().at(cell(1, 1).x, cell(1, 1).y);
  testsupport::ProgramWorld::forgetEngineCalls();
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{5, 1}, std::pair{3, 2}}) clickAt(cell(x, y));
  EXPECT_EQ(engineCalls({"GroovePadInMatrixToggle"}),
            (Log{"GroovePadInMatrixToggle,0,0,1", "GroovePadInMatrixToggle,0,4,1", "GroovePadInMatrixToggle,1,2,1"}));
  EXPECT_EQ(matrix().GetMatrixElement(5, 1), 1);
  EXPECT_NE(plat::gui::ws().screen().at(cell(5, 1).x, cell(5, 1).y), empty) << "a step shows";
  EXPECT_EQ(plat::gui::ws().screen().at(cell(6, 1).x, cell(6, 1).y), empty);
  clickAt(cell(5, 1));
  EXPECT_EQ(engineCalls({"GroovePadInMatrixToggle"}), Log{"GroovePadInMatrixToggle,0,4,0"});
  EXPECT_EQ(plat::gui::ws().screen().at(cell(5, 1).x, cell(5, 1).y), empty);
}

TEST_F(GrooveSceneTest, PlayRunsThePlayheadAtTheTempoAndAPreviewEndsAfterOneBar) {
  openMatrix();
  for (int32_t x = 1; x <= 16; ++x) clickAt(cell(x, 1));
  clickOn("DM_PLAY");
  ASSERT_TRUE(grooveController().matrixPlay);
  ASSERT_TRUE(runFor(500));
  double pos = 0;
  proxy().R_GetOfflinePlayPos(pos);
  const double beats = pos - grooveController().playStart;
  EXPECT_GT(beats, 0.5);
  const int32_t expected = int32_t(std::fmod(beats / 4.0, 1.0) * 16) + 1;
  EXPECT_EQ(matrix().playColumn(), expected) << beats << " beats into the bar";
  MCAppMaster2* m = main->appMaster();
  auto* ruler = dynamic_cast<MCTaktleiste*>(m->element(m->GetElementIndex("DM_TAKTLEISTE")));
  ASSERT_NE(ruler, nullptr);
  EXPECT_EQ(ruler->litLed(), matrix().playColumn()) << "the bar ruler lights the same step";
  const int32_t at = matrix().playColumn();
  ASSERT_TRUE(runFor(430));
  // At 140 BPM one beat lasts 60000 / 140 ms: four steps further.
  EXPECT_EQ(matrix().playColumn(), at + 4) << "four steps further after one beat";

  ASSERT_TRUE(runFor(1500));
  EXPECT_FALSE(grooveController().matrixPlay) << "the one-bar preview is over";
  EXPECT_EQ(m->GetButtonState(m->GetElementIndex("DM_PLAY")), "passive");
}

// The Click kept from the last run is what the engine's metronome does when
// the matrix shows again, although the other generators start after it.
TEST_F(GrooveSceneTest, TheClickKeptFromTheLastRunIsTheEnginesMetronome) {
  openMatrix();
  clickOn("DM_METRONOME");
  ASSERT_EQ(main->appMaster()->GetButtonState(grooveController().METRONOME_I), "active");
  EXPECT_EQ(plat::audioengine::detail::state().transport.playbackType, 3);
  main->ExitApplication();
  main.reset();
  started(false);
  ASSERT_TRUE(runFor(300));
  clickOn("MA_GROOVEGENERATOR");
  clickOn("DP_GG_MATRIX");
  ASSERT_EQ(main->organizer().actualScene(), "DRUMMATRIX");
  EXPECT_EQ(main->appMaster()->GetButtonState(grooveController().METRONOME_I), "active");
  EXPECT_EQ(plat::audioengine::detail::state().transport.playbackType, 3) << "Click shows on: the metronome is on";
}

TEST_F(GrooveSceneTest, APadKeyPlaysItsPad) {
  started(false);
  testsupport::ProgramWorld::forgetEngineCalls();
  script("key down E\nwait 50\nkey up E\nwait 50\nkey down 101\nwait 50\nkey up 101\nwait 50\n");
  ASSERT_TRUE(runFor(400));
  EXPECT_EQ(engineCalls({"GroovePlayPad"}), (Log{"GroovePlayPad,0", "GroovePlayPad,10"}));
}

TEST_F(GrooveSceneTest, ThePatternAndThePadsSurviveSavingAndLoading) {
  openMatrix();
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{9, 1}, std::pair{4, 3}}) clickAt(cell(x, y));
  pads().pad(3)->vol = 700;
  EXPECT_EQ(pads().pad(1)->name, "Kick") << "the start song's pad sounds";
  main->MixPersistenzenSchreiben();
  const std::string path = "C:\\Quelbo\\Mix\\groove.mix";
  ASSERT_TRUE(main->services().mix.SaveFinalMix(path, "Ann", "Groove", 1));

  clickOn("DM_RESET");
  EXPECT_EQ(matrix().GetMatrixElement(1, 1), 0);
  pads().InitDrums();

  main->state().CurrentMixPath = path;
  main->state().ApplyMixSettingsRequest = true;
  ASSERT_TRUE(runFor(300));
  EXPECT_EQ(matrix().GetMatrixElement(1, 1), 1);
  EXPECT_EQ(matrix().GetMatrixElement(9, 1), 1);
  EXPECT_EQ(matrix().GetMatrixElement(4, 3), 1);
  EXPECT_EQ(matrix().GetMatrixElement(2, 1), 0);
  EXPECT_EQ(pads().pad(3)->vol, 700);
  EXPECT_EQ(pads().pad(1)->name, "Kick");
}

TEST_F(GrooveSceneTest, TheGrooveExportMakesASampleWithTheHitsInPlace) {
  openMatrix();
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{9, 1}}) clickAt(cell(x, y));
  script("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  ASSERT_TRUE(main->features().find<qb_Message>()->isEditing) << "the name is asked";
  clickOn("DB_BUTTON1");

  const std::filesystem::path wav = root.path() / "c/Quelbo/RECSAV/groove_001.wav";
  SF_INFO info{};
  SNDFILE* f = sf_open(wav.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr) << wav;
  std::vector<float> samples(std::size_t(info.frames * info.channels));
  sf_readf_float(f, samples.data(), info.frames);
  sf_close(f);
  ASSERT_EQ(info.frames, std::llround(kFramesPerBeat * 4)) << "one bar";
  // The kick sounds from the first frame and again from the ninth step (beat 3);
  // the frames just before beat 3 hold only the first hit's tail.
  auto loudest = [&](double fromBeat, double toBeat) {
    float peak = 0;
    for (auto i = std::size_t(fromBeat * kFramesPerBeat) * 2; i < std::size_t(toBeat * kFramesPerBeat) * 2; ++i)
      peak = std::max(peak, std::abs(samples[i]));
    return peak;
  };
  EXPECT_GT(loudest(0, 0.05), 0.05f);
  EXPECT_GT(loudest(2, 2.05), 0.05f);
  EXPECT_GT(loudest(2, 2.05), 2 * loudest(1.9, 2.0));
  EXPECT_FALSE(std::all_of(samples.begin(), samples.begin() + 100, [](float v) { return v == 0.0f; }));

  auto* pool = main->features().find<qb_SamplePool>();
  ASSERT_NE(pool, nullptr);
  bool listed = false;
  for (int32_t i = 1; i <= pool->samples.catalogue.count(); ++i)
    if (const SampleRecord* r = pool->samples.catalogue.record(i))
      listed = listed || plat::text::endsWithNoCase(r->file, "\\RECSAV\\groove_001.wav");
  EXPECT_TRUE(listed) << "a new sample of the catalogue";
}

}  // namespace
