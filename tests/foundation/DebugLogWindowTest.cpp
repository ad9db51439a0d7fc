/*
 * Checks the debug window, from its numbered list of lines to its place among the other windows.
 * Each test gets a context, window services built on it and a recorder for window calls, all on
 * top of a headless window system. Lines reach the window either directly or through the toolbox's
 * trace, which loads the window by itself when its switch is on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HeadlessWindowsFixture.h"
#include "RecordingWindowCalls.h"
#include "foundation/DebugLogWindow.h"

namespace {

class DebugLogWindowTest : public HeadlessWindowsFixture {
 protected:
  void SetUp() override {
    HeadlessWindowsFixture::SetUp();
    services = std::make_unique<WindowServices>(context);
    calls = std::make_unique<RecordingWindowCalls>(*services);
  }
  void TearDown() override {
    // The services go first, while the window system their windows live in still exists.
    services.reset();
    HeadlessWindowsFixture::TearDown();
  }

  FoundationContext context;
  std::unique_ptr<WindowServices> services;
  std::unique_ptr<RecordingWindowCalls> calls;
};

TEST_F(DebugLogWindowTest, NewestLineOnTopNumberedFromOne) {
  IlvanesDebugger& window = services->debugWindow();
  window.Load();
  window.PrintListe("a");
  window.PrintListe("b");
  EXPECT_EQ(window.ListeText(), "2\tb\r\n1\ta\r\n");
}

TEST_F(DebugLogWindowTest, TheTraceLoadsTheWindowAndWritesIntoIt) {
  EXPECT_EQ(ws().findWindow("Debugger"), 0u);
  // Must be set before the channels are opened, since opening them is what loads the window.
  context.trace.DebugWindowSwitch = true;  // as if the switch file's third line stayed on
  context.toolBox.OpenTraceChannels();
  const plat::gui::Hwnd h = ws().findWindow("Debugger");
  ASSERT_NE(h, 0u);
  EXPECT_TRUE(ws().isShown(h));
  EXPECT_EQ(ws().parent(h), 0u);
  context.toolBox.MakeMSG("step", false, false, true, false);
  // rfind from position 0 tests just the beginning, leaving open what follows the second tab.
  EXPECT_EQ(services->debugWindow().ListeText().rfind("1\tstep\t", 0), 0u);
}

TEST_F(DebugLogWindowTest, ResizeLaysOutTheTextBoxUnlessTheThreeDViewIsFullScreen) {
  IlvanesDebugger& window = services->debugWindow();
  window.Load();
  EXPECT_EQ(window.ListeRect(), plat::Rect::fromSize(0, 0, 313, 665));
  const plat::gui::Hwnd other = shownWindow();
  // Put behind the other window, so that coming to the top later is a real change.
  ws().setWindowPos(window.hWnd(), plat::gui::HwndBottom, 40, 30, 200, 150, plat::gui::swp::NoActivate);

  // In this state the text box keeps its old size although the window is now 200 by 150.
  context.values.FullScreenFlag = "TRUE";
  window.Resize();
  EXPECT_EQ(window.ListeRect(), plat::Rect::fromSize(0, 0, 313, 665));

  context.values.FullScreenFlag = "false";
  const plat::gui::Hwnd active = ws().activeWindow();
  window.Resize();
  // The box is 10 pixels smaller than the window each way: 200 by 150 gives 190 by 140.
  EXPECT_EQ(window.ListeRect(), plat::Rect::fromSize(0, 0, 190, 140));
  EXPECT_EQ(ws().windowRect(window.hWnd()), plat::Rect::fromSize(40, 30, 200, 150));
  EXPECT_EQ(ws().children(0).back(), window.hWnd());  // brought to the top ...
  EXPECT_EQ(ws().activeWindow(), active);             // ... without being activated
  (void)other;
}

TEST_F(DebugLogWindowTest, AnchoredToSceneOneAndDetachedAgain) {
  const plat::gui::Hwnd scene = shownWindow();
  // Verankern takes its parent from this value; Loesen makes the window top-level again.
  calls->sceneWindow = static_cast<int32_t>(scene);
  IlvanesDebugger& window = services->debugWindow();
  window.Load();
  window.Verankern();
  EXPECT_EQ(ws().parent(window.hWnd()), scene);
  window.Loesen();
  EXPECT_EQ(ws().parent(window.hWnd()), 0u);
}

}  // namespace
