// The hyper and bass generators on screen: each opens from the main scene's
// button, a clicked step of the hyper matrix reaches the engine's pattern, a
// key button sounds its key, and Ctrl+S then OK makes a new sample of the
// pool whose wave holds the synthesized pattern, one bar long. Every matrix
// (hyper, bass, noise, groove) hits the cell under the pointer: the row beside
// each key, and a cell's own edge.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <tuple>

#include "features/generators/qb_BassGenerator.h"
#include "features/generators/qb_HyperGenerator.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/gfx/SurfaceTools.h"
#include "ProgramFixture.h"
#include "skin/elements/matrices/MCDrumMatrix.h"
#include "features/message/qb_Message.h"

using namespace programtest;

namespace {

constexpr double kFramesPerBeat = 18900;  // 44.1 kHz at the demo's 140 BPM

class StepSynthSceneTest : public ProgramTest {
 protected:
  void clickAt(plat::Point p) {
    script("click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 100\n");
    ASSERT_TRUE(runFor(250));
  }
  void clickOn(const std::string& element) { clickAt(centreOf(element)); }
  MCDrumMatrix& matrix(const std::string& name) {
    MCAppMaster2* m = main->appMaster();
    return *dynamic_cast<MCDrumMatrix*>(m->element(m->GetElementIndex(name)));
  }
  // The centre of a cell (column, row) of a matrix in screen pixels.
  plat::Point cell(const std::string& name, int32_t x, int32_t y) {
    MCDrumMatrix& mx = matrix(name);
    return pointIn(name, (x - 0.5) * mx.cellWidth() / mx.BWidth, (y - 0.5) * mx.cellHeight() / mx.BHeight);
  }
};

TEST_F(StepSynthSceneTest, EachSceneOpensFromItsMainButton) {
  started(false);
  ASSERT_TRUE(runFor(300));
  for (auto [button, scene] :
       {std::pair{"MA_HYPERGENERATOR", "HYPERGENERATOR"}, std::pair{"MA_BASSGENERATOR", "BASSGENERATOR"}}) {
    SCOPED_TRACE(scene);
    clickOn(button);
    EXPECT_EQ(main->organizer().actualScene(), scene);
    testsupport::ProgramWorld::forgetEngineCalls();
    clickOn(std::string(scene == std::string("HYPERGENERATOR") ? "HG_" : "BG_") + "KEY_13");
    EXPECT_EQ(engineCalls({"HyperPlayKey", "BassPlayKey"}),
              Log{scene == std::string("HYPERGENERATOR") ? "HyperPlayKey,12" : "BassPlayKey,12"});
  }
}

TEST_F(StepSynthSceneTest, AClickedStepReachesTheEngineAndTheSampleHoldsThePattern) {
  started(false);
  ASSERT_TRUE(runFor(300));
  clickOn("MA_HYPERGENERATOR");
  ASSERT_EQ(main->organizer().actualScene(), "HYPERGENERATOR");
  testsupport::ProgramWorld::forgetEngineCalls();
  clickAt(cell("HG_MATRIX", 1, 13));
  clickAt(cell("HG_MATRIX", 9, 1));
  EXPECT_EQ(engineCalls({"HyperKeyToggle"}), (Log{"HyperKeyToggle,12,0,1", "HyperKeyToggle,0,8,1"}));
  EXPECT_EQ(matrix("HG_MATRIX").GetMatrixElement(9, 1), 1);
  int32_t cells[25 * 16] = {};
  proxy().R_HyperGetMatrixState(cells, 25, 16);
  EXPECT_EQ(cells[12 * 16 + 0] & 1, 1);
  EXPECT_EQ(cells[0 * 16 + 8] & 1, 1);

  script("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  ASSERT_TRUE(main->features().find<qb_Message>()->isEditing) << "the name is asked";
  clickOn("DB_BUTTON1");

  const std::filesystem::path wav = root.path() / "c/Quelbo/RECSAV/hyper_001.wav";
  SF_INFO info{};
  SNDFILE* f = sf_open(wav.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr) << wav;
  std::vector<float> samples(std::size_t(info.frames * info.channels));
  sf_readf_float(f, samples.data(), info.frames);
  sf_close(f);
  ASSERT_EQ(info.frames, std::llround(kFramesPerBeat * 4)) << "one bar";
  auto loudest = [&](double fromBeat, double toBeat) {
    float peak = 0;
    for (auto i = std::size_t(fromBeat * kFramesPerBeat) * 2; i < std::size_t(toBeat * kFramesPerBeat) * 2; ++i)
      peak = std::max(peak, std::abs(samples[i]));
    return peak;
  };
  EXPECT_GT(loudest(0, 0.25), 0.05f) << "the note of the first step";
  EXPECT_LT(loudest(0.5, 1.9), 0.001f) << "silence between the notes";
  EXPECT_GT(loudest(2, 2.25), 0.05f) << "the note of the ninth step";

  auto* pool = main->features().find<qb_SamplePool>();
  ASSERT_NE(pool, nullptr);
  EXPECT_GT(pool->samples.catalogue.find("hyper_001.wav"), 0) << "a new sample of the pool";
}

// A name no file can have is asked for again, the reason in the dialog and
// the typed name standing in its field; nothing is exported under it.
TEST_F(StepSynthSceneTest, ANameNoFileCanHaveIsAskedForAgainWithTheReason) {
  started(false);
  ASSERT_TRUE(runFor(300));
  clickOn("MA_HYPERGENERATOR");
  ASSERT_EQ(main->organizer().actualScene(), "HYPERGENERATOR");
  MCAppMaster2& skin = *main->appMaster();
  auto* message = main->features().find<qb_Message>();
  const std::filesystem::path saved = root.path() / "c/Quelbo/RECSAV";
  const auto wavesSaved = [&] {
    std::error_code ec;
    auto files = std::filesystem::directory_iterator(saved, ec);
    return ec ? 0 : std::distance(begin(files), end(files));
  };
  const auto before = wavesSaved();
  const struct {
    std::string typed;
    const char* key;
  } cases[] = {{"Klänge " + std::string(253, 'k'), "M_NAME_TOO_LONG"}, {std::string(300, 'q'), "M_NAME_TOO_LONG"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    script("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\nwait 100\n");
    ASSERT_TRUE(runFor(300));
    const int32_t field = skin.GetElementIndex("DB_TEXTEDIT");
    skin.TextEdit_SetTextSilent(field, "");
    testsupport::ProgramWorld::forgetEngineCalls();
    // Asked twice: the second Enter on the name as it stands meets the same answer.
    for (int round = 1; round <= 2; ++round) {
      script(std::string(round == 1 ? "type " + c.typed + "\n" : "") + "key down RETURN\nkey up RETURN\nwait 100\n");
      ASSERT_TRUE(runFor(300));
      ASSERT_TRUE(message->messageInUse) << "the dialog went away, round " << round;
      EXPECT_TRUE(message->question().name) << "the name is asked again";
      EXPECT_EQ(skin.TextEdit_GetText(field), c.typed);
      EXPECT_NE(textShown("DB_LABEL2").find(skin.GetKonstante(c.key)), std::string::npos) << textShown("DB_LABEL2");
    }
    EXPECT_EQ(engineCalls({"HyperExportClip"}), Log{});
    clickOn("DB_BUTTON2");  // Cancel
    ASSERT_FALSE(message->messageInUse);
  }
  EXPECT_EQ(wavesSaved(), before);
}

TEST_F(StepSynthSceneTest, EveryMatrixSetsTheCellUnderThePointerInTheRowOfItsKey) {
  startedOn(Installation::Used, false);
  struct Grid {
    const char* scene;
    const char* matrix;
    const char* rowLabel;  // the element beside row n, printf-style
    int32_t rows;
    const char* page;  // the tab that shows the matrix, or none
  };
  for (const Grid& g : {Grid{"HYPERGENERATOR", "HG_MATRIX", "HG_KEY_%02d", 25, nullptr},
                        Grid{"BASSGENERATOR", "BG_MATRIX", "BG_KEY_%02d", 25, nullptr},
                        Grid{"NOISEGENERATOR", "NG_MATRIX", "NG_KEY_%02d", 25, nullptr},
                        Grid{"GrooveGenerator", "DM_MATRIX", "DM_SAMPLENAME%02d_TEXT", 16, "DP_GG_MATRIX"}}) {
    SCOPED_TRACE(g.matrix);
    showScene(g.scene, g.page);
    MCDrumMatrix& mx = matrix(g.matrix);
    for (int32_t row = 1; row <= g.rows; ++row) {
      SCOPED_TRACE(row);
      const int32_t column = (row - 1) % 16 + 1;
      char label[32];
      std::snprintf(label, sizeof label, g.rowLabel, row);
      ASSERT_EQ(mx.GetMatrixElement(column, row) & 1, 0);
      clickAt({cell(g.matrix, column, row).x, centreOf(label).y});
      EXPECT_EQ(mx.GetMatrixElement(column, row) & 1, 1) << "the row beside " << label;
    }
    // The last pixel of a cell, its drawn edge, belongs to it.
    const plat::Point centre = cell(g.matrix, 14, 5);
    clickAt({centre.x + int32_t(mx.cellWidth() / 2) - 1, centre.y + int32_t(mx.cellHeight() / 2) - 1});
    EXPECT_EQ(mx.GetMatrixElement(14, 5) & 1, 1) << "a click on the cell's edge";
    // The matrix's outermost pixels on each side belong to the cells there:
    // a click sets the note and the next one clears it again.
    const double last = 1.0 - 0.5 / mx.BWidth, bottom = 1.0 - 0.5 / mx.BHeight;
    const struct {
      const char* side;
      int32_t column, row;
      plat::Point at;
    } edges[] = {{"left", 1, 3, {pointIn(g.matrix, 0, 0).x, cell(g.matrix, 1, 3).y}},
                 {"top", 7, 1, {cell(g.matrix, 7, 1).x, pointIn(g.matrix, 0, 0).y}},
                 {"right", 16, 9, {pointIn(g.matrix, last, 0).x, cell(g.matrix, 16, 9).y}},
                 {"bottom", 11, g.rows, {cell(g.matrix, 11, g.rows).x, pointIn(g.matrix, 0, bottom).y}}};
    for (const auto& edge : edges)
      for (int32_t note : {1, 0}) {
        clickAt(edge.at);
        EXPECT_EQ(mx.GetMatrixElement(edge.column, edge.row) & 1, note) << "a click on the " << edge.side << " edge";
      }
  }
}

// A note that is not tied on shows its tie-end mark inside its own step, so
// a tied pair of notes looks different from two notes one after the other;
// a note in the last step draws nothing outside the matrix.
TEST_F(StepSynthSceneTest, ATieShowsInTheStepOfTheTiedNote) {
  startedOn(Installation::Used, false);
  for (const auto& [scene, name, page] : {std::tuple{"HYPERGENERATOR", "HG_MATRIX", (const char*)nullptr},
                                          std::tuple{"BASSGENERATOR", "BG_MATRIX", (const char*)nullptr},
                                          std::tuple{"GrooveGenerator", "DM_MATRIX", "DP_GG_MATRIX"}}) {
    SCOPED_TRACE(name);
    showScene(scene, page);
    MCAppMaster2& m = *main->appMaster();
    MCDrumMatrix& mx = matrix(name);
    const std::string& home = m.ElementRecords[std::size_t(m.GetElementIndex(name))]->scene;
    const auto window = static_cast<plat::gui::Hwnd>(m.sceneWindow(m.GetSceneIndex(home))->hWnd());
    // Steps `from` to `to` of row 4 as the scene shows them, or the strip
    // right of the matrix when `from` is past its last step.
    const auto steps = [&](int32_t from, int32_t to) {
      const int32_t top = mx.BTop + int32_t(3 * mx.cellHeight());
      const plat::Rect r{mx.BLeft + int32_t((from - 1) * mx.cellWidth()), top, mx.BLeft + int32_t(to * mx.cellWidth()),
                         top + int32_t(mx.cellHeight())};
      return plat::copyRect(*plat::gui::ws().surface(window), r);
    };
    const plat::Surface besideBefore = steps(17, 17);
    clickAt(cell(name, 5, 4));
    clickAt(cell(name, 6, 4));
    clickAt(cell(name, 16, 4));
    const plat::Surface untiedFirst = steps(5, 5), untiedSecond = steps(6, 6);
    EXPECT_EQ(steps(17, 17), besideBefore) << "the last step's mark stays inside the matrix";
    repeated(2, [&](int) {
      script("click " + pointText(cell(name, 5, 4)) + " right\nwait 100\n");
      ASSERT_TRUE(runFor(250));
      ASSERT_EQ(mx.GetMatrixElement(5, 4) & 4, 4) << "tied";
      EXPECT_NE(steps(5, 5), untiedFirst) << "the tied note shows no end mark in its step";
      EXPECT_EQ(steps(6, 6), untiedSecond) << "the note it is tied to ends the pair, with its mark";
      script("click " + pointText(cell(name, 5, 4)) + " right\nwait 100\n");
      ASSERT_TRUE(runFor(250));
      ASSERT_EQ(mx.GetMatrixElement(5, 4) & 4, 0) << "untied again";
      EXPECT_EQ(steps(5, 5), untiedFirst);
    });
  }
}

// The arranger strip beside each matrix shows whole lanes: the hyper and bass
// strips hold three, and what is left below the last whole lane is no lane.
TEST_F(StepSynthSceneTest, TheArrangerStripShowsWholeLanes) {
  namespace ae = plat::audioengine::detail;
  started(false);
  ASSERT_TRUE(runFor(300));
  for (const char* scene : {"HYPERGENERATOR", "BASSGENERATOR"}) {
    SCOPED_TRACE(scene);
    showScene(scene);
    const plat::Surface* strip = plat::gui::ws().surface(ae::state().arranger.hwnd);
    ASSERT_NE(strip, nullptr);
    const int h = strip->height(), whole = (h - ae::kRulerHeight) / ae::kTrackHeight;
    EXPECT_GE(whole, 3);
    if (ae::kRulerHeight + whole * ae::kTrackHeight == h) continue;
    // Lanes alternate in colour: a cut lane below would have the second lane's.
    const plat::Pixel secondLane = strip->at(2, ae::kRulerHeight + ae::kTrackHeight + ae::kTrackHeight / 2);
    EXPECT_NE(strip->at(2, h - 1), secondLane);
  }
}

TEST_F(StepSynthSceneTest, ASecondNoteInAHyperColumnReplacesTheFirst) {
  started(false);
  ASSERT_TRUE(runFor(300));
  clickOn("MA_HYPERGENERATOR");
  testsupport::ProgramWorld::forgetEngineCalls();
  clickAt(cell("HG_MATRIX", 5, 3));
  clickAt(cell("HG_MATRIX", 5, 7));
  EXPECT_EQ(matrix("HG_MATRIX").GetMatrixElement(5, 3), 0);
  EXPECT_EQ(matrix("HG_MATRIX").GetMatrixElement(5, 7), 1);
  EXPECT_EQ(engineCalls({"HyperKeyToggle"}),
            (Log{"HyperKeyToggle,2,4,1", "HyperKeyToggle,2,4,0", "HyperKeyToggle,6,4,1"}));
}

}  // namespace
