// The 3D studio on screen: it opens from the main scene with the engine's 3D
// view in its preview rectangle, the view moves while the song plays, and
// the studio's light and scales go into a saved mix and come back with it.
#include "ProgramFixture.h"
#include "features/arranger/qb_Arranger.h"
#include "features/video/qb_3DStudio.h"
#include "foundation/KeyReceiver.h"
#include "platform/audioengine/Facts.h"
#include "platform/audioengine/entry/EngineState.h"

using namespace programtest;

namespace {

namespace ae = plat::audioengine;

class Studio3DSceneTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    copyDemoSong();
  }
  MCAppMaster2& master() { return *main->appMaster(); }
  int32_t at(const std::string& element) { return master().GetElementIndex(element); }
  void slide(const std::string& element, double value) {
    master().SetScrollerValue(at(element), value);
    ASSERT_TRUE(runFor(50));
  }
  void space() {
    script("key down SPACE\nkey up SPACE\nwait 100\n");
    ASSERT_TRUE(runFor(200));
  }
  // The screen's pixels inside a rectangle.
  static plat::Surface part(const plat::Rect& r) {
    const plat::Surface screen = plat::gui::ws().screen();
    plat::Surface out(r.width(), r.height());
    for (int y = 0; y < r.height(); ++y)
      for (int x = 0; x < r.width(); ++x) out.set(x, y, screen.at(r.left + x, r.top + y));
    return out;
  }
  plat::Rect viewRect() { return plat::gui::ws().windowRect(ae::animatorWindow()); }
  // The preview rectangle of the scene on screen.
  plat::Rect previewRect() {
    ElementControl* e = master().element(at("AN_PREVIEWWINDOW"));
    const plat::Point c = centreOf("AN_PREVIEWWINDOW");
    return plat::Rect::fromSize(c.x - e->BWidth / 2, c.y - e->BHeight / 2, e->BWidth, e->BHeight);
  }
};

TEST_F(Studio3DSceneTest, TheViewSitsInThePreviewAndMovesWhileTheSongPlays) {
  started(false);
  ASSERT_TRUE(runFor(300));
  clickOn("MA_ANIMATOR");
  ASSERT_EQ(main->organizer().actualScene(), "ANIMATOR");
  const plat::Rect view = viewRect();
  ASSERT_FALSE(view.empty());
  EXPECT_TRUE(plat::gui::ws().isShown(ae::animatorWindow()));
  EXPECT_EQ(view.intersect(previewRect()), view) << "the 3D view lies inside the preview rectangle";

  const plat::Surface stopped = part(view);
  ASSERT_TRUE(runFor(500));
  EXPECT_TRUE(part(view) == stopped) << "a stopped song stands still";

  space();
  ASSERT_TRUE(main->features().find<qb_Arranger>()->isPlaying);
  ASSERT_TRUE(runFor(600));
  const plat::Surface first = part(view);
  ASSERT_TRUE(runFor(700));
  const plat::Surface second = part(view);
  EXPECT_FALSE(first == second) << "the view moves with the song";
  EXPECT_FALSE(first == stopped);
  space();
}

// Full screen only while the song plays; the next key puts the view back
// into its scene and the button back to passive.
TEST_F(Studio3DSceneTest, FullScreenWhileTheSongPlaysEndsWithAKey) {
  started(false);
  ASSERT_TRUE(runFor(300));
  clickOn("MA_ANIMATOR");
  const plat::Rect inScene = viewRect();
  clickOn("AN_FULLSCREEN");
  EXPECT_EQ(viewRect(), inScene) << "nothing happens while the song stands";

  space();
  clickOn("AN_FULLSCREEN");
  EXPECT_EQ(viewRect(), plat::Rect::fromSize(0, 0, 1024, 768));
  EXPECT_EQ(plat::gui::ws().focus(), main->services().windows.keyReceiver().hWnd());
  script("key down A\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(viewRect(), inScene);
  EXPECT_EQ(master().GetButtonState(at("AN_FULLSCREEN")), "passive");
  EXPECT_EQ(main->services().foundation.values.FullScreenFlag, "false");
  script("key up A\nwait 100\n");
  ASSERT_TRUE(runFor(200));

  // Ctrl+F: letting go of the keys that started it does not end it.
  script("key down CONTROL\nkey down F\nwait 100\nkey up F\nkey up CONTROL\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  EXPECT_EQ(viewRect(), plat::Rect::fromSize(0, 0, 1024, 768)) << "Ctrl+F shows full screen and stays";
  EXPECT_EQ(main->services().foundation.values.FullScreenFlag, "true");
  script("key down B\nkey up B\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(viewRect(), inScene);
  space();
}

// A right click on free space of the arranger below the view opens the
// studio's menu; its entries reset the picture and open the video export.
TEST_F(Studio3DSceneTest, TheStudioMenuResetsThePictureAndOpensTheVideoExport) {
  started(false);
  ASSERT_TRUE(runFor(300));
  clickOn("MA_ANIMATOR");
  const plat::Rect track = plat::gui::ws().windowRect(ae::arrangerWindow());
  const plat::Point freeSpace{track.right - 40, track.bottom - 10};
  auto pick = [&](int row) {
    script("move " + pointText(freeSpace) + "\ndown right\nup right\nwait 100\n");
    ASSERT_TRUE(runFor(300));
    auto& menus = main->appMaster()->InterfaceObject.activeContextFormColl;
    ASSERT_EQ(menus.size(), 1u) << "the menu did not open";
    const plat::Rect r = plat::gui::ws().windowRect(static_cast<plat::gui::Hwnd>(menus[0]));
    const int height = (r.height() - 8) / 2;
    testsupport::ProgramWorld::forgetEngineCalls();
    script("click " + pointText({r.left + 10, r.top + (row - 1) * height + height / 2}) + "\nwait 100\n");
    ASSERT_TRUE(runFor(300));
  };
  pick(2);  // "Reset video"
  EXPECT_TRUE(inOrder(testsupport::ProgramWorld::engineCalls(),
                      {"SendProxyCommand,Update3D,0", "SendProxyCommand,UpdateArranger,0", "Clear3D"}));
  EXPECT_NEAR(ae::trackScale(51), 0.9995, 1e-9) << "the scales stay as their sliders show them";

  const auto videoExport =
      static_cast<plat::gui::Hwnd>(master().GetSceneWindowHwnd(master().GetSceneIndex("VIDEOEXPORT")));
  EXPECT_FALSE(plat::gui::ws().isShown(videoExport));
  pick(1);  // "Export video..."
  EXPECT_TRUE(plat::gui::ws().isShown(videoExport));
}

// The pool opened in the 3D studio shows its 3D categories, whose first
// lists the library's background mixes in the engine's sample list.
TEST_F(Studio3DSceneTest, ThePoolOffersThe3DMixes) {
  started(false);
  ASSERT_TRUE(runFor(300));
  clickOn("MA_ANIMATOR");
  testsupport::ProgramWorld::forgetEngineCalls();
  clickOn("MA_SAMPLEPOOL");
  for (const char* button : {"SP_SKYBOX", "SP_OUTER", "SP_STARS"})
    EXPECT_NE(master().element(at(button))->BStatus().value_or(4), 4) << button;
  EXPECT_EQ(master().element(at("SP_BEATS"))->BStatus().value_or(4), 4);
  const Log made = engineCalls({"CreateArchiveClip"});
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(
      made[0].rfind("CreateArchiveClip,0,1,Night Sky,C:\\Quelbo\\Morvel4\\QSB\\BACKGROUNDS\\BG1\\Night Sky.mix,", 0),
      0u)
      << made[0];
}

TEST_F(Studio3DSceneTest, LightAndScalesGoIntoTheMixAndComeBack) {
  started(false);
  ASSERT_TRUE(runFor(300));
  clickOn("MA_ANIMATOR");
  // Loaded without 3D settings, the demo song is lit from the colour table as
  // the colour scrollers stand, not left black.
  EXPECT_NE(ae::detail::state().ambient, (std::array<int32_t, 3>{0, 0, 0}));

  const std::vector<std::pair<const char*, int32_t>> values = {{"AN_COLOUR01", 120},     {"AN_INTENSITY01", 70},
                                                               {"AN_BRIGHTNESS01", 140}, {"AN_SCALE01", 900},
                                                               {"AN_SCALE02", 100},      {"AN_SCALE03", 600}};
  for (const auto& [element, value] : values) slide(element, value);
  const std::array<int32_t, 3> light = ae::detail::state().ambient;
  const std::map<int32_t, double> scales = ae::detail::state().trackScales;
  ASSERT_EQ(scales.size(), 3u);
  EXPECT_NEAR(scales.at(51), 1.85, 1e-9);
  EXPECT_NEAR(scales.at(52), 0.65, 1e-9);
  EXPECT_NEAR(scales.at(53), 1.4, 1e-9);

  const std::string path = std::string(kProgramFolder) + "studio.mix";
  main->features().find<qb_Arranger>()->SaveMix(path, "", "");
  ASSERT_TRUE(plat::files::fileExists(path));

  for (const auto& [element, value] : values) slide(element, value / 2);
  ASSERT_NE(ae::detail::state().ambient, light);

  main->state().CurrentMixPath = path;
  main->state().ApplyMixSettingsRequest = true;
  ASSERT_TRUE(runFor(300));
  for (const auto& [element, value] : values) EXPECT_EQ(master().GetScrollerValue(at(element)), value) << element;
  EXPECT_EQ(ae::detail::state().ambient, light);
  EXPECT_EQ(ae::detail::state().trackScales, scales);
}

}  // namespace
