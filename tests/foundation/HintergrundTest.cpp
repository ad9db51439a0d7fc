/*
 * Checks the background window: its placement, wheel hook, mouse and key forwarding, and the quick
 * tip it owns. Input is injected into a headless window system and passes through the window to
 * two recorders, one that notes the calls made to the application master as text and one that
 * holds the wheel values. The tests then compare those records, or the window rectangles and
 * pixels, with what is expected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessWindowsFixture.h"
#include "foundation/FoundationContext.h"
#include "foundation/Hintergrund.h"

namespace {

using plat::Rect;

// Turns each call into one line of text, so that a whole sequence, including its order, can be
// compared at once.
struct RecordingAppMaster : BackgroundAppMaster {
  std::vector<std::string> calls;
  void KeyDown(int32_t key, int32_t shift) override { calls.push_back("KeyDown " + num(key) + " " + num(shift)); }
  void KeyUp(int32_t key, int32_t shift) override { calls.push_back("KeyUp " + num(key) + " " + num(shift)); }
  void SendMausDown(int16_t b, int16_t s, float x, float y, const std::string& scene, int32_t index) override {
    calls.push_back("SendMausDown " + mouse(b, s, x, y, scene, index));
  }
  void SendMausMove(int16_t b, int16_t s, float x, float y, const std::string& scene, int32_t index) override {
    calls.push_back("SendMausMove " + mouse(b, s, x, y, scene, index));
  }
  void SendMausUp(int16_t b, int16_t s, float x, float y, const std::string& scene, int32_t index) override {
    calls.push_back("SendMausUp " + mouse(b, s, x, y, scene, index));
  }
  void Universalereignis(const std::string& name, int16_t value0) override {
    calls.push_back("Universalereignis " + name + " " + num(value0));
  }
  static std::string num(int64_t v) { return std::to_string(v); }
  static std::string mouse(int16_t b, int16_t s, float x, float y, const std::string& scene, int32_t index) {
    // Coordinates are cut to whole numbers, so a difference in the fraction alone would go
    // unnoticed.
    return num(b) + " " + num(s) + " " + num(static_cast<int>(x)) + " " + num(static_cast<int>(y)) + " " + scene + " " +
           num(index);
  }
};

struct WheelValues : BackgroundInterfaceObject {
  int32_t element = 0;
  int32_t value = 0;
  bool send = false;
  int32_t MouseWheelElement() override { return element; }
  int32_t MouseWheelValue() override { return value; }
  void setMouseWheelValue(int32_t v) override { value = v; }
  void setSendMouseWheelEvent(bool v) override { send = v; }
};

class HintergrundTest : public HeadlessWindowsFixture {
 protected:
  void SetUp() override {
    HeadlessWindowsFixture::SetUp();
    // The screen size must be known before init, which sizes the window by it.
    context.values.ScreenWidthPixels = 1024;
    context.values.ScreenHeightPixels = 768;
    window = std::make_unique<Hintergrund>(context);
    window->SetApplicationMaster(&master);
    window->init(true, &wheel, 0, 0, -1, -1);
    ws().show(window->hWnd(), true);
    // Drops what init and show have already reported, so that the tests start with an empty list.
    master.calls.clear();
  }
  void TearDown() override {
    // The window is destroyed while its window system still exists.
    window.reset();
    HeadlessWindowsFixture::TearDown();
  }

  FoundationContext context;
  RecordingAppMaster master;
  WheelValues wheel;
  std::unique_ptr<Hintergrund> window;
};

TEST_F(HintergrundTest, InitKeepsTheDesignedPlacementButTheWindowFillsTheScreen) {
  struct Case {
    int32_t x, y, width, height;
    Rect safe;  // leftSafe, topSafe, widthSafe, heightSafe
  };
  // Input is in twips, 15 to a pixel: 15360 / 15 = 1024 and 12000 / 15 = 800. A width of -1 or of
  // -15 stands for the full screen width.
  const std::vector<Case> cases = {
      {0, 0, -1, -1, {0, 0, 1024, 768}},
      {0, 0, 15360, 11520, {0, 0, 1024, 768}},
      {1500, 3000, 12000, 9000, {100, 200, 800, 600}},
      {22, 7, -15, 37, {1, 0, 1024, 2}},  // 22/15 = 1.47 -> 1, 7/15 -> 0, 37/15 = 2.47 -> 2
  };
  for (const Case& c : cases) {
    window->init(true, &wheel, c.x, c.y, c.width, c.height);
    EXPECT_EQ((Rect{window->leftSafe, window->topSafe, window->widthSafe, window->heightSafe}), c.safe) << c.x;
    // The window covers the screen whatever was asked for; the asked placement lives on only in
    // the four Safe values.
    EXPECT_EQ(ws().windowRect(window->hWnd()), (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(window->GetMyRight(), 1024);
    EXPECT_EQ(window->GetMyWidth(), 1024);
    EXPECT_EQ(window->GetMyHeight(), 768);
  }
}

TEST_F(HintergrundTest, WheelTurnsAddWholeNotchesAndKeepTheRest) {
  struct Case {
    std::vector<int> deltas;
    int32_t expected;
  };
  // A notch is 120. Three turns of 100 make 300, so 2 notches with 60 left over. Turning back
  // drops the rest: in {60, -120} a kept 60 would leave -60 and no notch, but the result is -1.
  const std::vector<Case> cases = {
      {{240}, 2},       {{-120}, -1},   {{60}, 0},        {{60, 60}, 1},        {{30, 30, 30, 30}, 1},
      {{-90, -90}, -1}, {{60, -60}, 0}, {{60, -120}, -1}, {{100, 100, 100}, 2},
  };
  window->HookOn();
  for (const Case& c : cases) {
    // Hooking anew separates the cases, so that a rest such as the 60 left by {60} is not meant to
    // run into the next one.
    window->HookOff();
    window->HookOn();
    wheel.element = 7;
    wheel.value = 0;
    wheel.send = false;
    for (int d : c.deltas) wheelAt({500, 400}, d);
    EXPECT_EQ(wheel.value, c.expected) << ::testing::PrintToString(c.deltas);
    // The event is requested on every turn seen, even when no whole notch came together and the
    // value is still 0.
    EXPECT_TRUE(wheel.send);
  }
}

TEST_F(HintergrundTest, WheelHookIsOnlyOnBetweenHookOnAndHookOff) {
  wheel.element = 3;
  wheelAt({10, 10}, 120);
  EXPECT_EQ(wheel.value, 0);

  window->HookOn();
  // Were two hooks in place, the single notch below would count as 2.
  window->HookOn();  // one hook only
  wheelAt({10, 10}, 120);
  EXPECT_EQ(wheel.value, 1);

  window->HookOff();
  // A second HookOff has nothing to remove and must do no harm.
  window->HookOff();
  wheelAt({10, 10}, 120);
  EXPECT_EQ(wheel.value, 1);

  // Without a wheel element nothing is collected.
  window->HookOn();
  // Element 0 means that no element wants the wheel, so even two full notches change neither the
  // value nor the send flag.
  wheel.element = 0;
  wheel.send = false;
  wheelAt({10, 10}, 240);
  EXPECT_EQ(wheel.value, 1);
  EXPECT_FALSE(wheel.send);
}

TEST_F(HintergrundTest, ResizeEventUnlessTheThreeDViewIsFullScreen) {
  // The flag is compared without regard to case; an empty text counts as not full screen.
  for (const char* flag : {"false", "", "TRUE", "true", "True"}) {
    context.values.FullScreenFlag = flag;
    master.calls.clear();
    // 7500 twips are 500 pixels, so the window passes through 500 by 500 before it fills the
    // screen. These two size changes are the two events expected below.
    window->init(true, &wheel, 0, 0, 7500, 7500);  // smaller first, then the screen again
    const bool fullScreen = plat::text::equalsNoCase(flag, "true");
    const std::vector<std::string> expected =
        fullScreen ? std::vector<std::string>{}
                   : std::vector<std::string>{"Universalereignis ResizeEvent 0", "Universalereignis ResizeEvent 0"};
    EXPECT_EQ(master.calls, expected) << flag;
  }
}

TEST_F(HintergrundTest, MouseOnlyAfterActivateEventsKeysAlways) {
  // Keys go to the window with the focus, so without this line none would arrive.
  ws().setFocus(window->hWnd());
  auto input = [&] {
    ws().setCursorPos({30, 40});
    ws().injectMouseButton(plat::gui::button::Left, true);
    ws().injectMouseButton(plat::gui::button::Left, false);
    ws().injectKey(65, true);
    ws().injectKey(65, false);
    ws().processPendingMessagesOnce();
  };
  input();
  EXPECT_EQ(master.calls, (std::vector<std::string>{"KeyDown 65 0", "KeyUp 65 0"}));

  window->ActivateEvents();
  master.calls.clear();
  // The cursor already stands at 30, 40 from the first round, yet setting it again still reports a
  // move.
  input();
  EXPECT_EQ(master.calls,
            (std::vector<std::string>{"SendMausMove 0 0 30 40 Hintergrund 0", "SendMausDown 1 0 30 40 Hintergrund 0",
                                      "SendMausUp 1 0 30 40 Hintergrund 0", "KeyDown 65 0", "KeyUp 65 0"}));

  window->DeActivateEvents();
  master.calls.clear();
  input();
  EXPECT_EQ(master.calls, (std::vector<std::string>{"KeyDown 65 0", "KeyUp 65 0"}));
}

TEST_F(HintergrundTest, QuicktipSitsAboveThePointInsideTheWindow) {
  std::string text = "Tip";
  window->ShowQuicktip(text, 100, 100, -1, -1);  // not loaded: nothing
  EXPECT_EQ(window->QT, nullptr);

  window->LoadQuicktip("DejaVu Sans", 8, "&HE1FFFF", "&H000000");
  ASSERT_NE(window->QT, nullptr);
  const plat::gui::Hwnd tip = window->QT->hWnd();
  EXPECT_EQ(ws().parent(tip), window->hWnd());
  EXPECT_FALSE(ws().isVisible(tip));

  window->ShowQuicktip(text, 100, 300, -1, -1);
  // Measured once and reused for all cases below, which works because they show the same text.
  const Rect r = ws().placement(tip);
  const int w = r.width();
  const int h = r.height();
  EXPECT_EQ(w, window->QT->HelpText.Width + 8);
  EXPECT_EQ(h, window->QT->HelpText.Height + 2);
  EXPECT_GT(w, 8);
  struct Case {
    int x, y;
    int left, top;
  };
  // Normally the top is y - h - 10, leaving a gap of 10 above the point. For y = 5 that is
  // negative, so h + 30 is added, giving 25.
  const std::vector<Case> cases = {
      {100, 300, 100, 300 - h - 10},
      {1020, 300, 1024 - w, 300 - h - 10},  // right edge on the window's right edge
      {100, 5, 100, 5 - h - 10 + h + 30},   // near the top: 20 pixels below the point
  };
  for (const Case& c : cases) {
    window->ShowQuicktip(text, c.x, c.y, -1, -1);
    EXPECT_EQ(ws().placement(tip), Rect::fromSize(c.left, c.top, w, h)) << c.x << "," << c.y;
    EXPECT_TRUE(ws().isShown(tip));
  }
  // The tip is drawn in its colours: back colour at the corner.
  EXPECT_EQ(ws().surface(tip)->at(0, 0), plat::fromColorref(0xE1FFFF));

  window->HideQuickTip();
  EXPECT_FALSE(ws().isVisible(tip));
}

// A tip shows a name as it is: each "&" in it is a letter, not the mark of
// a key (where a pair would draw as one).
TEST_F(HintergrundTest, AQuicktipShowsEveryAmpersandOfAName) {
  window->LoadQuicktip("DejaVu Sans", 8, "&HE1FFFF", "&H000000");
  ASSERT_NE(window->QT, nullptr);
  // Counts the pixels that differ from the corner, which shows the back colour, as a measure of
  // how much was drawn.
  const auto inkOf = [&](std::string text) {
    window->ShowQuicktip(text, 100, 300, -1, -1);
    const plat::Surface& tip = *ws().surface(window->QT->hWnd());
    int ink = 0;
    for (int y = 0; y < tip.height(); ++y)
      for (int x = 0; x < tip.width(); ++x) ink += tip.at(x, y) != tip.at(0, 0);
    return ink;
  };
  const int one = inkOf("&");
  EXPECT_GT(one, 0);
  // If a pair were drawn as one letter, four would give about twice the ink of one and fail.
  // Asking for three times instead of four leaves some room.
  EXPECT_GE(inkOf("&&&&"), 3 * one);
}

TEST_F(HintergrundTest, UnloadAllHidesAndLetsGo) {
  window->LoadQuicktip("DejaVu Sans", 8, "&HE1FFFF", "&H000000");
  window->ActivateEvents();
  window->UnloadAll();
  EXPECT_FALSE(ws().isVisible(window->hWnd()));
  EXPECT_EQ(window->QT, nullptr);
  std::string text = "x";
  // With the tip gone, showing and hiding must both do nothing instead of reaching through the
  // null QT.
  window->ShowQuicktip(text, 10, 10, -1, -1);
  window->HideQuickTip();
  plat::gui::Message key;
  key.type = plat::gui::MessageType::KeyDown;
  key.hwnd = window->hWnd();
  key.key = 65;
  // Sent straight to the window, since a hidden one would not get keys by way of the focus. Keys
  // normally pass even without ActivateEvents, so an empty list shows that the master was let go.
  ws().sendMessage(key);
  EXPECT_TRUE(master.calls.empty());
}

}  // namespace
