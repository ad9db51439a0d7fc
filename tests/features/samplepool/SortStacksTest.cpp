// The three sort stacks: by name, by length then name, by key then name.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <string>
#include <vector>

#include "features/samplepool/SampleCatalogue.h"
#include "platform/text/Text.h"

namespace {

struct Sample {
  std::string name;
  float length = 4.0f;
  std::string key = "G";
};

// Items are numbered in the order of the samples, from 1. The stacks must be built from the
// records before they can be sorted.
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
  // Slot 0 holds no sample, so the entries start at 1, just as the items do.
  for (std::size_t i = 1; i < stack.size(); ++i) out.emplace_back(stack[i].displayName);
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
  // In the size order of the second case B and C (4) come first, then D and E (8), then A (16),
  // each pair by name. In the key case "C" and "c" form one run, so X comes before Z; with case
  // counted they would be two runs.
  const std::vector<Case> cases = {
      {"case is ignored",
       {{"beta"}, {"Alpha"}, {"gamma"}},
       {"Alpha", "beta", "gamma"},
       {"Alpha", "beta", "gamma"},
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
  // c, a and b become items 1, 2 and 3. By name a comes first, which is item 2; by length b is
  // last with 12, which is item 3; by key c is first with "D".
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
  // Counting from 10000 keeps all the numbers five digits long, so text order is number order.
  // Lengths and keys are equal throughout, which makes the whole harmony stack a single run to be
  // sorted by name.
  for (int i = 0; i < 5000; ++i) samples.push_back({"s" + std::to_string(10000 + i), 4.0f, "G"});
  const SampleCatalogue cat = sorted(samples);
  // Stops one short of the end because each step also reads the entry after it.
  for (std::size_t i = 1; i + 1 < cat.alphaStack.size(); ++i)
    ASSERT_LT(cat.alphaStack[i].displayName, cat.alphaStack[i + 1].displayName);
  for (std::size_t i = 1; i + 1 < cat.harmonyStack.size(); ++i)
    ASSERT_LT(cat.harmonyStack[i].displayName, cat.harmonyStack[i + 1].displayName);
}

// Entries of renamed or deleted records keep their names, and records dropped
// at start-up stand with empty ones, so equal names meet in the stacks. Their
// order is the quicksort's own, not that of the items; the stored order of
// the catalogue's lists follows it, so it must not change.
TEST(SortStacks, EqualNamesKeepTheQuicksortsOrder) {
  using Items = std::vector<int32_t>;
  struct Case {
    const char* what;
    std::vector<Sample> samples;  // items 1, 2, 3 ... under exactly these display names
    Items alpha, size, harmony;
    // After one more entry, named as item 1, length 4, key "c", and a new sort.
    Items alphaAfter, sizeAfter, harmonyAfter;
  };
  // In the first case the pivot is item 4, an empty name. Scans stop on names equal to it as well,
  // so 1 and 7, 5 and 2, and 3 and 4 change places. The recursion then leaves the empty names as
  // 4, 5, 7, 2. One more entry moves the midpoints, and the next sort leaves them as 7, 2, 4, 5.
  const std::vector<Case> cases = {
      {"empty names of dropped records",
       {{"b", 4, "G"}, {"", 4, "G"}, {"a", 4, "G"}, {"", 4, "G"}, {"", 8, "G"}, {"c", 4, "G"}, {"", 4, "G"}},
       {4, 5, 7, 2, 3, 1, 6},
       {7, 2, 4, 3, 1, 6, 5},
       {4, 2, 7, 5, 3, 1, 6},
       {7, 2, 4, 5, 3, 8, 1, 6},
       {7, 2, 4, 3, 1, 8, 6, 5},
       {8, 4, 5, 7, 2, 3, 1, 6}},
      {"one name in several cases",
       {{"Kick", 8, "C"},
        {"snare", 4, "D"},
        {"kick", 8, "c"},
        {"KICK", 4, "C"},
        {"Hat", 8, "D"},
        {"kick", 8, "C"},
        {"Kick", 4, "c"}},
       {5, 6, 7, 4, 1, 3, 2},
       {7, 4, 2, 5, 3, 6, 1},
       {1, 3, 7, 4, 6, 5, 2},
       {5, 1, 3, 8, 6, 7, 4, 2},
       {7, 4, 8, 2, 5, 3, 1, 6},
       {1, 3, 7, 4, 6, 8, 5, 2}},
      {"equal names inside equal lengths and keys",
       {{"x", 4, "A"},
        {"y", 8, "a"},
        {"x", 8, "B"},
        {"", 4, "A"},
        {"y", 4, "b"},
        {"x", 4, "a"},
        {"w", 8, "A"},
        {"x", 8, "b"},
        {"", 8, "B"},
        {"y", 4, "A"},
        {"x", 4, "A"},
        {"w", 4, "a"}},
       {9, 4, 7, 12, 11, 8, 3, 1, 6, 2, 5, 10},
       {4, 12, 1, 11, 6, 10, 5, 9, 7, 3, 8, 2},
       {4, 12, 7, 11, 1, 6, 10, 2, 9, 8, 3, 5},
       {4, 9, 12, 7, 1, 6, 13, 11, 8, 3, 10, 2, 5},
       {4, 12, 11, 1, 6, 13, 10, 5, 9, 7, 3, 8, 2},
       {4, 7, 12, 11, 6, 1, 2, 10, 9, 8, 3, 5, 13}},
  };
  // Items are compared here, not names, since entries with equal names can be told apart only by
  // their items.
  const auto itemsOf = [](const SortStack& stack) {
    Items out;
    for (std::size_t i = 1; i < stack.size(); ++i) out.push_back(stack[i].item);
    return out;
  };
  for (const Case& c : cases) {
    SampleCatalogue cat;
    for (const Sample& s : c.samples) {
      SampleRecord r;
      r.number = 21500;
      r.name = "n";
      r.length = s.length;
      r.key = s.key;
      const int32_t item = cat.append(r);
      // The name is written over the one that append gave the record, so that several records can
      // share a name. This has to happen before buildStacks, which copies the names into the
      // entries.
      cat.sampleTable[static_cast<std::size_t>(item)].displayName = s.name;
    }
    cat.buildStacks();
    cat.sortStacks();
    EXPECT_EQ(itemsOf(cat.alphaStack), c.alpha) << c.what;
    EXPECT_EQ(itemsOf(cat.sizeStack), c.size) << c.what;
    EXPECT_EQ(itemsOf(cat.harmonyStack), c.harmony) << c.what;

    // This sort starts from stacks already sorted, with the new entry at the end, and not from
    // item order. The expected "after" lists hold only for that starting order, so the two sorts
    // must run one after the other on the same catalogue.
    SampleRecord r;
    r.number = 90000;
    r.length = 4.0f;
    r.key = "c";
    const int32_t item = cat.append(r);
    cat.sampleTable[static_cast<std::size_t>(item)].displayName = c.samples.front().name;
    cat.putInStacks(item, cat.sampleTable[static_cast<std::size_t>(item)]);
    cat.sortStacks();
    EXPECT_EQ(itemsOf(cat.alphaStack), c.alphaAfter) << c.what;
    EXPECT_EQ(itemsOf(cat.sizeStack), c.sizeAfter) << c.what;
    EXPECT_EQ(itemsOf(cat.harmonyStack), c.harmonyAfter) << c.what;
  }
}

// All lengths are equal, so the size stack is ordered by name alone. Its changed entry must go
// last there, while the alpha stack keeps its own copy "a" in first place. A sort that took the
// size stack's names from the alpha stack would fail here.
TEST(SortStacks, EachStackSortsByTheNamesItHolds) {
  SampleCatalogue cat = sorted({{"a", 4}, {"b", 4}, {"c", 4}});
  cat.sizeStack[1].displayName = "z";  // no longer the name the alpha stack holds for that item
  cat.sortStacks();
  EXPECT_EQ(namesOf(cat.alphaStack), (Names{"a", "b", "c"}));
  EXPECT_EQ(namesOf(cat.sizeStack), (Names{"b", "c", "z"}));
}

TEST(SortStacks, AlphaSortNowKnowsTwoWords) {
  for (const char* mode : {"SIZE", "Size"}) {
    SampleCatalogue cat = sorted({{"b", 4}, {"a", 4}});
    // Puts the stack out of order by hand, so that the names show whether a sort took place: "a",
    // "b" if it did, "b", "a" if the word was not acted on.
    std::swap(cat.sizeStack[1], cat.sizeStack[2]);
    cat.AlphaSortNow(mode);
    EXPECT_EQ(namesOf(cat.sizeStack), (Names{"a", "b"})) << mode;
  }
  SampleCatalogue cat = sorted({{"b", 4}, {"a", 4}});
  std::swap(cat.sizeStack[1], cat.sizeStack[2]);
  cat.AlphaSortNow("length");
  EXPECT_EQ(namesOf(cat.sizeStack), (Names{"b", "a"}));
}

namespace {

// The start-up's sorting done literally: the quicksort on the stack itself,
// comparing the texts (folded) or lengths at every step.
template <class Compare>
void quicksortAsSpecified(SortStack& s, int32_t low, int32_t high, Compare compare) {
  // The midpoint rounds a half to the even number: 1 and 8 give 4.5 and so 4, while 4 and 7 give
  // 5.5 and so 6. Another rounding would pick other pivots and leave equal entries in another
  // order. The sum is taken in 64 bits so that it can't overflow.
  int32_t i = low, j = high;
  const int64_t sum = int64_t(low) + high;
  int64_t m = sum / 2;
  if (sum % 2 != 0 && m % 2 != 0) ++m;
  // The pivot is a copy, because the swaps below may move the entry it was taken from.
  const SampleSortEntry pivot = s[std::size_t(m)];
  // The scans stop on entries equal to the pivot, so these are swapped too, and that is why equal
  // names don't keep their order. The bounds in the scans keep i and j inside the range when no
  // entry stops them.
  while (i <= j) {
    while (i <= high && compare(s[std::size_t(i)], pivot) < 0) ++i;
    while (j >= low && compare(s[std::size_t(j)], pivot) > 0) --j;
    if (i <= j) std::swap(s[std::size_t(i++)], s[std::size_t(j--)]);
  }
  // The loop ends with j below i, so the two parts don't overlap. Whatever lies between them is
  // equal to the pivot and already in place.
  if (low < j) quicksortAsSpecified(s, low, j, compare);
  if (i < high) quicksortAsSpecified(s, i, high, compare);
}

// Folds both texts before comparing, so "Kick" and "KICK" count as equal and their final order is
// left to the quicksort's swaps.
int textOrder(std::string_view a, std::string_view b) {
  const int c = plat::text::toLower(a).compare(plat::text::toLower(b));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}
int byName(const SampleSortEntry& a, const SampleSortEntry& b) { return textOrder(a.displayName, b.displayName); }
int byKey(const SampleSortEntry& a, const SampleSortEntry& b) { return textOrder(a.key, b.key); }
int byLength(const SampleSortEntry& a, const SampleSortEntry& b) {
  return a.length < b.length ? -1 : a.length > b.length ? 1 : 0;
}

// Needs a stack already sorted by compare, so that equal entries stand together, and then sorts
// each such run by name.
template <class Compare>
void thenByNameAsSpecified(SortStack& s, Compare compare) {
  const auto last = int32_t(s.size()) - 1;
  // k runs one past the last entry so that the final run is closed as well. With lengths 4, 4, 8
  // the change at k = 3 sorts entries 1 to 2; at k = 4 the last run holds one entry and needs no
  // sort.
  for (int32_t start = 1, k = 2; k <= last + 1; ++k) {
    if (k <= last && compare(s[std::size_t(k)], s[std::size_t(start)]) == 0) continue;
    if (k - 1 > start) quicksortAsSpecified(s, start, k - 1, byName);
    start = k;
  }
}

}  // namespace

// Long stacks, with names, lengths and keys that repeat in and out of case,
// end as the literal quicksorts leave them: with many different names and
// with few.
TEST(SortStacks, LongStacksEndAsTheQuicksortLeavesThem) {
  const std::vector<std::string> keys = {"C", "c", "D", "E", "", "d"};
  // 31 shares no factor with 700 or 40, so every number below them turns up: each name two or
  // three times among the 1500 entries with 700 names, 37 or 38 times with 40.
  for (const int32_t names : {700, 40}) {
    SampleCatalogue cat;
    for (int32_t i = 0; i < 1500; ++i) {
      SampleRecord r;
      r.number = 21500;
      r.name = "n";
      // Gives five lengths, 0 to 16 in steps of 4. The six keys fold to four, so the size and
      // harmony stacks have long runs in which the names decide.
      r.length = float(4 * (i * 7 % 5));
      r.key = keys[std::size_t(i * 11 % 6)];
      const int32_t item = cat.append(r);
      const int32_t n = i * 31 % names;
      // Names whose number divides by 3 begin with a capital. Compared without folding they would
      // all come before the others.
      cat.sampleTable[std::size_t(item)].displayName = (n % 3 == 0 ? "Loop " : "loop ") + std::to_string(n);
    }
    cat.buildStacks();
    // Copied before sortStacks, because where equal entries end up depends on the order they start
    // in. Both sorts must be given the same unsorted stacks.
    SortStack alpha = cat.alphaStack, size = cat.sizeStack, harmony = cat.harmonyStack;
    const auto n = int32_t(alpha.size()) - 1;
    quicksortAsSpecified(alpha, 1, n, byName);
    quicksortAsSpecified(size, 1, n, byLength);
    quicksortAsSpecified(harmony, 1, n, byKey);
    // Has to follow the sort by length, which both brings the equal lengths together and sets the
    // order in which each run enters its sort by name.
    thenByNameAsSpecified(size, byLength);
    thenByNameAsSpecified(harmony, byKey);
    cat.sortStacks();
    const auto itemsOf = [](const SortStack& stack) {
      std::vector<int32_t> out;
      for (const SampleSortEntry& e : stack) out.push_back(e.item);
      return out;
    };
    EXPECT_EQ(itemsOf(cat.alphaStack), itemsOf(alpha)) << names;
    EXPECT_EQ(itemsOf(cat.sizeStack), itemsOf(size)) << names;
    EXPECT_EQ(itemsOf(cat.harmonyStack), itemsOf(harmony)) << names;
  }
}

namespace {

struct Sorted {
  SortStack alpha, size, harmony;
};

// The stacks as they stand, sorted whole by the literal quicksorts.
Sorted sortedWhole(const SampleCatalogue& cat) {
  // Works on copies, so the catalogue's stacks are still unsorted for the sortStacks call they are
  // compared with.
  Sorted s{cat.alphaStack, cat.sizeStack, cat.harmonyStack};
  const auto n = int32_t(s.alpha.size()) - 1;
  quicksortAsSpecified(s.alpha, 1, n, byName);
  quicksortAsSpecified(s.size, 1, n, byLength);
  quicksortAsSpecified(s.harmony, 1, n, byKey);
  thenByNameAsSpecified(s.size, byLength);
  thenByNameAsSpecified(s.harmony, byKey);
  return s;
}

// What the list shows of a stack: the entries of samples still there.
std::vector<std::string> shownOf(const SampleCatalogue& cat, const SortStack& stack) {
  // The text holds name, length and key but not the item, so two samples that agree in all three
  // may change places without a difference. Entries of deleted samples are left out, and their
  // places are not compared.
  std::vector<std::string> out;
  for (std::size_t i = 1; i < stack.size(); ++i)
    if (cat.record(stack[i].item) != nullptr)
      out.push_back(std::string(stack[i].displayName) + "|" + std::to_string(stack[i].length) + "|" +
                    std::string(stack[i].key));
  return out;
}

}  // namespace

// Samples added to a sorted catalogue, a few at a time, show where sorting
// the whole catalogue again puts them: names of their own, or of deleted
// samples only, go straight to their places; names equal to others still
// there (in or out of case) are sorted with the rest.
TEST(SortStacks, AddedEntriesEndWhereAWholeSortPutsThem) {
  struct Case {
    const char* what;
    std::vector<std::vector<Sample>> batches;  // each added, then sorted
    std::vector<std::string> deletedFirst;     // samples deleted before the first batch
  };
  // The batches of a case build on each other: "loop 3" meets both the old "Loop 3" and the "LOOP
  // 3" of the batch before. "Loop 5" starts with length 16 and key "C" and returns with 8 and "E",
  // so its old entry and its new one belong in different places of the size and harmony stacks.
  const std::vector<Case> cases = {
      {"names of their own, one at a time",
       {{{"Aa", 8, "C"}}, {{"zz", 4, ""}}, {{"Loop 17x", 16, "c"}}, {{"ドラム ループ", 4, "D"}}, {{"طبلة", 8, "E"}}},
       {}},
      {"several at once, in and out of order",
       {{{"Éclair", 4, "d"}, {"bass 2", 8, "C"}, {"Bass 1", 8, "C"}, {"éclat", 4, "D"}}},
       {}},
      {"a name an old one has but for case", {{{"LOOP 3", 4, "C"}}, {{"loop 3", 8, "D"}}}, {}},
      {"new names equal among themselves", {{{"Twin", 4, "C"}, {"twin", 4, "C"}}}, {}},
      {"names left by deleted samples", {{{"Gone", 4, "D"}}, {{"", 16, "E"}}, {{"Gonf", 8, "c"}}}, {}},
      {"a sample taken out and put back under its name, as a move to another group does",
       {{{"Loop 5", 8, "E"}}, {{"Loop 6", 4, "c"}}},
       {"Loop 5", "Loop 6"}},
      {"too many at once to merge", {std::vector<Sample>(12, Sample{"Many", 4, "C"})}, {}},
  };
  const std::vector<std::string> keys = {"C", "c", "D", "", "E"};
  for (const Case& c : cases) {
    SampleCatalogue cat;
    const auto add = [&](const std::string& name, float length, const std::string& key) {
      SampleRecord r;
      r.number = 21500;
      r.name = "n";
      r.length = length;
      r.key = key;
      const int32_t item = cat.append(r);
      cat.sampleTable[std::size_t(item)].displayName = name;
      return item;
    };
    // 7 and 40 share no factor, so each name from "Loop 0" to "Loop 39" comes up once, in mixed
    // order. The lengths go round 4, 8 and 16.
    for (int32_t i = 0; i < 40; ++i) add("Loop " + std::to_string(i * 7 % 40), float(4 << (i % 3)), keys[i % 5]);
    std::vector<int32_t> deleted;
    // These four are deleted only after the stacks are built and sorted, since their entries must
    // be in the stacks to be left behind there.
    for (const char* left : {"Gone", "Gone", "", ""}) deleted.push_back(add(left, 8, "c"));
    cat.buildStacks();
    cat.sortStacks();
    // Deleted samples leave their names, and empty ones, in the stacks.
    for (const int32_t item : deleted) cat.retire(item);
    for (const std::string& name : c.deletedFirst)
      for (int32_t item = 1; item <= cat.count(); ++item)
        if (cat.record(item) != nullptr && cat.record(item)->displayName == name) cat.retire(item);
    for (std::size_t b = 0; b < c.batches.size(); ++b) {
      for (const Sample& s : c.batches[b]) {
        const int32_t item = add(s.name, s.length, s.key);
        cat.putInStacks(item, cat.sampleTable[std::size_t(item)]);
      }
      // Must be taken before sortStacks: it copies the stacks with the new entries still unsorted
      // and sorts them whole, to give the order that sortStacks has to match.
      const Sorted whole = sortedWhole(cat);
      cat.sortStacks();
      EXPECT_EQ(shownOf(cat, cat.alphaStack), shownOf(cat, whole.alpha)) << c.what << ", batch " << b;
      EXPECT_EQ(shownOf(cat, cat.sizeStack), shownOf(cat, whole.size)) << c.what << ", batch " << b;
      EXPECT_EQ(shownOf(cat, cat.harmonyStack), shownOf(cat, whole.harmony)) << c.what << ", batch " << b;
    }
  }
}
