// What the drawing notes as cut: a text drawn with a real font into rooms
// it fits, overruns, is cut to by design, or scrolls in.
#include "platform/gfx/TextCuts.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"

namespace plat {
namespace {

const char* const kLong = "C:\\Quelbo\\Mixes\\a folder of old songs\\the last one.mix";

struct CutCase {
  const char* name;
  std::function<void(Painter&, const Font&)> draw;
  bool cut;
};

// Tibetan letters stacked under one another, below the face's descent.
const char* const kStacked = "\u0F40\u0FB5\u0FAD\u0FB1";

TEST(TextCuts, NotedWhereATextDoesNotShowWhole) {
  const FontHandle font = fonts().resolve({"DejaVu Sans", 12});
  ASSERT_TRUE(font);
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
         const textcuts::Scrolls scrolls(false, true);
         f.drawLine(p, {300, 0}, kLong, 0);
       },
       true},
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
    const std::vector<textcuts::Cut> cuts = textcuts::take();
    EXPECT_EQ(!cuts.empty(), c.cut) << c.name;
    for (const textcuts::Cut& cut : cuts) EXPECT_EQ(cut.surface, &surface) << c.name;
  }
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
  drawText(painter, *font, kLong, large, DT_LEFT | DT_WORDBREAK, 0);
  EXPECT_TRUE(textcuts::take().empty());
  // Off, nothing is noted.
  textcuts::watch(false);
  drawText(painter, *font, kLong, small, DT_LEFT | DT_WORDBREAK, 0);
  EXPECT_TRUE(textcuts::take().empty());
}

}  // namespace
}  // namespace plat
