// Files the program is handed that are huge, lie about themselves or are
// broken, and writes that fail: what they cost stays bounded, nothing read is
// lost, and the user is told once, plainly.
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "features/generators/qB_VoiceGenerator.h"
#include "features/generators/qb_NoiseGenerator.h"
#include "features/samplepool/qb_SamplePool.h"
#include "integration/ArchivePage.h"
#include "integration/ProgramFixture.h"
#include "platform/pageview/PageView.h"
#include "ui/qB_Archiv.h"
#include "platform/analogsynth/AnalogSynth.h"
#include "platform/audioengine/entry/EngineState.h"
#include "support/AllocationWatch.h"
#include "support/DemoInstallation.h"
#include "support/FullDisk.h"

namespace programtest {

namespace {

namespace fs = std::filesystem;
namespace ae = plat::audioengine;

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void put(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}
void le(std::string& out, uint64_t v, int bytes) {
  for (int b = 0; b < bytes; ++b) out += char((v >> (8 * b)) & 0xFF);
}
// The header of a PCM WAV whose data chunk holds `dataBytes`.
std::string waveHeader(uint32_t dataBytes, uint32_t rate = 44100, int channels = 2, int bits = 16) {
  const int block = channels * bits / 8;
  std::string h = "RIFF";
  le(h, 36 + uint64_t(dataBytes), 4);
  h += "WAVEfmt ";
  le(h, 16, 4);
  le(h, 1, 2);
  le(h, uint64_t(channels), 2);
  le(h, rate, 4);
  le(h, uint64_t(rate) * uint64_t(block), 4);
  le(h, uint64_t(block), 2);
  le(h, uint64_t(bits), 2);
  h += "data";
  le(h, dataBytes, 4);
  return h;
}
// An MP3 file of a second of a quiet tone, as libsndfile writes it.
std::string mp3Bytes(const fs::path& scratch) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  std::vector<int16_t> tone(2 * 44100);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t(4000 * std::sin(double(i / 2) * 0.0627));
  if (SNDFILE* f = sf_open(scratch.c_str(), SFM_WRITE, &info)) {
    sf_writef_short(f, tone.data(), 44100);
    sf_close(f);
  }
  return bytesOf(scratch);
}
// A 119-byte sound file whose header claims `frames` frames of eight channels.
std::string lyingSound(uint64_t frames) {
  std::string b = "fLaC";
  b += std::string("\x80\x00\x00\x22", 4);
  for (int v : {0x10, 0x00, 0x10, 0x00, 0, 0, 0, 0, 0, 0}) b += char(v);
  const uint64_t packed = (uint64_t(44100) << 44) | (uint64_t(7) << 41) | (uint64_t(15) << 36) | frames;
  for (int shift = 56; shift >= 0; shift -= 8) b += char((packed >> shift) & 0xFF);
  b.resize(119, '\0');
  return b;
}

using testsupport::FullDisk;

class UntrustedFiles : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    plat::analogsynth::reset();
    // The sound library and the noise sets beside the program, as installed.
    const fs::path demo = testsupport::binaryDir() / "demo-root" / "c" / "Quelbo";
    fs::copy(demo / "Morvel4" / "QSB", qsb(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy(demo / "NOISESAV", root.path() / "c" / "Quelbo" / "NOISESAV",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    ProgramTest::TearDown();
    plat::analogsynth::reset();
  }
  fs::path qsb() const { return root.path() / "c" / "Quelbo" / "Morvel4" / "QSB"; }
  fs::path catalogueFile() const { return qsb() / "Morvel40.inf"; }
  allSamples& samples() { return main->features().find<qb_SamplePool>()->samples; }
  std::size_t clipCount() { return ae::detail::state().model.song().clips.size(); }

  // At the centre, or `rowsDown` tracks below it: a drop onto a clip is refused.
  void dropOnTrackWindow(const fs::path& host, int rowsDown = 0) {
    const plat::Point centre = centreOf("MA_TRACKWINDOW");
    script("drop " + pointText({centre.x, centre.y + rowsDown * ae::detail::kTrackHeight}) + " " + host.string() +
           "\n");
    ASSERT_TRUE(runFor(1000));
  }
  // The notices shown, each once with the text of its key.
  Log notices() { return entries("ShowMessage"); }
  static bool says(const Log& shown, const std::string& words) {
    for (const std::string& s : shown)
      if (s.find(words) != std::string::npos) return true;
    return false;
  }
  // Files a failed write may leave behind.
  static Log leftovers(const fs::path& folder) {
    Log found;
    for (const auto& e : fs::directory_iterator(folder)) {
      const std::string name = e.path().filename().string();
      if (name.find(".new") != std::string::npos || name.find(".tmp~") != std::string::npos ||
          name.rfind("temp_", 0) == 0)
        found.push_back(name);
    }
    return found;
  }
};

TEST_F(UntrustedFiles, AHugeWaveDroppedOnTheTrackWindowIsRefusedAtOnceWithoutBeingRead) {
  // Two gigabytes of silence behind a valid header, on disk as a sparse file.
  const fs::path huge = root.path() / "c" / "Users" / "huge.wav";
  put(huge, waveHeader(0x7FFFFF00u));
  fs::resize_file(huge, 44 + uint64_t(0x7FFFFF00u));
  started();
  ASSERT_TRUE(runFor(300));
  const std::size_t clips = clipCount();
  log.clear();
  testsupport::AllocationWatch watch;
  dropOnTrackWindow(huge);
  EXPECT_EQ(clipCount(), clips);
  EXPECT_LT(watch.largest(), std::size_t(64) << 20) << "the file was read";
  EXPECT_FALSE(notices().empty()) << "refused without a word";
  EXPECT_TRUE(says(notices(), "too long to be added")) << notices().back();
}

// Each refusal names its true reason, whichever way the file came; a copy
// the disk has no room for (a conversion, a decoding, a download) is told as
// that, with the folder it was to go into, not as a file without sound or
// one not found.
TEST_F(UntrustedFiles, RefusedFilesAreToldWithTheirTrueReason) {
  const fs::path users = root.path() / "c" / "Users";
  const std::string mp3 = mp3Bytes(root.path() / "whole.mp3");
  // A second of 24-bit sound at 48 kHz: taken in as a converted copy.
  std::string deep = waveHeader(48000 * 6, 48000, 2, 24);
  for (int64_t i = 0; i < 48000 * 6; ++i) deep += char(i * 7919 % 251);
  // How the file comes in.
  enum class Way { Dropped, Imported, DroppedAddress, FromTheArchive };
  struct Case {
    const char* name;
    std::string bytes;
    uint64_t size;  // on disk, sparse past the bytes; 0: the bytes alone
    const char* says;
    Way way = Way::Dropped;
    bool fullDisk = false;  // no room for a file of more than a few bytes meanwhile
  };
  constexpr const char* kNotWritten = "could not be written";
  const Case cases[] = {
      {"long8bit.wav", waveHeader(3601 * 44100, 44100, 1, 8), 44 + 3601 * 44100, "too long to be added"},
      {"tenhours.wav", waveHeader(0xFFFFFF00u), 44 + uint64_t(0xFFFFFF00u), "too long to be added"},
      {"onehertz.wav", waveHeader(16000, 1) + std::string(16000, '\x10'), 0, "too long to be added"},
      {"text.mp3", "This is a plain text file, no sound at all.\n", 0, "holds no sound"},
      {"empty.mp3", "", 0, "holds no sound"},
      {"cut.mp3", mp3.substr(0, 1000), 0, "holds no sound"},
      {"deep.wav", deep, 0, kNotWritten, Way::Dropped, true},
      {"whole.mp3", mp3, 0, kNotWritten, Way::Dropped, true},
      {"deep.wav", deep, 0, kNotWritten, Way::Imported, true},
      {"whole.mp3", mp3, 0, kNotWritten, Way::Imported, true},
      {"deep.wav", deep, 0, kNotWritten, Way::DroppedAddress, true},
      {"Wood-Block.wav", "", 0, kNotWritten, Way::FromTheArchive, true},
  };
  started();
  ASSERT_TRUE(runFor(300));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) +
                 (c.way == Way::Imported         ? ", imported"
                  : c.way == Way::DroppedAddress ? ", dropped as an address"
                  : c.way == Way::FromTheArchive ? ", from the archive"
                                                 : ", dropped") +
                 (c.fullDisk ? " on a full disk" : ""));
    put(users / c.name, c.bytes);
    if (c.size != 0) fs::resize_file(users / c.name, c.size);
    if (c.way == Way::FromTheArchive) {
      clickOn("MA_SAMPLEPOOL");
      clickOn("SP_WWWARCHIVE");
    }
    log.clear();
    {
      std::optional<FullDisk> full;
      if (c.fullDisk) full.emplace(4096);
      if (c.way == Way::Dropped) dropOnTrackWindow(users / c.name);
      if (c.way == Way::DroppedAddress) {
        // An address comes as text, as a browser drags it.
        const plat::Point centre = centreOf("MA_TRACKWINDOW");
        plat::gui::ws().injectMouseMove(centre);
        plat::gui::ws().injectDrop(centre, "file://" + (users / c.name).string(), true);
        ASSERT_TRUE(runFor(1000));
      }
      if (c.way == Way::Imported) samples().ImportDroppedFiles(plat::files::toWindows(users / c.name));
      if (c.way == Way::FromTheArchive) {
        // The archive page's line for the sound, clicked.
        const std::optional<plat::Point> line = archiveLine(*main, "Wood Block");
        ASSERT_TRUE(line.has_value());
        script("click " + pointText(*line) + "\nwait 600\n");
        ASSERT_TRUE(runFor(900));
      }
    }
    const Log shown = notices();
    EXPECT_EQ(shown.size(), 1u) << "refused without a word, or told more than once";
    EXPECT_TRUE(says(shown, c.says)) << (shown.empty() ? "" : shown.back());
    if (c.fullDisk) {
      EXPECT_TRUE(says(shown, "\\WEBWAVES\\")) << "not told where: " << (shown.empty() ? "" : shown.back());
      EXPECT_EQ(leftovers(root.path() / "c" / "Quelbo" / "WEBWAVES"), Log{});
    }
    script("key down RETURN\nkey up RETURN\nwait 100\n");
    ASSERT_TRUE(runFor(300));
    if (c.way == Way::FromTheArchive) clickOn("MA_SAMPLEPOOL");
  }
  // A host name holding a "\\", brought in by the File menu's Import as its
  // host path (the file dialog's answer for it).
  const fs::path odd = users / "a\\b.wav";
  put(odd, waveHeader(3001) + std::string(3001, '\x10'));
  log.clear();
  samples().ImportDroppedFiles(odd.string());
  ASSERT_EQ(notices().size(), 1u) << "refused without a word";
  EXPECT_TRUE(says(notices(), "holds a")) << notices().back();
}

// Each door that reads a file a person hands it, handed a wrong one: a sound
// taken for a speech text or a noise set, a text taken for a mix or a sound,
// a file of 4 GB (sparse on disk). It is refused with its reason, read no
// further than the door needs, and nothing is named after it.
TEST_F(UntrustedFiles, EachDoorRefusesAWrongFileWithItsReasonWithoutReadingItWhole) {
  const fs::path users = root.path() / "c" / "Users", mixes = root.path() / "c" / "Quelbo" / "Mix";
  const std::string sound = waveHeader(200000) + std::string(200000, '\x10');
  const std::string shortSound = waveHeader(2000) + std::string(2000, '\x10');
  const std::string diary = "Dear diary,\r\nno sound and no numbers here.\r\n";
  constexpr uint64_t k4GB = uint64_t(4) << 30;
  enum class Door { LoadText, LoadSet, LoadMix, Import, Drop };
  struct Case {
    const char* name;
    Door door;
    std::string bytes;
    uint64_t size;  // on disk, sparse past the bytes; 0: the bytes alone
    const char* says;
  };
  const Case cases[] = {
      {"sound.wav", Door::LoadText, sound, 0, "longer than a speech text"},
      {"short.wav", Door::LoadText, shortSound, 0, "not a speech text"},
      {"huge.txt", Door::LoadText, diary, k4GB, "longer than a speech text"},
      {"sound.qbm", Door::LoadSet, sound, 0, "not a noise set"},
      {"diary.qbm", Door::LoadSet, diary + std::string(100, 'x'), 0, "not a noise set"},
      {"huge.qbm", Door::LoadSet, "", k4GB, "not a noise set"},
      {"diary.mix", Door::LoadMix, diary, 0, "damaged"},
      {"huge.mix", Door::LoadMix, "", k4GB, "damaged"},
      {"diary.wav", Door::Import, diary, 0, "holds no sound"},
      {"huge.wav", Door::Import, waveHeader(0xFFFFFF00u), k4GB, "too long to be added"},
      {"diary.wav", Door::Drop, diary, 0, "holds no sound"},
      {"huge.wav", Door::Drop, waveHeader(0xFFFFFF00u), k4GB, "too long to be added"},
  };
  started();
  ASSERT_TRUE(runFor(300));
  auto& voice = *main->features().find<qB_VoiceGenerator>();
  const std::string text = voice.text();
  const std::size_t clips = clipCount();
  for (const Case& c : cases) {
    const fs::path file = (c.door == Door::LoadMix ? mixes : users) / c.name;
    SCOPED_TRACE(file.string());
    put(file, c.bytes);
    if (c.size != 0) fs::resize_file(file, c.size);
    const std::string path = plat::files::toWindows(file);
    log.clear();
    {
      testsupport::AllocationWatch watch;
      switch (c.door) {
        case Door::LoadText:
          voice.LoadSpeachFromFile(path, true);
          break;
        case Door::LoadSet:
          main->features().find<qb_NoiseGenerator>()->LoadNoisyPresets(path);
          break;
        case Door::LoadMix:
          // The track window's "Load mix...", the name typed into its dialog.
          menuEntry(1);
          script(std::string("type ") + c.name + "\nkey down RETURN\nkey up RETURN\nwait 300\n");
          ASSERT_TRUE(runFor(1000));
          break;
        case Door::Import:
          samples().ImportDroppedFiles(path);
          break;
        case Door::Drop:
          dropOnTrackWindow(file);
          break;
      }
      EXPECT_LT(watch.largest(), std::size_t(64) << 20) << "read whole";
    }
    const Log shown = notices();
    EXPECT_EQ(shown.size(), 1u) << "refused without a word, or told more than once";
    EXPECT_TRUE(says(shown, c.says)) << (shown.empty() ? "" : shown.back());
    EXPECT_EQ(voice.text(), text);
    EXPECT_EQ(clipCount(), clips);
    const std::string stem = file.stem().string();
    for (const DisplayTextRecord& d : main->state().DisplayTexts)
      EXPECT_TRUE(d.NameText.find(stem) == std::string::npos && d.TimeText.find(stem) == std::string::npos)
          << "shown as loaded";
    script("key down RETURN\nkey up RETURN\nwait 100\n");
    ASSERT_TRUE(runFor(300));
    fs::remove(file);
  }
}

// The files read at every start that anything may stand in place of, each of
// 4 GB (sparse on disk): the start reads no more of it than it can take, and
// a catalogue that cannot be one is told of and kept aside; the start after
// that one is a start like any other.
TEST_F(UntrustedFiles, HugeFilesReadAtTheStartAreNotReadWhole) {
  const struct {
    const char* what;
    fs::path file;
    const char* says;  // "" nothing
  } cases[] = {
      {"settings", world.programFolder() / "Quelbo_Settings.ini", ""},
      {"effect presets", world.programFolder() / "AllFXPresets.bin", ""},
      {"catalogue", catalogueFile(), "damaged sample catalogue is kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<std::string> before =
        fs::exists(c.file) ? std::optional<std::string>(bytesOf(c.file)) : std::nullopt;
    put(c.file, "");
    fs::resize_file(c.file, uint64_t(4) << 30);
    log.clear();
    {
      testsupport::AllocationWatch watch;
      started();
      ASSERT_TRUE(runFor(300));
      EXPECT_LT(watch.largest(), std::size_t(64) << 20) << "read whole";
    }
    if (*c.says != '\0')
      EXPECT_TRUE(says(notices(), c.says)) << ::testing::PrintToString(notices());
    else
      EXPECT_EQ(notices(), Log{});
    main->PrepareExit();
    main.reset();
    plat::audioengine::resetForTests();
    EXPECT_LT(fs::file_size(c.file), uint64_t(1) << 20) << "written back as it was read";
    if (before) put(c.file, *before);
  }
}

TEST_F(UntrustedFiles, ASoundWhoseHeaderLiesAboutItsLengthCostsNoMoreThanItHolds) {
  // The start song's bass clip names this file; it claims 4 M frames of eight
  // channels (128 MB as floats) in 119 bytes.
  copyDemoSong();
  put(qsb() / "Bass C.wav", lyingSound(4'000'000));
  testsupport::AllocationWatch watch;
  started();
  script("click 195 687\nwait 500\n");
  ASSERT_TRUE(runFor(800));
  EXPECT_LT(watch.largest(), std::size_t(48) << 20);
}

TEST_F(UntrustedFiles, AWaveShorterThanABarBecomesAClipOfOneBar) {
  // 3,001 data bytes: 750 frames, less than the rest that makes a bar.
  const fs::path tiny = root.path() / "c" / "Users" / "tiny.wav";
  put(tiny, waveHeader(3001) + std::string(3001, '\x10'));
  started();
  ASSERT_TRUE(runFor(300));
  const std::size_t clips = clipCount();
  log.clear();
  dropOnTrackWindow(tiny);
  ASSERT_EQ(clipCount(), clips + 1) << "no clip and no word";
  EXPECT_EQ(ae::detail::state().model.song().clips.back().length, 4.0) << "one bar of four beats";
  EXPECT_EQ(notices(), Log{});
}

TEST_F(UntrustedFiles, ACatalogueRecordNumberedZeroOrEmptyIsKeptAfterADrop) {
  std::string catalogue = bytesOf(catalogueFile());
  for (const char* number : {"0", ""})
    catalogue += std::string(number) + ",99,\"kept" + number + "\",0,0,\"kept" + number +
                 "\",\"\",1,12,\"C:\\Quelbo\\Morvel4\\QSB\\Kick.wav\",0,\"\"\r\n";
  put(catalogueFile(), catalogue);
  started();
  ASSERT_NE(samples().catalogue.find("kept0"), 0);
  dropOnTrackWindow(root.path() / "c" / "Quelbo" / "Morvel4" / "Program" / "TonA.Wav");
  const std::string written = bytesOf(catalogueFile());
  EXPECT_NE(written.find("TonA"), std::string::npos) << "the drop wrote the catalogue";
  EXPECT_NE(written.find("\"kept0\""), std::string::npos);
  EXPECT_NE(written.find("\"kept\""), std::string::npos);
}

TEST_F(UntrustedFiles, ANoiseSetWithAPitchOfIntMinLoadsAtStartAsSilence) {
  // The start set with a pattern: step 1 at INT_MIN, step 2 at 13, step 3 at 26.
  std::string set;
  for (int i = 0; i < 6; ++i) le(set, 0, 4);
  for (int i = 0; i < 9; ++i) le(set, 0x407F400000000000ull, 8);  // 500.0
  le(set, 1, 4);
  for (uint32_t pitch : {0u, 0x80000000u, 13u, 26u}) le(set, pitch, 4);
  for (int i = 4; i < 17; ++i) le(set, 0, 4);
  for (int i = 0; i < 17; ++i) le(set, 0x4000000000000000ull, 8);  // 2.0
  ASSERT_EQ(set.size(), 304u);
  put(root.path() / "c" / "Quelbo" / "NOISESAV" / "startset.qbm", set);
  started();
  ASSERT_TRUE(runFor(300));
  const auto& noise = *main->features().find<qb_NoiseGenerator>();
  EXPECT_EQ(noise.stepPitch[1], 0);
  EXPECT_EQ(noise.stepPitch[2], 13);
  EXPECT_EQ(noise.stepPitch[3], 0);
}

TEST_F(UntrustedFiles, AFullDiskDuringADropAndTheEffectsSaveIsToldOnceForEachFileAndLeavesNothingBehind) {
  started();
  ASSERT_TRUE(runFor(300));
  const fs::path program = world.programFolder();
  const std::string catalogueBefore = bytesOf(catalogueFile());
  log.clear();
  {
    // Room for the catalogue as it was, not for one more record.
    const FullDisk full(catalogueBefore.size());
    dropOnTrackWindow(program / "TonA.Wav");
    script("wait 100\n");
    ASSERT_TRUE(runFor(300));
  }
  Log shown = notices();
  // The drop changed the song, whose copy against a crash the full disk
  // refuses too: told once a run by the folder to make room in, never by a
  // working file's name.
  const std::string copyRefused = main->appMaster()->GetKonstante("M_WORK_COPY_FAILED");
  std::erase_if(shown, [&](const std::string& notice) {
    EXPECT_EQ(notice.find(".work~"), std::string::npos) << notice;
    return notice.find(copyRefused) != std::string::npos;
  });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(says(shown, "could not be written")) << shown[0];
  EXPECT_TRUE(says(shown, "Morvel40.inf")) << shown[0];
  EXPECT_EQ(bytesOf(catalogueFile()), catalogueBefore) << "the old catalogue is kept";
  EXPECT_EQ(leftovers(qsb()), Log{});

  log.clear();
  {
    const FullDisk full(1);
    main->PrepareExit();
  }
  shown = notices();
  EXPECT_TRUE(says(shown, "AllFXPresets.bin")) << (shown.empty() ? "no notice" : shown.back());
  EXPECT_FALSE(says(shown, "Morvel40.inf")) << "the catalogue was told of once";
  for (const std::string& s : shown) EXPECT_EQ(std::count(shown.begin(), shown.end(), s), 1) << s;
  EXPECT_EQ(leftovers(program), Log{});
  EXPECT_EQ(leftovers(qsb()), Log{});
}

// Under a file-size limit smaller than the song's own file nothing of it can
// be written anywhere, yet the start song is read whole; the save and the
// export that cannot be written are told and leave the files as they were.
TEST_F(UntrustedFiles, WhereNothingCanBeWrittenTheSongIsReadWholeAndNoFileIsEmptied) {
  copyDemoSong();
  const fs::path mix = root.path() / "c" / "Quelbo" / "Mix" / "start.mix";
  const fs::path oldExport = root.path() / "c" / "Quelbo" / "MIXWAVES" / "old.wav";
  put(oldExport, waveHeader(600000) + std::string(600000, '\x11'));
  for (const bool used : {false, true}) {
    SCOPED_TRACE(used ? "a used installation" : "a fresh one");
    if (used) {
      // Started and ended once as usual, its settings written.
      started();
      ASSERT_TRUE(runFor(300));
      main->PrepareExit();
      main.reset();
    }
    const std::string mixBefore = bytesOf(mix), exportBefore = bytesOf(oldExport);
    ASSERT_GT(mixBefore.size(), 4096u);
    const FullDisk limit(4096);
    started();
    ASSERT_TRUE(runFor(300));
    EXPECT_GE(clipCount(), 20u) << "the start song shows empty";
    EXPECT_EQ(main->state().CurrentMixPath, "C:\\Quelbo\\Mix\\start.mix");
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      log.clear();
      // Ctrl+S, and Enter on the name it proposes.
      script(
          "key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\nwait 300\nkey down RETURN\nkey up RETURN\n"
          "wait 300\nkey down RETURN\nkey up RETURN\nwait 100\n");
      ASSERT_TRUE(runFor(1500));
      // "old" is there: the person says it may be replaced, and the notice that it could not be is closed.
      menuEntry(3);
      script(
          "type old\nkey down RETURN\nkey up RETURN\nwait 300\nkey down RETURN\nkey up RETURN\nwait 300\n"
          "key down RETURN\nkey up RETURN\nwait 100\n");
      ASSERT_TRUE(runFor(1500));
      const Log shown = notices();
      EXPECT_TRUE(says(shown, "start.mix")) << "the failed save is not told";
      EXPECT_TRUE(says(shown, "old.wav")) << "the failed export is not told";
      EXPECT_EQ(bytesOf(mix), mixBefore);
      EXPECT_EQ(bytesOf(oldExport), exportBefore);
      EXPECT_GE(clipCount(), 20u);
    }
    main->PrepareExit();
    main.reset();
  }
}

// An installation whose catalogue cannot be written still takes a sound
// from outside: it becomes its clip, and only the catalogue's write is told.
TEST_F(UntrustedFiles, ASoundFromOutsideBecomesItsClipWhereTheCatalogueCannotBeWritten) {
  testsupport::TempDir outside;
  for (const bool used : {false, true}) {
    SCOPED_TRACE(used ? "a used installation" : "a fresh one");
    if (used) {
      main->PrepareExit();
      main.reset();
    }
    started();
    ASSERT_TRUE(runFor(300));
    const std::string catalogueBefore = bytesOf(catalogueFile());
    fs::permissions(qsb(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    log.clear();
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE("drop " + std::to_string(round));
      const fs::path tone = outside.path() / ("Звук " + std::to_string(used) + std::to_string(round) + " " +
                                              std::string(120, 'x') + ".wav");
      put(tone, waveHeader(4 * 75600) + std::string(4 * 75600, '\x10'));
      const std::size_t before = clipCount();
      dropOnTrackWindow(tone, round - 1 + (used ? 2 : 0));  // the first start's clips stay in the song
      EXPECT_EQ(clipCount(), before + 1) << "no clip";
      script("key down RETURN\nkey up RETURN\nwait 100\n");
      ASSERT_TRUE(runFor(300));
    }
    fs::permissions(qsb(), fs::perms::owner_write, fs::perm_options::add);
    const Log shown = notices();
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_TRUE(says(shown, "Morvel40.inf")) << shown[0];
    EXPECT_EQ(bytesOf(catalogueFile()), catalogueBefore);
  }
}

TEST_F(UntrustedFiles, SkinPicturesThatCannotBeReadAreNamedOnceAtTheStart) {
  const fs::path skin = world.programFolder() / "Skin" / "main" / "grafike";
  // A start that found the graphics block reads no picture file: the first start does.
  testsupport::forgetGraphicsBlock(world.programFolder());
  for (const char* picture : {"ma_animator_p.bmp", "ma_animator_a.bmp"}) put(skin / picture, "BM not a picture");
  started();
  ASSERT_TRUE(runFor(300));
  const Log shown = notices();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(says(shown, "could not be read")) << shown[0];
  EXPECT_NE(plat::text::findNoCase(shown[0], "ma_animator_p.bmp"), std::string::npos) << shown[0];
  EXPECT_NE(plat::text::findNoCase(shown[0], "ma_animator_a.bmp"), std::string::npos) << shown[0];
}

}  // namespace

}  // namespace programtest
