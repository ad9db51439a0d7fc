// The program-wide mouse: presses in the sample pool's archive, the drag
// window that a move out of it or an outside drag opens, and its closing.
#include <gtest/gtest.h>

#include <filesystem>

#include "MainModuleFixture.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/files/Files.h"
#include "platform/gfx/Picture.h"
#include "platform/gui/Gui.h"
#include "skin/elements/Variant.h"
#include "support/kit/RecordingSkin.h"
#include "support/TempDir.h"
#include "ui/qb_DragDrop.h"

using namespace programtest;

namespace {

// The values only have to differ. SetUp hands them to the organizer as the indexes of the two
// scenes, and the tests pass the same values to the mouse calls.
constexpr int32_t kPoolScene = 5, kMainScene = 1;

class MouseHandling : public MainModuleTest {
 protected:
  void SetUp() override {
    MainModuleTest::SetUp();
    organizer.sceneIndexes = {{"SAMPLEPOOL", kPoolScene}, {"MAIN", kMainScene}};
    qb_SamplePool& pool = controller<qb_SamplePool>();
    // The archive spans x 10 to 110 and y 20 to 70, so the press at (50, 40) that many tests start
    // with lies well inside it.
    pool.archivLeft = 10, pool.archivTop = 20, pool.archivWidth = 100, pool.archivHeight = 50;
  }
  // The scene name stays SAMPLEPOOL even when another index is passed, so a press for the main
  // scene differs by its index alone.
  void press(float x, float y, int32_t scene = kPoolScene) { main->OrganizeMausDown(1, 0, x, y, "SAMPLEPOOL", scene); }
  qb_DragDrop& drag() { return main->dragWindow(); }
};

TEST_F(MouseHandling, APressInTheArchiveCountsItsEdges) {
  struct Case {
    float x, y;
    int32_t scene;
    bool before, after;
  };
  // Right and bottom edges belong to the archive: 10 + 100 = 110 and 20 + 50 = 70. The points just
  // outside would round onto an edge (9.6 to 10, 70.4 to 70), so these rows hold the check to the
  // unrounded position.
  const Case cases[] = {
      {10, 20, kPoolScene, false, true},     // top left corner
      {110, 70, kPoolScene, false, true},    // bottom right corner
      {9.6f, 40, kPoolScene, true, false},   // just left of it
      {50, 70.4f, kPoolScene, true, false},  // just below it
      {50, 40, kMainScene, true, true},      // another scene leaves it as it was
      {50, 40, kMainScene, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // Starting from a chosen value tells "left alone" from "set": the main scene rows run once
    // from true and once from false.
    state().ArchivePressed = c.before;
    press(c.x, c.y, c.scene);
    EXPECT_EQ(state().ArchivePressed, c.after);
    EXPECT_TRUE(state().MouseHeld);
    // The stored position is rounded, unlike the one the edge check uses: 9.6 + 0.5 = 10.1, cut to
    // 10.
    EXPECT_EQ(state().PressX, int32_t(c.x + 0.5f));
  }
}

TEST_F(MouseHandling, TheDragWindowOpensOnlyOnAMoveAwayInBothDirections) {
  press(50, 40);
  main->OrganizeMausMove(1, 0, 60, 40, "SAMPLEPOOL", kPoolScene);
  // Distance counts from the press at (50, 40), not from the previous move. Coming from (60, 40)
  // this step is diagonal, yet x is back at 50 and nothing opens; (58, 47) then differs by 8 and 7
  // and does.
  main->OrganizeMausMove(1, 0, 50, 47, "SAMPLEPOOL", kPoolScene);
  EXPECT_FALSE(drag().isDrag) << "a purely horizontal or vertical move";
  main->OrganizeMausMove(1, 0, 58, 47, "SAMPLEPOOL", kPoolScene);
  EXPECT_TRUE(drag().isDrag);
  // The window keeps the point of the move that opened it, not that of the press.
  EXPECT_EQ(drag().mDownX, 58);
  EXPECT_EQ(drag().mDownY, 47);
  main->OrganizeMausUp(1, 0, 58, 47, "SAMPLEPOOL", kPoolScene);
  EXPECT_FALSE(drag().isDrag) << "the release closes it";
  EXPECT_FALSE(state().MouseHeld);
}

TEST_F(MouseHandling, TheReleaseReachesEveryFeatureInTheTablesOrder) {
  LoopProbes probes(main->features(), log);
  press(50, 40);
  main->OrganizeMausMove(1, 0, 58, 47, "SAMPLEPOOL", kPoolScene);
  ASSERT_TRUE(drag().isDrag);
  // The second round releases with no drag window open and no button held; the features must still
  // be told.
  for (int round = 0; round < 2; ++round) {
    log.clear();
    main->OrganizeMausUp(1, 0, 58, 47, "SAMPLEPOOL", kPoolScene);
    Log released;
    for (const std::string& entry : log)
      if (entry.find(" released") != std::string::npos) released.push_back(entry);
    EXPECT_EQ(released, (Log{"first released", "failing released", "last released"})) << round;
    EXPECT_FALSE(drag().isDrag);
    EXPECT_FALSE(state().MouseHeld);
  }
}

// A click the engine reports in its track list over a scene reaches the window
// the scene's controller names as a press and a release at the same point.
TEST_F(MouseHandling, AClickInTheEnginesTrackListReachesTheWindowItsScenesControllerNames) {
  // The window's corner is at (100, 200) and the pointer at (130, 250), so the press should arrive
  // in window coordinates as (30, 50).
  const plat::gui::Hwnd window = plat::gui::ws().createWindow(0, plat::Rect::fromSize(100, 200, 300, 300));
  controller<qb_DrumMatrix>().sceneHwnd = int32_t(window);
  controller<qb_HyperGenerator>().sceneHwnd = int32_t(window);
  controller<qb_DrumPads>().sceneHwnd = int32_t(window);  // its scene's controller names none
  plat::gui::ws().injectMouseMove({130, 250});
  struct Case {
    const char* scene;
    bool reached;
  };
  // The lower-case name shows that case does not matter, and the repeated DRUMMATRIX that scenes
  // without a window do not spoil the next click.
  for (const Case& c : {Case{"DRUMMATRIX", true}, Case{"hypergenerator", true}, Case{"DRUMPADS", false},
                        Case{"MAIN", false}, Case{"DRUMMATRIX", true}}) {
    SCOPED_TRACE(c.scene);
    organizer.scene = c.scene;
    state().PressX = state().PressY = -1;
    // The flag is raised anew for each scene because the handler resets it to 0, even when no
    // window is reached.
    main->services().proxy.appState().Flags.ArrangerMouse1.store(1);
    main->OrganizeSceneMouse();
    EXPECT_EQ(state().PressX, c.reached ? 30 : -1);
    EXPECT_EQ(state().PressY, c.reached ? 50 : -1);
    EXPECT_FALSE(state().MouseHeld) << "released again";
    EXPECT_EQ(EngineFlagWords::peek(main->services().proxy.appState().Flags.ArrangerMouse1), 0);
  }
}

TEST_F(MouseHandling, APreListenClosesAnOpenDragWindow) {
  press(50, 40);
  main->OrganizeMausMove(1, 0, 58, 47, "SAMPLEPOOL", kPoolScene);
  ASSERT_TRUE(drag().isDrag);
  main->PreListenArchiveSample();
  EXPECT_FALSE(drag().isDrag);
  main->PreListenArchiveSample();  // and with none open, nothing happens
  EXPECT_FALSE(drag().isDrag);
}

TEST_F(MouseHandling, AnArchivePressEndsWithASceneSwitch) {
  press(50, 40);
  ASSERT_TRUE(state().ArchivePressed);
  // The pool is switched away: the next moves come from the main scene.
  main->OrganizeMausMove(1, 0, 300, 200, "MAIN", kMainScene);
  EXPECT_FALSE(drag().isDrag);
  EXPECT_FALSE(state().ArchivePressed);
  // This point is far from the press in both directions, but the move over the main scene cleared
  // ArchivePressed, so only a new press could start a drag.
  main->OrganizeMausMove(1, 0, 310, 210, "SAMPLEPOOL", kPoolScene);
  EXPECT_FALSE(drag().isDrag);
}

TEST_F(MouseHandling, AnOutsideDragIsTakenOnItsFirstDragOverOnly) {
  auto data = std::make_shared<skin::DropData>();
  data->files = {"C:\\a.wav", "C:\\b.wav"};
  // Neither expected result is 9, so both 1 and the later 0 must have been written by the handler.
  int32_t effect = 9;
  main->OrganizeOLEDragOver(data, effect, 1, 0, 30, 40, 0, "MAIN", kMainScene);
  EXPECT_EQ(effect, 1);
  EXPECT_TRUE(drag().isDrag);
  // The list keeps an empty entry at index 0, so dropped files start at 1; closing the window
  // leaves just that entry.
  EXPECT_EQ(drag().dropNames(), (std::vector<std::string>{"", "C:\\a.wav", "C:\\b.wav"}));
  main->OrganizeOLEDragOver(data, effect, 1, 0, 35, 45, 0, "MAIN", kMainScene);
  EXPECT_EQ(effect, 0) << "later drag-overs report no effect";
  main->OrganizeOLEDragOver(data, effect, 2, 0, 35, 45, 0, "MAIN", kMainScene);
  EXPECT_FALSE(drag().isDrag) << "any other button closes it";
  EXPECT_EQ(drag().dropNames(), std::vector<std::string>{""});
}

}  // namespace

TEST_F(MouseHandling, ASampleOfThePoolsListIsDraggedAsTheClipPictureOrElseBlack) {
  state().ProgramFolder = "C:\\DragPicture\\";
  const std::string runtime = "C:\\DragPicture\\Modules\\ArrangerConstants\\Runtime\\";
  testsupport::TempDir root;
  std::filesystem::create_directories(root.path() / "c" / "DragPicture" / "Modules" / "ArrangerConstants" / "Runtime");
  const std::filesystem::path before = plat::files::root();
  plat::files::setRoot(root.path());
  const auto pixelAfterLoad = [&] {
    // The clip picture is only 3 by 3 pixels, so its colour at (15, 5) shows that it fills the 30
    // by 10 sample size.
    drag().sampleMode = 0, drag().wSample = 30, drag().hSample = 10;
    drag().Load();
    const plat::Surface* shown = plat::gui::ws().surface(drag().window());
    const plat::Pixel pixel = shown != nullptr ? shown->at(15, 5) : 0;
    drag().Unload();
    return pixel;
  };
  EXPECT_EQ(pixelAfterLoad(), plat::rgb(0, 0, 0)) << "no clip picture";
  // Despite its ending, the file holds BMP data. It is written after the first load, so the second
  // one proves that the picture is looked up on every Load.
  ASSERT_TRUE(plat::saveBmpFile(plat::Surface(3, 3, plat::rgb(90, 170, 220)), runtime + "Clip.raw"));
  EXPECT_EQ(pixelAfterLoad(), plat::rgb(90, 170, 220));
  EXPECT_EQ(drag().pictureWidth(), 30);
  // The file root is shared beyond this test, so the earlier one is put back.
  plat::files::setRoot(before);
}

TEST_F(MouseHandling, AnExplorerFileIsDraggedAsThePoolsIconOrElseBlack) {
  // A pool element whose picture holds its explorer icon from line 5 on.
  kit::RecordingSkin skin;
  plat::Surface picture(8, 20, plat::rgb(0, 0, 0));
  for (int y = 5; y < 15; ++y)
    for (int x = 0; x < 8; ++x) picture.set(x, y, plat::rgb(200, 30, 30));
  skin.memPictures[{55, "ICON01"}] = picture;
  skin.memPictureHeights[{55, "ICON01"}] = 5;
  skin.specials[55] = {{"ICONB", "8"}, {"ICONH", "10"}};
  main->app().setSkinEngine(&skin);
  controller<qb_SamplePool>().SAMPLE_WINDOW_I = 55;
  const auto pixelAfterLoad = [&](int32_t mode) {
    drag().sampleMode = mode;
    drag().Load();
    const plat::Surface* shown = plat::gui::ws().surface(drag().window());
    const plat::Pixel pixel = shown != nullptr ? shown->at(4, 5) : 0;
    drag().Unload();
    return pixel;
  };
  EXPECT_EQ(pixelAfterLoad(1), plat::rgb(200, 30, 30)) << "the icon from its line in the element's picture";
  // The size is read after Unload, so it has to outlast the window's picture.
  EXPECT_EQ(drag().pictureWidth(), 8);
  EXPECT_EQ(drag().pictureHeight(), 10);
  EXPECT_EQ(pixelAfterLoad(2), plat::rgb(0, 0, 0)) << "no archive icon";
  // The skin is local while the main module lives until TearDown, so it must be detached before it
  // goes out of scope.
  main->app().setSkinEngine(nullptr);
}
