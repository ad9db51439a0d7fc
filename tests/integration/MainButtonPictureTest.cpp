// The demo installation on the headless backend: a click on a main-scene
// button shows its active picture where the passive one was.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/clock/Clock.h"
#include "platform/gfx/SurfaceTools.h"
#include "platform/gui/Gui.h"
#include "skin/engine/CommunicationObject.h"
#include "skin/engine/MCAppMaster2.h"
#include "support/program/ProgramWorld.h"

namespace {

// Each test gets a freshly initialised skin master on a headless world with the demo installation;
// init's result is kept in started for the test body to check.
class MainButtonPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!world.demoInstalled()) GTEST_SKIP() << "demo installation not assembled";
    master = std::make_unique<MCAppMaster2>(world.services().foundation);
    for (const char* flag : {"NoSleep", "NOINTRO"}) master->SetFlags(flag);
    started = master->init("Quelbo_AM.ini", "Quelbo", "C:\\Quelbo\\Morvel4\\Program\\", "icon.ico", true, "", false, 0);
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when master is still null. Resetting master here
    // ends it while com and world, which it was given, still exist.
    if (master) master->UnloadAll();
    master.reset();
  }

  testsupport::ProgramWorld world{100000, testsupport::HeadlessWorld::Root::Demo};
  std::unique_ptr<MCAppMaster2> master;
  CommunicationObject com;
  int32_t started = -1;
};

}  // namespace

TEST_F(MainButtonPictureTest, AClickShowsTheActivePicture) {
  ASSERT_NE(started, -1);
  master->SetComObject(&com);
  const int32_t main = master->GetSceneIndex("MAIN");
  master->ShowScene(main);
  master->LoadSources(main);
  master->PaintScene(main);
  ElementControl* play = master->element(master->GetElementIndex("MA_PLAY"));
  ASSERT_NE(play, nullptr);
  auto& ws = plat::gui::ws();
  const auto scene = static_cast<plat::gui::Hwnd>(master->sceneWindow(main)->hWnd());
  const plat::Rect button = plat::Rect::fromSize(play->BLeft, play->BTop, play->BWidth, play->BHeight);
  // Copied before the press, because the later comparison needs the pixels from before the click.
  const plat::Surface passive = plat::copyRect(*ws.surface(scene), button);

  const plat::Point at = ws.clientToScreen(scene, {button.left + button.width() / 2, button.top + button.height() / 2});
  ws.setCursorPos(at);
  // Press and release each get their own message pass and MainLoop turn, so the program handles
  // them as two separate steps.
  ws.injectMouseButton(plat::gui::button::Left, true);
  ws.processPendingMessagesOnce();
  master->MainLoop();
  ws.injectMouseButton(plat::gui::button::Left, false);
  ws.processPendingMessagesOnce();
  master->MainLoop();

  EXPECT_EQ(play->BStatus(), std::optional<int32_t>(ElementState::Active));
  const plat::Surface active = plat::copyRect(*ws.surface(scene), button);
  // More than a quarter of the pixels must differ: an 80 by 40 button has 3200, so at least 801.
  EXPECT_GT(plat::countDifferentPixels(passive, active), button.width() * button.height() / 4)
      << "the active picture replaced the passive one";
  // The button's rectangle is relative to the scene, so it is shifted by the window's origin: left
  // 100 in a window at 10 becomes 110.
  const plat::Rect sceneOnScreen = ws.windowRect(scene);
  EXPECT_EQ(plat::copyRect(ws.screen(), button.offset(sceneOnScreen.left, sceneOnScreen.top)), active)
      << "and the screen shows it";
}
