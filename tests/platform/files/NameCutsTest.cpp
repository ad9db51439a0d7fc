// A name given an ending or a number within a file name's 255 bytes is cut
// between whole letters as a person sees them, and never to nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

#include "platform/files/Changes.h"
#include "platform/files/Files.h"
#include "platform/files/NumberedName.h"
#include "platform/files/WorkingFiles.h"
#include "platform/text/Text.h"
#include "support/GraphemeData.h"
#include "support/TempDir.h"

namespace {

namespace files = plat::files;
constexpr std::size_t kMost = files::kMostNameBytes;

// Each text of the Unicode test data placed so that the room for the name
// ends at each of its bytes in turn: the name keeps the clusters before the
// room's end and none of the one across it. A line feed before the text
// starts it as the data's texts start, a control character after it ends it
// as they end.
TEST(NameCuts, FallBetweenTheClustersOfTheUnicodeTestData) {
  const std::vector<testsupport::GraphemeRow> rows = testsupport::graphemeRows();
  if (rows.empty()) GTEST_SKIP() << "no " << testsupport::graphemeDataFile() << " on this machine";
  const std::string ending = ".wav";
  const std::size_t room = kMost - ending.size();
  for (const testsupport::GraphemeRow& row : rows) {
    SCOPED_TRACE(row.line);
    for (std::size_t end = 1; end <= row.text.size(); ++end) {
      const std::string lead = std::string(room - end - 1, 'x') + "\n";
      const std::string stem = lead + row.text + "\x01";
      const std::string cut = files::nameWithEnding(stem, ending);
      const std::size_t kept = *std::prev(std::upper_bound(row.boundaries.begin(), row.boundaries.end(), end));
      EXPECT_EQ(cut, lead + row.text.substr(0, kept) + ending) << "room ends after byte " << end;
    }
  }
}

// Names people give, 255 bytes long with their ending: numbered or given
// another ending, each keeps whole letters, and a name of letters each
// longer than the room left keeps whole characters of its first.
TEST(NameCuts, KeepWholeLettersOfRealNamesAndNeverCutToNothing) {
  const struct {
    const char* what;
    std::string letter;  // the name is this, again and again
  } cases[] = {
      {"Thai water, a letter with a tone and sara am", "\u0E19\u0E49\u0E33"},
      {"a thumb with a skin tone", "\U0001F44D\U0001F3FD"},
      {"an e with its accent typed apart", "e\u0301"},
      {"a keycap one", "1\uFE0F\u20E3"},
      {"a family joined by zero-width joiners", "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
      {"a flag", "\U0001F1FB\U0001F1F3"},
      {"a flag letter and a zero-width non-joiner", "\U0001F1E6\u200C"},
      {"a Devanagari conjunct with its vowel", "\u0915\u094D\u0937\u093F"},
      {"a Hangul syllable of its letters", "\u1112\u1161\u11AB"},
      {"a Vietnamese letter with two accents typed apart", "o\u0323\u0302"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t letters = (kMost - 4) / c.letter.size();
    const std::size_t lead = kMost - 4 - letters * c.letter.size();
    std::string stem(lead, 'x');
    for (std::size_t i = 0; i < letters; ++i) stem += c.letter;
    for (const std::string& name : {files::numberedName(stem + ".wav", 2), files::nameWithEnding(stem, " (12).wav")}) {
      ASSERT_LE(name.size(), kMost) << name;
      const std::string kept = name.substr(0, name.rfind(" ("));
      ASSERT_GT(kept.size(), lead) << "cut to nothing: " << name;
      EXPECT_EQ((kept.size() - lead) % c.letter.size(), 0u) << "cut inside a letter: " << name;
      EXPECT_GT(kept.size() + c.letter.size(), kMost - (name.size() - kept.size())) << "cut too short: " << name;
      EXPECT_EQ(stem.substr(0, kept.size()), kept);
    }
  }
  // One letter of 400 bytes (an "a" under 199 accents): whole characters of it.
  std::string heavy = "a";
  for (int i = 0; i < 199; ++i) heavy += "\u0301";
  const std::string cut = files::nameWithEnding(heavy, ".wav");
  EXPECT_EQ(cut, heavy.substr(0, 1 + 2 * ((kMost - 4 - 1) / 2)) + ".wav");
}

// ---- the program's own check of the names it makes (Changes::cutNames),
// as its promises look at it while the changes are recorded.
class MadeNames : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = files::root();
    files::setRoot(dir_.path());
    std::filesystem::create_directories(dir_.path() / "c/Quelbo/WEBWAVES");
    files::recordChanges(true);
  }
  void TearDown() override {
    files::recordChanges(false);
    files::setRoot(savedRoot_);
  }
  // The names the check found cut since the last look, each with the offset of its first cut byte.
  std::map<std::string, std::size_t> cut() {
    std::map<std::string, std::size_t> out;
    for (const auto& [host, at] : files::takeChanges().cutNames) out[host.filename().string()] = at;
    return out;
  }
  static constexpr const char* kFolder = "C:\\Quelbo\\WEBWAVES\\";
  // A file made under `name` in kFolder.
  static std::string written(const std::string& name) {
    EXPECT_TRUE(files::writeAll(kFolder + name, "made")) << name;
    return name;
  }
  testsupport::TempDir dir_;
  std::filesystem::path savedRoot_;
};

// Each door that names a file, given a name at its longest that ends in
// letters of three and four bytes or in an emoji sequence, makes one of
// whole letters, and the check finds nothing cut.
TEST_F(MadeNames, EveryDoorThatNamesAFileKeepsWholeLettersOfALongName) {
  const struct {
    const char* door;
    // The name the door made for `name` (which lies in kFolder) of `letter`s, named to the journal as the program
    // names it.
    std::function<std::string(const std::string& name, const std::string& letter)> made;
  } doors[] = {
      {"numbered beside a file of its name",
       [](const std::string& name, const std::string&) {
         return written(files::fileName(files::freeFileName(kFolder, name)));
       }},
      {"numbered", [](const std::string& name, const std::string&) { return written(files::numberedName(name, 12)); }},
      // A name with a dot of its own, a letter longer than room leaves beside ".wav" (as the song's export takes it).
      {"given an ending",
       [](const std::string& name, const std::string& letter) {
         return written(files::nameWithEnding(name.substr(0, name.size() - 4) + letter, ".wav"));
       }},
      {"a working file beside it",
       [](const std::string& name, const std::string&) {
         return files::temporaryBeside(files::toHost(kFolder + name)).filename().string();
       }},
  };
  const char* letters[] = {"\u97F3", "\U0001D11E", "\U0001F469\U0001F3FD\u200D\U0001F3A4", "\U0001F1E9\U0001F1EA"};
  for (const auto& door : doors) {
    for (const char* letter : letters) {
      // The letter again and again up to the ending, as far as a name may be, after a beginning of one of a few
      // lengths: where the room a door leaves ends, one of them has a letter across it.
      for (const char* lead : {"long ", "long x", "long xx", "long xxx"}) {
        std::string name = lead;
        while (name.size() + std::strlen(letter) + 4 <= kMost) name += letter;
        name += ".wav";
        SCOPED_TRACE(std::string(door.door) + ", " + lead + letter);
        ASSERT_TRUE(files::writeAll(kFolder + name, "first"));
        cut();
        const std::string made = door.made(name, letter);
        EXPECT_LE(made.size(), kMost);
        EXPECT_EQ(plat::text::brokenBytes(made), std::vector<std::size_t>{}) << made;
        EXPECT_EQ(cut(), (std::map<std::string, std::size_t>{}));
        for (const std::string& file : {name, made}) static_cast<void>(files::deleteFile(kFolder + file));
      }
    }
  }
}

// A made name's bytes of no whole letter are its own only where a name met
// from outside (a dropped file's, a folder's listing) held them so, up to
// there; anywhere else the name was cut inside a letter.
TEST_F(MadeNames, BytesOfNoWholeLetterAreANamesOwnOnlyWhereANameFromOutsideHeldThem) {
  const struct {
    const char* what;
    std::vector<std::string> dropped;  // names of files dropped from outside before
    std::vector<std::string> listed;   // names the folder held when the program listed it
    std::string made;
    std::optional<std::size_t> cutAt;
  } rows[] = {
      {"a letter of three bytes cut short", {}, {}, "ab\xE9\x9F.wav", 2},
      {"a letter of four bytes cut to its first", {}, {}, "ab\xF0 (2).wav", 2},
      {"a Latin-1 name dropped and numbered", {"caf\xE9.wav"}, {}, "caf\xE9 (2).wav", std::nullopt},
      {"a Latin-1 name dropped and given a new ending", {"caf\xE9.mp3"}, {}, "caf\xE9.wav", std::nullopt},
      {"a Latin-1 name listed and numbered", {}, {"b\xFF.wav"}, "b\xFF (2).wav", std::nullopt},
      {"a whole letter cut after a Latin-1 one of the same name",
       {"caf\xE9 \xE9\x9F\xB3.wav"},
       {},
       "caf\xE9 \xE9\x9F (2).wav",
       5},
      {"a whole letter cut where another dropped name breaks before it",
       {"x\xE9.wav", "x\xE9\x9F\xB3.wav"},
       {},
       "x\xE9\x9F (2).wav",
       2},
      {"a stray byte of another dropped name", {"other \xE9.wav"}, {}, "ab\xE9\x9F.wav", 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    for (const std::string& name : row.dropped) files::droppedFile((dir_.path() / "outside" / name).string());
    // Laid there by another program.
    for (const std::string& name : row.listed) dir_.write("c/Quelbo/WEBWAVES/" + name, "theirs");
    if (!row.listed.empty()) files::list(std::string(kFolder) + "*");
    ASSERT_TRUE(files::writeAll(kFolder + row.made, "made"));
    std::map<std::string, std::size_t> expected;
    if (row.cutAt) expected[row.made] = *row.cutAt;
    EXPECT_EQ(cut(), expected);
    for (const std::string& name : row.listed) static_cast<void>(files::deleteFile(kFolder + name));
    static_cast<void>(files::deleteFile(kFolder + row.made));
    // What was met is forgotten with the record.
    files::recordChanges(false);
    files::recordChanges(true);
  }
}

// A name the program cut, met again in a folder's listing, is no name from
// outside: a name made from it is found cut as well.
TEST_F(MadeNames, ANameTheProgramCutIsNoNameFromOutsideWhenListedLater) {
  ASSERT_TRUE(files::writeAll(std::string(kFolder) + "ab\xE9\x9F.wav", "cut"));
  EXPECT_EQ(cut().size(), 1u);
  files::list(std::string(kFolder) + "*");
  ASSERT_TRUE(files::writeAll(std::string(kFolder) + "ab\xE9\x9F (2).wav", "cut again"));
  EXPECT_EQ(cut(), (std::map<std::string, std::size_t>{{"ab\xE9\x9F (2).wav", 2}}));
}

}  // namespace
