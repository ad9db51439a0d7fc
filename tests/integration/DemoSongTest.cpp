// The demo installation's start song: the program loads it when it starts, so
// the arranger holds its tracks and clips, and Play runs it with the displays
// and the level meters following.
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>

#include "ProgramFixture.h"
#include "features/arranger/qb_Arranger.h"
#include "platform/audioengine/song/MixData.h"
#include "platform/gfx/DrawText.h"
#include "platform/toollib/ToolLib.h"
#include "skin/elements/MCButton.h"
#include "skin/elements/MCText.h"
#include "features/message/qb_Message.h"
#include "support/WaveFiles.h"

using namespace programtest;

namespace {

class DemoSong : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    copyDemoSong();
  }
  qb_Arranger& arranger() { return *main->features().find<qb_Arranger>(); }
  MCAppMaster2& skin() { return *main->appMaster(); }
  std::string shown(const std::string& name) {
    auto* button = dynamic_cast<MCButton*>(skin().element(skin().GetElementIndex(name)));
    MCBitmap* picture = button ? button->picture(ElementState::Passive) : nullptr;
    return picture && picture->Text() ? picture->Text()->TText() : std::string("<no text>");
  }
  // The song the engine holds, as it would save it.
  plat::audioengine::Song engineSong() {
    char path[] = "C:\\Quelbo\\Mix\\engine-check.tmp";
    (void)plat::audioengine::SaveMix(path, 0);
    std::string bytes;
    plat::audioengine::MixDocument doc;
    EXPECT_TRUE(plat::files::readAll(path, bytes) && plat::audioengine::parseMix(bytes, doc));
    return doc.song;
  }
};

TEST_F(DemoSong, LoadsAtStartWithItsTracksAndClips) {
  started();
  ASSERT_TRUE(runFor(300));
  EXPECT_EQ(main->state().MixTitle, "Demo Song");
  EXPECT_EQ(main->state().MixAuthor, "Quelbo");
  EXPECT_EQ(proxy().R_GetMixLength(), 8);

  const plat::audioengine::Song song = engineSong();
  std::set<int32_t> tracks;
  for (const auto& clip : song.clips) {
    tracks.insert(clip.track);
    EXPECT_TRUE(plat::files::fileExists(clip.sound.file)) << clip.sound.file << " is not installed";
  }
  EXPECT_GE(song.clips.size(), 20u);
  EXPECT_EQ(tracks, (std::set<int32_t>{0, 1, 2, 3}));
}

// The load needs no writable program folder: here nothing can be written
// under the name the engine's part of the mix once went to, beside the program.
TEST_F(DemoSong, LoadsWhenTheProgramFolderTakesNoTemporaryFile) {
  std::filesystem::create_directories(program() / "mix4.tmp" / "taken");
  started();
  ASSERT_TRUE(runFor(300));
  EXPECT_EQ(main->state().MixTitle, "Demo Song");
  EXPECT_EQ(main->services().proxy.R_GetMixLength(), 8);
  EXPECT_GE(engineSong().clips.size(), 20u);
}

// The damaged-mix notice shows its message and the file name on lines of
// their own inside the dialog, instead of one line cut off at its edge.
TEST_F(DemoSong, ADamagedStartSongIsReportedOnLinesOfTheirOwn) {
  ASSERT_TRUE(plat::files::writeAll("C:\\Quelbo\\Mix\\start.mix", "cut short"));
  started(false);
  ASSERT_TRUE(runFor(300));
  auto* message = main->features().find<qb_Message>();
  ASSERT_TRUE(message != nullptr && message->messageInUse) << "no notice";
  auto* label = dynamic_cast<MCButton*>(skin().element(skin().GetElementIndex("DB_LABEL2")));
  ASSERT_NE(label, nullptr);
  MCText* text = label->picture(ElementState::Passive)->Text();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->TText(), "This mix file is damaged and cannot be loaded.\r\nC:\\Quelbo\\Mix\\start.mix");
  EXPECT_NE(text->DT_Flags & plat::DT_WORDBREAK, 0) << "the text wraps over the label's lines";
  EXPECT_EQ(text->DT_Flags & plat::DT_SINGLELINE, 0);
}

TEST_F(DemoSong, PlayRunsTheSongWithTimeBarAndMetersMoving) {
  started();
  ASSERT_TRUE(runFor(300));
  const std::string timeAtStart = shown("MA_DISPLAY_TIME");
  script("click " + std::to_string(centreOf("MA_PLAY").x) + " " + std::to_string(centreOf("MA_PLAY").y) + "\n");
  ASSERT_TRUE(runFor(200));
  ASSERT_TRUE(arranger().isPlaying);
  EXPECT_GT(skin().GetScrollerValue(arranger().VOLUME_PEGEL01_I), 0) << "the drums sound from the first beat";

  ASSERT_TRUE(runFor(2500));  // a bar lasts 1714 ms at 140 BPM
  EXPECT_NE(shown("MA_DISPLAY_TIME"), timeAtStart);
  EXPECT_EQ(main->state().CurrentBar, 2);
  EXPECT_NE(shown("MA_DISPLAY_POS").find('2'), std::string::npos) << shown("MA_DISPLAY_POS");
}

// A script's first click may come before the start song is in: it waits
// for the song, so Play plays it instead of lighting up over a song that
// loads afterwards and stands still.
TEST_F(DemoSong, PlayClickedWhileTheProgramStartsPlaysTheSong) {
  UniMatrix& m = make(false);
  plat::gui::ws().setInputScript(
      std::make_unique<plat::gui::InputScript>(plat::gui::InputScript::parse("wait 200\nclick 195 687\nwait 2500\n")));
  m.Main();
  const Log calls = engineCalls({"LoadMix", "MainPlay"});
  const auto load = std::find(calls.begin(), calls.end(), "LoadMix," + plat::files::tempFolder() + "mix4.tmp");
  ASSERT_NE(load, calls.end()) << ::testing::PrintToString(calls);
  EXPECT_NE(std::find(load, calls.end(), "MainPlay,1"), calls.end()) << ::testing::PrintToString(calls);
  EXPECT_EQ(std::find(calls.begin(), load, "MainPlay,1"), load) << "Play reached the engine before the song";
  EXPECT_GE(m.state().CurrentBar, 2) << "the song ran on";
}

// With QUELBO_AUDIO_OUT the engine writes what it plays: two bars of the demo
// song are the export's first two bars, frame for frame, from where Play fell
// (with the system's volume full, which an export never passes).
TEST_F(DemoSong, PlayingTwoBarsWritesWhatTheExportHolds) {
  const std::filesystem::path played = root.path() / "played.wav";
  const AudioOutSetting setting(played);
  int32_t left = 65536, right = 65536;
  plat::toollib::AMixerVol(left, right, 3);
  started();
  ASSERT_TRUE(runFor(300));
  script("click " + std::to_string(centreOf("MA_PLAY").x) + " " + std::to_string(centreOf("MA_PLAY").y) + "\n");
  ASSERT_TRUE(runFor(3700));  // two bars at 140 BPM, and a little
  char path[] = "C:\\Quelbo\\Mix\\two-bars.wav";
  ASSERT_EQ(plat::audioengine::ExportAudioMix(path), 0);

  auto read = [](const std::filesystem::path& host) {
    SF_INFO info{};
    std::vector<float> samples;
    if (SNDFILE* f = sf_open(host.c_str(), SFM_READ, &info)) {
      samples.resize(static_cast<std::size_t>(info.frames * info.channels));
      sf_readf_float(f, samples.data(), info.frames);
      sf_close(f);
    }
    return samples;
  };
  const std::vector<float> out = read(played), mix = read(root.path() / "c/Quelbo/Mix/two-bars.wav");
  auto firstSound = [](const std::vector<float>& s) {
    return std::find_if(s.begin(), s.end(), [](float v) { return v != 0.0f; }) - s.begin();
  };
  const std::size_t twoBars = 2 * 4 * 18900 * 2;  // interleaved samples
  ASSERT_GE(mix.size(), twoBars);
  const std::ptrdiff_t offset = firstSound(out) - firstSound(mix);
  ASSERT_GT(offset, 0) << "silence before Play";
  ASSERT_GE(out.size(), std::size_t(offset) + twoBars);
  for (std::size_t i = 0; i < twoBars; ++i) ASSERT_EQ(out[std::size_t(offset) + i], mix[i]) << "sample " << i;
  float peak = 0.0f;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.1f);
  EXPECT_LT(peak, 32767.0f / 32768.0f) << "headroom: never at the clamp";
}

// A float sound with a few NaN and infinite samples (a damaged file) in a
// clip: what is heard is the sound with short silences, never full-scale noise.
TEST_F(DemoSong, ADamagedFloatSoundInAClipIsHeardWithoutNoise) {
  std::vector<float> stored(2 * 44100 * 2);
  for (std::size_t i = 0; i < stored.size(); ++i)
    stored[i] = i % 997 == 0    ? std::nanf("")
                : i % 1999 == 0 ? std::numeric_limits<float>::infinity()
                                : 0.5f * std::sin(float(i / 2) * 0.05f);
  ASSERT_TRUE(testsupport::wave::writeFloats(root.path() / "c" / "Quelbo" / "damaged.wav", 2, stored));
  const std::filesystem::path played = root.path() / "played.wav";
  std::optional<AudioOutSetting> setting(played);
  started();
  ASSERT_TRUE(runFor(300));
  ASSERT_EQ(proxy().R_ClearAll(), 0);
  ASSERT_EQ(proxy().R_ArrangerCreateNewClip(0, 0.0f, 4, "damaged", "C:\\Quelbo\\damaged.wav", 1, 0, 0, 0, 0, 0, -1), 0);
  script("click " + pointText(centreOf("MA_PLAY")) + "\n");
  ASSERT_TRUE(runFor(1500));
  main.reset();  // the output file is complete once the program has gone
  setting.reset();
  const testsupport::wave::Samples out = testsupport::wave::read(played);
  std::size_t loud = 0;
  double sum = 0;
  for (float v : out.values) {
    loud += std::fabs(v) > 0.95f ? 1 : 0;
    sum += double(v) * v;
  }
  ASSERT_FALSE(out.values.empty());
  EXPECT_GT(std::sqrt(sum / double(out.values.size())), 0.05) << "the sound is heard";
  EXPECT_EQ(loud, 0u) << "of " << out.values.size() << " samples at full scale";
}

}  // namespace
