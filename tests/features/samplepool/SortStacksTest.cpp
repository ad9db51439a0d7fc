// The three sort stacks: by name, by length then name, by key then name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/samplepool/SampleCatalogue.h"

namespace {

struct Sample {
  std::string name;
  float length = 4.0f;
  std::string key = "G";
};

SampleCatalogue sorted(const std::vector<Sample>& samples) {
  SampleCatalogue c;
  for (const Sample& s : samples) {
    SampleRecord r;
    r.number = 21500;
    r.name = s.name;
    r.length = s.length;
    r.key = s.key;
    r.group = 1;
    c.append(r);
  }
  c.buildStacks();
  c.sortStacks();
  return c;
}

std::vector<std::string> namesOf(const SortStack& stack) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i < stack.size(); ++i) out.push_back(stack[i].displayName);
  return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(SortStacks, Orders) {
  struct Case {
    const char* what;
    std::vector<Sample> samples;
    Names alpha, size, harmony;
  };
  const std::vector<Case> cases = {
      {"case is ignored", {{"beta"}, {"Alpha"}, {"gamma"}}, {"Alpha", "beta", "gamma"}, {"Alpha", "beta", "gamma"},
       {"Alpha", "beta", "gamma"}},
      {"equal lengths in name order",
       {{"D", 8}, {"B", 4}, {"A", 16}, {"C", 4}, {"E", 8}},
       {"A", "B", "C", "D", "E"},
       {"B", "C", "D", "E", "A"},
       {"A", "B", "C", "D", "E"}},
      {"keys without case, one run",
       {{"Z", 4, "c"}, {"Y", 4, "A"}, {"X", 4, "C"}},
       {"X", "Y", "Z"},
       {"X", "Y", "Z"},
       {"Y", "X", "Z"}},
      {"the greatest lengths end the stack in name order",
       {{"q", 32}, {"p", 4}, {"o", 32}, {"n", 32}},
       {"n", "o", "p", "q"},
       {"p", "n", "o", "q"},
       {"n", "o", "p", "q"}},
      {"one record", {{"Solo"}}, {"Solo"}, {"Solo"}, {"Solo"}},
      {"no records", {}, {}, {}, {}},
      {"empty display names come first", {{"b"}, {""}, {"a"}}, {"", "a", "b"}, {"", "a", "b"}, {"", "a", "b"}},
  };
  for (const Case& c : cases) {
    const SampleCatalogue cat = sorted(c.samples);
    EXPECT_EQ(namesOf(cat.alphaStack), c.alpha) << c.what;
    EXPECT_EQ(namesOf(cat.sizeStack), c.size) << c.what;
    EXPECT_EQ(namesOf(cat.harmonyStack), c.harmony) << c.what;
  }
}

TEST(SortStacks, EntriesNameTheirItemsAndKeepTheirCopies) {
  SampleCatalogue cat = sorted({{"c", 8, "D"}, {"a", 4, "E"}, {"b", 12, "F"}});
  EXPECT_EQ(cat.alphaStack[1].item, 2);
  EXPECT_EQ(cat.sizeStack[3].item, 3);
  EXPECT_EQ(cat.sizeStack[3].length, 12.0f);
  EXPECT_EQ(cat.harmonyStack[1].key, "D");
  EXPECT_EQ(cat.alphaStack[1].key, "");  // only the harmony stack copies the key
  // A record deleted later keeps its entries under its old name.
  cat.retire(2);
  EXPECT_EQ(cat.alphaStack[1].displayName, "a");
}

TEST(SortStacks, LargeStackInOrderAlready) {
  std::vector<Sample> samples;
  for (int i = 0; i < 5000; ++i) samples.push_back({"s" + std::to_string(10000 + i), 4.0f, "G"});
  const SampleCatalogue cat = sorted(samples);
  for (std::size_t i = 1; i + 1 < cat.alphaStack.size(); ++i)
    ASSERT_LT(cat.alphaStack[i].displayName, cat.alphaStack[i + 1].displayName);
  for (std::size_t i = 1; i + 1 < cat.harmonyStack.size(); ++i)
    ASSERT_LT(cat.harmonyStack[i].displayName, cat.harmonyStack[i + 1].displayName);
}

TEST(SortStacks, AlphaSortNowKnowsTwoWords) {
  for (const char* mode : {"SIZE", "Size"}) {
    SampleCatalogue cat = sorted({{"b", 4}, {"a", 4}});
    std::swap(cat.sizeStack[1], cat.sizeStack[2]);
    cat.AlphaSortNow(mode);
    EXPECT_EQ(namesOf(cat.sizeStack), (Names{"a", "b"})) << mode;
  }
  SampleCatalogue cat = sorted({{"b", 4}, {"a", 4}});
  std::swap(cat.sizeStack[1], cat.sizeStack[2]);
  cat.AlphaSortNow("length");
  EXPECT_EQ(namesOf(cat.sizeStack), (Names{"b", "a"}));
}
