// A name given an ending or a number within a file name's 255 bytes is cut
// between whole letters as a person sees them, and never to nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/files/Files.h"
#include "platform/files/NumberedName.h"
#include "support/GraphemeData.h"

namespace {

namespace files = plat::files;
constexpr std::size_t kMost = files::kMostNameBytes;

// Each text of the Unicode test data placed so that the room for the name
// ends at each of its bytes in turn: the name keeps the clusters before the
// room's end and none of the one across it. A line feed before the text
// starts it as the data's texts start, a control character after it ends it
// as they end.
TEST(NameCuts, FallBetweenTheClustersOfTheUnicodeTestData) {
  const std::vector<testsupport::GraphemeRow> rows = testsupport::graphemeRows();
  if (rows.empty()) GTEST_SKIP() << "no " << testsupport::graphemeDataFile() << " on this machine";
  const std::string ending = ".wav";
  const std::size_t room = kMost - ending.size();
  for (const testsupport::GraphemeRow& row : rows) {
    SCOPED_TRACE(row.line);
    for (std::size_t end = 1; end <= row.text.size(); ++end) {
      const std::string lead = std::string(room - end - 1, 'x') + "\n";
      const std::string stem = lead + row.text + "\x01";
      const std::string cut = files::nameWithEnding(stem, ending);
      const std::size_t kept = *std::prev(std::upper_bound(row.boundaries.begin(), row.boundaries.end(), end));
      EXPECT_EQ(cut, lead + row.text.substr(0, kept) + ending) << "room ends after byte " << end;
    }
  }
}

// Names people give, 255 bytes long with their ending: numbered or given
// another ending, each keeps whole letters, and a name of letters each
// longer than the room left keeps whole characters of its first.
TEST(NameCuts, KeepWholeLettersOfRealNamesAndNeverCutToNothing) {
  const struct {
    const char* what;
    std::string letter;  // the name is this, again and again
  } cases[] = {
      {"Thai water, a letter with a tone and sara am", "\u0E19\u0E49\u0E33"},
      {"a thumb with a skin tone", "\U0001F44D\U0001F3FD"},
      {"an e with its accent typed apart", "e\u0301"},
      {"a keycap one", "1\uFE0F\u20E3"},
      {"a family joined by zero-width joiners", "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
      {"a flag", "\U0001F1FB\U0001F1F3"},
      {"a flag letter and a zero-width non-joiner", "\U0001F1E6\u200C"},
      {"a Devanagari conjunct with its vowel", "\u0915\u094D\u0937\u093F"},
      {"a Hangul syllable of its letters", "\u1112\u1161\u11AB"},
      {"a Vietnamese letter with two accents typed apart", "o\u0323\u0302"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t letters = (kMost - 4) / c.letter.size();
    const std::size_t lead = kMost - 4 - letters * c.letter.size();
    std::string stem(lead, 'x');
    for (std::size_t i = 0; i < letters; ++i) stem += c.letter;
    for (const std::string& name : {files::numberedName(stem + ".wav", 2), files::nameWithEnding(stem, " (12).wav")}) {
      ASSERT_LE(name.size(), kMost) << name;
      const std::string kept = name.substr(0, name.rfind(" ("));
      ASSERT_GT(kept.size(), lead) << "cut to nothing: " << name;
      EXPECT_EQ((kept.size() - lead) % c.letter.size(), 0u) << "cut inside a letter: " << name;
      EXPECT_GT(kept.size() + c.letter.size(), kMost - (name.size() - kept.size())) << "cut too short: " << name;
      EXPECT_EQ(stem.substr(0, kept.size()), kept);
    }
  }
  // One letter of 400 bytes (an "a" under 199 accents): whole characters of it.
  std::string heavy = "a";
  for (int i = 0; i < 199; ++i) heavy += "\u0301";
  const std::string cut = files::nameWithEnding(heavy, ".wav");
  EXPECT_EQ(cut, heavy.substr(0, 1 + 2 * ((kMost - 4 - 1) / 2)) + ".wav");
}

}  // namespace
