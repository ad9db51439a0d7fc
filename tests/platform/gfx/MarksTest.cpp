// Marks on their letters, read from the system's Unicode data: every mark
// of the scripts that stack them, on a letter of its script, alone and
// under or over another, drawn by each way a text is drawn in a place (a
// name fitted to its room, a label's line, a notice broken into lines),
// leaves all the ink the line has when drawn with no clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/SurfaceTools.h"
#include "platform/text/Text.h"

namespace plat {
// Named: the test program is compiled in batches of files.
namespace marks {

const std::filesystem::path kUnicodeData = "/usr/share/unicode/UnicodeData.txt";

std::string utf8Of(char32_t c) { return text::fromCharacters(std::u32string(1, c)); }

struct Block {
  const char* script;
  char32_t first, last;  // the block's letters and marks
  char32_t base;         // a letter of it; 0: its first
};
const Block kBlocks[] = {
    {"Thai", 0x0E00, 0x0E7F, 0},
    {"Lao", 0x0E80, 0x0EFF, 0},
    {"Khmer", 0x1780, 0x17FF, 0},
    {"Myanmar", 0x1000, 0x109F, 0},
    {"Tibetan", 0x0F00, 0x0FFF, 0x0F40},
    {"Devanagari", 0x0900, 0x097F, 0x0915},
    {"Bengali", 0x0980, 0x09FF, 0x0995},
    {"Tamil", 0x0B80, 0x0BFF, 0x0B95},
    {"Hebrew with points", 0x0590, 0x05FF, 0},
    {"Arabic with harakat", 0x0600, 0x06FF, 0x0628},
    {"Latin with stacked accents", 0x0300, 0x036F, U'E'},
};

// Each mark of a block on its letter with the next mark over or under it.
std::vector<std::string> linesOf(const Block& b) {
  std::ifstream in(kUnicodeData);
  std::vector<char32_t> marks;
  char32_t base = b.base;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string code, name, category;
    std::getline(fields, code, ';');
    std::getline(fields, name, ';');
    std::getline(fields, category, ';');
    const auto c = char32_t(std::stoul(code, nullptr, 16));
    if (c < b.first || c > b.last) continue;
    if (category == "Mn" || category == "Mc") marks.push_back(c);
    if (base == 0 && category == "Lo") base = c;
  }
  std::vector<std::string> out;
  std::string line;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    line += (line.empty() ? "" : " ") + utf8Of(base) + utf8Of(marks[i]) + utf8Of(marks[(i + 1) % marks.size()]);
    if (i % 8 == 7 || i + 1 == marks.size()) out.push_back(std::exchange(line, {}));
  }
  return out;
}

// A line drawn with its top at `top`, nothing around it clipped.
Surface unclipped(const Font& font, const std::string& text, int top) {
  Surface s(400, 120, rgb(255, 255, 255));
  Painter p(s);
  font.drawLine(p, {10, top}, text, rgb(0, 0, 0));
  return s;
}

// The ways a line is drawn in a place, each with its top at `top`.
struct Door {
  const char* name;
  void (*draw)(Painter&, const Font&, const std::string&, int top);
};
const Door kDoors[] = {
    {"name fitted to its room (a clip, a list, a tree list, a menu)",
     [](Painter& p, const Font& f, const std::string& t, int top) {
       drawFittedLine(p, f, t, Rect{10, top, 390, top + f.height()}, top, rgb(0, 0, 0));
     }},
    {"label's line",
     [](Painter& p, const Font& f, const std::string& t, int top) {
       Rect r{10, top, 390, top + f.height()};
       drawText(p, f, t, r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, rgb(0, 0, 0));
     }},
    {"notice's lines",
     [](Painter& p, const Font& f, const std::string& t, int top) {
       Rect r{10, top, 390, top + f.height()};
       drawText(p, f, t, r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX, rgb(0, 0, 0));
     }},
};

TEST(Marks, EveryMarkOfTheScriptsThatStackThemShowsWholeInEveryPlace) {
  ASSERT_TRUE(std::filesystem::exists(kUnicodeData)) << "the unicode-data package is not installed";
  FontManager fm;
  for (const FontDesc& desc : {FontDesc{"DejaVu Sans", 8}, FontDesc{"DejaVu Sans", -27, true}}) {
    const FontHandle font = fm.resolve(desc);
    for (const Block& block : kBlocks) {
      const std::vector<std::string> lines = linesOf(block);
      ASSERT_FALSE(lines.empty()) << block.script;
      for (const Door& door : kDoors) {
        SCOPED_TRACE(std::string(block.script) + " in a " + door.name + ", " + std::to_string(desc.pixelHeight()) +
                     " pixels");
        for (const std::string& line : lines) {
          if (font->width(line) > 370) continue;  // one line each
          Surface drawn(400, 120, rgb(255, 255, 255));
          Painter p(drawn);
          door.draw(p, *font, line, 40);
          const Surface whole = unclipped(*font, line, 40);
          if (countDifferentPixels(drawn, whole) == 0) continue;
          // Where the ink went missing.
          Rect lost{400, 120, 0, 0};
          for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 400; ++x)
              if (drawn.row(y)[x] != whole.row(y)[x])
                lost = {std::min(lost.left, x), std::min(lost.top, y), std::max(lost.right, x + 1),
                        std::max(lost.bottom, y + 1)};
          ADD_FAILURE() << "\"" << line << "\" lost ink within " << lost.left << "," << lost.top << " to " << lost.right
                        << "," << lost.bottom << " of the line at 10,40, " << font->height() << " high";
        }
      }
    }
  }
}

// The highest row a line's letters ink, drawn with its top at 40.
int topOfInk(const Font& font, const std::string& text) {
  const Surface s = unclipped(font, text, 40);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if ((s.row(y)[x] & 0xFF) < 0x80) return y;
  return s.height();
}

// A tone stands over the vowel over its letter, whichever face the script's
// letters come from: a name with signs and Latin after it (a sample's
// file name in the display) asks for the face first. Every tone of Thai on
// every vowel over a letter, read from the Unicode data: its tones by their
// combining class, its vowels over a letter by where they ink. (Lao is left
// out: the face that has its letters, DejaVu Sans, sets its tones onto its
// vowels whatever asks for it.)
TEST(Marks, EachToneStandsAboveTheVowelUnderItInTheDisplay) {
  ASSERT_TRUE(std::filesystem::exists(kUnicodeData)) << "the unicode-data package is not installed";
  const struct {
    const char* script;
    char32_t first, last;
    const char* toneClass;
  } scripts[] = {{"Thai", 0x0E00, 0x0E7F, "107"}};
  for (const auto& script : scripts) {
    SCOPED_TRACE(script.script);
    FontManager fm;
    const FontHandle font = fm.resolve(FontDesc{"DejaVu Sans", -27, true});
    std::ifstream in(kUnicodeData);
    std::vector<char32_t> tones, others;
    char32_t base = 0;
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      std::string code, name, category, combining;
      std::getline(fields, code, ';');
      std::getline(fields, name, ';');
      std::getline(fields, category, ';');
      std::getline(fields, combining, ';');
      const auto c = char32_t(std::stoul(code, nullptr, 16));
      if (c < script.first || c > script.last) continue;
      if (base == 0 && category == "Lo") base = c;
      if (category == "Mn") (combining == script.toneClass ? tones : others).push_back(c);
    }
    ASSERT_FALSE(tones.empty());
    font->width(utf8Of(base) + utf8Of(others[0]) + utf8Of(tones[0]) + utf8Of(base) + ".WAV");
    const std::string letter = utf8Of(base);
    const int top = topOfInk(*font, letter);
    int stacks = 0;
    for (const char32_t vowel : others) {
      const std::string withVowel = letter + utf8Of(vowel);
      const int vowelTop = topOfInk(*font, withVowel);
      if (vowelTop > top - 2) continue;  // not a vowel over the letter
      for (const char32_t tone : tones) {
        ++stacks;
        EXPECT_LT(topOfInk(*font, withVowel + utf8Of(tone)), vowelTop - 1)
            << "the tone of \"" << withVowel + utf8Of(tone) << "\" falls onto its vowel";
      }
    }
    EXPECT_GT(stacks, 8) << "too few vowels over a letter found";
  }
}

}  // namespace marks
}  // namespace plat
