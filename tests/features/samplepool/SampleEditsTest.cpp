// Own samples renamed, moved to another group and deleted without losing one
// when a step fails; library and own samples pre-listened at the tempo.
#include <functional>

#include "PoolFixture.h"
#include "engine/qb_AudioProxy.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/files/WorkingFiles.h"
#include "platform/media/Mci.h"
#include "platform/media/WaveFile.h"
#include "platform/soundfile/SoundFile.h"

namespace files = plat::files;
using namespace pooltest;

namespace {

constexpr const char* kDrums = "C:\\Quelbo\\drums.wav";
constexpr const char* kBass = "C:\\Quelbo\\bass.wav";

class EditTest : public PoolTest {
 protected:
  void SetUp() override {
    // At four bytes a frame this is 75600 frames, one bar of four beats at 140 beats a minute: 4 *
    // 60 / 140 * 44100. Both waves must exist before the catalogue is read, because own records
    // without their file are dropped then.
    put(kDrums, wave(4 * 75600));
    put(kBass, wave(4 * 75600));
    // The items become 1 for Kick, 2 for drums.wav and 3 for Bass; the tests below rely on these
    // numbers.
    start({cattest::Rec{}, own("drums.wav", kDrums, "60001"), own("Bass", kBass, "60002")});
    // A fatal failure in SetUp keeps the test body from running on a pool that was not loaded as
    // planned.
    ASSERT_EQ(cat().count(), 3);
    startEngine();
  }
};

TEST_F(EditTest, ARenamedSampleIsANewRecordUnderItsNewName) {
  struct Case {
    const char* oldName;
    const char* newName;
    const char* displayName;
  };
  // The cases run on one pool and build on each other: the second renames what the first made. Its
  // name gets the suffix (1) because Bass is in the pool and names are compared without regard to
  // case.
  for (const Case c : {Case{"drums.wav", "Beat", "Beat"}, Case{"Beat", "bass", "bass (1)"}}) {
    SCOPED_TRACE(c.newName);
    const int32_t oldItem = cat().find(c.oldName);
    samples().RenameSample(c.oldName, c.newName);
    const int32_t item = cat().find(c.displayName);
    EXPECT_EQ(cat().record(oldItem), nullptr);
    EXPECT_EQ(cat().find(c.oldName), 0);
    // count() includes retired records, so the newest item equals it: 4 after the first rename and
    // 5 after the second, while only three samples are live.
    ASSERT_EQ(item, cat().count());
    EXPECT_EQ(cat().record(item)->file, kDrums);
    EXPECT_EQ(cat().record(item)->group, 12);
    EXPECT_EQ(engineCalls("ReplaceText").back(), std::string("ReplaceText,") + c.oldName + "," + c.displayName);
    // The file stores the name as it was given, bass, while the pool shows bass (1). The search
    // minds case, so the record named Bass cannot satisfy it.
    EXPECT_NE(contents(kCatalogue).find(std::string("\"") + c.newName + "\""), std::string::npos);
  }
  // record() returns null for a retired item, so the table is read directly. Its number is not
  // handed out again, and the second rename gets 60004.
  EXPECT_EQ(cat().sampleTable[4].number, 60003) << "a retired record keeps its number";
  EXPECT_EQ(cat().record(5)->number, 60004);
  EXPECT_EQ(cat().groupCounters[12], 2);
}

TEST_F(EditTest, ASampleWhoseFileCannotBeTakenAgainKeepsItsRecord) {
  struct Case {
    const char* what;
    std::function<void()> edit;
  };
  // The hold lasts to the end of the test, so each case runs while drums.wav is in use; Bass and
  // Kick are refused for other reasons.
  plat::soundfile::FileHold hold(kDrums);
  const Case cases[] = {
      {"renamed while its file is held", [&] { samples().RenameSample("drums.wav", "Beat"); }},
      {"moved while its file is held", [&] { samples().ChangeSampleGroup("drums.wav", 3); }},
      {"a library sample renamed", [&] { samples().RenameSample("Kick", "Beat"); }},
      {"a library sample moved", [&] { samples().ChangeSampleGroup("Kick", 3); }},
      {"a library sample deleted", [&] { samples().DeleteSample("Kick", true); }},
      {"an unknown name", [&] { samples().RenameSample("Nothing", "Beat"); }},
      {"moved to its own group", [&] { samples().ChangeSampleGroup("Bass", 12); }},
  };
  const std::string before = contents(kCatalogue);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one pool and nothing is reset, so an edit that slipped through would also
    // show in the cases after it.
    c.edit();
    EXPECT_EQ(cat().count(), 3);
    EXPECT_EQ(cat().find("drums.wav"), 2);
    EXPECT_EQ(cat().find("Kick"), 1);
    EXPECT_EQ(cat().find("Bass"), 3);
    EXPECT_EQ(contents(kCatalogue), before);
  }
  EXPECT_TRUE(engineCalls("ReplaceText").empty());
  EXPECT_TRUE(engineCalls("DeleteSound").empty());
  // Only the two edits of the held file tell the person anything; library samples, an unknown name
  // and a move to the same group are refused silently.
  EXPECT_EQ(notices.shown, (std::vector<std::string>{std::string("M_IMPORT_FILE_IN_USE|") + kDrums,
                                                     std::string("M_IMPORT_FILE_IN_USE|") + kDrums}));
  // A file gone from disk loses nothing either.
  EXPECT_TRUE(files::deleteFile(kBass));
  samples().RenameSample("Bass", "Low");
  EXPECT_EQ(cat().find("Bass"), 3);
}

TEST_F(EditTest, AMovedSampleKeepsItsNameAndTheShownListIsLaidOutAgain) {
  // The group the sample leaves is the one on show, so its list has to be laid out again after the
  // move.
  pool.actualGroupNum = 12;
  samples().ChangeSampleGroup("drums.wav", 3);
  const int32_t item = cat().find("drums.wav");
  // A move, like a rename, retires the old record and adds a new one at the end, which is why the
  // item goes from 2 to 4.
  ASSERT_EQ(item, 4);
  EXPECT_EQ(cat().record(item)->group, 3);
  EXPECT_EQ(cat().groupCounters[12], 1);
  EXPECT_EQ(cat().groupCounters[3], 1);
  // The engine knows a sound by its name, and that has not changed, so it is not told of a move.
  EXPECT_TRUE(engineCalls("ReplaceText").empty());
  EXPECT_EQ(pool.changes, std::vector<std::string>{" quiet"});
}

TEST_F(EditTest, ADeletedSampleLeavesThePoolAndTheEngineButNotTheDisk) {
  samples().DeleteSample("drums.wav", false);
  samples().DeleteSample("Bass", true);
  EXPECT_EQ(engineCalls("DeleteSound"), (std::vector<std::string>{"DeleteSound,drums.wav", "DeleteSound,Bass"}));
  EXPECT_EQ(cat().find("drums.wav"), 0);
  EXPECT_EQ(cat().groupCounters[12], 0);
  // Two deletions with different second arguments leave exactly one refresh.
  EXPECT_EQ(pool.changes, std::vector<std::string>{" quiet"});
  EXPECT_TRUE(files::fileExists(kDrums));
  ASSERT_TRUE(samples().SaveSampleDatabase());
  // Saving drops both retired records, and the file is again what a catalogue with the library
  // record alone would be.
  EXPECT_EQ(contents(kCatalogue), cattest::catalogueOf({cattest::Rec{}}));
}

TEST(PreviewPitch, FollowsTheTempo) {
  struct Case {
    int32_t tempo;
    float factor;
  };
  // The factor is the tempo divided by 140, the tempo at which samples play unchanged: 175 / 140 =
  // 1.25 and 70 / 140 = 0.5.
  for (const Case c : {Case{140, 1.0f}, Case{175, 1.25f}, Case{105, 0.75f}, Case{70, 0.5f}})
    EXPECT_NEAR(allSamples::PreviewPitchFactor(c.tempo), c.factor, 1e-5) << c.tempo;
}

// A library of three blocks whose frames tell where they came from: frame i
// of block A holds i, of block B 1000 + i, of block 1 2000 + i.
class LibraryTest : public PoolTest {
 protected:
  void SetUp() override {
    writeBlock(std::string(kLibrary) + "QSBBLOCKA", 0);
    writeBlock(std::string(kLibrary) + "QSBBLOCKB", 1000);
    EXPECT_TRUE(files::createFolder("C:\\QSB\\"));
    writeBlock("C:\\QSB\\krumo20", 2000);  // the catalogue header's folder of block 1
    cattest::Rec looped, loopPart, b, one;
    // The sample's own stretch is frames 10 to 29 of block A, far shorter than its two bars; the
    // rest is filled from the loop part.
    looped.number = "21500", looped.tagged = "beat$C(L)", looped.start = "10", looped.blockLength = "20",
    looped.name = "Beat", looped.bars = "2", looped.group = "1";
    // The loop part is a record of its own, frames 40 to 44. It has the tag of the sample before
    // it without the (L), and the next number.
    loopPart.number = "21501", loopPart.tagged = "beat$C", loopPart.start = "40", loopPart.blockLength = "5",
    loopPart.name = "Beat part", loopPart.group = "0";
    b.number = "36693", b.start = "3", b.name = "Hat", b.bars = "1";
    one.number = "50001", one.start = "7", one.name = "Blip", one.bars = "1";
    start({looped, loopPart, b, one});
    ASSERT_EQ(cat().count(), 4);
  }
  void writeBlock(const std::string& path, int16_t base) {
    plat::media::Pcm16 block;
    block.rate = 44100, block.channels = 2;
    // With 1000 frames a block and bases 1000 apart the value ranges never overlap, so a single
    // value names both block and frame. Both channels hold the same value.
    for (int16_t i = 0; i < 1000; ++i)
      block.samples.insert(block.samples.end(), {int16_t(base + i), int16_t(base + i)});
    ASSERT_TRUE(plat::media::writeWaveFile(path, block));
  }
  static std::vector<int16_t> lefts(const std::string& path, std::size_t count) {
    plat::media::Pcm16 pcm;
    EXPECT_TRUE(plat::media::readWaveFile(path, pcm));
    std::vector<int16_t> out;
    // Samples are interleaved, so in a stereo file every second one is a left sample. A file that
    // is too short gives fewer values and fails the comparison instead of being read past its end.
    for (std::size_t i = 0; i < count && i < std::size_t(pcm.frames()); ++i) out.push_back(pcm.samples[i * 2]);
    return out;
  }
  static int64_t frames(const std::string& path) {
    plat::media::Pcm16 pcm;
    // An unreadable file gives -1, which no expected length equals.
    return plat::media::readWaveFile(path, pcm) ? pcm.frames() : -1;
  }
};

TEST_F(LibraryTest, ALibrarySampleIsTakenFromItsBlockWithItsLoopPart) {
  using V = std::vector<int16_t>;
  struct Case {
    int32_t item;
    int64_t frames;
    V first;
  };
  // The first value shows the right block and start: Hat starts at frame 3 of block B, so 1000 +
  // 3. Only Beat has a loop part, so only it is written twice over, 302400 frames in all.
  const Case cases[] = {
      {1, 2 * 75600 * 2, V{10, 11}},  // two bars, twice over for the loop
      {3, 75600, V{1003, 1004}},      // block B by its number
      {4, 75600, V{2007, 2008}},      // block 1 by its block
  };
  const std::string target = std::string(kProgram) + "qsbTemp.wav";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_TRUE(samples().DecompressQsbSample(c.item, target));
    EXPECT_EQ(frames(target), c.frames);
    EXPECT_EQ(lefts(target, 2), c.first);
  }
  // The loop above left item 4 in the target, so item 1 is unpacked again before its join is
  // looked at.
  ASSERT_TRUE(samples().DecompressQsbSample(1, target));
  // Index 0 to 19 holds 10 to 29, then 20 to 24 holds 40 to 44, and at index 25 the part starts
  // again.
  const V loop = lefts(target, 31);
  EXPECT_EQ(loop[19], 29) << "the end of the sample's own stretch";
  EXPECT_EQ(loop[20], 40) << "then its loop part";
  EXPECT_EQ(loop[25], 40) << "over and over";
}

TEST_F(LibraryTest, APreListenPlaysTheOwnFileOrTheLibrarySampleAtTheTempo) {
  put(kDrums, wave(4 * 75600));
  samples().InsertNewSample(kDrums, false, "", 0);
  const std::string pitched = plat::files::workingFile("PitchQsbTemp.wav");
  struct Case {
    const char* name;
    int32_t shownGroup;
    int32_t tempo;
    std::string playing;
    int64_t frames;            // of the pitched file; 0: none made
    int64_t writeBudget = -1;  // what the disk takes; -1: all
    std::vector<std::string> notices = {};
  };
  const std::string unpacked = plat::files::workingFile("qsbTemp.wav");
  // Room for the unpacked wave, not for its pitched copy.
  pool.actualGroupNum = 15;
  // This first pre-listen is made without a limit, just to learn how long the unpacked wave is.
  samples().PreviewSample("Hat");
  // The 100 spare bytes let the unpacked wave through but are far too few for the pitched copy
  // that is written after it.
  const int64_t unpackedOnly = files::fileLength(unpacked) + 100;
  const Case cases[] = {
      {"drums.wav", 12, 140, kDrums, 0},
      {"Hat", 15, 140, pitched, 75600},
      {"Hat", 15, 175, pitched, 60480},
      {"Blip", 25, 140, "", 0},  // a 3D category is shown: nothing at all
      {"Pattern", 22, 140, "", 0},
      // The temporary folder takes no wave: the library sample cannot be heard, and that is told.
      {"Hat", 15, 140, "", 0, 0, {"M_WRITE_FAILED|" + unpacked}},
      {"Hat", 15, 140, "", 0, unpackedOnly, {"M_WRITE_FAILED|" + pitched}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.tempo));
    // Each case starts with the player stopped and no pitched file, so a result left by the case
    // before cannot pass for its own.
    world.services().poolPlayer.PlayerStop();
    EXPECT_TRUE(files::deleteFile(pitched));
    notices.shown.clear();
    pool.actualGroupNum = c.shownGroup;
    app.state.CurrentTempo = c.tempo;
    files::setWriteBudget(c.writeBudget);
    samples().PreviewSample(c.name);
    // The limit covers the pre-listen alone; lifting it at once keeps it from spoiling later
    // writes.
    files::setWriteBudget(-1);
    EXPECT_EQ(plat::media::mciState().wavePath, c.playing);
    EXPECT_EQ(notices.shown, c.notices);
    if (c.frames > 0) {
      // Playing faster shortens the wave: 75600 / 1.25 = 60480 frames at tempo 175. Two frames are
      // allowed for rounding.
      EXPECT_NEAR(double(frames(pitched)), double(c.frames), 2.0);
    }
  }
}

}  // namespace
