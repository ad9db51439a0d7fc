// The display-name index: names without case, each to one slot, through
// growth and removals in any order.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "features/samplepool/SampleCatalogue.h"
#include "platform/text/Text.h"

TEST(SampleNameIndex, KeepsEveryNameThroughGrowthAndRemovals) {
  // Checked against a plain map after every step that changes the index:
  // thousands of names fill the table many times over, so removals close
  // gaps across collisions and across the table's end.
  SampleNameIndex index;
  std::map<std::string, int32_t> model;  // upper-case name -> slot
  const auto nameOf = [](int32_t n) { return "Sample " + std::to_string(n * 7919 % 6007); };
  const auto same = [&] {
    if (index.size() != model.size()) return false;
    for (int32_t n = 0; n < 6007; ++n) {
      const std::string name = nameOf(n);
      const auto it = model.find(plat::text::toUpper(name));
      if (index.find(name) != (it == model.end() ? 0 : it->second)) return false;
    }
    return true;
  };
  for (int32_t n = 0; n < 6000; ++n) {
    ASSERT_TRUE(index.add(nameOf(n), n + 1));
    model[plat::text::toUpper(nameOf(n))] = n + 1;
  }
  ASSERT_TRUE(same());
  for (int32_t n = 0; n < 6000; n += 3) {
    index.remove(nameOf(n));
    model.erase(plat::text::toUpper(nameOf(n)));
  }
  ASSERT_TRUE(same());
  for (int32_t n = 1; n < 6000; n += 3) EXPECT_FALSE(index.add(plat::text::toLower(nameOf(n)), -1)) << n;
  for (int32_t n = 0; n < 6000; n += 6) {
    ASSERT_TRUE(index.add(nameOf(n), 10000 + n));
    model[plat::text::toUpper(nameOf(n))] = 10000 + n;
  }
  index.remove("no such name");
  ASSERT_TRUE(same());
}

TEST(SampleNameIndex, NamesCompareWithoutCaseInAnyScript) {
  SampleNameIndex index;
  EXPECT_TRUE(index.add("Größe", 1));
  EXPECT_TRUE(index.add("", 2));
  EXPECT_EQ(index.find("GRÖSSE"), 0);
  EXPECT_EQ(index.find("gröSSe"), 0);
  EXPECT_EQ(index.find("GRÖßE"), 1);
  EXPECT_TRUE(index.contains(""));
  EXPECT_EQ(index.addUnique("größe", 3), "größe (1)");
  EXPECT_EQ(index.addUnique("größe", 4), "größe (2)");
  index.remove("Größe (1)");
  EXPECT_EQ(index.addUnique("Größe", 5), "Größe (1)");
  EXPECT_EQ(index.size(), 4u);
}
