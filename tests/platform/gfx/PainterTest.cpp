// Drawing verbs: edges, clipping against both surfaces, colour key, blends.
#include <gtest/gtest.h>

#include <climits>

#include "platform/gfx/Painter.h"
#include "platform/gfx/SurfaceTools.h"

namespace plat {
namespace {

// Draws onto surfaces a few pixels wide and compares the outcome, pixel by pixel or by a count of
// inked pixels, with what is expected. Where a test walks a table, every case gets a new Surface
// and Painter, so no ink carries over to the next. Extreme int coordinates stand beside ordinary
// ones, because clipping has to cope with widths that an int cannot hold.
constexpr Pixel kBack = rgb(0, 0, 0);
constexpr Pixel kInk = rgb(255, 0, 0);

// Rows of a surface as text: '.' for the background, '#' for ink, '?' else.
std::string picture(const Surface& s) {
  std::string out;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) out += s.row(y)[x] == kBack ? '.' : s.row(y)[x] == kInk ? '#' : '?';
    out += '\n';
  }
  return out;
}

struct FillCase {
  const char* name;
  Rect rect;
  int64_t inked;
};

// A rectangle holds its left and top edges but not its right and bottom ones: {1, 1, 3, 4} inks
// columns 1 to 2 and rows 1 to 3, which is 6 pixels. Of {-3, -3, 2, 2} only a 2 by 2 corner lies
// on the surface, hence 4.
TEST(PainterFill, RightAndBottomEdgesAreExcludedAndClipped) {
  const FillCase cases[] = {
      {"inside", {1, 1, 3, 4}, 6},
      {"single pixel", {2, 2, 3, 3}, 1},
      {"empty width", {2, 2, 2, 5}, 0},
      {"inverted", {4, 4, 1, 1}, 0},
      {"partly left above", {-3, -3, 2, 2}, 4},
      {"huge", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 64},
      {"all outside", {9, 0, 20, 8}, 0},
  };
  for (const auto& c : cases) {
    Surface s(8, 8, kBack);
    Painter p(s);
    p.fillRect(c.rect, kInk);
    EXPECT_EQ(countPixels(s, s.bounds(), kInk), c.inked) << c.name;
  }
}

TEST(PainterFill, TranslationAndClipStack) {
  Surface s(6, 4, kBack);
  Painter p(s);
  p.translate(1, 1);
  // Clips are given in translated coordinates: this one is {1, 1, 4, 3} on the surface. With the
  // next it leaves {1, 0, 3, 2}, so ink lands on surface columns 2 and 3 of rows 1 and 2.
  p.pushClip({0, 0, 3, 2});
  p.pushClip({1, -5, 10, 10});  // intersected with the one before
  p.fillRect({-10, -10, 10, 10}, kInk);
  EXPECT_EQ(picture(s),
            "......\n"
            "..##..\n"
            "..##..\n"
            "......\n");
  EXPECT_EQ(p.clip(), (Rect{1, 0, 3, 2}));
  p.popClip();
  p.popClip();
  p.popClip();  // one pop too many leaves the surface's own clip
  // The surface's 6 by 4 area seen from the offset (1, 1), as popping clips does not undo the
  // translation.
  EXPECT_EQ(p.clip(), (Rect{-1, -1, 5, 3}));
}

TEST(PainterFrame, FrameIsInsideTheRectangle) {
  Surface s(5, 4, kBack);
  Painter p(s);
  p.frameRect({0, 0, 5, 4}, kInk);
  EXPECT_EQ(picture(s),
            "#####\n"
            "#...#\n"
            "#...#\n"
            "#####\n");
  Surface t(5, 4, kBack);
  Painter q(t);
  q.frameRect({0, 0, 5, 4}, kInk, 9);  // thicker than the rectangle: filled
  EXPECT_EQ(countPixels(t, t.bounds(), kInk), 20);
}

struct LineCase {
  const char* name;
  Point a, b;
  const char* expected;
};

// The start is inked and the end is not, in either direction: from x 3 back to 0 the line inks 3,
// 2 and 1. Equal ends therefore ink nothing.
TEST(PainterLine, EndPointIsNotDrawn) {
  const LineCase cases[] = {
      {"horizontal", {0, 1}, {4, 1}, "....\n####\n....\n....\n"},
      {"backwards", {3, 2}, {0, 2}, "....\n....\n.###\n....\n"},
      {"vertical", {1, 0}, {1, 3}, ".#..\n.#..\n.#..\n....\n"},
      {"diagonal", {0, 0}, {4, 4}, "#...\n.#..\n..#.\n...#\n"},
      {"single point", {2, 2}, {2, 2}, "....\n....\n....\n....\n"},
      {"far away through", {-1000000, 3}, {1000000, 3}, "....\n....\n....\n####\n"},
      {"huge diagonal", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, "#...\n.#..\n..#.\n...#\n"},
  };
  for (const auto& c : cases) {
    Surface s(4, 4, kBack);
    Painter p(s);
    p.drawLine(c.a, c.b, kInk);
    EXPECT_EQ(picture(s), c.expected) << c.name;
  }
}

struct BlitCase {
  const char* name;
  Rect src;
  Point dst;
  const char* expected;
};

// Clipping one side shifts the other: at {-2, -1} source column 2 lands in column 0, and a source
// rectangle starting at -1 puts source pixel (0, 0) at (1, 1).
TEST(PainterBlit, ClipsAgainstSourceAndDestination) {
  // A 3x3 ink source copied onto a 5x4 background.
  const BlitCase cases[] = {
      {"inside", {0, 0, 3, 3}, {1, 1}, ".....\n.###.\n.###.\n.###.\n"},
      {"partly right below", {0, 0, 3, 3}, {3, 2}, ".....\n.....\n...##\n...##\n"},
      {"negative destination", {0, 0, 3, 3}, {-2, -1}, "#....\n#....\n.....\n.....\n"},
      {"source rect beyond source", {-1, -1, 9, 9}, {0, 0}, ".....\n.###.\n.###.\n.###.\n"},
      {"empty source rect", {2, 2, 2, 3}, {0, 0}, ".....\n.....\n.....\n.....\n"},
      {"inverted source rect", {3, 3, 0, 0}, {0, 0}, ".....\n.....\n.....\n.....\n"},
      {"far outside", {0, 0, 3, 3}, {INT_MAX - 1, INT_MIN}, ".....\n.....\n.....\n.....\n"},
      {"huge source rect, origins agree",
       {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
       {INT_MIN, INT_MIN},
       "###..\n###..\n###..\n.....\n"},
      {"huge source rect, origins apart", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0}, ".....\n.....\n.....\n.....\n"},
  };
  Surface src(3, 3, kInk);
  for (const auto& c : cases) {
    Surface s(5, 4, kBack);
    Painter p(s);
    p.blit(src, c.src, c.dst);
    EXPECT_EQ(picture(s), c.expected) << c.name;
  }
}

TEST(PainterBlit, OverlappingCopyWithinOneSurface) {
  Surface s(4, 4, kBack);
  for (int i = 0; i < 4; ++i) s.set(i, i, rgb(0, 0, uint8_t(i + 1)));
  Surface expected = s;
  Painter e(expected);
  e.fillRect({1, 1, 4, 4}, kBack);
  for (int i = 0; i < 3; ++i) expected.set(i + 1, i + 1, rgb(0, 0, uint8_t(i + 1)));
  Painter p(s);
  // The target overlaps the source, so the order of copying matters: the diagonal 1, 2, 3, 4 must
  // become 1, 1, 2, 3. Copied forwards in place, pixels would be read after being overwritten,
  // giving 1, 1, 1, 1.
  p.blit(s, {0, 0, 3, 3}, {1, 1});
  EXPECT_EQ(firstDifference(s, expected), std::nullopt);
}

TEST(PainterBlit, ColorKeySkipsKeyIgnoringAlpha) {
  Surface src(3, 1);
  src.set(0, 0, 0x00FF00FFu);  // the key without alpha
  src.set(1, 0, rgb(0, 255, 0));
  src.set(2, 0, rgb(255, 0, 255));
  Surface s(3, 1, kBack);
  Painter p(s);
  p.blitColorKey(src, src.bounds(), {0, 0}, rgb(255, 0, 255));
  EXPECT_EQ(s.at(0, 0), kBack);
  EXPECT_EQ(s.at(1, 0), rgb(0, 255, 0));
  EXPECT_EQ(s.at(2, 0), kBack);
}

TEST(PainterBlend, WeightsBetweenTwoSources) {
  struct Case {
    int weight;
    // The shares need summing before the truncating division: at weight 128 blue is (100*127 +
    // 100*128)/255 = 100, while dividing them apart would give 49 + 50 = 99.
    Pixel expected;
  } cases[] = {
      {0, rgb(200, 0, 100)},   {128, rgb(99, 128, 100)},  // (200*127)/255, (255*128)/255, 100
      {255, rgb(0, 255, 100)}, {999, rgb(0, 255, 100)},   // clamped
      {-5, rgb(200, 0, 100)},
  };
  Surface a(2, 2, rgb(200, 0, 100)), b(3, 1, rgb(0, 255, 100));
  for (const auto& c : cases) {
    Surface s(2, 2, kBack);
    Painter p(s);
    // The 5 by 5 request shrinks to the 2 by 1 area that both sources have.
    p.blend(a, b, {0, 0, 5, 5}, {0, 0}, c.weight);
    EXPECT_EQ(s.at(0, 0), c.expected) << c.weight;
    EXPECT_EQ(s.at(1, 0), c.expected) << c.weight;
    EXPECT_EQ(s.at(0, 1), kBack) << "only what both sources hold: " << c.weight;
  }
}

TEST(PainterStretch, NearestNeighbourAndMirror) {
  Surface src(2, 1);
  src.set(0, 0, kInk);
  src.set(1, 0, kBack);
  Surface s(4, 2, rgb(1, 1, 1));
  Painter p(s);
  p.stretchBlit(src, src.bounds(), {0, 0, 4, 2});
  EXPECT_EQ(picture(s), "##..\n##..\n");
  // Source column 0 now lands at the right end. The height of 1 leaves row 1 as the first stretch
  // drew it.
  p.stretchBlit(src, src.bounds(), {4, 0, 0, 1});  // negative width mirrors
  EXPECT_EQ(picture(s), "..##\n##..\n");
  // Source rectangles beyond the source leave those pixels alone.
  Surface t(4, 1, rgb(1, 1, 1));
  Painter q(t);
  // Source columns -2 to 1 meet columns 0 to 3 one to one, so source column 0 arrives at column 2.
  q.stretchBlit(src, {-2, 0, 2, 1}, {0, 0, 4, 1});
  EXPECT_EQ(t.at(0, 0), rgb(1, 1, 1));
  EXPECT_EQ(t.at(2, 0), kInk);
  q.stretchBlit(src, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX});
}

TEST(PainterAlpha, PerPixelAlphaAndCoverage) {
  Surface src(2, 1);
  // The colour is not premultiplied: white at alpha 128 over black gives 255*128/255 = 128 in each
  // channel.
  src.set(0, 0, 0x80FFFFFFu);
  src.set(1, 0, 0x00FFFFFFu);
  Surface s(2, 1, kBack);
  Painter p(s);
  p.blitAlpha(src, src.bounds(), {0, 0});
  EXPECT_EQ(s.at(0, 0), rgb(128, 128, 128));
  EXPECT_EQ(s.at(1, 0), kBack);

  const uint8_t mask[] = {255, 0, 64, 255};
  Surface t(2, 2, kBack);
  Painter q(t);
  // Mask column 1 falls on surface column 0, so its values 0 and 255 decide rows 0 and 1.
  q.drawCoverage({-1, 0}, 2, 2, mask, 2, kInk);  // left column clipped away
  EXPECT_EQ(t.at(0, 0), kBack);
  EXPECT_EQ(t.at(0, 1), kInk);
}

TEST(PainterInvert, InvertsColourKeepsAlpha) {
  Surface s(2, 1, 0x80102030u);
  Painter p(s);
  p.invertRect({1, 0, 5, 5});
  EXPECT_EQ(s.at(0, 0), 0x80102030u);
  EXPECT_EQ(s.at(1, 0), 0x80EFDFCFu);
}

}  // namespace
}  // namespace plat
