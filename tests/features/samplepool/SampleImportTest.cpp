// Wave files made pool samples: measured from their data chunk, refused with
// a notice when held, short or soundless, numbered and named, and imported
// from a text of paths.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "PoolFixture.h"
#include "features/samplepool/SampleImport.h"
#include "platform/clock/Clock.h"
#include "platform/files/SoundFrames.h"
#include "platform/soundfile/SoundFile.h"
#include "support/WaveFiles.h"

namespace files = plat::files;
using namespace pooltest;

namespace {

constexpr const char* kFile = "C:\\Quelbo\\in.wav";

TEST_F(PoolTest, ASampleTakesItsLengthFromItsDataChunkAndShortOnesAreRefused) {
  start({cattest::Rec{}});
  constexpr int64_t bar = 75600;
  // The chunk size is 12, low byte first, for INFO and the eight letters after it. The length 4 is
  // passed because a plain literal would end at its first zero byte.
  const std::string list = "LIST" + std::string("\x0c\0\0\0", 4) + "INFOabcdefgh";
  struct Case {
    const char* what;
    std::string bytes;
    bool added;
    float length;
    const char* notice;
  };
  // The lower limit is in bytes of sound: 3000 are refused and 3001 are taken. Past a bar the
  // surplus is counted in frames: 3000 extra still give length 4, one bar, while 3001 extra start
  // a second bar and give 8.
  const Case cases[] = {
      {"3000 data bytes", wave(3000), false, 0, "M_IMPORT_FILE_TOO_SHORT"},
      // Shorter than a bar: it takes one, so that it can become a clip.
      {"3001 data bytes", wave(3001), true, 4, nullptr},
      {"one bar, stereo", wave(4 * bar), true, 4, nullptr},
      {"one bar and 3000 frames", wave(4 * (bar + 3000)), true, 4, nullptr},
      {"one bar and 3001 frames", wave(4 * (bar + 3001)), true, 8, nullptr},
      {"3001 frames", wave(4 * 3001), true, 4, nullptr},
      {"3000 frames", wave(4 * 3000), true, 4, nullptr},
      {"one bar, mono: block alignment 2", wave(2 * bar, 1), true, 4, nullptr},
      {"chunks around the data do not count", wave(4 * bar, 2, 44100, 16, list, std::string(9000, 'x')), true, 4,
       nullptr},
      {"no data chunk", wave(0).substr(0, 36), false, 0, "M_IMPORT_NOT_A_SOUND"},
      {"not a wave", "some text that is long enough to be something" + std::string(4000, '.'), false, 0,
       "M_IMPORT_NOT_A_SOUND"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    notices.shown.clear();
    // A file of its own each: the pool holds one it took in before as it was.
    const std::string file = "C:\\Quelbo\\in" + std::to_string(++n) + ".wav";
    put(file, c.bytes);
    const int32_t before = cat().count();
    const int32_t item = samples().InsertNewSample(file, false, c.what, 0);
    EXPECT_EQ(item != 0, c.added);
    EXPECT_EQ(cat().count(), before + (c.added ? 1 : 0));
    if (c.added) {
      EXPECT_EQ(cat().record(item)->length, c.length);
      EXPECT_EQ(cat().record(item)->displayLength, c.length);
    }
    // Comparing the whole list also shows that a refusal is told once and that a sample taken in
    // brings no notice.
    EXPECT_EQ(notices.shown,
              c.notice ? std::vector<std::string>{std::string(c.notice) + "|" + file} : std::vector<std::string>{});
  }
  // Longer than the program holds: refused from its header, nothing of it read
  // (on disk as a sparse file).
  notices.shown.clear();
  constexpr int64_t kMost = files::kMostSoundFrames;
  std::string header = wave(0);
  // The data size sits in bytes 40 to 43 of the 44-byte header, low byte first. It is set to one
  // frame more than the limit, at four bytes a frame.
  for (int b = 0; b < 4; ++b) header[std::size_t(40 + b)] = char(((4 * (kMost + 1)) >> (8 * b)) & 0xFF);
  put(kFile, header);
  // The file is stretched to the length its header claims, so it is refused for its size and not
  // as a damaged wave. The standard library needs the host's path, hence toHost.
  std::filesystem::resize_file(files::toHost(kFile), 44 + 4 * (kMost + 1));
  EXPECT_EQ(samples().InsertNewSample(kFile, false, "long", 0), 0);
  EXPECT_EQ(notices.shown, std::vector<std::string>{std::string("M_IMPORT_FILE_TOO_LONG|") + kFile});
}

TEST_F(PoolTest, AFileAnotherProgramHoldsIsRefusedAtOnceWithANotice) {
  start({cattest::Rec{}});
  put(kFile, wave(4 * 75600));
  plat::soundfile::FileHold hold(kFile);
  // If the hold had not been taken, the refusal below would prove nothing.
  ASSERT_TRUE(hold.held());
  const uint32_t before = plat::clock::now();
  EXPECT_EQ(samples().InsertNewSample(kFile, true, "", 0), 0);
  // The call must give up at once instead of waiting for the other program to let go of the file.
  EXPECT_LE(plat::clock::elapsed(before, plat::clock::now()), 100) << "not a hundred seconds";
  EXPECT_EQ(cat().count(), 1);
  EXPECT_EQ(notices.shown, std::vector<std::string>{std::string("M_IMPORT_FILE_IN_USE|") + kFile});
  // Missing files are the callers' to report.
  notices.shown.clear();
  // The result is 0 as for a held file, but no notice appears; ImportDroppedFiles names missing
  // files itself.
  EXPECT_EQ(samples().InsertNewSample("C:\\Quelbo\\none.wav", true, "", 0), 0);
  EXPECT_TRUE(notices.shown.empty());
}

TEST_F(PoolTest, ANewSampleIsRecordedInItsGroupWithTheNextNumber) {
  put(kFile, wave(4 * 75600));
  struct Case {
    const char* special;
    const char* lastNumber;
    int32_t expected;
  };
  // The new number is one above the larger of the skin's value and the last record's number: 60000
  // and 21500 give 60001, 60000 and 61000 give 61001. With an empty skin value the catalogue alone
  // decides, so 21500 gives 21501.
  for (const Case c : {Case{"60000", "21500", 60001}, Case{"60000", "61000", 61001}, Case{"", "21500", 21501}}) {
    SCOPED_TRACE(std::string(c.special) + " after " + c.lastNumber);
    // The round before left this file behind, and the second insertion below needs it to be
    // missing.
    EXPECT_TRUE(files::deleteFile("C:\\Quelbo\\other.wav"));
    RecordingPool fresh{app};
    // The value is in place before the pool loads its catalogue and takes in its first sample.
    skin.applicationValues["INSERT_SAMPLE_NUMMER"] = c.special;
    cattest::Rec last;
    last.number = c.lastNumber;
    put(kCatalogue, cattest::catalogueOf({cattest::Rec{}, last}));
    fresh.samples.InitSampleDatabase();
    const int32_t first = fresh.samples.InsertNewSample(kFile, false, "", 0);
    // A failed insertion must leave no trace: the third one still gets item 4 and the number right
    // after the first.
    const int32_t second = fresh.samples.InsertNewSample("C:\\Quelbo\\other.wav", false, "", 0);
    put("C:\\Quelbo\\other.wav", wave(4 * 75600));
    const int32_t third = fresh.samples.InsertNewSample("C:\\Quelbo\\other.wav", false, "", 5);
    ASSERT_EQ(first, 3);
    EXPECT_EQ(second, 0);
    ASSERT_EQ(third, 4);
    // The reference is taken only after the last insertion, because adding a record can enlarge
    // the table and move what is in it.
    const SampleRecord& r = *fresh.samples.catalogue.record(first);
    EXPECT_EQ(r.number, c.expected);
    EXPECT_EQ(fresh.samples.catalogue.record(third)->number, c.expected + 1);
    // With no name given, the sample takes the file's own name with its extension, but without its
    // folder.
    EXPECT_EQ(r.name, "in.wav");
    EXPECT_EQ(r.displayName, "in.wav");
    EXPECT_EQ(r.taggedName, "in.wav");
    EXPECT_EQ(r.key, "G");
    EXPECT_EQ(r.block, 99);
    // Group 0 in the call means no choice was made, and the sample goes to 12; the third insertion
    // asked for 5 and got it.
    EXPECT_EQ(r.group, 12);
    EXPECT_EQ(r.file, kFile);
    EXPECT_EQ(fresh.samples.catalogue.record(third)->group, 5);
    EXPECT_EQ(fresh.samples.catalogue.groupCounters[12], 1);
    EXPECT_EQ(fresh.samples.catalogue.groupCounters[5], 1);
  }
}

TEST_F(PoolTest, NamesAreMadeUniqueAndTheStacksGrowWithTheCatalogue) {
  start({cattest::Rec{}});
  put(kFile, wave(4 * 75600));
  put("C:\\Quelbo\\b.wav", wave(4 * 75600));
  put("C:\\Quelbo\\c.wav", wave(8 * 75600));
  samples().InsertNewSample(kFile, false, "Drums", 0);
  samples().InsertNewSample("C:\\Quelbo\\b.wav", false, "Drums", 0);
  // Only this insertion asks for a refresh, so the two before it are sorted and saved along with
  // it.
  samples().InsertNewSample("C:\\Quelbo\\c.wav", true, "drums", 0);
  std::vector<std::string> names;
  for (int32_t i = 2; i <= 4; ++i) names.emplace_back(cat().record(i)->displayName);
  // Names that differ only in case count as the same, so the third sample gets (2) although it is
  // spelled with a small d.
  EXPECT_EQ(names, (std::vector<std::string>{"Drums", "Drums (1)", "drums (2)"}));
  // Four records and the unused entry 0 make five, and all three stacks must keep step with the
  // catalogue.
  ASSERT_EQ(cat().alphaStack.size(), 5u);
  ASSERT_EQ(cat().sizeStack.size(), 5u);
  ASSERT_EQ(cat().harmonyStack.size(), 5u);
  // Sorted again by the refreshing insertion: by name, then by length.
  std::vector<std::string> alpha, size;
  for (std::size_t i = 1; i <= 4; ++i) alpha.emplace_back(cat().alphaStack[i].displayName);
  for (std::size_t i = 1; i <= 4; ++i) size.emplace_back(cat().sizeStack[i].displayName);
  EXPECT_EQ(alpha, (std::vector<std::string>{"Drums", "Drums (1)", "drums (2)", "Kick"}));
  // c.wav holds two bars, length 8, and so comes last although its name sorts before Kick. Drums
  // and Drums (1) are equally long and stay in name order.
  EXPECT_EQ(size, (std::vector<std::string>{"Drums", "Drums (1)", "Kick", "drums (2)"}));
  // The refreshing insertion wrote the catalogue.
  EXPECT_NE(contents(kCatalogue).find("\"drums\""), std::string::npos);
}

// A file the pool holds already is that sample, under the name and in the
// group the person gave it; nothing is renamed and no record is added.
TEST_F(PoolTest, TheSameFileImportedAgainIsTheSampleThePoolHolds) {
  start({cattest::Rec{}});
  startEngine();
  put(kFile, wave(4 * 75600));
  const int32_t first = samples().InsertNewSample(kFile, false, "Loop", 0);
  // The move and the rename each retire a record and add a new one, so the sample is no longer the
  // item that first was.
  samples().ChangeSampleGroup("Loop", 3);
  samples().RenameSample("Loop", "Mein Lieblingsloop", true);
  const int32_t renamed = cat().find("Mein Lieblingsloop");
  // The count and the number of ReplaceText calls are noted after the edits, so any later
  // difference comes from the second import.
  const int32_t count = cat().count();
  const std::size_t replaced = engineCalls("ReplaceText").size();
  const int32_t again = samples().InsertNewSample(kFile, false, "", 0);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(again, renamed);
  EXPECT_EQ(cat().count(), count);
  // The second import gives no name, which for a new file would mean in.wav; finding none shows
  // that the file was recognised and its given name kept.
  EXPECT_EQ(cat().find("in.wav"), 0);
  EXPECT_EQ(cat().record(again)->displayName.str(), "Mein Lieblingsloop");
  EXPECT_EQ(cat().record(again)->group, 3);
  EXPECT_EQ(cat().groupCounters[3], 1);
  // The group counters must not move either: the sample is counted once, in the group it was moved
  // to, and not again in 12.
  EXPECT_EQ(cat().groupCounters[12], 0);
  EXPECT_EQ(engineCalls("ReplaceText").size(), replaced);
}

TEST_F(PoolTest, TheTableGrowsBeforeTheFiveHundredAndFirstRecord) {
  start(std::vector<cattest::Rec>(500));
  // Entry 0 is unused, so 500 records fill all 501 entries and item 501 has no place yet.
  ASSERT_EQ(cat().sampleTable.size(), 501u);
  put(kFile, wave(4 * 75600));
  EXPECT_EQ(samples().InsertNewSample(kFile, false, "", 0), 501);
  // The table grows by 500 entries at a time, from 501 to 1001, and has to do so before the new
  // record is written.
  EXPECT_EQ(cat().sampleTable.size(), 1001u);
  EXPECT_EQ(cat().record(501)->file, kFile);
}

TEST(DroppedPaths, AreCutAtEachDriveLetterOnceEach) {
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    V paths;
  };
  // A path starts at a letter followed by a colon and a backslash, so spaces inside a path do not
  // cut it. Repeats are dropped without regard to case and the first spelling stays. A network
  // path, or a colon with no letter before it, gives nothing.
  const Case cases[] = {
      {"C:\\a.wav D:\\b.mp3", V{"C:\\a.wav", "D:\\b.mp3"}},
      {"C:\\a.wav C:\\A.WAV c:\\a.wav", V{"C:\\a.wav"}},
      {"C:\\My Sounds\\a b.wav", V{"C:\\My Sounds\\a b.wav"}},
      {"\\\\server\\share\\a.wav", V{}},
      {"", V{}},
      {":\\a.wav", V{}},
  };
  for (const Case& c : cases) EXPECT_EQ(sampleimport::cutDroppedPaths(c.text), c.paths) << c.text;
}

class ImportTest : public PoolTest {
 protected:
  // The sound library writes straight to the host's disk, so the Windows path is translated first.
  bool writeSine(const std::string& winPath, int format, int channels, int rate, int frames) {
    return testsupport::wave::writeSine(files::toHost(winPath), format, channels, rate, frames);
  }
};

// Two files of one name from two folders, both converted: each sample keeps
// a copy of its own. A file that is not there is named, not passed over.
TEST_F(ImportTest, EachConvertedFileKeepsItsOwnCopyAndAMissingOneIsNamed) {
  start({cattest::Rec{}});
  // One second becomes 44100 frames at 44.1 kHz, less than a bar, so the length is 4. The other
  // file's three seconds become 132300 frames, well past one bar, so its length is 8.
  ASSERT_TRUE(writeSine("C:\\One\\take.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000, 48000));
  ASSERT_TRUE(writeSine("C:\\Two\\take.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 22050, 3 * 22050));
  samples().ImportDroppedFiles("C:\\One\\take.wav C:\\Two\\take.wav C:\\Gone\\none.wav");
  EXPECT_EQ(record("take.wav").file, std::string(kWebWaves) + "take.wav");
  EXPECT_EQ(record("take.wav").length, 4);
  // The second copy takes a free file name instead of writing over the first, and the sample is
  // named after its copy.
  EXPECT_EQ(record("take (2).wav").file, std::string(kWebWaves) + "take (2).wav");
  EXPECT_EQ(record("take (2).wav").length, 8);
  EXPECT_EQ(notices.shown, std::vector<std::string>{"M_WAVE_SAMLEPOOL_DELETED|C:\\Gone\\none.wav"});
}

TEST_F(ImportTest, ChosenFilesAreAddedOnceEachAndSavedTogether) {
  start({cattest::Rec{}});
  pool.actualGroupNum = 12;
  put("C:\\Quelbo\\a.wav", wave(4 * 75600));
  ASSERT_TRUE(writeSine("C:\\Quelbo\\b.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 48000, 2 * 48000));
  put("C:\\Quelbo\\notes.wav", "not a sound at all" + std::string(5000, ' '));
  // The paths are parted once by a line break and otherwise by spaces, and a.wav appears twice;
  // the text is cut into paths the same way in both cases.
  samples().ImportDroppedFiles("C:\\Quelbo\\a.wav\r\nC:\\Quelbo\\b.wav C:\\Quelbo\\a.wav C:\\Quelbo\\notes.wav");
  // The 24-bit 48 kHz file is taken as a 16-bit 44.1 kHz copy.
  const std::string converted = std::string(kWebWaves) + "b.wav";
  // A file already in the program's form is used where it lies; only b.wav, which had to be
  // converted, gets a copy in the folder for waves.
  EXPECT_EQ(record("a.wav").file, "C:\\Quelbo\\a.wav");
  EXPECT_EQ(record("b.wav").file, converted);
  EXPECT_EQ(record("b.wav").length, 8);  // 88200 frames: one bar and more
  plat::soundfile::WaveHeader h;
  ASSERT_EQ(plat::soundfile::readWaveHeader(converted, h), plat::soundfile::Access::Read);
  EXPECT_TRUE(plat::soundfile::isProgramForm(h));
  // The count is the library record, a.wav and b.wav; the repeated path and the file without sound
  // add nothing.
  EXPECT_EQ(cat().count(), 3);
  EXPECT_EQ(notices.shown, std::vector<std::string>{"M_IMPORT_NOT_A_SOUND|C:\\Quelbo\\notes.wav"});
  // One refresh for the lot: shown, sorted and written.
  EXPECT_EQ(pool.changes, std::vector<std::string>{" force"});
  EXPECT_EQ(cat().alphaStack[1].displayName, "a.wav");
  const std::string written = contents(kCatalogue);
  EXPECT_NE(written.find("\"a.wav\""), std::string::npos);
  EXPECT_NE(written.find("\"" + converted + "\""), std::string::npos);
}

// Files taken in again come back in the groups they had; the pool is
// sorted, shown and written once for the lot, whichever of their groups is
// shown.
TEST_F(ImportTest, FilesTakenInAgainAreRefreshedOnceForTheLot) {
  start({cattest::Rec{}});
  const std::string paths = "C:\\Quelbo\\a.wav C:\\Quelbo\\b.wav C:\\Quelbo\\c.wav";
  for (const char* name : {"a", "b", "c"}) put("C:\\Quelbo\\" + std::string(name) + ".wav", wave(4 * 75600));
  samples().ImportDroppedFiles(paths);
  // One of the three now lives in another group, so the second import finds samples in both 12 and
  // 3.
  samples().ChangeSampleGroup("b.wav", 3);
  for (const int32_t shown : {12, 3}) {
    SCOPED_TRACE("group " + std::to_string(shown) + " shown");
    pool.actualGroupNum = shown;
    // The catalogue file is emptied, so finding a record in it afterwards proves that this import
    // wrote it, even though no new sample came in.
    put(kCatalogue, "");
    // Changes from the first import, from the move and from the round before must not be counted.
    pool.changes.clear();
    samples().ImportDroppedFiles(paths);
    EXPECT_EQ(std::count(pool.changes.begin(), pool.changes.end(), " force"), 1) << "one refresh for the lot";
    EXPECT_EQ(record("a.wav").group, 12);
    EXPECT_EQ(record("b.wav").group, 3);
    EXPECT_NE(contents(kCatalogue).find("\"b.wav\""), std::string::npos) << "the catalogue was written";
  }
}

TEST_F(ImportTest, AnMp3IsDecodedIntoTheWebWavesFolder) {
  start({cattest::Rec{}});
  SF_INFO info{};
  info.samplerate = 44100, info.channels = 2, info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  SNDFILE* f = sf_open(files::toHost("C:\\Quelbo\\song.mp3").c_str(), SFM_WRITE, &info);
  // This also stops the test with a clear failure where the sound library was built without MP3
  // writing.
  ASSERT_NE(f, nullptr);
  std::vector<short> s(2 * 100000);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = short(8000 * std::sin(double(i) * 0.01));
  // The count is in frames, not single values: 100000 frames use all 200000 values of the buffer.
  sf_writef_short(f, s.data(), 100000);
  // Closing finishes the file, so it has to happen before the import reads it.
  sf_close(f);
  samples().ImportDroppedFiles("C:\\Quelbo\\song.mp3");
  EXPECT_EQ(record("song.wav").file, std::string(kWebWaves) + "song.wav");
  // 100000 frames are one bar and 24400 more, over the 3000 that are let pass, so the length is
  // two bars. The few frames MP3 coding may add do not change that.
  EXPECT_EQ(record("song.wav").length, 8);
}

}  // namespace
