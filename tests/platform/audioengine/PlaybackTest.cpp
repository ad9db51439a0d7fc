// What the engine plays: on the headless backend the output runs with the
// clock and QUELBO_AUDIO_OUT receives it, frame for frame as the export mixes
// the same song; with a (dummy) audio device the callback thread plays it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "AudioEngineFixture.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/audioengine/mixing/Mixdown.h"
#include "platform/audioengine/mixing/Mixer.h"
#include "platform/audioengine/output/Output.h"
#include "platform/sounddevice/SoundDevice.h"
#include "support/AllocationWatch.h"

namespace ae = plat::audioengine;
using engine_test::click;
using engine_test::clip;
using engine_test::EngineFixture;
using engine_test::kBeat;
using engine_test::readBack;
using engine_test::sounding;
using engine_test::Text;
using engine_test::Wave;

namespace {

constexpr uint32_t kBarMs = 1715;  // a bar at 140 beats a minute, and a little

class Playback : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    out_ = temp_.path() / "played.wav";
    setenv("QUELBO_AUDIO_OUT", out_.c_str(), 1);
    writeFile("c/S/a.wav", click(16384));  // 0.5
    writeFile("c/S/b.wav", click(-8192));  // -0.25
    // The system's wave volume full: what is played is what the engine mixes.
    plat::sounddevice::setWaveVolume({1.0, 1.0});
  }
  void TearDown() override {
    plat::sounddevice::setWaveVolume({});
    unsetenv("QUELBO_AUDIO_OUT");
    EngineFixture::TearDown();
  }
  // Starts the engine: the output counts its frames from here.
  void begin() {
    start();
    opened_ = plat::clock::now();
  }
  int64_t frameNow() const { return int64_t(plat::clock::now() - opened_) * 44100 / 1000; }
  // Starts playing; the output frame where it starts.
  int64_t play() {
    const int64_t at = frameNow();
    ae::MainPlay(1);
    return at;
  }
  Wave played() {
    ae::DoAudioProxyCleanUp();
    return readBack(out_);
  }
  Wave exported(const std::string& name) {
    Text path("C:\\Out\\" + name);
    EXPECT_EQ(ae::ExportAudioMix(path.p()), 0);
    return readBack(temp_.path() / "c/Out" / name);
  }
  std::vector<int64_t> clickFrames(const Wave& w, int ch = 0) {
    std::vector<int64_t> frames;
    for (const auto& [frame, value] : sounding(w, ch)) frames.push_back(frame);
    return frames;
  }

  std::filesystem::path out_;
  uint32_t opened_ = 0;
};

}  // namespace

TEST_F(Playback, PlaysTheSongFrameForFrameAsTheExportAndStopsWhenStopped) {
  begin();
  clip(0, 0, 1, "a", "C:\\S\\a.wav");
  clip(1, 2, 1, "b", "C:\\S\\b.wav");
  clip(2, 5, 3, "a", "C:\\S\\a.wav");   // repeats its one-beat sample
  clip(3, 0, 16, "a", "C:\\S\\a.wav");  // a click on every beat, past the stop
  run(100);
  const int64_t playAt = play();
  run(2 * kBarMs + 50);
  const int64_t stopAt = frameNow();
  ae::MainPlay(0);
  run(1000);
  const int64_t endAt = frameNow();
  const Wave e = exported("mix.wav");
  const Wave w = played();
  ASSERT_EQ(w.rate, 44100);
  ASSERT_EQ(w.channels, 2);
  EXPECT_EQ(w.frames(), endAt);
  ASSERT_GE(e.frames(), 8 * kBeat);
  for (int64_t i = 0; i < 8 * kBeat; ++i)
    for (int ch : {0, 1}) ASSERT_EQ(w.at(playAt + i, ch), e.at(i, ch)) << "frame " << i << " channel " << ch;
  std::vector<int64_t> beats;  // the every-beat clicks up to the stop, nothing after it
  for (int64_t f = playAt; f < stopAt; f += kBeat) beats.push_back(f);
  EXPECT_EQ(clickFrames(w), beats);
}

// A long recording in a song at another tempo than the base is played and
// exported at the song's speed as it goes: starting and playing such a song
// takes no memory that grows with the recording (its re-pitched copy would
// be twice the recording as read), and the export plays it as it sounds.
TEST_F(Playback, ALongRecordingAtAnotherTempoIsPlayedWithoutARepitchedCopy) {
  constexpr int64_t kFrames = 300000;  // 1.2 MB as read; a re-pitched copy in floats would be 2.5 MB
  std::vector<int16_t> noise(std::size_t(kFrames) * 2);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = int16_t((i * 7919) % 30000 - 15000);
  writeFile("c/S/long.wav", engine_test::wavBytes(noise, 2));
  begin();
  ae::SetMasterPitch(132.0 / 140.0);
  clip(0, 0, 16, "long", "C:\\S\\long.wav");
  testsupport::AllocationWatch watch;
  run(100);
  const int64_t playAt = play();
  run(2 * kBarMs);
  ae::MainPlay(0);
  Text path("C:\\Out\\long.wav");
  ASSERT_EQ(ae::ExportAudioMix(path.p()), 0);
  EXPECT_LT(watch.largest(), std::size_t(1) << 20);
  const Wave e = readBack(temp_.path() / "c/Out/long.wav");
  const Wave w = played();
  // What was heard is what the export holds, the recording at the song's speed.
  const double speed = 132.0 / 140.0;
  for (int64_t i = 0; i < 3 * kBeat; i += 97) {
    const double src = double(i) * speed;
    const auto a = int64_t(src);
    const double t = src - double(a);
    const double expected = (noise[std::size_t(a) * 2] * (1 - t) + noise[std::size_t(a + 1) * 2] * t) / 32768.0;
    ASSERT_NEAR(e.at(i, 0), expected, 1e-3) << "frame " << i;
    ASSERT_EQ(w.at(playAt + i, 0), e.at(i, 0)) << "frame " << i;
  }
}

// With the count-in the song holds its place for a bar, silent, and then
// plays from where it was started: its beats fall where the count-in said.
// At another tempo the bar lasts the song's bar, and the song's samples play
// at the song's speed (their clicks stay on the beats).
TEST_F(Playback, TheCountInHoldsTheSongForOneBarAtItsTempo) {
  begin();
  clip(0, 4, 4, "a", "C:\\S\\a.wav");  // a click on every beat of bar 2
  const double tempos[] = {90.0, 140.0, 180.0};
  std::vector<int64_t> starts;
  ae::SetPlaybackType(7);
  for (const double bpm : tempos) {
    SCOPED_TRACE(std::to_string(int(bpm)) + " BPM");
    ae::SetMasterPitch(bpm / 140.0);
    ae::AudioSeekToBar(1);
    const auto barMs = uint32_t(4 * 60000.0 / bpm);
    starts.push_back(play());
    run(barMs - 20);
    double pos = 0, countIn = 0;
    ae::GetPlayPos(&pos);
    ae::GetCountInPlayPos(&countIn);
    EXPECT_EQ(pos, 4.0) << "the playhead waits";
    EXPECT_LT(countIn, 0.0);
    run(barMs + 100);
    ae::MainPlay(0);
    run(100);
  }
  starts.push_back(INT64_MAX);
  const Wave w = played();
  for (std::size_t t = 0; t < std::size(tempos); ++t) {
    SCOPED_TRACE(std::to_string(int(tempos[t])) + " BPM");
    // A click played at another speed may spread over two frames: the first counts.
    std::vector<int64_t> clicks;
    for (int64_t f : clickFrames(w))
      if (f >= starts[t] && f < starts[t + 1] && (clicks.empty() || f - starts[t] > clicks.back() + 4))
        clicks.push_back(f - starts[t]);
    const double beat = 44100.0 * 60.0 / tempos[t];
    ASSERT_EQ(clicks.size(), 4u);
    for (std::size_t i = 0; i < clicks.size(); ++i)
      EXPECT_NEAR(double(clicks[i]), (4.0 + double(i)) * beat, 45.0) << "beat " << i + 1;
  }
}

// The metronome clicks on every beat of the song's tempo, the bar's first
// beat louder, while the song plays; with the count-in its own click counts
// one bar in first. Neither is in the export, and a count-in asked for while
// the song plays waits for the next start.
TEST_F(Playback, TheMetronomeClicksOnEveryBeatAndTheCountInCountsOneBarIn) {
  writeFile("c/P/metro.wav", click(8192));     // 0.25
  writeFile("c/P/counter.wav", click(-8192));  // -0.25
  begin();
  Text metro("C:\\P\\metro.wav"), counter("C:\\P\\counter.wav");
  ae::SetMetronomeWave(metro.p());
  ae::SetCountInWave(counter.p());
  clip(0, 64, 1, "a", "C:\\S\\a.wav");  // far beyond what plays: the export's one sound
  const struct {
    double bpm;
    int32_t type;
    int32_t typeWhilePlaying;  // set half a bar in
  } cases[] = {{140, 3, 3}, {96, 3, 3}, {96, 7, 7}, {140, 5, 5}, {140, 1, 5}, {96, 1, 1}};
  constexpr uint32_t kPlayedMs = 2 * 2500 + 300;  // two bars at 96, and a little
  std::vector<int64_t> starts;
  for (const auto& c : cases) {
    ae::SetMasterPitch(c.bpm / 140.0);
    ae::AudioSeekToBar(0);
    ae::SetPlaybackType(c.type);
    starts.push_back(play());
    run(uint32_t(2 * 60000.0 / c.bpm));
    ae::SetPlaybackType(c.typeWhilePlaying);
    run(kPlayedMs - uint32_t(2 * 60000.0 / c.bpm));
    ae::MainPlay(0);
    run(300);
  }
  ae::SetMasterPitch(1.0);  // the clip's one frame stays one frame
  const Wave e = exported("clicks.wav");
  const Wave w = played();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(std::to_string(int(c.bpm)) + " BPM, type " + std::to_string(c.type));
    const double beat = 44100.0 * 60.0 / c.bpm;
    std::vector<std::pair<int64_t, float>> expected;
    const bool countIn = (c.type & 4) != 0;
    const int64_t bar = std::llround(4 * beat);
    if (countIn)
      for (int m = 4; m >= 1; --m) expected.push_back({bar - std::llround(m * beat), m == 4 ? -0.25f : -0.125f});
    if ((c.type & 2) != 0)
      for (int64_t k = 0; (countIn ? bar : 0) + std::llround(double(k) * beat) < kPlayedMs * 44100 / 1000; ++k)
        expected.push_back({(countIn ? bar : 0) + std::llround(double(k) * beat), k % 4 == 0 ? 0.25f : 0.125f});
    std::vector<std::pair<int64_t, float>> heard;
    for (const auto& [frame, value] : sounding(w, 0))
      if (frame >= starts[i] && frame < starts[i] + int64_t(kPlayedMs + 300) * 44100 / 1000)
        heard.push_back({frame - starts[i], value});
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t k = 0; k < heard.size(); ++k) {
      EXPECT_NEAR(double(heard[k].first), double(expected[k].first), 1.0) << "click " << k;
      EXPECT_NEAR(heard[k].second, expected[k].second, 0.001) << "click " << k;
    }
  }
  EXPECT_EQ(sounding(e, 0).size(), 1u) << "the export holds its clip and no click";
}

// The count-in is the bar before the start on the song's own beats: from a
// start inside a beat (or just before a bar's line) its clicks, the last of
// them and the song's first beat are each one beat apart, and the click on a
// bar's first beat is the louder one.
TEST_F(Playback, TheCountInLeadsIntoAStartInsideABarOnTheSongsBeats) {
  writeFile("c/P/metro.wav", click(8192));     // 0.25
  writeFile("c/P/counter.wav", click(-8192));  // -0.25
  begin();
  Text metro("C:\\P\\metro.wav"), counter("C:\\P\\counter.wav");
  ae::SetMetronomeWave(metro.p());
  ae::SetCountInWave(counter.p());
  const struct {
    double bpm, start;  // beats
  } cases[] = {{140, 7.0 / 3.0}, {140, 7.9}, {96, 7.0 / 3.0}, {96, 4.0}, {96, 6.0}};
  constexpr uint32_t kSongMs = 1500;
  ae::SetPlaybackType(7);
  std::vector<int64_t> starts;
  for (const auto& c : cases) {
    ae::SetMasterPitch(c.bpm / 140.0);
    ae::AudioSeekToBar(c.start / 4.0);
    starts.push_back(play());
    run(uint32_t(4 * 60000.0 / c.bpm) + kSongMs);
    ae::MainPlay(0);
    run(300);
  }
  const Wave w = played();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(std::to_string(int(c.bpm)) + " BPM from beat " + std::to_string(c.start));
    const double beat = 44100.0 * 60.0 / c.bpm;
    const int64_t until = std::llround(4 * beat) + int64_t(kSongMs - 50) * 44100 / 1000;
    // Frames from the press: the song's beat b sounds at (b - start + 4) beats.
    const auto frameOf = [&](int64_t b) { return std::llround((double(b) - c.start + 4.0) * beat); };
    const auto first = static_cast<int64_t>(std::ceil(c.start - 1e-9));
    std::vector<std::pair<int64_t, float>> expected;
    for (int64_t b = first - 4; b < first; ++b) expected.push_back({frameOf(b), b % 4 == 0 ? -0.25f : -0.125f});
    for (int64_t b = first; frameOf(b) < until; ++b) expected.push_back({frameOf(b), b % 4 == 0 ? 0.25f : 0.125f});
    std::vector<std::pair<int64_t, float>> heard;
    for (const auto& [frame, value] : sounding(w, 0))
      if (frame >= starts[i] && frame - starts[i] < until) heard.push_back({frame - starts[i], value});
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t k = 0; k < heard.size(); ++k) {
      EXPECT_NEAR(double(heard[k].first), double(expected[k].first), 2.0) << "click " << k;
      EXPECT_NEAR(heard[k].second, expected[k].second, 0.001) << "click " << k;
    }
  }
}

TEST_F(Playback, MasterVolumeScalesWhatIsPlayedAndTheExport) {
  const struct {
    double master;
    float expected;
  } cases[] = {{1.0, 0.5f}, {0.5, 0.25f}, {0.25, 0.125f}, {0.0, 0.0f}};
  begin();
  clip(0, 0, 1, "a", "C:\\S\\a.wav");
  std::vector<int64_t> starts;
  std::vector<Wave> exports;
  for (const auto& c : cases) {
    ae::SetMasterVolume(c.master);
    ae::AudioSeekToBar(0);
    starts.push_back(play());
    run(500);
    ae::MainPlay(0);
    exports.push_back(exported("master.wav"));
  }
  const Wave w = played();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_NEAR(w.at(starts[i], 0), cases[i].expected, 1e-4) << cases[i].master;
    EXPECT_NEAR(exports[i].at(0, 0), cases[i].expected, 1e-4) << cases[i].master;
  }
}

// The system's wave volume turns down what is heard, each side by its own
// level, and leaves the export as the engine mixes it.
TEST_F(Playback, TheWaveVolumeTurnsDownWhatIsPlayedButNotTheExport) {
  const struct {
    plat::sounddevice::WaveVolume volume;
    float left, right;
  } cases[] = {{{1.0, 1.0}, 0.5f, 0.5f}, {{0.5, 0.25}, 0.25f, 0.125f}, {{0.0, 0.75}, 0.0f, 0.375f}};
  begin();
  clip(0, 0, 1, "a", "C:\\S\\a.wav");
  std::vector<int64_t> starts;
  std::vector<Wave> exports;
  for (const auto& c : cases) {
    plat::sounddevice::setWaveVolume(c.volume);
    ae::AudioSeekToBar(0);
    starts.push_back(play());
    run(500);
    ae::MainPlay(0);
    run(100);
    exports.push_back(exported("wave volume.wav"));
  }
  const Wave w = played();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_NEAR(w.at(starts[i], 0), cases[i].left, 1e-4) << i;
    EXPECT_NEAR(w.at(starts[i], 1), cases[i].right, 1e-4) << i;
    for (int ch : {0, 1}) EXPECT_NEAR(exports[i].at(0, ch), 0.5f, 1e-4) << i;
  }
}

TEST_F(Playback, TheLoopRepeatsItsStretch) {
  begin();
  clip(0, 1, 1, "a", "C:\\S\\a.wav");
  clip(1, 6, 1, "b", "C:\\S\\b.wav");  // behind the loop: never heard
  ae::AudioMainLoop(1, 0.0, 4.0);
  const int64_t playAt = play();
  run(4 * kBarMs - 200);  // into the loop's fourth round
  const Wave w = played();
  std::vector<int64_t> expected;
  for (int round = 0; round < 4; ++round) expected.push_back(playAt + (1 + 4 * round) * kBeat);
  EXPECT_EQ(clickFrames(w), expected);
}

TEST_F(Playback, MetersShowWhatWasPlayed) {
  begin();
  clip(0, 0, 4, "a", "C:\\S\\a.wav");
  double l = -1, r = -1;
  play();
  run(10);
  ae::GetMasterVolume(&l, &r);
  EXPECT_NEAR(l, 50.0, 0.1);  // the click at the downbeat, in percent of full scale
  run(100);
  ae::GetMasterVolume(&l, &r);
  EXPECT_EQ(l, 0.0);  // the silence after it
}

// The editor's Metro clicks on every beat of the sample's original tempo,
// the bar's first beat louder, and its A repeats the tuning tone, each for as
// long as it is on; neither is in the sample the editor saves meanwhile.
TEST_F(Playback, TheEditorsMetroAndTuningToneAreHeardWhileOnAndNeverSaved) {
  writeFile("c/P/metro.wav", click(8192));  // 0.25
  writeFile("c/P/TonA.Wav", click(4096));   // 0.125, one beat long
  begin();
  Text metro("C:\\P\\metro.wav"), tone("C:\\P\\TonA.Wav");
  ae::SetMetronomeWave(metro.p());
  ASSERT_EQ(ae::SetTuneAFile(tone.p()), 0);
  ae::TimeTuneSetOriginalRate(120);  // a beat of 22050 frames
  int32_t handle = 0;
  ASSERT_EQ(ae::AlocateEditSample(100, &handle), 0);
  int16_t* edit = ae::editBuffer(handle, nullptr);
  edit[10 * 2] = edit[10 * 2 + 1] = 16384;

  const int64_t metroFrom = frameNow();
  ae::EditMetronomUse(1);
  run(2100);
  Text saved("C:\\Out\\edited.wav");
  ASSERT_EQ(ae::EditSaveSample(saved.p()), 0);
  ae::EditMetronomUse(0);
  run(1000);
  const int64_t toneFrom = frameNow();
  ae::EditUseTuneA(1);
  run(500);
  ASSERT_EQ(ae::EditSaveSample(saved.p()), 0);
  ae::EditUseTuneA(0);
  run(1000);
  const Wave w = played();

  std::vector<std::pair<int64_t, float>> expected;
  for (int64_t k = 0; k < 5; ++k) expected.push_back({metroFrom + k * 22050, k % 4 == 0 ? 0.25f : 0.125f});
  for (int64_t k = 0; k < 2; ++k) expected.push_back({toneFrom + k * kBeat, 0.125f});
  const std::vector<std::pair<int64_t, float>> heard = sounding(w, 0);
  ASSERT_EQ(heard.size(), expected.size());
  for (std::size_t k = 0; k < heard.size(); ++k) {
    EXPECT_NEAR(double(heard[k].first), double(expected[k].first), 1.0) << "sound " << k;
    EXPECT_NEAR(heard[k].second, expected[k].second, 0.001) << "sound " << k;
  }
  const std::vector<std::pair<int64_t, float>> inSample = sounding(readBack(temp_.path() / "c/Out/edited.wav"), 0);
  EXPECT_EQ(inSample, (std::vector<std::pair<int64_t, float>>{{10, 0.5f}}));
}

TEST_F(Playback, PreviewsPadsKeysAndTheEditorSoundBesideTheSong) {
  begin();
  engine_test::padThreeOnSteps0And6();
  Text name("a"), file("C:\\S\\a.wav");
  ae::HyperSetSound(name.p(), file.p(), 1, 0, 0, 0, 0, -1, 0);
  int32_t handle = 0;
  ASSERT_EQ(ae::AlocateEditSample(100, &handle), 0);
  int16_t* edit = ae::editBuffer(handle, nullptr);
  edit[10 * 2] = edit[10 * 2 + 1] = 16384;
  ae::EditSetVoulme(0.5);
  const struct {
    const char* what;
    std::function<void()> start;
    std::vector<std::pair<int64_t, float>> expected;  // frames from the start, values
  } cases[] = {
      {"groove preview", [] { ae::GroovePreview(); }, {{0, 0.5f}, {6 * kBeat / 4, 0.5f}}},
      {"pad", [] { ae::GroovePlayPad(3); }, {{0, 0.5f}}},
      {"key at the sound's own pitch", [] { ae::HyperPlayKey(12); }, {{0, 0.35f}}},
      {"editor", [] { ae::EditPlay(1); }, {{10, 0.25f}}},
  };
  std::vector<int64_t> starts;
  for (const auto& c : cases) {
    starts.push_back(frameNow());
    c.start();
    run(2500);
  }
  Text bar("C:\\Out\\groove.wav");
  ASSERT_EQ(ae::GrooveExportClip(bar.p()), 0);
  const Wave exported = readBack(temp_.path() / "c/Out/groove.wav");
  const Wave w = played();
  std::vector<std::pair<int64_t, float>> got = sounding(w, 0);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::vector<std::pair<int64_t, float>> mine;
    for (const auto& [frame, value] : got)
      if (frame >= starts[i] && (i + 1 == std::size(cases) || frame < starts[i + 1]))
        mine.emplace_back(frame - starts[i], value);
    ASSERT_EQ(mine.size(), cases[i].expected.size()) << cases[i].what;
    for (std::size_t k = 0; k < mine.size(); ++k) {
      EXPECT_EQ(mine[k].first, cases[i].expected[k].first) << cases[i].what;
      EXPECT_NEAR(mine[k].second, cases[i].expected[k].second, 1e-3) << cases[i].what;
    }
  }
  for (int64_t i = 0; i < exported.frames(); ++i)  // the preview is the exported bar
    ASSERT_EQ(w.at(starts[0] + i, 1), exported.at(i, 1)) << i;
}

// A key of a long sound is made as it is heard, each frame the one a copy of
// the whole sound at the key's pitch would hold: made whole, a key of a
// minutes-long sample took several times the sample, and a scene keeps eight.
TEST_F(Playback, AKeyOfALongSoundIsHeardWithoutACopyOfItAtItsPitch) {
  constexpr int64_t kFrames = 400000;  // 1.6 MB as read; a copy in floats 3.2 MB at its pitch, 6.4 an octave down
  std::vector<int16_t> noise(std::size_t(kFrames) * 2);
  // Quiet enough that the keys sounding together stay below the headroom's bend.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = int16_t((i * 7919) % 15000 - 7500);
  writeFile("c/S/long.wav", engine_test::wavBytes(noise, 2));
  ae::SoundData whole;
  whole.samples.assign(noise.size(), 0.0f);
  for (std::size_t i = 0; i < noise.size(); ++i) whole.samples[i] = float(noise[i]) / 32768.0f;
  begin();
  Text name("long"), file("C:\\S\\long.wav");
  ae::HyperSetSound(name.p(), file.p(), 1, 0, 0, 0, 0, -1, 0);
  const struct {
    const char* what;
    int32_t key;
    double speed;
  } cases[] = {{"at the sound's own pitch", 12, 1.0}, {"an octave down", 24, 0.5}};
  std::vector<int64_t> starts;
  testsupport::AllocationWatch watch;
  for (const auto& c : cases) {
    starts.push_back(frameNow());
    ae::HyperPlayKey(c.key);
    run(2500);
  }
  EXPECT_LT(watch.largest(), std::size_t(2) << 20);
  const Wave w = played();
  // The second key sounds beside the first, which goes on.
  for (std::size_t k = 0; k < std::size(cases); ++k)
    for (int64_t i = 0; i < 2 * 44100; i += 89) {
      const int64_t frame = starts[k] + i;
      float expected[2] = {0.0f, 0.0f};
      for (std::size_t j = 0; j <= k; ++j) {
        float lr[2];
        ae::frameAtSpeed(whole, cases[j].speed, frame - starts[j], lr);
        for (int ch = 0; ch < 2; ++ch) expected[ch] += 0.7f * lr[ch];
      }
      for (int ch = 0; ch < 2; ++ch)
        ASSERT_NEAR(w.at(frame, ch), expected[ch], 1e-3) << cases[k].what << ", frame " << i << ", channel " << ch;
    }
}

namespace {
// Frames for the wave editor, loud and never silent.
std::shared_ptr<plat::files::Frames16> editorFrames(int32_t count) {
  auto frames = std::make_shared<plat::files::Frames16>();
  for (int32_t i = 0; i < count; ++i) {
    frames->push_back(int16_t((i * 97) % 30001 - 15000));
    frames->push_back(int16_t((i * 31) % 20001 - 10000));
  }
  return frames;
}
}  // namespace

// The wave editor's frames shared with the editor's buffer sound as the same
// frames written into it, sample for sample; heard without effects they play
// as they are, without a copy of the sample being made.
TEST_F(Playback, TheEditorsSharedFramesSoundAsWrittenOnesWithoutACopy) {
  begin();
  constexpr int32_t kFrames = 10 * 44100;
  const std::shared_ptr<plat::files::Frames16> frames = editorFrames(kFrames);
  ae::EditSetVoulme(0.5);
  const struct {
    const char* what;
    bool shared;
  } cases[] = {{"written", false}, {"shared", true}};
  std::vector<int64_t> starts;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t handle = 0;
    ASSERT_EQ(ae::AlocateEditSample(kFrames, &handle), 0);
    if (c.shared) {
      ASSERT_TRUE(ae::shareEditBuffer(handle, frames, 0, kFrames));
    } else
      std::copy(frames->begin(), frames->end(), ae::editBuffer(handle, nullptr));
    const testsupport::AllocationWatch watch;
    starts.push_back(frameNow());
    ae::EditPlay(1);
    run(1000);
    if (c.shared && testsupport::AllocationWatch::sees()) {
      EXPECT_LT(watch.largest(), frames->size() * sizeof(int16_t));
    }
    ae::EditPlay(0);
    run(200);
  }
  const Wave w = played();
  for (int64_t i = 0; i < 44100 / 2; ++i)
    for (int ch = 0; ch < 2; ++ch)
      ASSERT_EQ(w.at(starts[1] + i, ch), w.at(starts[0] + i, ch)) << "frame " << i << " channel " << ch;
}

// Heard through effects the editor's frames are made a block at a time ahead
// of what plays: the start holds no copy of the sample, and what is heard is
// the whole sample through the effects, sample for sample, as the same chain
// gives it made whole (the echo ringing on past the end; looped, each time
// round alike; the time stretch and the harmonizer too).
TEST_F(Playback, TheEditorsSampleThroughEffectsIsMadeAsItPlays) {
  begin();
  constexpr int32_t kFrames = 10 * 44100;
  const std::shared_ptr<plat::files::Frames16> frames = editorFrames(kFrames);
  int32_t handle = 0;
  ASSERT_EQ(ae::AlocateEditSample(kFrames, &handle), 0);
  ASSERT_TRUE(ae::shareEditBuffer(handle, frames, 0, kFrames));
  ae::EditSetVoulme(1.0);  // the outside player's gain: the two compare as they are
  ae::EQUse(1);
  ae::EQSetFader(4, 0.8);
  ae::OverdriveUse(1);
  ae::EchoUse(1);
  ae::EchoSetTime(0.2);
  ae::EchoSetFeedback(0.6);
  const struct {
    const char* what;
    bool loop;
    std::function<void()> set;
  } cases[] = {
      {"once", false, [] {}},
      {"looped", true, [] {}},
      {"stretched and harmonized", false,
       [] {
         ae::TimeTuneSetOriginalRate(120);
         ae::TimeTuneSetNewRate(97);
         ae::TimeTuneUse(1);
         ae::AddHarmonizerVoice(7);
         ae::UseHarmonizer(1);
       }},
  };
  struct Heard {
    int64_t wholeAt, streamedAt, length, compared;
  };
  std::vector<Heard> heard;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ae::EditLoop(c.loop ? 1 : 0);
    c.set();
    const std::vector<float> whole = ae::detail::editorSoundWithEffects(ae::detail::state().editor, false, !c.loop);
    ASSERT_TRUE(ae::playOutside(whole));
    const int64_t wholeAt = frameNow();
    run(uint32_t(1000 * (whole.size() / 2) / 44100 + 500));
    ae::stopOutside();
    const testsupport::AllocationWatch watch;
    const auto n = int64_t(whole.size() / 2);
    heard.push_back({wholeAt, frameNow(), n, (c.loop ? 2 * n : n) + 44100});
    ae::EditPlay(1);
    run(uint32_t(1000 * heard.back().compared / 44100 + 200));
    ae::EditPlay(0);
    if (testsupport::AllocationWatch::sees()) {
      EXPECT_LT(watch.largest(), frames->size() * sizeof(int16_t));
    }
    run(500);
  }
  const Wave w = played();
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].what);
    const Heard& h = heard[k];
    for (int64_t i = 0; i < h.compared; ++i) {
      for (int ch = 0; ch < 2; ++ch) {
        const float expected = cases[k].loop || i < h.length ? w.at(h.wholeAt + i % h.length, ch) : 0.0f;
        ASSERT_EQ(w.at(h.streamedAt + i, ch), expected) << "frame " << i << " channel " << ch;
      }
    }
  }
}

// With no clip of the song holding it, a synthesizer played with the song
// repeats its own bar until it is stopped; a step set meanwhile joins in.
TEST_F(Playback, ALoopedSynthesizerRepeatsItsBarUntilStopped) {
  begin();
  ae::BassKeyToggle(12, 0, 1);
  const int64_t start = frameNow();
  ae::BassPlay(1);
  run(1000);
  ae::BassKeyToggle(12, 8, 1);  // beat 3 of the bar
  run(3000);
  ae::BassPlay(0);
  const int64_t stopped = frameNow();
  run(1000);
  const Wave w = played();
  const auto loudest = [&](int64_t from, int64_t frames) {
    float peak = 0;
    for (int64_t i = from; i < from + frames && i < w.frames(); ++i) peak = std::max(peak, std::abs(w.at(i, 0)));
    return peak;
  };
  const int64_t bar = 4 * kBeat;
  EXPECT_GT(loudest(start, kBeat / 4), 0.05f) << "the first step";
  EXPECT_EQ(loudest(start + kBeat / 2, kBeat), 0.0f) << "nothing between the steps";
  EXPECT_GT(loudest(start + bar, kBeat / 4), 0.05f) << "the bar again";
  EXPECT_GT(loudest(start + bar + 2 * kBeat, kBeat / 4), 0.05f) << "the step set while it played";
  EXPECT_EQ(loudest(stopped + 100, w.frames() - stopped - 100), 0.0f) << "silence once stopped";
}

// ---------------------------------------------------------------- the mixer itself

TEST(Mixer, HeadroomIsLinearBelowHalfScaleAndBendsAboveIt) {
  const float cases[] = {0.0f, 0.1f, -0.3f, 0.5f, -0.5f};
  for (float v : cases) EXPECT_EQ(ae::headroom(v), v) << v;
  float last = 0.5f;
  for (float v : {0.6f, 1.0f, 1.5f, 2.0f}) {
    const float bent = ae::headroom(v);
    EXPECT_GT(bent, last) << v;  // louder stays louder
    EXPECT_LT(bent, 1.0f) << v;
    EXPECT_EQ(ae::headroom(-v), -bent) << v;
    last = bent;
  }
  EXPECT_LT(ae::headroom(1000.0f), 1.0f);
}

namespace {

ae::SoundPtr ramp(int64_t frames) {
  auto s = std::make_shared<ae::SoundData>();
  for (int64_t i = 0; i < frames; ++i) {
    s->samples.push_back(float(i + 1) / float(frames * 4));
    s->samples.push_back(-float(i + 1) / float(frames * 8));
  }
  return s;
}

std::vector<float> renderInBlocks(const ae::MixScene& scene, int64_t total, int64_t block) {
  ae::Player player;
  std::vector<float> out(static_cast<std::size_t>(total) * 2);
  for (int64_t at = 0; at < total; at += block) player.render(scene, out.data() + at * 2, std::min(block, total - at));
  return out;
}

}  // namespace

// The device cuts the output into blocks of its own choosing; the clock into
// others. Either way the same frames come out.
TEST(Mixer, BlockSizesDoNotChangeWhatIsPlayed) {
  auto song = std::make_shared<ae::VoiceList>();
  song->add({ramp(97), 10, 300, 1.0f, 0.5f});
  song->add({ramp(13), 0, 1000, 0.5f, 1.0f});
  song->add({ramp(500), 250, 400, 0.7f, 0.7f});
  song->sort();
  ae::MixScene scene;
  scene.song = song;
  scene.playing = true;
  scene.cue = 1;
  scene.cueFrame = 5;
  scene.loopStart = 200;
  scene.loopEnd = 733;
  scene.oneShots.push_back({7, ramp(61), 150, 0.3f, 0.3f});
  const std::vector<float> whole = renderInBlocks(scene, 3000, 3000);
  for (int64_t block : {1, 37, 512, 4096}) EXPECT_EQ(renderInBlocks(scene, 3000, block), whole) << block;
  // The one-shot sounds for its length from the start, then no more.
  ae::MixScene shotOnly = scene;
  shotOnly.song.reset();
  const std::vector<float> shot = renderInBlocks(shotOnly, 3000, 100);
  for (int64_t i = 0; i < 3000; ++i) ASSERT_EQ(shot[i * 2] != 0.0f, i < 150) << i;
}

// A song at another tempo plays each sound at the song's speed as it mixes,
// a block at a time: every frame is the one the sound re-pitched whole and
// played at its own speed gives, at any speed, from any frame and in any
// block size, where the sound repeats too; and the song holds the sound it
// was given, no re-pitched copy of it.
TEST(Mixer, ASoundPlayedAtASpeedIsTheSoundRepitchedWholeFrameForFrame) {
  auto pcm = std::make_shared<ae::SoundData>();
  auto frames = std::make_shared<std::vector<int16_t>>();
  for (int i = 0; i < 2 * 977; ++i) frames->push_back(int16_t((i * 7919) % 65536 - 32768));
  pcm->pcm = frames;
  const struct Case {
    const char* what;
    ae::SoundPtr sound;
    double speed;
  } cases[] = {
      {"floats slower (132 of 140)", ramp(1000), 132.0 / 140.0},
      {"floats faster", ramp(1000), 180.0 / 140.0},
      {"16-bit frames slower", pcm, 90.0 / 140.0},
      {"16-bit frames faster", pcm, 1.5},
      {"a sound shorter than a frame at the speed", ramp(3), 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto atSpeed = std::make_shared<ae::VoiceList>(), whole = std::make_shared<ae::VoiceList>();
    // Long enough to repeat the sound several times; a second voice starts in the middle of the first.
    atSpeed->add({c.sound, 17, 4000, 0.8f, 0.6f, c.speed});
    atSpeed->add({c.sound, 1500, 700, 0.5f, 1.0f, c.speed});
    const ae::SoundPtr repitched = ae::atSpeed(c.sound, c.speed);
    whole->add({repitched, 17, 4000, 0.8f, 0.6f});
    whole->add({repitched, 1500, 700, 0.5f, 1.0f});
    std::vector<float> expected(2 * 6000, 0.0f);
    ae::mixVoices(*whole, 0, expected.data(), 6000);
    for (int64_t block : {1, 333, 6000}) {
      std::vector<float> got(2 * 6000, 0.0f);
      for (int64_t at = 0; at < 6000; at += block)
        ae::mixVoices(*atSpeed, at, got.data() + at * 2, std::min<int64_t>(block, 6000 - at));
      EXPECT_EQ(got, expected) << "in blocks of " << block;
    }
  }
}

// A device that opens (the dummy driver here) plays on its own thread from the scene it was handed.
TEST(Mixer, AnAudioDeviceCallbackPlaysTheHandedScene) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<ae::Output> out = ae::openOutput(true);
  ASSERT_TRUE(out);
  if (!out->onDevice()) GTEST_SKIP() << "no dummy audio driver in this SDL";
  auto song = std::make_shared<ae::VoiceList>();
  song->add({ramp(441), 0, 1 << 30, 1.0f, 1.0f});
  auto scene = std::make_shared<ae::MixScene>();
  scene->song = song;
  scene->playing = true;
  scene->cue = 1;
  out->publish(scene);
  ae::Levels l;
  for (int i = 0; i < 500 && l.left == 0.0f; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    l = out->levels();
  }
  EXPECT_GT(l.left, 0.0f);
  out.reset();
  unsetenv("SDL_AUDIODRIVER");
}

// A WAV player's sound goes out with everything else, once; the next one or a
// stop ends it.
TEST_F(Playback, AnOutsidePlayersSoundIsPlayedOnceAndEndsWhenStoppedOrReplaced) {
  EXPECT_FALSE(ae::playOutside(std::vector<float>(200, 0.5f))) << "no output before the engine runs";
  begin();
  run(100);
  const int64_t first = frameNow();
  ASSERT_TRUE(ae::playOutside(std::vector<float>(2 * 441, 0.5f)));  // 10 ms at a half
  run(100);
  const int64_t second = frameNow();
  ASSERT_TRUE(ae::playOutside(std::vector<float>(2 * 44100, 0.25f)));  // a second at a quarter
  run(100);
  const int64_t third = frameNow();
  ASSERT_TRUE(ae::playOutside(std::vector<float>(2 * 44100, -0.25f)));
  run(50);
  const int64_t stopped = frameNow();
  ae::stopOutside();
  run(100);
  const Wave w = played();
  struct Case {
    const char* what;
    int64_t frame;
    float value;
  };
  const Case cases[] = {
      {"the first sound", first + 10, 0.5f},           {"after the first ran out", first + 441 + 100, 0.0f},
      {"the second sound", second + 10, 0.25f},        {"the third replaced the second", third + 10, -0.25f},
      {"silence after the stop", stopped + 441, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(w.at(c.frame, 0), c.value, 1e-4) << c.what;
}

// A master effect switched on while the song plays is heard from then on.
TEST_F(Playback, AMasterEffectSwitchedOnWhilePlayingIsHeardFromThen) {
  begin();
  clip(0, 0, 16, "a", "C:\\S\\a.wav");  // a click on every beat
  const int64_t playAt = play();
  run(kBarMs);
  const int64_t switchAt = frameNow();
  ae::MEchoSetTime(0.0);  // 50 ms: inside the beat
  ae::MEchoSetVolume(1.0);
  ae::MEchoUse(1);
  run(kBarMs);
  ae::MainPlay(0);
  const Wave w = played();
  std::vector<int64_t> before, after;
  for (int64_t f : clickFrames(w)) (f < switchAt ? before : after).push_back(f);
  std::vector<int64_t> dry;
  for (int64_t f = playAt; f < switchAt; f += kBeat) dry.push_back(f);
  EXPECT_EQ(before, dry) << "dry until the switch";
  EXPECT_GT(after.size(), 2 * 4u) << "echoes after it";
}

// While nothing plays the output keeps the last scene: a change made then must
// still reach it at once, not only with the next sound.
TEST_F(Playback, AnEchoSwitchedOffWhileStoppedEndsItsTailAtOnce) {
  begin();
  clip(0, 0, 1, "a", "C:\\S\\a.wav");
  ae::MEchoSetTime(0.0);  // 50 ms
  ae::MEchoSetFeedback(1.0);
  ae::MEchoSetVolume(1.0);
  ae::MEchoUse(1);
  play();
  run(100);
  ae::MainPlay(0);
  const int64_t stopAt = frameNow();
  run(500);  // stopped and quiet for many ticks: the echoes ring on
  const int64_t offAt = frameNow();
  ae::MEchoUse(0);
  run(500);
  const Wave w = played();
  std::vector<int64_t> ringing, afterOff;
  for (int64_t f : clickFrames(w)) {
    if (f >= stopAt && f < offAt) ringing.push_back(f);
    if (f >= offAt + 441) afterOff.push_back(f);  // a tick's frames may still be on their way
  }
  EXPECT_FALSE(ringing.empty()) << "the tail rings while stopped";
  EXPECT_EQ(afterOff, std::vector<int64_t>{}) << "and ends with the switch";
}

// The sounds of a song just opened are read a stretch at a time, the caller
// asked between the stretches with the part read; the playback, whose turns
// come between them, does not read the long sound whole meanwhile. A read
// given up keeps nothing of the long sound: the playback reads it later.
TEST_F(Playback, ASongsSoundsAreReadInStretchesThatCanBeGivenUp) {
  constexpr int64_t kFrames = 400000;  // over ten stretches of reading
  std::vector<int16_t> noise(std::size_t(kFrames) * 2);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = int16_t((i * 7919) % 30000 - 15000);
  constexpr std::size_t kLongBytes = std::size_t(kFrames) * 4;
  const struct Case {
    const char* what;
    int giveUpAt;  // the question answered false; 0 for none
    int32_t answer;
  } cases[] = {{"read to its end", 0, 0}, {"given up at the third question", 3, 2}};
  begin();
  clip(0, 0, 4, "a", "C:\\S\\a.wav");
  run(100);  // the playback follows the song it has
  int32_t track = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++track;
    const std::string name = "long" + std::to_string(track);
    writeFile("c/S/" + name + ".wav", engine_test::wavBytes(noise, 2));
    clip(track, 0, 16, name.c_str(), ("C:\\S\\" + name + ".wav").c_str());
    // Saved and opened again: the song as a mix brings it, its sounds not yet read.
    Text mix("C:\\Mix\\song.dat");
    ASSERT_EQ(ae::SaveMix(mix.p(), 0), 0);
    ASSERT_EQ(ae::LoadMix(mix.p()), 0);
    const auto held = [] { return ae::detail::state().library.heldBytes(); };
    const std::size_t heldBefore = held();
    std::vector<double> parts;
    std::size_t mostHeld = 0;
    const int32_t answer = ae::ReadSongSounds([&](double done) {
      parts.push_back(done);
      run(20);  // the passes between the stretches: the playback takes its turns
      mostHeld = std::max(mostHeld, held() - heldBefore);
      return int(parts.size()) != c.giveUpAt;
    });
    EXPECT_EQ(answer, c.answer);
    EXPECT_LT(mostHeld, kLongBytes) << "the playback read the long sound whole between the stretches";
    ASSERT_GT(parts.size(), 2u);
    EXPECT_TRUE(std::is_sorted(parts.begin(), parts.end()));
    EXPECT_GE(parts.front(), 0.0);
    EXPECT_LE(parts.back(), 1.0);
    if (c.giveUpAt == 0) {
      EXPECT_GT(parts.back(), 0.9) << "the bar stopped short";
      EXPECT_GE(held() - heldBefore, kLongBytes) << "the long sound was not kept for the playback";
    } else {
      EXPECT_LT(held() - heldBefore, kLongBytes) << "a given-up read kept the long sound";
    }
  }
}

// Nobody hears a stopped song: whatever changes it (a mix opened, a sample's
// file replaced by another) reads none of its sounds, which read whole would
// hold the screen for an hour-long one; the program reads them a stretch at
// a time before a play, and a play reads what is still unread.
TEST_F(Playback, AChangeOfAStoppedSongReadsNoneOfItsSoundsUntilItPlays) {
  constexpr int64_t kFrames = 400000;
  constexpr int64_t kLongBytes = kFrames * 4;
  std::vector<int16_t> noise(std::size_t(kFrames) * 2);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = int16_t((i * 7919) % 30000 - 15000);
  writeFile("c/S/long.wav", engine_test::wavBytes(noise, 2));
  writeFile("c/S/other.wav", engine_test::wavBytes(noise, 2));
  const auto held = [] { return ae::detail::state().library.heldBytes(); };
  const struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a mix opened",
       [] {
         Text mix("C:\\Mix\\song.dat");
         ASSERT_EQ(ae::SaveMix(mix.p(), 0), 0);
         ASSERT_EQ(ae::LoadMix(mix.p()), 0);
       }},
      {"the sample's file replaced",
       [] {
         Text name("long"), path("C:\\S\\other.wav");
         ae::ReplacePathForText(name.p(), path.p());
       }},
  };
  begin();
  clip(0, 0, 16, "long", "C:\\S\\long.wav");
  run(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const auto grown = [&held, before = int64_t(held())] { return int64_t(held()) - before; };
    run(500);  // the playback's turns while stopped
    EXPECT_LT(grown(), kLongBytes) << "a turn of the stopped playback read the long sound whole";
    play();
    run(100);
    EXPECT_GE(grown(), kLongBytes) << "the play did not read the sound it plays";
    ae::MainPlay(0);
    run(100);
  }
}

// Each start of the song's play is told with the frame of the sound file it
// began at and what the song's clips make heard there; the file holds it:
// at least the peak told within the first 5 ms, and silence for the frames
// told silent.
TEST_F(Playback, AStartOfPlayTellsWhereTheFileHoldsItAndWhatIsHeardThere) {
  constexpr int64_t kSilent = ae::PlayStart::kSilentWithin;
  const double quarter = 2205.0 / kBeat;  // 50 ms in beats
  struct Case {
    const char* what;
    std::function<void()> song;
    double fromBar;  // from 0
    bool heard;
    int64_t silent;
    bool alone;
  };
  const Case cases[] = {
      {"a clip at the bar played from", [] { clip(0, 4, 1, "a", "C:\\S\\a.wav"); }, 1, true, 0, true},
      {"a clip on a track at 0", [] { clip(0, 4, 1, "a", "C:\\S\\a.wav"), ae::SetTrackVol(0, 0.0); }, 1, false, kSilent,
       true},
      {"a muted clip's track beside a sounding one",
       [] { clip(0, 4, 1, "a", "C:\\S\\a.wav"), clip(1, 4, 1, "b", "C:\\S\\b.wav"), ae::SetTrackVol(0, 0.0); }, 1, true,
       0, true},
      {"no clip near the bar", [] { clip(0, 12, 1, "a", "C:\\S\\a.wav"); }, 1, false, kSilent, true},
      {"a clip 50 ms into the bar", [quarter] { clip(0, float(4 + quarter), 1, "a", "C:\\S\\a.wav"); }, 1, false, 2205,
       true},
      {"a clip that began a bar before", [] { clip(0, 0, 8, "a", "C:\\S\\a.wav"); }, 1, false, 0, true},
      {"the metronome beside the song", [] { clip(0, 12, 1, "a", "C:\\S\\a.wav"), ae::AudioUseMetronome(1); }, 1, false,
       0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ae::resetForTests();
    begin();
    c.song();
    run(100);
    ae::AudioSeekToBar(c.fromBar);
    const int64_t at = play();
    run(700);
    ae::MainPlay(0);
    run(100);
    const std::vector<ae::PlayStart> starts = ae::takePlayStarts();
    ASSERT_EQ(starts.size(), 1u);
    const ae::PlayStart& s = starts[0];
    EXPECT_EQ(s.frame, at);
    EXPECT_DOUBLE_EQ(s.beat, c.fromBar * 4);
    EXPECT_GE(s.frames, 700 * 44100 / 1000 - 1);
    EXPECT_EQ(s.heard > 0.0, c.heard) << s.heard;
    EXPECT_EQ(s.silent, c.silent);
    EXPECT_EQ(s.alone, c.alone);
    EXPECT_TRUE(ae::takePlayStarts().empty());
    const Wave w = played();
    float peak = 0.0f;
    for (int64_t i = 0; i < ae::PlayStart::kHeardWithin; ++i)
      peak = std::max({peak, std::fabs(w.at(at + i, 0)), std::fabs(w.at(at + i, 1))});
    EXPECT_GE(peak, float(s.heard));
    for (int64_t i = 0; i < s.silent; ++i)
      for (int ch : {0, 1}) ASSERT_EQ(w.at(at + i, ch), 0.0f) << "frame " << i;
  }
}
