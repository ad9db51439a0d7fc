/*
 * Pins down the toolbox's small helpers: time texts, text replacement, copying a flat list into a
 * table, and random draws. Most tests run rows of input and expected output through a fresh
 * FoundationContext, so no state passes from one test to the next. The expected values record
 * exact rounding, stopping and boundary behaviour that callers may lean on.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/FoundationContext.h"

namespace {

TEST(TimeTexts, TimeToString) {
  FoundationContext context;
  const UB_ToolBox& tb = context.toolBox;
  struct Case {
    int32_t ms;
    int32_t bis;
    bool cdGrab;
    const char* text;
  };
  // Without cdGrab the tenths are cut off, not rounded: 1950 ms gives "1.9 s", and a second time
  // is added when bis is not 0. With cdGrab bis is ignored and the time goes to the nearest whole
  // second, halves to the even one: 60500 gives 01:00 but 61500 gives 01:02. INT32_MIN is there
  // because its positive counterpart does not fit into int32_t.
  const std::vector<Case> cases = {
      {1234, 0, false, "1.2 s"},
      {999, 0, false, "0.9 s"},
      {0, 0, false, "0.0 s"},
      {59999, 0, false, "59.9 s"},
      {-1500, 0, false, "-1.5 s"},
      {1234, 5678, false, "1.2 s - 5.6 s"},
      {1000, 1950, false, "1.0 s - 1.9 s"},
      {61500, 0, true, "01:02"},
      {60500, 0, true, "01:00"},
      {6000000, 0, true, "100:00"},
      {2500, 0, true, "00:02"},
      {3500, 0, true, "00:04"},
      {-61500, 0, true, "-01:02"},
      {61500, 9999, true, "01:02"},
      {INT32_MIN, 0, false, "-2147483.6 s"},
  };
  for (const Case& c : cases) EXPECT_EQ(tb.TimeToString(c.ms, c.bis, c.cdGrab), c.text) << c.ms << " " << c.bis;
}

TEST(TimeTexts, TimeToString2) {
  FoundationContext context;
  // Halves go to the even second here too: 58500 stays at 58, while 59500 becomes 60 and carries
  // into the minutes. 3599500 carries through to a full hour.
  const std::vector<std::pair<int32_t, const char*>> cases = {
      {0, "0:00:00"},       {59500, "0:01:00"},   {58500, "0:00:58"},     {3725000, "1:02:05"},
      {3599499, "0:59:59"}, {3599500, "1:00:00"}, {36000000, "10:00:00"},
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(context.toolBox.TimeToString2(ms), text) << ms;
}

TEST(TextReplacement, ErsetzenSubstituteAndTrimNull) {
  FoundationContext context;
  const UB_ToolBox& tb = context.toolBox;
  struct Case {
    std::string text;
    std::string find;
    std::string with;
    std::string expected;
  };
  // Capitals are ignored, and at most 100 replacements are made: of 120 question marks 20 remain.
  // Each search can hit text just put in, so "a" to "aa" grows by one letter a hundred times and
  // ends at 101.
  const std::vector<Case> cases = {
      {"a-b-c", "-", "_", "a_b_c"},
      {"Xx", "x", "", ""},
      {"a", "a", "aa", std::string(101, 'a')},
      {std::string(120, '?'), "?", "", std::string(20, '?')},
      {"Loop.WAV", ".wav", "", "Loop"},
      {"abc", "x", "y", "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(tb.Ersetzen(c.text, c.find, c.with), c.expected) << c.text;

  // Here all 120 go, where Ersetzen stops at 100.
  EXPECT_EQ(tb.SubstituteString(std::string(120, '?'), "?", ""), "");
  EXPECT_EQ(tb.SubstituteString("aXbx", "x", "-"), "a-b-");
  EXPECT_EQ(tb.SubstituteString("a", "a", "aa"), std::string(101, 'a'));  // would never end
  // An empty search text is found at the front each time, so the limit leaves 100 letters z before
  // the text.
  EXPECT_EQ(tb.SubstituteString("abc", "", "z"), std::string(100, 'z') + "abc");

  EXPECT_EQ(tb.TrimNull("plain"), "plain");
  // The length is passed because a string built from the bare literal would end at the null
  // character. Everything from the first null on is dropped.
  EXPECT_EQ(tb.TrimNull(std::string("name\0   ", 8)), "name");
  EXPECT_EQ(tb.TrimNull(std::string("\0name", 5)), "");
}

TEST(TextReplacement, SwitchDimReadsRowsSixteenApart) {
  FoundationContext context;
  std::vector<int32_t> source(32);
  // Each value is its own index, so the expected cells show the positions read: the second row
  // starts at 16, although only three columns are taken.
  for (int32_t i = 0; i < 32; ++i) source[static_cast<std::size_t>(i)] = i;
  Int32Table table;
  context.toolBox.SwitchDim(source, table, 2, 3);
  ASSERT_EQ(table.rows, 2);
  ASSERT_EQ(table.columns, 3);
  EXPECT_EQ(table.cells, (std::vector<int32_t>{0, 1, 2, 16, 17, 18}));

  // The 20 values end at row 1, column 3 (16 + 3 = 19). Cells beyond that are 0, and nothing
  // remains of the table's earlier contents.
  context.toolBox.SwitchDim(std::vector<int32_t>(20, 7), table, 3, 16);
  EXPECT_EQ(table.at(1, 3), 7);
  EXPECT_EQ(table.at(1, 4), 0);  // outside the source
  EXPECT_EQ(table.at(2, 0), 0);
}

TEST(RandomNumbers, RangesOfTheDraws) {
  FoundationContext context;
  UB_ToolBox& tb = context.toolBox;
  std::set<int32_t> zufall;
  std::set<int32_t> minMax;
  std::set<int32_t> quad;
  // Over 3000 rounds it is practically certain that each of the twelve values turns up. Zufall(12)
  // runs from 2 to 13, and Zufall(0) still gives 2.
  for (int i = 0; i < 3000; ++i) {
    zufall.insert(tb.Zufall(12));
    minMax.insert(tb.ZufallMin2Max(1, 3));
    quad.insert(tb.ZufallMinusMax2MaxQUAD(7, true));
    const int32_t positive = tb.ZufallMinusMax2MaxQUAD(7, false);
    EXPECT_GE(positive, 0);
    EXPECT_LE(positive, 7);
    EXPECT_EQ(tb.Zufall(0), 2);
  }
  EXPECT_EQ(zufall, (std::set<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(minMax, (std::set<int32_t>{1, 2, 3}));
  EXPECT_EQ(*quad.begin(), -7);
  EXPECT_EQ(*quad.rbegin(), 7);
}

TEST(RandomNumbers, EqualBoundsDrawNothingAndSeedsRepeat) {
  FoundationContext a;
  FoundationContext b;
  // Equal or reversed bounds give 0, which need not lie within them, so a caller cannot take the
  // result for a value in range.
  EXPECT_EQ(a.toolBox.ZufallMin2Max(5, 5), 0);
  EXPECT_EQ(a.toolBox.ZufallMin2Max(6, 5), 0);
  // Nothing was drawn: both generators are still in step.
  EXPECT_EQ(a.toolBox.Zufall(1000), b.toolBox.Zufall(1000));

  a.random.seed(1234);
  b.random.seed(1234);
  // The wide range makes it very unlikely that two generators out of step would agree ten times.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.toolBox.ZufallMin2Max(1, 100000), b.toolBox.ZufallMin2Max(1, 100000));
  for (int i = 0; i < 1000; ++i) {
    const float r = a.random.Rnd();
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 1.0f);
  }
}

}  // namespace
