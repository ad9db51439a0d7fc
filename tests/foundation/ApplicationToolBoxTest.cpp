/*
 * Drives the toolbox of a FoundationContext against a made-up installation. A test first sets what
 * the toolbox reads, such as files in the installation, callbacks in context.facts, environment
 * variables or fields of context.values, then calls one method and checks the result. Several
 * methods also write back into context.values or change the current folder, so those are checked
 * too. Within a test the steps share one context and build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "InstallationFixture.h"
#include "foundation/FoundationContext.h"
#include "platform/files/Files.h"
#include "platform/gui/Process.h"

namespace {

using namespace std::string_literals;

class ApplicationToolBox : public InstallationFixture {
 protected:
  FoundationContext context;
  // Bound to a member of context, so context has to be declared above it to be constructed first.
  UB_ToolBox& tb = context.toolBox;
};

TEST_F(ApplicationToolBox, FindsTheProgramFolderAndClearsStaleFiles) {
  const std::vector<std::string> stale = {"convertRequest.dat", "convertResult.dat", "videoIntTemp.avi",
                                          "videoIntTemp.avi.tmp", "bt.log"};
  for (const std::string& name : stale) write("Quelbo/Morvel4/Program/" + name, "x");
  write("Quelbo/Morvel4/Program/keep.dat", "x");
  // Starts from another folder, so that the later check proves the call itself changed the current
  // folder.
  plat::files::setCurrentFolder("C:\\");
  context.facts.executableFolder = [] { return std::string("C:\\Quelbo\\Morvel4\\Program"); };

  EXPECT_EQ(tb.FindApplicationPath(), kProgramFolder);
  EXPECT_EQ(context.values.ProgramFolder, kProgramFolder);
  EXPECT_EQ(plat::files::currentFolder(), kProgramFolder);
  for (const std::string& name : stale) EXPECT_FALSE(exists("Quelbo/Morvel4/Program/" + name)) << name;
  EXPECT_TRUE(exists("Quelbo/Morvel4/Program/keep.dat"));

  // A drive root already ends in a backslash and comes back as it is, with no second one added.
  context.facts.executableFolder = [] { return std::string("C:\\"); };
  EXPECT_EQ(tb.FindApplicationPath(), "C:\\");
  EXPECT_EQ(plat::files::currentFolder(), "C:\\");
}

TEST_F(ApplicationToolBox, PicksThePictureFolderForTheScreen) {
  context.values.ProgramFolder = kProgramFolder;
  struct Case {
    int32_t width;
    int32_t height;
    std::string folder;
  };
  // Both measures must reach a step. 1024x600 is wide enough for GrafikE but not high enough, so
  // it falls to GrafikC; 2000x479 misses even GrafikA by one row.
  const std::vector<Case> cases = {
      {1600, 1200, "db\\pics\\GrafikI\\"},
      {1280, 1024, "db\\pics\\GrafikI\\"},
      {1280, 960, "db\\pics\\GrafikG\\"},
      {1024, 768, "db\\pics\\GrafikE\\"},
      {1024, 600, "db\\pics\\GrafikC\\"},
      {800, 600, "db\\pics\\GrafikC\\"},
      {640, 480, "db\\pics\\GrafikA\\"},
      {600, 400, ""},
      {2000, 479, ""},
  };
  for (const Case& c : cases) {
    context.values.ScreenWidthPixels = c.width;
    context.values.ScreenHeightPixels = c.height;
    // Below the smallest step the result is wholly empty, not the bare program folder.
    const std::string expected = c.folder.empty() ? "" : kProgramFolder + c.folder;
    EXPECT_EQ(tb.WoIstDerHintergrund(), expected) << c.width << "x" << c.height;
  }
}

TEST_F(ApplicationToolBox, NamesTheSystemFolders) {
  EXPECT_EQ(tb.GetWindowsDir(), "C:\\WINDOWS\\");
  EXPECT_EQ(tb.GetSysDir(), "C:\\WINDOWS\\SYSTEM32\\");

  // Builds a callback that overwrites the start of the caller's buffer and returns a length of its
  // own choosing. Text and length are separate so that they can disagree.
  auto answer = [](std::string text, int32_t result) {
    return [text, result](std::string& buffer) {
      buffer.replace(0, text.size(), text);
      return result;
    };
  };
  // The explicit 12 keeps the zero byte and the "xyz" in the string. The returned length 8 covers
  // just "c:\winnt", so nothing behind it may show up; the result gains capitals and a closing
  // backslash.
  context.facts.windowsDirectory = answer(std::string("c:\\winnt\0xyz", 12), 8);
  // Length 18 ends at the last backslash, which leaves out the spaces and needs no further
  // backslash.
  context.facts.systemDirectory = answer("c:\\winnt\\system32\\   ", 18);
  EXPECT_EQ(tb.GetWindowsDir(), "C:\\WINNT\\");
  EXPECT_EQ(tb.GetSysDir(), "C:\\WINNT\\SYSTEM32\\");

  // A length of zero or less counts as failure and gives fixed lower-case defaults, without the
  // capitals applied to real answers.
  context.facts.windowsDirectory = answer("", 0);
  context.facts.systemDirectory = answer("", -1);
  EXPECT_EQ(tb.GetWindowsDir(), "c:\\windows\\");
  EXPECT_EQ(tb.GetSysDir(), "c:\\windows\\system\\");
}

TEST_F(ApplicationToolBox, FindsCdDrivesAndTheBlockBFile) {
  unsetenv("QUELBO_CDROM");
  EXPECT_EQ(tb.FindCDDirectory(), "b");
  // The letters are listed as F, E but the answer is "e": the earlier letter of the alphabet wins,
  // in lower case.
  setenv("QUELBO_CDROM", "FE", 1);
  EXPECT_EQ(tb.FindCDDirectory(), "e");
  unsetenv("QUELBO_CDROM");

  // A path that exists is kept; no drive is searched.
  write("Sounds/here.dat", "x");
  context.values.BlockBPath = "C:\\Sounds\\here.dat";
  tb.FindCDBlock();
  EXPECT_EQ(context.values.BlockBPath, "C:\\Sounds\\here.dat");

  // The file is missing on D: but present on e: and f:. Only the drive letter is exchanged, and e:
  // is taken before f:.
  dir().write("e/Sounds/blockb.dat", "x");
  dir().write("f/Sounds/blockb.dat", "x");
  context.values.BlockBPath = "D:\\Sounds\\blockb.dat";
  tb.FindCDBlock();
  EXPECT_EQ(context.values.BlockBPath, "e:\\Sounds\\blockb.dat");

  // With no drive holding the file, the old path stays instead of being emptied.
  context.values.BlockBPath = "D:\\Sounds\\nowhere.dat";
  tb.FindCDBlock();
  EXPECT_EQ(context.values.BlockBPath, "D:\\Sounds\\nowhere.dat");
}

TEST_F(ApplicationToolBox, CountsColoursAndKeepsTheScreenFacts) {
  struct Case {
    int32_t planes;
    int32_t bits;
    double colours;
    bool bit16;
  };
  // The count is two to the power of the bits, except that 0 bits give 0 and not 1, and 60 bits
  // give 256. The order counts: bit16 stays on once 16 bits were seen, so the cases expecting
  // false must come first.
  const std::vector<Case> cases = {
      {1, 32, 4294967296.0, false}, {1, 8, 256, false},      {0, 0, 0, false},
      {1, 16, 65536, true},         {1, 24, 16777216, true},  // never set back
      {1, 60, 256, true},                                     // beyond the currency's range
  };
  for (const Case& c : cases) {
    context.facts.deviceCaps = [c](int64_t hdc, int32_t index) -> int32_t {
      if (hdc != 77) return 0;
      switch (index) {
        case PLANES:
          return c.planes;
        case BITSPIXEL:
          return c.bits;
        case HORZRES:
          return 1280;
        case VERTRES:
          return 1024;
        default:
          return 0;
      }
    };
    EXPECT_EQ(tb.DeviceColors(77), c.colours) << c.bits;
    EXPECT_EQ(context.values.ColourDepth, c.bits);
    EXPECT_EQ(context.values.DisplayWidth, 1280);
    EXPECT_EQ(context.values.DisplayHeight, 1024);
    EXPECT_EQ(tb.bit16, c.bit16) << c.bits;
  }
  // The display values are overwritten even on failure, so the 1280 of the last case does not
  // survive.
  EXPECT_EQ(tb.DeviceColors(1), 0);  // a context the system rejects
  EXPECT_EQ(context.values.DisplayWidth, 0);
}

// A canonical wave header: format chunk size, format tag, channels, rate, bits.
std::string waveHeader(uint32_t formatSize, uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  // The s suffix keeps the zero bytes, which a plain literal would end at.
  std::string h = "RIFF\x24\0\0\0WAVEfmt "s;
  // Writes the lowest byte first, as the format wants: 44100 is 0xAC44 and becomes 44 AC 00 00.
  auto put = [&h](uint32_t value, int width) {
    for (int i = 0; i < width; ++i) h += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(formatSize, 4);
  put(tag, 2);
  put(channels, 2);
  put(rate, 4);
  put(rate * channels * bits / 8, 4);
  put(channels * bits / 8, 2);
  put(bits, 2);
  return h + "data\0\0\0\0"s;
}

TEST_F(ApplicationToolBox, RecognisesCd44kPcmWaves) {
  struct Case {
    const char* name;
    std::string bytes;
    bool wav;
  };
  // The sample rate fills bytes 24 to 27. A file of 28 bytes therefore holds all that decides the
  // answer, while 27 bytes cut the rate short.
  const std::vector<Case> cases = {
      {"44k stereo 16-bit", waveHeader(16, 1, 2, 44100, 16), true},
      {"44k mono 8-bit", waveHeader(16, 1, 1, 44100, 8), true},
      {"18-byte format chunk", waveHeader(18, 1, 2, 44100, 16), false},
      {"22k", waveHeader(16, 1, 2, 22050, 16), false},
      {"not pcm", waveHeader(16, 3, 2, 44100, 32), false},
      {"27 bytes", waveHeader(16, 1, 2, 44100, 16).substr(0, 27), false},
      {"28 bytes", waveHeader(16, 1, 2, 44100, 16).substr(0, 28), true},
  };
  for (const Case& c : cases) {
    write("w.wav", c.bytes);
    EXPECT_EQ(tb.WavCheck("C:\\w.wav"), c.wav) << c.name;
  }
  EXPECT_FALSE(tb.WavCheck("C:\\missing.wav"));
}

TEST_F(ApplicationToolBox, AnInstanceHoldingTheLockIsSeen) {
  // The lock must stay held until the check below, so the result is kept in a variable for the
  // whole test.
  const auto other = plat::gui::lockInstance("quelbo");  // as another process would
  ASSERT_TRUE(other.held());
  EXPECT_TRUE(tb.CheckPrevinstance());
}

TEST_F(ApplicationToolBox, ShortNamesAndInstances) {
  write("Long Folder Name/file name.wav", "x");
  EXPECT_EQ(tb.ShortName("C:\\Long Folder Name\\file name.wav"), "C:\\Long Folder Name\\file name.wav");
  // A missing file yields 2000 blanks, not an empty string, so testing the result for emptiness
  // would not reveal the failure.
  EXPECT_EQ(tb.ShortName("C:\\missing.wav"), std::string(2000, ' '));

  EXPECT_FALSE(tb.CheckPrevinstance());  // the lock is now this process's
  EXPECT_FALSE(tb.CheckPrevinstance());
  // A yes from this callback is enough, even though this process holds the lock itself.
  context.facts.otherInstanceRunning = [] { return true; };
  EXPECT_TRUE(tb.CheckPrevinstance());
}

}  // namespace
