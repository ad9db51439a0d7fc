// What the drawing notes as cut: a text drawn with a real font into rooms
// it fits, overruns, is cut to by design, or scrolls in.
#include "platform/gfx/TextCuts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"

namespace plat {
namespace {

// Switches the textcuts watch on, draws with a real font onto a surface of 400 by 100, and checks
// which texts were noted as cut and which lines as shown. Noting happens as a side effect of
// drawing; take() and takeShown() hand the notes over. Since the notes are kept outside painter
// and surface, the tests switch the watch off again before they end.
const char* const kLong = "C:\\Quelbo\\Mixes\\a folder of old songs\\the last one.mix";

struct CutCase {
  const char* name;
  // Scrolls and Paused are locals of the drawing, so their effect ends with the case and does not
  // reach the next.
  std::function<void(Painter&, const Font&)> draw;
  bool cut;
};

// Tibetan letters stacked under one another, below the face's descent.
const char* const kStacked = "\u0F40\u0FB5\u0FAD\u0FB1";

TEST(TextCuts, NotedWhereATextDoesNotShowWhole) {
  const FontHandle font = fonts().resolve({"DejaVu Sans", 12});
  ASSERT_TRUE(font);
  // The case with the line's own box as clip needs marks that hang out of that box; without such
  // an overhang nothing would be cut there.
  ASSERT_GT(font->overhang(kStacked).below, 2);
  const CutCase cases[] = {
      {"fits its rectangle",
       [](Painter& p, const Font& f) {
         Rect r{0, 0, 400, 40};
         drawText(p, f, "Save", r, DT_LEFT | DT_SINGLELINE, 0);
       },
       false},
      {"one line too wide for its rectangle",
       [](Painter& p, const Font& f) {
         Rect r{0, 0, 80, 40};
         drawText(p, f, kLong, r, DT_LEFT | DT_SINGLELINE, 0);
       },
       true},
      {"wrapped at its folders within the rectangle",
       [](Painter& p, const Font& f) {
         Rect r{0, 0, 200, 100};
         drawText(p, f, kLong, r, DT_LEFT | DT_WORDBREAK, 0);
       },
       false},
      {"wrapped, lines below the bottom",
       [](Painter& p, const Font& f) {
         Rect r{0, 0, 120, 20};
         drawText(p, f, kLong, r, DT_LEFT | DT_WORDBREAK, 0);
       },
       true},
      {"cut by design with an ellipsis",
       [](Painter& p, const Font& f) {
         // The same room cuts this text when DT_END_ELLIPSIS is not given; a shortening that was
         // asked for is not noted.
         Rect r{0, 0, 80, 40};
         drawText(p, f, kLong, r, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS, 0);
       },
       false},
      {"a name fitted to its room",
       [](Painter& p, const Font& f) {
         drawFittedLine(p, f, kLong, {0, 0, 80, 20}, 0, 0);
       },
       false},
      {"beyond the surface's edge",
       [](Painter& p, const Font& f) {
         f.drawLine(p, {300, 0}, kLong, 0);
       },
       true},
      {"in a view that scrolls across",
       [](Painter& p, const Font& f) {
         const textcuts::Scrolls scrolls(true, false);
         f.drawLine(p, {300, 0}, kLong, 0);
       },
       false},
      {"in a view that scrolls down only, beyond its right edge",
       [](Painter& p, const Font& f) {
         // Scrolling down does not bring the right end of the line into view, so the cut counts
         // here.
         const textcuts::Scrolls scrolls(false, true);
         f.drawLine(p, {300, 0}, kLong, 0);
       },
       true},
      {"in a view that scrolls, marks under a line within it cut off by the line's own box",
       [](Painter& p, const Font& f) {
         const textcuts::Scrolls scrolls(true, true);
         // The clip is exactly one line high, so the hanging marks are lost wherever the view
         // scrolls to. That still counts as cut.
         p.pushClip({0, 20, 400, 20 + f.height()});
         f.drawLine(p, {0, 20}, kStacked, 0);
         p.popClip();
       },
       true},
      {"in a view that scrolls, a line half beyond its bottom",
       [](Painter& p, const Font& f) {
         const textcuts::Scrolls scrolls(false, true);
         p.pushClip({0, 0, 400, 20});
         // Only rows 12 to 19 of the line lie within the clip, but scrolling down can show the
         // rest.
         f.drawLine(p, {0, 12}, "Save", 0);
         p.popClip();
       },
       false},
      {"in a view that scrolls, the same line drawn whole",
       [](Painter& p, const Font& f) {
         const textcuts::Scrolls scrolls(true, true);
         drawFittedLine(p, f, kStacked, {0, 20, 400, 20 + f.height()}, 20, 0);
       },
       false},
      {"while paused",
       [](Painter& p, const Font& f) {
         const textcuts::Paused paused;
         f.drawLine(p, {300, 0}, kLong, 0);
       },
       false},
  };
  textcuts::watch(true);
  for (const CutCase& c : cases) {
    Surface surface(400, 100);
    Painter painter(surface);
    c.draw(painter, *font);
    // Taken for each case while its surface still exists, so that notes of one case are not
    // counted in the next and the pointer compared below is that of a live surface.
    const std::vector<textcuts::Cut> cuts = textcuts::take();
    EXPECT_EQ(!cuts.empty(), c.cut) << c.name;
    for (const textcuts::Cut& cut : cuts) EXPECT_EQ(cut.surface, &surface) << c.name;
  }
  textcuts::watch(false);
}

// Where each line shows on its surface, for the screen to be asked whether
// a person sees it: the part within its place, the last line drawn at a
// place and start standing for those before it.
TEST(TextCuts, EachLineShownIsNotedWhereItShows) {
  const FontHandle font = fonts().resolve({"DejaVu Sans", 12});
  ASSERT_TRUE(font);
  textcuts::watch(true);
  Surface surface(400, 100);
  Painter painter(surface);
  font->drawLine(painter, {10, 10}, "first", 0);
  // Same place and start as the line before, so its note replaces that one: four drawings leave
  // three notes.
  font->drawLine(painter, {10, 10}, "again", 0);
  font->drawLine(painter, {10, 40}, "below", 0);
  painter.pushClip({0, 70, 30, 100});
  font->drawLine(painter, {10, 70}, kLong, 0);
  painter.popClip();
  std::vector<textcuts::Shown> shown = textcuts::takeShown();
  // Ordering by top edge ties indexes 0, 1 and 2 to the lines at y 10, 40 and 70, in whatever
  // order the notes come.
  std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.ink.top < b.ink.top; });
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "again");
  EXPECT_EQ(shown[1].text, "below");
  EXPECT_EQ(shown[2].text, kLong);
  for (const textcuts::Shown& s : shown) EXPECT_EQ(s.surface, &surface) << s.text;
  EXPECT_GE(shown[1].ink.top, 40);
  EXPECT_LE(shown[1].ink.bottom, 40 + font->height());
  EXPECT_EQ(shown[2].ink.right, 30) << "the part within the clip";
  EXPECT_TRUE(textcuts::takeShown().empty()) << "taken";
  textcuts::take();
  textcuts::watch(false);
}

TEST(TextCuts, ATextLaidOutAnewWholeIsNoLongerCut) {
  const FontHandle font = fonts().resolve({"DejaVu Sans", 12});
  ASSERT_TRUE(font);
  textcuts::watch(true);
  Surface surface(400, 100);
  Painter painter(surface);
  Rect small{0, 0, 120, 20}, large{0, 0, 400, 100};
  drawText(painter, *font, kLong, small, DT_LEFT | DT_WORDBREAK, 0);
  // The small rectangle alone gives a cut, as in the table above; drawing the text again at the
  // same origin with room for all of it withdraws that note.
  drawText(painter, *font, kLong, large, DT_LEFT | DT_WORDBREAK, 0);
  EXPECT_TRUE(textcuts::take().empty());
  // Off, nothing is noted.
  textcuts::watch(false);
  drawText(painter, *font, kLong, small, DT_LEFT | DT_WORDBREAK, 0);
  EXPECT_TRUE(textcuts::take().empty());
}

}  // namespace
}  // namespace plat
