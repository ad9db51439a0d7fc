// What is heard the second time a person does something that sounds: the
// song played again after Stop, a take recorded again, the song exported
// again over the same file, each at once on the same installation and on
// one a day of use left. The second time sounds as the first did, or as
// the song and the input are now; nothing of the first time is lost.
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "ProgramFixture.h"
#include "features/message/qb_Message.h"
#include "features/recording/qb_RecordingStudio.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/media/WaveFile.h"
#include "platform/toollib/ToolLib.h"
#include "support/WaveFiles.h"

using namespace programtest;

namespace {

namespace wave = testsupport::wave;

class SecondTimeSound : public DemoSongProgramTest {
 protected:
  void SetUp() override {
    DemoSongProgramTest::SetUp();
    if (IsSkipped()) return;
    // Full wave volume: what is heard is then what an export holds.
    int32_t left = 65536, right = 65536;
    plat::toollib::AMixerVol(left, right, 3);
    out.emplace(played());
  }
  void TearDown() override {
    ProgramTest::TearDown();
    out.reset();
  }
  std::filesystem::path played() const { return root.path() / "played.wav"; }
  // Frames heard so far: the file follows the clock, its header every write.
  int64_t heardFrames() { return wave::read(played()).frames(); }
  // The frames heard from `from` on, interleaved.
  std::vector<float> heardSince(int64_t from) {
    const wave::Samples all = wave::read(played());
    const auto at = std::min(all.values.size(), std::size_t(from * all.channels));
    return {all.values.begin() + std::ptrdiff_t(at), all.values.end()};
  }
  // The song as it is now exported through the engine into `name` in the mix folder.
  std::vector<float> exported(const std::string& name) {
    std::string path = "C:\\Quelbo\\Mix\\" + name;
    EXPECT_EQ(plat::audioengine::ExportAudioMix(path.data()), 0);
    return wave::read(plat::files::toHost(path)).values;
  }
  // The frame of `whole` that the first sounding frame of `part` is (-1:
  // none), as far as the part goes on alike.
  static int64_t firstSound(const std::vector<float>& s) {
    const auto sound = std::find_if(s.begin(), s.end(), [](float v) { return v != 0.0f; });
    return sound == s.end() ? -1 : int64_t(sound - s.begin()) / 2;
  }
  static int64_t lastSound(const std::vector<float>& s) {
    const auto sound = std::find_if(s.rbegin(), s.rend(), [](float v) { return v != 0.0f; });
    return sound == s.rend() ? -1 : int64_t(s.rend() - sound - 1) / 2;
  }
  static int64_t whereIn(const std::vector<float>& whole, const std::vector<float>& part) {
    const int64_t lead = firstSound(part);
    if (lead < 0) return -1;
    const std::size_t from = std::size_t(lead) * 2;
    const std::size_t n = std::min<std::size_t>(part.size() - from, 2 * 20000);
    for (std::size_t at = 0; at + n <= whole.size(); at += 2)
      if (std::equal(part.begin() + std::ptrdiff_t(from), part.begin() + std::ptrdiff_t(from + n),
                     whole.begin() + std::ptrdiff_t(at)))
        return int64_t(at) / 2;
    return -1;
  }
  void press(const char* button, uint32_t ms) {
    script("click " + pointText(centreOf(button)) + "\n");
    ASSERT_TRUE(runFor(ms));
  }
  std::optional<AudioOutSetting> out;
};

// Play from the song's start, Stop, and Play again: each play sounds as the
// song's export from where it began, the first from the start, the second
// from where the first was stopped; and so again at once, and on the next
// day, with the song that day left.
TEST_F(SecondTimeSound, PlayAfterStopGoesOnWithTheSongsOwnSound) {
  started(false);
  ASSERT_TRUE(runFor(300));
  secondTime([&](int n) {
    main->organizer().SzenenUmschalten("MAIN");
    ASSERT_TRUE(runFor(200));
    const std::vector<float> song = exported("song " + std::to_string(n) + ".wav");
    ASSERT_FALSE(song.empty());
    press("MA_START", 200);
    int64_t from = heardFrames();
    press("MA_PLAY", 2500);
    press("MA_STOP", 200);
    std::vector<float> first = heardSince(from);
    EXPECT_EQ(whereIn(song, first), firstSound(song)) << "the first play is not the song from its start";
    from = heardFrames();
    press("MA_PLAY", 1500);
    press("MA_STOP", 200);
    const int64_t second = whereIn(song, heardSince(from));
    // Stop keeps the position where the song was: the next Play goes on from there.
    EXPECT_NEAR(double(second), double(whereIn(song, first) + lastSound(first) - firstSound(first) + 1), 2.0)
        << "the second play does not go on where the first stopped";
  });
}

// A take recorded, saved with Ctrl+S and the name proposed, and recorded
// again: each take is a new sample in a file of its own, the earlier ones
// kept byte for byte, and each holds the input as it came, unchanged.
TEST_F(SecondTimeSound, ATakeRecordedAgainIsANewTakeAndKeepsTheFirst) {
  // A ramp that never repeats within a take: frame i is (i % 30000, -(i % 30000) / 2).
  plat::media::Pcm16 input;
  input.rate = 44100;
  input.channels = 2;
  for (int32_t i = 0; i < 20 * 44100; ++i) {
    input.samples.push_back(int16_t(i % 30000));
    input.samples.push_back(int16_t(-(i % 30000) / 2));
  }
  ASSERT_TRUE(plat::media::writeWaveFile("C:\\input.wav", input));
  setenv("QUELBO_RECORD_INPUT", (root.path() / "c" / "input.wav").c_str(), 1);
  struct Unset {
    ~Unset() { unsetenv("QUELBO_RECORD_INPUT"); }
  } unset;
  const std::filesystem::path saved = root.path() / "c" / "Quelbo" / "RECSAV";
  std::map<std::filesystem::path, std::string> takes;  // each take saved so far, and its bytes
  const auto bytes = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  started(false);
  ASSERT_TRUE(runFor(300));
  secondTime([&](int) {
    showScene("RECORDINGSTUDIO");
    clickOn("RS_RECORD");
    ASSERT_TRUE(runFor(1500));
    clickOn("RS_STOP");
    keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
    keys("key down RETURN\nkey up RETURN\n");
    ASSERT_FALSE(main->features().find<qb_Message>()->messageInUse) << "the save was refused";
    std::vector<std::filesystem::path> added;
    for (const auto& e : std::filesystem::directory_iterator(saved))
      if (!takes.count(e.path())) added.push_back(e.path());
    ASSERT_EQ(added.size(), 1u) << "the take is not one new file";
    for (const auto& [file, was] : takes) EXPECT_EQ(bytes(file), was) << file << " changed";
    takes[added[0]] = bytes(added[0]);
    plat::media::Pcm16 take;
    ASSERT_TRUE(plat::media::readWaveFile(plat::files::toWindows(added[0]), take));
    // The take from where it sets in (a take begun within a beat waits for
    // it in silence) up to the silence its clip's whole bars end with. It is
    // kept at the song's base tempo: at another tempo the input comes
    // quicker or slower by as much, and its ramp rises by as much a frame.
    std::size_t begin = 0, end = take.samples.size();
    while (begin < end && take.samples[begin] == 0) ++begin;
    while (end > begin && take.samples[end - 1] == 0) --end;
    begin /= 2;
    end /= 2;
    ASSERT_GT(end - begin, std::size_t(44100)) << added[0] << " holds less than the second recorded";
    const double rise = main->state().BpmBase / main->state().CurrentTempo;
    std::size_t unlike = 0;
    // Where the ramp begins anew, and at the take's end where the input
    // breaks off, a tempo's resampling rings a little.
    for (std::size_t f = begin + 1; f + 64 < end; ++f) {
      const int l = take.samples[2 * f], before = take.samples[2 * f - 2], r = take.samples[2 * f + 1];
      if (std::min(l, before) < 150 || std::max(l, before) > 30000 - 150) continue;
      if (std::abs(l - before - rise) > 1.0 || std::abs(r + l / 2.0) > 1.0) ++unlike;
    }
    EXPECT_EQ(unlike, 0u) << added[0] << " is not the input as it came, at tempo " << main->state().CurrentTempo;
  });
}

// The song exported through the track window's menu over the same file
// again and again: the file is each time the song as it is then, as the
// engine exports it.
TEST_F(SecondTimeSound, AnExportAgainOverTheSameFileIsTheSongAsItIsNow) {
  const std::string name = "\xE6\x9B\xB2 \xD0\xBF\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F exported again and again";
  started(false);
  ASSERT_TRUE(runFor(300));
  secondTime([&](int n) {
    main->organizer().SzenenUmschalten("MAIN");
    ASSERT_TRUE(runFor(200));
    menuEntry(3);
    // Over an earlier export the person says it may be replaced.
    const std::filesystem::path there = root.path() / "c" / "Quelbo" / "MIXWAVES" / (name + ".wav");
    if (std::filesystem::exists(there)) {
      typeNameReplacing(name);
    } else {
      typeName(name);
    }
    ASSERT_TRUE(runFor(1500));
    ASSERT_FALSE(main->features().find<qb_Message>()->messageInUse) << "the export was refused";
    const std::vector<float> file = wave::read(there).values;
    EXPECT_FALSE(file.empty());
    EXPECT_TRUE(file == exported("as the engine exports " + std::to_string(n) + ".wav"))
        << "the file is not the song as it is now";
  });
}

// The song played from its start, stopped and let ring out, and played from
// its start again, with each master effect of the mixer on: the second play
// sounds as the first, frame for frame, nothing of the first one's echo or
// reverb left in it.
TEST_F(SecondTimeSound, PlayFromTheStartAgainSoundsAsTheFirstWithEveryMasterEffect) {
  started(false);
  ASSERT_TRUE(runFor(300));
  const auto key = [&](const char* k, uint32_t ms) {
    script(std::string("key down ") + k + "\nkey up " + k + "\n");
    EXPECT_TRUE(runFor(ms));
  };
  // A play from the start, and a while after Stop for a tail to ring out.
  const auto playFromTheStart = [&] {
    key("HOME", 200);
    const int64_t from = heardFrames();
    key("SPACE", 1500);
    key("SPACE", 3000);
    std::vector<float> heard = heardSince(from);
    heard.resize(std::size_t(2 * 44100 * 4));
    return heard;
  };
  showScene("MIXER");
  const std::vector<float> plain = playFromTheStart();
  ASSERT_NE(firstSound(plain), -1) << "nothing was heard";
  for (const char* effect : {"MX_ECHO_ON", "MX_REVERB_ON", "MX_CHORUS_ON", "MX_COMPRESSOR_ON"}) {
    SCOPED_TRACE(effect);
    clickOn(effect);
    std::vector<float> first;
    repeated(2, [&](int n) {
      const std::vector<float> heard = playFromTheStart();
      if (n == 1) {
        first = heard;
        EXPECT_NE(heard, plain) << "the effect is not heard";
      } else {
        EXPECT_TRUE(heard == first) << "the second play sounds otherwise, from frame " << whereIn(first, heard);
      }
    });
    clickOn(effect);
  }
}

}  // namespace
