/*
 * Checks the hidden window that takes a key while the 3D view fills the screen, and the file host
 * that starts the player for a picked file. The tests drive the headless window system with
 * injected keys and clicks, let processPendingMessagesOnce deliver them, and then read the traces
 * left behind: the recorded calls, the screen mode calls noted by the toollib and the values in
 * the context.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessWindowsFixture.h"
#include "RecordingWindowCalls.h"
#include "foundation/ExplorerHost.h"
#include "foundation/KeyReceiver.h"
#include "foundation/SystemFacts.h"
#include "platform/files/Files.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/toollib/ToolLib.h"
#include "support/TempDir.h"

namespace {

constexpr uint32_t kWinXp = 0x00000105u;  // 5.1
constexpr uint32_t kWin98 = 0xC0000A04u;  // 4.10, Windows 95 family

class KeyReceiverTest : public HeadlessWindowsFixture {
 protected:
  void SetUp() override {
    HeadlessWindowsFixture::SetUp();
    plat::toollib::reset();
    context.values.DisplayWidth = 1024;
    context.values.DisplayHeight = 768;
    context.values.ColourDepth = 32;
    services = std::make_unique<WindowServices>(context);
    calls = std::make_unique<RecordingWindowCalls>(*services);
  }
  void TearDown() override {
    // Dropped before the base TearDown, in the reverse of the order in which SetUp built things.
    services.reset();
    plat::toollib::reset();
    HeadlessWindowsFixture::TearDown();
  }

  // Declared before services and so destroyed after it; the services work on this very object,
  // which is how the tests see FullScreenFlag change.
  FoundationContext context;
  std::unique_ptr<WindowServices> services;
  std::unique_ptr<RecordingWindowCalls> calls;
};

TEST_F(KeyReceiverTest, AnyKeyEndsTheFullScreenView) {
  const std::vector<std::string> restored = {"SetButtonStateSilent 77 passive force", "R_Move3DWindow -1 -1 -1 -1",
                                             "R_Set3DParent -1 1", "UB_SetFocus"};
  struct Case {
    std::string name;
    std::string flag;
    uint32_t version;
    bool switchedBefore;
    std::string screenCall;  // "" for none
  };
  const std::vector<Case> cases = {
      {"not full screen", "false", kWinXp, false, ""},
      {"first switch of the run on the NT family", "true", kWinXp, false, "AScreenMode"},
      {"the flag in any case", "TRUE", kWinXp, false, "AScreenMode"},
      {"first switch on the older family", "true", kWin98, false, "AScreenMode98"},
      {"every later switch", "true", kWinXp, true, "AScreenChange"},
      {"every later switch, older family", "True", kWin98, true, "AScreenChange"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::toollib::reset();
    context.facts.version = [&c] { return c.version; };
    context.values.FullScreenFlag = c.flag;
    // Decides which call a full-screen row expects: false gives AScreenMode or, on the older
    // family, AScreenMode98; true gives AScreenChange on both.
    context.toolBox.switchModeUsed = c.switchedBefore;
    // Set in the row without full screen too, so that the test can see it left alone there.
    services->values.FullScreen3D = true;
    calls->log.clear();

    Receiver& receiver = services->keyReceiver();
    ws().setFocus(receiver.hWnd());
    ws().injectKey(plat::gui::vk::Space, true);
    ws().injectText(" ");
    ws().injectKey(plat::gui::vk::Space, false);
    ws().processPendingMessagesOnce();

    const auto screenCalls = plat::toollib::screenModeCalls();
    if (c.screenCall.empty()) {
      EXPECT_TRUE(screenCalls.empty());
      EXPECT_TRUE(calls->log.empty());
      EXPECT_TRUE(services->values.FullScreen3D);
      EXPECT_EQ(context.values.FullScreenFlag, c.flag);
      continue;
    }
    ASSERT_EQ(screenCalls.size(), 1u);  // down, press and up restore once
    EXPECT_EQ(screenCalls[0].function, c.screenCall);
    EXPECT_EQ(screenCalls[0].width, 1024);
    EXPECT_EQ(screenCalls[0].height, 768);
    EXPECT_EQ(screenCalls[0].bitsPerPixel, 32);
    EXPECT_EQ(calls->log, restored);
    EXPECT_FALSE(services->values.FullScreen3D);
    EXPECT_EQ(context.values.FullScreenFlag, "false");
    EXPECT_TRUE(context.toolBox.switchModeUsed);
  }
}

TEST_F(KeyReceiverTest, ReceiverIsAHiddenWindowOfItsOwn) {
  const Receiver& receiver = services->keyReceiver();
  EXPECT_EQ(ws().caption(receiver.hWnd()), "Receiver");
  EXPECT_FALSE(ws().isVisible(receiver.hWnd()));
  EXPECT_EQ(ws().windowRect(receiver.hWnd()), plat::Rect::fromSize(0, 0, 320, 240));
  EXPECT_EQ(&services->keyReceiver(), &receiver);
}

TEST_F(KeyReceiverTest, ExplorerHostPreListensThePickedFileEvenWhenItIsGone) {
  testsupport::TempDir dir;
  const std::filesystem::path savedRoot = plat::files::root();
  plat::files::setRoot(dir.path());
  dir.write("c/Sounds/a.wav", "x");
  dir.write("c/Sounds/b.mp3", "x");

  qB_Ex& host = services->explorerHost();
  EXPECT_EQ(ws().parent(host.qbe().hWnd()), host.hWnd());
  host.qbe().setPatterns({"*.mp3", "*.wav", "*.qsb"});
  host.qbe().setFolder("C:\\Sounds\\");
  ws().show(host.hWnd(), true);
  // Aims three pixels into row 1, counting rows from 0: with a row height of 16 that would be y =
  // 19. The log below shows that this row holds a.wav.
  ws().setCursorPos({20, 1 * host.qbe().rowHeight() + 3});
  ws().injectMouseButton(plat::gui::button::Left, true);
  ws().injectMouseButton(plat::gui::button::Left, false);
  ws().processPendingMessagesOnce();
  EXPECT_EQ(calls->log, (std::vector<std::string>{"PlayerStart C:\\Sounds\\a.wav"}));

  // The list was filled while b.mp3 still existed; picking row 2 afterwards must still hand its
  // path to the player.
  std::filesystem::remove(dir.path() / "c/Sounds/b.mp3");
  host.qbe().pick(2);
  EXPECT_EQ(calls->log.back(), "PlayerStart C:\\Sounds\\b.mp3");
  // The root is shared by the whole process, so later tests would otherwise look in this test's
  // folder. The checks above are EXPECTs, so a failing one still reaches this line.
  plat::files::setRoot(savedRoot);
}

}  // namespace
