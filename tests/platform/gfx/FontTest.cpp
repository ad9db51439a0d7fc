// Fonts: face look-up and fall-back, registration, sizes and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/SurfaceTools.h"
#include "support/TempDir.h"

namespace plat {
namespace {

const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

// One line drawn in black on white with its top left at (5, 5).
Surface drawnLine(const Font& font, std::string_view text, int width, int height = 30) {
  Surface s(width, height, rgb(255, 255, 255));
  Painter p(s);
  font.drawLine(p, {5, 5}, text, rgb(0, 0, 0));
  return s;
}

TEST(Font, PointSizesAtNinetySixDpi) {
  const struct {
    int points;
    int pixels;
  } cases[] = {{10, 13}, {8, 11}, {12, 16}, {9, 12}, {-20, 20}, {0, 13}};
  for (const auto& c : cases) EXPECT_EQ((FontDesc{"x", c.points}.pixelHeight()), c.pixels) << c.points;
}

// The system's faces read when first asked for, or beforehand on a thread of
// their own: the same faces either way.
TEST(Font, SystemFacesAndFallBack) {
  std::vector<std::string> onDemand;
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "read ahead" : "read on demand");
    FontManager fm;
    if (ahead) fm.scanSystemAhead();
    auto faces = fm.listFaces();
    EXPECT_NE(std::find(faces.begin(), faces.end(), "DejaVu Sans"), faces.end());
    if (ahead) {
      EXPECT_EQ(faces, onDemand);
    }
    onDemand = faces;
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
  const auto drawn = [&](std::string_view text) { return drawnLine(*f, text, 80); };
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

// Letters that join are drawn in their joined forms, and a right-to-left
// word from its right end: each name draws pixel for pixel as the same name
// spelled in the presentation forms (after a right-to-left mark), or written
// out in the order it shows in under a left-to-right override.
TEST(Font, NamesAreJoinedAndOrderedAsTheirScriptIsWritten) {
  FontManager fm;
  const FontHandle f = fm.resolve({"DejaVu Sans", 10});
  const auto drawn = [&](std::string_view text) { return drawnLine(*f, text, 200); };
  // The presentation forms: beh and seen initial, teh final and isolated, lam
  // with alef final, meem isolated, sad initial, waw final, ain initial,
  // reh final, yeh final.
  const struct {
    const char* name;
    const char* same;  // as it shows
  } cases[] = {
      {"بت.wav", "‏ﺑﺖ.wav"},      {"بت", "‭ﺖﺑ‬"},
      {"سلام.wav", "‏ﺳﻼﻡ.wav"}, {"صوت عربي.wav", "‏ﺻﻮﺕ ﻋﺮﺑﻲ.wav"},
      {"שלום", "‭םולש‬"},       {"Beat صوت.wav", "Beat ‭ﺕﻮﺻ‬.wav"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(f->shapes(c.name)) << c.name;
    EXPECT_EQ(f->width(c.name), f->width(c.same)) << c.name;
    EXPECT_EQ(countDifferentPixels(drawn(c.name), drawn(c.same)), 0) << c.name << " drawn as " << c.same;
    const std::string leftToRight = "\u202D" + std::string(c.name) + "\u202C";
    EXPECT_GT(countDifferentPixels(drawn(c.name), drawn(leftToRight)), 10) << c.name << " shows from its right end";
  }
}

// The caret stands before each character in the order the text is stored:
// in a right-to-left word it walks from the right end leftwards, and a Latin
// run inside keeps its own order. A selection covers the letters it holds
// where they show. Latin text keeps its plain measures.
TEST(Font, CaretsAndSelectionsFollowTheDrawnOrder) {
  FontManager fm;
  const FontHandle f = fm.resolve({"DejaVu Sans", 10});
  const std::string name = "\u0628\u062A.wav";  // beh teh: shows as "wav." and the word
  const std::vector<int> carets = f->caretOffsets(name);
  ASSERT_EQ(carets.size(), 7u);
  const int w = f->width(name);
  EXPECT_EQ(carets[0], w) << "before the first letter: the right end";
  EXPECT_GT(carets[0], carets[1]);
  EXPECT_GT(carets[1], carets[2]);
  EXPECT_EQ(carets[3], 0) << "the Latin run at the left end";
  EXPECT_LT(carets[3], carets[4]);
  EXPECT_LT(carets[4], carets[5]);
  EXPECT_LT(carets[5], carets[6]);
  EXPECT_LT(carets[6], carets[2]);
  using Spans = std::vector<std::pair<int, int>>;
  EXPECT_EQ(f->spansOf(name, 0, 2), (Spans{{carets[2], w}})) << "the Arabic word, at the right";
  EXPECT_EQ(f->spansOf(name, 0, 6), (Spans{{0, w}}));
  // Teh, the dot and "w": the "w" at the left end, the others right of "wav".
  EXPECT_EQ(f->spansOf(name, 1, 4), (Spans{{0, carets[4]}, {carets[6], carets[1]}})) << "two stretches";
  EXPECT_TRUE(f->spansOf(name, 2, 2).empty());

  const std::string latin = "Demo Loop";
  EXPECT_FALSE(f->shapes(latin));
  const std::vector<int> plain = f->caretOffsets(latin);
  ASSERT_EQ(plain.size(), latin.size() + 1);
  for (std::size_t i = 0; i <= latin.size(); ++i) EXPECT_EQ(plain[i], f->width(latin.substr(0, i))) << i;
  EXPECT_EQ(f->spansOf(latin, 2, 5), (Spans{{plain[2], plain[5]}}));
}

// The scripts people name their files in are drawn from faces the system
// has: no glyph of a name is the missing-letter box, and two names of one
// script draw apart (boxes would draw alike). A letter that is no character
// at all still counts as a box, so the check would see one.
TEST(Font, NamesInEveryScriptInCommonUseFindTheirGlyphs) {
  FontManager fm;
  const FontHandle f = fm.resolve({"DejaVu Sans", 10});
  const struct {
    const char* script;
    const char* one;
    const char* other;
  } cases[] = {
      {"Latin with stacked accents", "Bài hát mới", "Nhạc sống"},
      {"Cyrillic", "Песня", "Бочка"},
      {"Greek", "Τύμπανο", "Κιθάρα"},
      {"Armenian", "Երգ", "Թմբուկ"},
      {"Georgian", "სიმღერა", "დოლი"},
      {"Hebrew", "שיר", "תוף"},
      {"Arabic", "أغنية", "طبلة"},
      {"Persian digits", "آهنگ ۲۰۲۴", "آهنگ ۱۹۹۹"},
      {"Devanagari", "गीत ग्रू", "ताल क्ष"},
      {"Bengali", "গান", "ঢোল"},
      {"Tamil", "பாடல்", "மேளம்"},
      {"Sinhala", "ගීතය", "බෙරය"},
      {"Thai", "ฉิ่ง", "กลอง"},
      {"Lao", "ເພງ", "ກອງ"},
      {"Khmer", "ចម្រៀង", "ស្គរ"},
      {"Myanmar", "သီချင်း", "ဗုံ"},
      {"Ethiopic", "ዘፈን", "ከበሮ"},
      {"Korean", "노래", "북소리"},
      {"Chinese", "歌曲", "鼓声"},
      {"Japanese", "うた カタカナ", "たいこ ドラム"},
      {"emoji", "\U0001F469\U0001F3FD\u200D\U0001F3A4", "\U0001F1FB\U0001F1F3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f->missingGlyphs(c.one), 0) << c.script << ": " << c.one;
    EXPECT_EQ(f->missingGlyphs(c.other), 0) << c.script << ": " << c.other;
    EXPECT_GT(countDifferentPixels(drawnLine(*f, c.one, 200), drawnLine(*f, c.other, 200)), 10) << c.script;
  }
  EXPECT_EQ(f->missingGlyphs("\u0378"), 1) << "no character: the box";
  EXPECT_EQ(f->missingGlyphs("Demo Loop"), 0);
}

// Letters that stack or join in their script are shaped together, in one
// face: a Devanagari conjunct takes less room than its letters apart, a
// Thai letter's vowel and tone sit on it, and a Tamil letter a face of
// another script has too (Grantha's ப, வ) takes its vowel sign in the face
// that has both, whichever letter the font met first.
TEST(Font, ConjunctsAndStackedMarksAreShapedInOneFace) {
  FontManager fm;
  const FontHandle f = fm.resolve({"DejaVu Sans", 12});
  EXPECT_LT(f->width("\u0917\u094D\u0930\u0942"), f->width("\u0917") + f->width("\u0930")) << "ग्रू is one conjunct";
  EXPECT_EQ(f->width("\u0E09\u0E34\u0E48\u0E07"), f->width("\u0E09\u0E07")) << "ฉิ่ง: the marks take no room";
  for (const char* first : {"\u0BAA", "\u0BB5 \u0BAA\u0BBE\u0B9F\u0BB2\u0BCD"}) {
    SCOPED_TRACE(first);
    FontManager own;
    const FontHandle tamil = own.resolve({"DejaVu Sans", 9});
    EXPECT_EQ(tamil->missingGlyphs(first), 0);
    for (const char* word : {"\u0BAA\u0BCB\u0BB2", "\u0BB5\u0BBE\u0BB0"}) {
      EXPECT_EQ(tamil->strayMarks(word), 0) << word << " drawn with a dotted circle";
      EXPECT_EQ(tamil->missingGlyphs(word), 0) << word;
    }
  }
}

// An emoji sequence is one sign, drawn in its own colours whatever the text's
// colour, at the line's size: a singer with a skin tone is as wide as one
// emoji, not three; a flag is one, not two letters.
TEST(Font, EmojiSequencesAreOneSignInTheirColours) {
  FontManager fm;
  const FontHandle f = fm.resolve({"DejaVu Sans", 10});
  const int em = FontDesc{"", 10}.pixelHeight();
  const auto colourful = [](const Surface& s) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) {
        const Pixel p = s.row(y)[x];
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        n += std::max({r, g, b}) - std::min({r, g, b}) > 60 ? 1 : 0;
      }
    return n;
  };
  for (const char* sign : {"\U0001F469\U0001F3FD\u200D\U0001F3A4", "\U0001F1FB\U0001F1F3", "\U0001F941"}) {
    EXPECT_GT(f->width(sign), em / 2) << sign;
    EXPECT_LE(f->width(sign), em * 3 / 2) << sign << " is one sign";
    const Surface s = drawnLine(*f, sign, 60);
    EXPECT_GT(colourful(s), 10) << sign << " in colour";
    // Inside the line, a pixel of slack either side.
    Surface outside = s;
    Painter o(outside);
    o.fillRect({4, 4, 6 + f->width(sign), 6 + f->height()}, rgb(255, 255, 255));
    EXPECT_EQ(countDifferentPixels(outside, Surface(60, 30, rgb(255, 255, 255))), 0) << sign;
  }
  EXPECT_GT(countDifferentPixels(drawnLine(*f, "\U0001F469\U0001F3FD\u200D\U0001F3A4", 60),
                                 drawnLine(*f, "\U0001F469\U0001F3FD\U0001F3A4", 60)),
            10)
      << "the joined sequence is not its parts";
}

// A letter from a fallback face takes the font's weight: Japanese in a bold
// font is as heavy as the Latin beside it, not the thin regular face.
TEST(Font, FallbackLettersTakeTheFontsWeight) {
  FontManager fm;
  const auto ink = [&](const FontDesc& desc) {
    const Surface s = drawnLine(*fm.resolve(desc), "\u65E5\u672C", 80, 40);
    int64_t sum = 0;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) sum += 255 - (s.row(y)[x] & 0xFF);
    return sum;
  };
  EXPECT_GT(ink({"DejaVu Sans", 16, true}), ink({"DejaVu Sans", 16}) * 11 / 10);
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
