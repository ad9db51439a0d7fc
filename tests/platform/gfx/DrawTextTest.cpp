// DrawText: layout as tables (fixed-width metrics), then drawing with a real font.
#include <gtest/gtest.h>

#include "platform/gfx/DrawText.h"
#include "platform/gfx/Clusters.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/SurfaceTools.h"

namespace plat {
namespace {

// Every character 10 pixels wide, lines 16 high.
TextMetrics fixedMetrics() {
  return {16,
          [](std::string_view s) {
            int n = 0;
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a
            // three-byte Japanese character is 10 wide, just like "a".
            for (unsigned char c : s) n += (c & 0xC0) != 0x80;
            return n * 10;
          },
          {}};
}

struct Placed {
  std::string text;
  // The left top corner of the line in surface coordinates, not relative to the rectangle.
  int x, y;
};

struct LayoutCase {
  const char* name;
  const char* text;
  Rect rect;
  unsigned flags;
  std::vector<Placed> lines;
  // The height from the rectangle's top to the bottom of the last line, not just the height of the
  // text: centred in the box a line stands at 44, so the result is 44 + 16 - 20 = 40.
  int result;
};

TEST(DrawTextLayout, AlignmentAndLineBreaking) {
  const Rect box{10, 20, 110, 84};  // 100 wide, 64 high
  // The box holds ten characters a line. "abc" is 30 wide, so centred it starts at 10 + (100 - 30)
  // / 2 = 45 and right-aligned at 110 - 30 = 80; twelve characters centred start at 10 - 10 = 0,
  // left of the box. "three four" is exactly 100 wide and still fits. A tab fills up to the next
  // multiple of eight characters, and an ellipsis takes three of the ten places, which leaves
  // seven letters.
  const LayoutCase cases[] = {
      {"left top", "abc", box, DT_LEFT | DT_TOP, {{"abc", 10, 20}}, 16},
      {"centre", "abc", box, DT_CENTER, {{"abc", 45, 20}}, 16},
      {"right", "abc", box, DT_RIGHT, {{"abc", 80, 20}}, 16},
      {"vcentre single line", "abc", box, DT_VCENTER | DT_SINGLELINE, {{"abc", 10, 44}}, 40},
      {"bottom single line", "abc", box, DT_BOTTOM | DT_SINGLELINE | DT_RIGHT, {{"abc", 80, 68}}, 64},
      {"vcentre ignored without single line", "abc", box, DT_VCENTER, {{"abc", 10, 20}}, 16},
      {"centre wider than the box", "abcdefghijkl", box, DT_CENTER, {{"abcdefghijkl", 0, 20}}, 16},
      {"line ends", "ab\r\ncd\nef\rg", box, 0, {{"ab", 10, 20}, {"cd", 10, 36}, {"ef", 10, 52}, {"g", 10, 68}}, 64},
      {"final line end adds no line", "ab\n", box, 0, {{"ab", 10, 20}}, 16},
      {"empty lines count", "\n\nab", box, 0, {{"", 10, 20}, {"", 10, 36}, {"ab", 10, 52}}, 48},
      {"single line keeps line ends", "ab\ncd", box, DT_SINGLELINE, {{"ab\ncd", 10, 20}}, 16},
      {"word break", "one two three four", box, DT_WORDBREAK, {{"one two", 10, 20}, {"three four", 10, 36}}, 32},
      {"word break centred",
       "one two three four",
       box,
       DT_WORDBREAK | DT_CENTER,
       {{"one two", 25, 20}, {"three four", 10, 36}},
       32},
      {"a word wider than a line goes on on the next",
       "a verylongword b",
       box,
       DT_WORDBREAK,
       {{"a", 10, 20}, {"verylongwo", 10, 36}, {"rd b", 10, 52}},
       48},
      {"a path breaks after a separator",
       "in C:\\Quelbo\\Morvel4\\Wizards",
       box,
       DT_WORDBREAK,
       {{"in", 10, 20}, {"C:\\Quelbo\\", 10, 36}, {"Morvel4\\", 10, 52}, {"Wizards", 10, 68}},
       64},
      {"a word of wide characters is cut between characters",
       "\u65E5\u672C\u8A9E\u306E\u9577\u3044\u540D\u524D\u3067\u3059\u306D",
       box,
       DT_WORDBREAK,
       {{"\u65E5\u672C\u8A9E\u306E\u9577\u3044\u540D\u524D\u3067\u3059", 10, 20}, {"\u306D", 10, 36}},
       32},
      {"blanks at a break vanish",
       "abcd     efgh",
       {0, 0, 60, 50},
       DT_WORDBREAK,
       {{"abcd", 0, 0}, {"efgh", 0, 16}},
       32},
      {"word break with paragraphs",
       "aaa bbb ccc\nd",
       {0, 0, 70, 50},
       DT_WORDBREAK,
       {{"aaa bbb", 0, 0}, {"ccc", 0, 16}, {"d", 0, 32}},
       48},
      {"single line wins over word break",
       "one two three four",
       box,
       DT_WORDBREAK | DT_SINGLELINE,
       {{"one two three four", 10, 20}},
       16},
      {"empty text", "", box, 0, {}, 0},
      {"tabs expanded", "a\tb", box, DT_EXPANDTABS, {{"a       b", 10, 20}}, 16},
      {"ellipsis", "abcdefghijklmn", box, DT_END_ELLIPSIS, {{"abcdefg...", 10, 20}}, 16},
      {"no ellipsis when it fits", "abcdefghij", box, DT_END_ELLIPSIS, {{"abcdefghij", 10, 20}}, 16},
  };
  for (const auto& c : cases) {
    TextLayout l = layoutText(fixedMetrics(), c.text, c.rect, c.flags);
    // This one stops the test, since the loop below indexes both lists with the same i.
    ASSERT_EQ(l.lines.size(), c.lines.size()) << c.name;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(l.lines[i].text, c.lines[i].text) << c.name << " line " << i;
      EXPECT_EQ(l.lines[i].x, c.lines[i].x) << c.name << " line " << i;
      EXPECT_EQ(l.lines[i].y, c.lines[i].y) << c.name << " line " << i;
    }
    EXPECT_EQ(l.result, c.result) << c.name;
  }
}

struct CalcCase {
  const char* name;
  const char* text;
  // Left and top stay where they are in the result. The width matters only with DT_WORDBREAK,
  // where it sets the line length, and the height given is ignored.
  Rect rect;
  unsigned flags;
  Rect expected;
};

TEST(DrawTextLayout, CalculateRectangle) {
  // With word break in a width of 50, "a verylongword" becomes "a", "veryl", "ongwo" and "rd":
  // four lines, 64 high. "&Save && go" shows as the nine characters "Save & go", 90 wide. Empty
  // text is one line high only with DT_SINGLELINE.
  const CalcCase cases[] = {
      {"one line", "abcd", {5, 6, 200, 300}, DT_CALCRECT | DT_SINGLELINE, {5, 6, 45, 22}},
      {"alignment does not move it",
       "abcd",
       {5, 6, 200, 300},
       DT_CALCRECT | DT_SINGLELINE | DT_CENTER | DT_VCENTER,
       {5, 6, 45, 22}},
      {"widest of several lines", "ab\nabcdef\nabc", {0, 0, 10, 10}, DT_CALCRECT, {0, 0, 60, 48}},
      {"wider than the rectangle", "abcdefghij", {0, 0, 50, 10}, DT_CALCRECT | DT_SINGLELINE, {0, 0, 100, 16}},
      {"word break grows the height",
       "one two three four",
       {0, 0, 100, 5},
       DT_CALCRECT | DT_WORDBREAK,
       {0, 0, 100, 32}},
      {"word break narrows to the widest line", "ab cd", {0, 0, 30, 5}, DT_CALCRECT | DT_WORDBREAK, {0, 0, 20, 32}},
      {"word break goes on with a long word on the next lines",
       "a verylongword",
       {0, 0, 50, 5},
       DT_CALCRECT | DT_WORDBREAK,
       {0, 0, 50, 64}},
      {"prefix characters take no room", "&Save && go", {0, 0, 500, 5}, DT_CALCRECT | DT_SINGLELINE, {0, 0, 90, 16}},
      {"empty single line is one line high", "", {3, 3, 50, 50}, DT_CALCRECT | DT_SINGLELINE, {3, 3, 3, 19}},
      {"empty multi-line text has no height", "", {3, 3, 50, 50}, DT_CALCRECT, {3, 3, 3, 3}},
  };
  for (const auto& c : cases) {
    TextLayout l = layoutText(fixedMetrics(), c.text, c.rect, c.flags);
    EXPECT_EQ(l.extent, c.expected) << c.name;
    // When calculating, the return value is the height of the new rectangle.
    EXPECT_EQ(l.result, c.expected.height()) << c.name;
  }
}

TEST(DrawTextLayout, AmpersandPrefix) {
  const struct {
    const char* text;
    unsigned flags;
    const char* shown;
    // Positions in the shown text, after the ampersands are taken out: "Save &As" marks 5, where
    // the A stands once its ampersand is gone. In "&&&x" the first two make one shown "&" and the
    // third marks the x at 1. An ampersand at the very end marks nothing and stays visible.
    std::vector<std::size_t> marked;
  } cases[] = {
      {"&File", 0, "File", {0}},
      {"Save &As", 0, "Save As", {5}},
      {"Rock && Roll", 0, "Rock & Roll", {}},
      {"&&&x", 0, "&x", {1}},
      {"end&", 0, "end&", {}},
      {"&File", DT_NOPREFIX, "&File", {}},
      {"&\xC3\xA4x", 0, "\xC3\xA4x", {0}},
  };
  for (const auto& c : cases) {
    TextLayout l = layoutText(fixedMetrics(), c.text, {0, 0, 500, 50}, c.flags);
    ASSERT_EQ(l.lines.size(), 1u) << c.text;
    EXPECT_EQ(l.lines[0].text, c.shown) << c.text;
    EXPECT_EQ(l.lines[0].marked, c.marked) << c.text;
  }
  // A mark follows its character onto a wrapped line.
  TextLayout wrapped = layoutText(fixedMetrics(), "abc d&ef", {0, 0, 50, 50}, DT_WORDBREAK);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  EXPECT_EQ(wrapped.lines[1].text, "def");
  // The position counts from the start of its own line: e is the second character of "def", though
  // the sixth of the whole text.
  EXPECT_EQ(wrapped.lines[1].marked, (std::vector<std::size_t>{1}));
}

TEST(DrawText, CalcRectDrawsNothingAndSetsTheRectangle) {
  auto font = fonts().resolve({"DejaVu Sans", 10});
  Surface s(100, 40, rgb(255, 255, 255));
  Painter p(s);
  Rect r{2, 3, 90, 30};
  int h = drawText(p, *font, "Hello", r, DT_CALCRECT | DT_SINGLELINE, rgb(0, 0, 0));
  EXPECT_EQ(h, font->height());
  // Sizes of a real font are taken from the font itself, so the test does not depend on exact
  // glyph widths. The rectangle passed in is changed in place.
  EXPECT_EQ(r, (Rect{2, 3, 2 + font->width("Hello"), 3 + font->height()}));
  EXPECT_EQ(countPixels(s, s.bounds(), rgb(255, 255, 255)), 100 * 40);
}

TEST(DrawText, DrawsTransparentlyAndClipsToTheRectangle) {
  auto font = fonts().resolve({"DejaVu Sans", 12});
  const Pixel paper = rgb(10, 200, 10);
  Surface s(120, 40, paper);
  Painter p(s);
  Rect r{10, 5, 40, 30};
  drawText(p, *font, "Wide wide text", r, DT_SINGLELINE | DT_VCENTER, rgb(0, 0, 0));
  // Paper pixels on the whole surface less those in the rectangle. If nothing leaked out this is
  // 4800 - 30 * 25 = 4050.
  int64_t outside = countPixels(s, s.bounds(), paper) - countPixels(s, r, paper);
  EXPECT_EQ(outside, 120 * 40 - r.width() * r.height()) << "nothing drawn outside the rectangle";
  EXPECT_LT(countPixels(s, r, paper), r.width() * r.height()) << "text drawn inside";
  // A filled background would leave hardly any paper; letters alone leave well over a third of it.
  EXPECT_GT(countPixels(s, r, paper), r.width() * r.height() / 3) << "background kept";

  Surface t(120, 40, paper);
  Painter q(t);
  Rect nr{10, 5, 40, 30};
  drawText(q, *font, "Wide wide text", nr, DT_SINGLELINE | DT_NOCLIP, rgb(0, 0, 0));
  // The same text without clipping must leave ink in the strip right of x = 40, which held only
  // paper before.
  EXPECT_LT(countPixels(t, {40, 0, 120, 40}, paper), 80 * 40) << "DT_NOCLIP draws past the right edge";
}

TEST(DrawText, PrefixUnderlinesTheMarkedCharacter) {
  auto font = fonts().resolve({"DejaVu Sans", 12});
  const Pixel paper = rgb(255, 255, 255);
  Surface a(80, 30, paper), b(80, 30, paper);
  Painter pa(a), pb(b);
  Rect ra{0, 0, 80, 30}, rb = ra;
  drawText(pa, *font, "&Wa", ra, 0, rgb(0, 0, 0));
  // The same letters without a mark, as the picture to compare with.
  drawText(pb, *font, "Wa", rb, DT_NOPREFIX, rgb(0, 0, 0));
  int y = font->underlineOffset();
  int w = font->width("W");
  // The line stands at y = 0, so the underline offset is also its row on the surface. The bar must
  // be solid black over the full width of the W.
  EXPECT_EQ(countPixels(a, {0, y, w, y + font->lineThickness()}, rgb(0, 0, 0)), w * font->lineThickness());
  // The compared part starts to the right of the W and ends above the underline, so the only
  // wanted difference stays out of it.
  EXPECT_EQ(countDifferentPixels(copyRect(a, {w + 1, 0, 80, y}), copyRect(b, {w + 1, 0, 80, y})), 0)
      << "the rest is as without the prefix";
}

// A name cut to its room keeps its beginning, whichever way it reads: a
// left-to-right name stands at the room's left and loses its end, a
// right-to-left one stands at the room's right and loses its left end. The
// cut falls between letters as they show, the ellipsis in the name's place.
TEST(DrawText, ACutNameKeepsItsBeginningInView) {
  auto font = fonts().resolve({"DejaVu Sans", 8});
  // 70 pixels wide and away from x = 0, so a position relative to the room instead of the surface
  // would be noticed.
  const Rect room{20, 0, 90, 14};
  const struct {
    const char* what;
    std::string name;
    bool rightToLeft;
  } cases[] = {
      {"Latin", "Breakbeat loop number 17 take 2.wav", false},
      {"Hebrew with Latin and digits", "שיר 2 mix version final.wav", true},
      {"Arabic", "أمين مطبع ريمكس.wav", true},
      {"emoji sequences", "👩🏽‍🎤🇻🇳 singer of the year.wav", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FittedLine line = fitLine(*font, c.name, room);
    ASSERT_TRUE(line.cut);
    // fitLine ends a cut name with the single character "…", unlike the three dots of
    // DT_END_ELLIPSIS.
    ASSERT_TRUE(line.text.ends_with("…"));
    const std::string kept = line.text.substr(0, line.text.size() - std::string("…").size());
    // Strings hold their letters in reading order, so the beginning of a right-to-left name is
    // also the front of the string.
    EXPECT_TRUE(c.name.starts_with(kept)) << line.text;
    EXPECT_FALSE(kept.empty());
    // One letter back from the cut and one forward again must land on the cut. Had it fallen at
    // byte 8 of the 15-byte singer emoji, this would go back to 0 and forward to 15.
    EXPECT_EQ(clusters::next(c.name, clusters::previous(c.name, kept.size())), kept.size()) << "whole letters";
    EXPECT_LE(line.width, room.width());
    // A cut right-to-left name ends flush with the room's right edge at 90, so its first letter
    // shows there; a left-to-right one starts at 20.
    EXPECT_EQ(line.x, c.rightToLeft ? room.right - line.width : room.left);
  }
  // A room narrower than the ellipsis (a clip of one bar in the sample
  // list) draws nothing past it.
  for (const char* name : {"Жук.wav", "長い名前.wav", "👩🏽‍🎤.wav"}) {
    // One pixel less than the ellipsis needs, so not even that fits. The name still counts as cut,
    // and whatever text is left must keep within the room.
    const FittedLine none = fitLine(*font, name, {0, 0, font->width("…") - 1, 14});
    EXPECT_TRUE(none.cut) << name;
    EXPECT_LE(none.width, font->width("…") - 1) << name << " drawn as " << none.text;
  }
  const FittedLine whole = fitLine(*font, "שיר.wav", room);
  EXPECT_FALSE(whole.cut);
  EXPECT_EQ(whole.text, "שיר.wav");
  // Only a cut moves a right-to-left name to the right edge.
  EXPECT_EQ(whole.x, room.left) << "a name that fits stands where it did";

  // Two right-to-left names alike at their end, apart at their beginning:
  // cut, they still draw apart.
  const auto drawn = [&](const std::string& name) {
    // The surface is wider than the room on both sides, and each name gets a fresh one, so the two
    // pictures differ only by what was drawn.
    Surface s(110, 14, rgb(255, 255, 255));
    Painter p(s);
    drawFittedLine(p, *font, name, room, 0, rgb(0, 0, 0));
    return s;
  };
  // Both names end in " 2 mix version final.wav". If the cut took their beginnings away, the two
  // would look the same.
  EXPECT_GT(countDifferentPixels(drawn("שיר 2 mix version final.wav"), drawn("לה 2 mix version final.wav")), 10);
}

// DT_END_ELLIPSIS cuts the same way: a right-to-left line cut stands at the
// rectangle's right edge, where it begins.
TEST(DrawTextLayout, AnEllipsisCutRightToLeftLineStandsAtTheRight) {
  TextMetrics m = fixedMetrics();
  // A simple rule in place of real script detection: a line is right-to-left if it starts with R.
  // The layout asks this function, so no Hebrew or Arabic font is needed.
  m.rightToLeft = [](std::string_view s) { return s.starts_with("R"); };
  const Rect box{10, 20, 110, 84};
  const TextLayout cut = layoutText(m, "Rabcdefghijklm", box, DT_END_ELLIPSIS | DT_SINGLELINE);
  ASSERT_EQ(cut.lines.size(), 1u);
  EXPECT_EQ(cut.lines[0].text, "Rabcdef...");
  EXPECT_EQ(cut.lines[0].x, 110 - cut.lines[0].width);
  const TextLayout fits = layoutText(m, "Rabc", box, DT_END_ELLIPSIS | DT_SINGLELINE);
  // A right-to-left line that fits is not moved; it stays at the left edge of the box like any
  // other.
  EXPECT_EQ(fits.lines[0].x, 10);
  const TextLayout latin = layoutText(m, "abcdefghijklmn", box, DT_END_ELLIPSIS | DT_SINGLELINE);
  // The same cut on a left-to-right line leaves it at the left, where its beginning is.
  EXPECT_EQ(latin.lines[0].x, 10);
}

}  // namespace
}  // namespace plat
