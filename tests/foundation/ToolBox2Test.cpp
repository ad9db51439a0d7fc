/*
 * Fixes the behaviour of the MCToolBox2 helpers for paths, colour texts, the system version, keyed
 * collections and files on disk. The first tests work on plain values and need no installation;
 * those built on ToolBox2Files create real files through InstallationFixture and address them by
 * drive-letter paths. Facts about the machine come in through SystemFacts, whose functions a test
 * can replace. Many rows hold results that a reader would not expect from the method's name, so
 * the tables are the place to look before changing one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "InstallationFixture.h"
#include "foundation/FileAttributes.h"
#include "foundation/KeyedCollection.h"
#include "foundation/MCToolBox2.h"
#include "platform/files/Files.h"

namespace {

// For joins a and b are the inputs; the splitting test uses both b and expected as results.
struct TextCase {
  std::string a;
  std::string b;
  std::string expected;
};

TEST(ToolBox2, JoinsAndNormalisesPaths) {
  const MCToolBox2 tb;
  // The join puts in a missing separator and takes out one that is doubled, but only one: a second
  // part starting with two backslashes keeps the other. An empty first part still leads to a
  // backslash in front.
  const std::vector<TextCase> joins = {
      {"C:\\a", "\\b", "C:\\a\\b"},       {"C:\\a\\", "b", "C:\\a\\b"}, {"", "x", "\\x"},
      {"C:\\a\\", "\\\\b", "C:\\a\\\\b"}, {"C:\\a", "", "C:\\a\\"},
  };
  for (const TextCase& c : joins) EXPECT_EQ(tb.AddPaths(c.a, c.b), c.expected) << c.a << " + " << c.b;

  // The result ends in a backslash. Each ".." removes the folder before it, so two of them after
  // Morvel4\Program lead back to C:\Quelbo, and at the drive's root a further step up has no
  // effect.
  const std::vector<std::pair<std::string, std::string>> normals = {
      {"C:\\a", "C:\\a\\"},
      {"C:\\a\\b\\..\\c", "C:\\a\\c\\"},
      {"C:\\a\\b\\..\\..\\c", "C:\\c\\"},
      {"C:\\..\\x", "C:\\x\\"},
      {"C:\\Quelbo\\Morvel4\\Program\\..\\..\\RECSAV", "C:\\Quelbo\\RECSAV\\"},
      {"C:\\a\\b\\..", "C:\\a\\"},
      {"..\\..\\Mix", "..\\Mix\\"},
      // Only a whole ".." step climbs.
      {"C:\\a\\..x\\b", "C:\\a\\..x\\b\\"},
      {"C:\\a\\b\\...\\c", "C:\\a\\b\\...\\c\\"},
      {"C:\\a\\b\\..x\\..\\c", "C:\\a\\b\\c\\"},
  };
  for (const auto& [path, expected] : normals) EXPECT_EQ(tb.NormalizePath(path), expected) << path;
}

TEST(ToolBox2, SplitsPathsAndFindsTheLastOccurrence) {
  const MCToolBox2 tb;
  // Both kinds of slash divide a path, and the folder part keeps its closing one. In
  // "C:\data\data" the file is named like its folder, so the split has to go by position and not
  // by looking for the name in the text.
  const std::vector<TextCase> splits = {
      // path, file part, folder part
      {"C:\\music\\loop.wav", "loop.wav", "C:\\music\\"},
      {"a/b\\c.txt", "c.txt", "a/b\\"},
      {"C:\\data\\data", "data", "C:\\data\\"},
      {"C:\\dir\\", "", "C:\\dir\\"},
      {"name.wav", "name.wav", ""},
  };
  for (const TextCase& c : splits) {
    EXPECT_EQ(tb.FindFile(c.a), c.b) << c.a;
    EXPECT_EQ(tb.FindPath(c.a), c.expected) << c.a;
  }

  struct Last {
    std::string text;
    std::string find;
    int32_t position;
  };
  // Positions count from 1, and 0 means not found. Capitals are ignored, and hits may overlap: the
  // last "aa" in "aaa" starts at 2.
  const std::vector<Last> lasts = {
      {"aaa", "aa", 2}, {"abc", "x", 0}, {"C:\\A\\b", "\\", 5}, {"abcABC", "b", 5}, {"", "a", 0}, {"abc", "c", 3},
  };
  for (const Last& c : lasts) EXPECT_EQ(tb.FindLast(c.text, c.find), c.position) << c.text << " / " << c.find;
}

TEST(ToolBox2, ColourTextsKeepTheStoredForm) {
  const MCToolBox2 tb;
  // Short values are filled up with zeros to six digits, and longer ones are not cut. FF00FF has
  // no prefix, yet its first two characters go all the same: 00FF remains and becomes &H0000FF.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"&HFF8000", "&HFF8000"}, {"0x8FF", "&H0008FF"},  {"&H80", "&H000080"},
      {"", "&H000000"},         {"FF00FF", "&H0000FF"}, {"&H0xFF", "&H&H0xFF"},
      {"&hFF", "&H0000FF"},     {"F", "&H00000F"},      {"&H12345678", "&H12345678"},
  };
  for (const auto& [colour, expected] : cases) {
    EXPECT_EQ(tb.RGBHexen(colour), expected) << colour;
    // Colours run through it more than once on their way into elements.
    if (expected.find("0x") == std::string::npos) {
      // A stored text must come through a second pass unchanged. The row whose result still holds
      // "0x" is left out of this check.
      EXPECT_EQ(tb.RGBHexen(expected), expected) << colour;
    }
  }
}

TEST(ToolBox2, NamesTheWindowsVersion) {
  struct Case {
    uint32_t version;
    const char* word;
  };
  // The lowest byte is the major version, the next the minor one, and the top bit marks the
  // Windows 95 family. 0xC0000A04 is thus 4.10 with that bit, win98. A pair that is not known
  // gives "unknown" and the major version as two hex digits, so 10 becomes "unknown0A".
  const std::vector<Case> cases = {
      {0x05650004, "winnt"},     {0x00000003, "winnt"},     {0x08930005, "win2000"},   {0x0A280105, "winxp"},
      {0xC0000004, "win95"},     {0xC0000A04, "win98"},     {0xC0005A04, "winme"},     {0x17700006, "unknown06"},
      {0x0ECE0205, "unknown05"}, {0xC0000104, "unknown04"}, {0x0000000A, "unknown0A"},
  };
  for (const Case& c : cases) EXPECT_EQ(MCToolBox2::WindowsVersionWord(c.version), c.word) << std::hex << c.version;

  // The environment variable overrides the version and is read without regard to capitals. It is
  // removed again further down, because it would otherwise change the answer for the rest of the
  // process.
  setenv("QUELBO_WINVER", "WIN98", 1);
  EXPECT_EQ(MCToolBox2().GetWindowsVersion(), "win98");
  SystemFacts facts = platformSystemFacts();
  EXPECT_EQ(MCToolBox2(facts).GetWindowsVersion(), "win98");
  unsetenv("QUELBO_WINVER");
  EXPECT_EQ(MCToolBox2().GetWindowsVersion(), "winxp");
  // A replaced function is asked when the version is wanted, so no real system of that kind is
  // needed.
  facts.version = [] { return 0xC0000A04u; };
  EXPECT_EQ(MCToolBox2(facts).GetWindowsVersion(), "win98");
}

TEST(ToolBox2, KeyedCollections) {
  const MCToolBox2 tb;
  KeyedCollection<std::string> c;
  EXPECT_EQ(tb.DeleteCollection(c), 0);
  EXPECT_TRUE(c.add("Key", "one"));
  // Keys ignore capitals, so this one is a duplicate: it is refused and the first value stays. An
  // item without a key is stored but cannot be found by key, not even by an empty one.
  EXPECT_FALSE(c.add("KEY", "two"));
  c.add("unkeyed");
  EXPECT_TRUE(tb.IsKey(c, "key"));
  EXPECT_TRUE(tb.IsKey2(c, "kEy"));
  EXPECT_FALSE(tb.IsKey(c, "other"));
  EXPECT_FALSE(tb.IsKey(c, ""));
  EXPECT_EQ(c.count(), 2);  // the test left nothing behind
  // Returns how many items were removed, here "one" and "unkeyed".
  EXPECT_EQ(tb.DeleteCollection(c), 2);
  EXPECT_EQ(c.count(), 0);
  EXPECT_FALSE(tb.IsKey(c, "key"));
}

class ToolBox2Files : public InstallationFixture {
 protected:
  MCToolBox2 tb;
};

TEST_F(ToolBox2Files, TellsVisibleFilesAndFolders) {
  write("Data/song.mix", "x");
  write("Data/.hidden.mix", "x");
  std::filesystem::create_directories(host("Data/Folder"));
  struct Case {
    std::string path;
    bool file;
    bool dir;
  };
  // CheckFile wants a visible file; it overlooks a closing backslash and accepts a pattern that
  // matches something. CheckDir, despite its name, is also true for files, even hidden ones, but
  // not for a file path that ends in a backslash, and it takes no patterns.
  const std::vector<Case> cases = {
      {"C:\\Data\\song.mix", true, true},    {"C:\\data\\SONG.MIX", true, true},
      {"C:\\Data\\song.mix\\", true, false}, {"C:\\Data\\.hidden.mix", false, true},
      {"C:\\Data\\Folder", false, true},     {"C:\\Data\\Folder\\", false, true},
      {"C:\\Data\\missing", false, false},   {"", false, false},
      {"C:\\Data\\*.mix", true, false},      {"C:\\Data\\*.wav", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tb.CheckFile(c.path), c.file) << c.path;
    EXPECT_EQ(tb.CheckDir(c.path), c.dir) << c.path;
  }
}

TEST_F(ToolBox2Files, WaitKillLeavesNoFileBehind) {
  write("Data/plain.wav", "x");
  write("Data/.hidden.wav", "x");
  write("Data/locked.wav", "x");
  ASSERT_TRUE(setReadOnlyFile("C:\\Data\\locked.wav", true));
  // Hidden and read-only files must go as well. A file that was never there counts as success,
  // because what matters is that none is left.
  for (const char* name : {"plain.wav", ".hidden.wav", "locked.wav", "missing.wav"}) {
    EXPECT_TRUE(tb.WaitKill(std::string("C:\\Data\\") + name)) << name;
    EXPECT_FALSE(exists(std::string("Data/") + name)) << name;
  }
}

TEST_F(ToolBox2Files, FileTimesAreSetAndComparedToTheSecond) {
  write("a.txt", "a");
  write("b.txt", "b");
  // The third value is the day of the week, left at 0; the day of the month is the 15 after it.
  const SystemTime when{2004, 3, 0, 15, 13, 45, 30, 0};
  int32_t ms = 1500;
  tb.SetFileTimeTo("C:\\a.txt", when, ms);
  // The milliseconds are passed by reference: 1500 is more than a second holds and is set to 0 in
  // the caller's variable, while 999 further down stays as it is.
  EXPECT_EQ(ms, 0);
  plat::files::FileTimes times;
  ASSERT_TRUE(plat::files::getFileTimes("C:\\a.txt", times));
  SystemTime stored;
  ASSERT_TRUE(FileTimeToSystemTime(times.lastWrite, stored));
  EXPECT_EQ(stored.wYear, 2004);
  EXPECT_EQ(stored.wMonth, 3);
  EXPECT_EQ(stored.wDay, 15);
  EXPECT_EQ(stored.wHour, 13);
  EXPECT_EQ(stored.wMinute, 45);
  EXPECT_EQ(stored.wSecond, 30);
  EXPECT_EQ(stored.wMilliseconds, 0);

  ms = 999;
  tb.SetFileTimeTo("C:\\b.txt", when, ms);
  EXPECT_EQ(ms, 999);
  struct Case {
    const char* first;
    const char* second;
    int32_t expected;
  };
  EXPECT_EQ(tb.CompareFileTimes("C:\\a.txt", "C:\\b.txt"), 0);  // milliseconds do not count
  // One second is the smallest difference the comparison sees, so it makes b.txt the newer file.
  SystemTime later = when;
  later.wSecond = 31;
  int32_t zero = 0;
  tb.SetFileTimeTo("C:\\b.txt", later, zero);
  // The result is -1 when the first file is older and 1 when it is newer. A missing file counts as
  // older than an existing one, and two missing files as equal.
  const std::vector<Case> cases = {
      {"C:\\a.txt", "C:\\b.txt", -1}, {"C:\\b.txt", "C:\\a.txt", 1}, {"C:\\no1", "C:\\no2", 0},
      {"C:\\a.txt", "C:\\no2", 1},    {"C:\\no1", "C:\\a.txt", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(tb.CompareFileTimes(c.first, c.second), c.expected) << c.first << c.second;

  EXPECT_EQ(tb.SetFileTimeEqual("C:\\b.txt", "C:\\a.txt"), 1);
  EXPECT_EQ(tb.CompareFileTimes("C:\\a.txt", "C:\\b.txt"), 0);
  // The answer is 1 even though the first file does not exist, so it does not tell whether a time
  // was set.
  EXPECT_EQ(tb.SetFileTimeEqual("C:\\missing", "C:\\a.txt"), 1);
  EXPECT_EQ(tb.CompareFileTimes("C:\\a.txt", "C:\\b.txt"), 0);
}

TEST_F(ToolBox2Files, ScansNamesAndFindsTheProgramFolder) {
  write("Data/b.wav", "x");
  write("Data/A.wav", "x");
  write("Data/.h.wav", "x");
  write("Data/c.mix", "x");
  std::filesystem::create_directories(host("Data/sub.wav"));
  KeyedCollection<std::string> names;
  names.add("kept");
  // Names are added behind what the collection already holds, in sorted order and not in the order
  // of writing. Hidden files are included, but the folder sub.wav is not, although its name fits
  // the pattern.
  tb.FileScan("C:\\Data\\*.wav", names);
  ASSERT_EQ(names.count(), 4);
  EXPECT_EQ(*names.at(1), "kept");
  EXPECT_EQ(*names.at(2), ".h.wav");
  EXPECT_EQ(*names.at(3), "A.wav");
  EXPECT_EQ(*names.at(4), "b.wav");

  for (const auto& [folder, expected] : std::vector<std::pair<std::string, std::string>>{
           {"C:\\", "C:"}, {"C:\\Quelbo\\Program\\", "C:\\Quelbo\\Program"}, {"C:\\Quelbo", "C:\\Quelbo"}}) {
    SystemFacts facts;
    // The copy named f is needed because folder is a structured binding, which lambdas cannot
    // capture directly before C++20. The closing backslash is taken off the result, even for a
    // drive's root.
    facts.executableFolder = [f = folder] { return f; };
    EXPECT_EQ(MCToolBox2(facts).FindAppPath(), expected);
  }
}

}  // namespace
