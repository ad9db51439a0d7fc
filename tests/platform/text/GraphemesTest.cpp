// Where a letter as a person sees it ends: every cut of a name and every
// caret step asks this one function.
#include "platform/text/Graphemes.h"

#include <gtest/gtest.h>

#include "support/GraphemeData.h"

namespace {

namespace text = plat::text;

// Every row of the Unicode test data, walked forwards and backwards, and
// entered in the middle of each cluster.
TEST(Graphemes, EndWhereTheUnicodeTestDataSays) {
  const std::vector<testsupport::GraphemeRow> rows = testsupport::graphemeRows();
  if (rows.empty()) GTEST_SKIP() << "no " << testsupport::graphemeDataFile() << " on this machine";
  for (const testsupport::GraphemeRow& row : rows) {
    SCOPED_TRACE(row.line);
    std::vector<std::size_t> forwards{0}, backwards{row.text.size()};
    for (std::size_t at = 0; at < row.text.size();) forwards.push_back(at = text::nextGrapheme(row.text, at));
    for (std::size_t at = row.text.size(); at > 0;)
      backwards.insert(backwards.begin(), at = text::previousGrapheme(row.text, at));
    EXPECT_EQ(forwards, row.boundaries);
    EXPECT_EQ(backwards, row.boundaries);
    for (std::size_t b = 0; b + 1 < row.boundaries.size(); ++b)
      for (std::size_t inside = row.boundaries[b] + 1; inside < row.boundaries[b + 1]; ++inside) {
        EXPECT_EQ(text::nextGrapheme(row.text, inside), row.boundaries[b + 1]) << "from byte " << inside;
        EXPECT_EQ(text::previousGrapheme(row.text, inside), row.boundaries[b]) << "from byte " << inside;
      }
  }
}

// A text cut to its first letters keeps each letter whole: an accent with
// its letter, a flag's two halves, a family emoji's joined people.
TEST(Graphemes, FirstLettersCutBetweenWholeLetters) {
  const struct {
    const char* text;
    std::size_t letters;
    const char* cut;
  } rows[] = {
      {"", 3, ""},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc..."},
      {"abc", 0, "..."},
      {"e\xCC\x81"
       "e\xCC\x81"
       "e\xCC\x81",
       2,
       "e\xCC\x81"
       "e\xCC\x81..."},
      {"\xD0\x96\xD0\x96\xD0\x96", 1, "\xD0\x96..."},
      {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 1, "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA..."},
      {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7x", 1, "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7..."},
  };
  for (const auto& row : rows) EXPECT_EQ(text::firstLetters(row.text, row.letters, "..."), row.cut) << row.text;
}

}  // namespace
