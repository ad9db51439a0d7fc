// Fonts: face look-up and fall-back, registration, sizes and drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/SurfaceTools.h"
#include "support/TempDir.h"

namespace plat {
namespace {

const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

TEST(Font, PointSizesAtNinetySixDpi) {
  const struct {
    int points;
    int pixels;
  } cases[] = {{10, 13}, {8, 11}, {12, 16}, {9, 12}, {-20, 20}, {0, 13}};
  for (const auto& c : cases) EXPECT_EQ((FontDesc{"x", c.points}.pixelHeight()), c.pixels) << c.points;
}

TEST(Font, SystemFacesAndFallBack) {
  FontManager fm;
  auto faces = fm.listFaces();
  EXPECT_NE(std::find(faces.begin(), faces.end(), "DejaVu Sans"), faces.end());
  EXPECT_TRUE(fm.hasFace("dejavu sans"));
  EXPECT_TRUE(fm.hasFace("DejaVu Serif"));
  EXPECT_FALSE(fm.hasFace("DejaVu"));
  EXPECT_FALSE(fm.hasFace("Arial"));
  EXPECT_FALSE(fm.hasFace(""));

  auto unknown = fm.resolve({"No Such Face", 10});
  EXPECT_EQ(unknown->faceName(), "DejaVu Sans");
  auto serif = fm.resolve({"dejavu serif", 10});
  EXPECT_EQ(serif->faceName(), "DejaVu Serif");
  EXPECT_EQ(fm.resolve({"No Such Face", 10}), unknown) << "resolved fonts are cached";
}

TEST(Font, MeasuresGrowWithSizeAndBold) {
  FontManager fm;
  auto small = fm.resolve({"DejaVu Sans", 10});
  auto large = fm.resolve({"DejaVu Sans", 20});
  auto bold = fm.resolve({"DejaVu Sans", 10, true});
  auto italic = fm.resolve({"DejaVu Sans", 10, false, true});
  Size s = small->textSize("test");
  EXPECT_GT(s.width, 10);
  EXPECT_LT(s.width, 40);
  EXPECT_EQ(s.height, small->ascent() + small->descent());
  EXPECT_GE(s.height, 13);
  EXPECT_LE(s.height, 17);
  EXPECT_GT(large->width("test"), s.width * 3 / 2);
  EXPECT_GT(bold->width("test"), s.width);
  EXPECT_GT(italic->width("test"), 0);
  EXPECT_EQ(small->width(""), 0);
  EXPECT_EQ(small->width("\r\n\t"), 0) << "control characters take no room";
  EXPECT_EQ(small->width("a\xE4"), small->width("a\xC3\xA4")) << "a stray Latin-1 byte shows as that character";
}

TEST(Font, DrawsInsideItsLineOnly) {
  FontManager fm;
  for (FontDesc desc : {FontDesc{"DejaVu Sans", 12}, FontDesc{"DejaVu Sans", 12, true, true, true, true}}) {
    auto f = fm.resolve(desc);
    Surface s(60, 30, rgb(255, 255, 255));
    Painter p(s);
    f->drawLine(p, {5, 5}, "Hg", rgb(0, 0, 0));
    Rect line{5, 5, 5 + f->width("Hg"), 5 + f->height()};
    int64_t changed = countDifferentPixels(s, Surface(60, 30, rgb(255, 255, 255)));
    EXPECT_GT(changed, 20);
    // Nothing outside the line box (a slanted glyph may lean one pixel out).
    Surface outside = s;
    Painter o(outside);
    o.fillRect({line.left - 1, line.top, line.right + 2, line.bottom}, rgb(255, 255, 255));
    EXPECT_EQ(countDifferentPixels(outside, Surface(60, 30, rgb(255, 255, 255))), 0) << desc.bold;
  }
}

// A letter the face lacks is drawn from a system face that has it: each
// shows as its own glyph, not as the face's empty box, on the line of the
// text; a text the face holds draws as it did.
TEST(Font, LettersTheFaceLacksComeFromAFaceThatHasThem) {
  FontManager fm;
  const FontHandle f = fm.resolve({"DejaVu Sans", 10});
  const auto drawn = [&](std::string_view text) {
    Surface s(80, 30, rgb(255, 255, 255));
    Painter p(s);
    f->drawLine(p, {5, 5}, text, rgb(0, 0, 0));
    return s;
  };
  const Surface blank(80, 30, rgb(255, 255, 255));
  // U+0378 is no character at all: every face draws its box for it.
  const Surface box = drawn("\u0378");
  for (const char* letter : {"\u65E5", "\u672C", "\u30AD", "\U0001F941"}) {
    const Surface s = drawn(letter);
    EXPECT_GT(countDifferentPixels(s, blank), 10) << letter << " is drawn";
    EXPECT_GT(countDifferentPixels(s, box), 10) << letter << " is not the empty box";
    EXPECT_GT(f->width(letter), 4) << letter;
    // Inside the line, a pixel of slack either side.
    Surface outside = s;
    Painter o(outside);
    o.fillRect({4, 4, 6 + f->width(letter), 6 + f->height()}, rgb(255, 255, 255));
    EXPECT_EQ(countDifferentPixels(outside, blank), 0) << letter;
  }
  EXPECT_GT(countDifferentPixels(drawn("\u65E5"), drawn("\u672C")), 10) << "two letters, two glyphs";
}

TEST(Font, RegisterAndRemoveAFontFile) {
  testsupport::TempDir dir;
  std::filesystem::copy_file(kDejaVu / "DejaVuSansMono.ttf", dir.path() / "mono.ttf");
  dir.write("junk.ttf", "this is no font");
  FontManager fm;
  std::string face;
  EXPECT_EQ(fm.registerFontFile(dir.path() / "junk.ttf", face), 0);
  EXPECT_EQ(fm.registerFontFile(dir.path() / "missing.ttf", face), 0);
  EXPECT_EQ(fm.registerFontFile(dir.path() / "mono.ttf", face), 1);
  EXPECT_EQ(face, "DejaVu Sans Mono");
  EXPECT_EQ(fm.resolve({"dejavu sans mono", 10})->faceName(), "DejaVu Sans Mono");
  EXPECT_EQ(fm.registerFontFile(dir.path() / "mono.ttf", face), 1) << "counted again";
  EXPECT_TRUE(fm.removeFontFile(dir.path() / "mono.ttf"));
  EXPECT_TRUE(fm.removeFontFile(dir.path() / "mono.ttf"));
  EXPECT_FALSE(fm.removeFontFile(dir.path() / "mono.ttf"));
  EXPECT_FALSE(fm.removeFontFile(dir.path() / "junk.ttf"));
}

TEST(Font, RegisteredFaceIsFoundByItsWholeNameOnly) {
  // The system's own mono face stands in for a skin's font; a registered
  // file answers its own name, and a name that only starts alike falls back.
  FontManager fm;
  std::string face;
  ASSERT_EQ(fm.registerFontFile(kDejaVu / "DejaVuSerifCondensed.ttf", face), 1);
  EXPECT_EQ(face, "DejaVu Serif Condensed");
  EXPECT_EQ(fm.resolve({"DejaVu Serif Condensed", 10})->faceName(), "DejaVu Serif Condensed");
  EXPECT_EQ(fm.resolve({"DejaVu Serif Cond", 10})->faceName(), "DejaVu Sans");
}

}  // namespace
}  // namespace plat
