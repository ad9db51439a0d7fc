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

}  // namespace
