// Text stores: the text-resource file rules, lookups and the lists written out.
#include <gtest/gtest.h>

#include "skin/database/TextMaster.h"
#include "SkinFixture.h"

using namespace skintest;

namespace {

const std::string kFile = "C:\\Quelbo\\Morvel4\\Program\\texts\\english.txt";

// Each test gets an empty store and writes its text file as raw bytes, which lets it choose line
// ends and encoding itself.
class TextFile : public ::testing::Test {
 protected:
  // Connects the sink before reading, since duplicates are reported during ReadTexte, and passes
  // on that call's result.
  int32_t read(const std::string& bytes) {
    install.dir.write(kProgram + "texts/english.txt", bytes);
    texts.SetInterface(&install.sink);
    return texts.ReadTexte(kFile);
  }
  SkinInstall install;
  MCTextMaster texts;
};

}  // namespace

TEST_F(TextFile, KeysAndTheirTexts) {
  // The key lines here have an underscore as their second character. The other lines belong to the
  // key above them, and a line before the first key belongs to none.
  const std::string file =
      "stray line before any key\r\n"
      "M_EMPTY\r\n"
      "K_PLAY\r\n"
      "\r\n"
      "Play\r\n"
      "\r\n"
      "the song\r\n"
      "T_TRAIL\r\n"
      "ends with an empty line\r\n"
      "\r\n"
      "K_SPLIT\r\n"
      "first\r\n"
      "x_ is a key line too\r\n"
      "K_DEGREE\r\n"
      "90\xB0\r\n"
      "K_LAST\r\n"
      "no line end";
  // Seven key lines, but M_EMPTY and the "x_" line have no text and are not counted.
  EXPECT_EQ(read(file), 5);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"K_PLAY", "Play\r\n\r\nthe song"},  // empty lines before the first text line dropped
      {"k_play", "Play\r\n\r\nthe song"},  // keys compare without case
      {"T_TRAIL", "ends with an empty line\r\n"},
      {"K_SPLIT", "first"},                              // "x_" starts a new key
      {"x_ is a key line too", "x_ is a key line too"},  // ...which has no text
      {"K_DEGREE", "90\xC2\xB0"},                        // Windows-1252 on disk
      {"K_LAST", "no line end"},
      {"M_EMPTY", "M_EMPTY"},  // a key directly followed by a key
      {"K_UNKNOWN", "K_UNKNOWN"},
      {"", ""},
  };
  for (const auto& [key, text] : cases) EXPECT_EQ(texts.GetText(key), text) << key;
  EXPECT_TRUE(install.sink.author.empty());
}

// K_A and k_a are one key to the lookup. The read returns 1, and the report names the file without
// its folder.
TEST_F(TextFile, DuplicateKeysKeepTheFirstTextAndAreReported) {
  install.sink.spyOn = true;
  EXPECT_EQ(read("K_A\r\none\r\nk_a\r\ntwo\r\n"), 1);
  EXPECT_EQ(texts.GetText("K_A"), "one");
  EXPECT_EQ(install.sink.author, (std::vector<std::string>{"Error in english.txt"}));
  // The second entry stays in the store although no lookup reaches it, so writing returns 2 and
  // reproduces the file.
  EXPECT_EQ(texts.WriteTexte("C:\\out.txt"), 2);
  EXPECT_EQ(install.dir.read("c/out.txt"), "K_A\r\none\r\nk_a\r\ntwo\r\n");
}

// A missing file gives -1, and a store without texts answers with the key itself. SetText works
// without a file having been read.
TEST_F(TextFile, MissingFileAndUnloadedStore) {
  EXPECT_EQ(texts.ReadTexte("C:\\none.txt"), -1);
  EXPECT_EQ(texts.GetText("K_A"), "K_A");
  texts.SetText("K_A", "a");
  EXPECT_EQ(texts.GetText("K_A"), "a");
  texts.UnloadAll();
  EXPECT_EQ(texts.GetText("K_A"), "K_A");
  // The lookup in the line above came after UnloadAll, so a request to an empty store leaves no
  // entry in the log.
  EXPECT_TRUE(texts.requestLog().empty());
  EXPECT_EQ(texts.GetTextCount(), 0);
}

TEST_F(TextFile, RequestedKeysAreListed) {
  read("K_A\r\na\r\n");
  texts.GetText("K_A");
  texts.GetText("no key");
  texts.GetText("K_B");
  texts.GetText("K_A");
  EXPECT_EQ(texts.WriteKonstListe("C:\\keys.txt"), 0);
  // Requests are listed in the order they came, with repeats. K_B is listed although it has no
  // text, while "no key" is left out.
  EXPECT_EQ(install.dir.read("c/keys.txt"), "K_A\r\nK_B\r\nK_A\r\n");
}

TEST_F(TextFile, WrittenTextsReadBackTheSame) {
  // Creates the folder of drive C in the otherwise empty root before WriteTexte writes there.
  install.dir.write("c/readme.txt", "");
  // In memory the degree sign is UTF-8, on disk it is one Windows-1252 byte. The round trip checks
  // both conversions as well as a line break inside a text.
  texts.SetText("K_A", "line one\r\nline \xC2\xB0 two");
  texts.SetText("T_B", "b");
  // The key in lower case returns 1 and brings the same text, so K_A still reads the same below.
  EXPECT_EQ(texts.SetText("k_a", "line one\r\nline \xC2\xB0 two"), 1);
  texts.WriteTexte("C:\\round.txt");
  MCTextMaster again;
  EXPECT_EQ(again.ReadTexte("C:\\round.txt"), 2);
  EXPECT_EQ(again.GetText("K_A"), "line one\r\nline \xC2\xB0 two");
  EXPECT_EQ(again.GetText("T_B"), "b");
}

// This class takes its sink through SetTrace, and a duplicate key arrives among the traces even
// though spyOn is off. A key without text is still returned as it is.
TEST(UbTextMaster, ReportsThroughTheProgramTrace) {
  SkinInstall install;
  install.dir.write(kProgram + "t_quelbo4",
                    "K_MINIMUM_RESOLUTION_TEXT\r\nToo small\r\nK_MINIMUM_RESOLUTION_TEXT\r\nx\r\n");
  UB_TextMaster texts;
  texts.SetTrace(&install.sink);
  EXPECT_EQ(texts.ReadTexte(kAppFolder + "t_quelbo4"), 1);
  EXPECT_EQ(texts.GetText("K_MINIMUM_RESOLUTION_TEXT"), "Too small");
  EXPECT_EQ(texts.GetText("K_MINIMUM_RESOLUTION_TITLE"), "K_MINIMUM_RESOLUTION_TITLE");
  EXPECT_EQ(install.sink.traces, (std::vector<std::string>{"Error in t_quelbo4"}));
}
