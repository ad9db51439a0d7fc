/*
 * Checks how the toolbox arrives at the file name for a save: it proposes the first free number,
 * turns a typed name into a full path or a reason for refusing it, and asks before an existing
 * file's name is taken. The tests lay out files through InstallationFixture, call the toolbox of a
 * FoundationContext, and compare the returned path with the calls that RecordingNeighbours noted.
 * Several read the old file again afterwards, because choosing a name must not change what is on
 * disk. The last test follows the wait cursor instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "InstallationFixture.h"
#include "RecordingNeighbours.h"
#include "foundation/FileAttributes.h"
#include "foundation/FoundationContext.h"
#include "platform/text/Text.h"

namespace {

class SaveNames : public InstallationFixture {
 protected:
  void SetUp() override {
    InstallationFixture::SetUp();
    context.values.ProgramFolder = kProgramFolder;
  }
  // Members are built in the order they are declared: neighbours and tb both need the context, so
  // it has to stay first.
  FoundationContext context;
  RecordingNeighbours neighbours{context};
  UB_ToolBox& tb = context.toolBox;
};

TEST_F(SaveNames, ProposesTheFirstFreeNumberInTheKindsFolder) {
  // The two files differ in capitals, yet both count as taken, so 003 is the first free number.
  // The proposal spells the kind as the caller passed it, "Groove".
  write("Quelbo/RECSAV/groove_001.wav", "x");
  write("Quelbo/RECSAV/GROOVE_002.WAV", "x");
  std::string line2 = "untouched";
  EXPECT_EQ(tb.SearchSavePath("ignored", "Groove", line2, ""), "C:\\Quelbo\\RECSAV\\Groove_003.wav");
  EXPECT_EQ(line2, "003 [Groove]");

  struct Case {
    const char* kind;
    const char* path;
  };
  // The kind decides the folder. "voice" shares RECSAV with the recordings, "MOPH" goes to
  // NOISESAV with its capitals kept, and an unknown kind such as "bla" gets a bare file name
  // without a folder.
  const std::vector<Case> cases = {
      {"time", "C:\\Quelbo\\TIMESAV\\time_001.wav"},
      {"effect", "C:\\Quelbo\\EFFECSAV\\effect_001.wav"},
      {"scratch", "C:\\Quelbo\\SCRATCHSAV\\scratch_001.wav"},
      {"rap", "C:\\Quelbo\\RAPSAV\\rap_001.wav"},
      {"voice", "C:\\Quelbo\\RECSAV\\voice_001.wav"},
      {"MOPH", "C:\\Quelbo\\NOISESAV\\MOPH_001.wav"},
      {"bla", "bla_001.wav"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tb.SearchSavePath("", c.kind, line2, ""), c.path) << c.kind;
    EXPECT_EQ(line2, std::string("001 [") + c.kind + "]");
  }
  // Looked for on disk, since a save to the proposed path needs its folder to be there.
  EXPECT_TRUE(std::filesystem::is_directory(host("Quelbo/NOISESAV")));
  // The last argument is the extension with its dot; when it is empty, ".wav" is used.
  EXPECT_EQ(tb.SearchSavePath("", "hyper", line2, ".aif"), "C:\\Quelbo\\RECSAV\\hyper_001.aif");

  write("Quelbo/Morvel4/Program/bla_001.wav", "x");  // an unknown kind is looked for in the current folder
  EXPECT_EQ(tb.SearchSavePath("", "bla", line2, ""), "bla_002.wav");
}

TEST_F(SaveNames, AllNumbersTakenGivesNothing) {
  // The number has three digits, so 999 is the last one that can be tried. With 001 to 999 taken
  // the path comes back empty, and line2 must keep its old text instead of showing a number that
  // is not free.
  for (int n = 1; n <= 999; ++n) write("Quelbo/RECSAV/bass_" + plat::text::zeroPadded(n, 3) + ".wav", "");
  std::string line2 = "untouched";
  EXPECT_EQ(tb.SearchSavePath("", "bass", line2, ""), "");
  EXPECT_EQ(line2, "untouched");
}

// A typed name keeps every character a Linux file name takes; one no file
// can have gives the reason instead of a shortened name.
TEST_F(SaveNames, TypedNamesKeepEveryCharacterAndStayInTheSaveFolders) {
  const std::string proposed = "C:\\Quelbo\\RECSAV\\record_001.wav";
  struct Case {
    std::string typed;
    std::string path;     // "" when refused
    std::string trouble;  // the reason's text key
  };
  // The proposed name, typed in any capitals or without its extension, gives back the proposed
  // path in its own spelling; other names keep theirs. ".wav" is added unless the name ends in it
  // in some capitals, so "take." becomes "take..wav". The long rows mark the limit: 251 letters
  // and ".wav" make 255 bytes, the most a usual Linux file system takes in one name, and 252 make
  // 256.
  const std::vector<Case> cases = {
      {"", proposed, ""},
      {"RECORD_001.WAV", proposed, ""},
      {"record_001", proposed, ""},
      {"a:b?c", "C:\\Quelbo\\RECSAV\\a:b?c.wav", ""},
      {"Take.WAV", "C:\\Quelbo\\RECSAV\\Take.WAV", ""},
      {"x*\"<>|y", "C:\\Quelbo\\RECSAV\\x*\"<>|y.wav", ""},
      {"\u00BFListo? ya", "C:\\Quelbo\\RECSAV\\\u00BFListo? ya.wav", ""},
      {std::string(251, 'k'), "C:\\Quelbo\\RECSAV\\" + std::string(251, 'k') + ".wav", ""},
      {std::string(252, 'k'), "", "M_NAME_TOO_LONG"},
      {"c:\\quelbo\\effecsav\\mine", "C:\\Quelbo\\EFFECSAV\\mine.wav", ""},  // a save folder typed
      {"a/b", "", "M_NAME_HOLDS_FOLDERS"},
      {"a\\b", "", "M_NAME_HOLDS_FOLDERS"},
      {"..\\..\\victim", "", "M_NAME_HOLDS_FOLDERS"},
      {"C:\\Quelbo\\RECSAV\\..\\..\\victim", "", "M_NAME_HOLDS_FOLDERS"},
      {"C:\\Quelbo\\RECSAV\\sub\\deeper/take", "", "M_NAME_HOLDS_FOLDERS"},
      {"c:\\quelbo\\recsav\\C:\\WINDOWS\\x", "", "M_NAME_HOLDS_FOLDERS"},
      {"C:\\Quelbo\\RECSAV\\", "", "M_NAME_HOLDS_FOLDERS"},
      {"tab\there", "", "M_NAME_HOLDS_CONTROL"},
      {".", "", "M_NAME_HIDDEN"},  // would be "..wav", a hidden file
      {".take", "", "M_NAME_HIDDEN"},
      {".wav", "", "M_NAME_HIDDEN"},
      {"c:\\quelbo\\recsav\\.take", "", "M_NAME_HIDDEN"},
      {"take.", "C:\\Quelbo\\RECSAV\\take..wav", ""},
      {"   ", "", "M_NAME_BLANK"},  // would be "   .wav", shown as ".wav"
      {" ", "", "M_NAME_BLANK"},
      {"  .wav", "", "M_NAME_BLANK"},
      {"c:\\quelbo\\recsav\\   ", "", "M_NAME_BLANK"},
      {" take ", "C:\\Quelbo\\RECSAV\\ take .wav", ""},
  };
  // This is C:\victim.wav, the very file that "C:\Quelbo\RECSAV\..\..\victim" would lead to if the
  // steps upwards were followed.
  write("victim.wav", "keep me");
  for (const Case& c : cases) {
    const UB_ToolBox::TypedSaveName name = tb.CheckFile4Ext(proposed, c.typed);
    // A row has either a path or a trouble key, not both, so a caller can tell a refusal by the
    // empty path.
    EXPECT_EQ(name.path, c.path) << c.typed;
    EXPECT_EQ(name.trouble, c.trouble) << c.typed;
  }
  EXPECT_EQ(read("victim.wav"), "keep me");
}

TEST_F(SaveNames, CheckFile4ExtLeavesTheOldFileForTheSaveToReplace) {
  write("Quelbo/RECSAV/take.wav", "old");
  EXPECT_EQ(tb.CheckFile4Ext("C:\\Quelbo\\RECSAV\\record_001.wav", "take").path, "C:\\Quelbo\\RECSAV\\take.wav");
  EXPECT_EQ(read("Quelbo/RECSAV/take.wav"), "old") << "a save that then fails would have lost it";
}

TEST_F(SaveNames, FileMessages) {
  // The message is noted as one line with its parts divided by "|"; the missing file's path
  // follows the text on a line of its own, after CR LF.
  tb.NoFileFound("C:\\gone.wav");
  EXPECT_EQ(neighbours.calls,
            (std::vector<std::string>{"ShowMessage <M_TITLE>|<M_WAVE_SAMLEPOOL_DELETED>\r\nC:\\gone.wav|<M_OK>||||0"}));

  neighbours.calls.clear();
  // An empty name is refused and a name no file has is allowed, both without a question.
  EXPECT_FALSE(tb.OverwriteFile(""));
  EXPECT_TRUE(tb.OverwriteFile("C:\\missing.wav"));
  EXPECT_TRUE(neighbours.calls.empty());

  write("there.wav", "x");
  neighbours.answer = MessageBoxAnswer::No;
  EXPECT_FALSE(tb.OverwriteFile("C:\\there.wav"));
  neighbours.answer = MessageBoxAnswer::Yes;
  EXPECT_TRUE(tb.OverwriteFile("C:\\THERE.WAV"));
  EXPECT_EQ(read("there.wav"), "x") << "the save that follows replaces it, once whole";
  // One text serves for both calls: the box names the file in small letters, without its folder,
  // even when the path was given in capitals.
  const std::string box = "MsgBox <K_OVERWRITE_FILE1>\r\nthere.wav\r\n<K_OVERWRITE_FILE2>|YesNo|{TASKBARNAME}";
  EXPECT_EQ(neighbours.calls, (std::vector<std::string>{box, box}));
}

// A name a file has already, in any capitals, is the file's only when the
// person says so; else the name is asked for again. A free name asks nothing.
TEST_F(SaveNames, ANameAFileHasIsTakenOnlyWhenThePersonSaysItMayBeReplaced) {
  write("Quelbo/RECSAV/take.wav", "old");
  const std::string proposed = "C:\\Quelbo\\RECSAV\\record_001.wav";
  // A folder of a name a save would give: no file can replace it.
  write("Quelbo/RECSAV/box.wav/inside.txt", "the person's own");
  struct Case {
    const char* typed;
    MessageBoxAnswer answer;
    std::string path;  // "" when the name is asked for again
    bool asked;
    // Compared only in rows with an empty path; in the others trouble must be empty.
    const char* trouble = "M_NAME_KEPT";  // why, when it is
  };
  // The folder rows answer Yes and are still refused with no box shown, so the folder check comes
  // before the question. With "take", No gives M_NAME_KEPT and Yes gives the path in the capitals
  // that were typed. An empty name stands for the proposal, which is free here and needs no
  // question.
  const Case cases[] = {
      {"box", MessageBoxAnswer::Yes, "", false, "M_NAME_IS_FOLDER"},
      {"BOX.WAV", MessageBoxAnswer::Yes, "", false, "M_NAME_IS_FOLDER"},
      {"take", MessageBoxAnswer::No, "", true},
      {"take", MessageBoxAnswer::Yes, "C:\\Quelbo\\RECSAV\\take.wav", true},
      {"TAKE", MessageBoxAnswer::No, "", true},
      {"Take.WAV", MessageBoxAnswer::Yes, "C:\\Quelbo\\RECSAV\\Take.WAV", true},
      {"another take", MessageBoxAnswer::No, "C:\\Quelbo\\RECSAV\\another take.wav", false},
      {"", MessageBoxAnswer::No, proposed, false},
  };
  for (const Case& c : cases) {
    // Emptied for each row, so that the number of calls below is the number of boxes this one name
    // brought up.
    neighbours.calls.clear();
    neighbours.answer = c.answer;
    const UB_ToolBox::TypedSaveName name = tb.SaveNameFor(proposed, c.typed);
    EXPECT_EQ(name.path, c.path) << c.typed;
    EXPECT_EQ(name.trouble, c.path.empty() ? c.trouble : "") << c.typed;
    EXPECT_EQ(neighbours.calls.size(), c.asked ? 1u : 0u) << c.typed;
    // Holds after Yes as well: the answer only allows the replacement, and the save itself has to
    // carry it out.
    EXPECT_EQ(read("Quelbo/RECSAV/take.wav"), "old") << c.typed;
    EXPECT_EQ(read("Quelbo/RECSAV/box.wav/inside.txt"), "the person's own") << c.typed;
  }
}

// The save folder, made at the start, removed since by the person: a save
// into it makes it again, and the folders above it that went with it.
TEST_F(SaveNames, ASaveFolderRemovedSinceTheStartIsMadeAgain) {
  // The first round removes the save folder alone, the second the whole tree above it. The write
  // at the start of each round builds the folders up again, so the second round does not depend on
  // what the first left.
  for (const char* removed : {"Quelbo/RECSAV", "Quelbo"}) {
    SCOPED_TRACE(removed);
    write("Quelbo/RECSAV/earlier.wav", "earlier");
    std::filesystem::remove_all(host(removed));
    const UB_ToolBox::TypedSaveName name = tb.SaveNameFor("C:\\Quelbo\\RECSAV\\record_001.wav", "take");
    EXPECT_EQ(name.path, "C:\\Quelbo\\RECSAV\\take.wav");
    EXPECT_TRUE(std::filesystem::is_directory(host("Quelbo/RECSAV")));
  }
}

TEST_F(SaveNames, WaitCursorReachesSurfaceEngineAndTrace) {
  // The surface is told before the engine, and 0 turns the engine's wait pointer off.
  tb.ZeigeZeiger();
  EXPECT_EQ(neighbours.calls,
            (std::vector<std::string>{"UniversalBefehl UB_MausZeiger", "R_SendProxyCommand MousePointerWait 0"}));

  neighbours.calls.clear();
  context.trace.TraceOn = true;
  context.trace.DebugWindowSwitch = true;
  // Set just before the call so that the time in the trace line comes out as 0. The line itself
  // appears only because both trace switches were turned on above.
  context.values.StartTime = plat::clock::now();
  tb.ZeigeUhr();
  EXPECT_EQ(neighbours.calls,
            (std::vector<std::string>{"UniversalBefehl UB_MausUhr", "R_SendProxyCommand MousePointerWait 1",
                                      "PrintListe MausUhr\t0"}));
}

}  // namespace
