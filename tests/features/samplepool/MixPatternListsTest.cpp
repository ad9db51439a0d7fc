// The 3D-mix and pattern lists: entries named from their file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/samplepool/MixPatternLists.h"

namespace {

// Entries are numbered from 1, so entry 0 is passed over and the result's first name belongs to
// entries[1].
std::vector<std::string> displayNames(const MixPatternList& list) {
  std::vector<std::string> out;
  for (int32_t i = 1; i <= list.count; ++i) out.emplace_back(list.entries[static_cast<std::size_t>(i)].displayName);
  return out;
}

}  // namespace

// The expected names show the rules: a name is cut at its first dot, so "Ship.old.mix" clashes
// with "Ship", while ".mix" stays whole because nothing stands before its dot. Clashes ignore
// case, and the counter moves only on a clash, which is why "bow" gets 3 after two ships.
TEST(MixPatternLists, ThreeDNamesShareOneIndexAndOneCounterPerFolder) {
  MixPatternList list;
  int32_t ob1 = 0;
  for (const char* f : {"Ship.mix", "ship.mix", "Ship.old.mix", ".mix", "Bow.mix", "bow.mix"})
    list.add(threeDEntry("C:\\OB1\\", f, 28), ob1);
  // Starting again at 0, this counter meets "ship (1)" and "Ship (2)" from the first folder, so
  // the name ends as "SHIP (3)".
  int32_t bg2 = 0;
  list.add(threeDEntry("C:\\BG2\\", "SHIP.mix", 26), bg2);  // the folder's own counter runs up from 1
  EXPECT_EQ(displayNames(list),
            (std::vector<std::string>{"Ship", "ship (1)", "Ship (2)", ".mix", "Bow", "bow (3)", "SHIP (3)"}));
  const SampleRecord& e = list.entries[7];
  EXPECT_EQ(e.sourceFile, "C:\\BG2\\SHIP.mix");
  EXPECT_EQ(e.taggedName, "SHIP.mix");
  EXPECT_EQ(e.group, 26);
  EXPECT_EQ(e.length, 8.0f);
  EXPECT_EQ(e.displayLength, 8.0f);
  // Numbered names are indexed too, and found whatever their case: entry 3 is stored as "Ship
  // (2)".
  EXPECT_EQ(list.nameIndex.find("ship (2)"), 3);
}

TEST(MixPatternLists, PatternEntries) {
  struct Case {
    const char* file;
    const char* name;
    float length;
  };
  // The digit after the underscore counts four length units: 2 gives 8 and 4 gives 16. A letter or
  // 0 gives 0, and without an underscore the whole file name stays.
  const std::vector<Case> cases = {
      {"Funky_2.pat", "Funky", 8.0f}, {"Funky_4.pat", "Funky", 16.0f},  {"Slow_x.pat", "Slow", 0.0f},
      {"Zero_0.pat", "Zero", 0.0f},   {"Plain.pat", "Plain.pat", 0.0f},
  };
  for (const Case& c : cases) {
    const SampleRecord e = patternEntry("C:\\QSB\\PATTERNS\\", c.file);
    EXPECT_EQ(e.name, c.name) << c.file;
    EXPECT_EQ(e.length, c.length) << c.file;
    EXPECT_EQ(e.displayLength, 16.0f) << c.file;
    EXPECT_EQ(e.group, 22) << c.file;
    EXPECT_EQ(e.sourceFile, std::string("C:\\QSB\\PATTERNS\\") + c.file);
  }
  MixPatternList list;
  int32_t counter = 0;
  list.add(patternEntry("P\\", "Funky_2.pat"), counter);
  list.add(patternEntry("P\\", "Funky_4.pat"), counter);
  EXPECT_EQ(displayNames(list), (std::vector<std::string>{"Funky", "Funky (1)"}));
}

TEST(MixPatternLists, GrowsInStepsOf500) {
  MixPatternList list;
  int32_t counter = 0;
  // All 500 names differ, so no clash touches the counter. With the unused entry 0 they fill 501
  // places, and one more entry adds the next 500.
  for (int i = 0; i < 500; ++i) list.add(patternEntry("P\\", "p" + std::to_string(i) + "_1.pat"), counter);
  EXPECT_EQ(list.entries.size(), 501u);
  list.add(patternEntry("P\\", "last_1.pat"), counter);
  EXPECT_EQ(list.entries.size(), 1001u);
  EXPECT_EQ(list.entries[501].displayName, "last");
  EXPECT_EQ(list.entries[501].item, 501);
}
