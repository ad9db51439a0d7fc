// Timers fire from any message loop; modal loops nest and block the windows
// outside them.
#include <functional>

#include "GuiFixture.h"
#include "platform/gui/Covering.h"
#include "platform/gui/VirtualKeys.h"

namespace guitest {
namespace {

class TimersModal : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    background = window(0, {0, 0, 320, 240});
    dialog = window(background, {100, 80, 220, 160});
    watch(background);
    watch(dialog);
  }
  Hwnd background = 0, dialog = 0;
};

TEST_F(TimersModal, TimersFireOncePerPeriodWhateverLoopRuns) {
  std::vector<uint32_t> fast, slow;
  ws().setTimer(background, 1, 40, [&](uint32_t) { fast.push_back(plat::clock::now()); });
  ws().setTimer(background, 2, 200, [&](uint32_t) { slow.push_back(plat::clock::now()); });
  for (int i = 0; i < 100; ++i) {  // a main loop that sleeps 5 ms a pass
    ws().processPendingMessagesOnce();
    plat::clock::sleep(5);
  }
  EXPECT_EQ(fast.size(), 12u);  // 500 ms
  EXPECT_EQ(slow.size(), 2u);
  EXPECT_EQ(fast.front(), 1040u);
  EXPECT_EQ(fast[1] - fast[0], 40u);
}

TEST_F(TimersModal, ATimerWithoutCallbackSendsTimerMessages) {
  ws().setTimer(dialog, 7, 100);
  plat::clock::advance(100);
  ws().processPendingMessagesOnce();
  const auto timers = take(MessageType::Timer);
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].hwnd, dialog);
  EXPECT_EQ(timers[0].timerId, 7u);
  // A late loop gets one message, not a burst.
  plat::clock::advance(1000);
  ws().processPendingMessagesOnce();
  ws().processPendingMessagesOnce();
  EXPECT_EQ(take(MessageType::Timer).size(), 2u);
  EXPECT_TRUE(ws().killTimer(dialog, 7));
  EXPECT_FALSE(ws().killTimer(dialog, 7));
}

TEST_F(TimersModal, TimersFireInsideAModalLoop) {
  int ticks = 0;
  ws().setTimer(0, 0, 40, [&](uint32_t) { ++ticks; });
  const uint32_t start = plat::clock::now();
  EXPECT_TRUE(ws().runModalLoop(dialog, [&] { return ticks >= 5; }));
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(plat::clock::now() - start, 200u);
}

TEST_F(TimersModal, AModalLoopBlocksInputOutsideItsWindow) {
  int ticks = 0;
  ws().setTimer(0, 0, 40, [&](uint32_t) { ++ticks; });
  ws().injectMouseMove({10, 10});
  ws().injectMouseButton(button::Left, true);  // on the background: dropped
  ws().injectMouseButton(button::Left, false);
  ws().injectMouseMove({110, 90});
  ws().injectMouseButton(button::Left, true);  // on the dialog: delivered
  ws().runModalLoop(dialog, [&] { return ticks > 0; });
  const auto downs = take(MessageType::MouseDown);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].hwnd, dialog);
  EXPECT_EQ(ws().modalWindow(), 0u);
  // Outside the loop the background takes input again.
  click({10, 10});
  EXPECT_EQ(take(MessageType::MouseDown).size(), 2u);
}

// A key that ends a modal loop (Enter answering a question) with a click
// right behind it in the same pass: the loop's pass ends at the key, and the
// click is the loop outside's, taken once the loop's caller has its answer,
// not dropped at a dialog that is done; whether the dialog hides itself at
// the key or only once its loop has returned.
TEST_F(TimersModal, InputBehindTheMessageThatEndsAModalLoopIsTheLoopOutsides) {
  for (const bool hidesItself : {false, true}) {
    SCOPED_TRACE(hidesItself ? "the dialog hidden at the key" : "the dialog hidden after its loop");
    ws().show(dialog, true);
    bool done = false;
    ws().setHandler(dialog, [&](Message& m) {
      if (m.type == MessageType::KeyDown && m.key == plat::gui::vk::Return) {
        done = true;
        if (hidesItself) ws().show(dialog, false);
      }
      return true;
    });
    ws().setFocus(dialog);
    ws().injectKey(plat::gui::vk::Return, true);
    ws().injectKey(plat::gui::vk::Return, false);
    ws().injectMouseMove({10, 10});
    ws().injectMouseButton(button::Left, true);
    ws().injectMouseButton(button::Left, false);
    const std::size_t before = take(MessageType::MouseDown).size();
    ws().runModalLoop(dialog, [&] { return done; });
    EXPECT_EQ(take(MessageType::MouseDown).size(), before) << "the click acted before the loop's caller had its answer";
    ws().show(dialog, false);
    ws().processPendingMessagesOnce();
    const auto downs = take(MessageType::MouseDown);
    ASSERT_EQ(downs.size(), before + 1) << "the click was lost";
    EXPECT_EQ(downs.back().hwnd, background);
  }
}

// A window held modal without a loop (the program's skinned dialogs) keeps
// the mouse, the wheel and drops to itself while it shows; the keys still go
// to the focus, and a press made before it came up ends on its own window.
TEST_F(TimersModal, AWindowHeldModalKeepsThePointerAndDropsButNotTheKeys) {
  const auto reached = [&](MessageType type) {
    std::vector<Hwnd> to;
    for (const Message& m : take(type)) to.push_back(m.hwnd);
    log_.clear();
    return to;
  };
  ws().injectMouseMove({10, 10});
  ws().injectMouseButton(button::Left, true);
  ws().processPendingMessagesOnce();
  ws().holdModal(dialog);
  ws().injectMouseButton(button::Left, false);
  ws().processPendingMessagesOnce();
  EXPECT_EQ(reached(MessageType::MouseUp), std::vector<Hwnd>{background}) << "the earlier press is left held";

  const struct {
    const char* gesture;
    MessageType type;
    std::function<void(Point)> make;
  } gestures[] = {
      {"a click", MessageType::MouseDown, [&](Point p) { click(p); }},
      {"a move", MessageType::MouseMove, [&](Point p) { ws().injectMouseMove(p); }},
      {"the wheel", MessageType::MouseWheel,
       [&](Point p) {
         ws().injectMouseMove(p);
         ws().injectWheel(120);
       }},
      {"a drop", MessageType::DropFiles, [&](Point p) { ws().injectDrop(p, "/tmp/a.wav"); }},
  };
  for (const auto& g : gestures) {
    SCOPED_TRACE(g.gesture);
    g.make({10, 10});
    ws().processPendingMessagesOnce();
    EXPECT_EQ(reached(g.type), std::vector<Hwnd>{}) << "outside the held window";
    g.make({110, 90});
    ws().processPendingMessagesOnce();
    EXPECT_EQ(reached(g.type), std::vector<Hwnd>{dialog});
  }
  ws().setFocus(background);
  ws().injectKey(vk::Return, true);
  ws().processPendingMessagesOnce();
  EXPECT_EQ(reached(MessageType::KeyDown), std::vector<Hwnd>{background}) << "the keys go to the focus";

  // Hidden, it holds nothing; shown again, it holds again; let go, nothing.
  ws().show(dialog, false);
  click({10, 10});
  EXPECT_EQ(reached(MessageType::MouseDown), std::vector<Hwnd>{background});
  ws().show(dialog, true);
  click({10, 10});
  EXPECT_EQ(reached(MessageType::MouseDown), std::vector<Hwnd>{});
  ws().letGoModal(dialog);
  click({10, 10});
  EXPECT_EQ(reached(MessageType::MouseDown), std::vector<Hwnd>{background});
}

TEST_F(TimersModal, ModalLoopsNestAndEndWithTheirWindow) {
  const Hwnd inner = window(background, {120, 90, 200, 150});
  std::vector<std::string> events;
  bool innerStarted = false;
  int outerTicks = 0;
  ws().setTimer(0, 0, 50, [&](uint32_t) {
    ++outerTicks;
    if (innerStarted) return;
    innerStarted = true;
    events.push_back("inner start");
    // Destroying the inner window ends the inner loop; the outer timer goes on.
    ws().setTimer(0, 0, 120, [&](uint32_t id) {
      ws().killTimer(0, id);
      ws().destroyWindow(inner);
    });
    EXPECT_TRUE(ws().runModalLoop(inner, {}));
    EXPECT_EQ(ws().modalWindow(), dialog);
    events.push_back("inner end");
  });
  ws().runModalLoop(dialog, [&] { return !events.empty() && events.back() == "inner end"; });
  EXPECT_EQ(events, (std::vector<std::string>{"inner start", "inner end"}));
  EXPECT_GE(outerTicks, 3);  // kept firing inside the inner loop
  EXPECT_FALSE(ws().isWindow(inner));
}

// A window over others on purpose: one its maker marks (a menu, a tip),
// with what lies in it, and a modal window while it holds the rest back.
TEST_F(TimersModal, WhatCoversOnPurposeIsMarkedOrModal) {
  const Hwnd menu = window(0, {0, 0, 40, 40});
  const Hwnd item = window(menu, {0, 0, 10, 10});
  coverOnPurpose(ws(), menu);
  EXPECT_TRUE(coversOnPurpose(ws(), menu));
  EXPECT_TRUE(coversOnPurpose(ws(), item)) << "what lies in it";
  EXPECT_FALSE(coversOnPurpose(ws(), background));
  EXPECT_FALSE(coversOnPurpose(ws(), dialog)) << "not modal yet";

  bool inLoop = false;
  ws().setTimer(0, 0, 30, [&](uint32_t id) {
    ws().killTimer(0, id);
    inLoop = coversOnPurpose(ws(), dialog);
    ws().show(dialog, false);
  });
  ws().runModalLoop(dialog, {});
  EXPECT_TRUE(inLoop) << "while its modal loop runs";
  EXPECT_FALSE(coversOnPurpose(ws(), dialog)) << "after it";
  ws().show(dialog, true);
  ws().holdModal(dialog);
  EXPECT_TRUE(coversOnPurpose(ws(), dialog)) << "held modal";
  ws().letGoModal(dialog);
  EXPECT_FALSE(coversOnPurpose(ws(), dialog)) << "let go";

  // A marked window held modal and let go keeps its mark; a window that
  // went takes its mark with it.
  ws().holdModal(menu);
  ws().letGoModal(menu);
  EXPECT_TRUE(coversOnPurpose(ws(), menu));
  ws().destroyWindow(menu);
  EXPECT_FALSE(coversOnPurpose(ws(), menu));
}

TEST_F(TimersModal, AQuitRequestEndsModalLoops) {
  ws().setTimer(0, 0, 30, [&](uint32_t) { ws().requestQuit(); });
  EXPECT_FALSE(ws().runModalLoop(dialog, {}));
  ws().clearQuitRequest();
  // A hidden modal window ends its loop at once.
  ws().show(dialog, false);
  EXPECT_TRUE(ws().runModalLoop(dialog, {}));
}

}  // namespace
}  // namespace guitest
