// The sample catalogue file read into the sample table and written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "features/samplepool/CatalogueFile.h"
#include "features/samplepool/SampleCatalogue.h"
#include "features/samplepool/CatalogueText.h"
#include "platform/text/Text.h"

using cattest::catalogueOf;
using cattest::Rec;

namespace {

// Gives back the catalogue even when load reports a problem, so tests can look at the records that
// were kept. The problem text goes to damage if the caller passed one; it is empty when the bytes
// were read without complaint.
SampleCatalogue loaded(const std::string& bytes, std::string* damage = nullptr) {
  SampleCatalogue c;
  const std::string problem = c.load(bytes);
  if (damage != nullptr) *damage = problem;
  return c;
}

// A default record with only its name and suffix changed.
Rec named(const std::string& name, const std::string& suffix = "") {
  Rec r;
  r.name = name;
  r.suffix = suffix;
  return r;
}

}  // namespace

// The record under test stands between two default ones, so an item read or written too many or
// too few would throw the third record out of step and change the count or the bytes.
TEST(CatalogueFile, RecordsWrittenBackByteForByte) {
  struct Case {
    const char* what;
    Rec rec;
  };
  // Applies a change to a fresh default record, so each row below shows only what sets it apart.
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

// The key follows the $ in the tagged name: kick$C(L) gives C and the loop flag, snare$ gives an
// empty key, and a name without $ gets G. The loop mark counts in either case.
TEST(CatalogueFile, FieldsAsRead) {
  struct Case {
    Rec rec;
    std::string displayName, suffix, key;
    int32_t loopFlag;
    // The length is four times the bars, so 3 bars give 12. The display length can differ: in
    // group 15 one bar and four bars both show as 8.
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
    // Records are numbered from 1, so the only record in the file is item 1.
    const SampleRecord* r = cat.record(1);
    ASSERT_NE(r, nullptr) << c.rec.tagged;
    EXPECT_EQ(r->displayName, c.displayName) << c.rec.tagged;
    EXPECT_EQ(r->suffix, c.suffix) << c.rec.tagged;
    EXPECT_EQ(r->key, c.key) << c.rec.tagged;
    EXPECT_EQ(r->loopFlag, c.loopFlag) << c.rec.tagged;
    // Comparing floats exactly is sound here, as these small whole numbers have exact float
    // values.
    EXPECT_EQ(r->length, c.length) << c.rec.tagged;
    EXPECT_EQ(r->displayLength, c.displayLength) << c.rec.tagged;
  }
}

// Two blanks before Loop and two after are cut down to a single leading one. That blank belongs to
// the suffix, so the display name is simply name and suffix joined, and reading the written file
// must not add a second blank.
TEST(CatalogueFile, TrimmedSuffixIsWrittenWithItsBlankAndReadBackAlike) {
  const SampleCatalogue first = loaded(catalogueOf({named("Drum", "  Loop  ")}));
  const std::string written = first.fileBytes();
  EXPECT_NE(written.find("\"Drum\"\r\n\" Loop\"\r\n"), std::string::npos);
  EXPECT_EQ(loaded(written).record(1)->displayName, "Drum Loop");
}

// Names are compared without regard to case, but each keeps its own spelling. The number counts up
// until the name is free: in the second row bass finds (1) already held by another record and
// becomes bass (2).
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
      // Empty names are skipped because they may repeat and cannot be looked up.
      if (!c.displayNames[i].empty()) {
        EXPECT_EQ(cat.find(c.displayNames[i]), item);
      }
    }
  }
  // An empty display name is not in the index.
  EXPECT_EQ(loaded(catalogueOf({named("")})).nameIndex.size(), 0u);
}

// The quotes are placed where they could pass for the end of an item, one of them right before a
// comma and one as the last character. Record 3 shows whether the reader lost its place after
// record 2.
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
  // Index 2 is header item 3, since the vector counts from 0.
  header[2] = "\"Sounds, vol. 1\"";
  const std::string bytes = cattest::lines(header);
  const SampleCatalogue cat = loaded(bytes);
  const SampleCatalogue back = loaded(cat.fileBytes());
  EXPECT_EQ(back.catalogueHeader, cat.catalogueHeader);
  EXPECT_EQ(back.catalogueHeader[2], "Sounds, vol. 1");
}

// Damage is always reported, but how much is kept depends on its kind: a record with an unreadable
// number still counts, while one whose lines are missing does not.
TEST(CatalogueFile, DamageIsNamedAndNoFieldCarriesOver) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t records;  // whole records kept
  };
  Rec badNumber;
  badNumber.block = "x7";
  Rec tooLong;
  // One bar is four units of length, so 8192 bars make 32768, just past the largest signed 16-bit
  // value of 32767. The 8191 bars used in the round-trip test make 32764 and still fit.
  tooLong.bars = "8192";
  // A whole record followed by the first five lines of another, after which the file ends.
  std::string cutShort = catalogueOf({Rec{}});
  cutShort += cattest::lines({"36693", "7", "\"hat\"", "5", "6"});
  // The quote that never closes takes in the rest of the file, so only the record before it
  // survives.
  std::string openQuote = catalogueOf({Rec{}});
  openQuote += cattest::lines({"1", "3", "\"never closed", "5"});
  // Five lines of the third record gone: the records after it read on in step.
  std::string cutInside = catalogueOf({named("One"), named("Two")});
  const std::vector<std::string> third = named("Three").toLines();
  cutInside += cattest::lines({third.begin(), third.begin() + 7});
  // catalogueOf({}) is the header alone. Cutting off its length leaves just the three records,
  // which can then follow the damaged one without a second header.
  cutInside += catalogueOf({named("Four"), named("Five"), named("Six")}).substr(catalogueOf({}).size());
  const std::vector<Case> cases = {
      {"record cut short", cutShort, 1},
      {"item is no number", catalogueOf({Rec{}, badNumber}), 2},
      {"bars beyond 16 bits", catalogueOf({tooLong}), 1},
      {"no marker", cattest::lines({"\"a\"", "\"b\""}), 0},
      {"empty file", "", 0},
      {"quote never closed", openQuote, 1},
      {"a record cut short inside", cutInside, 5},
  };
  for (const Case& c : cases) {
    std::string damage;
    const SampleCatalogue cat = loaded(c.bytes, &damage);
    EXPECT_NE(damage, "") << c.what;
    EXPECT_EQ(cat.count(), c.records) << c.what;
  }
  // The unreadable block of the second record is not the first record's block.
  const SampleCatalogue cat = loaded(catalogueOf({Rec{}, badNumber}));
  // Only the field that could not be read falls back to 0; the number next to it, 21500, is still
  // taken from the file.
  EXPECT_EQ(cat.record(1)->block, 1);
  EXPECT_EQ(cat.record(2)->block, 0);
  EXPECT_EQ(cat.record(2)->number, 21500);
  const SampleCatalogue after = loaded(cutInside);
  for (const char* name : {"One", "Two", "Four", "Five", "Six"}) EXPECT_NE(after.find(name), 0) << name;
}

// A record that lost any one of its lines inside the file, or had a quoted
// line cut in half, its quote swallowing the lines after it, is left out and
// told; every whole record around it is kept with its own fields, none with
// another's.
TEST(CatalogueFile, ARecordThatLostALineIsLeftOutAndTheWholeOnesAreKept) {
  // Every record gets values of its own in several fields, so a field that slipped over from a
  // neighbour cannot go unnoticed.
  std::vector<Rec> recs;
  for (int i = 1; i <= 5; ++i) {
    Rec r = named("Name " + std::to_string(i), "s" + std::to_string(i));
    r.number = std::to_string(21500 + i);
    r.blockLength = std::to_string(1000 + i);
    r.bars = std::to_string(i);
    r.spareNumber = std::to_string(i);
    r.spareText = "spare " + std::to_string(i);
    recs.push_back(r);
  }
  // The first whole record after the damaged one has a file path on a raw line with a comma in it,
  // which makes it a harder place for the reader to find its step again.
  recs[3].block = "10", recs[3].file = "C:\\My Sounds\\a, b.wav", recs[3].group = "12";
  const SampleCatalogue whole = loaded(catalogueOf(recs));
  ASSERT_EQ(whole.count(), 5);
  const std::size_t head = catalogueOf({}).size();
  // The third record's lines between the whole ones.
  const auto withThird = [&](const std::vector<std::string>& third) {
    // Records 1 and 2 come with the header, then the third's lines as given, then records 4 and 5
    // with their header cut off.
    return catalogueOf({recs[0], recs[1]}) + cattest::lines(third) + catalogueOf({recs[3], recs[4]}).substr(head);
  };
  struct Cut {
    std::string what;
    std::string bytes;
  };
  std::vector<Cut> cuts;
  const std::vector<std::string> third = recs[2].toLines();
  // Every line of the third record is taken out in turn. A line that begins with a quote gives a
  // second case, in which it stays but loses its latter half.
  for (std::size_t line = 0; line < third.size(); ++line) {
    std::vector<std::string> lost = third;
    lost.erase(lost.begin() + static_cast<std::ptrdiff_t>(line));
    cuts.push_back({"line " + std::to_string(line + 1) + " lost", withThird(lost)});
    if (third[line].front() != '"') continue;
    std::vector<std::string> half = third;
    // Rounding up keeps the opening quote while the closing one goes: a line of four characters
    // keeps two, and one of just two quotes keeps the first.
    half[line].resize((half[line].size() + 1) / 2);
    cuts.push_back({"line " + std::to_string(line + 1) + " cut in half, its quote open", withThird(half)});
  }
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.what);
    std::string damage;
    const SampleCatalogue cat = loaded(cut.bytes, &damage);
    EXPECT_NE(damage, "") << "nothing is told";
    EXPECT_EQ(cat.count(), 4);
    // The lookup gives 0 for a name that is not in the catalogue.
    EXPECT_EQ(cat.find(whole.record(3)->displayName.str()), 0) << "the damaged record is kept";
    for (const int i : {1, 2, 4, 5}) {
      const SampleRecord* was = whole.record(i);
      // Looked up by name and not by number, because the records after the damage move up: the
      // former record 4 is now item 3.
      const SampleRecord* now = cat.record(cat.find(was->displayName.str()));
      ASSERT_NE(now, nullptr) << "record " << i << " is lost";
      // Comparing all the fields as one tuple shows at once whether any of them came from another
      // record.
      EXPECT_EQ(std::make_tuple(now->number, now->block, now->taggedName.str(), now->blockStart, now->blockLength,
                                now->suffix.str(), now->length, now->group, now->file.str(), now->spareNumber,
                                now->spareText.str()),
                std::make_tuple(was->number, was->block, was->taggedName.str(), was->blockStart, was->blockLength,
                                was->suffix.str(), was->length, was->group, was->file.str(), was->spareNumber,
                                was->spareText.str()))
          << "record " << i;
    }
  }
  // A name of its own that holds a line end is no damage.
  recs[2].name = "two\r\nlines";
  std::string damage;
  const SampleCatalogue named2 = loaded(catalogueOf(recs), &damage);
  EXPECT_EQ(damage, "");
  EXPECT_EQ(named2.count(), 5);
}

// Retiring leaves a gap in the table: item 2 answers with nullptr, and the others keep their
// numbers. The gap closes only through writing and reading again, when Three moves from item 3 to
// item 2.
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

// Slot 0 holds no record, so 500 records fill a table of 501 entries. Record 501 needs one more
// step, which makes 1001.
TEST(CatalogueFile, TableGrowsInStepsOf500) {
  std::vector<Rec> recs(501);
  SampleCatalogue cat = loaded(catalogueOf(recs));
  EXPECT_EQ(cat.count(), 501);
  EXPECT_EQ(cat.sampleTable.size(), 1001u);
  EXPECT_EQ(loaded(catalogueOf(std::vector<Rec>(500))).sampleTable.size(), 501u);
  // All the records have the same name. The first keeps it plain and item n gets the number n - 1.
  EXPECT_EQ(cat.record(501)->displayName, "Kick (500)");
}

TEST(CatalogueFile, CountersFirstOwnItemAndBlockFolders) {
  Rec own;
  own.block = "99", own.file = "C:\\x\\a.wav", own.group = "12", own.name = "Own";
  Rec outside;
  outside.group = "120";
  // Records 1, 2 and 4 keep the default group 13, and the third is the only one in group 12. It is
  // also the first with block 99, which makes it the first own item.
  const SampleCatalogue cat = loaded(catalogueOf({Rec{}, Rec{}, own, Rec{}, outside}));
  EXPECT_EQ(cat.firstOwnItem, 3);
  EXPECT_EQ(cat.groupCounters[13], 3);
  EXPECT_EQ(cat.groupCounters[12], 1);
  // Without an own record the value is one past the last item, here 3 for two records.
  EXPECT_EQ(loaded(catalogueOf({Rec{}, Rec{}})).firstOwnItem, 3);

  const std::map<std::string, std::string> folders = {{"1", "C:\\QSB\\krumo20"},
                                                      {"3", "C:\\QSB\\Drums3.qsb"},
                                                      {"5", "C:\\QSB\\Bass5.qsb"},
                                                      {"7", "C:\\QSB\\Keys7.qsb"},
                                                      {"8", "C:\\QSB\\Fx8.qsb"}};
  EXPECT_EQ(cat.blockFolders, folders);
  // An empty item 7: block 1 has no path.
  std::vector<std::string> header = cattest::headerLines();
  // Index 6 is header item 7. An empty path must leave block 1 out of the map altogether, not
  // enter it with an empty folder.
  header[6] = "\"\"";
  EXPECT_EQ(loaded(cattest::lines(header)).blockFolders.count("1"), 0u);
}

TEST(CatalogueFile, ALongCatalogueIsWrittenInPiecesInTheCodePageOfTheWholeFile) {
  // Names of the first and the last of many records, in UTF-8: the pieces
  // must all take the code page the whole text is written in.
  struct Case {
    const char* what;
    std::string first, last;
  };
  // In the last two rows the name is the letters Ã and ©, whose Windows-1252 bytes C3 A9 are also
  // valid UTF-8 for é, so such a file could be taken for the wrong encoding. The é of Café is the
  // single byte E9 at the end of the name, which cannot be read as UTF-8.
  const std::vector<Case> cases = {
      {"plain ASCII", "Kick", "Kick"},
      {"a Windows-1252 letter at the start only", "Caf\xC3\xA9", "Kick"},
      {"a Windows-1252 letter at each end", "Caf\xC3\xA9", "\xE2\x82\xAC Bass"},
      {"a Japanese name at the end: all in UTF-8", "Caf\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
      {"Windows-1252 bytes that would read as UTF-8", "\xC3\x83\xC2\xA9", "Kick"},
      {"those bytes and a letter that would not", "\xC3\x83\xC2\xA9", "Caf\xC3\xA9"},
  };
  constexpr std::size_t kPiece = 512;  // a few records a piece
  for (const Case& c : cases) {
    std::vector<Rec> recs(40);
    // Numbers from 100 up keep these names distinct and equally long. The first and last are then
    // replaced by the names of the case.
    for (std::size_t i = 0; i < recs.size(); ++i) recs[i].name = "Kick " + std::to_string(100 + i);
    recs.front().name = c.first;
    recs.back().name = c.last;
    // The whole text is converted in one go, which gives the bytes that the pieces must add up to.
    const std::string bytes = plat::text::toCodePage(catalogueOf(recs));
    const SampleCatalogue cat = loaded(bytes);
    ASSERT_EQ(cat.record(40)->name, c.last) << c.what;
    std::string written;
    int pieces = 0;
    // The callback's true means the piece was written and the next one may come.
    EXPECT_TRUE(catalogue::write(
        cat.catalogueHeader, cat.sampleTable,
        [&](std::string_view piece) {
          written += piece;
          ++pieces;
          return true;
        },
        kPiece));
    // Makes sure the text really was split, with the first and last names in different pieces.
    EXPECT_GT(pieces, 4) << c.what;
    EXPECT_TRUE(written == bytes) << c.what;
    EXPECT_EQ(cat.fileBytes(), bytes) << c.what;
  }
  // A piece that cannot be written ends the writing.
  const SampleCatalogue cat = loaded(catalogueOf(std::vector<Rec>(40)));
  int pieces = 0;
  // The callback answers false the first time it is called, since 1 is not less than 1. The write
  // must then report failure and not call it again.
  EXPECT_FALSE(catalogue::write(
      cat.catalogueHeader, cat.sampleTable, [&](std::string_view) { return ++pieces < 1; }, kPiece));
  EXPECT_EQ(pieces, 1);
}

TEST(CatalogueFile, ARecordsTextsStayItsOwnWhenOthersChangeOrGo) {
  // The folder alone comes to 351 bytes of UTF-8 and has letters outside ASCII in the middle, so
  // the paths are long as well as mixed.
  const std::string longFolder = "C:\\" + std::string(40, 'x') + "\\\xE9\x9F\xB3\xE6\xA5\xBD\\" + std::string(300, 'y');
  std::vector<Rec> recs(4);
  const std::vector<std::string> names = {"\xE3\x83\x89\xE3\x83\xA9\xE3\x83\xA0",                      // Japanese
                                          "\xD8\xB7\xD8\xA8\xD9\x84",                                  // Arabic
                                          "\xCE\xA4\xCF\x8D\xCE\xBC\xCF\x80\xCE\xB1\xCE\xBD\xCE\xBF",  // Greek
                                          "Kick"};
  for (std::size_t i = 0; i < recs.size(); ++i) {
    recs[i].name = names[i];
    recs[i].block = "99", recs[i].group = "12", recs[i].suffix = "Loop";
    recs[i].file = longFolder + "\\" + names[i] + ".wav";
  }
  SampleCatalogue cat = loaded(plat::text::toCodePage(catalogueOf(recs)));
  cat.buildStacks();
  cat.sortStacks();
  // The suffix is read with a leading blank, and items count from 1 while names counts from 0.
  const auto displayed = [&](int32_t item) { return names[std::size_t(item - 1)] + " Loop"; };

  // The second record is given other names and files, long after the others
  // were read: the others keep theirs, and the room of the texts it no longer
  // holds is taken again.
  std::size_t room = 0;
  // The new texts have the same length in every round, so each round needs as much room as the one
  // before.
  for (int round = 0; round < 200; ++round) {
    const std::string name = "Take " + std::to_string(1000 + round);
    cat.record(2)->name = name;
    cat.record(2)->file = longFolder + "\\" + name + ".wav";
    ASSERT_EQ(cat.record(2)->name, name);
    ASSERT_EQ(cat.record(2)->file, longFolder + "\\" + name + ".wav");
    // Measured after the third round, once the original texts have been replaced. The remaining
    // 197 rounds must not raise the figure.
    if (round == 2) room = recordTextUse().bytes;
  }
  EXPECT_EQ(recordTextUse().bytes, room) << "the room of texts let go is taken again";
  for (const int32_t item : {1, 3, 4}) {
    EXPECT_EQ(cat.record(item)->displayName, displayed(item)) << item;
    EXPECT_EQ(cat.record(item)->file, recs[std::size_t(item - 1)].file) << item;
    EXPECT_EQ(cat.record(item)->suffix, " Loop") << item;
  }

  // A record goes and new ones come with names as long as its: the stacks
  // keep the names they were made with, the new records read their own.
  cat.retire(3);
  for (int n = 0; n < 3; ++n) {
    SampleRecord r;
    // The name has exactly as many bytes as the retired record's display name, 14 for the Greek
    // letters and 5 for the suffix, so it would fit the room that one left.
    r.name = std::string(displayed(3).size(), char('a' + n));
    r.file = longFolder + "\\" + r.name + ".wav";
    r.group = 12;
    // The record is moved into the table, so r is not read again; the checks below go through the
    // item number that append returns.
    const int32_t item = cat.append(std::move(r));
    cat.putInStacks(item, cat.sampleTable[std::size_t(item)]);
    EXPECT_EQ(cat.record(item)->displayName, std::string(displayed(3).size(), char('a' + n)));
    // Asking with capitals for a name in small letters shows again that the lookup ignores case.
    EXPECT_EQ(cat.find(std::string(displayed(3).size(), char('A' + n))), item);
  }
  cat.sortStacks();
  std::vector<std::string> stacked;
  // Entry 0 of the stack is passed over, as slot 0 is in the sample table.
  for (std::size_t i = 1; i < cat.alphaStack.size(); ++i) stacked.emplace_back(cat.alphaStack[i].displayName);
  // Item 2 has been renamed and item 3 retired since the stacks were built, yet both must still
  // appear under their first names.
  for (const int32_t item : {1, 2, 3, 4})
    EXPECT_NE(std::find(stacked.begin(), stacked.end(), displayed(item)), stacked.end()) << item;

  const SampleCatalogue back = loaded(cat.fileBytes());
  // Four records less the retired one plus three new ones make six. Closing the gap turns item 4
  // into 3 and item 7 into 6.
  ASSERT_EQ(back.count(), 6);
  // The name from the last of the 200 rounds, 1000 + 199.
  EXPECT_EQ(back.record(2)->name, "Take 1199");
  EXPECT_EQ(back.record(3)->displayName, displayed(4));
  EXPECT_EQ(back.record(6)->file, cat.record(7)->file);
  EXPECT_EQ(back.fileBytes(), cat.fileBytes());
}
