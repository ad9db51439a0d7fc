// Scene geometry in its three units, lookups, the modal block (nested dialogs
// included), raising and re-centring scenes, always-on-top, shape boxes and
// the rubber-band frame.
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "FacadeFixture.h"
#include "platform/gfx/Bmp.h"

using namespace facadetest;

namespace {

// Three scenes join MAIN, one for each placement case: MIXER is an ordinary child, DIALOGBOX a
// free-moveable one, and FREE has PARENT set to FALSE and so stands outside any parent window.
class ScenePlacementTest : public FacadeTest {
 protected:
  // Scenes and elements are added before start(), because start() builds the windows from those
  // records. A fatal failure in SetUp makes gtest skip the test body, so no test runs with the
  // indexes below still at 0.
  void SetUp() override {
    FacadeTest::SetUp();
    addScene("MIXER", plat::Rect::fromSize(100, 50, 400, 300));
    addScene("DIALOGBOX", plat::Rect::fromSize(0, 0, 400, 200), {{"FREEMOVEABLE", "true"}});
    addScene("FREE", plat::Rect::fromSize(600, 500, 100, 80), {{"PARENT", "FALSE"}});
    add(ElementDef("B", "BUTTON", "MIXER"));
    ASSERT_NE(start(), -1);
    // Looked up by name, so the tests do not depend on the order in which the records were added.
    // An unknown name would give 0, which stands for the background and not for a scene.
    mixer = master->GetSceneIndex("MIXER");
    dialog = master->GetSceneIndex("DIALOGBOX");
    freeScene = master->GetSceneIndex("FREE");
  }
  // The input block of each scene in index order. Scenes count from 1 and the vector from 0, so
  // scene s is found at position s - 1.
  std::vector<bool> blocked() {
    std::vector<bool> out;
    for (int32_t s = 1; s <= master->sceneCount(); ++s) out.push_back(master->sceneWindow(s)->ichDarfNichtSenden);
    return out;
  }
  int32_t mixer = 0, dialog = 0, freeScene = 0;
};

TEST_F(ScenePlacementTest, GeometryInScreenPixelsTwipsAndSkinPixels) {
  master->SetScene(1, mixer);  // MAIN 800 x 600 centred at (112, 84); MIXER inside it at (100, 50)
  // The first index with no scene behind it, since the valid ones run from 1 to sceneCount().
  const int32_t outside = master->sceneCount() + 1;
  struct Case {
    const char* what;
    int32_t got, expected;
  };
  // Screen values add the parent's offset: 112 + 100 = 212 and 84 + 50 = 134, then 212 + 400 = 612
  // and 134 + 300 = 434 for the far edges. Twips are 15 to the pixel and relative to the parent:
  // 100 * 15 = 1500, 400 * 15 = 6000. An index without a scene gives -1 from the screen getters
  // but 0 from the twips and record getters, so a caller cannot use one test for both.
  const Case cases[] = {
      {"screen left", master->Scene_GetSceneLeft_Screen_Px(mixer), 212},
      {"screen top", master->Scene_GetSceneTop_Screen_Px(mixer), 134},
      {"screen right", master->Scene_GetSceneRight_Screen_Px(mixer), 612},
      {"screen bottom", master->Scene_GetSceneBottom_Screen_Px(mixer), 434},
      {"screen left of 0", master->Scene_GetSceneLeft_Screen_Px(0), -1},
      {"screen top past the scenes", master->Scene_GetSceneTop_Screen_Px(outside), -1},
      {"twips left", master->Scene_GetSceneLeft(mixer), 1500},
      {"twips top", master->Scene_GetSceneTop(mixer), 750},
      {"twips width", master->Scene_GetSceneWidth(mixer), 6000},
      {"twips height", master->Scene_GetSceneHeight(mixer), 4500},
      {"twips left of 0", master->Scene_GetSceneLeft(0), 0},
      {"record left", master->GetSceneLeft(mixer), 100},
      {"record top", master->GetSceneTop(mixer), 50},
      {"record left of 0: the background", master->GetSceneLeft(0), 0},
      {"record left past the scenes", master->GetSceneLeft(outside), 0},
      {"centre x", master->GetCenterX(), 112},
      {"centre y", master->GetCenterY(), 84},
      {"index of any case", master->GetSceneIndex("mixer"), mixer},
      {"index of ''", master->GetSceneIndex(""), 0},
      {"index of an unknown name", master->GetSceneIndex("NOPE"), 0},
      {"hwnd of 0: the background", master->GetSceneWindowHwnd(0), static_cast<int32_t>(master->Hintergrund->hWnd())},
      {"hwnd of a scene", master->GetSceneWindowHwnd(mixer), static_cast<int32_t>(hwndOf(mixer))},
      {"hwnd past the scenes", master->GetSceneWindowHwnd(outside), 0},
      {"skin coordinate", master->CalcKoordinate(640), 640},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  // Index 0 has a window handle, that of the background, yet no name, no scene window and no
  // device context.
  EXPECT_EQ(master->GetSceneName(mixer), "MIXER");
  EXPECT_EQ(master->GetSceneName(0), "");
  EXPECT_EQ(master->GetSceneName(outside), "");
  EXPECT_EQ(master->GetSceneWindow(mixer), master->sceneWindow(mixer));
  EXPECT_EQ(master->GetSceneWindow(0), nullptr);
  EXPECT_NE(master->GetsceneWindowHdc(mixer), nullptr);
  EXPECT_EQ(master->GetsceneWindowHdc(0), nullptr);
  EXPECT_EQ(master->GetBGWindow(), master->Hintergrund.get());
}

TEST_F(ScenePlacementTest, ResetScenePosCentresTheRecordAgainstTheCentredParent) {
  // Screen 1024 wide, parent offset 112, scene 400 wide: (1024 - 400) / 2 - 112 = 200.
  master->SetScene(1, dialog);
  master->Scene_ResetScenePos(dialog);
  // Held by reference, so the checks after the second reset read what it wrote into this same
  // record.
  const MCTransferScene& r = *master->SceneRecords[dialog];
  EXPECT_EQ(r.windowLeft, 200);
  EXPECT_EQ(r.windowTop, (768 - 200) / 2 - 84);
  // The window follows its record: (768 - 200) / 2 - 84 = 200 from the top, measured inside MAIN,
  // with the size unchanged.
  EXPECT_EQ(plat::gui::ws().placement(hwndOf(dialog)), plat::Rect::fromSize(200, 200, 400, 200));
  // Windowed: no offset, centred on the screen directly.
  master->OnBlack = false;
  // The offsets left by SetScene are cleared by hand, as no new SetScene runs here. What remains
  // is (1024 - 400) / 2 = 312 and (768 - 200) / 2 = 284.
  master->Display.CenterX = master->Display.CenterY = 0;
  master->Scene_ResetScenePos(dialog);
  EXPECT_EQ(r.windowLeft, 312);
  EXPECT_EQ(r.windowTop, 284);
  master->Scene_ResetScenePos(0);  // nothing to centre
}

TEST_F(ScenePlacementTest, FreeSceneOnTopOnlyForShownFreeMoveableScenes) {
  master->SetScene(1, mixer, dialog);
  EXPECT_EQ(master->sceneBatch.items(), (std::vector<int32_t>{1, mixer, dialog}));
  // MIXER is put on top first, so that a raise of DIALOGBOX has something to change and a wrong
  // raise would show.
  plat::gui::ws().bringToTop(hwndOf(mixer));
  master->Scene_SetFreeSceneOnTop(mixer);  // not free-moveable: nothing
  EXPECT_EQ(master->sceneBatch.items(), (std::vector<int32_t>{1, mixer, dialog}));
  EXPECT_EQ(plat::gui::ws().children(hwndOf(1)).back(), hwndOf(mixer));
  master->Scene_SetFreeSceneOnTop(dialog);
  // Raising alters the stacking of the windows only; the list of shown scenes keeps its order.
  EXPECT_EQ(master->sceneBatch.items(), (std::vector<int32_t>{1, mixer, dialog}));
  EXPECT_EQ(plat::gui::ws().children(hwndOf(1)).back(), hwndOf(dialog));
  master->SetScene(1);
  master->Scene_SetFreeSceneOnTop(dialog);  // not shown: nothing
  EXPECT_EQ(master->sceneBatch.items(), std::vector<int32_t>{1});
}

// Success answers 1. A scene that has a parent and an index past the scenes both answer -1, and
// the refused scene keeps its flag unset. The scene need not be on screen for this, as no SetScene
// comes before.
TEST_F(ScenePlacementTest, AlwaysOnTopOnlyForFreeScenes) {
  EXPECT_EQ(master->SetAlwaysOnTopState(freeScene, true), 1);
  EXPECT_TRUE(master->sceneWindow(freeScene)->alwaysOnTop);
  EXPECT_EQ(master->SetAlwaysOnTopState(mixer, true), -1);
  EXPECT_FALSE(master->sceneWindow(mixer)->alwaysOnTop);
  EXPECT_EQ(master->SetAlwaysOnTopState(99, true), -1);
}

// Modal scenes nest: each new one takes over the input, and each reset goes back one level. The
// state is read from the block flag of every scene window, so a scene left locked by mistake shows
// up whichever it is.
TEST_F(ScenePlacementTest, ModalSceneBlocksEveryOtherAndLiftingPutsBackWhatItFound) {
  const int32_t n = master->sceneCount();
  auto all = [&](bool v) { return std::vector<bool>(static_cast<std::size_t>(n), v); };
  auto allBut = [&](int32_t s) {
    auto v = all(true);
    v[static_cast<std::size_t>(s - 1)] = false;
    return v;
  };
  master->SetScene(1, dialog, mixer);
  master->Scene_SetSceneModal(dialog);
  EXPECT_EQ(blocked(), allBut(dialog));
  // A dialog over the dialog: the new modal scene takes input, the first is blocked.
  master->Scene_SetSceneModal(mixer);
  EXPECT_EQ(blocked(), allBut(mixer));
  // Answering it leaves the first dialog modal, not everything locked.
  master->Scene_ResetSceneModal();
  EXPECT_EQ(blocked(), allBut(dialog));
  master->Scene_ResetSceneModal();
  EXPECT_EQ(blocked(), all(false));
  // A lift with nothing modal clears every block.
  master->sceneWindow(mixer)->ichDarfNichtSenden = true;
  // The flag was set by hand without a modal level behind it, so the reset has no earlier state to
  // return to and has to clear all the flags.
  master->Scene_ResetSceneModal();
  EXPECT_EQ(blocked(), all(false));

  // The same scene made modal twice is lifted by one reset.
  master->Scene_SetSceneModal(dialog);
  // A repeated call adds no second level; if it did, the single reset below would leave the dialog
  // modal.
  master->Scene_SetSceneModal(dialog);
  master->Scene_ResetSceneModal();
  EXPECT_EQ(blocked(), all(false));

  // A modal level whose scene is gone from the screen is lifted with the one above it.
  master->Scene_SetSceneModal(dialog);
  master->Scene_SetSceneModal(mixer);
  // This composition drops DIALOGBOX while its level still lies under that of MIXER. Going back to
  // it would block every visible scene in favour of one the user cannot reach.
  master->SetScene(1, mixer);
  master->Scene_ResetSceneModal();
  EXPECT_EQ(blocked(), all(false));
}

TEST_F(ScenePlacementTest, ShapeBoxAndFrameGoToTheSceneWindow) {
  EXPECT_EQ(master->Intern_CreateShapeBox(mixer, fe("B")), 7);
  EXPECT_EQ(master->Intern_CreateShapeBox(0, fe("B")), 0);
  master->Scene_StartFrame(mixer, 10, 20);
  // The short form passes -1 for each of the six values it does not take, as the log below shows;
  // this form hands its own through.
  master->Scene_StartFrame2(mixer, 10, 20, 1, 2, 3, 4, 50, 60);
  // -9 is none of the expected results, so an output that was not written can be told from one
  // that was.
  int32_t l = -9, t = -9, r = -9, b = -9;
  master->Scene_StopFrame(mixer, l, t, r, b);
  EXPECT_EQ((std::vector<int32_t>{l, t, r, b}), (std::vector<int32_t>{5, 6, 70, 80}));
  l = t = r = b = -9;
  // Scene 0 has no scene window to ask, so the outputs stay as the caller left them.
  master->Scene_StopFrame(0, l, t, r, b);
  EXPECT_EQ(l, -9);
  EXPECT_EQ(callsOf("MIXER"),
            (std::vector<std::string>{"MIXER.CreateShapeBox('B')", "MIXER.StartFrame(10,20,-1,-1,-1,-1,-1,-1)",
                                      "MIXER.StartFrame(10,20,1,2,3,4,50,60)", "MIXER.HideFrame()"}));
  EXPECT_EQ(master->Scene_ShowSceneOnTop(mixer, true), 0);
}

// A scene shaped by a mask bitmap keeps its shape where the skin's folder
// takes no cache file (a read-only installation): the shape then comes from
// the bitmap itself, at every start.
class SceneMaskTest : public FacadeTest {};

TEST_F(SceneMaskTest, AMaskWhoseCacheCannotBeWrittenShapesTheSceneAllTheSame) {
  // Its left half white: outside the shape.
  plat::Surface mask(40, 20, plat::rgb(0, 0, 0));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) mask.set(x, y, plat::rgb(255, 255, 255));
  // The mask has to be on disk before start(), which reads it while building the scene.
  root.write("c/app/Pictures/grafike/shape.bmp", *plat::saveBmp(mask, 24));
  addScene("SHAPED", plat::Rect::fromSize(10, 10, 600, 300));
  skin.scenes.back().windowMask = "\\shape.bmp";
  const std::filesystem::path folder = root.path() / "c/app/Pictures/grafike";
  // Keeps the shape of the first round, where the cache is written, for comparison with the
  // second.
  std::optional<plat::gui::Region> cached;
  for (const bool takesFiles : {true, false}) {
    SCOPED_TRACE(takesFiles ? "the cache written" : "a folder that takes no file");
    // Without this the second round would find the file written by the first and take the shape
    // from there, not from the bitmap.
    std::filesystem::remove(folder / "shape.msk");
    ::chmod(folder.c_str(), takesFiles ? 0755 : 0555);
    ASSERT_NE(start(), -1);
    ::chmod(folder.c_str(), 0755);
    const plat::gui::Region* shape = plat::gui::ws().region(hwndOf(master->GetSceneIndex("SHAPED")));
    ASSERT_NE(shape, nullptr) << "the scene has no shape";
    EXPECT_FALSE(shape->contains(0, 0)) << "the white half is in the shape";
    // Also proves that the second round really ran without a cache file.
    EXPECT_EQ(std::filesystem::exists(folder / "shape.msk"), takesFiles);
    if (cached) {
      EXPECT_EQ(*shape, *cached) << "not the shape the cache gives";
    }
    // Copied by value, since the pointer refers to a region of a window that the unloading below
    // takes down.
    cached = *shape;
    master->UnloadAll();
    master.reset();
  }
}

}  // namespace
