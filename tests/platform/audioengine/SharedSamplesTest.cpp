// A sample file read by the engine (for the clips that play it) and by the
// wave editor (to show and edit it) is held once between them when it is in
// the program's own form, and plays exactly as the engine's own floats did.
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <thread>

#include "AudioEngineFixture.h"
#include "platform/files/SharedFrames.h"
#include "platform/files/SoundFrames.h"
#include "platform/audioengine/mixing/Mixer.h"
#include "platform/audioengine/Facts.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/audioengine/song/Sound.h"
#include "platform/waveeditor/WaveData.h"
#include "support/AllocationWatch.h"
#include "support/WaveFiles.h"

namespace ae = plat::audioengine;
using engine_test::EngineFixture;

namespace {

// Every 16-bit value once, in a changing order, as interleaved samples.
std::vector<int16_t> allValues(int channels) {
  std::vector<int16_t> s(65536 * std::size_t(channels));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = int16_t(uint16_t(i * 40503u));
  return s;
}

// A file libsndfile writes in any format.
std::string written(int format, int channels, int rate, const std::vector<int16_t>& samples) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  const auto path = std::filesystem::temp_directory_path() / "quelbo-shared-samples.wav";
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  sf_writef_short(f, samples.data(), sf_count_t(samples.size() / std::size_t(channels)));
  sf_close(f);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(path);
  return bytes;
}

}  // namespace

class SharedSamples : public EngineFixture {};

TEST_F(SharedSamples, EveryFormatPlaysAsItsFloatsAndTheProgramsOwnIsSharedWithTheEditor) {
  const struct Case {
    const char* what;
    int format, channels, rate;
    bool shared;
  } cases[] = {
      {"16-bit stereo 44.1 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, true},
      {"16-bit mono 44.1 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, true},
      {"16-bit stereo 22.05 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050, false},
      {"24-bit stereo 44.1 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 44100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("c/S/s.wav", written(c.format, c.channels, c.rate, allValues(c.channels)));
    ae::SoundData floats, sound;
    ASSERT_TRUE(ae::readWave("C:\\S\\s.wav", floats));
    ASSERT_TRUE(ae::readSound("C:\\S\\s.wav", sound));
    EXPECT_EQ(sound.pcm != nullptr, c.shared);
    ASSERT_EQ(sound.frames(), floats.frames());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < floats.samples.size(); ++i) differ += sound.at(i) != floats.samples[i];
    EXPECT_EQ(differ, 0u);
    // Mixed with gains, from any offset, exactly as from the floats.
    std::vector<float> fromFloats(20000, 0.0f), fromSound(20000, 0.0f);
    ae::mixRepeated(floats, 65000, fromFloats.data(), 10000, 0.7f, 0.3f);
    ae::mixRepeated(sound, 65000, fromSound.data(), 10000, 0.7f, 0.3f);
    EXPECT_EQ(fromSound, fromFloats);

    plat::waveeditor::WaveData editor;
    ASSERT_TRUE(editor.load("C:\\S\\s.wav"));
    if (!c.shared) continue;
    EXPECT_EQ(editor.sharedFrames(), sound.pcm) << "held twice";
    // The editor's edits never reach what the engine plays.
    ASSERT_TRUE(editor.fadeOut());
    for (std::size_t i = 0; i < floats.samples.size() && !differ; ++i) differ += sound.at(i) != floats.samples[i];
    EXPECT_EQ(differ, 0u);
  }
}

// The sound the engine and the wave editor tell they hold (each block of
// frames once, whoever holds it) is the heap their frames take, through a
// sample's life: read for a clip and by the editor (one copy between them),
// a part of it shared into the editor's buffer, edited whole (the undo keeps
// the frames read), copied in part, written into the buffer, let go by the
// engine, its undo moved to disk. The memory promise allows the program in proportion to it: frames
// held and not told raise false alarms, frames told twice hide waste.
TEST_F(SharedSamples, TheSoundToldHeldIsTheHeapItsFramesTake) {
  if (!testsupport::AllocationWatch::sees()) GTEST_SKIP() << "the heap in use is the sanitizer's count";
  constexpr int kFrames = 1 << 20;  // 4 MiB a copy
  ASSERT_TRUE(testsupport::wave::writeSine(temp_.path() / "c" / "S" / "long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2,
                                           44100, kFrames));
  // What was let go aside is told until it is freed; waited for, heap and tally agree.
  const auto told = [] {
    for (int n = 0; n < 500 && plat::files::bytesBeingLetGo() > 0; ++n)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    plat::files::HeldFrames held;
    ae::countHeld(held);
    plat::waveeditor::countEveryHeld(held);
    return double(held.bytes() + plat::files::bytesBeingLetGo());
  };
  const auto heap = [] { return double(testsupport::AllocationWatch::heapInUse()); };
  ae::SoundRef ref;
  ref.name = "long";
  ref.file = "C:\\S\\long.wav";
  auto editor = std::make_unique<plat::waveeditor::WaveData>();
  int32_t handle = 0;
  const struct Step {
    const char* what;
    std::function<void()> take;
  } steps[] = {
      {"read for a clip", [&] { ASSERT_NE(ae::detail::state().library.load(ref), nullptr); }},
      {"read by the editor too", [&] { ASSERT_TRUE(editor->load(ref.file)); }},
      {"a part shared into the editor's buffer",
       [&] {
         ASSERT_EQ(ae::AlocateEditSample(kFrames / 4, &handle), 0);
         ASSERT_TRUE(ae::shareEditBuffer(handle, editor->sharedFrames(), 100, kFrames / 4));
       }},
      {"faded out whole", [&] { ASSERT_TRUE(editor->fadeOut()); }},
      {"half of it copied",
       [&] {
         editor->select(0, kFrames / 2);
         editor->copy();
       }},
      {"written into the buffer", [&] { ASSERT_NE(ae::editBuffer(handle, nullptr), nullptr); }},
      {"the buffer let go", [&] { ASSERT_EQ(ae::AlocateEditSample(1, &handle), 0); }},
      {"the clips' sounds forgotten", [&] { ae::detail::state().library.forget(); }},
      {"an edit past the history's memory: the undo to disk",
       [&] {
         std::filesystem::create_directories(plat::files::toHost(plat::files::tempFolder()));
         editor->setHistoryMemory(1);
         editor->select(0, 0);
         ASSERT_TRUE(editor->normalize());
         editor->finishWritingHistory();
       }},
      {"the editor gone", [&] { editor.reset(); }},
  };
  const double heapBefore = heap(), toldBefore = told();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.take();
    const double t = told() - toldBefore;
    // What the holders keep besides the frames: a sixteenth of a copy at most.
    EXPECT_NEAR(heap() - heapBefore, t, kFrames / 4);
  }
}

TEST_F(SharedSamples, AFileChangedOnDiskIsReadAnewWhileTheOldOneIsHeld) {
  writeFile("c/S/s.wav", engine_test::wavBytes({100, -100, 200, -200}, 2));
  ae::SoundData before, after;
  ASSERT_TRUE(ae::readSound("C:\\S\\s.wav", before));
  writeFile("c/S/s.wav", engine_test::wavBytes({7, -7, 8, -8, 9, -9}, 2));
  ASSERT_TRUE(ae::readSound("C:\\S\\s.wav", after));
  EXPECT_EQ(*before.pcm, (std::vector<int16_t>{100, -100, 200, -200}));
  EXPECT_EQ(*after.pcm, (std::vector<int16_t>{7, -7, 8, -8, 9, -9}));
}

// A sound in another form than the program's own is read a block at a time,
// the part read told as it goes, into the floats the whole file brought to
// 44100 Hz at once gives; a read given up keeps nothing.
TEST_F(SharedSamples, ASoundInAnotherFormIsReadInBlocksAsTheWholeWouldBe) {
  const struct Case {
    const char* what;
    int format, channels, rate;
  } cases[] = {
      {"16-bit stereo 48 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000},
      {"24-bit mono 22.05 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 22050},
      {"float stereo 44.1 kHz", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100},
      {"16-bit three channels 96 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 96000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Some blocks long, and not a whole number of them.
    std::vector<int16_t> values = allValues(c.channels);
    values.insert(values.end(), values.begin(), values.end() - 1001 * c.channels);
    values.insert(values.end(), values.begin(), values.end());
    writeFile("c/S/s.wav", written(c.format, c.channels, c.rate, values));

    SF_INFO info{};
    SNDFILE* f = sf_open(plat::files::toHost("C:\\S\\s.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    std::vector<float> whole(std::size_t(info.frames * info.channels));
    ASSERT_EQ(sf_readf_float(f, whole.data(), info.frames), info.frames);
    sf_close(f);
    // Held to full scale, as every reader holds them (the float file keeps the 16-bit values unscaled).
    for (float& v : whole) v = plat::files::heldSample(v);
    const std::vector<float> expected = ae::toStereo44k(whole, info.channels, info.samplerate);

    std::vector<double> told;
    ae::SoundData sound;
    ASSERT_TRUE(ae::readSound("C:\\S\\s.wav", sound, [&](double done) {
      told.push_back(done);
      return true;
    }));
    EXPECT_EQ(sound.pcm, nullptr);
    ASSERT_EQ(sound.samples.size(), expected.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) differ += sound.samples[i] != expected[i];
    EXPECT_EQ(differ, 0u);
    EXPECT_GE(told.size(), 2u) << "nothing was asked between the blocks";
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_TRUE(told.empty() || (told.front() >= 0.0 && told.back() <= 1.0));

    int asked = 0;
    ae::SoundData givenUp;
    EXPECT_FALSE(ae::readSound("C:\\S\\s.wav", givenUp, [&](double) { return ++asked < 2; }));
    EXPECT_TRUE(givenUp.samples.empty());
    EXPECT_EQ(givenUp.pcm, nullptr);
    EXPECT_EQ(plat::files::bytesBeingRead(), 0u) << "a read given up is still counted";
  }
}
