// The window tree: parents, placement in pixels, z-order, styles, destroying.
#include "GuiFixture.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextCuts.h"

namespace guitest {
namespace {

using WindowTree = GuiFixture;

// A placement is relative to the parent and is not converted when the parent changes, so the
// window moves on the screen: 10 inside a parent at 100 becomes 110.
TEST_F(WindowTree, ReparentingKeepsThePlacementNumbers) {
  const Hwnd bg = window(0, {0, 0, 320, 240});
  const Hwnd child = window(bg, {10, 10, 60, 40});
  const Hwnd other = window(0, {100, 50, 200, 150});
  EXPECT_EQ(ws().windowRect(child), (Rect{10, 10, 60, 40}));

  // The return value is the parent the window had before, 0 for a top-level window.
  EXPECT_EQ(ws().setParent(child, other), bg);
  EXPECT_EQ(ws().parent(child), other);
  EXPECT_EQ(ws().placement(child), (Rect{10, 10, 60, 40}));
  EXPECT_EQ(ws().windowRect(child), (Rect{110, 60, 160, 90}));
  // The point lies in both windows, and the child is found before the parent it lies in.
  EXPECT_EQ(ws().windowFromPoint({115, 65}), child);

  // Detached, it is a top-level window at the same numbers on the screen.
  EXPECT_EQ(ws().setParent(child, 0), other);
  EXPECT_EQ(ws().parent(child), 0u);
  EXPECT_EQ(ws().windowRect(child), (Rect{10, 10, 60, 40}));
  const auto tops = ws().children(0);
  EXPECT_EQ(tops.back(), child);  // on top of the top-level windows
  EXPECT_TRUE(ws().children(other).empty());
}

// A loop in the tree would leave any walk up through the parents without an end, so such a move is
// refused and changes nothing. An unknown handle is refused as well.
TEST_F(WindowTree, AWindowCannotBecomeItsOwnDescendantsChild) {
  const Hwnd top = window(0, {0, 0, 100, 100});
  const Hwnd mid = window(top, {10, 10, 90, 90});
  const Hwnd leaf = window(mid, {5, 5, 20, 20});
  EXPECT_EQ(ws().setParent(top, leaf), 0u);
  EXPECT_EQ(ws().setParent(mid, mid), 0u);
  EXPECT_EQ(ws().setParent(mid, 12345), 0u);
  // The 0 returned for top could also mean its former parent, as it is a top-level window. Only
  // the parents read back here prove that nothing moved.
  EXPECT_EQ(ws().parent(mid), top);
  EXPECT_EQ(ws().parent(top), 0u);
}

// Each level adds its own offset: 30 + 10 + 7 = 47 across and 20 + 5 + 3 = 28 down. The client
// rectangle starts at 0, 0 and keeps only the size, 43 by 37.
TEST_F(WindowTree, CoordinatesThroughNestedWindows) {
  const Hwnd top = window(0, {30, 20, 300, 200});
  const Hwnd mid = window(top, {10, 5, 200, 150});
  const Hwnd leaf = window(mid, {7, 3, 50, 40});
  EXPECT_EQ(ws().windowRect(leaf), (Rect{47, 28, 90, 65}));
  EXPECT_EQ(ws().clientRect(leaf), (Rect{0, 0, 43, 37}));
  EXPECT_EQ(ws().clientToScreen(leaf, {1, 2}), (Point{48, 30}));
  EXPECT_EQ(ws().screenToClient(leaf, {48, 30}), (Point{1, 2}));
  // A point outside the window is not clipped but gives negative numbers; mid starts at (40, 25)
  // on the screen.
  EXPECT_EQ(ws().screenToClient(mid, {0, 0}), (Point{-40, -25}));
  // Descendants store no screen position of their own to go stale: top moves by (-30, -20), and
  // leaf follows from 47 to 17.
  ws().moveWindow(top, {0, 0, 270, 180});
  EXPECT_EQ(ws().windowRect(leaf), (Rect{17, 8, 60, 45}));
}

// The list of children runs from the bottom window to the top one, so the last entry is the one in
// front.
TEST_F(WindowTree, ZOrderAmongSiblings) {
  const Hwnd parent = window(0, {0, 0, 100, 100});
  const Hwnd one = window(parent, {0, 0, 10, 10});
  const Hwnd two = window(parent, {0, 0, 10, 10});
  const Hwnd three = window(parent, {0, 0, 10, 10});
  using V = std::vector<Hwnd>;
  EXPECT_EQ(ws().children(parent), (V{one, two, three}));  // the newest on top
  ws().bringToTop(one);
  EXPECT_EQ(ws().children(parent), (V{two, three, one}));
  ws().sendToBottom(three);
  EXPECT_EQ(ws().children(parent), (V{three, two, one}));
  // Placed just below a given sibling.
  ws().setWindowPos(three, one, 0, 0, 0, 0, swp::NoMove | swp::NoSize);
  // Just below one in z-order means just before it in the list.
  EXPECT_EQ(ws().children(parent), (V{two, three, one}));
  // Placement with insert-after 0 (the top) raises the window too.
  ws().setWindowPos(two, HwndTop, 5, 5, 20, 20, swp::NoActivate);
  EXPECT_EQ(ws().children(parent), (V{three, one, two}));
  EXPECT_EQ(ws().placement(two), (Rect{5, 5, 25, 25}));
  // NoZOrder makes the insert-after argument count for nothing, and NoSize does the same for the
  // zero width and height, so the window stays 10 by 10.
  ws().setWindowPos(three, HwndTop, 1, 1, 0, 0, swp::NoZOrder | swp::NoSize);
  EXPECT_EQ(ws().children(parent), (V{three, one, two}));
  EXPECT_EQ(ws().placement(three), (Rect{1, 1, 11, 11}));
}

// Topmost windows form a group of their own at the end of the list. Neither a window created later
// nor one brought to the top gets past it.
TEST_F(WindowTree, TopmostWindowsStayAboveTheOthers) {
  const Hwnd a = window(0, {0, 0, 10, 10});
  const Hwnd popup = window(0, {0, 0, 10, 10});
  ws().setWindowPos(popup, HwndTopmost, 0, 0, 0, 0, swp::NoMove | swp::NoSize);
  EXPECT_TRUE(ws().exStyleOf(popup) & exstyle::Topmost);
  const Hwnd later = window(0, {0, 0, 10, 10});
  ws().bringToTop(a);
  using V = std::vector<Hwnd>;
  EXPECT_EQ(ws().children(0), (V{later, a, popup}));
  ws().setWindowPos(popup, HwndNoTopmost, 0, 0, 0, 0, swp::NoMove | swp::NoSize);
  // Losing the topmost mark leaves the window above the ordinary ones, so the order looks the
  // same. Only the next raise of another window shows that the mark is gone.
  EXPECT_EQ(ws().children(0), (V{later, a, popup}));
  ws().bringToTop(a);
  EXPECT_EQ(ws().children(0), (V{later, popup, a}));
}

TEST_F(WindowTree, TheStyleWordIsKeptAndShowsOrHides) {
  const Hwnd parent = window(0, {0, 0, 100, 100});
  const Hwnd host = ws().createWindow(0, {5, 5, 50, 50}, style::Popup | style::Visible);
  EXPECT_TRUE(ws().isShown(host));
  ws().setParent(host, parent);
  const uint32_t childStyle = style::Child | style::ClipSiblings | style::ClipChildren;
  // The new word replaces the old one whole. It has no visible bit, so a window that was showing
  // is hidden by it.
  ws().setStyle(host, childStyle);
  EXPECT_EQ(ws().styleOf(host), childStyle);
  EXPECT_FALSE(ws().isVisible(host));  // the visible bit is part of the word
  ws().show(host, true);
  EXPECT_EQ(ws().styleOf(host), childStyle | style::Visible);
  // Disabling through the style word and enabling through enable work on the same bit, and enable
  // leaves the other bits alone.
  ws().setStyle(host, childStyle | style::Visible | style::Disabled);
  EXPECT_FALSE(ws().isEnabled(host));
  ws().enable(host, true);
  EXPECT_EQ(ws().styleOf(host), childStyle | style::Visible);
  // Shown only while every ancestor is.
  ws().show(parent, false);
  // isVisible answers for the window's own bit, which hiding a parent does not touch; isShown asks
  // the ancestors too.
  EXPECT_TRUE(ws().isVisible(host));
  EXPECT_FALSE(ws().isShown(host));
}

TEST_F(WindowTree, DestroyingSendsDestroyParentFirstAndForgetsTheWindows) {
  const Hwnd top = window(0, {0, 0, 100, 100});
  const Hwnd mid = window(top, {0, 0, 50, 50});
  const Hwnd leaf = window(mid, {0, 0, 10, 10});
  const Hwnd sibling = window(top, {60, 60, 70, 70});
  std::vector<Hwnd> order;
  // Top gets a handler as well, to prove that destroying mid sends nothing upwards.
  for (Hwnd h : {top, mid, leaf}) {
    ws().setHandler(h, [&order, this](Message& m) {
      if (m.type == MessageType::Destroy) {
        order.push_back(m.hwnd);
        // The handle must still be good while its Destroy message is handled, or a handler could
        // not ask about its own window.
        EXPECT_TRUE(ws().isWindow(m.hwnd));
      }
      return true;
    });
  }
  int fired = 0;
  // Timer, focus and capture are all given to leaf, which goes only because its parent does. The
  // clean-up therefore has to reach every descendant, not just the window named in the call.
  ws().setTimer(leaf, 1, 10, [&fired](uint32_t) { ++fired; });
  ws().setFocus(leaf);
  ws().setCapture(leaf);
  ws().destroyWindow(mid);
  EXPECT_EQ(order, (std::vector<Hwnd>{mid, leaf}));
  EXPECT_FALSE(ws().isWindow(mid));
  EXPECT_FALSE(ws().isWindow(leaf));
  EXPECT_EQ(ws().children(top), (std::vector<Hwnd>{sibling}));
  EXPECT_EQ(ws().focus(), 0u);
  EXPECT_EQ(ws().capture(), 0u);
  // Five periods of the 10 ms timer go by, so one that outlived its window would fire in this
  // pass.
  plat::clock::advance(50);
  ws().processPendingMessagesOnce();
  EXPECT_EQ(fired, 0);
  // Handles are never used again.
  const Hwnd fresh = window(top, {0, 0, 5, 5});
  // Sibling had the highest handle so far, so a greater one cannot be that of mid or leaf. A stale
  // handle kept somewhere then never names a new window.
  EXPECT_GT(fresh, sibling);
}

// What a window drew goes with it: a window made later may get the same
// memory for its content, and must not seem to show the old one's texts.
TEST_F(WindowTree, TheTextsAWindowDrewGoWithIt) {
  const plat::FontHandle font = plat::fonts().resolve({"DejaVu Sans", 12});
  ASSERT_TRUE(font);
  // The two ways a window can go: by its own handle or along with its parent. Both have to forget
  // its texts.
  struct Door {
    const char* name;
    bool destroyParent;
  };
  const Door doors[] = {{"the window destroyed", false}, {"its parent destroyed", true}};
  // Texts are recorded only while watching is on. The switch is not tied to a window, so it is
  // turned off again at the end for the tests that follow.
  plat::textcuts::watch(true);
  for (const Door& d : doors) {
    const Hwnd top = window(0, {0, 0, 200, 100});
    const Hwnd child = window(top, {0, 0, 40, 20});
    const Hwnd kept = window(0, {0, 0, 200, 100});
    // The text is far too long for the 40 pixel child. The kept window draws the same line, so
    // records may remain, but only ones that carry its surface.
    for (const Hwnd h : {child, kept}) {
      plat::Painter p(*ws().surface(h));
      font->drawLine(p, {2, 2}, "There is no file here, and it is a long name", 0);
    }
    // Its window outlives the checks, so this address cannot pass to another surface while it is
    // compared.
    const plat::Surface* keptSurface = ws().surface(kept);
    ws().destroyWindow(d.destroyParent ? top : child);
    for (const plat::textcuts::Shown& line : plat::textcuts::takeShown())
      EXPECT_EQ(line.surface, keptSurface) << d.name << ": a shown line of a window gone";
    // Shown lines and cuts are recorded apart, so each list is checked for the surface that went.
    for (const plat::textcuts::Cut& cut : plat::textcuts::take())
      EXPECT_EQ(cut.surface, keptSurface) << d.name << ": a cut of a window gone";
    ws().destroyWindow(top);
    ws().destroyWindow(kept);
  }
  plat::textcuts::watch(false);
}

// Case is ignored, and of two windows with the same caption the one in front is found, so raising
// the other changes the answer. None of these windows is visible, which does not matter here.
TEST_F(WindowTree, FindWindowByCaption) {
  const Hwnd lower = ws().createWindow(0, {0, 0, 10, 10}, 0, "Receiver");
  const Hwnd upper = ws().createWindow(0, {0, 0, 10, 10}, 0, "receiver");
  const Hwnd child = ws().createWindow(upper, {0, 0, 5, 5}, 0, "Child");
  EXPECT_EQ(ws().findWindow("RECEIVER"), upper);
  ws().bringToTop(lower);
  EXPECT_EQ(ws().findWindow("Receiver"), lower);
  EXPECT_EQ(ws().findWindow("Child"), 0u);  // top-level windows only
  EXPECT_EQ(ws().findWindow("nobody"), 0u);
  EXPECT_EQ(ws().caption(child), "Child");
}

TEST_F(WindowTree, ScreenFacts) {
  EXPECT_EQ(ws().screenSize(), (Size{320, 240}));
  // There are 1440 twips to an inch, so at 96 dpi a pixel is 15: 320 * 15 = 4800 and 240 * 15 =
  // 3600.
  EXPECT_EQ(ws().screenSizeTwips(), (Size{4800, 3600}));
  EXPECT_EQ(ws().colourDepth(), 32);
  EXPECT_EQ(ws().dpi(), 96);
  EXPECT_TRUE(ws().setScreenSize({640, 480}));
  EXPECT_EQ(ws().screen().width(), 640);
}

TEST_F(WindowTree, ContentSurvivesResizing) {
  const Hwnd h = window(0, {0, 0, 4, 4}, 0xFF112233u);
  // Setting the background does not repaint what is there. It only colours what the window gains:
  // column 5 is new after growing from 4 to 6, while (3, 2) was there before.
  ws().setBackground(h, 0xFF445566u);
  ws().moveWindow(h, {0, 0, 6, 3});
  const plat::Surface* s = ws().surface(h);
  // The sizes are asserted first, so that the pixels read below are known to lie inside the
  // surface.
  ASSERT_EQ(s->width(), 6);
  ASSERT_EQ(s->height(), 3);
  EXPECT_EQ(s->at(3, 2), 0xFF112233u);
  EXPECT_EQ(s->at(5, 0), 0xFF445566u);
}

TEST_F(WindowTree, PaintsAreCoalescedAndWaitUntilTheWindowShows) {
  const Hwnd h = ws().createWindow(0, {0, 0, 100, 100}, 0);
  watch(h);
  ws().processPendingMessagesOnce();
  EXPECT_TRUE(take(MessageType::Paint).empty());  // hidden
  ws().show(h, true);
  ws().processPendingMessagesOnce();
  ASSERT_EQ(take(MessageType::Paint).size(), 1u);
  EXPECT_EQ(take(MessageType::Paint)[0].rect, (Rect{0, 0, 100, 100}));
  // Reading the log does not empty it, as the two reads above show, so it is cleared by hand
  // before the next paints are counted.
  log_.clear();
  ws().invalidate(h, Rect{10, 10, 20, 20});
  ws().invalidate(h, Rect{30, 5, 40, 15});
  ws().processPendingMessagesOnce();
  ASSERT_EQ(take(MessageType::Paint).size(), 1u);
  // Two requests before a pass become one paint of the smallest rectangle around both: left 10,
  // top 5, right 40, bottom 20.
  EXPECT_EQ(take(MessageType::Paint)[0].rect, (Rect{10, 5, 40, 20}));
  log_.clear();
  ws().invalidate(h, Rect{0, 0, 5, 5});
  // The paint comes during this call, without waiting for a pass.
  ws().updateWindow(h);
  EXPECT_EQ(take(MessageType::Paint).size(), 1u);
}

// A pass visits only the windows with a paint pending; those pending under a
// hidden parent must still be painted, parents first, once they can show.
TEST_F(WindowTree, PaintsPendingUnderAHiddenParentComeWhenTheyCanShow) {
  const Hwnd hidden = ws().createWindow(0, {0, 0, 100, 100}, 0);
  const Hwnd child = window(hidden, {10, 10, 50, 50});
  const Hwnd moved = window(hidden, {0, 0, 20, 20});
  const Hwnd doomed = window(hidden, {0, 0, 20, 20});
  const Hwnd shownTop = window(0, {0, 0, 200, 200});
  std::vector<Hwnd> order;
  for (Hwnd h : {hidden, child, moved, shownTop})
    ws().setHandler(h, [&order, h](Message& m) {
      if (m.type == MessageType::Paint) order.push_back(h);
      return true;
    });
  ws().processPendingMessagesOnce();
  EXPECT_EQ(order, (std::vector<Hwnd>{shownTop}));
  // This window goes with its paint still pending, and the next pass must cope with a request
  // whose window is gone.
  ws().destroyWindow(doomed);
  ws().processPendingMessagesOnce();  // nothing pending can show: no paint
  EXPECT_EQ(order.size(), 1u);

  // Moving under a parent that shows is enough to bring the old request out; nobody invalidates
  // the window again.
  ws().setParent(moved, shownTop);
  ws().processPendingMessagesOnce();
  EXPECT_EQ(order, (std::vector<Hwnd>{shownTop, moved}));

  order.clear();
  ws().invalidate(child, Rect{0, 0, 5, 5});  // joins the paint it had waiting
  // Shown through a placement flag this time, not through show: the waiting paints have to come
  // either way.
  ws().setWindowPos(hidden, 0, 0, 0, 0, 0, swp::NoMove | swp::NoSize | swp::NoZOrder | swp::ShowWindow);
  ws().processPendingMessagesOnce();
  // The child is painted once although it was invalidated again while waiting, and after its
  // parent.
  EXPECT_EQ(order, (std::vector<Hwnd>{hidden, child}));
  order.clear();
  ws().processPendingMessagesOnce();
  EXPECT_TRUE(order.empty());
}

TEST_F(WindowTree, NewContentIsShownWithoutAskingForAnotherPaint) {
  const Hwnd h = ws().createWindow(0, {0, 0, 20, 20}, 0);
  ws().show(h, true);
  watch(h);
  ws().processPendingMessagesOnce();
  log_.clear();
  // Writing to the surface alone tells the window system nothing; the call below says that the
  // content is new.
  ws().surface(h)->set(3, 4, 0xFF0000FFu);
  EXPECT_TRUE(ws().contentChanged(h));
  ws().processPendingMessagesOnce();
  EXPECT_TRUE(take(MessageType::Paint).empty());
  // Builds the screen from the windows' surfaces, which is how the pixel gets there with no Paint
  // message.
  ws().composite();
  EXPECT_EQ(ws().screen().at(3, 4), 0xFF0000FFu);
  // A handle that names no window gives false.
  EXPECT_FALSE(ws().contentChanged(0));
}

// A window that is not shown keeps its content packed as runs of one colour;
// whatever way it is reached again, it is the same content, and a pointer to
// its pixels taken in one pass stays good through the next.
TEST_F(WindowTree, HiddenContentIsPackedAndComesBackWhole) {
  const Hwnd scene = ws().createWindow(0, {0, 0, 100, 80}, 0);
  const Hwnd element = window(scene, {10, 10, 50, 40}, 0xFF00FF00u);
  // Squares of 16 pixels give runs long enough to be worth packing, and the single red pixel
  // breaks one of them, so a run of the wrong length would show.
  const auto paint = [&](Hwnd h) {
    plat::Surface* s = ws().surface(h);
    for (int y = 0; y < s->height(); ++y)
      for (int x = 0; x < s->width(); ++x) s->row(y)[x] = (x / 16 + y / 16) % 2 ? 0xFF336699u : 0xFFFFCC00u;
    s->set(1, 1, 0xFFFF0000u);
  };
  paint(scene);
  // Both are copies, not references, so they keep the drawn pixels whatever happens to the
  // windows' own surfaces.
  const plat::Surface sceneContent = *ws().surface(scene);
  const plat::Surface elementContent = *ws().surface(element);
  const std::size_t unpacked = ws().surfaceTotals().bytes;

  // Asking for the surface counts as using it, so the first pass after this leaves it unpacked and
  // the pointer can still be written through. Code that keeps a pointer longer has to ask again.
  plat::Surface* held = ws().surface(scene);
  ws().processPendingMessagesOnce();
  held->set(2, 1, 0xFF0000FFu);  // asked for in the last pass: not packed yet
  EXPECT_EQ(ws().surfaceTotals().bytes, unpacked);
  ws().processPendingMessagesOnce();
  ws().processPendingMessagesOnce();
  // Packed, the content must take less than a quarter of the bytes.
  EXPECT_LT(ws().surfaceTotals().bytes * 4, unpacked);

  plat::Surface expected = sceneContent;
  expected.set(2, 1, 0xFF0000FFu);
  // Asking for the surface unpacks it, with the late write to (2, 1) included.
  EXPECT_EQ(*ws().surface(scene), expected);
  EXPECT_EQ(*ws().surface(element), elementContent);

  // Resized while packed: the content stays at the top left, the new area
  // takes the background.
  ws().packHiddenContent();
  ws().setBackground(scene, 0xFF445566u);
  ws().moveWindow(scene, {0, 0, 120, 60});
  const plat::Surface* resized = ws().surface(scene);
  ASSERT_EQ(resized->width(), 120);
  ASSERT_EQ(resized->height(), 60);
  EXPECT_EQ(resized->at(2, 1), 0xFF0000FFu);
  // Column 99 is the last of the old width of 100, so this pixel must still be the drawn one: 99 /
  // 16 + 59 / 16 = 6 + 3 is odd, the blue square. Column 110 is new and takes the background.
  EXPECT_EQ(resized->at(99, 59), expected.at(99, 59));
  EXPECT_EQ(resized->at(110, 5), 0xFF445566u);

  // Hidden and shown again: the screen shows what was drawn before.
  ws().show(scene, true);
  ws().processPendingMessagesOnce();
  ws().show(scene, false);
  // Packs at once instead of waiting for passes to go by, so the next show has to start from
  // packed content.
  ws().packHiddenContent();
  ws().show(scene, true);
  ws().processPendingMessagesOnce();
  EXPECT_EQ(ws().screen().at(2, 1), 0xFF0000FFu);
  EXPECT_EQ(ws().screen().at(1, 1), 0xFFFF0000u);
  // This point lies inside the element, so the child's content was unpacked too and lies over its
  // parent's.
  EXPECT_EQ(ws().screen().at(20, 20), 0xFF00FF00u);
  EXPECT_EQ(ws().screen().at(99, 59), expected.at(99, 59) | 0xFF000000u);
  EXPECT_EQ(ws().screen().at(110, 5), 0xFF445566u);
}

// Content with few runs alike is left as it is: packing it would hold more.
TEST_F(WindowTree, ContentWithoutRunsIsNotPacked) {
  const Hwnd h = ws().createWindow(0, {0, 0, 64, 64}, 0);
  plat::Surface* s = ws().surface(h);
  // Each of the 4096 pixels has its own colour, so every run is one pixel long, the worst case for
  // packing.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) s->row(y)[x] = 0xFF000000u | Pixel(y * 64 + x);
  const plat::Surface content = *s;
  const std::size_t before = ws().surfaceTotals().bytes;
  ws().packHiddenContent();
  EXPECT_EQ(ws().surfaceTotals().bytes, before);
  EXPECT_EQ(*ws().surface(h), content);
}

// Runs of every length about the eight pixels compared at once, at the start,
// in the middle and at the end of the content, come back pixel for pixel.
TEST_F(WindowTree, PackedRunsOfEveryLengthComeBackWhole) {
  const struct {
    const char* name;
    // The lengths of each case add up to 320, the pixels of a 40 by 8 window; 300 + 1 + 8 + 9 + 2
    // is one. Runs go on from one row into the next.
    std::vector<int> runs;  // lengths, in colours taking turns
  } cases[] = {
      {"one colour", {40 * 8}},
      {"short runs then one long", {1, 2, 3, 7, 8, 9, 15, 16, 17, 242}},
      {"one long run then short ones", {300, 1, 8, 9, 2}},
      {"the last pixel differs", {319, 1}},
      {"runs ending on eight-pixel blocks", {8, 16, 24, 32, 240}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Pixel> pixels;
    // Odd runs share one colour and even runs each have their own, so neighbours always differ and
    // no two runs melt into one.
    for (std::size_t r = 0; r < c.runs.size(); ++r)
      pixels.insert(pixels.end(), std::size_t(c.runs[r]), r % 2 ? 0xFF112233u : 0xFF00FF00u + Pixel(r));
    ASSERT_EQ(pixels.size(), std::size_t(40 * 8));
    const Hwnd h = ws().createWindow(0, {0, 0, 40, 8}, 0);
    plat::Surface* s = ws().surface(h);
    std::copy(pixels.begin(), pixels.end(), s->data());
    const plat::Surface content = *s;
    const std::size_t before = ws().surfaceTotals().bytes;
    ws().packHiddenContent();
    // Proves that the content really was packed; otherwise the comparison below would only compare
    // it with itself.
    EXPECT_LT(ws().surfaceTotals().bytes, before);
    EXPECT_EQ(*ws().surface(h), content);
    ws().destroyWindow(h);
  }
}

// A drawing that covers only part of a window finds the background around
// it; content drawn before stays where the drawing does not reach.
TEST_F(WindowTree, DrawingToCoverKeepsWhatItDoesNotReach) {
  const Pixel background = 0xFF445566u, ink = 0xFFFF0000u, earlier = 0xFF00FF00u;
  const struct {
    const char* name;
    bool drawnBefore;
    Rect area;
    Point outside;  // a pixel the drawing leaves, or {-1, -1}
  } cases[] = {
      {"all of a new window", false, {0, 0, 40, 30}, {-1, -1}},
      {"more than a new window", false, {-5, -5, 50, 50}, {-1, -1}},
      {"part of a new window", false, {0, 0, 40, 29}, {3, 29}},
      {"one pixel short on the right", false, {0, 0, 39, 30}, {39, 0}},
      {"part of one drawn before", true, {10, 10, 20, 20}, {5, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Created without any area, so the background is set before there is a pixel to fill, and the
    // content first appears with the move.
    const Hwnd h = ws().createWindow(0, {0, 0, 0, 0}, 0);
    ws().setBackground(h, background);
    ws().moveWindow(h, {0, 0, 40, 30});
    if (c.drawnBefore) plat::Painter(*ws().surface(h)).fillRect({0, 0, 40, 30}, earlier);
    // Content drawn earlier has to come back from its packed form before the new drawing goes over
    // part of it.
    ws().packHiddenContent();
    // The caller names the area it is about to fill. Only an area that covers the whole window
    // makes the old content needless: {0, 0, 40, 29} still leaves row 29 and {0, 0, 39, 30} leaves
    // column 39, and both must hold the background.
    plat::Surface* s = ws().surfaceToCover(h, c.area);
    ASSERT_NE(s, nullptr);
    plat::Painter(*s).fillRect(c.area, ink);
    EXPECT_EQ(s->at(15, 15), ink);
    // A negative x marks the cases where the drawing leaves no pixel to look at.
    if (c.outside.x >= 0) {
      EXPECT_EQ(s->at(c.outside.x, c.outside.y), c.drawnBefore ? earlier : background);
    }
    ws().destroyWindow(h);
  }
}

}  // namespace
}  // namespace guitest
