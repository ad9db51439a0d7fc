// Where lines may end: the words of the scripts written without blanks, read
// from the system's CLDR data, kept whole by every way of breaking a text
// into lines.
#include "platform/gfx/LineBreaks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/Clusters.h"
#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Utf8.h"

namespace plat {
// Named: the test program is compiled in batches of files.
namespace line_breaks {

const std::filesystem::path kCldrMain = "/usr/share/unicode/cldr/common/main";

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ---- every way of breaking a text into lines

// The words of a language's Gregorian calendar (the whole names of its
// months and days), as CLDR writes them.
std::vector<std::string> calendarWords(const std::string& locale) {
  const std::string data = readAll(kCldrMain / (locale + ".xml"));
  const std::size_t calendar = data.find("<calendar type=\"gregorian\">");
  const std::regex word("<(?:month|day) type=\"[a-z0-9]+\">([^<&. 0-9]{2,})</(?:month|day)>");
  std::vector<std::string> out;
  std::set<std::string> seen;
  const std::size_t end = data.find("</calendar>", calendar);
  for (std::size_t at = data.find("Width type=\"wide\">", calendar); at < end;
       at = data.find("Width type=\"wide\">", at + 1)) {
    const std::string names = data.substr(at, data.find("Width>", at) - at);
    for (auto it = std::sregex_iterator(names.begin(), names.end(), word); it != std::sregex_iterator(); ++it)
      if (seen.insert((*it)[1]).second) out.push_back((*it)[1]);
  }
  return out;
}

struct Sample {
  const char* script;
  std::string text;
  // Where a line may end: between two words of the data, and where the
  // dictionary finds one of its words made of two.
  std::set<std::size_t> ends;
};

Sample sampleOf(const char* script, const std::vector<std::string>& words, const std::string& between) {
  Sample s{script, {}, {}};
  for (const std::string& w : words) {
    if (!s.text.empty()) s.text += between;
    const std::size_t start = s.text.size();
    s.text += w;
    for (const std::size_t at : linebreaks::opportunities(w)) s.ends.insert(start + at);
  }
  return s;
}

// Written without blanks, their words kept whole by a dictionary; Chinese
// breaks between any two ideographs; Latin at blanks. (Myanmar's dictionary
// reads a word in a row of others as two where it reads it alone as one: a
// list of words cannot judge it.)
std::vector<Sample> samples() {
  std::vector<Sample> out;
  for (const auto& [script, locale] : {std::pair{"Thai", "th"}, {"Lao", "lo"}, {"Khmer", "km"}})
    out.push_back(sampleOf(script, calendarWords(locale), ""));
  std::vector<std::string> ideographs;
  for (const std::string& w : calendarWords("zh"))
    for (std::size_t at = 0; at < w.size();) {
      const std::size_t from = at;
      utf8::next(w, at);
      ideographs.push_back(w.substr(from, at - from));
    }
  out.push_back(sampleOf("Chinese", ideographs, ""));
  out.push_back(sampleOf("Latin", calendarWords("fr"), " "));
  return out;
}

// The ways of breaking that the program's texts take: a notice's label, a
// message box, a tip, a quicktip, the file dialog's reasons; each is
// drawText's layout with its flags, in its face.
struct Door {
  const char* name;
  FontDesc font;
  unsigned flags;
};
const Door kDoors[] = {
    {"notice", {"DejaVu Sans", -13}, DT_WORDBREAK | DT_CENTER},
    {"message box", {"DejaVu Sans", 9}, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX},
    {"tip", {"", 9}, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX},
    {"quicktip", {"DejaVu Sans", 8, true}, DT_CENTER | DT_WORDBREAK},
    {"file dialog's reason", {"Arial", 8}, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX},
};

// Each line of each door ends where the script lets a line end, or, where
// one word is wider than the line, after a whole letter; the lines hold the
// whole text and fit their width but for a word wider than it.
TEST(LineBreaks, EveryWayOfBreakingLinesEndsThemWhereTheScriptAllows) {
  ASSERT_TRUE(std::filesystem::exists(kCldrMain)) << "CLDR of the unicode-cldr-core package is not installed";
  FontManager fm;
  for (const Sample& sample : samples()) {
    ASSERT_FALSE(sample.text.empty()) << sample.script;
    for (const Door& door : kDoors) {
      SCOPED_TRACE(std::string(sample.script) + " in a " + door.name);
      const FontHandle font = fm.resolve(door.font);
      for (const int width : {45, 70, 110, 160}) {
        const TextLayout layout = layoutText(metricsOf(*font), sample.text, Rect{0, 0, width, 1 << 20}, door.flags);
        std::size_t at = 0;
        for (const TextLine& l : layout.lines) {
          while (at < sample.text.size() && sample.text[at] == ' ') ++at;
          ASSERT_EQ(sample.text.compare(at, l.text.size(), l.text), 0)
              << "a line is not the text's next part: \"" << l.text << "\"";
          at += l.text.size();
          const bool oneWord = std::none_of(sample.ends.begin(), sample.ends.end(),
                                            [&](std::size_t e) { return e > at - l.text.size() && e < at; });
          if (at < sample.text.size() && sample.text[at] != ' ') {
            EXPECT_TRUE(sample.ends.count(at) ||
                        (oneWord && clusters::next(sample.text, clusters::previous(sample.text, at)) == at))
                << width << " wide: \"" << l.text << "\" ends inside a word";
          }
          EXPECT_TRUE(l.width <= width || oneWord) << width << " wide: \"" << l.text << "\" is " << l.width;
        }
        EXPECT_EQ(at, sample.text.size()) << width << " wide: the lines leave out the text's end";
      }
    }
  }
}

}  // namespace line_breaks
}  // namespace plat
