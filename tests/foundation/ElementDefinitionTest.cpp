/*
 * Checks the CF helpers that turn the texts of a skin's element definition into flags, modes and
 * phase numbers, create the picture for an element's state, and append to a diagnostic file. The
 * text helpers need no fixture and are run over tables of input and expected result. Picture
 * creation is tested through a fake picture class that records its calls and can be told to fail;
 * the diagnostic file needs an installation to write into.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "InstallationFixture.h"
#include "foundation/CF.h"
#include "skin/database/TransferRecords.h"

namespace {

TEST(ElementDefinition, ResizeFlagsFromTheThreeTexts) {
  struct Case {
    std::string alignment;
    std::string direction;
    std::string mode;
    int32_t flags;
  };
  // The words are searched for inside the text, in any case and without separators: "lefttopright"
  // gives 0x7. Right adds 4 and bottom 8, hence 0xC. Unknown words such as "center" or "fill" add
  // nothing.
  const std::vector<Case> cases = {
      {"left,top", "horizontal", "stretch", 0x123},
      {"Right Bottom", "", "", 0xC},
      {"", "", "TILE", 0x200},
      {"", "Vertical", "pattern brush", 0xC10},
      {"", "", "", 0},
      {"center", "none", "fill", 0},
      {"lefttopright", "", "", 0x7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CF::GetResizeFlags(c.alignment, c.direction, c.mode), c.flags) << c.alignment << "|" << c.direction;
  }
}

TEST(ElementDefinition, ButtonModesFromTheSubType) {
  // on, off, onrollover, offrollover, push, nofade, notouch, invisible, hold, animated, press, shaped
  auto flags = [](const ButtonModeFlags& m) {
    std::string s;
    for (const bool b : {m.on, m.off, m.onrollover, m.offrollover, m.push, m.nofade, m.notouch, m.invisible, m.hold,
                         m.animated, m.press, m.shaped}) {
      s += b ? '1' : '0';
    }
    return s;
  };
  // Words overlap. "offrollover" also sets off, and "onrollover" also sets on, yet the "on" at the
  // end of "button" must not count, even in "PUSHBUTTON".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"BUTTON onrollover nofade", "101001000000"},
      {"button off hold", "010000001000"},
      {"offrollover", "010100000000"},
      {"button", "000000000000"},
      {"button push notouch invisible animated press shaped", "000010110111"},
      {"onoff", "110000000000"},
      {"PUSHBUTTON", "000010000000"},
  };
  for (const auto& [subType, expected] : cases) EXPECT_EQ(flags(CF::ReadButtonModes(subType)), expected) << subType;
}

TEST(ElementDefinition, PhaseIndexesAndCutToken) {
  // An unknown name such as "pressed" falls back to 0, the same as passive.
  const std::vector<std::pair<std::string, int32_t>> phases = {
      {"Passive", 0},        {"", 0},          {"passiverollover", 1}, {"ACTIVE", 2},
      {"activerollover", 3}, {"Invisible", 4}, {"pressed", 0},
  };
  for (const auto& [name, index] : phases) EXPECT_EQ(CF::GetPhaseIndex(name), index) << name;

  std::string t = "a PUSH b";
  EXPECT_TRUE(CF::CutToken(t, "push"));
  // Only the word itself is removed, so the blanks on both sides remain.
  EXPECT_EQ(t, "a  b");
  t = "abc";
  EXPECT_FALSE(CF::CutToken(t, "x"));
  EXPECT_EQ(t, "abc");
  // One call removes one occurrence, the first.
  t = "hold hold";
  EXPECT_TRUE(CF::CutToken(t, "HOLD"));
  EXPECT_EQ(t, " hold");
}

// A picture class as the element layer has one.
struct FakeBitmap {
  // Static, because the pictures are created inside CF; the list and the switch below thus outlast
  // a single object.
  static inline std::vector<std::string> built;
  static inline bool fail = false;
  void CreateBitmap(const MCTransferBitmap& definition, MCInterface* facade, bool forceText, MCToolBox2* toolBox) {
    // Recorded before the throw, so a failed attempt appears in the list too.
    built.push_back(definition.name + (facade != nullptr ? " facade" : "") + (forceText ? " text" : "") +
                    (toolBox != nullptr ? " tools" : ""));
    if (fail) throw std::runtime_error("picture missing");
  }
};

TEST(ElementDefinition, CreatesStatePictures) {
  MCTransferBitmap passive;
  passive.name = "MA_PLAY_P";
  // Only whether they are handed on counts here.
  auto* facade = reinterpret_cast<MCInterface*>(&passive);
  MCToolBox2 tools;
  bool present = false;
  std::unique_ptr<FakeBitmap> slot;
  CF::CreateElementBitmap(present, slot, passive, true, facade, &tools);
  EXPECT_TRUE(present);
  ASSERT_TRUE(slot);

  // The exception must not leave CreateElementBitmap. The slot is still filled and the state still
  // counts as present, just as after a success.
  FakeBitmap::fail = true;
  bool failedPresent = false;
  std::unique_ptr<FakeBitmap> failedSlot;
  CF::CreateElementBitmap(failedPresent, failedSlot, passive, false, facade, &tools);
  EXPECT_TRUE(failedPresent);
  EXPECT_TRUE(failedSlot);
  EXPECT_EQ(FakeBitmap::built, (std::vector<std::string>{"MA_PLAY_P facade text tools", "MA_PLAY_P facade tools"}));
  // The switch is shared by all objects of the class, so it is set back for whoever creates one
  // next.
  FakeBitmap::fail = false;
}

class AuthorDebug : public InstallationFixture {};

TEST_F(AuthorDebug, AppendsLinesToTheDiagnosticFile) {
  CF::WriteAuthorDebug("applicationpath: C:\\Quelbo\\Morvel4\\Program\\");
  CF::WriteAuthorDebug("no Mask found: Grün.bmp");
  // The second call appends instead of replacing. The ü is written as the single byte FC, not as
  // the two bytes of UTF-8.
  EXPECT_EQ(read("vdebug.txt"),
            "qBAutor: applicationpath: C:\\Quelbo\\Morvel4\\Program\\\r\nqBAutor: no Mask found: Gr\xFCn.bmp\r\n");
}

}  // namespace
