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
  // As the Unicode case folding compares them: "ß" is "ss".
  EXPECT_EQ(index.find("GRÖSSE"), 1);
  EXPECT_EQ(index.find("gröSSe"), 1);
  EXPECT_EQ(index.find("GRÖßE"), 1);
  EXPECT_TRUE(index.add("бас", 6));
  EXPECT_EQ(index.find("БАС"), 6);
  EXPECT_EQ(index.find("вас"), 0);
  EXPECT_TRUE(index.contains(""));
  EXPECT_EQ(index.addUnique("größe", 3), "größe (1)");
  EXPECT_EQ(index.addUnique("größe", 4), "größe (2)");
  index.remove("Größe (1)");
  EXPECT_EQ(index.addUnique("Größe", 5), "Größe (1)");
  EXPECT_EQ(index.size(), 5u);
}

TEST(SampleNameIndex, NumbersEachSameNameWithTheLowestFreeNumber) {
  // Checked against trying every number from 1, through removals of numbered
  // names below and above the highest given, in either case, and of names
  // that only look numbered.
  SampleNameIndex index;
  std::map<std::string, int32_t> model;  // upper-case name -> slot
  int32_t slot = 0;
  const auto expected = [&](const std::string& base) {
    if (!model.contains(plat::text::toUpper(base))) return base;
    for (int32_t n = 1;; ++n) {
      const std::string name = base + " (" + std::to_string(n) + ")";
      if (!model.contains(plat::text::toUpper(name))) return name;
    }
  };
  const auto addUnique = [&](const std::string& base) {
    const std::string want = expected(base);
    ++slot;
    const std::string got(index.addUnique(base, slot).view());
    model[plat::text::toUpper(got)] = slot;
    return got == want ? testing::AssertionSuccess()
                       : testing::AssertionFailure() << base << ": " << got << ", not " << want;
  };
  const auto remove = [&](const std::string& name) {
    index.remove(name);
    model.erase(plat::text::toUpper(name));
  };
  for (int32_t k = 0; k < 50; ++k) ASSERT_TRUE(addUnique(k % 2 ? "Kick" : "KICK"));
  ASSERT_TRUE(index.add("Kick (60)", ++slot));
  model["KICK (60)"] = slot;
  for (const char* gone : {"kick (7)", "Kick (30)", "Kick (07)", "Kick (x)", "Kick (3", "Kick", "Kick (1) (1)"}) {
    remove(gone);
    for (int32_t k = 0; k < 3; ++k) ASSERT_TRUE(addUnique("Kick")) << "after removing " << gone;
  }
  remove("Kick (2)");
  remove("Kick (5)");
  for (int32_t k = 0; k < 15; ++k) ASSERT_TRUE(addUnique("kick"));
  ASSERT_TRUE(addUnique("Kick (1)"));
  ASSERT_TRUE(addUnique("Snare"));
  EXPECT_EQ(index.size(), model.size());
  for (const auto& [name, at] : model) EXPECT_EQ(index.find(name), at) << name;
}
