/*
 * Checks what turns the trace on and what its channels then write. Tests on the switch file write
 * it first and then make the "startTime" call, whose last flag is true; the channel test sets the
 * switches by hand and opens the channels itself. Results are read from the trace switches, the
 * protocol file and the calls recorded by the neighbours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InstallationFixture.h"
#include "RecordingNeighbours.h"
#include "foundation/FoundationContext.h"

namespace {

class Trace : public InstallationFixture {
 protected:
  void SetUp() override {
    InstallationFixture::SetUp();
    context.values.ProgramFolder = kProgramFolder;
  }
  void writeSwitchFile(const std::string& bytes) { write("Quelbo/Morvel4/Program/MakeMSG.txt", bytes); }
  bool protocolExists() const { return exists("Quelbo/Morvel4/Program/Protokoll.txt"); }

  // Declared first because the neighbours and both references below bind to it as they are
  // initialised.
  FoundationContext context;
  RecordingNeighbours neighbours{context};
  UB_ToolBox& tb = context.toolBox;
  TraceSwitches& t = context.trace;
};

TEST_F(Trace, WithoutTheSwitchFileTheTraceStaysOff) {
  tb.MakeMSG("startTime", true, true, true, true);
  EXPECT_FALSE(t.TraceOn);
  EXPECT_FALSE(protocolExists());
  EXPECT_TRUE(neighbours.calls.empty());
}

TEST_F(Trace, TheSwitchFileTurnsTheTraceOnButNoChannel) {
  writeSwitchFile("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
  tb.MakeMSG("startTime", true, true, true, true);
  EXPECT_TRUE(t.TraceOn);
  EXPECT_FALSE(t.ProtocolSwitch || t.MessageBoxSwitch || t.DebugWindowSwitch || t.SortDepthSwitch || t.NoIntroSwitch ||
               t.OldWindowsPathSwitch);
  EXPECT_TRUE(t.MainLoopSwitch);
  tb.MakeMSG("later", true, true, true, false);
  tb.ZeigeUhr();
  EXPECT_FALSE(protocolExists());
  EXPECT_EQ(neighbours.calls,
            (std::vector<std::string>{"UniversalBefehl UB_MausUhr", "R_SendProxyCommand MousePointerWait 1"}));
}

// A line that gives no number keeps the one before it, and MainLoopSwitch follows what the sixth
// reading yields. A lone "6" therefore still counts as six on line six, while "5, six" leaves 5
// there and the switch off.
TEST_F(Trace, ShortOrGarbledSwitchFilesRepeatTheNumberBefore) {
  struct Case {
    const char* name;
    std::string bytes;
    bool sixth;
  };
  const std::vector<Case> cases = {
      {"empty", "", false},
      {"a six on line one repeats", "6\r\n", true},
      {"a six ends early", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", true},
      {"garbled line repeats the five", "1\r\n2\r\n3\r\n4\r\n5\r\nsix\r\n7\r\n", false},
      {"garbled line after a six", "6\r\n6\r\n6\r\n6\r\n6\r\nx\r\n", true},
      {"wrong number", "0\r\n0\r\n0\r\n0\r\n0\r\n5\r\n0\r\n", false},
  };
  for (const Case& c : cases) {
    // A new context for each case, so a switch set by the case before cannot carry over.
    FoundationContext fresh;
    fresh.values.ProgramFolder = kProgramFolder;
    writeSwitchFile(c.bytes);
    fresh.toolBox.MakeMSG("startTime", true, true, true, true);
    EXPECT_TRUE(fresh.trace.TraceOn) << c.name;
    EXPECT_EQ(fresh.trace.MainLoopSwitch, c.sixth) << c.name;
  }
}

TEST_F(Trace, ChannelsWriteWhenTheirSwitchesAreOn) {
  context.facts.systemTime = [] { return SystemTime{2024, 5, 0, 1, 14, 5, 9, 42}; };
  context.values.StartTime = plat::clock::now();
  // Opening the channels must start the file anew: "old run" is missing from the text expected
  // below.
  write("Quelbo/Morvel4/Program/Protokoll.txt", "old run");
  t.ProtocolSwitch = t.MessageBoxSwitch = t.DebugWindowSwitch = true;
  tb.OpenTraceChannels();
  plat::clock::advance(1500);
  tb.MakeMSG("Szene geladen", true, true, true, false);
  tb.MakeMSG("only the file", true, false, false, false);
  // Read before the file is closed, so a message has to reach the disk as it is written. The 1.5
  // in the list is the 1500 ms advanced since StartTime.
  EXPECT_EQ(read("Quelbo/Morvel4/Program/Protokoll.txt"),
            "14:05:09:042\tSzene geladen\r\n14:05:09:042\tonly the file\r\n");
  EXPECT_EQ(neighbours.calls,
            (std::vector<std::string>{"Load", "MsgBox Szene geladen|Ok|MakeMSG", "PrintListe Szene geladen\t1.5"}));
  tb.CloseProtocolFile();
  tb.MakeMSG("after the end", true, false, false, false);
  EXPECT_EQ(read("Quelbo/Morvel4/Program/Protokoll.txt").find("after"), std::string::npos);
}

}  // namespace
