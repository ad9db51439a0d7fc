// The screen as the composite of the shown windows, recomposited where it changed.
#include <functional>
#include <map>

#include "GuiFixture.h"

namespace guitest {
namespace {

constexpr Pixel kGrey = 0xFF202020u, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu,
                kYellow = 0xFFFFFF00u, kDesktop = 0xFF000000u;

class Compositing : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    popup = window(0, {250, 180, 310, 230}, kYellow);
    ws().setTopmost(popup, true);
    background = window(0, {0, 0, 300, 200}, kGrey);
    a = window(background, {10, 10, 110, 90}, kRed);
    b = window(background, {60, 40, 160, 120}, kGreen);
    overhang = window(a, {90, 70, 150, 110}, kBlue);  // reaches out of A
    ws().composite();
    backend_->takePresented();
  }
  Hwnd popup = 0, background = 0, a = 0, b = 0, overhang = 0;
};

TEST_F(Compositing, TheScreenShowsTheWindowsByZOrder) {
  struct Case {
    const char* what;
    Point at;
    Pixel expected;
  };
  ws().bringToTop(a);
  const Case cases[] = {
      {"background", {5, 5}, kGrey},
      {"A raised above B", {70, 50}, kRed},
      {"B where A is not", {150, 110}, kGreen},
      {"A's child, inside A", {105, 85}, kBlue},
      {"A's child is clipped by A", {115, 95}, kGreen},
      {"topmost popup", {255, 185}, kYellow},
      {"desktop", {310, 210}, kDesktop},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ws().screen().at(c.at.x, c.at.y), c.expected);
  }
  ws().bringToTop(b);
  EXPECT_EQ(ws().screen().at(70, 50), kGreen);
  EXPECT_EQ(ws().screen().at(105, 85), kGreen);
}

TEST_F(Compositing, RegionsClipAWindowAndItsChildren) {
  // A keeps only its left half; its child lies in the right half.
  ws().bringToTop(a);
  ws().setRegion(a, Region::fromRects(100, 80, {{0, 0, 50, 80}}));
  EXPECT_EQ(ws().screen().at(20, 20), kRed);
  EXPECT_EQ(ws().screen().at(65, 20), kGrey);    // cut away: the background shows
  EXPECT_EQ(ws().screen().at(105, 85), kGreen);  // A's child is cut too; B shows
  ws().setRegion(a, std::nullopt);
  EXPECT_EQ(ws().screen().at(65, 20), kRed);
  EXPECT_EQ(ws().screen().at(105, 85), kBlue);
}

// Whose content shows at each pixel is what the screen shows there: the
// same z-order, clipping by parents and regions.
TEST_F(Compositing, WhoseContentShowsIsWhatTheScreenShows) {
  ws().bringToTop(a);
  ws().setRegion(b, Region::fromRects(100, 80, {{0, 0, 100, 40}}));
  const Rect area{0, 0, kScreen.width, kScreen.height};
  const std::vector<Hwnd> owners = ws().shownAt(area);
  ASSERT_EQ(owners.size(), std::size_t(area.width() * area.height()));
  const std::map<Pixel, Hwnd> byColour = {{kGrey, background}, {kRed, a},        {kGreen, b},
                                          {kBlue, overhang},   {kYellow, popup}, {kDesktop, 0}};
  const plat::Surface& screen = ws().screen();
  for (int y = 0; y < area.height(); ++y)
    for (int x = 0; x < area.width(); ++x)
      ASSERT_EQ(owners[std::size_t(y * area.width() + x)], byColour.at(screen.at(x, y))) << x << "," << y;
  // An area partly off the screen: nothing shows off it.
  const std::vector<Hwnd> edge = ws().shownAt({300, 220, 340, 260});
  EXPECT_EQ(edge[0], popup);
  EXPECT_EQ(edge.back(), 0u);
}

TEST_F(Compositing, OnlyWhatChangedIsRecomposited) {
  fill(a, kBlue);
  ws().processPendingMessagesOnce();
  EXPECT_EQ(backend_->takePresented(), (Rect{10, 10, 110, 90}));
  ws().processPendingMessagesOnce();
  EXPECT_TRUE(backend_->takePresented().empty());
  ws().moveWindow(b, {200, 40, 300, 120});
  ws().processPendingMessagesOnce();
  EXPECT_EQ(backend_->takePresented(), (Rect{60, 40, 300, 120}));  // where it was and where it is
  EXPECT_EQ(ws().screen().at(70, 50), kBlue);
  ws().show(popup, false);
  ws().processPendingMessagesOnce();
  EXPECT_EQ(backend_->takePresented(), (Rect{250, 180, 310, 230}));
  EXPECT_EQ(ws().screen().at(255, 185), kGrey);
}

// Each showing of the screen is sent to the display, which the program then
// waits for. A pass shows it once, at its end, whatever its handlers brought
// up to date on the way; outside the message loop a window brought up to
// date shows at once, as nothing else would show it.
TEST_F(Compositing, APassShowsTheScreenOnceAtItsEnd) {
  struct Case {
    const char* what;
    std::function<void()> door;  // what a handler does in the middle of the pass
  };
  const Case cases[] = {
      {"a window brought up to date", [&] { ws().updateWindow(a); }},
      {"the background brought up to date (as a change of the pointer did)", [&] { ws().updateWindow(background); }},
      {"two windows, each brought up to date",
       [&] {
         ws().updateWindow(a);
         fill(b, kBlue);
         ws().updateWindow(b);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [h, colour] : {std::pair{a, kRed}, {b, kGreen}, {popup, kYellow}}) fill(h, colour);
    ws().processPendingMessagesOnce();
    backend_->takePresents();
    ws().setHandler(background, [&](Message& m) {
      if (m.type != MessageType::User) return false;
      fill(a, kBlue);
      c.door();
      fill(popup, kRed);  // more drawn after it, in the same pass
      return true;
    });
    postUser(background);
    ws().processPendingMessagesOnce();
    EXPECT_EQ(backend_->takePresents(), 1);
    EXPECT_EQ(ws().screen().at(20, 20), kBlue);
    EXPECT_EQ(ws().screen().at(255, 185), kRed);
  }
  fill(a, kGreen);
  backend_->takePresented();
  ws().updateWindow(a);
  EXPECT_EQ(backend_->takePresents(), 1) << "outside the loop";
  EXPECT_EQ(backend_->takePresented(), (Rect{10, 10, 110, 90}));
}

// The display is asked for a pointer only when its shape or visibility
// changes: long work asks for the hourglass at each of its steps.
TEST_F(Compositing, ThePointerIsAskedForOnlyWhenItChanges) {
  struct Case {
    const char* what;
    std::vector<CursorShape> shapes;
    int requests;
  };
  const Case cases[] = {
      {"the shape it has", {CursorShape::Arrow}, 0},
      {"the hourglass at each step", {CursorShape::Hourglass, CursorShape::Hourglass, CursorShape::Hourglass}, 1},
      {"there and back", {CursorShape::Hourglass, CursorShape::Arrow, CursorShape::Arrow}, 2},
      {"hidden and shown", {CursorShape::Hidden, CursorShape::Hand}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ws().setCursorShape(CursorShape::Arrow);
    backend_->takeCursorRequests();
    for (CursorShape shape : c.shapes) ws().setCursorShape(shape);
    EXPECT_EQ(backend_->takeCursorRequests(), c.requests);
    EXPECT_EQ(ws().cursorShape(), c.shapes.back());
  }
  ws().showCursor(false);
  EXPECT_EQ(backend_->takeCursorRequests(), 1) << "a count of showings still reaches it";
  EXPECT_FALSE(ws().cursorVisible());
  ws().showCursor(true);
}

TEST_F(Compositing, ARegionFromAPictureKeepsItsOpaquePixels) {
  plat::Surface picture(4, 2, 0xFFFF00FFu);  // magenta is transparent
  picture.set(1, 0, kRed);
  picture.set(2, 1, 0x00112233u);
  const Region r = Region::fromPicture(picture, 0xFFFF00FFu);
  EXPECT_FALSE(r.contains(0, 0));
  EXPECT_TRUE(r.contains(1, 0));
  EXPECT_TRUE(r.contains(2, 1));
  EXPECT_EQ(r.bounds(), (Rect{1, 0, 3, 2}));
  const Region alpha = Region::fromAlpha(picture);
  EXPECT_TRUE(alpha.contains(0, 0));
  EXPECT_FALSE(alpha.contains(2, 1));
  const Region big = r.scaled(8, 4);
  EXPECT_TRUE(big.contains(2, 0) && big.contains(3, 1));
  EXPECT_FALSE(big.contains(1, 0));
  EXPECT_TRUE(Region(3, 3).empty());
}

}  // namespace
}  // namespace guitest
