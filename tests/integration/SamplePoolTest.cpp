// The sample pool in the running program on the demo installation: the
// library's catalogue read at start, a WAV imported into its group and kept
// across a restart with the name it was given, a deleted one gone for good,
// and a library sample pre-listened out of its block file.
//
// No scene reaches import, rename or delete yet (the pool scene and the main
// file menu come later): the test calls the pool's catalogue as they will.
#include <sndfile.h>

#include <cmath>

#include "ProgramFixture.h"
#include "platform/files/WorkingFiles.h"
#include "support/TempDir.h"
#include "support/WaveFiles.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/audioengine/song/Sound.h"
#include "platform/media/Mci.h"
#include "platform/media/WaveFile.h"
#include "platform/sounddevice/SoundDevice.h"

using namespace programtest;

namespace {

class SamplePoolTest : public ProgramTest {
 protected:
  // The demo installation's sound library beside its program folder.
  void SetUp() override {
    ProgramTest::SetUp();
    copyDemoLibrary(std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  allSamples& samples() { return main->features().find<qb_SamplePool>()->samples; }
  // A one-bar sine written by libsndfile at a rate and depth of its own.
  void writeWave(const std::string& relative, int rate, int format) {
    const std::filesystem::path host = root.path() / relative;
    std::filesystem::create_directories(host.parent_path());
    SF_INFO info{};
    info.samplerate = rate, info.channels = 2, info.format = SF_FORMAT_WAV | format;
    SNDFILE* f = sf_open(host.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    const int frames = int(int64_t(rate) * 75600 / 44100);
    std::vector<double> s(std::size_t(frames) * 2);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.4 * std::sin(double(i / 2) * 0.03);
    sf_writef_double(f, s.data(), frames);
    sf_close(f);
  }
  std::string catalogueText() { return root.read("c/Quelbo/Morvel4/QSB/Morvel40.inf"); }
};

TEST_F(SamplePoolTest, TheDemoLibrarysCatalogueIsReadAtStart) {
  started(false);
  const SampleCatalogue& cat = samples().catalogue;
  EXPECT_EQ(cat.count(), 22);
  EXPECT_EQ(cat.record(cat.find("Demo Beat"))->loopFlag, 1);
  EXPECT_EQ(cat.firstOwnItem, 16);
  EXPECT_EQ(cat.groupCounters[13], 2);
  EXPECT_EQ(cat.blockFolders.count("1"), 1u);
}

// A WAV dropped from outside on the open pool goes into the own group,
// outlives a restart, and a rename and a delete outlive the next ones. One
// from outside the installation is kept by its path on drive Z, which still
// finds it at the next start.
TEST_F(SamplePoolTest, AWaveDroppedOnThePoolIsImportedAndKeptAcrossRestarts) {
  writeWave("c/Import/Snap.wav", 44100, SF_FORMAT_PCM_16);
  const testsupport::TempDir outside;
  const std::filesystem::path clap = outside.path() / "Clap.wav";
  ASSERT_TRUE(testsupport::wave::writeSine(clap, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 75600));
  started(false);
  ASSERT_TRUE(runFor(300));
  const plat::Point button = centreOf("MA_SAMPLEPOOL");
  script("click " + std::to_string(button.x) + " " + std::to_string(button.y) + "\nwait 200\n");
  ASSERT_TRUE(runFor(400));
  const plat::Point pool = centreOf("SP_BACKGROUND");
  for (const std::filesystem::path& file : {root.path() / "c/Import/Snap.wav", clap}) {
    script("drop " + std::to_string(pool.x) + " " + std::to_string(pool.y) + " " + file.string() + "\n");
    ASSERT_TRUE(runFor(400));
  }
  const SampleCatalogue* cat = &samples().catalogue;
  ASSERT_EQ(cat->count(), 24);
  const int32_t item = cat->find("Snap.wav");
  ASSERT_NE(item, 0);
  EXPECT_EQ(cat->record(item)->group, 12);
  EXPECT_EQ(cat->record(item)->file, "C:\\Import\\Snap.wav");
  EXPECT_NE(catalogueText().find("\"Snap.wav\""), std::string::npos) << "written at once";
  const std::string clapOnZ = plat::files::toWindows(clap);
  ASSERT_EQ(clapOnZ.substr(0, 3), "Z:\\");
  ASSERT_NE(cat->find("Clap.wav"), 0);
  EXPECT_EQ(cat->record(cat->find("Clap.wav"))->file, clapOnZ);

  restart();
  cat = &samples().catalogue;
  ASSERT_NE(cat->find("Snap.wav"), 0) << "read back after the restart";
  EXPECT_EQ(cat->record(cat->find("Snap.wav"))->group, 12);
  ASSERT_NE(cat->find("Clap.wav"), 0) << "its file found again at the start";
  EXPECT_EQ(cat->record(cat->find("Clap.wav"))->file, clapOnZ);
  samples().DeleteSample("Clap.wav", true);

  samples().RenameSample("Snap.wav", "Finger Snap");
  restart();
  cat = &samples().catalogue;
  EXPECT_EQ(cat->find("Snap.wav"), 0);
  ASSERT_NE(cat->find("Finger Snap"), 0);
  EXPECT_EQ(cat->record(cat->find("Finger Snap"))->file, "C:\\Import\\Snap.wav");

  samples().DeleteSample("Finger Snap", true);
  restart();
  EXPECT_EQ(samples().catalogue.find("Finger Snap"), 0);
  EXPECT_EQ(samples().catalogue.count(), 22);
}

TEST_F(SamplePoolTest, AnImportedWaveIsKeptWithItsNameAcrossARestartAndADeletedOneIsGone) {
  writeWave("c/Import/Loop 48k.wav", 48000, SF_FORMAT_PCM_24);
  writeWave("c/Import/Hit.wav", 44100, SF_FORMAT_PCM_16);
  started(false);
  samples().ImportDroppedFiles("C:\\Import\\Loop 48k.wav C:\\Import\\Hit.wav");
  const SampleCatalogue* cat = &samples().catalogue;
  ASSERT_EQ(cat->count(), 24);
  EXPECT_EQ(cat->record(cat->find("Loop 48k.wav"))->group, 12);
  EXPECT_EQ(cat->record(cat->find("Hit.wav"))->length, 4);
  EXPECT_EQ(cat->groupCounters[12], 2);
  EXPECT_NE(catalogueText().find("\"Hit.wav\""), std::string::npos) << "written at once";

  samples().RenameSample("Loop 48k.wav", "My Loop");
  samples().DeleteSample("Hit.wav", true);
  restart();

  cat = &samples().catalogue;
  EXPECT_EQ(cat->count(), 23);
  const SampleRecord* loop = cat->record(cat->find("My Loop"));
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->group, 12);
  EXPECT_EQ(loop->file, "C:\\Quelbo\\WEBWAVES\\Loop 48k.wav");
  EXPECT_EQ(loop->length, 4);
  EXPECT_EQ(cat->find("Hit.wav"), 0);
  EXPECT_EQ(cat->find("Loop 48k.wav"), 0);
  EXPECT_TRUE(std::filesystem::exists(root.path() / "c/Import/Hit.wav")) << "the file itself stays";
}

// The pre-listen sounds through the engine: QUELBO_AUDIO_OUT holds it.
TEST_F(SamplePoolTest, ALibrarySampleIsPreListenedFromItsBlockThroughTheEngine) {
  const std::filesystem::path played = root.path() / "played.wav";
  const AudioOutSetting setting(played);
  started(false);
  ASSERT_TRUE(runFor(200));
  main->features().find<qb_SamplePool>()->actualGroupNum = 13;
  samples().PreviewSample("Deep Kick");
  EXPECT_EQ(plat::media::mciState().wavePath, plat::files::workingFile("PitchQsbTemp.wav"));
  EXPECT_TRUE(plat::media::mciState().wavePlaying);
  EXPECT_TRUE(plat::files::fileExists(plat::files::workingFile("qsbTemp.wav")));
  ASSERT_TRUE(runFor(600));
  main->ExitApplication();
  SF_INFO info{};
  SNDFILE* f = sf_open(played.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  std::vector<float> out(static_cast<std::size_t>(info.frames * info.channels));
  sf_readf_float(f, out.data(), info.frames);
  sf_close(f);
  float peak = 0.0f;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.1f) << "the kick was heard";
}

// A sample file is heard from the disk as it plays: longer than what the
// engine holds of it at a time, at any rate and channel count, from any
// position, the output holds it frame for frame as the whole file brought
// to 44.1 kHz stereo.
TEST_F(SamplePoolTest, ASampleFileIsPreListenedFrameForFrameFromWhereItStarts) {
  const struct {
    const char* what;
    int32_t rate, channels, fromMs;
  } cases[] = {
      {"44.1 kHz stereo from its start", 44100, 2, 0},
      {"44.1 kHz stereo from a second in", 44100, 2, 1000},
      {"22.05 kHz mono", 22050, 1, 0},
      {"48 kHz stereo from half a second in", 48000, 2, 500},
  };
  const std::filesystem::path played = root.path() / "played.wav";
  const AudioOutSetting setting(played);
  started(false);
  // Full, and the sound below the mixer's headroom: the output holds it as the file does.
  plat::sounddevice::setWaveVolume({1.0, 1.0});
  plat::audioengine::SetMasterVolume(1.0);
  qb_WavPlayer& player = main->services().poolPlayer;
  std::filesystem::create_directories(root.path() / "c" / "Heard");
  std::vector<std::vector<int16_t>> expected;
  for (const auto& c : cases) {
    // Six seconds that never repeat and never fall silent, each channel its own.
    plat::media::Pcm16 file;
    file.rate = c.rate, file.channels = c.channels;
    const int64_t frames = int64_t(6) * c.rate;
    for (int64_t i = 0; i < frames; ++i)
      for (int32_t ch = 0; ch < c.channels; ++ch)
        file.samples.push_back(int16_t((ch == 0 ? 1 : -1) * (1000 + (i * 7 + ch * 333) % 11000)));
    const std::string path = std::string("C:\\Heard\\") + std::to_string(expected.size()) + ".wav";
    ASSERT_TRUE(plat::media::writeWaveFile(path, file));
    const int64_t first = int64_t(c.fromMs) * c.rate / 1000;
    std::vector<float> floats;
    for (std::size_t i = std::size_t(first * c.channels); i < file.samples.size(); ++i)
      floats.push_back(float(file.samples[i]) / 32768.0f);
    const std::vector<float> stereo = plat::audioengine::toStereo44k(floats, c.channels, c.rate);
    std::vector<int16_t> pcm(stereo.size());
    plat::audioengine::toPcm16(stereo.data(), pcm.data(), pcm.size());
    expected.push_back(std::move(pcm));
    ASSERT_TRUE(runFor(200));
    player.PlayerStop();
    player.position = c.fromMs;
    player.PlayerStart(path);
    ASSERT_TRUE(runFor(7000 - c.fromMs));
  }
  main->ExitApplication();
  plat::sounddevice::setWaveVolume({});
  plat::media::Pcm16 out;
  ASSERT_TRUE(plat::media::readWaveFile(plat::files::toWindows(played), out));
  // Each sound follows a silence: it begins at the first frame that sounds after one.
  std::size_t at = 0;
  for (std::size_t k = 0; k < expected.size(); ++k) {
    while (at < out.samples.size() && out.samples[at] == 0 && out.samples[at + 1] == 0) at += 2;
    ASSERT_LE(at + expected[k].size(), out.samples.size()) << cases[k].what;
    // The player may end it a millisecond before its last frame: the last tenth of a second is left out.
    const auto heard = expected[k].end() - 2 * 4410;
    EXPECT_TRUE(std::equal(expected[k].begin(), heard, out.samples.begin() + std::ptrdiff_t(at))) << cases[k].what;
    at += expected[k].size();
  }
}

}  // namespace
