// Filling the engine's sample list: which entries, in which rows, where.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "features/samplepool/SampleListFill.h"

namespace {

// Notes every call, with the row-buffer slot a clip is made from.
class Recorder : public ArchiveCalls {
 public:
  explicit Recorder(const SampleListFill& fill) : fill_(fill) {}
  std::vector<std::string> calls;
  void ClearArchive() override { calls.push_back("clear"); }
  void CreateArchiveTrack() override { calls.push_back("row"); }
  void CreateArchiveClip(int32_t sItem, int32_t sTyp, int32_t& barsInPool, float& sOffset) override {
    // The slot is read during the call and turned into text at once, so later changes to the row
    // buffer can't alter what was noted. In "b x10 w-1 off1.5 t3" the name and x come from the
    // slot, while w, off and t are the arguments.
    const SampleRecord& e = fill_.rowBuffer[static_cast<std::size_t>(sItem)];
    char line[160];
    std::snprintf(line, sizeof line, "%s x%g w%d off%g t%d", e.displayName.str().c_str(), static_cast<double>(e.rowX),
                  barsInPool, static_cast<double>(sOffset), sTyp);
    calls.push_back(line);
  }
  void FocusPool() override { ++focus; }
  int focus = 0;

 private:
  const SampleListFill& fill_;
};

struct Entry {
  std::string name;
  float displayLength;
  int16_t group = 1;
  std::string file = "";
  float length = -1.0f;  // -1: as long as its width
};

class FillTest : public ::testing::Test {
 protected:
  // With 48 and 1 here the expected numbers can be worked out by hand: the first clip of a row
  // stands at x 1, the next at the previous x plus its width plus 1, and the offset is half of
  // what 48 leaves after the next free x.
  FillTest() { fill.geometry = {16, 48, 1.0f, 1.0f}; }

  // Appends to the fixture's catalogue without emptying it, so a test that wants a fresh list must
  // reset cat first.
  void add(const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
      SampleRecord r;
      r.number = 21500;
      r.name = e.name;
      r.group = e.group;
      r.file = e.file;
      r.displayLength = e.displayLength;
      r.length = e.length < 0 ? e.displayLength : e.length;
      cat.append(r);
    }
    // Items count from 1, so 0 can mean "none found yet" and ends the search at the first record
    // with a file. If the fourth of five records has one, the result is 4; if none has, it is 6,
    // one past the last item.
    cat.firstOwnItem = 0;
    for (int32_t i = 1; i <= cat.count() && cat.firstOwnItem == 0; ++i)
      if (!cat.record(i)->file.empty()) cat.firstOwnItem = i;
    if (cat.firstOwnItem == 0) cat.firstOwnItem = cat.count() + 1;
    cat.buildStacks();
    cat.sortStacks();
  }

  // The recorder is new for each run, so calls and focus cover one fill only. The fill object
  // stays, and with it the row counts of earlier runs in the same test.
  std::vector<std::string> run(const std::string& mode, int32_t group) {
    Recorder rec(fill);
    fill.fill(rec, mode, group, cat, patterns, threeD);
    focus = rec.focus;
    return rec.calls;
  }

  SampleCatalogue cat;
  MixPatternList patterns, threeD;
  SampleListFill fill;
  int focus = 0;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(FillTest, WorkedExample) {
  // a, b, c and d end at 8 + 1, 18, 35 and 44. The next free x is 45, so the offset is (48 - 45) /
  // 2 = 1.5, and e, 16 wide, must open a new row. g is wider than the usable 46 and is cut to it,
  // which is the one case where w is not -1.
  add({{"a", 8}, {"b", 8}, {"c", 16}, {"d", 8}, {"e", 16}, {"f", 40}, {"g", 48}});
  EXPECT_EQ(run("NO", 1), (Calls{"clear", "row", "a x1 w-1 off1.5 t3", "b x10 w-1 off1.5 t3", "c x19 w-1 off1.5 t3",
                                 "d x36 w-1 off1.5 t3", "row", "e x1 w-1 off15 t3", "row", "f x1 w-1 off3 t3", "row",
                                 "g x1 w46 off0 t3", "row", "row"}));
  // Counts the rows that hold entries. The two empty rows that bring the list up to six are left
  // out.
  EXPECT_EQ(fill.rowsPerGroup[1], 4);
  EXPECT_EQ(focus, 4);
}

TEST_F(FillTest, RowPacking) {
  struct Case {
    const char* what;
    int32_t group;
    std::vector<Entry> entries;
    Calls calls;  // after "clear"
  };
  std::vector<Entry> eleven;
  for (char c = 'a'; c <= 'k'; ++c) eleven.push_back({std::string(1, c), 1});
  // In the margin cases b starts at x 24: a width of 22 ends at 46 and fits, 23 ends at 47 and
  // does not. An entry alone in its row may be 46 wide, though it then ends at 47. The kick's
  // length of 64 would be cut if it were the width tested, but its display length of 8 lets the
  // snare stand beside it.
  const std::vector<Case> cases = {
      {"an empty group: six empty rows", 1, {{"x", 4, 2}}, {"row", "row", "row", "row", "row", "row"}},
      {"three short entries, centred",
       1,
       {{"a", 4}, {"b", 4}, {"c", 4}},
       {"row", "a x1 w-1 off16 t3", "b x6 w-1 off16 t3", "c x11 w-1 off16 t3", "row", "row", "row", "row", "row"}},
      {"ending exactly at the right margin fits",
       1,
       {{"a", 22}, {"b", 22}},
       {"row", "a x1 w-1 off0.5 t3", "b x24 w-1 off0.5 t3", "row", "row", "row", "row", "row"}},
      {"ending beyond it opens the next row",
       1,
       {{"a", 22}, {"b", 23}},
       {"row", "a x1 w-1 off12 t3", "row", "b x1 w-1 off11.5 t3", "row", "row", "row", "row"}},
      {"never more than ten a row",
       1,
       eleven,
       {"row", "a x1 w-1 off13.5 t3", "b x3 w-1 off13.5 t3", "c x5 w-1 off13.5 t3", "d x7 w-1 off13.5 t3",
        "e x9 w-1 off13.5 t3", "f x11 w-1 off13.5 t3", "g x13 w-1 off13.5 t3", "h x15 w-1 off13.5 t3",
        "i x17 w-1 off13.5 t3", "j x19 w-1 off13.5 t3", "row", "k x1 w-1 off22.5 t3", "row", "row", "row", "row"}},
      {"too wide alone, then the next row",
       1,
       {{"big", 60}, {"c", 4}},
       {"row", "big x1 w46 off0 t3", "row", "c x1 w-1 off21 t3", "row", "row", "row", "row"}},
      {"exactly the usable width keeps its own width and offset",
       1,
       {{"u", 46}},
       {"row", "u x1 w-1 off0 t3", "row", "row", "row", "row", "row"}},
      {"each entry is the kind of clip it is",
       1,
       {{"own", 4, 1, "C:\\own.wav"}, {"lib", 4}},
       {"row", "lib x1 w-1 off18.5 t3", "own x6 w-1 off18.5 t4", "row", "row", "row", "row", "row"}},
      {"the width test reads the display length",
       13,
       {{"kick", 8, 13, "", 64}, {"snare", 8, 13}},
       {"row", "kick x1 w-1 off14.5 t3", "snare x10 w-1 off14.5 t3", "row", "row", "row", "row", "row"}},
  };
  for (const Case& c : cases) {
    // Without this the entries of the previous case would still be in the catalogue and show up
    // again.
    cat = SampleCatalogue{};
    add(c.entries);
    Calls expected{"clear"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(run("ALPHA", c.group), expected) << c.what;
  }
}

TEST_F(FillTest, UnsortedShowsOwnImportsNewestFirstThenTheLibrary) {
  // The first own import is item 4, so the order is 5, 4 and then 1, 2. Item 3 belongs to group 2
  // and is passed over.
  add({{"lib1", 4}, {"lib2", 4}, {"other", 4, 2}, {"own1", 4, 1, "C:\\1.wav"}, {"own2", 4, 1, "C:\\2.wav"}});
  EXPECT_EQ(run("NO", 1),
            (Calls{"clear", "row", "own2 x1 w-1 off13.5 t4", "own1 x6 w-1 off13.5 t4", "lib1 x11 w-1 off13.5 t3",
                   "lib2 x16 w-1 off13.5 t3", "row", "row", "row", "row", "row"}));
}

TEST_F(FillTest, UnsortedShowsTheLastLibraryRecordInARowOfItsOwn) {
  // After own the next free x is 6, and 6 + 41 = 47 is past the margin, so lib1 opens a row. It
  // leaves x 43, where lib2 doesn't fit either.
  add({{"lib1", 41}, {"lib2", 40}, {"own", 4, 1, "C:\\1.wav"}});
  EXPECT_EQ(run("no", 1), (Calls{"clear", "row", "own x1 w-1 off21 t4", "row", "lib1 x1 w-1 off2.5 t3", "row",
                                 "lib2 x1 w-1 off3 t3", "row", "row", "row"}));
}

TEST_F(FillTest, SortModes) {
  // Added out of name order, so that "NO" gives a result of its own. The lengths rise with the
  // names and the keys are all alike, which is why the three sorted modes agree.
  add({{"b", 8}, {"a", 4}, {"c", 12}});
  auto names = [&](const std::string& mode) {
    Calls names;
    // Keeps the first letter of each clip's line, which is enough because the names here are one
    // letter long.
    for (const std::string& call : run(mode, 1))
      if (call != "clear" && call != "row") names.push_back(call.substr(0, 1));
    return names;
  };
  EXPECT_EQ(names("ALPHA"), (Calls{"a", "b", "c"}));
  EXPECT_EQ(names("alpha"), (Calls{"a", "b", "c"}));
  EXPECT_EQ(names("SIZE"), (Calls{"a", "b", "c"}));
  EXPECT_EQ(names("NO"), (Calls{"b", "a", "c"}));
  EXPECT_EQ(names("HARMONY"), (Calls{"a", "b", "c"}));
}

TEST_F(FillTest, UnknownSortModeShowsNothingAndKeepsTheCount) {
  add({{"a", 4}});
  // The filler is reckoned from the kept count: 6 - 2 gives four empty rows, although no row was
  // filled in this run.
  fill.rowsPerGroup[1] = 2;
  EXPECT_EQ(run("RANDOM", 1), (Calls{"clear", "row", "row", "row", "row"}));
  EXPECT_EQ(fill.rowsPerGroup[1], 2);
}

TEST_F(FillTest, TargetCountEndsTheFill) {
  add({{"a", 40}, {"b", 40}, {"c", 40}});
  // Each entry of 40 takes a row, so a target of 2 gives one clear, two rows with a clip each and
  // four empty rows. A target of 9 is more than there are entries, and the fill ends with the
  // third.
  cat.groupCounters[1] = 2;
  EXPECT_EQ(run("ALPHA", 1).size(), 1u + 2 * 2 + 4);
  cat.groupCounters[1] = 9;
  EXPECT_EQ(run("ALPHA", 1).size(), 1u + 3 * 2 + 3);
}

TEST_F(FillTest, EightRowsNeedNoFiller) {
  std::vector<Entry> entries;
  for (int i = 0; i < 8; ++i) entries.push_back({"s" + std::to_string(i), 40});
  add(entries);
  EXPECT_EQ(run("ALPHA", 1).size(), 1u + 8 * 2);
  EXPECT_EQ(fill.rowsPerGroup[1], 8);
}

TEST_F(FillTest, GroupsOutsideTheRowCounts) {
  // No row count is kept for these groups, so the row that was filled is not subtracted: group 40
  // gets its own row and six empty ones, seven in all.
  add({{"a", 4, 40}});
  EXPECT_EQ(run("ALPHA", 40), (Calls{"clear", "row", "a x1 w-1 off21 t3", "row", "row", "row", "row", "row", "row"}));
  EXPECT_EQ(run("ALPHA", 120), (Calls{"clear", "row", "row", "row", "row", "row", "row"}));
}

TEST_F(FillTest, PatternAndThreeDGroupsShowTheirListsWhateverTheMode) {
  int32_t counter = 0;
  // The offsets show the widths of these entries: 15 leaves x 18 as the next free one, a width of
  // 16, and 19 leaves x 10, a width of 8.
  patterns.add(patternEntry("C:\\QSB\\PATTERNS\\", "Funky_2.pat"), counter);
  counter = 0;
  threeD.add(threeDEntry("C:\\QSB\\BACKGROUNDS\\BG3\\", "Sky.mix", 27), counter);
  cat.groupCounters[22] = 1;
  cat.groupCounters[27] = 1;
  EXPECT_EQ(run("RANDOM", 22), (Calls{"clear", "row", "Funky x1 w-1 off15 t6", "row", "row", "row", "row", "row"}));
  EXPECT_EQ(run("ALPHA", 27), (Calls{"clear", "row", "Sky x1 w-1 off19 t5", "row", "row", "row", "row", "row"}));
}

TEST_F(FillTest, DeletedRecordsAreSkipped) {
  add({{"a", 4}, {"b", 4}});
  // The stacks were sorted before this and still hold the entry of item 1, so the fill itself has
  // to pass over it. b then starts at x 1 as if a had never been there.
  cat.retire(1);
  EXPECT_EQ(run("ALPHA", 1), (Calls{"clear", "row", "b x1 w-1 off21 t3", "row", "row", "row", "row", "row"}));
}
