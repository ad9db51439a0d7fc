// A sample's name on two lines in the sample list ends its first line where
// the script lets a line end: the names are the month names of the scripts
// written without blanks, read from the system's CLDR data, run together,
// and of Latin with blanks between them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audioengine/entry/EngineState.h"
#include "platform/gfx/Clusters.h"
#include "platform/gfx/LineBreaks.h"

namespace detail = plat::audioengine::detail;

// Named: the test program is compiled in batches of files.
namespace name_lines {

const std::filesystem::path kCldrMain = "/usr/share/unicode/cldr/common/main";

// The wide names of the Gregorian months in the language's CLDR file.
std::vector<std::string> monthNames(const std::string& locale) {
  std::ifstream in(kCldrMain / (locale + ".xml"), std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string data = all.str();
  const std::size_t from = data.find("<monthWidth type=\"wide\">", data.find("<calendar type=\"gregorian\">"));
  const std::string months = data.substr(from, data.find("</monthWidth>", from) - from);
  const std::regex month("<month type=\"[0-9]+\">([^<]+)</month>");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(months.begin(), months.end(), month); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

TEST(SampleListNameLines, TheFirstLineEndsWhereTheScriptLetsALineEnd) {
  ASSERT_TRUE(std::filesystem::exists(kCldrMain)) << "CLDR of the unicode-cldr-core package is not installed";
  for (const auto& [script, locale, between] :
       {std::tuple{"Thai", "th", ""}, {"Lao", "lo", ""}, {"Khmer", "km", ""}, {"Latin", "fr", " "}}) {
    SCOPED_TRACE(script);
    const std::vector<std::string> words = monthNames(locale);
    ASSERT_EQ(words.size(), 12u);
    // Where a line may end: between two names, and where the dictionary
    // reads one of them as two words.
    std::string name;
    std::set<std::size_t> ends;
    for (const std::string& w : words) {
      if (!name.empty()) name += between;
      for (const std::size_t at : plat::linebreaks::opportunities(w)) ends.insert(name.size() + at);
      name += w;
    }
    for (int bars = 1; bars <= 6; ++bars) {
      detail::ArchiveClip clip;
      clip.sound.name = name;
      clip.bars = int16_t(bars);
      const std::vector<detail::ArchiveClip> row{clip};
      const std::vector<std::string> lines = detail::archiveLabelLines(row, 0, 800);
      ASSERT_EQ(lines.size(), 2u) << bars << " bars";
      const std::size_t end = lines[0].size();
      ASSERT_EQ(name.compare(0, end, lines[0]), 0);
      const bool oneWord = std::none_of(ends.begin(), ends.end(), [&](std::size_t e) { return e < end; });
      EXPECT_TRUE(ends.count(end) ||
                  (oneWord && plat::clusters::next(name, plat::clusters::previous(name, end)) == end))
          << bars << " bars: \"" << lines[0] << "\" ends inside a word";
    }
  }
}

}  // namespace name_lines
