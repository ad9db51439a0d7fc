// Where clicks land: z-order, regions, disabled and hidden windows, capture.
#include <limits>

#include "GuiFixture.h"

namespace guitest {
namespace {

// Builds a small tree of overlapping windows and checks which of them a screen point, a click or a
// key reaches. After input is injected, processPendingMessagesOnce() runs a pass in which the
// window handlers record what they get in the fixture's log_, and the tests pick messages out of
// it by type. The log keeps growing until it is cleared. Windows created later lie above their
// earlier siblings unless topmost state or raising changes that.
class SceneTree : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    popup = window(0, {250, 180, 310, 230}, 0xFFFFFF00u, 0);
    // Created first, the popup would otherwise lie under the background, which covers the whole
    // screen; being topmost keeps it above.
    ws().setTopmost(popup, true);
    background = window(0, {0, 0, 320, 240}, 0xFF202020u);
    a = window(background, {10, 10, 110, 90}, 0xFFFF0000u);
    b = window(background, {60, 40, 160, 120}, 0xFF00FF00u);
    label = window(a, {10, 10, 40, 20}, 0xFF0000FFu, style::Disabled);
    shaped = window(background, {200, 10, 260, 70}, 0xFFFF00FFu);
    // The region is in the window's own coordinates: only screen columns 200 to 229 belong to it,
    // so (250, 30) is within the rectangle but outside the shape.
    ws().setRegion(shaped, Region::fromRects(60, 60, {{0, 0, 30, 60}}));
    // Made without the window() helper, which would add style::Visible.
    hidden = ws().createWindow(background, {150, 150, 190, 190}, 0);
    for (Hwnd h : {popup, background, a, b, label, shaped, hidden}) watch(h);
  }

 public:
  // Public because the case table takes pointers such as &SceneTree::a inside a derived test
  // class, which C++ does not allow for protected members named through the base.
  Hwnd popup = 0, background = 0, a = 0, b = 0, label = 0, shaped = 0, hidden = 0;
};

TEST_F(SceneTree, ClicksLandOnTheWindowOnTop) {
  struct Case {
    const char* name;
    Point screen;
    Hwnd SceneTree::*expected;
    // The screen point less the window's origin on the screen: (80, 60) in B, which starts at (60,
    // 40), gives (20, 20).
    Point client;
  };
  const Case cases[] = {
      {"only A", {20, 50}, &SceneTree::a, {10, 40}},
      {"B lies above A", {80, 60}, &SceneTree::b, {20, 20}},
      {"only B", {150, 110}, &SceneTree::b, {90, 70}},
      {"a disabled child gives its parent", {25, 25}, &SceneTree::a, {15, 15}},
      {"inside the shape", {210, 30}, &SceneTree::shaped, {10, 20}},
      {"outside the shape falls through", {250, 30}, &SceneTree::background, {250, 30}},
      {"topmost popup above a later window", {260, 190}, &SceneTree::popup, {10, 10}},
      {"a hidden child falls through", {160, 160}, &SceneTree::background, {160, 160}},
      {"beside the popup", {315, 235}, &SceneTree::background, {315, 235}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    EXPECT_EQ(ws().windowFromPoint(c.screen), this->*c.expected);
    click(c.screen);
    const auto downs = take(MessageType::MouseDown);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, this->*c.expected);
    EXPECT_EQ((Point{downs[0].x, downs[0].y}), c.client);
    EXPECT_EQ((Point{downs[0].screenX, downs[0].screenY}), c.screen);
    EXPECT_EQ(downs[0].buttons, button::Left);
    EXPECT_EQ(take(MessageType::MouseUp).size(), 1u);
  }
}

TEST_F(SceneTree, RaisingAWindowChangesWhereClicksLand) {
  ws().bringToTop(a);
  EXPECT_EQ(ws().windowFromPoint({80, 60}), a);
  ws().sendToBottom(a);
  ws().bringToTop(b);
  EXPECT_EQ(ws().windowFromPoint({80, 60}), b);
  // A normal window raised to the top stays below a topmost one.
  ws().bringToTop(background);
  EXPECT_EQ(ws().windowFromPoint({260, 190}), popup);
  // Once no longer topmost, the popup is subject to ordinary raising, and the background can cover
  // it.
  ws().setTopmost(popup, false);
  ws().bringToTop(background);
  EXPECT_EQ(ws().windowFromPoint({260, 190}), background);
}

// Points as far off as 32 bits reach find no window instead of wrapping
// around onto one; conversions stop at the ends of the range.
TEST_F(SceneTree, PointsFarOffFindNoWindow) {
  constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  const Hwnd far = window(0, {hi - 100, hi - 100, hi - 10, hi - 10}, 0xFF00FFFFu);
  for (const Point p : {Point{lo, lo}, Point{hi, hi}, Point{lo, hi}}) {
    EXPECT_EQ(ws().windowFromPoint(p), Hwnd(0)) << p.x << "," << p.y;
    EXPECT_EQ(ws().childFromPoint(background, p, 0), Hwnd(0)) << p.x << "," << p.y;
  }
  // Plain 32-bit subtraction would wrap lo - (hi - 100) round to 101; the result stays at lo
  // instead.
  EXPECT_EQ(ws().screenToClient(far, {lo, lo}), (Point{lo, lo}));
  EXPECT_EQ(ws().clientToScreen(far, {hi, 0}), (Point{hi, hi - 100}));
}

// Points are in the parent's client coordinates. A skipped child leaves the parent itself as the
// answer, while a point outside the parent gives 0.
TEST_F(SceneTree, ChildFromPointHonoursItsFlags) {
  EXPECT_EQ(ws().childFromPoint(background, {160, 160}), hidden);
  EXPECT_EQ(ws().childFromPoint(background, {160, 160}, cwp::SkipInvisible), background);
  EXPECT_EQ(ws().childFromPoint(a, {15, 15}), label);
  EXPECT_EQ(ws().childFromPoint(a, {15, 15}, cwp::SkipDisabled), a);
  EXPECT_EQ(ws().childFromPoint(background, {250, 30}), background);  // outside the shaped child's region
  EXPECT_EQ(ws().childFromPoint(a, {200, 5}), 0u);                    // outside A
}

TEST_F(SceneTree, CaptureTakesTheMouseWherever) {
  ws().setHandler(a, [this](Message& m) {
    log_.push_back(m);
    if (m.type == MessageType::MouseDown) ws().setCapture(m.hwnd);
    if (m.type == MessageType::MouseUp) ws().releaseCapture();
    return true;
  });
  ws().injectMouseMove({20, 50});
  ws().injectMouseButton(button::Left, true);
  ws().injectMouseMove({300, 200});  // over the popup
  ws().processPendingMessagesOnce();
  const auto moves = take(MessageType::MouseMove);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1].hwnd, a);
  // Client coordinates of A, which starts at (10, 10), although the pointer is far outside it: 300
  // - 10 and 200 - 10.
  EXPECT_EQ((Point{moves[1].x, moves[1].y}), (Point{290, 190}));
  EXPECT_EQ(moves[1].buttons, button::Left);
  ws().injectMouseButton(button::Left, false);
  ws().processPendingMessagesOnce();
  ASSERT_EQ(take(MessageType::MouseUp).size(), 1u);
  EXPECT_EQ(take(MessageType::MouseUp)[0].hwnd, a);
  EXPECT_EQ(take(MessageType::CaptureLost).size(), 1u);
  EXPECT_EQ(ws().capture(), 0u);
  log_.clear();
  ws().injectMouseMove({301, 201});
  ws().processPendingMessagesOnce();
  ASSERT_EQ(take(MessageType::MouseMove).size(), 1u);
  EXPECT_EQ(take(MessageType::MouseMove)[0].hwnd, popup);
}

TEST_F(SceneTree, APressKeepsTheMouseUntilEveryButtonIsUp) {
  ws().injectMouseMove({20, 50});
  ws().injectMouseButton(button::Left, true);
  ws().injectMouseMove({260, 190});  // over the popup
  ws().injectMouseButton(button::Right, true);
  // The right button is still down, so A keeps the mouse until that one is released too. No
  // handler asks for the capture here; the press alone brings it.
  ws().injectMouseButton(button::Left, false);
  ws().injectMouseButton(button::Right, false);
  ws().injectMouseMove({261, 191});
  ws().processPendingMessagesOnce();
  std::vector<std::pair<MessageType, Hwnd>> got;
  // Painting, activation and focus messages are left out, as only the order of the mouse messages
  // and the loss of capture is compared.
  for (const auto& m : log_)
    if (m.type != MessageType::Paint && m.type != MessageType::Activate && m.type != MessageType::SetFocus)
      got.push_back({m.type, m.hwnd});
  using P = std::pair<MessageType, Hwnd>;
  EXPECT_EQ(got, (std::vector<P>{{MessageType::MouseMove, a},
                                 {MessageType::MouseDown, a},
                                 {MessageType::MouseMove, a},
                                 {MessageType::MouseDown, a},
                                 {MessageType::MouseUp, a},
                                 {MessageType::MouseUp, a},
                                 {MessageType::CaptureLost, a},
                                 {MessageType::MouseMove, popup}}));
  // Giving the capture up while the button is held lets the mouse go.
  log_.clear();
  // This handler replaces the recording one and logs nothing, so the single MouseUp found below
  // can only be one that reached another window.
  ws().setHandler(a, [this](Message& m) {
    if (m.type == MessageType::MouseDown) ws().releaseCapture();
    return true;
  });
  ws().injectMouseMove({20, 50});
  ws().injectMouseButton(button::Left, true);
  ws().injectMouseMove({260, 190});
  ws().injectMouseButton(button::Left, false);
  ws().processPendingMessagesOnce();
  ASSERT_EQ(take(MessageType::MouseUp).size(), 1u);
  EXPECT_EQ(take(MessageType::MouseUp)[0].hwnd, popup);
}

TEST_F(SceneTree, ADisabledTopLevelWindowTakesNoInput) {
  ws().enable(popup, false);
  // The disabled popup is still found, as it has no parent to pass the point to; the click is then
  // dropped and does not fall through to the background.
  EXPECT_EQ(ws().windowFromPoint({260, 190}), popup);
  click({260, 190});
  EXPECT_TRUE(take(MessageType::MouseDown).empty());
  EXPECT_NE(ws().activeWindow(), popup);
  ws().setFocus(popup);
  ws().injectKey(0x41, true);
  ws().processPendingMessagesOnce();
  EXPECT_TRUE(take(MessageType::KeyDown).empty());
  ws().enable(popup, true);
  click({260, 190});
  EXPECT_EQ(take(MessageType::MouseDown).size(), 1u);
}

TEST_F(SceneTree, AClickActivatesItsTopLevelWindow) {
  click({20, 50});
  // The press hit A, but the window made active is the top-level one that holds it.
  EXPECT_EQ(ws().activeWindow(), background);
  log_.clear();
  click({260, 190});
  EXPECT_EQ(ws().activeWindow(), popup);
  const auto deactivated = take(MessageType::Deactivate);
  ASSERT_EQ(deactivated.size(), 1u);
  EXPECT_EQ(deactivated[0].hwnd, background);
  // The message's param names the window that takes over.
  EXPECT_EQ(deactivated[0].param, int64_t(popup));
  // A window that must not be activated by a click leaves the active one.
  ws().setExStyle(background, exstyle::NoActivate);
  click({20, 50});
  EXPECT_EQ(ws().activeWindow(), popup);
}

}  // namespace
}  // namespace guitest
