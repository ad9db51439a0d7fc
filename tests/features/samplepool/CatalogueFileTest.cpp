// The sample catalogue file read into the sample table and written back.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "features/samplepool/CatalogueFile.h"
#include "features/samplepool/SampleCatalogue.h"
#include "features/samplepool/CatalogueText.h"

using cattest::catalogueOf;
using cattest::Rec;

namespace {

SampleCatalogue loaded(const std::string& bytes, std::string* damage = nullptr) {
  SampleCatalogue c;
  const std::string problem = c.load(bytes);
  if (damage != nullptr) *damage = problem;
  return c;
}

Rec named(const std::string& name, const std::string& suffix = "") {
  Rec r;
  r.name = name;
  r.suffix = suffix;
  return r;
}

}  // namespace

TEST(CatalogueFile, RecordsWrittenBackByteForByte) {
  struct Case {
    const char* what;
    Rec rec;
  };
  auto with = [](auto change) {
    Rec r;
    change(r);
    return r;
  };
  const std::vector<Case> cases = {
      {"library sample", Rec{}},
      {"looped, keyed", with([](Rec& r) { r.tagged = "kick$C(L)"; })},
      {"Windows-1252 letters", with([](Rec& r) { r.name = "Caf\xE9 \xB0 \x80"; })},
      {"suffix held with its blank", with([](Rec& r) { r.suffix = " Loop"; })},
      {"block 10: the file a raw line with a comma",
       with([](Rec& r) { r.block = "10", r.file = "C:\\My Sounds\\a, b.wav", r.group = "12", r.number = "90001"; })},
      {"own import", with([](Rec& r) { r.block = "99", r.file = "C:\\x\\loop.wav", r.group = "12"; })},
      {"spare items", with([](Rec& r) { r.spareNumber = "-7", r.spareText = "spare, text"; })},
      {"another block", with([](Rec& r) { r.number = "5", r.block = "7", r.start = "123456", r.bars = "8191"; })},
      {"empty texts", with([](Rec& r) { r.tagged = "", r.name = ""; })},
  };
  for (const Case& c : cases) {
    const std::string bytes = catalogueOf({Rec{}, c.rec, Rec{}});
    std::string damage;
    const SampleCatalogue cat = loaded(bytes, &damage);
    EXPECT_EQ(damage, "") << c.what;
    EXPECT_EQ(cat.count(), 3) << c.what;
    EXPECT_EQ(cat.fileBytes(), bytes) << c.what;
  }
}

TEST(CatalogueFile, FieldsAsRead) {
  struct Case {
    Rec rec;
    std::string displayName, suffix, key;
    int32_t loopFlag;
    float length, displayLength;
  };
  auto rec = [](std::string tagged, std::string name, std::string suffix, std::string bars, std::string group) {
    Rec r;
    r.tagged = tagged, r.name = name, r.suffix = suffix, r.bars = bars, r.group = group;
    return r;
  };
  const std::vector<Case> cases = {
      {rec("kick$C(L)", "Kick", "", "1", "13"), "Kick", "", "C", 1, 4.0f, 8.0f},
      {rec("snare$", "Snare", "", "1", "14"), "Snare", "", "", 0, 4.0f, 8.0f},
      {rec("hat", "Hat", "", "1", "15"), "Hat", "", "G", 0, 4.0f, 8.0f},
      {rec("pad$a(l)", "Pad", "", "2", "5"), "Pad", "", "a", 1, 8.0f, 8.0f},
      {rec("drum", "Drum", "  Loop  ", "3", "1"), "Drum Loop", " Loop", "G", 0, 12.0f, 12.0f},
      {rec("ride", "Ride", "", "4", "15"), "Ride", "", "G", 0, 16.0f, 8.0f},  // drum groups are two bars wide
      {rec("x", "Odd", "", "4", "99"), "Odd", "", "G", 0, 16.0f, 16.0f},
      {rec("x", "Sky", "", "4", "25"), "Sky", "", "G", 0, 16.0f, 0.0f},  // a list group has no catalogue width
  };
  for (const Case& c : cases) {
    const SampleCatalogue cat = loaded(catalogueOf({c.rec}));
    const SampleRecord* r = cat.record(1);
    ASSERT_NE(r, nullptr) << c.rec.tagged;
    EXPECT_EQ(r->displayName, c.displayName) << c.rec.tagged;
    EXPECT_EQ(r->suffix, c.suffix) << c.rec.tagged;
    EXPECT_EQ(r->key, c.key) << c.rec.tagged;
    EXPECT_EQ(r->loopFlag, c.loopFlag) << c.rec.tagged;
    EXPECT_EQ(r->length, c.length) << c.rec.tagged;
    EXPECT_EQ(r->displayLength, c.displayLength) << c.rec.tagged;
  }
}

TEST(CatalogueFile, TrimmedSuffixIsWrittenWithItsBlankAndReadBackAlike) {
  const SampleCatalogue first = loaded(catalogueOf({named("Drum", "  Loop  ")}));
  const std::string written = first.fileBytes();
  EXPECT_NE(written.find("\"Drum\"\r\n\" Loop\"\r\n"), std::string::npos);
  EXPECT_EQ(loaded(written).record(1)->displayName, "Drum Loop");
}

TEST(CatalogueFile, DisplayNamesAreMadeUnique) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> displayNames;
  };
  const std::vector<Case> cases = {
      {{"Bass", "BASS", "bass"}, {"Bass", "BASS (1)", "bass (2)"}},
      {{"Bass", "Bass (1)", "bass"}, {"Bass", "Bass (1)", "bass (2)"}},
      {{"Lead", "", "Lead"}, {"Lead", "", "Lead (1)"}},
  };
  for (const Case& c : cases) {
    std::vector<Rec> recs;
    for (const std::string& n : c.names) recs.push_back(named(n));
    const SampleCatalogue cat = loaded(catalogueOf(recs));
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      const auto item = static_cast<int32_t>(i + 1);
      EXPECT_EQ(cat.record(item)->displayName, c.displayNames[i]) << c.names[0] << " #" << item;
      if (!c.displayNames[i].empty()) {
        EXPECT_EQ(cat.find(c.displayNames[i]), item);
      }
    }
  }
  // An empty display name is not in the index.
  EXPECT_EQ(loaded(catalogueOf({named("")})).nameIndex.size(), 0u);
}

TEST(CatalogueFile, DoubleQuoteInANameKeepsTheRecordsInStep) {
  SampleCatalogue cat = loaded(catalogueOf({Rec{}, named("Second"), named("Third")}));
  cat.record(2)->name = "Say \"Hi\", \"";
  cat.record(3)->spareText = "\"";
  const std::string written = cat.fileBytes();
  std::string damage;
  const SampleCatalogue back = loaded(written, &damage);
  EXPECT_EQ(damage, "");
  ASSERT_EQ(back.count(), 3);
  EXPECT_EQ(back.record(2)->name, "Say \"Hi\", \"");
  EXPECT_EQ(back.record(3)->name, "Third");
  EXPECT_EQ(back.record(3)->spareText, "\"");
  EXPECT_EQ(back.fileBytes(), written);
}

TEST(CatalogueFile, HeaderItemsThatCannotBeRawLinesAreQuoted) {
  // Header item 3 read from a quoted item with a comma: a raw line would split it.
  std::vector<std::string> header = cattest::headerLines();
  header[2] = "\"Sounds, vol. 1\"";
  const std::string bytes = cattest::lines(header);
  const SampleCatalogue cat = loaded(bytes);
  const SampleCatalogue back = loaded(cat.fileBytes());
  EXPECT_EQ(back.catalogueHeader, cat.catalogueHeader);
  EXPECT_EQ(back.catalogueHeader[2], "Sounds, vol. 1");
}

TEST(CatalogueFile, DamageIsNamedAndNoFieldCarriesOver) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t records;  // whole records kept
  };
  Rec badNumber;
  badNumber.block = "x7";
  Rec tooLong;
  tooLong.bars = "8192";
  std::string cutShort = catalogueOf({Rec{}});
  cutShort += cattest::lines({"36693", "7", "\"hat\"", "5", "6"});
  std::string openQuote = catalogueOf({Rec{}});
  openQuote += cattest::lines({"1", "3", "\"never closed", "5"});
  const std::vector<Case> cases = {
      {"record cut short", cutShort, 1},
      {"item is no number", catalogueOf({Rec{}, badNumber}), 2},
      {"bars beyond 16 bits", catalogueOf({tooLong}), 1},
      {"no marker", cattest::lines({"\"a\"", "\"b\""}), 0},
      {"empty file", "", 0},
      {"quote never closed", openQuote, 1},
  };
  for (const Case& c : cases) {
    std::string damage;
    const SampleCatalogue cat = loaded(c.bytes, &damage);
    EXPECT_NE(damage, "") << c.what;
    EXPECT_EQ(cat.count(), c.records) << c.what;
  }
  // The unreadable block of the second record is not the first record's block.
  const SampleCatalogue cat = loaded(catalogueOf({Rec{}, badNumber}));
  EXPECT_EQ(cat.record(1)->block, 1);
  EXPECT_EQ(cat.record(2)->block, 0);
  EXPECT_EQ(cat.record(2)->number, 21500);
}

TEST(CatalogueFile, DeletedRecordsAreLeftOutAndTheRestNumberedWithoutGap) {
  SampleCatalogue cat = loaded(catalogueOf({named("One"), named("Two"), named("Three")}));
  cat.retire(2);
  EXPECT_EQ(cat.find("Two"), 0);
  EXPECT_EQ(cat.record(2), nullptr);
  const SampleCatalogue back = loaded(cat.fileBytes());
  ASSERT_EQ(back.count(), 2);
  EXPECT_EQ(back.record(1)->displayName, "One");
  EXPECT_EQ(back.record(2)->displayName, "Three");
  EXPECT_EQ(back.find("Three"), 2);
}

TEST(CatalogueFile, TableGrowsInStepsOf500) {
  std::vector<Rec> recs(501);
  SampleCatalogue cat = loaded(catalogueOf(recs));
  EXPECT_EQ(cat.count(), 501);
  EXPECT_EQ(cat.sampleTable.size(), 1001u);
  EXPECT_EQ(loaded(catalogueOf(std::vector<Rec>(500))).sampleTable.size(), 501u);
  EXPECT_EQ(cat.record(501)->displayName, "Kick (500)");
}

TEST(CatalogueFile, CountersFirstOwnItemAndBlockFolders) {
  Rec own;
  own.block = "99", own.file = "C:\\x\\a.wav", own.group = "12", own.name = "Own";
  Rec outside;
  outside.group = "120";
  const SampleCatalogue cat = loaded(catalogueOf({Rec{}, Rec{}, own, Rec{}, outside}));
  EXPECT_EQ(cat.firstOwnItem, 3);
  EXPECT_EQ(cat.groupCounters[13], 3);
  EXPECT_EQ(cat.groupCounters[12], 1);
  EXPECT_EQ(loaded(catalogueOf({Rec{}, Rec{}})).firstOwnItem, 3);

  const std::map<std::string, std::string> folders = {{"1", "C:\\QSB\\krumo20"},
                                                      {"3", "C:\\QSB\\Drums3.qsb"},
                                                      {"5", "C:\\QSB\\Bass5.qsb"},
                                                      {"7", "C:\\QSB\\Keys7.qsb"},
                                                      {"8", "C:\\QSB\\Fx8.qsb"}};
  EXPECT_EQ(cat.blockFolders, folders);
  // An empty item 7: block 1 has no path.
  std::vector<std::string> header = cattest::headerLines();
  header[6] = "\"\"";
  EXPECT_EQ(loaded(cattest::lines(header)).blockFolders.count("1"), 0u);
}
