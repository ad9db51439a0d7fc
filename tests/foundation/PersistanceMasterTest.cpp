#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "InstallationFixture.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/text/Text.h"

namespace {

// One stored entry as the group text holds it.
std::string entry(const std::string& key, const std::string& value) { return key + "#°_#" + value + "%°_%"; }

struct Store {
  std::string key;
  std::string value;
};

struct StoreCase {
  const char* name;
  std::string before;
  std::vector<Store> stores;
  std::string after;
};

// A store finds its entry without regard to case, and also at the end of a longer key. But for the
// last row, a changed entry is taken out and appended anew: storing a = 1, b = 2, a = 3 leaves b =
// 2, a = 3. An unchanged value moves nothing, and an empty value for a missing key adds no entry.
TEST(PersistanceMaster, StoresMoveTheChangedEntryToTheEnd) {
  const std::vector<StoreCase> cases = {
      {"two new keys", "", {{"a", "1"}, {"b", "2"}}, entry("a", "1") + entry("b", "2")},
      {"changed key moves last", "", {{"a", "1"}, {"b", "2"}, {"a", "3"}}, entry("b", "2") + entry("a", "3")},
      {"same value", entry("a", "1") + entry("b", "2"), {{"a", "1"}}, entry("a", "1") + entry("b", "2")},
      // A name corrected only in its letter case is kept as corrected.
      {"case change only",
       entry("a", "hello world") + entry("b", "2"),
       {{"a", "Hello World"}},
       entry("b", "2") + entry("a", "Hello World")},
      {"empty value, missing key", entry("b", "2"), {{"a", ""}}, entry("b", "2")},
      {"empty value, present key", entry("a", "1") + entry("b", "2"), {{"a", ""}}, entry("b", "2") + entry("a", "")},
      {"key spelled in another case", entry("MXLOPass", "1"), {{"MXLoPass", "2"}}, entry("MXLoPass", "2")},
      {"match inside a longer key keeps that key",
       entry("maQuickies", "0") + entry("z", "9"),
       {{"quickies", "1"}},
       entry("z", "9") + entry("maQuickies", "1")},
      // Moved last, "xa" would be found after "a": it stays before it.
      {"a longer key before the exact one",
       entry("xa", "1") + entry("a", "2"),
       {{"a", "5"}},
       entry("xa", "5") + entry("a", "2")},
  };
  for (const StoreCase& c : cases) {
    MCPersistanceMaster2 pm;
    pm.SetPersistanceString(2, c.before);
    for (const Store& s : c.stores) EXPECT_EQ(pm.SetPersistantValue(2, s.key, s.value), 1) << c.name;
    EXPECT_EQ(pm.GetPersistanceString(2), c.after) << c.name;
  }
}

// Groups a hand-edited or cut file leaves behind: whatever they held, a
// stored value reads back and the group is written back well-formed.
TEST(PersistanceMaster, AStoredValueReadsBackFromADamagedGroup) {
  // The expected texts show one store tidying the whole group: second copies of the key, pieces
  // without a separator and empty pieces are gone, and a last entry without its end marker still
  // counts as an entry.
  const std::vector<StoreCase> cases = {
      {"a key twice, the second without its end marker",
       "Quickies#°_#pssi%°_%Quickies#°_#s",
       {{"quickies", "1"}},
       entry("quickies", "1")},
      {"a key twice, both ended",
       entry("a", "1") + entry("b", "2") + entry("a", "3"),
       {{"a", "4"}},
       entry("b", "2") + entry("a", "4")},
      {"the last entry unended", entry("b", "2") + "a#°_#1", {{"a", "7"}}, entry("b", "2") + entry("a", "7")},
      {"a piece without a separator", "junk%°_%" + entry("b", "2"), {{"c", "3"}}, entry("b", "2") + entry("c", "3")},
      {"two end markers in a row", entry("b", "2") + "%°_%", {{"b", "5"}}, entry("b", "5")},
  };
  for (const StoreCase& c : cases) {
    MCPersistanceMaster2 pm;
    pm.SetPersistanceString(2, c.before);
    for (const Store& s : c.stores) {
      pm.SetPersistantValue(2, s.key, s.value);
      // The getter takes the key first and the group second, the setter the other way round.
      EXPECT_EQ(pm.GetPersistantValue(s.key, 2), s.value) << c.name;
    }
    EXPECT_EQ(pm.GetPersistanceString(2), c.after) << c.name;
  }
}

// Every text a person types reads back whole, also where its tail and the
// end marker after it, or its middle, would form a marker; beside it the
// other entries stay; values as earlier versions wrote them still read.
TEST(PersistanceMaster, AnyTypedTextReadsBackWholeBesideItsNeighbours) {
  // Stored as it stands, the first text would give "Hello 50%°_%°_%": the first end marker found
  // starts right after 50, so the value would read back as "Hello 50" and leave "°_%" as a stray
  // piece.
  const std::string texts[] = {"Hello 50%°_", "a%°_%b", "x#°_#y", "°_", "%°_%", "°~plain", "°~%C2%B0", "100% °C"};
  for (const std::string& text : texts) {
    MCPersistanceMaster2 pm;
    pm.SetPersistantValue(9, "before", "1");
    pm.SetPersistantValue(9, "vgText", text);
    pm.SetPersistantValue(9, "after", "2");
    EXPECT_EQ(pm.GetPersistantValue("vgText", 9), text);
    EXPECT_EQ(pm.GetPersistantValue("before", 9), "1") << text;
    EXPECT_EQ(pm.GetPersistantValue("after", 9), "2") << text;
    MCPersistanceMaster2 copy;
    // The second object knows only the text, so whatever protects the markers must be in that text
    // and not in the first object.
    copy.SetPersistanceString(9, pm.GetPersistanceString(9));
    EXPECT_EQ(copy.GetPersistantValue("vgText", 9), text) << "through the group's whole text";
  }
  MCPersistanceMaster2 old;
  // These entries are built by hand, without any protection: a bare %C2%B0 must stay those six
  // characters and not turn into a degree sign.
  old.SetPersistanceString(9, entry("vgText", "50% off, 20 °C") + entry("n", "%C2%B0"));
  EXPECT_EQ(old.GetPersistantValue("vgText", 9), "50% off, 20 °C");
  EXPECT_EQ(old.GetPersistantValue("n", 9), "%C2%B0");
}

TEST(PersistanceMaster, LookupFindsKeysEndingWithTheKeyWithoutCase) {
  struct Case {
    std::string group;
    std::string key;
    std::string value;
  };
  const std::vector<Case> cases = {
      {entry("maQuickies", "0"), "quickies", "0"},
      {entry("maQuickies", "0"), "MAQUICKIES", "0"},
      {entry("MXLOPass", "7"), "MXLoPass", "7"},
      {entry("maQuickies", "0") + entry("quickies", "1"), "quickies", "0"},  // the first entry wins
      {entry("a", "") + entry("b", "2"), "a", ""},
      {entry("a", "1"), "b", ""},
      {entry("a", "1") + "b#°_#unended", "b", "unended"},
      {entry("path", "C:\\x\\y.mix"), "path", "C:\\x\\y.mix"},
  };
  for (const Case& c : cases) {
    MCPersistanceMaster2 pm;
    pm.SetPersistanceString(5, c.group);
    EXPECT_EQ(pm.GetPersistantValue(c.key, 5), c.value) << c.group << " / " << c.key;
  }
}

TEST(PersistanceMaster, GroupNamesAndNumbersOutsideTheTen) {
  MCPersistanceMaster2 pm;
  const std::vector<std::pair<std::string, int32_t>> names = {
      {"Preset", 1},  {"globale", 2}, {"MIX", 3},   {"PresetSpecial", 4}, {"Gruppe1", 5}, {"gruppe2", 6},
      {"Gruppe3", 7}, {"Hyper", 8},   {"User1", 9}, {"user2", 10},        {"", 0},        {"Gruppe4", 0},
  };
  for (const auto& [name, number] : names) EXPECT_EQ(pm.CPersistenz(name), number) << name;

  // Numbers outside 1 to 10 are taken without complaint: the store answers 1 as for a real group,
  // yet nothing can be read back.
  for (const int32_t group : {0, -1, 11}) {
    EXPECT_EQ(pm.SetPersistantValue(group, "a", "1"), 1);
    pm.SetPersistanceString(group, "x");
    EXPECT_EQ(pm.GetPersistantValue("a", group), "");
    EXPECT_EQ(pm.GetPersistanceString(group), "");
  }
  // None of those writes may have landed in a real group, for instance by being clamped to 1 or
  // 10.
  for (int32_t group = 1; group <= 10; ++group) EXPECT_EQ(pm.GetPersistanceString(group), "") << group;
}

class PersistanceIni : public InstallationFixture {
 protected:
  static constexpr const char* kIni = "C:\\Quelbo\\Morvel4\\Program\\QSB\\quelbo.ini";
  void SetUp() override {
    // Goes first, because host() needs the world that it creates. The folder is made next, since
    // WriteIni fails when the folder is missing.
    InstallationFixture::SetUp();
    std::filesystem::create_directories(host("Quelbo/Morvel4/Program/QSB"));
  }
  std::string iniBytes() const { return read("Quelbo/Morvel4/Program/QSB/quelbo.ini"); }
};

TEST_F(PersistanceIni, WritesTenQuotedLinesInTheCodePage) {
  MCPersistanceMaster2 pm;
  pm.SetPersistantValue(1, "a", "1");
  pm.SetPersistantValue(10, "Zoom", "Grün");
  EXPECT_EQ(pm.WriteIni(kIni), 1);
  EXPECT_TRUE(pm.lastWriteSucceeded());

  // Each group takes one quoted line, with ° as the single byte B0 and ü as FC. Groups 2 to 9 are
  // empty and give eight lines of two bare quotes.
  std::string expected = "\"a#\xB0_#1%\xB0_%\"\r\n";
  for (int i = 2; i <= 9; ++i) expected += "\"\"\r\n";
  expected += "\"Zoom#\xB0_#Gr\xFCn%\xB0_%\"\r\n";
  EXPECT_EQ(iniBytes(), expected);
}

TEST_F(PersistanceIni, WriteThenReadRestoresAllTenGroups) {
  MCPersistanceMaster2 written;
  for (int32_t group = 1; group <= 10; ++group) {
    if (group == 4 || group == 7) continue;  // empty groups come back empty
    written.SetPersistantValue(group, "key" + std::to_string(group), "value " + std::to_string(group) + " °");
  }
  // Texts the quoted line form cannot hold as they stand.
  written.SetPersistantValue(3, "say", "he said \"hi\"");
  written.SetPersistantValue(5, "lines", "one\r\ntwo\nthree\rfour");
  // Looks like percent codes already and must come back as typed: %25 may not shrink to %.
  written.SetPersistantValue(6, "percent", "100%25 %22 ~\"");
  written.SetPersistantValue(8, "wide", "\xE2\x82\xAC and \xE6\x97\xA5");  // euro sign (in the code page), a CJK letter
  (void)written.WriteIni(kIni);

  MCPersistanceMaster2 readBack;
  // Group 4 was written empty, so its line in the file is a pair of quotes, and reading that must
  // clear this text.
  readBack.SetPersistanceString(4, "stale");
  EXPECT_EQ(readBack.ReadIni(kIni), 1);
  for (int32_t group = 1; group <= 10; ++group) {
    EXPECT_EQ(readBack.GetPersistanceString(group), written.GetPersistanceString(group)) << group;
  }
  EXPECT_EQ(readBack.GetPersistantValue("lines", 5), "one\r\ntwo\nthree\rfour");
  EXPECT_EQ(readBack.GetPersistantValue("key9", 9), "value 9 °");
}

TEST_F(PersistanceIni, OrdinaryGroupsStayInThePlainLineForm) {
  MCPersistanceMaster2 pm;
  pm.SetPersistantValue(2, "q", "\"a\"b\"");
  pm.SetPersistantValue(3, "plain", "50%");
  pm.SetPersistantValue(4, "break", "a\r\nb");
  (void)pm.WriteIni(kIni);
  const std::vector<std::string> lines = plat::text::splitLines(iniBytes());
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "\"q#\xB0_#\"a\"b\"%\xB0_%\"");
  EXPECT_EQ(lines[2], "\"plain#\xB0_#50%%\xB0_%\"");
  // The line break brings in the other form, marked by ~ before the quote: CR LF becomes %0D%0A,
  // and each % becomes %25, those of the end marker included, so that the codes can be undone.
  EXPECT_EQ(lines[3], "~\"break#\xB0_#a%0D%0Ab%25\xB0_%25\"");
}

TEST_F(PersistanceIni, ReadsFilesOfTheQuotedForm) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> groups;  // groups 1.. that the case checks
  };
  const std::string kept = "kept";
  // One outer pair of quotes comes off a line: three quotes leave one, while a single quote cannot
  // open and close at once and stays.
  const std::vector<Case> cases = {
      {"quoted", "\"a#\xB0_#1%\xB0_%\"\r\n\"\"\r\n", {entry("a", "1"), ""}},
      {"short file keeps the rest", "\"x\"\r\n", {"x", kept, kept}},
      {"unquoted line", "plain\r\n", {"plain"}},
      {"lone quotes", "\"\r\n\"\"\"\r\n", {"\"", "\""}},
      {"inner quote stays", "\"a\"b\"\r\n", {"a\"b"}},
      {"lone line feeds", "\"a\"\n\"b\"\n", {"a", "b"}},
  };
  for (const Case& c : cases) {
    write("Quelbo/Morvel4/Program/QSB/quelbo.ini", c.bytes);
    MCPersistanceMaster2 pm;
    // A visible filler in all ten groups tells a group the file never reached from one set to
    // empty.
    for (int32_t group = 1; group <= 10; ++group) pm.SetPersistanceString(group, kept);
    EXPECT_EQ(pm.ReadIni(kIni), 1) << c.name;
    for (std::size_t i = 0; i < c.groups.size(); ++i) {
      EXPECT_EQ(pm.GetPersistanceString(static_cast<int32_t>(i) + 1), c.groups[i]) << c.name << " group " << i + 1;
    }
  }
}

TEST_F(PersistanceIni, MissingFileGivesMinusOneAndKeepsTheGroups) {
  MCPersistanceMaster2 pm;
  pm.SetPersistanceString(2, entry("a", "1"));
  EXPECT_EQ(pm.ReadIni("C:\\Quelbo\\Morvel4\\Program\\QSB\\missing.ini"), -1);
  EXPECT_EQ(pm.ReadIni(""), -1);
  EXPECT_EQ(pm.ReadIni("C:\\Quelbo\\Morvel4\\Program\\QSB\\"), -1);
  EXPECT_EQ(pm.GetPersistantValue("a", 2), "1");
}

TEST_F(PersistanceIni, WritingReplacesTheFileInOneStep) {
  write("Quelbo/Morvel4/Program/QSB/quelbo.ini", "old");
  // A second name for the old file: a write in place would change it too.
  std::filesystem::create_hard_link(host("Quelbo/Morvel4/Program/QSB/quelbo.ini"), host("old-copy"));
  MCPersistanceMaster2 pm;
  pm.SetPersistantValue(1, "a", "1");
  (void)pm.WriteIni(kIni);
  EXPECT_EQ(read("old-copy"), "old");
  // Four bytes: the quote, a, # and the B0 of the separator, so the new text is under the old
  // name.
  EXPECT_EQ(iniBytes().substr(0, 4), "\"a#\xB0");
}

TEST_F(PersistanceIni, AFailedWriteIsReportedAndStillAnswersOne) {
  MCPersistanceMaster2 pm;
  pm.SetPersistantValue(1, "a", "1");
  // The return value says nothing about success; lastWriteSucceeded does, and the next write sets
  // it anew.
  EXPECT_EQ(pm.WriteIni("C:\\No\\Such\\Folder\\quelbo.ini"), 1);
  EXPECT_FALSE(pm.lastWriteSucceeded());
  EXPECT_EQ(pm.WriteIni(kIni), 1);
  EXPECT_TRUE(pm.lastWriteSucceeded());
}

TEST_F(PersistanceIni, UnloadAllEmptiesTheGroupsAndReadingStillWorks) {
  MCPersistanceMaster2 pm;
  pm.SetPersistantValue(2, "a", "1");
  (void)pm.WriteIni(kIni);
  // Clears the groups in memory and leaves the file, from which they can be read again.
  pm.UnloadAll();
  EXPECT_EQ(pm.GetPersistanceString(2), "");
  EXPECT_EQ(pm.ReadIni(kIni), 1);
  EXPECT_EQ(pm.GetPersistantValue("a", 2), "1");
}

}  // namespace
