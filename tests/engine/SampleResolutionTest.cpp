// How a catalogue sample reaches the engine: the file form for a sample with
// its own wave file, the block form (block file, ranges, block type) for a
// sound-library sample.
#include "ProxyFixture.h"

namespace {

// Leaves file and secondFile unset, which makes a sound-library record; a test sets one of them to
// turn it into another kind. The length 4.4f is a float, so where a call line prints it as a
// double it reads 4.40000009536743.
CatalogueSample library(const char* name, int32_t number, int16_t block, int32_t start, int32_t len, int32_t loop = 0) {
  CatalogueSample s;
  s.displayName = name;
  s.number = number;
  s.block = block;
  s.start = start;
  s.lengthInBlock = len;
  s.length = 4.4f;
  s.loopFlag = loop;
  return s;
}

}  // namespace

class SampleResolution : public ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    // Block 2 has no path here and serves as the unknown block. Four.qsb mixes both separators, so
    // the file name must be cut after the last slash of either kind.
    n_.libraryPaths = {{1, "C:\\Lib\\One.qsb"}, {7, "C:\\Lib\\Seven.qsb"}, {8, "C:\\Lib\\Eight.qsb"},
                       {3, "D:\\Three.qsb"},    {4, "C:\\Lib/Four.qsb"},   {5, "C:\\Lib\\Five.qsb"}};
  }
};

TEST_F(SampleResolution, BlockTypeByNumberAndBlock) {
  // The number is tried before the block: 21500 to 36692 gives type 1 and 36693 to 37674 type 2,
  // so 36692 with block 8 yields BlockA.qsb and not Eight.qsb. Outside these ranges the block
  // decides, as 21499 with block 1 yields One.qsb and type 3.
  struct Case {
    int32_t number;
    int16_t block;
    const char* file;
    int32_t type;
  } cases[] = {
      {21500, 1, "BlockA.qsb", 1},
      {36692, 8, "BlockA.qsb", 1},
      {36693, 1, "BlockB.qsb", 2},
      {37674, 1, "BlockB.qsb", 2},
      {21499, 1, "One.qsb", 3},
      {37675, 7, "Seven.qsb", 4},
      {100, 8, "Eight.qsb", 5},
      {100, 3, "Three.qsb", 6},
      {100, 4, "Four.qsb", 7},
      {100, 5, "Five.qsb", 8},
      {100, 2, "", 0},
  };
  startEngine();
  for (const Case& c : cases) {
    n_.catalogue = {library("s", c.number, c.block, 11, 22)};
    // Drops what the earlier rounds recorded, because the check below compares the whole list with
    // one line.
    forgetCalls();
    std::string sample = "s";
    proxy_.R_GrooveSetPadSound(3, sample);
    const std::string expected =
        "GrooveSetPadSound,3,s," + std::string(c.file) + ",0,4,11,22,0,0," + std::to_string(c.type);
    EXPECT_EQ(calls(), std::vector<std::string>{expected}) << c.number << " block " << c.block;
  }
  // The default sound of a matrix marks an unknown block with -2.
  n_.catalogue = {library("s", 100, 2, 11, 22)};
  forgetCalls();
  proxy_.R_SetMatrixDefaultSound(2, "s");
  EXPECT_EQ(calls(), std::vector<std::string>{"SetMatrixDefaultSound,2,s,,0,11,22,0,0,4.40000009536743,-2,0"});
}

TEST_F(SampleResolution, FileFormForSamplesWithTheirOwnWave) {
  // Number and block alone would resolve to One.qsb with type 3. Setting the file overrides that:
  // the calls carry the full path, the flag 1, empty ranges and type -1.
  CatalogueSample user = library("mine", 50000, 1, 0, 0);
  user.file = "C:\\Mix\\mine.wav";
  n_.catalogue = {user};
  startEngine();
  proxy_.R_SetMatrixDefaultSound(1, "mine");
  std::string sample = "mine";
  proxy_.R_GrooveSetPadSound(0, sample);
  proxy_.R_HyperSetSound(sample);
  proxy_.R_BassSetSound(sample);
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"SetMatrixDefaultSound,1,mine,C:\\Mix\\mine.wav,1,0,0,0,0,4.40000009536743,-1,0",
                                      "GrooveSetPadSound,0,mine,C:\\Mix\\mine.wav,1,4,0,0,0,0,-1",
                                      "HyperSetSound,mine,C:\\Mix\\mine.wav,1,0,0,0,0,-1,0",
                                      "BassSetSound,mine,C:\\Mix\\mine.wav,1,0,0,0,0,-1,0"}));
  // front() is the oldest entry, so anything logged earlier in this test would break the check.
  EXPECT_EQ(n_.log.front(), "setCatalogueFile 1 C:\\Mix\\mine.wav");
}

TEST_F(SampleResolution, LoopingSamplesTakeTheirSecondRangeFromTheNextRecord) {
  // Order matters: "loop" takes 30 and 40 from "next" right behind it, and "last" has the loop
  // flag but no record after it.
  n_.catalogue = {library("loop", 100, 1, 10, 20, 1), library("next", 101, 1, 30, 40), library("plain", 102, 1, 50, 60),
                  library("last", 103, 1, 70, 80, 1)};
  startEngine();
  std::string loop = "loop", plain = "plain", last = "last";
  proxy_.R_HyperSetSound(loop);
  EXPECT_EQ(proxy_.qsbOffsetRight, 30);
  EXPECT_EQ(proxy_.qsbLengthRight, 40);
  // This must run between the other two: "loop" has left 30 to be kept, and "plain" would already
  // have cleared it.
  proxy_.R_BassSetSound(last);  // no record follows: the range of the last resolution stays
  EXPECT_EQ(proxy_.qsbOffsetRight, 30);
  proxy_.R_BassSetSound(plain);  // without the loop flag the range is cleared
  EXPECT_EQ(proxy_.qsbOffsetRight, 0);
  EXPECT_EQ(proxy_.qsbLengthRight, 0);
  EXPECT_EQ(calls()[0], "HyperSetSound,loop,One.qsb,0,10,20,30,40,3,0");
  EXPECT_EQ(calls()[2], "BassSetSound,plain,One.qsb,0,50,60,0,0,3,0");
}

TEST_F(SampleResolution, UnknownNamesReachNothing) {
  n_.catalogue = {library("loop", 100, 1, 10, 20, 1), library("next", 101, 1, 30, 40)};
  startEngine();
  std::string loop = "loop", unknown = "nowhere";
  // Resolving a known loop first leaves 30 in the range, so that an untouched value can be told
  // from a cleared one.
  proxy_.R_HyperSetSound(loop);
  forgetCalls();
  proxy_.R_SetMatrixDefaultSound(1, "nowhere");
  proxy_.R_GrooveSetPadSound(1, unknown);
  proxy_.R_HyperSetSound(unknown);
  proxy_.R_ChordSetSound("nowhere");
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(proxy_.qsbOffsetRight, 30);  // the range of the last resolution stays
}

TEST_F(SampleResolution, GeneratorSoundsAreRememberedPerBar) {
  n_.catalogue = {library("acid 001", 100, 1, 0, 10), library("bass 007", 101, 1, 0, 10)};
  std::string acid = "acid 001", bass = "bass 007";
  struct Case {
    int32_t bar;
    // Whether the bar has its own slot. Slot 0 is written in either case, so 5 gives two entries
    // and 1001 or -1 only one.
    bool stored;
  } cases[] = {{5, true}, {1000, true}, {1001, false}, {-1, false}};
  for (const Case& c : cases) {
    proxy_.appState().GeneratorBarSamples = {};
    proxy_.appState().CurrentBar = c.bar;
    proxy_.R_BassSetSound(bass);  // before the start: the tables and the setting still follow
    const auto& table = proxy_.appState().GeneratorBarSamples[1];
    // The tables hold catalogue positions counted from 1: "bass 007" is the second record, hence
    // 2.
    EXPECT_EQ(table[0], 2) << c.bar;
    if (c.bar >= 0 && c.bar <= 1000) {
      EXPECT_EQ(table[static_cast<std::size_t>(c.bar)], 2) << c.bar;
    }
    // Counting over the whole table also catches a write to a wrong slot.
    EXPECT_EQ(std::count(table.begin(), table.end(), 2), c.stored ? 2 : 1) << c.bar;
  }
  proxy_.appState().CurrentBar = 3;
  proxy_.R_HyperSetSound(acid);
  EXPECT_EQ(proxy_.appState().GeneratorBarSamples[0][3], 1);
  EXPECT_EQ(n_.log.back(), "SetPersistantValue 2 hgSamName acid 001");
  // startEngine() is not called in this test, so the sounds are stored but no engine call is made.
  EXPECT_TRUE(calls().empty());
}

TEST_F(SampleResolution, SampleListRowsByKind) {
  CatalogueSample lib = library("Kick", 100, 3, 5, 6, 1);
  lib.item = 1;
  lib.group = 4;
  lib.rowX = 2.0f;
  lib.displayLength = 2.5f;
  lib.length = 8.0f;
  CatalogueSample user = lib;
  user.file = "C:\\Mix\\u.wav";
  CatalogueSample threeD = lib;
  threeD.secondFile = "C:\\3D\\a.mix";
  threeD.group = 26;
  // The clip's length of 8 comes from the row, while the second range 7, 8 comes from the record
  // after "Kick" in this catalogue.
  n_.catalogue = {library("Kick", 100, 3, 5, 6, 1), library("Next", 101, 3, 7, 8)};
  n_.rows = {{0, lib}, {1, user}, {2, threeD}};
  startEngine();
  int32_t bars = -1;
  // A count of -1 is filled in from the display length, whereas the 4 passed for row 1 goes
  // through as it is. The last argument is added to the row's position: 2.0 + 0.5 gives the 2.5 in
  // the call.
  proxy_.R_CreateArchiveClip(0, 3, bars, 0.5f);
  EXPECT_EQ(bars, 2);  // 2.5 to the nearest whole number, halves to even
  int32_t userBars = 4;
  proxy_.R_CreateArchiveClip(1, 4, userBars, 0.0f);
  int32_t barsOutside = -1, barsInside = -1;
  n_.groupShown = 12;
  proxy_.R_CreateArchiveClip(2, 5, barsOutside, 0.0f);  // a 3D-mix row outside groups 25..32: nothing
  // The bar count is filled in even though no clip is made.
  EXPECT_EQ(barsOutside, 2);
  n_.groupShown = 29;
  proxy_.R_CreateArchiveClip(2, 5, barsInside, 0.0f);
  EXPECT_EQ(calls(), (std::vector<std::string>{"CreateArchiveClip,0,0,Kick,Three.qsb,2.5,8,2,3,5,6,7,8,6",
                                               "CreateArchiveClip,1,0,Kick,C:\\Mix\\u.wav,2,8,4,3,0,0,0,0,-1",
                                               "CreateArchiveClip,0,1,Kick,C:\\3D\\a.mix,2,8,8,25,1,0,0,0,-1"}));
}
