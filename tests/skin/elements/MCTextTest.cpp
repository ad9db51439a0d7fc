/*
 * Checks the text laid over a picture: how it is cut to a width, how alignment, colour and style
 * words are read, and how it is painted. Most tests need no canvas, because fixedWidth() stands in
 * for measuring with a font and makes every width a matter of counting characters. Fit measures
 * the text and shortens it a step at a time, so the tests of the single steps also explain its
 * results. The alignment text chooses both the position and the side that is cut, which is why
 * overlay() sets the cut mode through the record.
 */
#include "skin/elements/MCText.h"

#include <gtest/gtest.h>

#include "support/kit/elements/FakeCanvas.h"
#include "platform/gfx/SurfaceTools.h"

namespace {

// A text whose alignment text gives the cut mode; leading characters as given.
MCText overlay(const char* alignment, int32_t leading = -1, const char* shorten = nullptr) {
  MCText t;
  MCTransferBitmap record;
  record.Alignment = alignment;
  record.text = "x";
  t.CreateText(record, nullptr);
  t.SetLeadingChars(leading);
  // Tests the pointer, not the text: a null pointer keeps the default "..." while an empty string
  // is set as a marker of its own.
  if (shorten) t.SetShortenString(shorten);
  return t;
}

// Takes a copy, since ShortenText changes its argument in place. A refusal before count ends the
// list early, and the comparison then fails.
std::vector<std::string> steps(MCText& t, std::string text, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count && t.ShortenText(text); ++i) out.push_back(text);
  return out;
}

// Ten pixels per character, one line of 12 pixels per 10 characters of width.
plat::Rect fixedWidth(const std::string& text, const plat::Rect& rect, int32_t flags) {
  const int w = int(text.size()) * 10;
  // Flag 16 asks for wrapping. Twenty characters in a width of 100 give ten per line and (20 + 9)
  // / 10 = 2 lines, so 24 pixels of height. At least one character per line is assumed, which
  // avoids dividing by zero in a very narrow box.
  if (flags & 16) {
    const int perLine = std::max(1, rect.width() / 10);
    const int lines = (int(text.size()) + perLine - 1) / perLine;
    return {rect.left, rect.top, rect.left + std::min(w, perLine * 10), rect.top + 12 * lines};
  }
  // Without wrapping the result may be wider than the box given, which is how the fitting learns
  // that the text is too long.
  return {rect.left, rect.top, rect.left + w, rect.top + 12};
}

}  // namespace

TEST(MCText, ShorteningSteps) {
  struct Case {
    const char* name;
    const char* alignment;
    int32_t leading;
    const char* shorten;
    const char* text;
    std::vector<std::string> expected;
  };
  // The first step takes out a character and puts in the marker; later steps find the marker and
  // remove the character next to it, so markers never pile up. A text that already ends in the
  // marker, in whatever case, starts as if it had been cut before.
  const Case cases[] = {
      {"at the end",
       "Center",
       -1,
       nullptr,
       "ABCDEFGH",
       {"ABCDEFG...", "ABCDEF...", "ABCDE...", "ABCD...", "ABC...", "AB...", "A...", "..."}},
      {"at the start",
       "LeftCenterLCUT",
       -1,
       nullptr,
       "ABCDEFGH",
       {"...BCDEFGH", "...CDEFGH", "...DEFGH", "...EFGH", "...FGH", "...GH", "...H", "..."}},
      {"after two characters",
       "CCUT",
       2,
       nullptr,
       "ABCDEFGH",
       {"AB...DEFGH", "AB...EFGH", "AB...FGH", "AB...GH", "AB...H", "AB..."}},
      {"already marked at the end", "", -1, nullptr, "ABCDE...", {"ABCD...", "ABC..."}},
      {"marker compared without case", "", -1, "xx", "abcXX", {"abxx", "axx"}},
      {"empty shorten string", "", -1, "", "ABC", {"AB", "A", ""}},
  };
  for (const auto& c : cases) {
    MCText t = overlay(c.alignment, c.leading, c.shorten);
    const auto got = steps(t, c.text, int(c.expected.size()));
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(MCText, LeadingModeWithoutCountCutsAtTheEndFromTheSecondStep) {
  MCText t = overlay("CCUT", -1);
  std::string text = "ABCDEFGH";
  // The first step only changes the mode. It still returns true, so a loop that runs while
  // ShortenText succeeds goes on to the step that cuts.
  ASSERT_TRUE(t.ShortenText(text));
  EXPECT_EQ(text, "ABCDEFGH");
  EXPECT_EQ(t.cutMode(), MCText::CutAtEnd);
  ASSERT_TRUE(t.ShortenText(text));
  EXPECT_EQ(text, "ABCDEFG...");
}

TEST(MCText, FittingShortensUntilTheTextFits) {
  struct Case {
    const char* name;
    const char* alignment;
    int32_t leading;
    int32_t width;
    const char* expected;
  };
  const Case cases[] = {
      {"fits as it is", "", -1, 100, "ABCDEFGH"},
      // The text starts one pixel in: seven characters end at 71, past the limit 70.
      {"end, 70 pixels", "", -1, 70, "ABC..."},
      {"start, 70 pixels", "LCUT", -1, 70, "...FGH"},
      {"after two, 70 pixels", "CCUT", 2, 70, "AB...H"},
      // Too narrow even for the kept characters and the marker: the fitting
      // ends where no character is left to remove.
      {"after two, 20 pixels", "CCUT", 2, 20, "AB..."},
      {"end, 10 pixels", "", -1, 10, "A..."},
  };
  for (const auto& c : cases) {
    MCText t = overlay(c.alignment, c.leading);
    t.SetText("ABCDEFGH", "");
    // Each round is measured from pixel 1: "ABC..." ends at 61 and fits into 70. In the 10-pixel
    // case the fitting stops at "A...", one step before the bare marker that ShortenText itself
    // can reach.
    const auto fitted = t.Fit(fixedWidth, 0, 0, c.width, 20, true);
    EXPECT_EQ(fitted.text, c.expected) << c.name;
    // This is the area to draw in, not the size of the text: for a width of 70 it runs from 1 to
    // 68 however much was cut.
    EXPECT_EQ(fitted.rect, (plat::Rect{1, 1, c.width - 2, 20})) << c.name;
    EXPECT_EQ(t.TText(), "ABCDEFGH") << "the stored text is never shortened";
  }
}

TEST(MCText, WordWrappedTextIsCentredVertically) {
  MCText t = overlay("Center");
  t.SetMultilineText(true);
  t.SetText("ABCDEFGHIJKLMNOPQRST", "");  // two lines of 10 in a 100-pixel box
  // The area is narrowed from both sides: the top goes from 1 to 19 and the bottom from 60 to 42,
  // each by 18.
  const auto fitted = t.Fit(fixedWidth, 0, 0, 103, 60, true);
  // On one line the text would be 200 pixels wide, but wrapped text is left whole here.
  EXPECT_EQ(fitted.text, "ABCDEFGHIJKLMNOPQRST");
  // Height 24 of 59: the top moves down by nearest(35 / 2) = 18 (halves to even).
  EXPECT_EQ(fitted.rect, (plat::Rect{1, 19, 101, 42}));
  // Aligned to the top, the wrapped text keeps the whole area and nothing is moved.
  MCText top = overlay("CenterTop");
  top.SetMultilineText(true);
  top.SetText("ABCDEFGHIJKLMNOPQRST", "");
  EXPECT_EQ(top.Fit(fixedWidth, 0, 0, 103, 60, true).rect, (plat::Rect{1, 1, 101, 60}));
}

TEST(MCText, AlignmentWordsAndFlags) {
  struct Case {
    const char* text;
    int32_t alignment, cutMode, flags;
  };
  // The flags are sums: 32 in every case, plus 1 for centred or 2 for right, plus 4 for the middle
  // or 8 for the bottom. RightBottom is 32 + 2 + 8 = 42. The cut word may stand before or after
  // the position, and an unknown word counts as centred.
  const Case cases[] = {
      {"", 0, 0, 37},
      {"CenterCenter", 0, 0, 37},
      {"CenterTop", 1, 0, 33},
      {"centerbottom", 2, 0, 41},
      {"LeftTop", 3, 0, 32},
      {"Left", 4, 0, 36},
      {"LeftBottom", 5, 0, 40},
      {"RightTop", 6, 0, 34},
      {"Right", 7, 0, 38},
      {"RightBottom", 8, 0, 42},
      {"LeftCenterRCUT", 4, 0, 36},
      {"RightLCUT", 7, 2, 38},
      {"CCUTLeftTop", 3, 1, 32},
      {"Sideways", 0, 0, 37},
  };
  for (const auto& c : cases) {
    MCText t = overlay(c.text);
    EXPECT_EQ(t.Alignement, c.alignment) << c.text;
    EXPECT_EQ(t.cutMode(), c.cutMode) << c.text;
    EXPECT_EQ(t.DT_Flags, c.flags) << c.text;
  }
  MCText t = overlay("Left");
  t.SetMultilineText(true);
  // With several lines the wrapping flag 16 takes the place of 32, and the 4 for the middle stays:
  // 16 + 4 = 20.
  EXPECT_EQ(t.DT_Flags, 20);
}

TEST(MCText, ColoursAndAmpersands) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The prefix is always written as &H, but the digits keep their case. Short values are filled
  // with zeros on the left.
  for (const Case c :
       {Case{"&HFF", "&H0000FF"}, Case{"0x00FF00", "&H00FF00"}, Case{"123456", "&H123456"}, Case{"", "&H000000"},
        Case{"&hff00ff",
             "&H"
             "ff00ff"}})
    EXPECT_EQ(MCText::NormalizeColor(c.in), c.out) << c.in;
  EXPECT_EQ(MCText::EscapeAmpersands("R&B"), "R&&B");
  const std::string many(101, '&');
  // At most 100 ampersands are doubled: 100 * 2 + 1 = 201.
  EXPECT_EQ(MCText::EscapeAmpersands(many), std::string(201, '&'));
}

TEST(MCText, StyleWords) {
  struct Case {
    const char* word;
    int32_t style, weight;
    bool italic, underline;
  };
  for (const Case c : {Case{"Bold", 1, 700, false, false}, Case{"bolditalicunderline", 6, 700, true, true},
                       Case{"ItalicUnderline", 7, 400, true, true}, Case{"", 0, 400, false, false}}) {
    // A new object for each case, because GetStyle also sets the font fields and an unknown word
    // would leave those of the case before.
    MCText t;
    EXPECT_EQ(t.GetStyle(c.word), c.style) << c.word;
    EXPECT_EQ(t.fontWeight(), c.weight) << c.word;
    EXPECT_EQ(t.fontItalic(), c.italic) << c.word;
    EXPECT_EQ(t.fontUnderline(), c.underline) << c.word;
  }
  MCText t;
  t.GetStyle("Bold");
  EXPECT_EQ(t.GetStyle("Shiny"), 0);
  EXPECT_EQ(t.fontWeight(), 700) << "another word leaves the font fields";
}

TEST(MCText, PaintDrawsOverThePictureInTheCanvasColour) {
  MCTransferBitmap record;
  record.text = "Play & Stop";
  record.Color = "&HFF";  // red
  record.Size = 10;
  record.style = "Bold";
  MCText t;
  t.CreateText(record, nullptr);
  // The ampersand is already doubled when the text is created, so TText() differs from the record.
  EXPECT_EQ(t.TText(), "Play && Stop");
  FakeCanvas canvas(200, 60, plat::rgb(0, 0, 0));
  FakeOwner owner;
  owner.BLeft = 10;
  owner.BTop = 10;
  owner.BWidth = 150;
  owner.BHeight = 30;
  t.Paint(&canvas, nullptr, &owner);
  EXPECT_EQ(canvas.ForeColor, 0xFFu);
  EXPECT_TRUE(canvas.FontBold);
  EXPECT_EQ(canvas.FontSize, 10.0f);
  const int64_t red = plat::countPixels(canvas.surface, {10, 10, 160, 40}, plat::rgb(255, 0, 0));
  // Only a lower bound, as the exact number depends on how the letters are drawn; pixels of a
  // blended colour are not counted.
  EXPECT_GT(red, 20);
  EXPECT_EQ(plat::countPixels(canvas.surface, {0, 0, 200, 10}, plat::rgb(255, 0, 0)), 0) << "inside the rectangle";
  ASSERT_FALSE(canvas.invalidated.empty());
  // Never given a record, so its text is empty and Paint must leave the canvas without a request
  // to redraw.
  MCText empty;
  FakeCanvas untouched(20, 20);
  empty.Paint(&untouched, nullptr, &owner);
  EXPECT_TRUE(untouched.invalidated.empty()) << "an empty text draws nothing";
}
